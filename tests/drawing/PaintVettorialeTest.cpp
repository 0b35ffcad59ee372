// The painting control on a recording surface: the transform, the levels and the painting of
// each entity type.

#include "drawing/PaintVettoriale.h"

#include "Costruttori.h"
#include "MinutiDettaglio.h"
#include "SuperficieRegistrata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

using namespace platform;

namespace {

struct Pittura : ::testing::Test {
    TPaintVettoriale p;
    SuperficieRegistrata s;
    TC_VETTORIALE& v = p.Modello();

    void SetUp() override {
        p.ImpostaSuperficie(&s);
        p.ImpostaDimensioni(200, 200);
        s.Ridimensiona({200, 200});
        p.SetMioMetaCaricato(true);
    }
    // Scale fixed; with empty extents the model's origin lands at the centre (100, 100).
    void ScalaFissa(double scala) {
        p.FRiadatta = false;
        p.FScalaFissa = true;
        p.ImpostaZoomSenzaRidisegno(scala);
    }
    TMolecolaRec* Molecola(int livello, double x, double y, std::int32_t numero = -1) {
        if (livello > v.LivelloMassimo) v.LivelloMassimo = livello;
        return v.AggiungiMolecola(livello, NuovaMolecola(x, y, numero));
    }
    static TEntitaRec* Entita(TMolecolaRec* m, TEntitaRec e) {
        return TC_VETTORIALE::AggiungiEntita(*m, std::move(e));
    }
    static TEntitaRec Linea(double x1, double y1, double x2, double y2) {
        return NuovaEntita(TipoEntita::Linea, {{x1, y1}, {x2, y2}});
    }
    static TEntitaRec Doppia(std::initializer_list<std::pair<double, double>> vertici) {
        TEntitaRec e = NuovaEntita(TipoEntita::LineaDoppia, vertici);
        TC_VETTORIALE::InizializzaLineaDoppia(&e);
        return e;
    }
    std::vector<Operation> Di(OperationKind tipo) const {
        std::vector<Operation> r;
        for (const Operation& o : s.Operazioni())
            if (o.kind == tipo) r.push_back(o);
        return r;
    }
    // Equal operation lists; on a difference, the first differing operation.
    static ::testing::AssertionResult Uguali(const std::vector<Operation>& a,
                                             const std::vector<Operation>& b) {
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            if (!(a[i] == b[i]))
                return ::testing::AssertionFailure()
                       << "operation " << i << ": kind " << static_cast<int>(a[i].kind) << " / "
                       << static_cast<int>(b[i].kind) << ", first point "
                       << (a[i].points.empty() ? -1 : a[i].points[0].x) << " / "
                       << (b[i].points.empty() ? -1 : b[i].points[0].x) << ", pen width "
                       << a[i].pen.width << " / " << b[i].pen.width;
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << a.size() << " / " << b.size() << " operations";
        return ::testing::AssertionSuccess();
    }
    std::vector<Point> InizioLinee() const {
        std::vector<Point> r;
        for (const Operation& o : Di(OperationKind::Line)) r.push_back(o.points[0]);
        return r;
    }
};

// --- Transform ---

TEST_F(Pittura, TheZoomWriterTakesOnlyFiniteScalesAboveZeroThatDiffer) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        bool riadatta;
        double valore;
        double atteso;
    };
    for (const Caso& c :
         {Caso{false, 1.005, 1}, Caso{false, 1.02, 1.02}, Caso{false, 0, 1}, Caso{false, -2, 1},
          Caso{false, nan, 1}, Caso{false, inf, 1}, Caso{true, 1.005, 1.005}, Caso{true, 0, 1},
          Caso{true, -1, 1}, Caso{true, nan, 1}, Caso{true, inf, 1}}) {
        SCOPED_TRACE(c.valore);
        p.FRiadatta = false;
        p.ImpostaZoomSenzaRidisegno(1.5);
        p.ImpostaZoomSenzaRidisegno(1);
        p.FRiadatta = c.riadatta;
        p.FBloccaRidisegno = true;
        p.SetZoom(c.valore);
        p.FBloccaRidisegno = false;
        EXPECT_EQ(p.Zoom(), c.atteso);
    }
    // Below a scale of 1 the step shrinks with it: a plan in millimetres fitted to the screen
    // doubles and halves its scale of about 0.01, and a change of under 1% stays refused.
    for (const Caso& c : {Caso{false, 0.016, 0.016}, Caso{false, 0.004, 0.004},
                          Caso{false, 0.00805, 0.008}, Caso{false, 0.0079, 0.0079}}) {
        SCOPED_TRACE(c.valore);
        p.FRiadatta = false;
        p.FBloccaRidisegno = true;
        p.SetZoom(1);
        p.FRiadatta = true;
        p.SetZoom(0.008);
        p.FRiadatta = false;
        p.SetZoom(c.valore);
        p.FBloccaRidisegno = false;
        EXPECT_EQ(p.Zoom(), c.atteso);
    }
    // Unblocked, an accepted value repaints and a refused one does not.
    p.FRiadatta = false;
    const int pitture = s.pitture;
    p.SetZoom(0);
    EXPECT_EQ(s.pitture, pitture);
    p.SetZoom(3);
    EXPECT_EQ(s.pitture, pitture + 1);
}

