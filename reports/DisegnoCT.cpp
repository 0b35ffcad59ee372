/*
 * Draws manifold diagrams on a report: a manifold with its branches, a manifold with its rings,
 * and one ring in detail. The constructor derives the scale and pitches from the area. The three
 * diagram methods then set the positions and Xc, draw cell by cell at a column and a row, and put
 * back the pen, brush, font and position they found. Widths mostly follow the drawing's width
 * through X, while heights are largely plain report units.
 */
#include "reports/DisegnoCT.h"

#include "model/Stringhe.h"
#include "platform/Numbers.h"
#include "platform/Report.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct PuntoForma {
    int x, y;
};
// Triangle pointing left, right, up, and the bow tie of a valve on a line.
constexpr PuntoForma kForme[4][5] = {
    {{-10, 18}, {-10, 42}, {-30, 30}, {-10, 18}, {0, 0}},
    {{10, -42}, {30, -30}, {10, -18}, {10, -42}, {0, 0}},
    {{-30, 30}, {-18, 50}, {-42, 50}, {-30, 30}, {0, 0}},
    {{-40, -12}, {0, 12}, {0, -12}, {-40, 12}, {-40, -12}},
};
constexpr int kPuntiForma[4] = {4, 4, 4, 5};
constexpr int kTriangoloSinistra = 0;
constexpr int kTriangoloDestra = 1;
constexpr int kTriangoloSu = 2;

int Tronca(double x) {
    return static_cast<int>(platform::Trunc(x));
}

int Arrotonda(double x) {
    return static_cast<int>(platform::Round(x));
}

} // namespace

TC_DISEGNO_CT::TC_DISEGNO_CT(platform::Report& report, int modo, int left, int right, int top,
                             int bottom)
    : r_(report) {
    (void)modo; // the reports use the one layout, pitch width / 13
    Larghezza = right - left;
    Left = left;
    // 2335 layout units span the width, and sx must be set before X is called. At a width of 2335,
    // sx is 1, P is 179 (179.6 cut), BodyW 75, Off 30 and Stub 20, so r1 is 20 and r2 is 179 - 75
    // - 20 = 84.
    sx = Larghezza / 2335.0;
    P = Tronca(Larghezza / 13.0);
    PassoRiga = Tronca((bottom - top) / 2.0);
    PassoRigaSalvato = PassoRiga;
    Ytop = Tronca(top + 310.0);
    BodyW = X(75);
    Off = X(30);
    Stub = X(20);
    r1 = 2 * (Off - Stub);
    r2 = P - BodyW - r1;
}

int TC_DISEGNO_CT::X(double x) const {
    return Tronca(x * sx);
}

// Makes Ytop plus one pitch equal to y. One earlier pitch is kept, so a second call before
// RipristinaRiga loses the first.
void TC_DISEGNO_CT::ImpostaRiga(int y) {
    PassoRigaSalvato = PassoRiga;
    PassoRiga = y - Ytop;
}

void TC_DISEGNO_CT::RipristinaRiga() {
    PassoRiga = PassoRigaSalvato;
}

// Numbers other than 0, 1 and 2 give dashes; the drawings use 3 for them.
void TC_DISEGNO_CT::Penna(int tipo, int spessore) {
    platform::PenStyle stile = platform::PenStyle::Dash;
    if (tipo == 0)
        stile = platform::PenStyle::Solid;
    else if (tipo == 1)
        stile = platform::PenStyle::Dot;
    else if (tipo == 2)
        stile = platform::PenStyle::DashDotDot;
    r_.SetPen({platform::clBlack, spessore, stile, platform::PenMode::Copy});
}

void TC_DISEGNO_CT::Pennello(int tipo) {
    platform::BrushStyle stile = platform::BrushStyle::Cross;
    if (tipo == 0)
        stile = platform::BrushStyle::Clear;
    else if (tipo == 1)
        stile = platform::BrushStyle::Solid;
    else if (tipo == 11)
        stile = platform::BrushStyle::DiagCross;
    r_.SetBrush({platform::clBlack, stile});
}

