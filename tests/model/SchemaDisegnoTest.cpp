// Drawing the schematic on the recording canvas: scaling, pens by state, labels, node circles,
// the selection, element states and hit tests.

#include "model/SchemaCostruzione.h"
#include "platform/Numbers.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

std::vector<Operation> Di(const RecordingCanvas& c, OperationKind kind) {
    std::vector<Operation> out;
    for (const Operation& op : c.Operations())
        if (op.kind == kind) out.push_back(op);
    return out;
}

std::vector<std::string> Testi(const RecordingCanvas& c) {
    std::vector<std::string> out;
    for (const Operation& op : Di(c, OperationKind::Text)) out.push_back(op.text);
    return out;
}

// Generator, root with a manifold, a branch up 60 to a node with a manifold. In schematic
// units the drawing spans x -10..30 (generator box to manifold box) and y -65..30.
struct Impianto {
    TC_SCHEMA_BASE s;
    NodoSchema* figlio = nullptr;
    Impianto() {
        Costruttore k(s);
        k.Componente(k.Radice(), 6);
        figlio = &k.Ramo(k.Radice(), 0, -60);
        k.Componente(*figlio, 7);
        s.Rinumera();
    }
};

// A root with one manifold and nothing else: at scale 1 in a 200 x 100 box the drawing
// (x 0..30, y -5..5) is centred with offsets 85 and 50, so the manifold's box is drawn from
// (95, 45) to (115, 55).
struct UnCollettore {
    TC_SCHEMA_BASE s;
    ComponenteSchema* c = nullptr;
    RecordingCanvas tela{{200, 100}};
    UnCollettore() {
        Costruttore k(s, false);
        c = &k.Componente(k.Radice(), 6);
        s.Rinumera();
    }
    void Disegna() {
        tela.Clear();
        s.DisegnaSu(200, 100, tela);
    }
};

} // namespace

TEST(SchemaScala, FitZoomAndFitAgain) {
    Impianto p;
    p.s.LarghezzaBox = 400;
    p.s.AltezzaBox = 300;
    p.s.CalcolaScala(1, 1.0);
    // min(400 / (40 + 10), 300 / (95 + 10)): the height decides.
    const double adatta = 300.0 / 105;
    EXPECT_DOUBLE_EQ(p.s.ScalaX, adatta);
    EXPECT_DOUBLE_EQ(p.s.ScalaY, adatta);
    // x from round(-28.57) = -29 to round(85.71) = 86, y from round(-185.71) = -186 to 86.
    EXPECT_EQ(p.s.LarghezzaDisegno, 115);
    EXPECT_EQ(p.s.AltezzaDisegno, 272);
    EXPECT_EQ(p.s.OffsetX, 172); // round((400 - 115) / 2 + 29) = round(171.5), to even
    EXPECT_EQ(p.s.OffsetY, 200); // round((300 - 272) / 2 + 186)
    const int offsetX = p.s.OffsetX;
    const int offsetY = p.s.OffsetY;

    // Zoom in doubles both scales and keeps the drawing centred in the box.
    p.s.CalcolaScala(0, 2.0);
    EXPECT_DOUBLE_EQ(p.s.ScalaX, 2 * adatta);
    EXPECT_DOUBLE_EQ(p.s.ScalaY, 2 * adatta);
    EXPECT_EQ(p.s.FattoreZoom, 2.0);
    const int minX = platform::RoundTo<int>(-10 * 2 * adatta);
    const int minY = platform::RoundTo<int>(-65 * 2 * adatta);
    EXPECT_NEAR(p.s.OffsetX + minX + p.s.LarghezzaDisegno / 2.0, 200, 1);
    EXPECT_NEAR(p.s.OffsetY + minY + p.s.AltezzaDisegno / 2.0, 150, 1);

    // Zoom out halves them.
    p.s.CalcolaScala(0, 0.5);
    EXPECT_DOUBLE_EQ(p.s.ScalaX, adatta);

    // Fitting after several zooms gives the scale and offsets of fitting once.
    p.s.CalcolaScala(0, 2.0);
    p.s.CalcolaScala(0, 2.0);
    p.s.CalcolaScala(0, 0.5);
    p.s.CalcolaScala(0, 2.0);
    p.s.CalcolaScala(1, 1.0);
    EXPECT_DOUBLE_EQ(p.s.ScalaX, adatta);
    EXPECT_DOUBLE_EQ(p.s.ScalaY, adatta);
    EXPECT_EQ(p.s.OffsetX, offsetX);
    EXPECT_EQ(p.s.OffsetY, offsetY);

    // The screen points are the symbol points plus the node, times the scale.
    const SimboloLibreria& sim = p.figlio->Componenti[0]->Simbolo;
    EXPECT_EQ(sim.PuntiSchermo[3], (PuntoSimbolo{platform::RoundTo<std::int32_t>(30 * adatta),
                                                 platform::RoundTo<std::int32_t>(-55 * adatta)}));
}