TEST_F(Pittura, ARefitWithZoomTwoPaintsAtTwiceTheFitAndKeepsThatScale) {
    Entita(Molecola(0, 0, 0), Linea(0, 0, 100, 50));
    p.ImpostaDimensioni(240, 140);
    p.ImpostaZoomSenzaRidisegno(2);
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    // Fit: (240 - 40) / 100 = 2, and 140 - 40 = 100 holds 2 x 50.
    EXPECT_DOUBLE_EQ(p.FScalaX, 4);
    EXPECT_DOUBLE_EQ(p.FScalaY, 4);
    EXPECT_DOUBLE_EQ(p.Zoom(), 4);
    EXPECT_FALSE(p.FRiadatta);
    EXPECT_EQ(p.FCentroX, -80); // (240 - 400) / 2
    EXPECT_EQ(p.FCentroY, -30); // (140 - 200) / 2
    ASSERT_EQ(Di(OperationKind::Line).size(), 1u);
    EXPECT_EQ(Di(OperationKind::Line)[0].points, (std::vector<Point>{{-80, -30}, {320, 170}}));
    // The next painting keeps the scale.
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    EXPECT_DOUBLE_EQ(p.FScalaX, 4);
}

TEST_F(Pittura, EmptyExtentsShowAWhitePicture) {
    Molecola(0, 10, 10);
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    ASSERT_EQ(s.Operazioni().size(), 1u);
    EXPECT_EQ(s.Operazioni()[0].kind, OperationKind::FillRect);
    EXPECT_EQ(s.Operazioni()[0].brush.color, clWhite);
    EXPECT_EQ(s.mostrate, 1);
    EXPECT_TRUE(p.FRiadatta);
}

TEST_F(Pittura, AControlUnderItsMarginFitsToItsOwnSize) {
    Entita(Molecola(0, 0, 0), Linea(0, 0, 100, 50));
    p.ImpostaDimensioni(30, 30);
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    EXPECT_DOUBLE_EQ(p.FScalaX, 0.3);
    EXPECT_DOUBLE_EQ(p.Zoom(), 0.3);
    double mx = 0, my = 0;
    ASSERT_TRUE(p.SchermoAModello(15, 15, mx, my));
    EXPECT_TRUE(std::isfinite(mx) && std::isfinite(my));
}

