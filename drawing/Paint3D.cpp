// The 3D surface: view settings, the projection and the 3D renderer.

#include "Paint3D.h"

#include "Curve.h"
#include "DoppiaLinea.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

// Degrees to radians, pi / 180.
constexpr double kGradi = 0.017453292519943295;

// Rounded (halves to even) and kept in the range where origins added later stay integers.
std::int32_t Tondo(double v) {
    // std::clamp lets a NaN through, and converting that to an integer would be undefined.
    if (std::isnan(v)) return 0;
    return static_cast<std::int32_t>(
        Round(std::clamp(v, -TPaintVettoriale::kLimiteSchermo, TPaintVettoriale::kLimiteSchermo)));
}

} // namespace

// Starts in 2D with the 3D settings already prepared. The order matters: InizializzaVista creates
// the options, and the view offsets must be zero before ImpostaRettangoloVista adds them to the
// centre.
TPaint3D::TPaint3D() {
    Modo2D = true;
    Solidi = true;
    SetColoreSfondo(clWhite);
    RettangoloVista = {0, 0, Width(), Height()};
    InizializzaVista(true, RettangoloVista);
    ScostamentoVistaX = ScostamentoVistaY = ScostamentoVistaZ = 0;
    ImpostaRettangoloVista(100, RettangoloVista);
}

TPaint3D::~TPaint3D() {
    // The overview lets the borrowed model go before the model goes with this surface.
    if (auto avviso = std::move(avvisoChiusura_)) avviso();
}

// --- View settings ---

void TPaint3D::InizializzaVista(bool attivo, const Rect& rettangolo) {
    RettangoloVista = rettangolo;
    opzioni_ = std::make_unique<TMyView3DOptions>(this);
    // The options were just replaced by defaults, which are not oblique, so the old perspective is
    // dropped here. ImpostaRettangoloVista works it out again from the new options.
    if (!opzioni_->Obliqua) FattoreProspettiva = 0;
    Attiva3D(attivo);
}

// Falls back to the neutral state first and then loads the options only when 3D is on. With attivo
// false both mode flags are off, and Proietta returns its points unchanged.
void TPaint3D::Attiva3D(bool attivo) {
    Attivo3D = attivo;
    ModoObliquo = false;
    FattoreProfondita = 1.0;
    if (attivo && opzioni_) {
        ModoObliquo = opzioni_->Obliqua;
        if (ModoObliquo) {
            const double angolo = opzioni_->AngoloObliquo * kGradi;
            const double coseno = std::cos(angolo);
            // Towards 90 degrees the tangent grows without bound, and beyond it the cosine is
            // negative; both cases use a slope of 1. At 60 degrees the slope is 1.732, while at
            // 89.5 the cosine is 0.0087 and the slope becomes 1.
            TangenteObliqua = coseno < 0.01 ? 1.0 : std::sin(angolo) / coseno;
        }
        FattoreProfondita = opzioni_->Profondita() * 0.01;
    }
    // Must follow the choice of mode above, because it leaves the coefficients alone in oblique
    // mode.
    CalcolaRotazione();
}

// Combines the three angles once, so that Proietta needs only products for each point: m5, m2 and
// m7 give the screen x, m6, m3 and m8 the screen y, and m1, SinB and m4 the distance used by the
// perspective. With all angles at 0, m3, m4 and m5 are 1 and the others 0, so x and y pass through
// unturned.
void TPaint3D::CalcolaRotazione() {
    if (ModoObliquo) return;
    const long double a = opzioni_ ? opzioni_->RotazioneVista * kGradi : 0;
    const long double b = opzioni_ ? opzioni_->ElevazioneVista * kGradi : 0;
    const long double c = opzioni_ ? opzioni_->InclinazioneVista * kGradi : 0;
    SinA = std::sin(a);
    SinB = std::sin(b);
    SinC = std::sin(c);
    CosA = std::cos(a);
    CosC = std::cos(c);
    const long double cosB = std::cos(b);
    m1 = static_cast<double>(cosB * SinA);
    m2 = static_cast<double>(cosB * SinC);
    // The floor here and on m5 keeps the coefficient positive, so this term can neither vanish nor
    // change sign. With an elevation of 120 and no inclination the product is -0.5, and 0.00001 is
    // used.
    m3 = std::max(static_cast<double>(cosB * CosC), 0.00001);
    m4 = static_cast<double>(cosB * CosA);
    m5 = std::max(static_cast<double>(SinA * SinB * SinC + CosA * CosC), 0.00001);
    m6 = static_cast<double>(CosC * SinA * SinB - CosA * SinC);
    m7 = static_cast<double>(CosA * SinB * SinC - CosC * SinA);
    m8 = static_cast<double>(CosA * CosC * SinB + SinA * SinC);
}

