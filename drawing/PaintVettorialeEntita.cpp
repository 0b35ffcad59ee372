// The painting control's renderer of molecules and entities.

#include "PaintVettoriale.h"

#include "DoppiaLinea.h"
#include "PitturaVettoriale.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

// The font of a text entity at a pixel height (sizes are points at 96 dpi).
Font FontDi(const FontEntita& f, int altezza) {
    Font font;
    font.name = f.Nome;
    // A height of 16 pixels gives 12 points, since 96 dpi holds 96 pixels and 72 points to the
    // inch.
    font.size = altezza * 0.75;
    font.bold = f.Grassetto;
    font.italic = f.Corsivo;
    font.underline = f.Sottolineato;
    font.strikeout = f.Barrato;
    font.color = f.Colore;
    return font;
}

Rect Box(Point a, Point b) {
    // The corners stay in the order given, so a box whose second corner lies left of or above the
    // first reaches the canvas unsorted.
    return {a.x, a.y, b.x, b.y};
}

// A real screen coordinate in the range that the integer conversion and the origin keep.
std::int32_t Tronca(double v) {
    // The clamp has to come before the cast, because converting a double outside the int32 range
    // is undefined in C++.
    return static_cast<std::int32_t>(
        Trunc(std::clamp(v, -TPaintVettoriale::kLimiteSchermo, TPaintVettoriale::kLimiteSchermo)));
}

} // namespace

