// The script painter on a recording surface: its renderer of curves, double lines and marks,
// its scale, and its pick of single entities.

#include "drawing/PaintVettoriale1.h"

#include "Costruttori.h"
#include "MinutiDettaglio.h"
#include "SuperficieRegistrata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace platform;
namespace T = TipoEntita;

namespace {

struct Pittore : ::testing::Test {
    TPaintVettoriale1 p;
    SuperficieRegistrata s;
    TC_VETTORIALE& v = p.Modello();

    void SetUp() override {
        p.ImpostaSuperficie(&s);
        p.ImpostaDimensioni(200, 200);
        s.Ridimensiona({200, 200});
    }
    // Runs the script into a new molecule of the current layer; then the scale is fixed: with
    // empty extents the model's origin lands at (100, 100).
    TMolecolaRec* Copione(const char* testo, double scala = 1) {
        int righe = 0;
        EXPECT_EQ(p.EseguiTesto(nullptr, testo, righe), 0) << "line " << righe;
        p.FRiadatta = false;
        p.ImpostaZoomSenzaRidisegno(scala);
        return p.MolecolaCorrente();
    }
    std::vector<Operation> Di(OperationKind tipo) const {
        std::vector<Operation> r;
        for (const Operation& o : s.Operazioni())
            if (o.kind == tipo) r.push_back(o);
        return r;
    }
    std::vector<OperationKind> Tipi() const {
        std::vector<OperationKind> r;
        for (const Operation& o : s.Operazioni()) r.push_back(o.kind);
        return r;
    }
};

using K = OperationKind;

} // namespace

TEST_F(Pittore, ACurveWithFactorZeroJoinsTheMidpointsByChords) {
    Copione("CURVA\n-tangente=0\n0 0\n10 0\n10 10\n");
    p.Disegna(-100);
    // The fill of the picture, the curve, then its control polygon dotted.
    ASSERT_EQ(Tipi(), (std::vector<K>{K::FillRect, K::Line, K::PolyBezier, K::Line, K::Polyline}));
    const auto linee = Di(K::Line);
    EXPECT_EQ(linee[0].points, (std::vector<Point>{{100, 100}, {105, 100}}));
    EXPECT_EQ(Di(K::PolyBezier)[0].points,
              (std::vector<Point>{{105, 100}, {105, 100}, {110, 105}, {110, 105}}));
    EXPECT_EQ(linee[1].points, (std::vector<Point>{{110, 105}, {110, 110}}));
    const Operation poligono = Di(K::Polyline)[0];
    EXPECT_EQ(poligono.pen.style, PenStyle::Dot);
    EXPECT_EQ(poligono.points.size(), 3u);
}

TEST_F(Pittore, ACurveWithFactorOnePutsTheControlPointsOnTheVertex) {
    Copione("CURVA\n-tangente=1\n0 0\n10 0\n10 10\n");
    p.Disegna(-100);
    EXPECT_EQ(Di(K::PolyBezier)[0].points,
              (std::vector<Point>{{105, 100}, {110, 100}, {110, 100}, {110, 105}}));
}

TEST_F(Pittore, AClosedCurveOfFourPointsDrawsFourPiecesAndNoStraightEnd) {
    Copione("CURVA\n-tangente=0.5\n-chiusura=si\n0 0\n20 0\n20 20\n0 20\n");
    p.Disegna(-100);
    const auto pezzi = Di(K::PolyBezier);
    ASSERT_EQ(pezzi.size(), 4u);
    EXPECT_TRUE(Di(K::Line).empty());
    // Each piece starts where the one before ended; the last ends where the first began.
    for (std::size_t i = 1; i < pezzi.size(); ++i)
        EXPECT_EQ(pezzi[i].points.front(), pezzi[i - 1].points.back());
    EXPECT_EQ(pezzi.back().points.back(), pezzi.front().points.front());
    EXPECT_EQ(pezzi.front().points.front(), (Point{110, 100}));
}

TEST_F(Pittore, ACurveOfOnePointIsNotDrawn) {
    Copione("CURVA\n0 0\n");
    p.Disegna(-100);
    EXPECT_EQ(Tipi(), std::vector<K>{K::FillRect});
}

TEST_F(Pittore, ADoubleLineOffsetStaysForTheDoubleLinesAfterIt) {
    Copione("LINEADOPPIA\n-scostamento=2\n-colore1=rosso\n-spessore1=3\n-colore2=blue\n"
            "-chiusura=no\n-50 -50\n-30 -50\n"
            "LINEADOPPIA\n-scostamento=0\n0 0\n20 0\n");
    p.Disegna(-100);
    EXPECT_EQ(p.FSemiLarghezza, 2);
    std::vector<Operation> seconda;
    for (const Operation& o : Di(K::Line))
        if (o.points[0].x >= 100) seconda.push_back(o);
    // Each outline: a line to the midpoint and on to the end, 2 pixels off the centre line.
    ASSERT_EQ(seconda.size(), 4u);
    std::vector<int> y;
    for (const Operation& o : seconda) y.push_back(o.points[0].y);
    std::sort(y.begin(), y.end());
    EXPECT_EQ(y, (std::vector<int>{98, 98, 102, 102}));
    // The first double line takes its own colours and widths.
    const auto prima = Di(K::Line).front();
    EXPECT_EQ(prima.pen.color, clRed);
    EXPECT_EQ(prima.pen.width, 3);
}

