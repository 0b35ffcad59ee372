// The script painter's renderer: every entity type of the script language, curves through
// midpoints, double lines with their own attributes, and the mark of the picked entity.

#include "PaintVettoriale1.h"

#include "Curve.h"
#include "DoppiaLinea.h"
#include "PitturaVettoriale.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace platform;

namespace {

namespace T = TipoEntita;

Font FontDi(const FontEntita& f) {
    Font font;
    font.name = f.Nome;
    font.size = f.Altezza * 0.75;
    font.bold = f.Grassetto;
    font.italic = f.Corsivo;
    font.underline = f.Sottolineato;
    font.strikeout = f.Barrato;
    font.color = f.Colore;
    return font;
}

Rect Box(Point a, Point b) {
    return {a.x, a.y, b.x, b.y};
}

struct PuntoR {
    double x = 0, y = 0;
};

PuntoR Medio(PuntoR a, PuntoR b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

PuntoR Verso(PuntoR da, PuntoR a, double t) {
    return {da.x + (a.x - da.x) * t, da.y + (a.y - da.y) * t};
}

// A real screen point rounded to whole pixels, kept in the range of screen coordinates.
Point Pixel(PuntoR p) {
    auto r = [](double v) {
        return static_cast<int>(Round(
            std::clamp(v, -TPaintVettoriale::kLimiteSchermo, TPaintVettoriale::kLimiteSchermo)));
    };
    return {r(p.x), r(p.y)};
}

// Sums of screen coordinates saturate instead of leaving the integer range.
int Somma(std::int64_t a, std::int64_t b) {
    return static_cast<int>(std::clamp<std::int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// A line to p, left out when the pen already stands there.
void LineaA(Canvas& c, Point p) {
    if (c.PenPos() == p)
        c.MoveTo(p);
    else
        c.LineTo(p);
}

// The cubic Bezier from a to b whose inner control points are pulled from a and from b towards
// the vertex p by t.
void Arco(Canvas& c, PuntoR a, PuntoR p, PuntoR b, double t) {
    const Point q[] = {Pixel(a), Pixel(Verso(a, p, t)), Pixel(Verso(b, p, t)), Pixel(b)};
    c.PolyBezier(q);
    c.MoveTo(q[3]);
}

} // namespace

Point TPaintVettoriale1::Punto(TVerticeRec& v) const {
    v.XSchermo = SX(v.X);
    v.YSchermo = SY(v.Y);
    return {Somma(v.XSchermo, FOrigineX), Somma(v.YSchermo, FOrigineY)};
}

void TPaintVettoriale1::Disegna(int /*livello*/) {
    SuperficieVettoriale* s = Superficie();
    if (!MioMetaCaricato() || !FDisegnoAttivo || !s || Width() <= 0 || Height() <= 0) return;
    const int w = static_cast<std::int16_t>(Width());
    const int h = static_cast<std::int16_t>(Height());
    Canvas& c = s->IniziaPittura();
    c.pen = platform::Pen{};
    c.pen.style = PenStyle::Clear;
    c.brush = Brush();
    c.font = Font();
    c.FillRect({0, 0, w, h});
    c.pen = platform::Pen{};
    bool disegna = true;
    if (!FRiadatta) {
        FScalaX = FScalaY = Zoom();
        Ricentra(w, h);
    } else if (!FPanInCorso && !FTrascinaVertice) {
        disegna = ScegliScala(w, h);
    }
    if (disegna) {
        TC_VETTORIALE& v = Modello();
        Pittura p(c, *this);
        p.visibile = {0, 0, w, h};
        for (int l = TC_VETTORIALE::kPrimoLivello; l <= v.UltimoLivelloUsato(); ++l) {
            if (v.TabellaLivelli[l].Colore < 0) continue;
            for (TMolecolaRec& m : v.Molecole(l))
                if (m.Colore >= 0) DisegnaMolecola1(p, m, l);
        }
    }
    s->FinePittura();
    s->Mostra();
}

void TPaintVettoriale1::DisegnaMolecola1(Pittura& p, TMolecolaRec& m, int livello) {
    const TC_VETTORIALE& v = Modello();
    OrigineMolecola(m);
    const bool scelto = FUltimoPick == kEntita;
    const bool molecolaMarcata = FModoPick == 6 && scelto && &m == v.MolecolaSelezionata;
    const bool strumenti = m.Numero != RefFocus() && m.Numero != -1 && RefFocus() != 0;
    // Each entity on the painting given: a large molecule may be painted in parts at once.
    PerOgniEntita(p, m, livello, inInserzione_, [&](Pittura& q, TEntitaRec& e) {
        const bool marcata = molecolaMarcata ||
                             (FModoPick == kModoPickEntita && scelto && &e == v.EntitaSelezionata);
        if (strumenti) {
            q.c.pen = Pen();
            q.c.brush = Brush();
            q.c.font = Font();
        }
        DisegnaEntita1(q, e, marcata, strumenti, livello);
    });
}

namespace {

struct Scatola {
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    void Estendi(Point q) {
        if (maxX < minX) {
            minX = maxX = q.x;
            minY = maxY = q.y;
            return;
        }
        minX = std::min(minX, q.x);
        minY = std::min(minY, q.y);
        maxX = std::max(maxX, q.x);
        maxY = std::max(maxY, q.y);
    }
};

} // namespace

void TPaintVettoriale1::DisegnaEntita1(Pittura& p, TEntitaRec& e, bool marcata, bool strumenti,
                                       int livello) {
    Canvas& c = p.c;
    if (!Pittura::Figura(e.Tipo)) p.Svuota();
    // A figure in the box: left out when it cannot show; a short line or nothing when it is
    // minute; else drawn by `disegnaFigura` after the waiting lines. An ellipse's box loses a
    // pixel on the right and at the bottom: of a box within a pixel nothing is left to draw.
    auto figura = [&](const Scatola& s, bool ellisse, auto&& disegnaFigura) {
        if (!p.Visibile(s.minX, s.minY, s.maxX, s.maxY)) return;
        if (p.Minuto(s.minX, s.minY, s.maxX, s.maxY)) {
            if (!ellisse) p.DisegnaMinuto(s.minX, s.minY, s.maxX, s.maxY);
            return;
        }
        p.Svuota();
        disegnaFigura();
    };
    auto scatola = [](std::initializer_list<Point> punti) {
        Scatola s;
        for (const Point q : punti) s.Estendi(q);
        return s;
    };
    auto puntoEntita = [&] { return Point{Somma(SX(e.X), FOrigineX), Somma(SY(e.Y), FOrigineY)}; };
    auto segna = [&](bool pennello) {
        if (!marcata) return;
        c.pen.style = PenStyle::Dot;
        c.pen.color = clRed;
        if (pennello) c.brush.color = clAqua;
    };
    auto due = [&](Point& a, Point& b) {
        if (e.Vertici.size() < 2) return false;
        a = Punto(e.Vertici.front());
        b = Punto(*std::next(e.Vertici.begin()));
        for (auto it = std::next(e.Vertici.begin(), 2); it != e.Vertici.end(); ++it) Punto(*it);
        return true;
    };
    auto tutti = [&] {
        p.vertici.clear();
        for (TVerticeRec& vr : e.Vertici) {
            const Point q = Punto(vr);
            if (p.vertici.size() < kPuntiMassimi) p.vertici.push_back(q);
        }
    };
    auto poligonoControllo = [&] {
        if (p.vertici.empty()) return;
        c.pen.style = PenStyle::Dot;
        c.Polyline(p.vertici);
    };
    auto ripristinaPenna = [&] { c.pen = Pen(); };
    Point a, b;
    switch (e.Tipo) {
    case T::MoveTo:
        c.MoveTo(puntoEntita());
        break;
    case T::Punto:
        // A line of no length, which draws nothing: the fast painting leaves it out.
        c.MoveTo(puntoEntita());
        if (!p.veloce) c.LineTo(c.PenPos());
        break;
    case T::LineTo:
        segna(false);
        c.LineTo(puntoEntita());
        RipristinaStrumenti(c);
        break;
    case T::Rettangolo:
        if (due(a, b)) {
            segna(true);
            figura(scatola({a, b}), false, [&] {
                const Point q[] = {a, {b.x, a.y}, b, {a.x, b.y}};
                c.Polygon(q);
            });
        }
        RipristinaStrumenti(c);
        break;
    case T::Linea:
        if (due(a, b)) {
            segna(false);
            p.Linea(a, b);
        }
        RipristinaStrumenti(c);
        break;
    case T::LineaTrasparente:
        due(a, b);
        break;
    case T::Ellisse:
        if (due(a, b)) {
            segna(true);
            figura(scatola({a, b}), true, [&] { c.Ellipse(Box(a, b)); });
        }
        RipristinaStrumenti(c);
        break;
    case T::Cerchio:
        if (due(a, b)) {
            // The radius in pixels stays on the first vertex for the hit test.
            TVerticeRec& raggio = e.Vertici.front();
            const int r = SX(raggio.X);
            raggio.XSchermo = r;
            raggio.YSchermo = 0;
            segna(true);
            const Rect box{Somma(b.x, -r), Somma(b.y, -r), Somma(b.x, r), Somma(b.y, r)};
            // The pen draws a circle of radius 1 as the two pixels left of its centre.
            if ((r == 1 || r == -1) && p.Visibile(b.x - 1, b.y - 1, b.x + 1, b.y + 1) &&
                p.Minuto(b.x - 1, b.y - 1, b.x - 1, b.y))
                p.DisegnaMinuto(b.x - 1, b.y - 1, b.x - 1, b.y);
            else
                figura(scatola({{box.left, box.top}, {box.right, box.bottom}}), true,
                       [&] { c.Ellipse(box); });
        }
        RipristinaStrumenti(c);
        break;
    case T::Poligono:
    case T::Polilinea:
        tutti();
        if (!p.vertici.empty()) {
            segna(true);
            Scatola s;
            for (const Point q : p.vertici) s.Estendi(q);
            figura(s, false, [&] {
                if (e.Tipo == T::Poligono)
                    c.Polygon(p.vertici);
                else
                    c.Polyline(p.vertici);
            });
        }
        RipristinaStrumenti(c);
        break;
    case T::Penna:
        if (e.Penna) c.pen = *e.Penna;
        break;
    case T::Brush:
        if (e.Pennello) c.brush = *e.Pennello;
        break;
    case T::TestoFont:
    case T::Font:
    case T::Testo: {
        if (!e.Font) break;
        if (!strumenti) c.font = FontDi(*e.Font);
        if (e.Tipo == T::Font) break;
        const int altezza = Arrotonda(e.Font->Altezza * FScalaX);
        c.font.size = altezza * 0.75;
        const Size d = c.TextExtent(e.Testo);
        c.TextOut({Somma(puntoEntita().x, -Arrotonda(d.width / 2.0)),
                   Somma(puntoEntita().y, -Arrotonda(d.height / 2.0))},
                  e.Testo);
        break;
    }
    case T::Arco:
    case T::Corda: {
        tutti();
        if (p.vertici.size() >= 4 && !(p.vertici[2] == p.vertici[3]))
            figura(scatola({p.vertici[0], p.vertici[1]}), true, [&] {
                if (e.Tipo == T::Arco)
                    c.Arc(Box(p.vertici[0], p.vertici[1]), p.vertici[2], p.vertici[3]);
                else
                    c.Chord(Box(p.vertici[0], p.vertici[1]), p.vertici[2], p.vertici[3]);
            });
        ripristinaPenna();
        break;
    }
    case T::Bezier:
        tutti();
        c.PolyBezier(p.vertici);
        poligonoControllo();
        ripristinaPenna();
        break;
    case T::CurvaDati:
        tutti();
        ripristinaPenna();
        break;
    case T::BSpline: {
        tutti();
        if (!p.vertici.empty()) {
            const auto q = CalcolaPuntiBSpline(OrdineBSpline(e.Parametro), p.vertici);
            c.Polyline(q);
        }
        ripristinaPenna();
        break;
    }
    case T::Curva:
        tutti();
        DisegnaCurva(c, e, p.vertici);
        if (p.vertici.size() >= 2) poligonoControllo();
        ripristinaPenna();
        break;
    case T::FloodFill:
        c.FloodFill(puntoEntita(), e.ColoreRiempimento,
                    e.ModoRiempimento == 1 ? FillStyle::Border : FillStyle::Surface);
        c.brush = Brush();
        break;
    case T::LineaDoppia:
        // Layer -1 holds blocks, whose double lines have no place of their own: they are left
        // out and the rest of the drawing is painted.
        if (livello != TC_VETTORIALE::kLivelloBlocchi) DisegnaLineaDoppia1(c, e);
        RipristinaStrumenti(c);
        break;
    case T::Inserisci: {
        const std::int32_t ox = FOrigineX, oy = FOrigineY;
        const bool inserzione = inInserzione_;
        inInserzione_ = true;
        Modello().EspandiInserzione(e, [&](TMolecolaRec& blocco) {
            DisegnaMolecola1(p, blocco, livello);
            p.Svuota();
        });
        inInserzione_ = inserzione;
        FOrigineX = ox;
        FOrigineY = oy;
        break;
    }
    default:
        break;
    }
}

// The curve through the midpoints of the control polygon `punti`: straight ends on an open
// curve, and at every vertex a Bezier whose control points lie towards the vertex by the
// tangent factor (0 a straight chord, 1 both on the vertex).
void TPaintVettoriale1::DisegnaCurva(Canvas& c, const TEntitaRec& e, std::span<const Point> punti) {
    if (punti.size() < 2) return;
    const double t = e.Parametro;
    const bool chiusa = e.Chiusura == 5;
    std::vector<PuntoR> p;
    p.reserve(punti.size() + 1);
    for (const Point& q : punti) p.push_back({static_cast<double>(q.x), static_cast<double>(q.y)});
    if (chiusa) p.push_back(p.front());
    const std::size_t n = p.size();
    c.MoveTo(Pixel(chiusa ? Medio(p[0], p[1]) : p[0]));
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const PuntoR m1 = Medio(p[k - 1], p[k]);
        LineaA(c, Pixel(m1));
        Arco(c, m1, p[k], Medio(p[k], p[k + 1]), t);
    }
    if (chiusa)
        Arco(c, Medio(p[n - 2], p[0]), p[0], Medio(p[0], p[1]), t);
    else
        LineaA(c, Pixel(p[n - 1]));
}

void TPaintVettoriale1::DisegnaLineaDoppia1(Canvas& c, TEntitaRec& e) {
    TC_VETTORIALE& v = Modello();
    // A positive offset sets the half width for this double line and those painted after it.
    if (e.Parametro > 0) FSemiLarghezza = e.Parametro;
    for (TVerticeRec& vr : e.Vertici) Punto(vr);
    CalcolaDoppiaLinea(0, e, nullptr, 0, 0, v.ListaContorno, FSemiLarghezza, e.Chiusura == 4);
    // The outline closes on three points or more; two points stay an open pipe.
    const bool chiusa = e.Chiusura == 4 && v.ListaContorno.size() >= 3;
    auto schermo = [&](const PuntoReale& q) {
        // Outline y grows upwards.
        return PuntoR{static_cast<double>(Arrotonda(q.x * FScalaX)) + FOrigineX,
                      static_cast<double>(Arrotonda(-q.y * FScalaY)) + FOrigineY};
    };
    std::vector<PuntoR> p;
    for (int passo = 1; passo <= 2; ++passo) {
        const LineaDoppiaLato& lato = passo == 1 ? e.Linea1 : e.Linea2;
        c.pen.color = static_cast<Color>(lato.Colore);
        c.pen.width = lato.Larghezza;
        p.clear();
        for (const TContornoRec& r : v.ListaContorno)
            p.push_back(schermo(passo == 1 ? r.PuntoContorno1() : r.PuntoContorno2()));
        const std::size_t n = p.size();
        if (n < 2) continue;
        c.MoveTo(Pixel(chiusa ? Medio(p[0], p[1]) : p[0]));
        if (!chiusa) LineaA(c, Pixel(Medio(p[0], p[1])));
        for (std::size_t k = 1; k + 1 < n; ++k)
            Arco(c, Medio(p[k - 1], p[k]), p[k], Medio(p[k], p[k + 1]), 1);
        if (chiusa)
            Arco(c, Medio(p[n - 2], p[0]), p[0], Medio(p[0], p[1]), 1);
        else
            LineaA(c, Pixel(p[n - 1]));
    }
    // End caps, with the second line's pen.
    if (v.ListaContorno.empty()) return;
    auto tappo = [&](const TContornoRec& r, int da) {
        c.Line(Pixel(schermo(r.Angoli[da])), Pixel(schermo(r.Angoli[2])));
    };
    if (e.Chiusura == 1 || e.Chiusura == 3) tappo(v.ListaContorno.back(), 1);
    if (e.Chiusura == 2 || e.Chiusura == 3) tappo(v.ListaContorno.front(), 0);
}