TEST_F(Pittura, ScreenAndModelCoordinates) {
    double mx = 7, my = 7;
    EXPECT_FALSE(p.SchermoAModello(10, 10, mx, my)); // no scale yet
    EXPECT_EQ(mx, 7);
    ScalaFissa(2);
    Entita(Molecola(0, 0, 0), Linea(0, 0, 1, 1));
    p.Disegna(0);
    p.SetScostaX(6);
    p.SetScostaY(-4);
    ASSERT_TRUE(p.SchermoAModello(116, 86, mx, my));
    EXPECT_DOUBLE_EQ(mx, 5);
    EXPECT_DOUBLE_EQ(my, -5);
    int x = 0, y = 0;
    ASSERT_TRUE(p.ModelloASchermo(5, -5, x, y));
    EXPECT_EQ(x, 116);
    EXPECT_EQ(y, 86);
    // Halves to even: 1.25 x 2 = 2.5 gives 2.
    ASSERT_TRUE(p.ModelloASchermo(1.25, 1.75, x, y));
    EXPECT_EQ(x, 108);
    EXPECT_EQ(y, 100);
}

// --- Levels ---

TEST_F(Pittura, LevelsPaintTheirLayers) {
    ScalaFissa(1);
    Entita(Molecola(-1, 0, 0), Linea(-1, 0, 0, 0));
    Entita(Molecola(0, 0, 0), Linea(0, 0, 1, 0));
    Entita(Molecola(1, 0, 0), Linea(1, 0, 2, 0));
    Entita(Molecola(2, 0, 0), Linea(2, 0, 3, 0));
    v.LivelloCorrente = 1;
    const std::vector<Point> tutte = {{99, 100}, {100, 100}, {101, 100}, {102, 100}};

    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    EXPECT_EQ(InizioLinee(), tutte);
    // Layer 0 is drawn in the dim colour; the background is the picture after layer 0.
    EXPECT_EQ(Di(OperationKind::Line)[1].pen.color, clSilver);
    ASSERT_TRUE(s.sfondo);

    p.Disegna(0);
    EXPECT_EQ(InizioLinee(), (std::vector<Point>{{100, 100}}));

    // A positive level paints layers 1 to the highest over the kept background, even with
    // layer 0 hidden since.
    v.NascondiLivello(0);
    p.Disegna(5);
    EXPECT_EQ(InizioLinee(), tutte);
    // A negative one paints them on white.
    p.Disegna(-5);
    EXPECT_EQ(InizioLinee(), (std::vector<Point>{{101, 100}, {102, 100}}));
    // -200 only shows the picture.
    const int pitture = s.pitture, mostrate = s.mostrate;
    p.Disegna(TPaintVettoriale::kSoloCopia);
    EXPECT_EQ(s.pitture, pitture);
    EXPECT_EQ(s.mostrate, mostrate + 1);
    EXPECT_EQ(InizioLinee(), (std::vector<Point>{{101, 100}, {102, 100}}));
}

TEST_F(Pittura, NothingIsPaintedWithoutADrawingOrWhileDisabled) {
    ScalaFissa(1);
    Entita(Molecola(0, 0, 0), Linea(0, 0, 1, 0));
    p.SetMioMetaCaricato(false);
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    p.SetMioMetaCaricato(true);
    p.FDisegnoAttivo = false;
    p.Disegna(TPaintVettoriale::kSoloCopia);
    EXPECT_EQ(s.pitture, 0);
    EXPECT_EQ(s.mostrate, 0);
    EXPECT_EQ(p.FContaDisegni, 2);
}