TEST(SchemaScala, DrawingShrinksOnlyWhenItDoesNotFit) {
    struct Caso {
        int larghezza, altezza;
        double scala;
    };
    const std::vector<Caso> casi = {
        {1000, 1000, 1.0},     // fits at scale 1: kept
        {40, 200, 40.0 / 50},  // too wide: 40 / (40 + 10)
        {400, 50, 50.0 / 105}, // too high: 50 / (95 + 10)
        {40, 50, 50.0 / 105},  // both: the width first, then the height at the new scale
    };
    for (const Caso& c : casi) {
        Impianto p;
        RecordingCanvas tela({c.larghezza, c.altezza});
        p.s.DisegnaSu(c.larghezza, c.altezza, tela);
        EXPECT_DOUBLE_EQ(p.s.ScalaX, c.scala) << c.larghezza << "x" << c.altezza;
        EXPECT_DOUBLE_EQ(p.s.ScalaY, c.scala);
        EXPECT_TRUE(p.s.Disegnato);
        EXPECT_EQ(p.s.Tela, &tela);
    }

    // A fitted drawing stays as it is when painted again, also below scale 1.
    Impianto p;
    RecordingCanvas tela({200, 100});
    p.s.LarghezzaBox = 200;
    p.s.AltezzaBox = 100;
    p.s.CalcolaScala(1, 1.0);
    const double adatta = p.s.ScalaX;
    EXPECT_DOUBLE_EQ(adatta, 100.0 / 105);
    p.s.DisegnaSu(200, 100, tela);
    EXPECT_DOUBLE_EQ(p.s.ScalaX, adatta);
    // A zoom past the box comes back to the largest scale that fits.
    p.s.CalcolaScala(0, 2.0);
    p.s.DisegnaSu(200, 100, tela);
    EXPECT_DOUBLE_EQ(p.s.ScalaX, adatta);
}

TEST(SchemaScala, ExtentIsMeasuredFromTheOrigin) {
    TC_SCHEMA_BASE s;
    Costruttore k(s, false);
    // Every point at positive coordinates.
    s.AggiungiComponente(
        k.Radice(),
        ComponenteSchema::Nuovo(
            6, 1, "1", Simbolo({{5, 5}, {25, 15}}, {{SimboloLibreria::Rettangolo, 1, 2}})));
    s.LarghezzaBox = 100;
    s.AltezzaBox = 100;
    s.CalcolaScala(0, 1.0);
    EXPECT_EQ(s.LarghezzaDisegno, 25);
    EXPECT_EQ(s.AltezzaDisegno, 15);
    EXPECT_EQ(s.OffsetX, 38); // round((100 - 25) / 2) = round(37.5)
    EXPECT_EQ(s.OffsetY, 42); // round((100 - 15) / 2) = round(42.5)
}