// Draws one molecule on its layer. The origin and the colour rules are settled once, then
// PerOgniEntita runs the `disegna` lambda on the entities. An inserted block calls this method
// again for each molecule it expands to, so the members changed here must be put back after such a
// call.
void TPaintVettoriale::DisegnaMolecola(Pittura& pm, TMolecolaRec& m, int livello) {
    TC_VETTORIALE& v = *modello_;
    OrigineMolecola(m);
    const bool selezionata = FModoPick == 3 && &m == v.MolecolaSelezionata;
    const bool evidenziata = selezionata && FUltimoPick == kSimbolo;
    const bool corrente = livello == v.LivelloCorrente;
    // When true, the pen, brush and font go back to the base tools before each entity, so a tool
    // set by one entity does not reach the next. It holds off the current layer, and for molecules
    // without the focused number; a refFocus_ of 0 means no focus, and number -1 is exempt from
    // the focus test.
    const bool azzera = (m.Numero != refFocus_ && m.Numero != -1 && refFocus_ != 0) || !corrente;

    // A highlighted circuit dims every other molecule of the plant layers; layer 0 is always
    // drawn in the dim colour.
    bool attenua = livello == 0;
    // The 1 to 14 range also guards the index into Voci below.
    if (livello > 0 && v.CircuitoEvidenziato >= 1 && v.CircuitoEvidenziato <= 14 &&
        v.Attenuazione && (v.ModoVisibilita == 2 || v.ModoVisibilita == 3)) {
        const TAssociazioneRec& voce = v.Associazioni[livello].Voci[v.CircuitoEvidenziato];
        // The four molecules of the highlighted circuit are recognised by address, so the
        // association must point at the molecules of the list being drawn and not at copies.
        attenua = &m != voce.Tubo && &m != voce.Terminale && &m != voce.LegendaTerminale &&
                  &m != voce.LegendaTubo;
    }

    // Local copies of the origin: expanding a block moves FOrigineX and FOrigineY, while the
    // points of this molecule must keep using their own.
    const int ox = FOrigineX, oy = FOrigineY;
    // On a borrowed model the painting leaves the stored screen coordinates untouched and only
    // computes the points.
    const bool scrivi = !ModelloPrestato();
    // The vertex stores its position without the origin, while the returned point includes it:
    // with 30 stored and an origin of 100, the canvas gets 130. Code that reads XSchermo or
    // YSchermo must add the origin itself.
    auto punto = [&](TVerticeRec& vr) {
        const int sx = SX(vr.X), sy = SY(vr.Y);
        if (scrivi) {
            vr.XSchermo = sx;
            vr.YSchermo = sy;
        }
        return Point{sx + ox, sy + oy};
    };
    auto puntoEntita = [&](const TEntitaRec& e) { return Point{SX(e.X) + ox, SY(e.Y) + oy}; };
    // Points and Bezier curves keep the waiting lines too: a point moves the pen as a line
    // does, a curve is a minute figure as a polyline is.
    auto dettaglio = [](std::int16_t tipo) {
        return Pittura::Figura(tipo) || tipo == TipoEntita::Punto || tipo == TipoEntita::Bezier;
    };
    // Each entity on the painting given: a large molecule may be painted in parts at once.
    auto disegna = [&](Pittura& p, TEntitaRec& e) {
        // Drawing goes through the canvas and the vertex buffer of `p`, not of `pm`, because
        // several paintings may be at work on one molecule.
        Canvas& c = p.c;
        auto evidenzia = [&] {
            if (!evidenziata) return;
            c.pen.width = 2;
            c.pen.color = clRed;
            c.brush.color = clAqua;
        };

        // A figure in the box of its points: a short line or nothing when it is minute, else
        // drawn by `figura` after the waiting lines.
        auto figura = [&](int minX, int minY, int maxX, int maxY, auto&& disegnaFigura) {
            if (p.Minuto(minX, minY, maxX, maxY)) {
                p.DisegnaMinuto(minX, minY, maxX, maxY);
                return;
            }
            p.Svuota();
            disegnaFigura();
        };
        // An ellipse's box loses a pixel on the right and at the bottom: of a box within a pixel
        // nothing is left to draw.
        auto ellisse = [&](int minX, int minY, int maxX, int maxY, auto&& disegnaFigura) {
            if (p.Minuto(minX, minY, maxX, maxY)) return;
            p.Svuota();
            disegnaFigura();
        };
        // Whatever is not a fine detail first flushes the waiting lines, so they keep their place
        // in the drawing order.
        if (!dettaglio(e.Tipo)) p.Svuota();
        if (azzera) {
            c.pen = pen_;
            c.brush = brush_;
            c.font = font_;
        }
        // Repeated for each entity because a Penna entity may have replaced the pen in between. If
        // the tools are not reset, that pen's width and style survive and only its colour is
        // overridden.
        if (attenua) c.pen.color = v.ColoreAttenuato;
        switch (e.Tipo) {
        case TipoEntita::MoveTo:
            c.MoveTo(puntoEntita(e));
            break;
        case TipoEntita::Punto: {
            const Point q = puntoEntita(e);
            c.MoveTo(q);
            p.Linea(q, q);
            break;
        }
        case TipoEntita::LineTo:
            // The line starts where the last MoveTo, Punto or LineTo left the pen. It is flushed
            // at once, so it is on the canvas before the pen returns to the base one.
            p.Linea(c.PenPos(), puntoEntita(e));
            p.Svuota();
            c.pen = pen_;
            break;
        case TipoEntita::Rettangolo: {
            // A rectangle is held as two opposite corners; with fewer there is nothing to draw or
            // to place.
            if (e.Vertici.size() < 2) break;
            const Point a = punto(e.Vertici.front());
            const Point b = punto(*std::next(e.Vertici.begin()));
            // An unframed text's frame is not drawn, but its place on the screen is kept: it is
            // where the text is picked.
            if (m.Ruolo == RuoloMolecola::TestoLibero) break;
            const int minX = std::min(a.x, b.x), minY = std::min(a.y, b.y);
            const int maxX = std::max(a.x, b.x), maxY = std::max(a.y, b.y);
            if (p.Visibile(minX, minY, maxX, maxY)) {
                evidenzia();
                figura(minX, minY, maxX, maxY, [&] {
                    // The corners are walked in turn, whichever way a and b lie: (10,20) and
                    // (50,60) give (10,20), (50,20), (50,60), (10,60).
                    const Point q[] = {a, {b.x, a.y}, b, {a.x, b.y}};
                    c.Polygon(q);
                });
            }
            // Undoes the highlight and any pen or brush set by an earlier entity, even when the
            // figure was outside the view.
            RipristinaStrumenti(c);
            break;
        }
        case TipoEntita::Linea: {
            if (e.Vertici.size() < 2) break;
            const Point a = punto(e.Vertici.front());
            const Point b = punto(*std::next(e.Vertici.begin()));
            p.Linea(a, b);
            RipristinaStrumenti(c);
            break;
        }
        case TipoEntita::LineaTrasparente: {
            if (e.Vertici.empty()) break;
            const Point a = punto(e.Vertici.front());
            // Only the first vertex gets a grip. The others are projected just to store their
            // screen coordinates, and this comes before the visibility test so that hidden links
            // have them too.
            for (auto it = std::next(e.Vertici.begin()); it != e.Vertici.end(); ++it) punto(*it);
            if (!v.AttacchiVisibili || livello == 0) break;
            const int hx = MezzaPresa(FScalaX, 2);
            const int hy = MezzaPresa(FScalaY, 2);
            c.pen = platform::Pen{clRed, 1, PenStyle::Solid, PenMode::Copy};
            c.brush = platform::Brush{clRed, BrushStyle::Solid};
            // hx and hy are half sizes: a half of 3 gives a grip 6 pixels wide, centred on the
            // vertex.
            c.Rectangle({a.x - hx, a.y - hy, a.x + hx, a.y + hy});
            RipristinaStrumenti(c);
            break;
        }
        case TipoEntita::Ellisse: {
            if (e.Vertici.size() < 2) break;
            const Point a = punto(e.Vertici.front());
            const Point b = punto(*std::next(e.Vertici.begin()));
            const int minX = std::min(a.x, b.x), minY = std::min(a.y, b.y);
            const int maxX = std::max(a.x, b.x), maxY = std::max(a.y, b.y);
            if (p.Visibile(minX, minY, maxX, maxY))
                ellisse(minX, minY, maxX, maxY, [&] { c.Ellipse(Box(a, b)); });
            RipristinaStrumenti(c);
            break;
        }
        case TipoEntita::Cerchio: {
            if (e.Vertici.size() < 2) break;
            // The first vertex carries the radius in its X and the second is the centre. The
            // radius may be negative, so the box for the visibility test uses its absolute value.
            TVerticeRec& raggio = e.Vertici.front();
            // The radius in pixels stays on the first vertex for the hit tests.
            const int r = SX(raggio.X);
            if (scrivi) {
                raggio.XSchermo = r;
                raggio.YSchermo = 0;
            }
            const Point q = punto(*std::next(e.Vertici.begin()));
            const int ra = std::abs(r);
            if (p.Visibile(q.x - ra, q.y - ra, q.x + ra, q.y + ra)) {
                evidenzia();
                // The pen draws a circle of radius 1 as the two pixels left of its centre.
                if (ra == 1 && p.Minuto(q.x - 1, q.y - 1, q.x - 1, q.y))
                    p.DisegnaMinuto(q.x - 1, q.y - 1, q.x - 1, q.y);
                else
                    ellisse(q.x - ra, q.y - ra, q.x + ra, q.y + ra, [&] {
                        c.Ellipse({q.x - r, q.y - r, q.x + r, q.y + r});
                    });
            }
            RipristinaStrumenti(c);
            break;
        }
        case TipoEntita::Poligono:
        case TipoEntita::Polilinea:
        case TipoEntita::Bezier: {
            if (e.Tipo != TipoEntita::Bezier && m.Ruolo == RuoloMolecola::TestoLibero) break;
            p.vertici.clear();
            // The box starts empty, with maximum below minimum, and the first vertex replaces all
            // four values; starting from 0 would stretch the box to the corner of the control.
            int minX = 0, minY = 0, maxX = -1, maxY = -1;
            for (TVerticeRec& vr : e.Vertici) {
                // Vertices past the limit are neither drawn nor given screen coordinates here.
                if (p.vertici.size() >= kPuntiMassimi) break;
                const Point q = punto(vr);
                if (p.vertici.empty()) {
                    minX = maxX = q.x;
                    minY = maxY = q.y;
                } else {
                    minX = std::min(minX, q.x);
                    maxX = std::max(maxX, q.x);
                    minY = std::min(minY, q.y);
                    maxY = std::max(maxY, q.y);
                }
                p.vertici.push_back(q);
            }
            if (!p.vertici.empty() && p.Visibile(minX, minY, maxX, maxY)) {
                if (e.Tipo != TipoEntita::Bezier) evidenzia();
                figura(minX, minY, maxX, maxY, [&] {
                    if (e.Tipo == TipoEntita::Bezier)
                        c.PolyBezier(p.vertici);
                    else if (e.Tipo == TipoEntita::Poligono)
                        c.Polygon(p.vertici);
                    else
                        c.Polyline(p.vertici);
                });
            }
            RipristinaStrumenti(c);
            break;
        }
        case TipoEntita::Penna:
            // The pen stays on the canvas for the entities that follow, until a figure restores
            // the tools or `azzera` resets them. The brush below behaves alike.
            if (e.Penna) c.pen = *e.Penna;
            break;
        case TipoEntita::Brush:
            if (e.Pennello) c.brush = *e.Pennello;
            break;
        case TipoEntita::TestoFont:
        case TipoEntita::Font:
        case TipoEntita::Testo: {
            if (!e.Font) break;
            // A plain Testo keeps the name, style and colour already on the canvas and takes only
            // its height from its own font. The other two types load the whole font.
            if (e.Tipo != TipoEntita::Testo) {
                c.font = FontDi(*e.Font, e.Font->Altezza);
                if (attenua || !corrente) c.font.color = v.ColoreAttenuato;
            }
            if (e.Tipo == TipoEntita::Font) break;
            // The height follows the horizontal scale alone. A height of 12 at scale 1.5 gives 18
            // pixels, set as 13.5 points; at scale 0.1 it rounds to 1 and the text is skipped as
            // unreadable.
            const int altezza = Arrotonda(e.Font->Altezza * FScalaX);
            if (altezza < 2) break;
            c.font.size = altezza * 0.75;
            const Point q = puntoEntita(e);
            // Measured after the scaled size is set, since the text is centred on its point: 40 by
            // 16 pixels around (100,100) starts at (80,92).
            const Size dimensioni = c.TextExtent(e.Testo);
            const int tx = q.x - Arrotonda(dimensioni.width / 2.0);
            const int ty = q.y - Arrotonda(dimensioni.height / 2.0);
            if (p.Visibile(tx, ty, tx + dimensioni.width, ty + dimensioni.height))
                c.TextOut({tx, ty}, e.Testo);
            break;
        }
        case TipoEntita::Arco:
        case TipoEntita::Corda: {
            // Four vertices are needed: two corners of the ellipse's box, then the start and the
            // end of the arc.
            if (e.Vertici.size() < 4) break;
            auto it = e.Vertici.begin();
            const Point a = punto(*it++);
            const Point b = punto(*it++);
            const Point inizio = punto(*it++);
            const Point fine = punto(*it);
            const int minX = std::min(a.x, b.x), minY = std::min(a.y, b.y);
            const int maxX = std::max(a.x, b.x), maxY = std::max(a.y, b.y);
            // Start and end can fall on the same pixel at small scales. Such an arc is left out,
            // because GDI-style calls take equal ends as a full ellipse.
            if (!(inizio == fine) && p.Visibile(minX, minY, maxX, maxY))
                ellisse(minX, minY, maxX, maxY, [&] {
                    if (e.Tipo == TipoEntita::Arco)
                        c.Arc(Box(a, b), inizio, fine);
                    else
                        c.Chord(Box(a, b), inizio, fine);
                });
            RipristinaStrumenti(c);
            break;
        }
        case TipoEntita::FloodFill:
            // The fill spreads over pixels already painted, so its result depends on the entities
            // drawn before it.
            c.FloodFill(puntoEntita(e), e.ColoreRiempimento,
                        e.ModoRiempimento == 1 ? FillStyle::Border : FillStyle::Surface);
            c.brush = brush_;
            break;
        case TipoEntita::LineaDoppia:
            DisegnaLineaDoppia(p, m, e, livello);
            RipristinaStrumenti(c);
            break;
        case TipoEntita::Inserisci: {
            // Each block molecule sets its own origin through the nested call, so the outer one is
            // kept here and put back afterwards.
            const std::int32_t origineX = FOrigineX, origineY = FOrigineY;
            // A block's entities are turned and placed in place while it is expanded.
            const bool inserzione = inInserzione_;
            inInserzione_ = true;
            v.EspandiInserzione(e, [&](TMolecolaRec& blocco) {
                DisegnaMolecola(p, blocco, livello);
                p.Svuota();
            });
            // Restores the earlier value instead of false, so that a block inside another leaves
            // the outer one still marked as an insertion.
            inInserzione_ = inserzione;
            FOrigineX = origineX;
            FOrigineY = origineY;
            break;
        }
        default:
            break;
        }
    };

    // The lambda captures locals of this method by reference, so all of its calls must have ended
    // when PerOgniEntita returns.
    PerOgniEntita(pm, m, livello, inInserzione_, disegna);
}