TEST_F(Pittore, DoubleLineEndCapsUseTheSecondPen) {
    Copione("LINEADOPPIA\n-scostamento=1\n-colore2=verde\n-spessore2=2\n-chiusura=totale\n0 0\n"
            "20 0\n");
    p.Disegna(-100);
    std::vector<Operation> tappi;
    for (const Operation& o : Di(K::Line))
        if (o.points[0].x == o.points[1].x) tappi.push_back(o);
    ASSERT_EQ(tappi.size(), 2u);
    for (const Operation& o : tappi) {
        EXPECT_EQ(o.pen.color, clGreen);
        EXPECT_EQ(o.pen.width, 2);
        EXPECT_EQ(std::abs(o.points[0].y - o.points[1].y), 2);
    }
}

TEST_F(Pittore, ADoubleLineInTheBlockLayerIsSkippedAndThePictureShown) {
    v.LivelloCorrente = -1;
    Copione("LINEADOPPIA\n0 0\n20 0\n");
    v.LivelloCorrente = 0;
    int righe = 0;
    TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(0, 0));
    ASSERT_EQ(p.EseguiTesto(m, "LINEA\n0 0\n10 0\n", righe), 0);
    p.FRiadatta = false;
    const int mostrate = s.mostrate;
    p.Disegna(-100);
    EXPECT_EQ(s.mostrate, mostrate + 1);
    EXPECT_EQ(Tipi(), (std::vector<K>{K::FillRect, K::Line}));
}

TEST_F(Pittore, ABSplineIsAPolylineOfItsSampledPoints) {
    Copione("BSPLINE\n-k=3\n0 0\n10 0\n10 10\n20 10\n");
    p.Disegna(-100);
    ASSERT_EQ(Tipi(), (std::vector<K>{K::FillRect, K::Polyline}));
    EXPECT_EQ(Di(K::Polyline)[0].points.size(), 101u);
    EXPECT_EQ(Di(K::Polyline)[0].points.front(), (Point{100, 100}));
}

TEST_F(Pittore, ATransparentLineIsNeitherDrawnNorPicked) {
    Copione("LINEATRASPARENTE\n0 0\n10 10\n");
    p.Disegna(-100);
    EXPECT_EQ(Tipi(), std::vector<K>{K::FillRect});
    EXPECT_EQ(p.CercaElemento(100, 100, 0), TPaintVettoriale::kNiente);
    EXPECT_EQ(p.CercaElemento(105, 105, 0), TPaintVettoriale::kNiente);
}

TEST_F(Pittore, OnlyThePickedLineIsMarked) {
    TMolecolaRec* m = Copione("PENNA\n-colore=blue\n-spessore=3\nLINEA\n0 0\n10 0\nLINEA\n0 20\n"
                              "10 20\n");
    p.Disegna(-100);
    const auto prima = Di(K::Line);
    ASSERT_EQ(prima.size(), 2u);
    EXPECT_EQ(prima[0].pen.color, clBlue);

    const int pitture = s.pitture;
    EXPECT_EQ(p.CercaElemento(105, 120, 0), TPaintVettoriale1::kEntita);
    EXPECT_EQ(s.pitture, pitture + 1);
    EXPECT_EQ(v.MolecolaSelezionata, m);
    EXPECT_EQ(v.EntitaSelezionata, &m->Entita.back());
    EXPECT_EQ(p.FUltimoPick, TPaintVettoriale1::kEntita);
    const auto dopo = Di(K::Line);
    ASSERT_EQ(dopo.size(), 2u);
    EXPECT_EQ(dopo[0].pen, prima[0].pen);
    EXPECT_EQ(dopo[1].pen.color, clRed);
    EXPECT_EQ(dopo[1].pen.style, PenStyle::Dot);

    // A miss takes the mark away at once.
    EXPECT_EQ(p.CercaElemento(10, 10, 0), TPaintVettoriale::kNiente);
    EXPECT_EQ(s.pitture, pitture + 2);
    EXPECT_EQ(p.FUltimoPick, TPaintVettoriale::kNiente);
    EXPECT_EQ(Di(K::Line)[1].pen, prima[1].pen);
    EXPECT_EQ(s.cursore, CursoreVettoriale::Predefinito);
    // A second miss has nothing to take away.
    EXPECT_EQ(p.CercaElemento(10, 10, 0), TPaintVettoriale::kNiente);
    EXPECT_EQ(s.pitture, pitture + 2);
}