TEST(SchemaDisegno, BackgroundThenSymbolsThenNodes) {
    UnCollettore u;
    u.s.Etichette = true;
    u.Disegna();
    const auto& ops = u.tela.Operations();
    ASSERT_GE(ops.size(), 4u);
    EXPECT_EQ(ops[0].kind, OperationKind::FillRect);
    EXPECT_EQ(ops[0].rect, (Rect{0, 0, 200, 100}));
    EXPECT_EQ(ops[0].brush, (Brush{clWhite, BrushStyle::Solid}));
    EXPECT_EQ(ops[1].kind, OperationKind::Line);
    EXPECT_EQ(ops[1].points, (std::vector<Point>{{85, 50}, {95, 50}}));
    EXPECT_EQ(ops[2].kind, OperationKind::Rectangle);
    EXPECT_EQ(ops[2].rect, (Rect{95, 45, 115, 55}));
    EXPECT_EQ(ops[3].kind, OperationKind::Text);
    EXPECT_EQ(ops[3].text, "1");
    EXPECT_EQ(ops[3].font.name, "Arial");
    EXPECT_EQ(ops[3].font.size, 8);
    EXPECT_EQ(ops[4].kind, OperationKind::Ellipse);

    // Nothing at all while drawing is suspended.
    u.s.DisegnoSospeso = true;
    u.Disegna();
    EXPECT_TRUE(u.tela.Operations().empty());
}

TEST(SchemaDisegno, PenAndBrushFollowTheState) {
    struct Caso {
        const char* nome;
        bool colori;
        bool vistaTavole;
        std::int32_t tavola;
        std::int16_t inattivo;
        std::uint8_t evidenziato, selezionato, marcato;
        Pen penna;
        BrushStyle pennello;
    };
    const std::vector<Caso> casi = {
        {"state colours off", false, true, 3, 1, 1, 1, 1, {clBlack, 1}, BrushStyle::Clear},
        {"plain", true, false, 1, 0, 0, 0, 0, {clBlack, 1}, BrushStyle::Clear},
        {"inactive", true, false, 1, 1, 0, 0, 0, {clSilver, 1}, BrushStyle::Clear},
        {"highlighted", true, false, 1, 0, 1, 0, 0, {clGreen, 2}, BrushStyle::Clear},
        {"selected wins over highlighted",
         true,
         false,
         1,
         0,
         1,
         1,
         0,
         {clRed, 2},
         BrushStyle::Clear},
        {"marked", true, false, 1, 0, 0, 0, 1, {clBlue, 1}, BrushStyle::Solid},
        {"placed, outside sheet view", true, false, 3, 0, 0, 0, 0, {clBlack, 1}, BrushStyle::Clear},
        {"sheet view, not placed", true, true, 1, 0, 0, 1, 0, {clBlue, 2}, BrushStyle::Clear},
        {"sheet view, placed, whatever its state",
         true,
         true,
         3,
         1,
         1,
         1,
         1,
         {clSilver, 1},
         BrushStyle::Clear},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        UnCollettore u;
        u.s.ColoriStato = c.colori;
        u.s.VistaTavole = c.vistaTavole;
        u.c->Tavola = c.tavola;
        u.c->Simbolo.Inattivo = c.inattivo;
        u.c->Simbolo.Evidenziato = c.evidenziato;
        u.c->Simbolo.Selezionato = c.selezionato;
        u.c->Simbolo.Marcato = c.marcato;
        u.Disegna();
        const auto linee = Di(u.tela, OperationKind::Line);
        const auto rettangoli = Di(u.tela, OperationKind::Rectangle);
        ASSERT_EQ(linee.size(), 1u);
        ASSERT_EQ(rettangoli.size(), 1u);
        EXPECT_EQ(linee[0].pen, c.penna);
        EXPECT_EQ(rettangoli[0].pen, c.penna);
        EXPECT_EQ(rettangoli[0].brush.style, c.pennello);
        EXPECT_EQ(rettangoli[0].brush.color, clWhite);
    }
}

