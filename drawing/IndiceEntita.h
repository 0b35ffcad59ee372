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

    // Calls f on every entity, in order, that is always painted or whose box meets the box
    // given in the molecule's coordinates. When the box of the whole molecule does not meet it,
    // only the entities always painted are walked. True when every entity was.
    template <typename F>
    bool PerOgniVisibile(double minX, double minY, double maxX, double maxY, F&& f) const {
        const bool dentro = tutte_.maxX >= minX && tutte_.minX <= maxX && tutte_.maxY >= minY &&
                            tutte_.minY <= maxY;
        if (!dentro) {
            for (const std::uint32_t i : sempre_) f(*entita_[i]);
            return sempre_.size() == entita_.size();
        }
        visibili_.clear();
        for (std::uint32_t i = 0; i < box_.size(); ++i) {
            const Box& b = box_[i];
            if (b.sempre || (b.maxX >= minX && b.minX <= maxX && b.maxY >= minY && b.minY <= maxY))
                visibili_.push_back(i);
        }
        // The entities lie wherever the list put them: they and their first vertices are
        // fetched ahead.
        const std::size_t n = visibili_.size();
        for (std::size_t k = 0; k < n; ++k) {
            if (k + kAvanti < n) __builtin_prefetch(entita_[visibili_[k + kAvanti]]);
            if (k + kAvanti / 2 < n) {
                const Vertici& v = vertici_[visibili_[k + kAvanti / 2]];
                __builtin_prefetch(v.primo);
                __builtin_prefetch(v.secondo);
            }
            f(*entita_[visibili_[k]]);
        }
        return n == entita_.size();
    }

private:
    struct Box {
        double minX, minY, maxX, maxY;
        bool sempre;
    };

    static constexpr std::size_t kAvanti = 16;
    struct Vertici {
        const void* primo;
        const void* secondo;
    };

    std::vector<TEntitaRec*> entita_;
    std::vector<Vertici> vertici_;
    std::vector<Box> box_;
    // The box of every entity that has one (empty and inside out without any), and the
    // entities always painted.
    Box tutte_{1, 1, 0, 0, false};
    std::vector<std::uint32_t> sempre_;
    // Work list of PerOgniVisibile.
    mutable std::vector<std::uint32_t> visibili_;
    bool usabile_ = false;
    int pennaMassima_ = 1;
    std::size_t conta_ = 0;
    const TEntitaRec* prima_ = nullptr;
    const TEntitaRec* ultima_ = nullptr;
};