TEST_F(Pittore, PolylineVerticesAndCirclesArePicked) {
    TMolecolaRec* m = Copione("POLILINEA\n0 0\n20 0\n40 0\nCERCHIO\n0 50\n-raggio=10\n");
    p.Disegna(-100);
    EXPECT_EQ(p.CercaElemento(122, 98, 0), 3);
    EXPECT_EQ(v.VerticeSelezionato, &*std::next(m->Entita.front().Vertici.begin()));
    // Between two vertices a polyline is not hit.
    EXPECT_EQ(p.CercaElemento(110, 100, 0), 0);
    EXPECT_EQ(p.CercaElemento(109, 159, 0), 3);
    EXPECT_EQ(v.EntitaSelezionata, &m->Entita.back());
    EXPECT_EQ(v.VerticeSelezionato, nullptr);
}

TEST_F(Pittore, ANewZoomIsThePixelsPerUnitAndRecentres) {
    int righe = 0;
    ASSERT_EQ(p.EseguiTesto(nullptr, "LINEA\n0 0\n100 100\n", righe), 0);
    // The first painting fits: (200 - 40) / 100 = 1.6 pixels a unit, centred.
    p.Disegna(-100);
    EXPECT_DOUBLE_EQ(p.Zoom(), 1.6);
    EXPECT_EQ(Di(K::Line)[0].points, (std::vector<Point>{{20, 20}, {180, 180}}));
    p.SetZoom(1);
    EXPECT_EQ(p.FScalaX, 1);
    EXPECT_EQ(Di(K::Line)[0].points, (std::vector<Point>{{50, 50}, {150, 150}}));
}

TEST_F(Pittore, NothingIsPaintedWithoutADrawing) {
    p.Disegna(-100);
    EXPECT_EQ(s.pitture, 0);
    EXPECT_EQ(s.mostrate, 0);
}

TEST_F(Pittore, TextIsCentredOnItsPointAtTheScaledHeight) {
    Copione("TESTO\n0 0\n-titolo=abcd\n-font.altezza=10\n", 2);
    p.Disegna(-100);
    const auto testi = Di(K::Text);
    ASSERT_EQ(testi.size(), 1u);
    // 20 pixels high: size 15 points; the recording's cell is 4 x 9 by 20 pixels.
    EXPECT_EQ(testi[0].font.size, 15);
    EXPECT_EQ(testi[0].points[0], (Point{100 - 18, 100 - 10}));
}

TEST_F(Pittore, NewDrawingEmptiesTheModelAndForgetsTheMolecule) {
    Copione("PUNTO\n1 1\n");
    p.NuovoDisegno();
    EXPECT_TRUE(v.Molecole(0).empty());
    EXPECT_EQ(p.MolecolaCorrente(), nullptr);
    EXPECT_TRUE(p.FRiadatta);
    EXPECT_EQ(p.FModoPick, TPaintVettoriale1::kModoPickEntita);
    int righe = 0;
    EXPECT_EQ(p.EseguiRiga("PUNTO"), 0);
    // Without a molecule a line that adds an entity fails.
    EXPECT_EQ(p.EseguiRiga("1 1"), -1);
    EXPECT_EQ(p.EseguiTesto(nullptr, "PUNTO\n1 1\n", righe), 0);
    EXPECT_EQ(p.MolecolaCorrente()->Codice, 2);
}

TEST_F(Pittore, BlockInsertsArePaintedAtEveryCell) {
    int righe = 0;
    v.LivelloCorrente = -1;
    ASSERT_EQ(p.EseguiTesto(nullptr, "LINEA\n0 0\n5 0\n", righe), 0);
    v.LivelloCorrente = 0;
    ASSERT_EQ(p.EseguiTesto(nullptr, "INSERISCI\n50 0\n-blocco=0\n-Righe=2\n-dr=20\n", righe), 0);
    p.FRiadatta = false;
    p.Disegna(-100);
    std::vector<std::vector<Point>> linee;
    for (const Operation& o : Di(K::Line)) linee.push_back(o.points);
    // The block where it is defined, then once for each of the two columns.
    EXPECT_EQ(linee,
              (std::vector<std::vector<Point>>{
                  {{100, 100}, {105, 100}}, {{150, 100}, {155, 100}}, {{170, 100}, {175, 100}}}));
    // The block is back where it was.
    EXPECT_EQ(v.Molecole(-1).front().X, 0);
}

