/*
 * Walks a molecule once and records each entity's address, type and bounding box in parallel
 * vectors, so that one position means the same entity in all three. Costruisci fills them, and
 * Valido later compares the entity count and the addresses of the first and last entity with those
 * recorded. The vectors hold pointers into the molecule, so they serve only while its entities
 * stay where they are.
 */
#include "IndiceEntita.h"

#include <algorithm>
#include <cmath>

bool IndiceEntita::Adatta(const TMolecolaRec& m) {
    return m.Ruolo == RuoloMolecola::Semplice && m.Entita.size() >= kMinimoEntita;
}

bool IndiceEntita::Valido(const TMolecolaRec& m) const {
    return m.Entita.size() == conta_ && !m.Entita.empty() && &m.Entita.front() == prima_ &&
           &m.Entita.back() == ultima_;
}

bool IndiceEntita::Costruisci(TMolecolaRec& m) {
    entita_.clear();
    tipi_.clear();
    vertici_.clear();
    // The leading 0 lets entity i own the range from element i up to element i + 1: vertex counts
    // 2 and 3 give 0, 2, 5.
    primoVertice_.assign(1, 0);
    box_.clear();
    sempre_.clear();
    tutte_ = {1, 1, 0, 0, false};
    misura_.reset();
    conta_ = m.Entita.size();
    prima_ = m.Entita.empty() ? nullptr : &m.Entita.front();
    ultima_ = m.Entita.empty() ? nullptr : &m.Entita.back();
    pennaMassima_ = 1;
    // Stays false until the walk is complete, so the early return on a LineTo leaves an index that
    // reports itself unusable.
    usabile_ = false;
    entita_.reserve(conta_);
    tipi_.reserve(conta_);
    primoVertice_.reserve(conta_ + 1);
    box_.reserve(conta_);
    for (TEntitaRec& e : m.Entita) {
        if (e.Tipo == TipoEntita::LineTo) return false;
        if (e.Tipo == TipoEntita::Penna && e.Penna)
            pennaMassima_ = std::max(pennaMassima_, e.Penna->width);
        Box b{0, 0, 0, 0, true};
        auto estendi = [&](double x, double y) {
            // Here sempre also means "no point yet": the first point replaces the zeros instead of
            // stretching the box from the origin.
            if (b.sempre) {
                b = {x, y, x, y, false};
                return;
            }
            b.minX = std::min(b.minX, x);
            b.minY = std::min(b.minY, y);
            b.maxX = std::max(b.maxX, x);
            b.maxY = std::max(b.maxY, y);
        };
        switch (e.Tipo) {
        case TipoEntita::Rettangolo:
        case TipoEntita::Poligono:
        case TipoEntita::Polilinea:
        case TipoEntita::Arco:
        case TipoEntita::Corda:
        case TipoEntita::Bezier:
        case TipoEntita::Linea:
        case TipoEntita::Ellisse:
            for (const TVerticeRec& v : e.Vertici) estendi(v.X, v.Y);
            break;
        case TipoEntita::Cerchio:
            if (e.Vertici.size() >= 2) {
                // A circle keeps its radius in the first vertex's X and its centre in the second:
                // radius -5 at (10, 20) gives 5..15 by 15..25.
                const double r = std::fabs(e.Vertici.front().X);
                const TVerticeRec& c = *std::next(e.Vertici.begin());
                estendi(c.X - r, c.Y - r);
                estendi(c.X + r, c.Y + r);
            }
            break;
        case TipoEntita::Punto:
            estendi(e.X, e.Y);
            break;
        default:
            break;
        }
        // A box that is not a number is never skipped.
        if (!std::isfinite(b.minX + b.minY + b.maxX + b.maxY)) b.sempre = true;
        if (b.sempre) {
            sempre_.push_back(static_cast<std::uint32_t>(entita_.size()));
        } else if (tutte_.minX > tutte_.maxX) {
            tutte_ = b;
        } else {
            tutte_.minX = std::min(tutte_.minX, b.minX);
            tutte_.minY = std::min(tutte_.minY, b.minY);
            tutte_.maxX = std::max(tutte_.maxX, b.maxX);
            tutte_.maxY = std::max(tutte_.maxY, b.maxY);
        }
        entita_.push_back(&e);
        tipi_.push_back(e.Tipo);
        std::size_t k = 0;
        for (auto v = e.Vertici.begin(); v != e.Vertici.end() && k < kVerticiAvanti; ++v, ++k)
            vertici_.push_back(&*v);
        primoVertice_.push_back(static_cast<std::uint32_t>(vertici_.size()));
        box_.push_back(b);
    }
    usabile_ = true;
    return true;
}