void TC_DISEGNO_CT::Spezzata(int n) {
    n = std::clamp(n, 0, static_cast<int>(PuntiX.size()));
    if (n == 0) return;
    r_.MoveTo(PuntiX[0], PuntiY[0]);
    for (int i = 1; i < n; ++i)
        r_.LineTo(PuntiX[static_cast<std::size_t>(i)], PuntiY[static_cast<std::size_t>(i)]);
}

// Shares n branches out around the manifold, which holds position 7, the odd one going left: n = 5
// gives Primo 7 - 3 = 4 and Ultimo 7 + 2 = 9, so three stand at 4 to 6 and two at 8 and 9.
void TC_DISEGNO_CT::ImpostaPosizioni(int n) {
    Posizioni.fill(false);
    Posizioni[7] = true;
    if (n < 1 || n > MassimoUscite) {
        // Nothing but the manifold, and a span of its own rather than the last diagram's.
        Primo = Ultimo = 7;
        XL = XR = 0;
        return;
    }
    Primo = 7 - (n + 1) / 2;
    // For one branch 7 + n / 2 would be the manifold's own position, so the span ends at 6.
    Ultimo = n == 1 ? 6 : 7 + n / 2;
    for (int p = Primo; p <= Ultimo; ++p)
        if (p != 7) Posizioni[static_cast<std::size_t>(p)] = true;
    XL = P * Primo - 2 * Off;
    XR = P * Ultimo + BodyW + 2 * Off;
}

// Chooses Xc so that the middle of the span, Xc + (XL + XR) / 2, falls at Left + (12 P + BodyW +
// Off) / 2 however many branches there are.
void TC_DISEGNO_CT::CalcolaIngombro() {
    ImpostaPosizioni(NumeroUscite);
    Xc = Left - Arrotonda((XL + XR - 12.0 * P - BodyW - Off) / 2.0);
}

void TC_DISEGNO_CT::LineaTrattoPunto(int x1, int y, int tratto, int punto, int spazio, int x2) {
    Penna(0, 1);
    r_.MoveTo(x1, y);
    // x is the end of the coming dash while trattoProssimo is true, and the start of the coming
    // dot while it is false. From 0 with tratto 10, punto 1 and spazio 2: dash 0 to 10, dot 12 to
    // 13, dash 15 to 25.
    int x = x1 + tratto;
    bool trattoProssimo = true;
    // A step of 0 would never reach the end.
    if (tratto + spazio <= 0 && punto + spazio <= 0) return;
    while (x < x2) {
        if (trattoProssimo) {
            r_.LineTo(x, y);
            x += spazio;
            r_.MoveTo(x, y);
            trattoProssimo = false;
        } else {
            x += punto;
            r_.LineTo(x, y);
            x += spazio;
            r_.MoveTo(x, y);
            x += tratto;
            trattoProssimo = true;
        }
    }
    // The last dash, cut at the end; a dash that ends exactly there is drawn whole.
    if (trattoProssimo && x >= x2 && x - tratto < x2) r_.LineTo(x2, y);
}

// Two arcs on circles that touch at (ax, ay), of radius r1 to its left and r2 to its right. The
// pen is left thin and solid, so a caller with a thicker one sets it again.
void TC_DISEGNO_CT::VentMark(int ax, int ay) {
    Penna(0, 3);
    r_.Arc(ax - 2 * r1, ay - r1, ax, ay + r1, ax, ay, ax, ay - 3 * r1 / 4);
    Penna(0, 1);
    r_.Arc(ax, ay - r2, ax + 2 * r2, ay + r2, ax, ay - 3 * r2 / 4, ax, ay);
}