TEST_F(Pittore, WithAFocusOtherMoleculesTakeTheControlsTools) {
    int righe = 0;
    for (std::int32_t numero : {12, 13}) {
        TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(0, numero, numero));
        ASSERT_EQ(p.EseguiTesto(m, "PENNA\n-colore=rosso\nLINEA\n0 0\n10 0\n", righe), 0);
    }
    p.FRiadatta = false;
    p.SetRefFocus(12);
    const auto linee = Di(K::Line);
    ASSERT_EQ(linee.size(), 2u);
    EXPECT_EQ(linee[0].pen.color, clRed);
    EXPECT_EQ(linee[1].pen, p.Pen());
}

TEST_F(Pittore, AFloodFillTakesItsColourAndModeAndRestoresTheBrush) {
    Copione(
        "BRUSH\n-colore=giallo\nFLOODFILL\n3 4\n-colore=blue\n-modo=1\nRETTANGOLO\n0 0\n10 10\n");
    p.Disegna(-100);
    const auto riempimenti = Di(K::FloodFill);
    ASSERT_EQ(riempimenti.size(), 1u);
    EXPECT_EQ(riempimenti[0].points[0], (Point{103, 104}));
    EXPECT_EQ(riempimenti[0].color, clBlue);
    EXPECT_EQ(riempimenti[0].fillStyle, FillStyle::Border);
    EXPECT_EQ(riempimenti[0].brush.color, clYellow);
    ASSERT_EQ(Di(K::Polygon).size(), 1u);
    EXPECT_EQ(Di(K::Polygon)[0].brush, p.Brush());
}

TEST_F(Pittore, AClosedDoubleLineIsTwoRingsOfCurves) {
    Copione("LINEADOPPIA\n-chiusura=circolare\n0 0\n20 0\n20 20\n0 20\n");
    p.Disegna(-100);
    // Four bends on each outline, no straight ends.
    const auto curve = Di(K::PolyBezier);
    ASSERT_EQ(curve.size(), 8u);
    EXPECT_TRUE(Di(K::Line).empty());
    for (std::size_t i : {0u, 4u}) EXPECT_EQ(curve[i + 3].points.back(), curve[i].points.front());
    // Two points never close.
    Copione("LINEADOPPIA\n-chiusura=circolare\n0 0\n20 0\n");
    p.Disegna(-100);
    EXPECT_TRUE(Di(K::PolyBezier).empty());
    EXPECT_EQ(Di(K::Line).size(), 4u);
}

// A large plan zoomed in: the entities off the screen are not painted, yet a pick finds them
// where the painting puts them, not where an earlier painting left them.
TEST_F(Pittore, APickAfterAZoomDoesNotFindEntitiesWhereTheyWereBefore) {
    v.LivelloCorrente = 0;
    TMolecolaRec& m = *v.AggiungiMolecola(0, NuovaMolecola(0, 0));
    for (int i = 0; i < 1200; ++i)
        TC_VETTORIALE::AggiungiEntita(
            m, NuovaEntita(TipoEntita::Linea, {{-90, -90 + i * 0.01}, {-89, -90 + i * 0.01}}));
    TC_VETTORIALE::AggiungiEntita(m, NuovaEntita(TipoEntita::Cerchio, {{1, 0}, {50, 0}}));
    TC_VETTORIALE::AggiungiEntita(m, NuovaEntita(TipoEntita::Rettangolo, {{60, -2}, {64, 2}}));
    p.SetMioMetaCaricato(true);
    p.FRiadatta = false;
    p.ImpostaZoomSenzaRidisegno(1);
    p.Disegna(-100);
    // At scale 1 the circle is around (150, 100), the rectangle from (160, 98) to (164, 102).
    EXPECT_EQ(p.CercaElemento(150, 100, 0), TPaintVettoriale1::kEntita);
    EXPECT_EQ(v.EntitaSelezionata, &*std::prev(m.Entita.end(), 2));
    // Ten times larger both lie beyond the right edge: not painted, and not found there.
    p.ImpostaZoomSenzaRidisegno(10);
    p.Disegna(-100);
    EXPECT_TRUE(Di(K::Ellipse).empty());
    EXPECT_EQ(p.CercaElemento(150, 100, 0), TPaintVettoriale::kNiente);
    EXPECT_EQ(p.CercaElemento(162, 100, 0), TPaintVettoriale::kNiente);
    // Found where they now are, as the plain painting finds them.
    p.SetScostaX(-500);
    p.Disegna(-100);
    EXPECT_EQ(p.CercaElemento(100, 100, 0), TPaintVettoriale1::kEntita);
    EXPECT_EQ(v.EntitaSelezionata, &*std::prev(m.Entita.end(), 2));
}

// The level of detail's table of tiny figures and the margins of the visible area, as the
// painting control has them.
TEST(PittoreMinuti, TinyFiguresAndTheMarginsOfTheView) {
    minuti_dettaglio::ControllaMinuti<TPaintVettoriale1>();
}