TEST_F(Pittura, WithAFocusOnlyTheFocusedMoleculeKeepsItsOwnPen) {
    ScalaFissa(1);
    v.LivelloCorrente = 1;
    for (std::int32_t numero : {12, 13, -1}) {
        TMolecolaRec* m = Molecola(1, 0, 0, numero);
        TEntitaRec penna = NuovaEntita(TipoEntita::Penna);
        penna.Penna->color = clGreen;
        Entita(m, std::move(penna));
        Entita(m, Linea(0, 0, 1, 0));
    }
    p.SetRefFocus(12);
    const auto linee = Di(OperationKind::Line);
    ASSERT_EQ(linee.size(), 3u);
    EXPECT_EQ(linee[0].pen.color, clGreen); // the focus
    EXPECT_EQ(linee[1].pen.color, clBlack); // molecule 13: the control's pen
    EXPECT_EQ(linee[2].pen.color, clGreen); // numbered -1
    // Without a focus every molecule keeps its pen; off the current layer none does.
    p.SetRefFocus(0);
    for (const Operation& o : Di(OperationKind::Line)) EXPECT_EQ(o.pen.color, clGreen);
    v.LivelloCorrente = 2;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    for (const Operation& o : Di(OperationKind::Line)) EXPECT_EQ(o.pen.color, clBlack);
}

// --- Entities ---

TEST_F(Pittura, APenEntityHoldsForTheNextFigureOnly) {
    ScalaFissa(1);
    v.LivelloCorrente = 1;
    TMolecolaRec* m = Molecola(1, 0, 0);
    TEntitaRec penna = NuovaEntita(TipoEntita::Penna);
    penna.Penna->color = clGreen;
    penna.Penna->width = 3;
    Entita(m, std::move(penna));
    Entita(m, Linea(0, 0, 1, 0));
    Entita(m, Linea(0, 1, 1, 1));
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    const auto linee = Di(OperationKind::Line);
    ASSERT_EQ(linee.size(), 2u);
    EXPECT_EQ(linee[0].pen, (Pen{clGreen, 3}));
    EXPECT_EQ(linee[1].pen, Pen{});
}

TEST_F(Pittura, TextsBelowTwoPixelsAreNotDrawnAndOthersAreCentred) {
    ScalaFissa(1.4);
    v.LivelloCorrente = 1;
    TMolecolaRec* m = Molecola(1, 0, 0);
    for (int altezza : {1, 2}) {
        TEntitaRec t = NuovaEntita(TipoEntita::TestoFont, {}, 10, 10);
        t.Font->Altezza = altezza;
        t.Testo = "AB";
        Entita(m, std::move(t));
    }
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    const auto testi = Di(OperationKind::Text);
    ASSERT_EQ(testi.size(), 1u); // 1 x 1.4 rounds to 1 pixel
    // 2 x 1.4 gives 3 pixels: the recording's cell is 2 x 3 around (114, 114).
    EXPECT_DOUBLE_EQ(testi[0].font.size, 2.25);
    EXPECT_EQ(testi[0].points[0], (Point{113, 112}));
    EXPECT_EQ(testi[0].text, "AB");
}

// A legend whose texts are all blank (the title label of a room without a title, drawn before
// such labels were left out) is not painted: no white box over the drawing. A titled one is.
TEST_F(Pittura, ALegendWithNothingToShowIsNotPainted) {
    ScalaFissa(2);
    v.LivelloCorrente = 1;
    for (const char* titolo : {"", "Bagno"}) {
        TMolecolaRec* m = Molecola(1, 0, titolo[0] ? 20 : -20, 1);
        m->Codice = 1006;
        m->Ruolo = RuoloMolecola::Legenda;
        Entita(m, NuovaEntita(TipoEntita::Rettangolo, {{-13, -3}, {13, 3}}));
        TEntitaRec t = NuovaEntita(TipoEntita::TestoFont, {}, 0, 0);
        t.Font->Altezza = 4;
        t.Testo = titolo;
        Entita(m, std::move(t));
    }
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    // A rectangle is painted as a polygon of its four corners.
    const auto riquadri = Di(OperationKind::Polygon);
    ASSERT_EQ(riquadri.size(), 1u);
    EXPECT_GT(riquadri[0].points[0].y, 100);
    ASSERT_EQ(Di(OperationKind::Text).size(), 1u);
    EXPECT_EQ(Di(OperationKind::Text)[0].text, "Bagno");
}

