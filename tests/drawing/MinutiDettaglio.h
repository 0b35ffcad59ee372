#pragma once
// The level of detail of the fast painting, written once for both painters (the painting
// control and the script painter): what tiny figures (whose points lie within a pixel of each
// other) become, and where a figure near the visible area is still painted.
//
// Each case is a run of figures in one molecule at scale 1, the model's origin at the centre
// (100, 100) of a 200 x 200 view, and the short lines the fast painting must record for them,
// in order, each with its pen's width. Two tiny figures that start on the same pixel but have
// other shapes, the same figure under two pens, a figure within one pixel and thick pens are
// rows of it; a key that mixes two shapes up, a batch that outlives its pen, or a width lost
// gives other lines than these.
//
// Where a figure still shows is checked with BordiPick.h: a tiny figure starting at each pixel
// around the view is painted when, widened by its pen (its width + 2 pixels), it meets the view.

#include "drawing/PaintVettoriale.h"

#include "../BordiPick.h"
#include "Costruttori.h"
#include "SuperficieRegistrata.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace minuti_dettaglio {

// A figure of the run: its entity type, its vertices in the model (screen = model + 100) and
// the width of the pen entity set before it (0: none, the control's own pen).
struct Figura {
    std::int16_t tipo;
    std::vector<std::pair<double, double>> vertici;
    int penna = 0;
};

struct LineaAttesa {
    platform::Point da, a;
    int penna;
    friend bool operator==(const LineaAttesa&, const LineaAttesa&) = default;
};

struct CasoMinuti {
    const char* nome;
    std::vector<Figura> figure;
    std::vector<LineaAttesa> linee;
};

namespace T = TipoEntita;

// A wide tiny figure spans two pixels across (120..121, 120) and becomes the line from its
// first pixel to one past its last on both axes, (120, 120) to (122, 121); a tall one (120,
// 120..121) the line to (121, 122).
inline const std::vector<CasoMinuti> kCasiMinuti = {
    {"a wide and a tall figure starting on the same pixel",
     {{T::Poligono, {{20, 20}, {21, 20}, {20.4, 20.2}}},
      {T::Polilinea, {{20, 20}, {20, 21}, {20.2, 20.5}}}},
     {{{120, 120}, {122, 121}, 1}, {{120, 120}, {121, 122}, 1}}},
    {"a tall and a wide figure starting on the same pixel",
     {{T::Rettangolo, {{20, 20}, {20, 21}}}, {T::Rettangolo, {{20, 20}, {21, 20}}}},
     {{{120, 120}, {121, 122}, 1}, {{120, 120}, {122, 121}, 1}}},
    {"a square figure beside the two on the same pixel",
     {{T::Poligono, {{20, 20}, {21, 20}, {20.4, 20.2}}},
      {T::Polilinea, {{20, 20}, {20, 21}, {20.2, 20.5}}},
      {T::Poligono, {{20, 20}, {21, 21}, {20, 21}}}},
     {{{120, 120}, {122, 121}, 1}, {{120, 120}, {121, 122}, 1}, {{120, 120}, {122, 122}, 1}}},
    {"the same figure twice in a batch is one line",
     {{T::Polilinea, {{30, 30}, {31, 30}, {30.5, 30}}},
      {T::Poligono, {{30, 30}, {31, 30.2}, {30.2, 30}}}},
     {{{130, 130}, {132, 131}, 1}}},
    {"a figure within one pixel draws nothing",
     {{T::Poligono, {{30, 30}, {30.2, 30.1}, {30.4, 30}}}},
     {}},
    {"a thick pen draws the short line with its width",
     {{T::Poligono, {{20, 20}, {21, 20}, {20.4, 20.2}}, 5}},
     {{{120, 120}, {122, 121}, 5}}},
    {"the same figure under another pen is drawn again with that pen",
     {{T::Poligono, {{20, 20}, {21, 20}, {20.4, 20.2}}, 5},
      {T::Poligono, {{20, 20}, {21, 20}, {20.4, 20.2}}, 0},
      {T::Poligono, {{20, 20}, {21, 20}, {20.4, 20.2}}, 5}},
     {{{120, 120}, {122, 121}, 5}, {{120, 120}, {122, 121}, 1}, {{120, 120}, {122, 121}, 5}}},
};