void TPaint3D::ImpostaRettangoloVista(int profondita, const Rect& r) {
    RettangoloVista = r;
    profonditaVista_ = profondita;
    // The centre is the point of the model space that is turned about; the screen origin below is
    // where that point lands. They differ at first only by the pixel offsets of the options, and
    // SpostaVista later moves the centre alone.
    CentroX = (r.left + r.right) / 2 + Tondo(ScostamentoVistaX);
    CentroY = (r.top + r.bottom) / 2 + Tondo(ScostamentoVistaY);
    CentroZ = Tondo(ScostamentoVistaZ) + profondita / 2;
    OrigineSchermoX = CentroX + (opzioni_ ? opzioni_->ScostamentoX : 0);
    OrigineSchermoY = CentroY + (opzioni_ ? opzioni_->ScostamentoY : 0);
    // An empty rectangle has no width to measure the perspective by: none.
    const int larghezza = r.right - r.left;
    // A setting of 15 on a width of 1000 gives 15 / 150 / 1000 = 0.0001, so a point 1000 units
    // away along the viewing direction is scaled by 0.9.
    FattoreProspettiva = opzioni_ && opzioni_->Prospettiva > 0 && larghezza > 0
                             ? opzioni_->Prospettiva / 150.0 / larghezza
                             : 0;
}

void TPaint3D::ImpostaVista3D(int rotazione, int prospettiva, int elevazione, int inclinazione,
                              bool solidi) {
    // Needs the options, which the constructor creates through InizializzaVista. The angles take
    // effect when Attiva3D rebuilds the coefficients at the end; in oblique mode they are stored
    // but not used.
    opzioni_->RotazioneVista = rotazione;
    opzioni_->Prospettiva = prospettiva;
    opzioni_->ElevazioneVista = elevazione;
    opzioni_->InclinazioneVista = inclinazione;
    Solidi = solidi;
    Attiva3D(true);
}

// Replaces x and y by the projected position. On false they keep their input values and must not
// be drawn.
bool TPaint3D::Proietta(int& x, int& y, int z) const {
    if (!Attivo3D && !ModoObliquo) return true;
    const double k = FattoreProfondita;
    if (ModoObliquo) {
        // Depth moves a point right by z and up by z times the slope. With centre and origin at
        // (100, 100), slope 1 and scale 1, the point (110, 100) at z 20 goes to (130, 80). The
        // sums are made in double so that large coordinates do not overflow an int.
        const double px = (static_cast<double>(x) + z - CentroX) * k;
        const double py = (static_cast<double>(y) - CentroY - z * TangenteObliqua) * k;
        x = Tondo(Tondo(px) + static_cast<double>(OrigineSchermoX));
        y = Tondo(Tondo(py) + static_cast<double>(OrigineSchermoY));
        return true;
    }
    const double dx = static_cast<double>(x) - CentroX;
    const double dy = static_cast<double>(y) - CentroY;
    const double dz = static_cast<double>(z) - CentroZ;
    double d = k;
    if (FattoreProspettiva > 0)
        d = k * (1 - FattoreProspettiva * (dx * m1 - dy * static_cast<double>(SinB) + dz * m4));
    // At or behind the viewer the point would come out mirrored through the centre.
    if (!(d > 0)) return false;
    // The offset is rounded and limited before the origin is added, and the sum is limited again.
    // dx, dy and dz were taken beforehand, so overwriting x does not disturb y.
    x = Tondo(Tondo((dx * m5 + dy * m2 + dz * m7) * d) + static_cast<double>(OrigineSchermoX));
    y = Tondo(Tondo(d * (dx * m6 + dy * m3 + dz * m8)) + static_cast<double>(OrigineSchermoY));
    return true;
}

// --- Painting ---

void TPaint3D::Disegna(int livello) {
    if (Modo2D) {
        TPaintVettoriale::Disegna(livello);
        return;
    }
    ++FContaDisegni;
    // As in 2D, nothing while the host has painting switched off (it is loading layers).
    if (!MioMetaCaricato() || !FDisegnoAttivo || !Superficie() || Width() <= 0 || Height() <= 0)
        return;
    // Only shows again what the surface already holds, without projecting or painting anything.
    if (livello == kSoloCopia) {
        Superficie()->Mostra();
        return;
    }
    // The projected space is centred on the control: it follows the control's size.
    const Rect controllo{0, 0, Width(), Height()};
    // The centre is worked out anew when the size changes, which also drops the panning that
    // SpostaVista had put into it.
    if (!(RettangoloVista == controllo)) ImpostaRettangoloVista(profonditaVista_, controllo);
    Disegna3D();
}