TEST(SchemaDisegno, ManifoldLabelsWithPrefixesAndSheets) {
    struct Caso {
        bool prefisso;
        bool vistaTavole;
        std::int32_t tavola;
        const char* testo;
        bool verde;
    };
    const std::vector<Caso> casi = {
        {false, false, 1, "1", false},
        {false, false, 3, "1", false}, // the sheet shows with prefixed labels only
        {true, false, 1, "c1", false},
        {true, false, 3, "c1:T02", true},
        {true, true, 1, "c1:T00", true},
        {true, true, 3, "c1", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        UnCollettore u;
        u.s.Etichette = true;
        u.s.EtichettePrefisso = c.prefisso;
        u.s.VistaTavole = c.vistaTavole;
        u.c->Tavola = c.tavola;
        u.Disegna();
        const auto testi = Di(u.tela, OperationKind::Text);
        ASSERT_GE(testi.size(), 1u);
        const Operation& t = testi[0];
        EXPECT_EQ(t.text, c.testo);
        // Centred in the box (95, 45)-(115, 55): characters 5 wide, "E" 11 high at size 8.
        const int larghezza = static_cast<int>(t.text.size()) * 5;
        EXPECT_EQ(t.points[0], (Point{105 - platform::RoundTo<int>(larghezza / 2.0), 44}));
        EXPECT_EQ(t.font.underline, c.verde);
        EXPECT_EQ(t.font.color, c.verde ? clGreen : clBlack);
    }
}

TEST(SchemaDisegno, GeneratorAndRunLabelsOnlyWithPrefixes) {
    Impianto p;
    p.s.Intestazione.NumeroGeneratore = 3;
    p.s.Intestazione.Tavola = 1;
    p.figlio->Componenti[0]->Tavola = 1;
    p.s.Nodi[0]->Componenti[0]->Tavola = 1;
    p.s.Nodi[0]->Rami[0]->Tavola = 1;
    p.s.Etichette = true;
    RecordingCanvas tela({400, 300});
    p.s.DisegnaSu(400, 300, tela);
    EXPECT_EQ(Testi(tela), (std::vector<std::string>{"1", "2", "00", "01"}));

    p.s.EtichettePrefisso = true;
    tela.Clear();
    p.s.DisegnaSu(400, 300, tela);
    EXPECT_EQ(Testi(tela), (std::vector<std::string>{"g  4", "c1", "c2", "t  0", "00", "01"}));
    // The run's label is centred on its first line: x of the line, halfway up it.
    const Operation t = Di(tela, OperationKind::Text)[3];
    const Operation linea = Di(tela, OperationKind::Line)[3]; // generator, 2 manifolds, run
    EXPECT_EQ(linea.points[0].x, linea.points[1].x);
    EXPECT_EQ(t.points[0].x, linea.points[0].x - platform::RoundTo<int>(4 * 5 / 2.0));
}

TEST(SchemaDisegno, LabelsOffOrTooSmallLeaveSymbolsAndCircles) {
    Impianto p;
    RecordingCanvas tela({400, 300});
    p.s.DisegnaSu(400, 300, tela);
    EXPECT_TRUE(Testi(tela).empty());
    EXPECT_EQ(Di(tela, OperationKind::Ellipse).size(), 2u);
    EXPECT_EQ(Di(tela, OperationKind::Rectangle).size(), 3u);

    // At a quarter scale the fonts are round(2) and round(1.75): below MinSizeFont (3).
    p.s.Etichette = true;
    p.s.EtichettePrefisso = true;
    p.s.CalcolaScala(0, 0.25);
    tela.Clear();
    p.s.Disegna();
    EXPECT_TRUE(Testi(tela).empty());
    EXPECT_EQ(Di(tela, OperationKind::Ellipse).size(), 2u);
    EXPECT_EQ(Di(tela, OperationKind::Rectangle).size(), 3u);
}

TEST(SchemaDisegno, NodeCirclesAndNumbers) {
    Impianto p;
    p.s.Etichette = true;
    p.figlio->Numero = 123;
    RecordingCanvas tela({1000, 1000});
    p.s.DisegnaSu(1000, 1000, tela);
    ASSERT_EQ(p.s.ScalaX, 1.0);
    const auto cerchi = Di(tela, OperationKind::Ellipse);
    ASSERT_EQ(cerchi.size(), 2u);
    const Point radice = p.s.PuntoNodo(*p.s.Nodi[0]);
    EXPECT_EQ(radice, (Point{p.s.OffsetX, p.s.OffsetY}));
    EXPECT_EQ(cerchi[0].rect, (Rect{radice.x - 3, radice.y - 3, radice.x + 3, radice.y + 3}));
    EXPECT_EQ(cerchi[1].rect, (Rect{radice.x - 3, radice.y - 63, radice.x + 3, radice.y - 57}));
    EXPECT_EQ(cerchi[0].pen, (Pen{clBlack, 1}));
    EXPECT_EQ(cerchi[0].brush, (Brush{clWhite, BrushStyle::Solid}));

    // Numbers: "@#" below 100, "###" above; left edge half their width right of the centre,
    // top half an "E" above it; blue, size round(7 x scale). Characters 4 wide, "E" 9 high.
    const auto testi = Di(tela, OperationKind::Text);
    ASSERT_EQ(testi.size(), 4u);
    EXPECT_EQ(testi[2].text, "00");
    EXPECT_EQ(testi[2].points[0], (Point{radice.x + 4, radice.y - 4}));
    EXPECT_EQ(testi[2].font.color, clBlue);
    EXPECT_EQ(testi[2].font.size, 7);
    EXPECT_EQ(testi[3].text, "123");
    EXPECT_EQ(testi[3].points[0], (Point{radice.x + 6, radice.y - 60 - 4}));
}

TEST(SchemaDisegno, HighlightedAndCurrentNodeInNodeEditing) {
    Impianto p;
    p.s.ModificaNodi = true;
    p.s.ColoriStato = true;
    p.s.NodoEvidenziato = p.figlio;
    p.s.NodoCorrente = p.s.Nodi[0].get();
    RecordingCanvas tela({400, 300});
    p.s.DisegnaSu(400, 300, tela);
    const auto cerchi = Di(tela, OperationKind::Ellipse);
    ASSERT_EQ(cerchi.size(), 4u);
    const Point f = p.s.PuntoNodo(*p.figlio);
    const Point r = p.s.PuntoNodo(*p.s.Nodi[0]);
    EXPECT_EQ(cerchi[2].rect, (Rect{f.x - 3, f.y - 3, f.x + 3, f.y + 3}));
    EXPECT_EQ(cerchi[2].brush, (Brush{clGreen, BrushStyle::Solid}));
    EXPECT_EQ(cerchi[2].pen.color, clGreen);
    EXPECT_EQ(cerchi[3].rect, (Rect{r.x - 4, r.y - 4, r.x + 4, r.y + 4}));
    EXPECT_EQ(cerchi[3].brush, (Brush{clRed, BrushStyle::Solid}));

    // Without state colours, or outside node editing, no selection is drawn.
    p.s.ColoriStato = false;
    tela.Clear();
    p.s.Disegna();
    EXPECT_EQ(Di(tela, OperationKind::Ellipse).size(), 2u);
    p.s.ColoriStato = true;
    p.s.ModificaNodi = false;
    tela.Clear();
    p.s.Disegna();
    EXPECT_EQ(Di(tela, OperationKind::Ellipse).size(), 2u);
}

TEST(SchemaStati, SetAndClear) {
    Impianto p;
    auto simboli = [&] {
        std::vector<SimboloLibreria*> v{&p.s.Intestazione.Simbolo};
        for (auto& n : p.s.Nodi) {
            for (auto& c : n->Componenti) v.push_back(&c->Simbolo);
            for (auto& r : n->Rami) v.push_back(&r->Simbolo);
        }
        return v;
    };
    p.s.ImpostaStati(5, 1, 0);
    for (const SimboloLibreria* s : simboli()) {
        EXPECT_EQ(s->Evidenziato, 1);
        EXPECT_EQ(s->Selezionato, 1);
        EXPECT_EQ(s->Marcato, 1);
        EXPECT_EQ(s->Inattivo, 0);
    }
    for (const auto& n : p.s.Nodi) EXPECT_EQ(n->Visitato, 1);

    p.s.ImpostaStati(2, 0, -7);
    for (const SimboloLibreria* s : simboli()) EXPECT_EQ(s->Inattivo, -7);
    p.s.AzzeraStati(3);
    p.s.AzzeraStati(2);
    for (const SimboloLibreria* s : simboli()) {
        EXPECT_EQ(s->Selezionato, 0);
        EXPECT_EQ(s->Evidenziato, 1);
        EXPECT_EQ(s->Inattivo, 0);
    }
    for (const auto& n : p.s.Nodi) EXPECT_EQ(n->Visitato, 1); // only kinds 0 and 5 touch them
    p.s.ImpostaStati(0, 2, 0);
    for (const auto& n : p.s.Nodi) EXPECT_EQ(n->Visitato, 2);
    p.s.AzzeraStati(5);
    for (const SimboloLibreria* s : simboli()) EXPECT_EQ(s->Evidenziato, 0);
    for (const auto& n : p.s.Nodi) EXPECT_EQ(n->Visitato, 0);
}

TEST(SchemaHitTest, FirstElementInOrderWins) {
    Impianto p;
    RecordingCanvas tela({1000, 1000});
    p.s.DisegnaSu(1000, 1000, tela);
    const Point r = p.s.PuntoNodo(*p.s.Nodi[0]);
    using E = TC_SCHEMA_BASE::ElementoTrovato;
    NodoSchema* radice = p.s.Nodi[0].get();

    struct Caso {
        const char* nome;
        Point punto;
        E atteso;
    };
    const std::vector<Caso> casi = {
        // The node lies on the generator's line, the manifold's line and the run's line.
        {"generator over everything", r, {1, nullptr, 0}},
        {"inside the generator's box", {r.x - 10, r.y + 30}, {1, nullptr, 0}},
        {"manifold box, edges included", {r.x + 30, r.y - 5}, {2, radice, 1}},
        {"the run alone", {r.x, r.y - 30}, {3, radice, 1}},
        // The child node lies on the root's run and on the child's manifold line.
        {"earlier node over later node", {r.x, r.y - 60}, {3, radice, 1}},
        {"later node's manifold", {r.x + 20, r.y - 60}, {2, p.figlio, 1}},
        {"nothing", {r.x + 31, r.y}, {}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(p.s.ElementoInPunto(c.punto.x, c.punto.y), c.atteso) << c.nome;

    // Without the generator, at the node the manifold wins over the run.
    p.s.Intestazione.Simbolo = SimboloLibreria();
    EXPECT_EQ(p.s.ElementoInPunto(r.x, r.y), (E{2, radice, 1}));

    // Nodes: the 7 x 7 square around the screen position, in list order.
    EXPECT_EQ(p.s.NodoInPunto(r.x + 3, r.y - 3), radice);
    EXPECT_EQ(p.s.NodoInPunto(r.x + 4, r.y), nullptr);
    EXPECT_EQ(p.s.NodoInPunto(r.x, r.y - 57), p.figlio);
    EXPECT_EQ(p.s.NodoInPunto(r.x, r.y - 30), nullptr);
}