void TC_DISEGNO_CT::Forma(int forma, int ox, int oy, int cx, int cy, bool specchio) {
    const int n = kPuntiForma[forma];
    for (int i = 0; i < n; ++i) {
        // The mirror is taken about the body's middle: with sx 1 and BodyW 75, x = -10 goes to cx
        // - 10, or to cx + 85 when mirrored.
        const int x = X(ox) + X(kForme[forma][i].x);
        PuntiX[static_cast<std::size_t>(i)] = specchio ? cx + BodyW - x : cx + x;
        PuntiY[static_cast<std::size_t>(i)] = cy + oy + kForme[forma][i].y;
    }
    Spezzata(n);
}

void TC_DISEGNO_CT::DisegnaCollettore(int posizione, int riga) {
    if (TipoCollettore == 'G') return;
    const int cx = X0(posizione);
    const int cy = Y0(riga);
    const auto linea = [&](int x1, int y1, int x2, int y2) {
        r_.MoveTo(cx + X(x1), cy + y1);
        r_.LineTo(cx + X(x2), cy + y2);
    };
    const auto rettangolo = [&](int x1, int y1, int x2, int y2) {
        r_.Rectangle(cx + X(x1), cy + y1, cx + X(x2), cy + y2);
    };
    Penna(1, 1);
    linea(-30, -30, -30, 280);
    linea(105, -30, 105, 280);
    // With 'O' the two bars lie across, one above the other. Solid lines leave the lower one; the
    // dashed lines of the upper one break off between 98 and 113, where the lower bar lies.
    if (VersoAlimentazione == 'O') {
        Penna(0, 3);
        rettangolo(-30, 52, 105, 68);
        rettangolo(-30, 98, 105, 113);
        Penna(3, 1);
        for (int x : {3, 47, 91}) linea(x, 68, x, 98);
        Penna(0, 3);
        for (int x : {-19, 25, 69}) linea(x, 113, x, 280);
        Penna(3, 1);
        for (int x : {3, 47, 91}) linea(x, 113, x, 280);
        Penna(0, 1);
        return;
    }
    Penna(0, 3);
    rettangolo(8, 0, 23, 160);
    rettangolo(52, 0, 67, 160);
    // With 'B' the lines leave downwards and the upper ends get vent marks; otherwise both lines
    // come in from above.
    if (VersoAlimentazione == 'B') {
        rettangolo(8, -30, 23, -8);
        rettangolo(52, -30, 67, -8);
        VentMark(cx + X(16), cy - 30);
        VentMark(cx + X(59), cy - 30);
        Penna(0, 3);
        linea(16, 160, 16, 280);
        Penna(3, 1);
        linea(59, 160, 59, 280);
    } else {
        linea(16, -90, 16, 0);
        Penna(2, 2);
        linea(59, -90, 59, 0);
    }
    Penna(0, 3);
    // For 'A' and 'B' the cross lines are also drawn between the two bars, from 23 to 52.
    const bool passante = TipoCollettore == 'A' || TipoCollettore == 'B';
    for (int y : {38, 68, 98, 128}) {
        linea(-30, y, 8, y);
        if (passante) linea(23, y, 52, y);
        linea(67, y, 105, y);
    }
    Penna(0, 1);
}

void TC_DISEGNO_CT::FontDiagramma() {
    platform::Font f = r_.GetFont();
    f.name = "Arial";
    f.size = 8;
    f.bold = false;
    f.italic = false;
    f.underline = false;
    f.strikeout = false;
    f.color = platform::clBlack;
    r_.SetFont(f);
    r_.SetFontRotation(0);
}