void TPaint3D::SpostaVista(int dx, int dy) {
    if (Modo2D) {
        TPaintVettoriale::SpostaVista(dx, dy);
        return;
    }
    if (dx == 0 && dy == 0) return;
    // The screen origin stays where it is, so a lower centre makes the offsets in Proietta larger
    // and the picture moves with the positive direction of dx and dy. The shift passes through the
    // rotation and scale, so it need not equal dx and dy pixels.
    CentroX -= dx;
    CentroY -= dy;
    Disegna(kTuttiLivelli);
}

// Lays the plan flat in space: the plan's y becomes depth and the height becomes the vertical,
// both negated. The plan point (30, 40) at height 5 is projected from x 30, y -5, z -40. When
// valido is false, p holds unprojected values.
TPaint3D::Proiettato TPaint3D::Piano(int px, int py, int altezza) const {
    Proiettato r;
    int x = px, y = -altezza;
    r.valido = Proietta(x, y, -py);
    r.p = {x, y};
    return r;
}

void TPaint3D::Disegna3D() {
    SuperficieVettoriale* superficie = Superficie();
    if (!superficie) return;
    TC_VETTORIALE& v = Modello();
    Canvas& c = superficie->IniziaPittura();
    c.pen = platform::Pen{};
    c.brush = platform::Brush{clWhite, BrushStyle::Solid};
    c.FillRect({0, 0, Width(), Height()});
    c.pen = platform::Pen{};
    const int ultimo = v.UltimoLivelloUsato();
    for (int l = 0; l <= ultimo; ++l) {
        // The background layer in the dim colour, as in 2D.
        penna_ = l == 0 ? v.ColoreAttenuato : clBlack;
        c.pen.color = penna_;
        // Prepared for each layer before its molecules, because LineaDoppia3D looks up the
        // associations of the layer being painted.
        v.AssociaDerivazioni(v.EstensioniLivelli[l].NumeroCircuiti, l);
        for (TMolecolaRec& m : v.Molecole(l))
            if (m.Ruolo != RuoloMolecola::Legenda) Disegna3DMolecola(c, m, l);
    }
    // The loop leaves the associations of the last painted layer behind, so they are set again for
    // the current layer. Layer 0 and numbers outside the table are passed over.
    const int corrente = v.LivelloCorrente;
    if (corrente > 0 && corrente <= TC_VETTORIALE::kUltimoLivello)
        v.AssociaDerivazioni(v.EstensioniLivelli[corrente].NumeroCircuiti, corrente);
    superficie->FinePittura();
    superficie->Mostra();
}

