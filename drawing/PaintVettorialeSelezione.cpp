// Hit tests and picking of the painting control: the screen positions that the last painting
// stored in molecules and vertices turned into the model's selection.

#include "PaintVettoriale.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace platform;

namespace {

// Pipe molecules: tested for their handles only.
constexpr std::uint8_t kRuoloTubo = 9;

// Inclusive, corners in any order.
bool InBox(int px, int py, int ax, int ay, int bx, int by) {
    return std::min(ax, bx) <= px && px <= std::max(ax, bx) && std::min(ay, by) <= py &&
           py <= std::max(ay, by);
}

// A negative half side does no harm, since InBox sorts the corners: with cx 50 and hx -4 the range
// is still 46 to 54. A half side of 0 leaves the centre pixel alone.
bool InQuadrato(int px, int py, int cx, int cy, int hx, int hy) {
    return InBox(px, py, cx - hx, cy - hy, cx + hx, cy + hy);
}

// Whether (px, py) lies beside the segment from a to b, within `presa` pixels of it: across
// the segment, not past its ends (the ends are the vertices' grips).
bool AccantoSegmento(double px, double py, double ax, double ay, double bx, double by,
                     double presa) {
    const double dx = bx - ax, dy = by - ay;
    const double q = dx * dx + dy * dy;
    // A segment without length has no direction, and q divides below.
    if (q <= 0) return false;
    // The foot of the perpendicular as a fraction of the segment: 0 at a, 1 at b.
    const double t = ((px - ax) * dx + (py - ay) * dy) / q;
    if (t < 0 || t > 1) return false;
    // The cross product is the distance times the length, so the limit is multiplied by the length
    // instead of dividing. From (0,0) to (10,0) with presa 4, the point (5,3) gives t 0.5 and 30
    // <= 40, a hit; (5,5) gives 50, a miss.
    return std::abs((px - ax) * dy - (py - ay) * dx) <= presa * std::sqrt(q);
}

} // namespace

void TPaintVettoriale::RidisegnaCorrente() {
    Disegna(modello_->LivelloCorrente);
}

// Reads the screen position stored in the vertex and does not compute it, so XSchermo and YSchermo
// must belong to the present view and the origin to the vertex's molecule.
bool TPaintVettoriale::ProvaVertice(int x, int y, TVerticeRec& v, int k) const {
    const int hx = MezzaPresa(FScalaX, k);
    const int hy = MezzaPresa(FScalaY, k);
    return InQuadrato(x, y, v.XSchermo + FOrigineX, v.YSchermo + FOrigineY, hx, hy);
}

// Returns k for the stretch between points k-1 and k, or -1. The attachment, when there is one, is
// added as a last point, so a pipe of 3 vertices can return 3 for the stretch that joins it. On a
// hit mx and my are the middle of the stretch in model units, relative to the molecule; on a miss
// they stay 0.
int TPaintVettoriale::SegmentoInPunto(int x, int y, TMolecolaRec& m, const TEntitaRec& e,
                                      bool inBox, double& mx, double& my) {
    mx = my = 0;
    if (e.Vertici.empty() || FScalaX == 0 || FScalaY == 0) return -1;
    TC_VETTORIALE& v = *modello_;
    std::vector<PuntoReale> punti;
    punti.reserve(e.Vertici.size() + 1);
    for (const TVerticeRec& vr : e.Vertici) punti.push_back({vr.X, vr.Y});
    // Where the pipe meets its element, as the painting draws it: the attachment is held
    // relative to the layer's reference molecule.
    const int livello = v.LivelloCorrente;
    if (TC_VETTORIALE::LivelloValido(livello)) {
        const TEntitaRec* attacco = v.CercaAssociazione(m.Numero, livello);
        const TMolecolaRec* riferimento = v.EstensioniLivelli[livello].Riferimento;
        if (attacco && !attacco->Vertici.empty()) {
            const TVerticeRec& c = attacco->Vertici.front();
            // The attachment is relative to the reference molecule, the pipe's own vertices to m,
            // so it is moved into m's frame. With m.X 50, the reference at 20 and c.X 45, dx is 30
            // and the point becomes 15: both 20 + 45 and 50 + 15 are 65. Without a reference it is
            // taken as it stands.
            const double dx = riferimento ? m.X - riferimento->X : 0;
            const double dy = riferimento ? m.Y - riferimento->Y : 0;
            punti.push_back({c.X - dx, c.Y - dy});
        }
    }
    // The conversions below take no molecule, so its origin must be set before them.
    OrigineMolecola(m);
    // One grip serves both axes, taken from the smaller scale; the magnitude is used because a
    // scale may be negative.
    const double presa = MezzaPresa(std::min(std::abs(FScalaX), std::abs(FScalaY)), 1);
    for (std::size_t k = 1; k < punti.size(); ++k) {
        const PuntoReale& a = punti[k - 1];
        const PuntoReale& b = punti[k];
        const int ax = SX(a.x) + FOrigineX, ay = SY(a.y) + FOrigineY;
        const int bx = SX(b.x) + FOrigineX, by = SY(b.y) + FOrigineY;
        // The box test accepts the whole rectangle spanned by the stretch, which is far wider than
        // the line when it runs diagonally; the other keeps to a strip along it.
        const bool colpito =
            inBox ? InBox(x, y, ax, ay, bx, by) : AccantoSegmento(x, y, ax, ay, bx, by, presa);
        if (colpito) {
            mx = (a.x + b.x) / 2;
            my = (a.y + b.y) / 2;
            return static_cast<int>(k);
        }
    }
    return -1;
}

