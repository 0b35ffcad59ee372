/*
 * Fills a drawing with a repeatable pseudo-random load for painting tests. Genera empties the
 * drawing and adds one molecule, then Entita takes a kind, a position and the remaining measures
 * from a single number stream and appends one entity per call. The stream restarts from the same
 * seed at each Genera, so the order of the draws is part of the result: an added or swapped draw
 * changes what follows it.
 */
#pragma once
// A floor plan generated into layer 0 of a drawing, in one molecule: the kinds and the spread
// of the DXF reader's benchmark file (lines, circles, arcs, filled quadrilaterals, points and
// four-vertex polylines over 60,000 x 40,000 units), from the same fixed generator.

#include "drawing/Vettoriale.h"

#include <cmath>
#include <cstdint>
#include <numbers>

class PiantaGenerata {
public:
    static void Genera(TC_VETTORIALE& v, int entita) {
        v.Azzera();
        TMolecolaRec m;
        TC_VETTORIALE::InizializzaMolecola(1, -1, 0, 0, m);
        // Entities go in through the returned reference, because m has been moved from.
        TMolecolaRec& molecola = *v.AggiungiMolecola(0, std::move(m));
        PiantaGenerata g;
        for (int i = 0; i < entita; ++i) g.Entita(molecola);
    }

private:
    // A 64-bit linear congruential step that relies on unsigned wrap-around. The top 31 bits are
    // returned, since the low bits of such a generator repeat with short periods.
    std::uint32_t Prossimo() {
        stato_ = stato_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(stato_ >> 33);
    }
    // Thousandths in [0, massimo): a draw of 123456789 with massimo 60000 leaves 3456789, so
    // 3456.789. massimo * 1000 must be at least 1 and fit in 32 bits.
    double Coordinata(double massimo) {
        return static_cast<double>(Prossimo() % static_cast<std::uint32_t>(massimo * 1000)) /
               1000.0;
    }
    static void Aggiungi(TMolecolaRec& m, std::int16_t tipo,
                         std::initializer_list<std::pair<double, double>> vertici, double x = 0,
                         double y = 0) {
        TEntitaRec e;
        TC_VETTORIALE::InizializzaEntita(0, tipo, x, y, e);
        for (const auto& [vx, vy] : vertici) TC_VETTORIALE::AggiungiVertice(e, vx, vy);
        TC_VETTORIALE::AggiungiEntita(m, std::move(e));
    }

    void Entita(TMolecolaRec& m) {
        // Shares out of 20: 10 lines, 2 circles, 2 arcs, 1 quadrilateral, 1 point, 4 polylines.
        const std::uint32_t tipo = Prossimo() % 20;
        const double x = Coordinata(60000), y = Coordinata(40000);
        if (tipo < 10) {
            const double dx = Coordinata(5000), dy = Coordinata(5000);
            Aggiungi(m, TipoEntita::Linea, {{x, y}, {x + dx, y + dy}});
        } else if (tipo < 12) {
            // The first vertex carries the radius in its x, the second is the centre.
            Aggiungi(m, TipoEntita::Cerchio, {{Coordinata(1000), 0}, {x, y}});
        } else if (tipo < 14) {
            const double r = Coordinata(1000);
            const double a = Coordinata(360) * std::numbers::pi / 180;
            const double b = Coordinata(360) * std::numbers::pi / 180;
            // Two corners of the circle's bounding box, then the two end points. The sine is
            // subtracted, so 90 degrees lies at y - r.
            Aggiungi(m, TipoEntita::Arco,
                     {{x - r, y - r},
                      {x + r, y + r},
                      {x + r * std::cos(a), y - r * std::sin(a)},
                      {x + r * std::cos(b), y - r * std::sin(b)}});
        } else if (tipo < 15) {
            Aggiungi(m, TipoEntita::Poligono,
                     {{x, y}, {x + 10, y}, {x + 30, y + 10}, {x + 20, y + 10}});
        } else if (tipo < 16) {
            Aggiungi(m, TipoEntita::Punto, {}, x, y);
        } else {
            double px[4], py[4];
            for (int k = 0; k < 4; ++k) {
                px[k] = x + Coordinata(3000);
                py[k] = y + Coordinata(3000);
            }
            Aggiungi(m, TipoEntita::Polilinea,
                     {{px[0], py[0]}, {px[1], py[1]}, {px[2], py[2]}, {px[3], py[3]}});
        }
    }

    std::uint64_t stato_ = 0x5EED;
};