void TPaint3D::Disegna3DMolecola(Canvas& c, TMolecolaRec& m, int livello) {
    // Sets FOrigineX and FOrigineY for this molecule. It must come before any entity is painted,
    // as LineaDoppia3D reads those members directly.
    OrigineMolecola(m);
    const int ox = FOrigineX, oy = FOrigineY;
    auto piano = [&](const TVerticeRec& vr) { return Point{SX(vr.X) + ox, SY(vr.Y) + oy}; };
    // Whether the pen position is a projected point that lines may start from.
    bool posizioneValida = false;
    auto sposta = [&](Point q) {
        const Proiettato r = Piano(q.x, q.y);
        posizioneValida = r.valido;
        if (r.valido) c.MoveTo(r.p);
    };
    for (TEntitaRec& e : m.Entita) {
        switch (e.Tipo) {
        case TipoEntita::MoveTo:
        // A point only moves the pen; it leaves no mark in the 3D picture.
        case TipoEntita::Punto:
            sposta({SX(e.X) + ox, SY(e.Y) + oy});
            break;
        case TipoEntita::LineTo: {
            const Proiettato r = Piano(SX(e.X) + ox, SY(e.Y) + oy);
            // A line needs both ends projected. When only the new end is valid the pen moves
            // there, so drawing resumes from it; when the new end is invalid the next LineTo
            // starts afresh.
            if (r.valido && posizioneValida)
                c.LineTo(r.p);
            else if (r.valido)
                c.MoveTo(r.p);
            posizioneValida = r.valido;
            break;
        }
        case TipoEntita::Linea: {
            if (e.Vertici.size() < 2) break;
            const Point a = piano(e.Vertici.front());
            const Point b = piano(*std::next(e.Vertici.begin()));
            proiettati_ = {Piano(a.x, a.y), Piano(b.x, b.y)};
            Spezzata(c, proiettati_);
            break;
        }
        case TipoEntita::Rettangolo: {
            if (e.Vertici.size() < 2) break;
            const Point a = piano(e.Vertici.front());
            const Point b = piano(*std::next(e.Vertici.begin()));
            switch (m.Ruolo) {
            case RuoloMolecola::Collettore:
                Scatola(c, a, b, kAltezzaCollettore, clYellow);
                break;
            case RuoloMolecola::Terminale:
                Scatola(c, a, b, kAltezzaTerminale, clSilver);
                break;
            case RuoloMolecola::SecondoRiferimento:
                Scatola(c, a, b, kAltezzaSecondoRiferimento, clRed);
                break;
            default: {
                // Plain rectangles, and those of the other roles (a box of no height), lie
                // on the plan as outlines.
                c.pen = platform::Pen{clBlack};
                // The first corner is repeated because Spezzata does not close its line.
                proiettati_ = {Piano(a.x, a.y), Piano(b.x, a.y), Piano(b.x, b.y), Piano(a.x, b.y),
                               Piano(a.x, a.y)};
                Spezzata(c, proiettati_);
                c.pen = platform::Pen{penna_};
                break;
            }
            }
            break;
        }
        case TipoEntita::Poligono:
        case TipoEntita::Polilinea: {
            if (e.Vertici.empty()) break;
            c.pen = platform::Pen{clBlack};
            proiettati_.clear();
            for (const TVerticeRec& vr : e.Vertici) {
                const Point q = piano(vr);
                proiettati_.push_back(Piano(q.x, q.y));
            }
            if (e.Tipo == TipoEntita::Poligono) proiettati_.push_back(proiettati_.front());
            Spezzata(c, proiettati_);
            c.pen = platform::Pen{penna_};
            break;
        }
        case TipoEntita::LineaDoppia:
            LineaDoppia3D(c, m, e, livello);
            c.pen = platform::Pen{penna_};
            break;
        // The remaining types, such as arcs, circles and texts, are not painted in 3D.
        default:
            break;
        }
    }
}

// An invalid point breaks the line in two instead of being bridged. Two valid points, an invalid
// one and three valid ones give polylines of 2 and 3 points; a lone valid point draws nothing.
void TPaint3D::Spezzata(Canvas& c, const std::vector<Proiettato>& punti) {
    std::vector<Point> tratto;
    auto chiudi = [&] {
        if (tratto.size() >= 2) c.Polyline(tratto);
        tratto.clear();
    };
    for (const Proiettato& q : punti) {
        if (!q.valido) {
            chiudi();
            continue;
        }
        tratto.push_back(q.p);
    }
    chiudi();
}

// A face is drawn whole or not at all: leaving out one corner would give a different shape.
// FacciaCorrente keeps the corners of the last face drawn.
void TPaint3D::Faccia(Canvas& c, const Proiettato (&q)[4]) {
    for (const Proiettato& p : q)
        if (!p.valido) return;
    for (int i = 0; i < 4; ++i) FacciaCorrente[i] = q[i].p;
    c.Polygon(FacciaCorrente);
}

