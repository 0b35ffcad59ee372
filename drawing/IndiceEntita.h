#pragma once
// The boxes of a large molecule's entities in list order, so that a painting finds the entities
// that reach the screen without walking every entity and vertex. Kept for plain molecules of
// many entities (a floor plan read from a DXF file) whose entities do not draw from the pen
// position; entities that set drawing tools, draw texts, are picked or expand blocks are always
// painted. An index built for a molecule stays valid while the molecule keeps its entities;
// whoever changes the geometry of its entities in place builds it again.

#include "Molecola.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class IndiceEntita {
public:
    static constexpr std::size_t kMinimoEntita = 1000;

    // Whether the molecule is one that gets an index (role and size).
    static bool Adatta(const TMolecolaRec& m);
    // Builds the index; false when the molecule cannot have one (an entity draws from the pen
    // position).
    bool Costruisci(TMolecolaRec& m);
    // Whether the molecule still has the entities the index was built for.
    bool Valido(const TMolecolaRec& m) const;
    bool Usabile() const { return usabile_; }
    // The widest pen that the molecule's own pens set.
    int PennaMassima() const { return pennaMassima_; }

    // The entities, by their place in the molecule, that are always painted or whose boxes
    // meet the box given in the molecule's coordinates, in order. When the box of the whole
    // molecule does not meet it, only those always painted. Valid until the next call.
    const std::vector<std::uint32_t>& Visibili(double minX, double minY, double maxX,
                                               double maxY) const {
        visibili_.clear();
        const bool dentro = tutte_.maxX >= minX && tutte_.minX <= maxX && tutte_.maxY >= minY &&
                            tutte_.minY <= maxY;
        if (!dentro) {
            visibili_ = sempre_;
            return visibili_;
        }
        for (std::uint32_t i = 0; i < box_.size(); ++i) {
            const Box& b = box_[i];
            if (b.sempre || (b.maxX >= minX && b.minX <= maxX && b.maxY >= minY && b.minY <= maxY))
                visibili_.push_back(i);
        }
        return visibili_;
    }
    std::size_t Quante() const { return entita_.size(); }
    TEntitaRec& Entita(std::uint32_t i) const { return *entita_[i]; }
    std::int16_t Tipo(std::uint32_t i) const { return tipi_[i]; }
    std::size_t Vertici(std::uint32_t i) const { return primoVertice_[i + 1] - primoVertice_[i]; }

    // Calls f on the entities of the list from `da` up to `a`, in order: the entities lie
    // wherever the list put them, so they and their vertices are fetched ahead.
    template <typename F>
    void PerOgni(const std::vector<std::uint32_t>& lista, std::size_t da, std::size_t a,
                 F&& f) const {
        for (std::size_t k = da; k < a; ++k) {
            Avanti(k + kAvanti < a ? lista[k + kAvanti] : SIZE_MAX,
                   k + kAvanti / 2 < a ? lista[k + kAvanti / 2] : SIZE_MAX);
            f(*entita_[lista[k]]);
        }
    }

    // Whether every entity of the molecule has a box (no tools, texts or block inserts).
    bool SoloFigure() const { return sempre_.empty(); }
    // A measure of the whole molecule that its painter keeps with the index: four numbers and
    // whether they hold anything.
    struct Misura {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool misurata = false;
    };
    const std::optional<Misura>& MisuraTenuta() const { return misura_; }
    void TieniMisura(const Misura& m) { misura_ = m; }

private:
    // Fetches entity i and the vertices of entity j, when they exist.
    void Avanti(std::size_t i, std::size_t j) const {
        if (i < entita_.size()) __builtin_prefetch(entita_[i]);
        if (j < entita_.size())
            for (std::uint32_t v = primoVertice_[j]; v < primoVertice_[j + 1]; ++v)
                __builtin_prefetch(vertici_[v]);
    }

    struct Box {
        double minX, minY, maxX, maxY;
        bool sempre;
    };

    static constexpr std::size_t kAvanti = 16;
    // Vertices fetched ahead of an entity, at most.
    static constexpr std::size_t kVerticiAvanti = 8;

    std::vector<TEntitaRec*> entita_;
    std::vector<std::int16_t> tipi_;
    // The vertices of entity i (up to kVerticiAvanti: no more count) from primoVertice_[i] up to
    // primoVertice_[i + 1].
    std::vector<const void*> vertici_;
    std::vector<std::uint32_t> primoVertice_;
    std::vector<Box> box_;
    // The box of every entity that has one (empty and inside out without any), and the
    // entities always painted.
    Box tutte_{1, 1, 0, 0, false};
    std::optional<Misura> misura_;
    std::vector<std::uint32_t> sempre_;
    // Work list of PerOgniVisibile.
    mutable std::vector<std::uint32_t> visibili_;
    bool usabile_ = false;
    int pennaMassima_ = 1;
    std::size_t conta_ = 0;
    const TEntitaRec* prima_ = nullptr;
    const TEntitaRec* ultima_ = nullptr;
};