// A molecule of layer 0 holding the figures, each after its pen entity.
inline void Molecola(TC_VETTORIALE& v, const std::vector<Figura>& figure) {
    if (v.LivelloMassimo < 0) v.LivelloMassimo = 0;
    TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(0, 0));
    for (const Figura& f : figure) {
        if (f.penna > 0) {
            TEntitaRec penna = NuovaEntita(T::Penna);
            penna.Penna->width = f.penna;
            TC_VETTORIALE::AggiungiEntita(*m, std::move(penna));
        }
        TEntitaRec e = NuovaEntita(f.tipo);
        for (const auto& [x, y] : f.vertici) TC_VETTORIALE::AggiungiVertice(e, x, y);
        TC_VETTORIALE::AggiungiEntita(*m, std::move(e));
    }
}

inline std::vector<LineaAttesa> Linee(const SuperficieRegistrata& s) {
    std::vector<LineaAttesa> r;
    for (const platform::Operation& o : s.Operazioni())
        if (o.kind == platform::OperationKind::Line)
            r.push_back({o.points.at(0), o.points.at(1), o.pen.width});
    return r;
}

inline std::string Testo(const std::vector<LineaAttesa>& linee) {
    std::string t;
    for (const LineaAttesa& l : linee)
        t += "(" + std::to_string(l.da.x) + "," + std::to_string(l.da.y) + ")-(" +
             std::to_string(l.a.x) + "," + std::to_string(l.a.y) + ") w" + std::to_string(l.penna) +
             " ";
    return t;
}

// A new painter of the kind for each run of figures, painting on a recording 200 x 200 at
// scale 1.
template <class Pittore> void ControllaMinuti() {
    SuperficieRegistrata s;
    const auto dipingi = [&](const std::vector<Figura>& figure) {
        Pittore p;
        p.ImpostaSuperficie(&s);
        p.ImpostaDimensioni(200, 200);
        s.Ridimensiona({200, 200});
        Molecola(p.Modello(), figure);
        p.SetMioMetaCaricato(true);
        p.FRiadatta = false;
        p.FScalaFissa = true;
        p.ImpostaZoomSenzaRidisegno(1);
        p.PitturaVeloce = true;
        p.Disegna(TPaintVettoriale::kTuttiLivelli);
        p.ImpostaSuperficie(nullptr);
        return Linee(s);
    };
    for (const CasoMinuti& caso : kCasiMinuti) {
        const std::vector<LineaAttesa> linee = dipingi(caso.figure);
        EXPECT_EQ(linee, caso.linee) << caso.nome << ": " << Testo(linee);
        for (const platform::Operation& o : s.Operazioni())
            EXPECT_TRUE(o.kind == platform::OperationKind::Line ||
                        o.kind == platform::OperationKind::FillRect)
                << caso.nome << ": a figure drawn whole, kind " << static_cast<int>(o.kind);
    }
    // A wide tiny figure from each pixel around the view: its box (x..x+1, y) widened by the
    // pen's width + 2 must meet the view's pixels 0..199.
    for (const int penna : {1, 5}) {
        const int m = penna + 2;
        ControllaBordi(
            "tiny figure, pen " + std::to_string(penna), AreaPick{-m - 1, -m, 199 + m, 199 + m},
            true, [&](int x, int y) {
                const double mx = x - 100, my = y - 100;
                return !dipingi(
                            {{T::Poligono, {{mx, my}, {mx + 1, my}, {mx + 0.4, my + 0.2}}, penna}})
                            .empty();
            });
    }
}

} // namespace minuti_dettaglio