// Elements come before pipe bodies: the pipe search runs only when CercaElemento finds nothing, so
// a grip lying on a pipe wins over the pipe.
bool TPaintVettoriale::SelezionaTuboInPunto(int x, int y, int strumento) {
    if (FModoPick != 3) return false;
    return CercaElemento(x, y, strumento) != kNiente || CercaTuboInPunto(x, y);
}

// The first pipe in the layer's order that passes is taken. On a miss the selection and the last
// pick stay as they were.
bool TPaintVettoriale::CercaTuboInPunto(int x, int y) {
    if (FModoPick != 3) return false;
    TC_VETTORIALE& v = *modello_;
    const int livello = v.LivelloCorrente;
    if (!TC_VETTORIALE::LivelloValido(livello)) return false;
    for (TMolecolaRec& m : v.Molecole(livello)) {
        if (m.Ruolo != RuoloMolecola::FineCircuito) continue;
        for (TEntitaRec& e : m.Entita) {
            double mx = 0, my = 0;
            if (e.Tipo != TipoEntita::LineaDoppia || SegmentoInPunto(x, y, m, e, false, mx, my) < 0)
                continue;
            v.MolecolaSelezionata = &m;
            v.EntitaSelezionata = &e;
            v.VerticeSelezionato = nullptr;
            // Shown as a pick of its vertices: its grips drawn.
            FUltimoPick = kVertice;
            FRiadatta = false;
            RidisegnaCorrente();
            return true;
        }
    }
    return false;
}

bool TPaintVettoriale::SelezionaInPunto(int x, int y, int strumento) {
    switch (FModoPick) {
    case 1:
    case 2:
        return CercaSchemaInPunto(x, y);
    case 3:
        // CercaElemento records a pick only when it hits; assigning its result here also clears
        // the last pick on a miss.
        FUltimoPick = CercaElemento(x, y, strumento);
        return FUltimoPick != kNiente;
    case 4:
        return CercaVerticeCircuito(x, y);
    default:
        return false;
    }
}