TEST_F(Pittura, ArcsWhoseEndsCoincideAreNotDrawn) {
    ScalaFissa(1);
    TMolecolaRec* m = Molecola(0, 0, 0);
    Entita(m, NuovaEntita(TipoEntita::Arco, {{0, 0}, {10, 10}, {5, 0}, {5, 0}}));
    Entita(m, NuovaEntita(TipoEntita::Arco, {{0, 0}, {10, 10}, {5, 0}, {0, 5}}));
    Entita(m, NuovaEntita(TipoEntita::Corda, {{0, 0}, {10, 10}, {5, 0}, {0, 5}}));
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    const auto archi = Di(OperationKind::Arc);
    ASSERT_EQ(archi.size(), 1u);
    EXPECT_EQ(archi[0].rect, (Rect{100, 100, 110, 110}));
    EXPECT_EQ(archi[0].points, (std::vector<Point>{{105, 100}, {100, 105}}));
    EXPECT_EQ(Di(OperationKind::Chord).size(), 1u);
}

TEST_F(Pittura, AnUnframedTextIsNotDrawnButPickedAndAPickedSymbolIsHighlighted) {
    ScalaFissa(2);
    v.LivelloCorrente = 1;
    TMolecolaRec* testo = Molecola(1, 0, 0);
    testo->Ruolo = RuoloMolecola::TestoLibero;
    TEntitaRec* cornice = Entita(testo, NuovaEntita(TipoEntita::Rettangolo, {{0, 0}, {4, 4}}));
    TMolecolaRec* terminale = Molecola(1, 5, 5, 101);
    terminale->Ruolo = RuoloMolecola::Terminale;
    Entita(terminale, NuovaEntita(TipoEntita::Rettangolo, {{-1, -2}, {1, 2}}));
    TEntitaRec* cerchio = Entita(terminale, NuovaEntita(TipoEntita::Cerchio, {{3, 0}, {0, 0}}));
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    auto poligoni = Di(OperationKind::Polygon);
    ASSERT_EQ(poligoni.size(), 1u);
    EXPECT_EQ(poligoni[0].points,
              (std::vector<Point>{{108, 106}, {112, 106}, {112, 114}, {108, 114}}));
    EXPECT_EQ(poligoni[0].pen, Pen{});
    // The unframed text's frame keeps its place on the screen, where the text is picked.
    EXPECT_EQ(cornice->Vertici.front().XSchermo, 0);
    EXPECT_EQ(std::next(cornice->Vertici.begin())->XSchermo, 8);
    EXPECT_EQ(std::next(cornice->Vertici.begin())->YSchermo, 8);
    p.FModoPick = 3;
    Point dentro;
    p.ModelloASchermo(2, 2, dentro.x, dentro.y);
    ASSERT_TRUE(p.SelezionaInPunto(dentro.x, dentro.y, 0));
    EXPECT_EQ(v.MolecolaSelezionata, testo);
    v.AnnullaSelezione();
    // The circle's radius in pixels stays on its first vertex for the hit tests.
    EXPECT_EQ(cerchio->Vertici.front().XSchermo, 6);
    EXPECT_EQ(Di(OperationKind::Ellipse)[0].rect, (Rect{104, 104, 116, 116}));

    v.MolecolaSelezionata = terminale;
    p.FUltimoPick = TPaintVettoriale::kSimbolo;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    for (const Operation& o : {Di(OperationKind::Polygon)[0], Di(OperationKind::Ellipse)[0]}) {
        EXPECT_EQ(o.pen.width, 2);
        EXPECT_EQ(o.pen.color, clRed);
        EXPECT_EQ(o.brush.color, clAqua);
    }
    // Other pick modes show no marks.
    p.FModoPick = 1;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    EXPECT_EQ(Di(OperationKind::Polygon)[0].pen, Pen{});
}