void TC_DISEGNO_CT::DisegnaDerivazione(int posizione, int riga, const Uscita& u) {
    if (posizione == 7) {
        DisegnaCollettore(posizione, riga);
        return;
    }
    const bool destra = posizione > 7;
    const int cx = X0(posizione);
    const int cy = Y0(riga);
    // The cell is described for the left side; right of the manifold x is mirrored about the body,
    // as in Forma.
    const auto xs = [&](int x) { return destra ? cx + BodyW - X(x) : cx + X(x); };
    const auto linea = [&](int x1, int y1, int x2, int y2) {
        r_.MoveTo(xs(x1), cy + y1);
        r_.LineTo(xs(x2), cy + y2);
    };
    const auto rettangolo = [&](int x1, int y1, int x2, int y2) {
        // Mirroring swaps the two sides, so they are put in order again.
        const int a = xs(x1), b = xs(x2);
        r_.Rectangle(std::min(a, b), cy + y1, std::max(a, b), cy + y2);
    };
    const bool ventil = u.Corpo == 'V';
    const bool valvola6 = u.Valvola == 6;

    Penna(0, 1);
    Pennello(0);
    if (ventil)
        rettangolo(-30, 0, 105, 160);
    else
        rettangolo(0, 0, 75, 160);
    if (ventil) {
        linea(0, 160, 0, 250);
        Penna(3, 1);
        linea(25, 160, 25, 250);
        Penna(0, 1);
    } else {
        // Without valve 6 the pipes start at 50 and 150, the bases of the upright triangles drawn
        // below; with it they run to the corners at 30 and 130.
        linea(-30, valvola6 ? 30 : 50, -30, 250);
        Penna(3, 1);
        linea(105, valvola6 ? 130 : 150, 105, 250);
        Penna(0, 1);
        if (valvola6) {
            linea(-30, 30, 0, 30);
            Penna(3, 1);
            linea(75, 130, 105, 130);
            Penna(0, 1);
        } else {
            linea(-10, 30, 0, 30);
            linea(75, 130, 85, 130);
        }
        linea(75, 30, 95, 30);
        if (!valvola6) {
            linea(-38, 15, -22, 15);
            linea(-30, 30, -30, 15);
            linea(105, 115, 105, 130);
            Pennello(11);
            rettangolo(103, 115, 107, 122);
            Pennello(0);
        }
        VentMark(xs(95), cy + 30);
        Penna(0, 1);
        if (!valvola6) {
            // Two triangles meet tip to tip at each pipe corner: at (-30, 30) on one side and, by
            // the offsets 135, 100 and 75, 160, at (105, 130) on the other.
            Forma(kTriangoloSinistra, 0, 0, cx, cy, destra);
            Forma(kTriangoloSu, 0, 0, cx, cy, destra);
            Forma(kTriangoloSu, 135, 100, cx, cy, destra);
            Forma(kTriangoloDestra, 75, 160, cx, cy, destra);
        }
    }

    FontDiagramma();
    const int centro = cx + Arrotonda(BodyW / 2.0);
    const std::string numero = StrSinistra(u.Numero, 2);
    r_.PrintXY(centro - r_.TextWidth(numero) / 2, cy - 30, numero);
    const int xMisura = ventil ? (destra ? X(15) : X(40)) : 0;
    r_.PrintXY(cx + xMisura, cy + 220, StrSinistra(u.Misura, 10));
    const std::string sigla = StrSinistra(u.Sigla, 12);
    // Measured before the rotation. The label runs upwards and is centred on the body's height of
    // 160: with t = 100 it starts at cy + 130 and ends at cy + 30.
    const double w = r_.TextWidth("8");
    const double t = r_.TextWidth(sigla);
    r_.SetFontRotation(90);
    r_.PrintXY(centro + w / 2, cy + 160 - (160 - t) / 2, sigla);
    r_.SetFontRotation(0);
}