// Takes the first hit in the order of molecules and entities and returns its kind. A miss leaves
// the model's selection alone and changes only the cursor. The tests on risultato rely on kNiente
// being zero.
std::uint8_t TPaintVettoriale::CercaElemento(int x, int y, int strumento) {
    // The fast painting may pass over figures out of view, leaving their stored screen positions
    // behind. The symbol tests below read those positions without recomputing them, so this has to
    // come first.
    AggiornaSchermiSaltati();
    TC_VETTORIALE& v = *modello_;
    const int livello = v.LivelloCorrente;
    std::uint8_t risultato = kNiente;
    if (TC_VETTORIALE::LivelloValido(livello)) {
        const bool attacchi = v.AttacchiVisibili != 0;
        // The handles' half side is a model length and grows with the zoom: a tolerance of 2 at
        // scale 3 gives 6 pixels. Vertices use MezzaPresa instead.
        const int hx = Arrotonda(FTolleranza * FScalaX);
        const int hy = Arrotonda(FTolleranza * FScalaY);
        for (TMolecolaRec& m : v.Molecole(livello)) {
            OrigineMolecola(m);
            if (m.Ruolo == kRuoloTubo) {
                for (TManigliaRec& h : m.Maniglie) {
                    const int sx = SX(h.X), sy = SY(h.Y);
                    if (InQuadrato(x, y, sx + FOrigineX, sy + FOrigineY, hx, hy)) {
                        v.MolecolaSelezionata = &m;
                        // A handle belongs to no entity. The other kinds of hit leave
                        // manigliaSelezionata_ as it was, so only the result kManiglia tells that
                        // it is current.
                        v.EntitaSelezionata = nullptr;
                        v.VerticeSelezionato = h.Vertice;
                        manigliaSelezionata_ = &h;
                        risultato = kManiglia;
                        break;
                    }
                }
                if (risultato) break;
                continue;
            }
            const std::uint8_t r = m.Ruolo;
            // These roles are picked by their whole shape. A Collettore is one of them only while
            // the attachments are hidden; when they show, the vertices of its transparent lines
            // are tested instead.
            const bool simbolo =
                r == RuoloMolecola::Terminale || r == RuoloMolecola::SecondoRiferimento ||
                r == RuoloMolecola::Legenda || r == RuoloMolecola::TestoIncorniciato ||
                r == RuoloMolecola::TestoLibero || (r == RuoloMolecola::Collettore && !attacchi);
            const bool vertici = r == RuoloMolecola::FineCircuito;
            if (!simbolo && !vertici && !attacchi) continue;
            for (TEntitaRec& e : m.Entita) {
                const std::size_t n = e.Vertici.size();
                // The vertex counts guard the reads below: two vertices for a rectangle or circle,
                // a third for a polygon.
                if (simbolo && n >= 2 &&
                    (e.Tipo == TipoEntita::Rettangolo || e.Tipo == TipoEntita::Cerchio ||
                     (e.Tipo == TipoEntita::Poligono && n >= 3))) {
                    const TVerticeRec& a = e.Vertici.front();
                    const TVerticeRec& b = *std::next(e.Vertici.begin());
                    bool colpito = false;
                    if (e.Tipo == TipoEntita::Rettangolo) {
                        colpito = InBox(x, y, a.XSchermo + FOrigineX, a.YSchermo + FOrigineY,
                                        b.XSchermo + FOrigineX, b.YSchermo + FOrigineY);
                    } else if (e.Tipo == TipoEntita::Poligono) {
                        // The first and third vertices serve as opposite corners, so a polygon is
                        // tested by the box between them and not by its outline.
                        const TVerticeRec& c = *std::next(e.Vertici.begin(), 2);
                        colpito = InBox(x, y, a.XSchermo + FOrigineX, a.YSchermo + FOrigineY,
                                        c.XSchermo + FOrigineX, c.YSchermo + FOrigineY);
                    } else {
                        // A circle keeps its radius in the first vertex's X and its centre in the
                        // second vertex. The test is the square around it: radius 12 and centre
                        // (100,80) accept x 88 to 112 and y 68 to 92, corners included.
                        const int raggio = std::abs(a.XSchermo);
                        colpito = InQuadrato(x, y, b.XSchermo + FOrigineX, b.YSchermo + FOrigineY,
                                             raggio, raggio);
                    }
                    if (colpito) {
                        v.MolecolaSelezionata = &m;
                        v.EntitaSelezionata = &e;
                        v.VerticeSelezionato = nullptr;
                        risultato = kSimbolo;
                        break;
                    }
                }
                const int k = e.Tipo == TipoEntita::LineaTrasparente ? 2 : 1;
                if ((e.Tipo == TipoEntita::LineaDoppia && vertici) ||
                    (e.Tipo == TipoEntita::LineaTrasparente && attacchi)) {
                    for (TVerticeRec& vr : e.Vertici) {
                        // ProvaVertice reads the stored position, so it is refreshed first, with
                        // the origin set for this molecule above.
                        vr.XSchermo = SX(vr.X);
                        vr.YSchermo = SY(vr.Y);
                        if (ProvaVertice(x, y, vr, k)) {
                            v.MolecolaSelezionata = &m;
                            v.EntitaSelezionata = &e;
                            v.VerticeSelezionato = &vr;
                            risultato = kVertice;
                            break;
                        }
                    }
                    // The break above leaves only the vertices; the result carries the stop out
                    // through the entities and then the molecules.
                    if (risultato) break;
                }
            }
            if (risultato) break;
        }
    }
    if (risultato) {
        FRiadatta = false;
        // The marks of the painting follow this pick, not the one before it.
        if (FModoPick == 3) FUltimoPick = risultato;
        RidisegnaCorrente();
        ImpostaCursore(CursoreVettoriale::SpostaTutto);
    } else {
        ImpostaCursore(strumento == 9 ? CursoreVettoriale::IBeam : CursoreVettoriale::Predefinito);
    }
    return risultato;
}

