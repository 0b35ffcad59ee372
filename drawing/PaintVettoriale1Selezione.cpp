// The script painter's hit test: single entities and vertices of the current layer.

#include "PaintVettoriale1.h"

#include "model/Vocabolario.h"

#include <algorithm>
#include <cstdlib>

namespace {

namespace T = TipoEntita;

// Screen positions are summed as reals: far-off entities stay out of reach, not wrapped round.
bool InQuadrato(double x, double y, double cx, double cy, double r) {
    return PuntoInRettangolo(x, y, cx - r, cy - r, cx + r, cy + r);
}

} // namespace

std::uint8_t TPaintVettoriale1::CercaElemento(int x, int y, int /*strumento*/) {
    AggiornaSchermiSaltati();
    TC_VETTORIALE& v = Modello();
    const int livello = v.LivelloCorrente;
    const int r = RaggioPick;
    if (TC_VETTORIALE::LivelloValido(livello)) {
        for (TMolecolaRec& m : v.Molecole(livello)) {
            // The origin of the last painting.
            const double ox = static_cast<double>(ScostaX()) + FCentroX + m.XSchermo;
            const double oy = static_cast<double>(ScostaY()) + FCentroY + m.YSchermo;
            for (TEntitaRec& e : m.Entita) {
                TVerticeRec* vertice = nullptr;
                bool colpito = false;
                switch (e.Tipo) {
                case T::MoveTo:
                case T::LineTo:
                case T::TestoFont:
                case T::FloodFill:
                case T::Punto:
                case T::Testo:
                    colpito = InQuadrato(x, y, SX(e.X) + ox, SY(e.Y) + oy, r);
                    break;
                case T::Rettangolo:
                case T::Ellisse:
                case T::Linea:
                case T::Cerchio: {
                    if (e.Vertici.size() < 2) break;
                    const TVerticeRec& a = e.Vertici.front();
                    const TVerticeRec& b = *std::next(e.Vertici.begin());
                    if (e.Tipo == T::Cerchio) {
                        colpito = InQuadrato(x, y, b.XSchermo + ox, b.YSchermo + oy,
                                             std::abs(static_cast<double>(a.XSchermo)));
                        break;
                    }
                    double x1 = a.XSchermo + ox, y1 = a.YSchermo + oy;
                    double x2 = b.XSchermo + ox, y2 = b.YSchermo + oy;
                    if (e.Tipo == T::Linea) {
                        // Whichever way the line was drawn, its box grows by the pick radius
                        // on every side.
                        x1 = std::min(a.XSchermo, b.XSchermo) + ox - r;
                        y1 = std::min(a.YSchermo, b.YSchermo) + oy - r;
                        x2 = std::max(a.XSchermo, b.XSchermo) + ox + r;
                        y2 = std::max(a.YSchermo, b.YSchermo) + oy + r;
                    }
                    colpito = PuntoInRettangolo(x, y, x1, y1, x2, y2);
                    break;
                }
                case T::Poligono:
                case T::Polilinea:
                case T::LineaDoppia:
                    for (TVerticeRec& vr : e.Vertici) {
                        vr.XSchermo = SX(vr.X);
                        vr.YSchermo = SY(vr.Y);
                        if (InQuadrato(x, y, vr.XSchermo + ox, vr.YSchermo + oy, r)) {
                            vertice = &vr;
                            colpito = true;
                            break;
                        }
                    }
                    break;
                default:
                    break;
                }
                if (!colpito) continue;
                v.MolecolaSelezionata = &m;
                v.EntitaSelezionata = &e;
                v.VerticeSelezionato = vertice;
                // The mark of the painting follows this pick.
                FUltimoPick = kEntita;
                Disegna(kTuttiLivelli);
                return kEntita;
            }
        }
    }
    ImpostaCursore(CursoreVettoriale::Predefinito);
    // A miss takes the mark away, so that what shows marked is what a click would take.
    if (FUltimoPick == kEntita) {
        FUltimoPick = kNiente;
        Disegna(kTuttiLivelli);
    }
    return kNiente;
}