void TC_DISEGNO_CT::DisegnaCollettoreDerivazioni(int riga) {
    const platform::Pen penna = r_.GetPen();
    const platform::Brush pennello = r_.GetBrush();
    const platform::Font font = r_.GetFont();
    const double x = r_.XPos(), y = r_.YPos();

    CalcolaIngombro();
    Pennello(0);
    Penna(0, 1);
    // k goes through Uscite from left to right and skips the manifold: with five branches, entries
    // 0 to 2 stand at positions 4 to 6, and 3 and 4 at 8 and 9.
    std::size_t k = 0;
    for (int p = 1; p <= 12; ++p) {
        if (!Posizioni[static_cast<std::size_t>(p)]) continue;
        if (p == 7) {
            DisegnaCollettore(p, riga);
        } else if (k < Uscite.size()) {
            DisegnaDerivazione(p, riga, Uscite[k++]);
        }
    }
    const int yPav = Y0(riga) + FloorY;
    const int tratto = X(200), punto = Tronca(3 * sx + 1), spazio = X(15);
    if (NumeroUscite >= 1 && NumeroUscite <= MassimoUscite) {
        if (NumeroUscite < 3) {
            LineaTrattoPunto(Xc + XL, yPav, tratto, punto, spazio, Xc + XR);
        } else {
            // From three branches on, the line is broken around the manifold. At a width of 2335
            // the gap runs from 1168 + 60 = 1228 to 1168 + 179 = 1347 past Xc, and position 7
            // starts at 7 * 179 = 1253.
            const int meta = Arrotonda(Larghezza / 2.0) + Xc;
            LineaTrattoPunto(Xc + XL, yPav, tratto, punto, spazio, meta + 2 * Off);
            LineaTrattoPunto(meta + P, yPav, tratto, punto, spazio, Xc + XR);
        }
    }

    r_.SetPen(penna);
    r_.SetBrush(pennello);
    r_.SetFont(font);
    r_.GotoXY(x, y);
}

// Takes the widest span whatever the number of rings, so Xc does not depend on it and is the same
// at the start of both ring drawings.
void TC_DISEGNO_CT::PosizioniAnelli() {
    ImpostaPosizioni(MassimoUscite);
    Xc = Left - Arrotonda((XL + XR - 12.0 * P - BodyW - Off) / 2.0);
}

void TC_DISEGNO_CT::DisegnaCollettoreAnelli() {
    const platform::Pen penna = r_.GetPen();
    const platform::Brush pennello = r_.GetBrush();
    const platform::Font font = r_.GetFont();
    const double x = r_.XPos(), y = r_.YPos();

    PosizioniAnelli();
    Pennello(0);
    Penna(0, 1);
    DisegnaCollettore(1, 0);
    // Moves the columns after the manifold right by one body, so the manifold has to be drawn
    // first. The shift need not be undone, as the diagram methods compute Xc anew.
    Xc += BodyW;
    DisegnaAnello(2, 0, 2);
    const int n = std::min<int>(NumeroAnelli, MassimoAnelli);
    for (int k = 1; k <= n; ++k) DisegnaAnello(k + 2, 0, 0);

    r_.SetPen(penna);
    r_.SetBrush(pennello);
    r_.SetFont(font);
    r_.GotoXY(x, y);
}

void TC_DISEGNO_CT::DisegnaDettaglioAnello() {
    const platform::Pen penna = r_.GetPen();
    const platform::Brush pennello = r_.GetBrush();
    const platform::Font font = r_.GetFont();
    const double x = r_.XPos(), y = r_.YPos();

    PosizioniAnelli();
    Pennello(0);
    Penna(0, 1);
    DisegnaAnello(2, 1, 4);
    DisegnaAnello(3, 1, 3);
    // Branch j stands at position j + 4; the drawing ends at position 12.
    const int n = std::min<int>(DerivazioniAnello, 8);
    for (int j = 1; j <= n; ++j) DisegnaDerivazioneAnello(j + 4, 1);

    r_.SetPen(penna);
    r_.SetBrush(pennello);
    r_.SetFont(font);
    r_.GotoXY(x, y);
}