// A circle wins wherever it stands in the list, because it ends the search at once while a
// rectangle lets it go on. Among rectangles the last one that contains the point is kept. The
// selected vertex is not touched.
bool TPaintVettoriale::CercaSchemaInPunto(int x, int y) {
    TC_VETTORIALE& v = *modello_;
    const int livello = v.LivelloCorrente;
    if (!TC_VETTORIALE::LivelloValido(livello)) return false;
    bool rettangolo = false;
    for (TMolecolaRec& m : v.Molecole(livello)) {
        if (m.Ruolo != RuoloMolecola::Collettore && m.Ruolo != RuoloMolecola::Terminale &&
            m.Ruolo != RuoloMolecola::SecondoRiferimento)
            continue;
        OrigineMolecola(m);
        for (TEntitaRec& e : m.Entita) {
            if (e.Vertici.size() < 2) continue;
            TVerticeRec& a = e.Vertici.front();
            TVerticeRec& b = *std::next(e.Vertici.begin());
            if (e.Tipo == TipoEntita::Rettangolo) {
                if (InBox(x, y, a.XSchermo + FOrigineX, a.YSchermo + FOrigineY,
                          b.XSchermo + FOrigineX, b.YSchermo + FOrigineY)) {
                    v.MolecolaSelezionata = &m;
                    v.EntitaSelezionata = &e;
                    rettangolo = true;
                }
            } else if (e.Tipo == TipoEntita::Cerchio) {
                // The converted radius is stored as the first vertex's XSchermo, the form in which
                // CercaElemento reads it.
                const int r = SX(a.X);
                a.XSchermo = r;
                a.YSchermo = 0;
                b.XSchermo = SX(b.X);
                b.YSchermo = SY(b.Y);
                const int ar = std::abs(r);
                if (InQuadrato(x, y, b.XSchermo + FOrigineX, b.YSchermo + FOrigineY, ar, ar)) {
                    v.MolecolaSelezionata = &m;
                    v.EntitaSelezionata = &e;
                    RidisegnaCorrente();
                    return true;
                }
            }
        }
    }
    // Drawn once after the scan, however many rectangles were hit.
    if (rettangolo) RidisegnaCorrente();
    return rettangolo;
}

// Tests the positions already stored in the vertices and takes the first that passes; a miss keeps
// the selection.
bool TPaintVettoriale::CercaVerticeCircuito(int x, int y) {
    TC_VETTORIALE& v = *modello_;
    const int livello = v.LivelloCorrente;
    if (!TC_VETTORIALE::LivelloValido(livello)) return false;
    for (TMolecolaRec& m : v.Molecole(livello)) {
        if (m.Ruolo != RuoloMolecola::FineCircuito) continue;
        OrigineMolecola(m);
        for (TEntitaRec& e : m.Entita) {
            if (e.Tipo != TipoEntita::LineaDoppia) continue;
            for (TVerticeRec& vr : e.Vertici) {
                if (ProvaVertice(x, y, vr, 1)) {
                    v.MolecolaSelezionata = &m;
                    v.EntitaSelezionata = &e;
                    v.VerticeSelezionato = &vr;
                    RidisegnaCorrente();
                    return true;
                }
            }
        }
    }
    return false;
}

// Searches by the layers' extents in model units, borders included, and the lowest number wins
// where they overlap: with layer 1 over x 0 to 100 and layer 2 over 50 to 150, a point at 70
// inside both heights gives 1. Layers below 1 are not searched, and livello is 0 whenever the
// result is false.
bool TPaintVettoriale::LivelloInPunto(int x, int y, int& livello) const {
    livello = 0;
    double mx = 0, my = 0;
    if (!SchermoAModello(x, y, mx, my)) return false;
    const TC_VETTORIALE& v = *modello_;
    for (int l = 1; l <= v.UltimoLivelloUsato(); ++l) {
        const TEstensioniLivelloRec& e = v.EstensioniLivelli[l];
        if (e.MinX <= mx && mx <= e.MaxX && e.MinY <= my && my <= e.MaxY) {
            livello = l;
            return true;
        }
    }
    return false;
}