// Fills in the screen coordinates that a painting skipped, if the flag says there are any. The
// flag is cleared first, so a second call costs nothing until another painting sets it; on a
// borrowed model it is cleared without writing.
void TPaintVettoriale::AggiornaSchermiSaltati() {
    if (!schermiSaltati_) return;
    schermiSaltati_ = false;
    if (ModelloPrestato()) return;
    TC_VETTORIALE& v = *modello_;
    for (int l = TC_VETTORIALE::kPrimoLivello; l <= v.UltimoLivelloUsato(); ++l)
        for (TMolecolaRec& m : v.Molecole(l)) {
            const auto i = indici_.find(&m);
            // Only a molecule with an index entry still valid for it is recomputed; the rest keep
            // the coordinates they have.
            if (i == indici_.end() || !i->second.Valido(m)) continue;
            for (TEntitaRec& e : m.Entita) {
                for (TVerticeRec& vr : e.Vertici) {
                    // No origin is added, which is the same form that DisegnaMolecola stores.
                    vr.XSchermo = SX(vr.X);
                    vr.YSchermo = SY(vr.Y);
                }
                // A circle's first vertex holds its radius in pixels.
                if (e.Tipo == TipoEntita::Cerchio && e.Vertici.size() >= 2) {
                    e.Vertici.front().XSchermo = SX(e.Vertici.front().X);
                    e.Vertici.front().YSchermo = 0;
                }
            }
        }
}