TEST_F(Pittura, ABlockInsertOfTwoColumnsAndThreeRowsPaintsSixCellsRowsFastest) {
    ScalaFissa(2);
    Entita(Molecola(-1, 0, 0), Linea(0, 0, 1, 0));
    TEntitaRec inserzione = NuovaInserzione(0, 0, 0);
    inserzione.Inserzione->Colonne = 2;
    inserzione.Inserzione->SpaziaturaColonne = 10;
    inserzione.Inserzione->Righe = 3;
    inserzione.Inserzione->SpaziaturaRighe = 20;
    Entita(Molecola(1, 0, 0), std::move(inserzione));
    p.Disegna(-5);
    EXPECT_EQ(InizioLinee(),
              (std::vector<Point>{
                  {100, 100}, {100, 140}, {100, 180}, {120, 100}, {120, 140}, {120, 180}}));
    // The block is back where it was.
    EXPECT_EQ(v.Molecole(-1).front().X, 0);
    EXPECT_EQ(v.Molecole(-1).front().Y, 0);
}

TEST_F(Pittura, ADoubleLineWithoutOutlineIsSkippedAndTheRestIsShown) {
    ScalaFissa(1);
    // In the block layer, and in a layer without a reference molecule.
    for (int livello : {-1, 1}) {
        TMolecolaRec* m = Molecola(livello, 0, 0, 1);
        Entita(m, Doppia({{0, 0}, {10, 0}, {10, 10}}));
        Entita(m, Linea(0, 0, 1, 0));
    }
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    EXPECT_EQ(Di(OperationKind::Line).size(), 2u);
    EXPECT_TRUE(Di(OperationKind::Polyline).empty());
    EXPECT_EQ(s.mostrate, 1);
}

TEST_F(Pittura, DoubleLinesAtHighZoomKeepTheirShapeAndWriteNoFile) {
    const std::filesystem::path difetto = std::filesystem::current_path() / "DifettoDL.txt";
    std::filesystem::remove(difetto);
    ScalaFissa(1000);
    v.LivelloCorrente = 1;
    v.EstensioniLivelli[1].Riferimento = Molecola(1, 0, 0, 100);
    v.CurveArrotondate = 0;
    TMolecolaRec* tubo = Molecola(1, 0, 0, 1);
    Entita(tubo, Doppia({{0, 0}, {10, 0}}));
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    const auto contorni = Di(OperationKind::Polyline);
    ASSERT_EQ(contorni.size(), 2u);
    EXPECT_EQ(contorni[0].pen.color, clRed);
    EXPECT_EQ(contorni[1].pen.color, clBlue);
    for (const Operation& o : contorni) {
        ASSERT_EQ(o.points.size(), 2u);
        // 10 units at 1000 pixels a unit, half a unit either side: far past 3000 pixels.
        EXPECT_EQ(o.points[1].x - o.points[0].x, 10000);
        EXPECT_EQ(std::abs(o.points[0].y - 100), 500);
    }
    EXPECT_FALSE(std::filesystem::exists(difetto));
}

TEST_F(Pittura, APickedPipeShowsItsVertexHandles) {
    ScalaFissa(2);
    v.LivelloCorrente = 1;
    v.EstensioniLivelli[1].Riferimento = Molecola(1, 0, 0, 100);
    TMolecolaRec* tubo = Molecola(1, 0, 0, 1);
    tubo->Ruolo = RuoloMolecola::FineCircuito;
    Entita(tubo, Doppia({{0, 0}, {10, 0}, {10, 10}}));
    v.MolecolaSelezionata = tubo;
    p.FUltimoPick = TPaintVettoriale::kVertice;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    const auto maniglie = Di(OperationKind::Rectangle);
    ASSERT_EQ(maniglie.size(), 3u);
    // Half size round(1.75 x 2) = 4 (halves to even).
    EXPECT_EQ(maniglie[1].rect, (Rect{116, 96, 124, 104}));
    EXPECT_EQ(maniglie[1].brush.color, clRed);
    EXPECT_EQ(Di(OperationKind::PolyBezier).size(), 2u); // one rounded bend per outline
}