// Any two opposite corners will do. A solid box is painted front, then side, then top, so later
// faces cover earlier ones; the back and the bottom are not drawn. Without Solidi only the filled
// footprint appears.
void TPaint3D::Scatola(Canvas& c, Point a, Point b, double altezza, Color colore) {
    c.pen = platform::Pen{clBlack};
    c.brush = platform::Brush{colore, BrushStyle::Solid};
    const int h = Tondo(altezza * FScalaY);
    const int sinistra = std::min(a.x, b.x), destra = std::max(a.x, b.x);
    // The edge lower in the 2D picture is the near one.
    const int vicino = std::max(a.y, b.y), lontano = std::min(a.y, b.y);
    if (!Solidi) {
        const Proiettato impronta[4] = {Piano(sinistra, vicino), Piano(destra, vicino),
                                        Piano(destra, lontano), Piano(sinistra, lontano)};
        Faccia(c, impronta);
    } else {
        const Proiettato fronte[4] = {Piano(sinistra, vicino), Piano(destra, vicino),
                                      Piano(destra, vicino, h), Piano(sinistra, vicino, h)};
        Faccia(c, fronte);
        const Proiettato dv = Piano(destra, vicino), dl = Piano(destra, lontano);
        const Proiettato sv = Piano(sinistra, vicino), sl = Piano(sinistra, lontano);
        // The right side is in view when its far edge lands to the right of its near edge, for
        // example near at x 100 and far at 112. Otherwise the left side is tested the other way
        // round, and if neither holds no side is drawn.
        if (dv.valido && dl.valido && dl.p.x > dv.p.x) {
            const Proiettato lato[4] = {dv, dl, Piano(destra, lontano, h),
                                        Piano(destra, vicino, h)};
            Faccia(c, lato);
        } else if (sv.valido && sl.valido && sl.p.x < sv.p.x) {
            const Proiettato lato[4] = {sv, sl, Piano(sinistra, lontano, h),
                                        Piano(sinistra, vicino, h)};
            Faccia(c, lato);
        }
        const Proiettato sopra[4] = {Piano(sinistra, vicino, h), Piano(destra, vicino, h),
                                     Piano(destra, lontano, h), Piano(sinistra, lontano, h)};
        // Near left, near right, far right, far left: turning against the clock on the
        // screen (y down) when the face is seen from above.
        double area = 0;
        // Sums twice the signed area of the top. Corners at (0, 10), (10, 10), (10, 0) and (0, 0)
        // give -100 - 100 + 0 + 0 = -200, which is negative, so the top is drawn.
        for (int i = 0; i < 4; ++i) {
            const Point& p = sopra[i].p;
            const Point& q = sopra[(i + 1) % 4].p;
            area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        if (area < 0) Faccia(c, sopra);
    }
    // Restores the pen of the layer and the default brush, so that the next entity does not
    // inherit the box's colours.
    c.pen = platform::Pen{penna_};
    c.brush = platform::Brush{};
}

void TPaint3D::LineaDoppia3D(Canvas& c, TMolecolaRec& m, TEntitaRec& e, int livello) {
    TC_VETTORIALE& v = Modello();
    if (livello < 0 || livello > TC_VETTORIALE::kUltimoLivello) return;
    // Without its layer's reference molecule a pipe has no outline: it is left out and the
    // rest of the picture is painted.
    const TMolecolaRec* riferimento = v.EstensioniLivelli[livello].Riferimento;
    if (!riferimento) return;
    // Fills the model's shared ListaContorno with the outline of this pipe, placed relative to the
    // layer's reference molecule. The next calculation uses the same list, so both passes below
    // must read it first.
    CalcolaDoppiaLinea(v.VerticiTrascinati, e, v.CercaAssociazione(m.Numero, livello),
                       m.X - riferimento->X, m.Y - riferimento->Y, v.ListaContorno, FSemiLarghezza,
                       e.Chiusura == 4);
    std::vector<PuntoReale> piano;
    // The first pass draws one side of the pipe in red, the second the other side in blue.
    for (int passo = 1; passo <= 2; ++passo) {
        c.pen = platform::Pen{passo == 1 ? clRed : clBlue};
        piano.clear();
        for (const TContornoRec& r : v.ListaContorno) {
            const PuntoReale& q = passo == 1 ? r.PuntoContorno1() : r.PuntoContorno2();
            // Outline y grows upwards.
            piano.push_back({static_cast<double>(Tondo(q.x * FScalaX) + FOrigineX),
                             static_cast<double>(Tondo(-q.y * FScalaY) + FOrigineY)});
        }
        if (piano.empty()) continue;
        proiettati_.clear();
        auto aggiungi = [&](const PuntoReale& q) {
            proiettati_.push_back(Piano(Tondo(q.x), Tondo(q.y)));
        };
        // With fewer than three points there is no corner to round, so the points are joined
        // directly.
        if (!v.CurveArrotondate || piano.size() < 3) {
            for (const PuntoReale& q : piano) aggiungi(q);
        } else {
            auto medio = [](const PuntoReale& a, const PuntoReale& b) {
                return PuntoReale{(a.x + b.x) / 2, (a.y + b.y) / 2};
            };
            aggiungi(piano.front());
            for (std::size_t k = 1; k + 1 < piano.size(); ++k) {
                const PuntoReale da = medio(piano[k - 1], piano[k]);
                const PuntoReale a = medio(piano[k], piano[k + 1]);
                aggiungi(da);
                // The corner serves as both inner control points, so the curve runs from midpoint
                // to midpoint and bends towards the corner. Points (0, 0), (10, 0) and (10, 10)
                // give a curve from (5, 0) to (10, 5) pulled towards (10, 0). Neighbouring curves
                // meet at the midpoint they share.
                const PuntoReale controllo[] = {da, piano[k], piano[k], a};
                for (const PuntoReale& q : CalcolaPuntiBezierReali(controllo)) aggiungi(q);
            }
            // The curves stop at the midpoint of the last segment; this adds its remaining half up
            // to the end of the pipe.
            aggiungi(piano.back());
        }
        Spezzata(c, proiettati_);
    }
}