// Modes 0 and 3 draw a ring's box with its data, for ring posizione - 2 or AnelloMostrato; modes 2
// and 4 write the legend. With k out of range the box stays without text.
void TC_DISEGNO_CT::DisegnaAnello(int posizione, int riga, int modo) {
    const int cx = X0(posizione);
    const int cy = Y0(riga);
    std::array<std::string, 6> testi;
    int k = 0;
    if (modo == 0 || modo == 3) {
        k = modo == 0 ? posizione - 2 : AnelloMostrato;
        if (k >= 1 && k <= MassimoAnelli) {
            const Anello& a = Anelli[static_cast<std::size_t>(k - 1)];
            // Power and flow stay blank until the ring is calculated; length and pipe size are
            // shown regardless.
            const auto ris = [&a](std::string s) { return a.Calcolato ? s : std::string(); };
            testi = {FormattaNumero("@#", k),
                     ris(FormattaNumero("######", a.Potenza)),
                     ris(FormattaNumero("####", a.Portata)),
                     FormattaNumero("###.#", a.Lunghezza),
                     StrSinistra(a.Misura, 10),
                     {}};
        }
    } else {
        testi = {"ANELLO",        "potenza [" + UnitaPotenza + "]",
                 "portata [l/h]", "leq [m]",
                 "de/di [mm]",    modo == 2 ? "reg" : ""};
    }
    const int left = cx - Off;
    const int right = cx + BodyW + Off;
    DisegnaRiquadroAnello(modo, left, testi, cy + BodyH, right, cy);
    if (modo != 0 || k < 1 || k > MassimoAnelli) return;

    // The connection of ring k from the legend column's origin, and its valve.
    const int yc = cy + BodyH + OffRing + StepRing * k;
    // The lines of different rings run at heights StepRing apart, so they do not lie on one
    // another. This one goes from x2 to just left of the box, then to the box's lower left side.
    const int x2 = 2 * P + Xc;
    Penna(0, 1);
    r_.MoveTo(x2, yc);
    r_.LineTo(cx - 2 * Off, yc);
    r_.LineTo(cx - 2 * Off, cy + BodyH - Off);
    r_.LineTo(cx - Off, cy + BodyH - Off);
    Forma(3, 0, 0, x2, yc, false);
    // The setting just under the line: its top half the font height below it.
    FontDiagramma();
    const std::string taratura = StrSinistra(Anelli[static_cast<std::size_t>(k - 1)].Taratura, 3);
    const double t = r_.TextWidth(taratura);
    const double h = r_.TextHeight();
    r_.PrintXY(x2 - 40 * sx - 2 * t, yc + h / 2 + r_.TextAscent(), taratura);
}

void TC_DISEGNO_CT::DisegnaRiquadroAnello(int modo, int left,
                                          const std::array<std::string, 6>& testi, int bottom,
                                          int right, int top) {
    // Kept doubled as an integer so that the half is not lost: 10 and 115 give 125 and a centre of
    // 62.5.
    const int xm2 = left + right; // twice the centre line
    const double xm = xm2 / 2.0;
    if (modo == 0 || modo == 3) {
        Penna(0, 1);
        // The corner radius: the sides stop o short of the corners, and the arcs' end points are
        // given counterclockwise.
        const int o = Off;
        r_.MoveTo(left + o, top);
        r_.LineTo(right - o, top);
        r_.Arc(right - 2 * o, top, right, top + 2 * o, right, top + o, right - o, top);
        r_.MoveTo(right, top + o);
        r_.LineTo(right, bottom - o);
        r_.Arc(right - 2 * o, bottom - 2 * o, right, bottom, right - o, bottom, right, bottom - o);
        r_.MoveTo(right - o, bottom);
        r_.LineTo(left + o, bottom);
        r_.Arc(left, bottom - 2 * o, left + 2 * o, bottom, left, bottom - o, left + o, bottom);
        r_.MoveTo(left, bottom - o);
        r_.LineTo(left, top + o);
        r_.Arc(left, top, left + 2 * o, top + 2 * o, left + o, top, left, top + o);
        // The water runs clockwise: right along the top, left along the bottom.
        const int a = Tronca(Off / 2.0);
        const double b = a / 2.0;
        r_.MoveTo(xm - b, top - a);
        r_.LineTo(xm + b, top);
        r_.LineTo(xm - b, top + a);
        r_.MoveTo(xm + b, bottom - a);
        r_.LineTo(xm - b, bottom);
        r_.LineTo(xm + b, bottom + a);
    }
    FontDiagramma();
    // Rows go by sevenths of the height: at a height of 70, the second to fourth stand at 20, 40
    // and 60 inside the box, the last two at 90 and 110 below it, and the first just above the
    // top.
    const double g = (bottom - top) / 7.0;
    const double righe[6] = {static_cast<double>(top - 2 * Tronca(Off / 2.0)),
                             top + 2 * g,
                             top + 4 * g,
                             top + 6 * g,
                             top + 9 * g,
                             top + 11 * g};
    const bool legenda = modo == 2 || modo == 4;
    for (std::size_t i = 0; i < testi.size(); ++i) {
        if (testi[i].empty()) continue;
        // Legend lines start half a box width left of the box; the pipe size of mode 0 starts at
        // its left edge; the rest is centred.
        double x = 0;
        if (legenda)
            x = left - (right - left) / 2.0;
        else if (modo == 0 && i == 4)
            x = left;
        else
            x = xm - r_.TextWidth(testi[i]) / 2.0;
        r_.PrintXY(x, righe[i], testi[i]);
    }
}

