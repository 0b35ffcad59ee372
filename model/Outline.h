#pragma once
// A tree of text lines as an outline control shows them: the lines in display order, each
// nested under its parent line (top-level lines have none), each with data of its own or
// none. It is the model of the construction editor's outlines of manifolds and of imported
// rooms; the windows that show them follow it.
//
// Lines are addressed by their 0-based position in display order. A line stays at the same
// address in memory while lines are added around it, so a reference to it holds until the
// outline is emptied.

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

template <typename Dato> class Outline {
public:
    struct Linea {
        std::string Testo;
        std::unique_ptr<Dato> Dati;   // none: the line carries no data
        const Linea* Padre = nullptr; // none for a top-level line
        std::size_t Livello = 0;      // 0 for a top-level line
    };

    Outline() = default;
    virtual ~Outline() = default;
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;
    Outline(Outline&&) noexcept = default;
    Outline& operator=(Outline&&) noexcept = default;

    std::size_t NumeroLinee() const { return linee_.size(); }
    bool Vuoto() const { return linee_.empty(); }
    // Line i; a position past the last line raises std::out_of_range.
    Linea& operator[](std::size_t i) { return *linee_.at(i); }
    const Linea& operator[](std::size_t i) const { return *linee_.at(i); }

    // Adds a top-level line after every line; returns its position.
    std::size_t Aggiungi(std::string testo, std::unique_ptr<Dato> dati = nullptr) {
        linee_.push_back(Nuova(std::move(testo), std::move(dati), nullptr));
        return linee_.size() - 1;
    }

    // Adds a line as the last child of line padre, right after padre's last descendant;
    // returns its position. A parent past the last line raises std::out_of_range.
    std::size_t AggiungiFiglio(std::size_t padre, std::string testo,
                               std::unique_ptr<Dato> dati = nullptr) {
        const Linea* p = linee_.at(padre).get();
        std::size_t dopo = padre + 1;
        while (dopo < linee_.size() && linee_[dopo]->Livello > p->Livello) ++dopo;
        linee_.insert(linee_.begin() + static_cast<std::ptrdiff_t>(dopo),
                      Nuova(std::move(testo), std::move(dati), p));
        return dopo;
    }

    // The position of a line of this outline; none for any other address.
    std::optional<std::size_t> Posizione(const void* linea) const {
        for (std::size_t i = 0; i < linee_.size(); ++i)
            if (linee_[i].get() == linea) return i;
        return std::nullopt;
    }

    // The position of the parent of line i; none for a top-level line.
    std::optional<std::size_t> Padre(std::size_t i) const {
        const Linea* p = linee_.at(i)->Padre;
        if (!p) return std::nullopt;
        for (std::size_t k = i; k-- > 0;)
            if (linee_[k].get() == p) return k;
        throw std::logic_error("Outline: linea senza il suo padre");
    }

    // Removes line i with every line nested under it; returns how many lines went. A
    // position past the last line raises std::out_of_range.
    std::size_t Rimuovi(std::size_t i) {
        const std::size_t livello = linee_.at(i)->Livello;
        std::size_t fine = i + 1;
        while (fine < linee_.size() && linee_[fine]->Livello > livello) ++fine;
        linee_.erase(linee_.begin() + static_cast<std::ptrdiff_t>(i),
                     linee_.begin() + static_cast<std::ptrdiff_t>(fine));
        return fine - i;
    }

    // Removes every line with its data.
    void Svuota() { linee_.clear(); }

private:
    static std::unique_ptr<Linea> Nuova(std::string testo, std::unique_ptr<Dato> dati,
                                        const Linea* padre) {
        auto l = std::make_unique<Linea>();
        l->Testo = std::move(testo);
        l->Dati = std::move(dati);
        l->Padre = padre;
        l->Livello = padre ? padre->Livello + 1 : 0;
        return l;
    }

    std::vector<std::unique_ptr<Linea>> linee_;
};