// Draws a pipe as two outlines. CalcolaDoppiaLinea fills the model's ListaContorno, then each side
// is copied to punti_ and drawn. Both buffers are shared, so two calls must not overlap. The tools
// are left changed for the caller to restore.
void TPaintVettoriale::DisegnaLineaDoppia(Pittura& p, TMolecolaRec& m, TEntitaRec& e, int livello) {
    Canvas& c = p.c;
    TC_VETTORIALE& v = *modello_;
    // Without its layer's reference molecule a pipe has no outline: it is left out and the
    // rest of the drawing is painted.
    if (livello <= TC_VETTORIALE::kLivelloBlocchi || livello > TC_VETTORIALE::kUltimoLivello)
        return;
    const TMolecolaRec* riferimento = v.EstensioniLivelli[livello].Riferimento;
    if (!riferimento) return;
    // Stays null when no circuit is highlighted, and then the pipe is neither dashed nor marked.
    const TAssociazioneRec* voce = nullptr;
    if (v.CircuitoEvidenziato >= 1 && v.CircuitoEvidenziato <= 14)
        voce = &v.Associazioni[livello].Voci[v.CircuitoEvidenziato];
    const bool tuboEvidenziato = voce && voce->Tubo == &m;
    if (voce && v.Attenuazione && (v.ModoVisibilita == 2 || v.ModoVisibilita == 3) &&
        !tuboEvidenziato)
        c.pen.style = PenStyle::DashDotDot;

    if (!ModelloPrestato())
        for (TVerticeRec& vr : e.Vertici) {
            vr.XSchermo = SX(vr.X);
            vr.YSchermo = SY(vr.Y);
        }
    // The pipe's place is passed as its distance from the reference molecule: X 120 against 100
    // gives 20.
    CalcolaDoppiaLinea(v.VerticiTrascinati, e, v.CercaAssociazione(m.Numero, livello),
                       m.X - riferimento->X, m.Y - riferimento->Y, v.ListaContorno, FSemiLarghezza,
                       e.Chiusura == 4);
    const bool corrente = livello == v.LivelloCorrente;
    for (int passo = 1; passo <= 2; ++passo) {
        // On the current layer the first side is red and the second blue; on the others both keep
        // the pen colour set by the caller.
        if (corrente) c.pen.color = passo == 1 ? clRed : clBlue;
        punti_.clear();
        for (const TContornoRec& r : v.ListaContorno) {
            const PuntoReale& q = passo == 1 ? r.PuntoContorno1() : r.PuntoContorno2();
            // Outline y grows upwards.
            punti_.push_back(
                {Tronca(q.x * FScalaX) + FOrigineX, Tronca(-q.y * FScalaY) + FOrigineY});
        }
        if (punti_.empty()) continue;
        // With fewer than three points there is no corner to round.
        if (!v.CurveArrotondate || punti_.size() < 3) {
            c.Polyline(punti_);
            continue;
        }
        auto medio = [](Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
        c.MoveTo(punti_.front());
        // Every inner point is a corner, rounded between the midpoints of its two segments. For
        // (0,0), (10,0), (10,10) the line runs to (5,0), curves to (10,5) with both control points
        // on (10,0), and ends at (10,10).
        for (std::size_t k = 1; k + 1 < punti_.size(); ++k) {
            const Point da = medio(punti_[k - 1], punti_[k]);
            const Point a = medio(punti_[k], punti_[k + 1]);
            c.LineTo(da);
            const Point curva[] = {da, punti_[k], punti_[k], a};
            c.PolyBezier(curva);
            // Puts the pen at the end of the curve, where the next straight piece begins, without
            // relying on PolyBezier to move it.
            c.MoveTo(a);
        }
        c.LineTo(punti_.back());
    }

    const bool maniglie = FModoPick == 3 && &m == v.MolecolaSelezionata && FUltimoPick == kVertice;
    if (maniglie || (v.ModoVisibilita == 3 && tuboEvidenziato)) {
        // Black wins when a pipe is both highlighted and picked.
        const Color colore = v.ModoVisibilita == 3 && tuboEvidenziato ? clBlack : clRed;
        const int hx = MezzaPresa(FScalaX, 1);
        const int hy = MezzaPresa(FScalaY, 1);
        c.pen = platform::Pen{colore, 1, PenStyle::Solid, PenMode::Copy};
        c.brush = platform::Brush{colore, BrushStyle::Solid};
        for (const TVerticeRec& vr : e.Vertici) {
            // Computed afresh from the model, so the grips are right on a borrowed model too,
            // where nothing was stored.
            const int x = SX(vr.X) + FOrigineX, y = SY(vr.Y) + FOrigineY;
            c.Rectangle({x - hx, y - hy, x + hx, y + hy});
        }
    }
}