TEST_F(Pittura, TransparentLinesAreMarkedOnlyWhenPickable) {
    ScalaFissa(2);
    for (int livello : {0, 1}) {
        TMolecolaRec* m = Molecola(livello, 0, 0);
        Entita(m, NuovaEntita(TipoEntita::LineaTrasparente, {{1, 1}, {5, 5}}));
    }
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    EXPECT_TRUE(Di(OperationKind::Rectangle).empty());
    v.AttacchiVisibili = 1;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    const auto segni = Di(OperationKind::Rectangle);
    ASSERT_EQ(segni.size(), 1u);                          // never on layer 0
    EXPECT_EQ(segni[0].rect, (Rect{100, 100, 104, 104})); // round(1.75 x 2 / 2) = 2
    EXPECT_EQ(segni[0].brush.color, clRed);
}

TEST_F(Pittura, TheShapeIsPaintedWhileNoDrawingIsLoaded) {
    p.SetMioMetaCaricato(false);
    p.ImpostaDimensioni(100, 60);
    p.SetShape(TPaintVettorialeType::stCircle);
    EXPECT_EQ(s.invalidate, 1);
    p.Paint();
    const auto ellissi = Di(OperationKind::Ellipse);
    ASSERT_EQ(ellissi.size(), 1u);
    // Pen width 1: a box of 100 x 60 from (0, 0), squared to 60 and centred.
    EXPECT_EQ(ellissi[0].rect, (Rect{20, 0, 80, 60}));
    p.SetShape(TPaintVettorialeType::stRectangle);
    p.Paint();
    EXPECT_EQ(Di(OperationKind::Rectangle)[0].rect, (Rect{0, 0, 100, 60}));
}

// Lines of no length, which draw nothing.
std::vector<Operation> SenzaLineeNulle(const std::vector<Operation>& ops) {
    std::vector<Operation> r;
    for (const Operation& o : ops)
        if (!(o.kind == OperationKind::Line && o.points.size() == 2 && o.points[0] == o.points[1]))
            r.push_back(o);
    return r;
}

// The fast painting leaves out only what cannot show (and lines of no length) and draws lines
// of one pen in one call: on a recording, which draws batches line by line, it equals the plain
// painting.
TEST_F(Pittura, TheFastPaintingEqualsThePlainOne) {
    TMolecolaRec* m = Molecola(0, 0, 0);
    for (int i = 0; i < 50; ++i) {
        Entita(m, Linea(i, 0, i + 3, 7));
        if (i % 7 == 0) {
            TEntitaRec penna = NuovaEntita(TipoEntita::Penna);
            penna.Penna->width = 1 + i % 3;
            Entita(m, std::move(penna));
        }
        if (i % 5 == 0) Entita(m, NuovaEntita(TipoEntita::Cerchio, {{2, 0}, {i, 3}}));
        if (i % 9 == 0) Entita(m, NuovaEntita(TipoEntita::Punto, {}, i, 1));
        if (i % 11 == 0) Entita(m, NuovaEntita(TipoEntita::LineTo, {}, i, 9));
    }
    p.PitturaVeloce = false;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    const std::vector<Operation> semplice = SenzaLineeNulle(s.Operazioni());
    p.PitturaVeloce = true;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    EXPECT_TRUE(Uguali(s.Operazioni(), semplice));
    // Zoomed in, the fast painting keeps what shows.
    p.FRiadatta = true;
    p.ImpostaZoomSenzaRidisegno(8);
    p.PitturaVeloce = false;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    std::vector<Operation> visibili;
    for (const Operation& o : s.Operazioni()) {
        int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
        auto estendi = [&](Point q) {
            minX = std::min(minX, q.x);
            minY = std::min(minY, q.y);
            maxX = std::max(maxX, q.x);
            maxY = std::max(maxY, q.y);
        };
        for (Point q : o.points) estendi(q);
        if (o.kind == OperationKind::Ellipse || o.kind == OperationKind::FillRect) {
            estendi({o.rect.left, o.rect.top});
            estendi({o.rect.right, o.rect.bottom});
        }
        if (maxX >= -4 && minX < 204 && maxY >= -4 && minY < 204) visibili.push_back(o);
    }
    p.PitturaVeloce = true;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    EXPECT_LT(s.Operazioni().size(), semplice.size());
    EXPECT_TRUE(Uguali(s.Operazioni(), SenzaLineeNulle(visibili)));
}