void TC_DISEGNO_CT::DisegnaDerivazioneAnello(int posizione, int riga) {
    const int j = posizione - 4;
    if (j < 1 || j > MassimoUscite) return;
    const Uscita& u = Uscite[static_cast<std::size_t>(j - 1)];
    const int cx = X0(posizione);
    const int cy = Y0(riga);
    const auto linea = [&](double x1, double y1, double x2, double y2) {
        r_.MoveTo(x1, y1);
        r_.LineTo(x2, y2);
    };
    // Scaled without truncation, unlike X, because the valve's parts are small and some edges lie
    // on halves.
    const auto rettangolo = [&](double x1, double y1, double x2, double y2) {
        r_.Rectangle(cx + x1 * sx, cy + y1, cx + x2 * sx, cy + y2);
    };
    Penna(0, 1);
    Pennello(0);
    r_.Rectangle(cx, cy, cx + BodyW, cy + 160);

    // The series pipe from the previous branch's valve outlet (or the ring's line) to this
    // branch's valve inlet.
    const int xPrima = cx - P - X(15);
    // For j = 1 xPrima is the ring's line itself, 4 P + Xc - X(15), so there is no outlet to come
    // down from.
    if (j > 1) linea(xPrima, cy + 130, xPrima, cy + 190);
    r_.MoveTo(xPrima, cy + 190);
    r_.LineTo(cx - X(30), cy + 190);
    r_.LineTo(cx - X(30), cy + 130);
    // Position 12 closes the ring as well, so the return is drawn even when there are more
    // branches than fit.
    if (j == DerivazioniAnello || posizione == 12) {
        // The return to the ring's line, and that line dotted.
        const int xAnello = 4 * P + Xc - X(15);
        r_.MoveTo(cx - X(15), cy + 130);
        r_.LineTo(cx - X(15), cy + 220);
        r_.LineTo(xAnello, cy + 220);
        Penna(1, 1);
        linea(xAnello, cy, xAnello, cy + 250);
        Penna(0, 1);
    }

    // The single-pipe valve.
    rettangolo(-45, 115, -4, 130);
    rettangolo(-36, 106, -27, 115);
    rettangolo(-22.5, 110.5, -4.5, 115);
    rettangolo(-36, 130, -27, 134.5);
    rettangolo(-18, 130, -9, 134.5);
    rettangolo(-4, 118, 0, 127);

    linea(cx + X(75), cy + 30, cx + X(95), cy + 30);
    VentMark(cx + X(95), cy + 30);
    Penna(0, 1);

    FontDiagramma();
    const int centro = cx + Arrotonda(BodyW / 2.0);
    const std::string numero = StrSinistra(u.Numero, 2);
    r_.PrintXY(centro - r_.TextWidth(numero) / 2, cy - 30, numero);
    const std::string sigla = StrSinistra(u.Sigla, 12);
    const double w = r_.TextWidth("8");
    const double t = r_.TextWidth(sigla);
    r_.SetFontRotation(90);
    r_.PrintXY(centro + w / 2, cy + 160 - (160 - t) / 2, sigla);
    r_.SetFontRotation(0);
}