// The level of detail of the fast painting: a figure whose points lie within a pixel of each
// other is a short line among the waiting lines, nothing when they meet in one pixel, and the
// same short line once in a batch; a circle of radius 1 is the two pixels left of its centre,
// one of radius 0 nothing. The pen position stays where the last line left it.
TEST_F(Pittura, MinuteFiguresAreShortLinesAmongTheWaitingLines) {
    ScalaFissa(1);
    TMolecolaRec* m = Molecola(0, 0, 0);
    Entita(m, Linea(0, 0, 10, 0));
    Entita(m, NuovaEntita(TipoEntita::Poligono, {{20, 20}, {20.4, 20}, {21, 20.2}}));
    Entita(m, NuovaEntita(TipoEntita::Polilinea, {{20.2, 20.1}, {21, 20}, {20.6, 20.3}}));
    Entita(m, NuovaEntita(TipoEntita::Poligono, {{30, 30}, {30.2, 30.1}, {30.4, 30}}));
    Entita(m, NuovaEntita(TipoEntita::Rettangolo, {{35, 35}, {36, 36}}));
    Entita(m, NuovaEntita(TipoEntita::Cerchio, {{1, 0}, {40, 40}}));
    Entita(m, NuovaEntita(TipoEntita::Cerchio, {{0.2, 0}, {50, 50}}));
    Entita(m, NuovaEntita(TipoEntita::Ellisse, {{55, 55}, {56, 56}}));
    Entita(m, NuovaEntita(TipoEntita::LineTo, {}, 60, 60));
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    std::vector<std::pair<Point, Point>> linee;
    for (const Operation& o : Di(OperationKind::Line)) linee.push_back({o.points[0], o.points[1]});
    const std::vector<std::pair<Point, Point>> attese = {{{100, 100}, {110, 100}},
                                                         {{120, 120}, {122, 121}},
                                                         {{135, 135}, {137, 137}},
                                                         {{139, 139}, {140, 141}},
                                                         {{110, 100}, {160, 160}}};
    EXPECT_EQ(linee, attese);
    EXPECT_TRUE(Di(OperationKind::Polygon).empty());
    EXPECT_TRUE(Di(OperationKind::Polyline).empty());
    EXPECT_TRUE(Di(OperationKind::Ellipse).empty());

    // The plain painting draws every figure.
    p.PitturaVeloce = false;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    EXPECT_EQ(Di(OperationKind::Polygon).size(), 3u);
    EXPECT_EQ(Di(OperationKind::Ellipse).size(), 3u);
    p.PitturaVeloce = true;

    // A pen that does not draw over what is there keeps its figure.
    TEntitaRec penna = NuovaEntita(TipoEntita::Penna);
    penna.Penna->mode = PenMode::Xor;
    auto& entita = v.Molecole(0).front().Entita;
    entita.insert(std::next(entita.begin()), std::move(penna));
    v.LivelloCorrente = 0;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    ASSERT_EQ(Di(OperationKind::Polygon).size(), 1u);
    EXPECT_EQ(Di(OperationKind::Polygon)[0].pen.mode, PenMode::Xor);
}

// The level of detail's table of tiny figures and the margins of the visible area.
TEST(PitturaMinuti, TinyFiguresAndTheMarginsOfTheView) {
    minuti_dettaglio::ControllaMinuti<TPaintVettoriale>();
}

} // namespace
