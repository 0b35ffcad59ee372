// Picking and editing through the painting control, on a manifold of the shipped gallery (a
// rake of two branches: terminals 101 and 102 at (-10, -60) and (10, -60), their pipes 1 and
// 2 from the terminals down to the body 100 at the origin, the trunk 14 to the boiler-side
// reference 114 at (0, 30)) and on small drawings of their own.

#include "drawing/PaintVettoriale.h"

#include "Costruttori.h"
#include "SuperficieRegistrata.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using namespace platform;

namespace {

// The path starts from the executable's own directory, so the working directory of the test run
// does not matter. Nothing is put between the two parts, so the directory must come back with its
// trailing separator.
std::string Galleria() {
    return ExecutableDirectory() + "../bin/Archivi/GalleriaSimboli.brn";
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would end only the helper and the test would run on without a drawing.
#define RICHIEDI_GALLERIA()                                                                        \
    if (!FileExists(Galleria())) GTEST_SKIP() << "galleria non costruita: " << Galleria()

// Fixture that loads the rake and paints it once, so that a test can turn model points into pixels
// straight away. Without the gallery the model stays unloaded, which is why each test on it begins
// with RICHIEDI_GALLERIA, before the first call of M.
struct Rastrello : ::testing::Test {
    TPaintVettoriale p;
    SuperficieRegistrata s;
    // A reference into p, so p has to be declared first: members are initialised in the order of
    // declaration.
    TC_VETTORIALE& v = p.Modello();

    void SetUp() override {
        // A plain return leaves the skipping to the test body. The assertions below would
        // otherwise report a missing gallery as a failure.
        if (!FileExists(Galleria())) return;
        p.ImpostaSuperficie(&s);
        p.ImpostaDimensioni(400, 400);
        s.Ridimensiona({400, 400});
        p.SetNomeFileGal(Galleria());
        p.CaricaDisegno(35);
        ASSERT_TRUE(p.MioMetaCaricato());
        // The circuits are linked before the painting, and the painting comes last because A needs
        // the scale and centre it leaves behind. The fit takes the smaller of the two ratios: 360
        // / 96 = 3.75 against 360 / 34, about 10.6.
        v.ImpostaCircuiti(3, 100, 114);
        v.AssociaDerivazioni(3, 0);
        p.Disegna(TPaintVettoriale::kTuttiLivelli);
        // Extents 34 x 96 units in 360 x 360 pixels.
        ASSERT_DOUBLE_EQ(p.FScalaX, 3.75);
    }
    // Dereferences the search result unchecked, so the number must exist in the drawing.
    TMolecolaRec& M(std::int32_t numero) { return *v.CercaMolecola(numero, 0); }
    // The pixel of a point of a molecule.
    Point A(const TMolecolaRec& m, double x, double y) {
        // x and y are relative to the molecule, whose own position is added before the conversion.
        // The result holds for the current zoom and molecule position only, so it must be asked
        // for again after either changes.
        Point q;
        p.ModelloASchermo(m.X + x, m.Y + y, q.x, q.y);
        return q;
    }
    // The first entity of a pipe molecule is its double line; its vertices are in the molecule's
    // own coordinates, not in those of the drawing.
    TEntitaRec& Tubo(std::int32_t numero) { return M(numero).Entita.front(); }
};

TEST_F(Rastrello, EachPickModeFindsItsKindOfElement) {
    RICHIEDI_GALLERIA();
    struct Caso {
        int modo;
        Point punto;
        bool trovato;
        std::int32_t molecola;
        bool conVertice;
    };
    const Point centroTerminale = A(M(101), 0, 0);
    const Point riferimento = A(M(114), 0, 0);
    // The second vertex of pipe 1, where the pipe bends towards the body. It lies far enough from
    // terminal 101 for the two points never to compete for the same pick.
    const Point gomito = A(M(1), -10, -8);
    // Mode 3 appears with both outcomes: on the terminal it gives a molecule without a vertex, on
    // the bend a molecule with its vertex. Mode 4 takes the bend but not the terminal, and modes 1
    // and 2 take the reference 114.
    for (const Caso& c :
         {Caso{1, riferimento, true, 114, false}, Caso{2, riferimento, true, 114, false},
          Caso{1, centroTerminale, false, 0, false}, Caso{3, centroTerminale, true, 101, false},
          Caso{3, gomito, true, 1, true}, Caso{4, gomito, true, 1, true},
          Caso{4, centroTerminale, false, 0, false}, Caso{5, gomito, false, 0, false}}) {
        SCOPED_TRACE(c.modo);
        // Clears what the previous case picked, so that neither the null check after a miss nor
        // the checks after a hit can be met by an old selection.
        v.AnnullaSelezione();
        p.FModoPick = static_cast<std::uint8_t>(c.modo);
        EXPECT_EQ(p.SelezionaInPunto(c.punto.x, c.punto.y, 0), c.trovato);
        if (!c.trovato) {
            EXPECT_EQ(v.MolecolaSelezionata, nullptr);
            continue;
        }
        ASSERT_NE(v.MolecolaSelezionata, nullptr);
        EXPECT_EQ(v.MolecolaSelezionata->Numero, c.molecola);
        EXPECT_EQ(v.VerticeSelezionato != nullptr, c.conVertice);
        if (c.conVertice) {
            // Compares addresses, not coordinates: the selection must point at the vertex inside
            // the model, since later edits go through that pointer.
            EXPECT_EQ(v.VerticeSelezionato, &*std::next(Tubo(1).Vertici.begin()));
        }
    }
}

TEST_F(Rastrello, TheSelectModeKeepsItsResultAndSetsTheCursor) {
    RICHIEDI_GALLERIA();
    const Point centro = A(M(102), 0, 0);
    // Counted after the painting done in SetUp, so only the repaints caused by the picks below
    // show in the difference.
    const int pitture = s.pitture;
    EXPECT_TRUE(p.SelezionaInPunto(centro.x, centro.y, 0));
    EXPECT_EQ(p.FUltimoPick, TPaintVettoriale::kSimbolo);
    EXPECT_EQ(s.cursore, CursoreVettoriale::SpostaTutto);
    EXPECT_EQ(s.pitture, pitture + 1); // the current layer is repainted with the marks
    // An empty corner of the control. The third argument decides the cursor after a miss: 9 gives
    // the I-beam, 0 the default one. Neither miss repaints, so the count stays one above the
    // start.
    EXPECT_FALSE(p.SelezionaInPunto(395, 5, 9));
    EXPECT_EQ(p.FUltimoPick, TPaintVettoriale::kNiente);
    EXPECT_EQ(s.cursore, CursoreVettoriale::IBeam);
    EXPECT_FALSE(p.SelezionaInPunto(395, 5, 0));
    EXPECT_EQ(s.cursore, CursoreVettoriale::Predefinito);
    EXPECT_EQ(s.pitture, pitture + 1);
}

TEST_F(Rastrello, ATransparentLineIsPickedAtHalfTheToleranceOfAPipeVertex) {
    RICHIEDI_GALLERIA();
    v.AttacchiVisibili = 1;
    // Painted again after the attachments are made visible and before anything is picked, so that
    // the picks work on the state just set.
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    // Half sizes: round(1.75 x 3.75) = 7 for pipe vertices, round(1.75 x 3.75 / 2) = 3 here.
    const Point attacco = A(M(100), 0, 3);
    const Point gomito = A(M(1), -10, -8);
    // Five pixels lie outside the half size of 3, and three pixels lie exactly on it and still
    // count. For the pipe vertex below, 5 is within 7 and 8 is not.
    EXPECT_EQ(p.CercaElemento(attacco.x + 5, attacco.y, 0), TPaintVettoriale::kNiente);
    EXPECT_EQ(p.CercaElemento(attacco.x + 3, attacco.y, 0), TPaintVettoriale::kVertice);
    EXPECT_EQ(v.EntitaSelezionata->Tipo, TipoEntita::LineaTrasparente);
    EXPECT_EQ(v.MolecolaSelezionata->Numero, 100);
    EXPECT_EQ(p.CercaElemento(gomito.x + 5, gomito.y, 0), TPaintVettoriale::kVertice);
    EXPECT_EQ(v.EntitaSelezionata->Tipo, TipoEntita::LineaDoppia);
    EXPECT_EQ(p.CercaElemento(gomito.x + 8, gomito.y, 0), TPaintVettoriale::kNiente);
}

TEST_F(Rastrello, DraggingAPipeStartMovesItsTerminalAndBothValves) {
    RICHIEDI_GALLERIA();
    // The drag looks for its vertex in the selected molecule, so the selection is set by hand
    // before the press. InizioTrascinamento then raises FTrascinaVertice and selects the vertex
    // under the pixel.
    v.MolecolaSelezionata = &M(1);
    const Point inizio = A(M(1), -10, -57);
    p.InizioTrascinamento(inizio.x, inizio.y);
    ASSERT_TRUE(p.FTrascinaVertice);
    ASSERT_EQ(v.VerticeSelezionato, &Tubo(1).Vertici.front());
    double dx = 0, dy = 0;
    bool primo = false;
    // 15 and -30 pixels at 3.75 pixels a unit.
    p.TrascinaVertice(inizio.x + 15, inizio.y - 30, dy, dx, primo);
    EXPECT_TRUE(primo);
    // The vertex lands on the pixel: within a pixel of (4, -8) units.
    EXPECT_NEAR(dx, 4, 1 / 3.75);
    EXPECT_NEAR(dy, -8, 1 / 3.75);
    // From here on the checks use the shift the call reported, not the nominal 4 and -8. Rounding
    // to the pixel then drops out, and the terminal and valves must follow by exactly what the
    // vertex moved.
    EXPECT_DOUBLE_EQ(Tubo(1).Vertici.front().X, -10 + dx);
    EXPECT_DOUBLE_EQ(Tubo(1).Vertici.front().Y, -57 + dy);
    // The terminal and its two valves start at different heights, -60 and -52, and each keeps its
    // own offset from the pipe start.
    for (std::int32_t n : {101, 201, -201}) {
        SCOPED_TRACE(n);
        EXPECT_DOUBLE_EQ(M(n).X, -10 + dx);
    }
    EXPECT_DOUBLE_EQ(M(101).Y, -60 + dy);
    EXPECT_DOUBLE_EQ(M(201).Y, -52 + dy);
    EXPECT_DOUBLE_EQ(M(-201).Y, -52 + dy);
    EXPECT_DOUBLE_EQ(M(102).X, 10); // the other circuit stays
    const double terminaleX = M(101).X;
    // Any other vertex moves alone.
    const Point gomito = A(M(1), -10, -8);
    p.InizioTrascinamento(gomito.x, gomito.y);
    p.TrascinaVertice(gomito.x + 15, gomito.y, dy, dx, primo);
    // primo was left true by the first drag, so false here shows that the call writes it for every
    // vertex and does not merely raise it.
    EXPECT_FALSE(primo);
    EXPECT_NEAR(std::next(Tubo(1).Vertici.begin())->X, -6, 1 / 3.75);
    EXPECT_DOUBLE_EQ(M(101).X, terminaleX);
}

TEST_F(Rastrello, TheFirstVertexIsNeverDeleted) {
    RICHIEDI_GALLERIA();
    v.MolecolaSelezionata = &M(1);
    v.EntitaSelezionata = &Tubo(1);
    v.VerticeSelezionato = &Tubo(1).Vertici.front();
    // A value that no call here returns, so the -1 after the refusal proves that the index is
    // written on failure too.
    int indice = 7;
    EXPECT_FALSE(p.CancellaVertice(indice));
    EXPECT_EQ(indice, -1);
    EXPECT_EQ(Tubo(1).Vertici.size(), 3u);
    v.VerticeSelezionato = &*std::next(Tubo(1).Vertici.begin());
    EXPECT_TRUE(p.CancellaVertice(indice));
    EXPECT_EQ(indice, 1);
    EXPECT_EQ(Tubo(1).Vertici.size(), 2u);
    // The deleted vertex no longer exists, so the selection pointing at it must be dropped. With
    // nothing selected the next call has no vertex to delete and returns false.
    EXPECT_EQ(v.VerticeSelezionato, nullptr);
    EXPECT_FALSE(p.CancellaVertice(indice));
}

TEST_F(Rastrello, AVertexIsInsertedOnlyWhereASegmentHoldsThePoint) {
    RICHIEDI_GALLERIA();
    v.MolecolaSelezionata = &M(1);
    v.EntitaSelezionata = &Tubo(1);
    TVerticeRec* nuovo = nullptr;
    int indice = 0;
    // Far from every segment: nothing.
    p.FPuntoInserimentoX = 395;
    p.FPuntoInserimentoY = 395;
    EXPECT_FALSE(p.InserisciVertice(nuovo, indice));
    EXPECT_EQ(nuovo, nullptr);
    EXPECT_EQ(indice, -1);
    EXPECT_EQ(Tubo(1).Vertici.size(), 3u);
    // On the first segment, from (-10, -57) to (-10, -8).
    const Point q = A(M(1), -10, -30);
    p.FPuntoInserimentoX = q.x;
    p.FPuntoInserimentoY = q.y;
    ASSERT_TRUE(p.InserisciVertice(nuovo, indice));
    // The index is the place of the new vertex in the list: 1 puts it between the old first and
    // second.
    EXPECT_EQ(indice, 1);
    ASSERT_EQ(Tubo(1).Vertici.size(), 4u);
    EXPECT_EQ(&*std::next(Tubo(1).Vertici.begin()), nuovo);
    EXPECT_NEAR(nuovo->X, -10, 0.3);
    // The vertex goes to the middle of the segment and not to the point asked for: (-57 - 8) / 2 =
    // -32.5, although the pixel was that of -30. The point only chooses the segment.
    EXPECT_NEAR(nuovo->Y, -32.5, 0.3);
    // Between the last vertex and where the pipe meets the body (-2, -3): appended.
    const Point r = A(M(1), -2, -5);
    p.FPuntoInserimentoX = r.x;
    p.FPuntoInserimentoY = r.y;
    ASSERT_TRUE(p.InserisciVertice(nuovo, indice));
    // The pipe has four vertices by now, at places 0 to 3, so an appended one gets place 4.
    EXPECT_EQ(indice, 4);
    EXPECT_EQ(&Tubo(1).Vertici.back(), nuovo);
}

TEST_F(Rastrello, RotatingATerminalTurnsItsValvesToo) {
    RICHIEDI_GALLERIA();
    v.MolecolaSelezionata = &M(101);
    const double primaX = M(101).Entita.front().Vertici.front().X;
    // An angle of -1 is no rotation: the outline must stay exactly as it was.
    p.RuotaTerminale(-1);
    EXPECT_DOUBLE_EQ(M(101).Entita.front().Vertici.front().X, primaX);
    p.RuotaTerminale(90);
    EXPECT_NE(M(101).Entita.front().Vertici.front().X, primaX);
    // The valve's square (-2, -2)..: turned a quarter.
    EXPECT_NEAR(std::abs(M(201).Entita.front().Vertici.front().X), 2, 1e-9);
    const double valvola = M(-201).Entita.front().Vertici.front().Y;
    // The selection is still terminal 101, and the valve is reached through it. Mirroring changes
    // the sign of the y coordinates in the valve's own frame and leaves its position alone.
    p.SpecchiaValvola();
    EXPECT_NEAR(M(-201).Entita.front().Vertici.front().Y, -valvola, 1e-9);
}

TEST_F(Rastrello, WindowZoomTakesEitherDragDirectionAlikeAndAClickAsThirtyTwoPixels) {
    RICHIEDI_GALLERIA();
    struct Risultato {
        double scala;
        std::int32_t centroX, centroY;
    };
    // Each run first goes back to the fitted view with no offset, so the windows are all measured
    // at the same 3.75 pixels a unit and their results can be compared. Without b there is no
    // mouse move between press and release, which makes it a click.
    auto zoom = [&](Point a, std::optional<Point> b) {
        p.FRiadatta = true;
        p.SetScostaX(0);
        p.SetScostaY(0);
        p.ImpostaZoomSenzaRidisegno(1);
        p.Disegna(TPaintVettoriale::kTuttiLivelli);
        p.InizioFinestra(a.x, a.y);
        if (b) p.AggiornaFinestra(b->x, b->y);
        p.FineZoomFinestra(0, 0);
        EXPECT_FALSE(p.FZoomFinestra);
        EXPECT_FALSE(p.ElasticoVisibile());
        return Risultato{p.FScalaX, p.FCentroX, p.FCentroY};
    };
    const Risultato avanti = zoom({100, 120}, Point{220, 180});
    const Risultato indietro = zoom({220, 180}, Point{100, 120});
    EXPECT_DOUBLE_EQ(avanti.scala, indietro.scala);
    EXPECT_EQ(avanti.centroX, indietro.centroX);
    EXPECT_EQ(avanti.centroY, indietro.centroY);
    // 120 x 60 pixels into 360 x 360: three times the scale.
    EXPECT_DOUBLE_EQ(avanti.scala, 3.75 * 3);
    EXPECT_DOUBLE_EQ(p.Zoom(), avanti.scala);
    // A click: the 32 x 32 square below and right of it comes to the middle.
    zoom({0, 0}, Point{1, 1}); // back to the fit
    double cx = 0, cy = 0;
    // (116, 136) is the middle of the 32 pixel square starting at (100, 120). It is converted
    // before the click, because the zoom changes what every pixel stands for.
    p.SchermoAModello(116, 136, cx, cy);
    const Risultato clic = zoom({100, 120}, std::nullopt);
    EXPECT_DOUBLE_EQ(clic.scala, 3.75 * 360 / 32);
    double mx = 0, my = 0;
    // (200, 200) is the centre of the 400 x 400 control. The model point that was in the middle of
    // the square must be here now, within one pixel at the new scale.
    p.SchermoAModello(200, 200, mx, my);
    EXPECT_NEAR(mx, cx, 1 / clic.scala);
    EXPECT_NEAR(my, cy, 1 / clic.scala);
    // A window of 4 pixels is dropped without painting.
    zoom({0, 0}, Point{1, 1}); // back to the fit
    const int pitture = s.pitture;
    const double scala = p.FScalaX;
    p.InizioFinestra(100, 100);
    // Only the width is too small, 4 pixels against a height of 40, and that alone is enough to
    // drop the window. The zoom mode still ends.
    p.AggiornaFinestra(104, 140);
    p.FineZoomFinestra(0, 0);
    EXPECT_EQ(s.pitture, pitture);
    EXPECT_DOUBLE_EQ(p.FScalaX, scala);
    EXPECT_FALSE(p.FZoomFinestra);
}

TEST_F(Rastrello, DynamicZoomFollowsTheMouseAndNeverReachesZero) {
    RICHIEDI_GALLERIA();
    const double inizio = p.Zoom();
    p.InizioZoomDinamico(200, 200);
    // The flag is raised again before each step of the test, here and in the loop.
    p.FRiadatta = true;
    p.ZoomDinamico(200, 100); // up by 100: x 1.1
    EXPECT_NEAR(p.Zoom(), inizio * 1.1, 1e-9);
    EXPECT_NEAR(p.FScalaX, p.Zoom(), 1e-9);
    for (int i = 0; i < 20; ++i) {
        p.FRiadatta = true;
        // Each step goes 5000 pixels further down. At the rate seen above, a tenth for 100 pixels,
        // a single one would take off five times the zoom and turn it negative, so the zoom has to
        // be held above zero.
        p.ZoomDinamico(200, 100 + 5000 * (i + 1)); // far down
    }
    EXPECT_GT(p.Zoom(), 0);
    EXPECT_GT(p.FScalaX, 0);
    double mx = 0, my = 0;
    // The conversion back to the model divides by the scale, so a scale of zero would show here as
    // a failure or as a value that is not finite.
    ASSERT_TRUE(p.SchermoAModello(10, 10, mx, my));
    EXPECT_TRUE(std::isfinite(mx));
}

TEST_F(Rastrello, MovingTheManifoldStretchesThePipesFromTheirTerminals) {
    RICHIEDI_GALLERIA();
    v.MolecolaSelezionata = &M(100);
    v.TuboRigido = 0;
    // 15 pixels right: 4 units. Terminals and labels stay; the body and the pipe molecules
    // move, and the pipes keep their start where it was and stretch towards the body.
    p.SpostaSelezione(15, 0);
    EXPECT_DOUBLE_EQ(M(100).X, 4);
    EXPECT_DOUBLE_EQ(M(101).X, -10);
    EXPECT_DOUBLE_EQ(M(201).X, -10);
    // The pipe molecule moves as well, so a vertex's own X says nothing on its own. The first
    // vertex stays at -10 in the drawing although its molecule has moved by 4.
    auto assoluta = [&](int k) { return M(1).X + std::next(Tubo(1).Vertici.begin(), k)->X; };
    EXPECT_DOUBLE_EQ(assoluta(0), -10);
    // Walking back from the last vertex the weights are 1/3 and 2/3 of the pull back.
    EXPECT_DOUBLE_EQ(assoluta(1), -10 + 4 - 4 * 2.0 / 3);
    EXPECT_DOUBLE_EQ(assoluta(2), -2 + 4 - 4 * 1.0 / 3);
}

TEST_F(Rastrello, NoLayerHoldsAPointOutsideEveryLayer) {
    RICHIEDI_GALLERIA();
    // Starts away from zero, so the 0 after a miss is known to come from the call.
    int livello = 9;
    EXPECT_FALSE(p.LivelloInPunto(200, 200, livello)); // layer 0 does not count
    EXPECT_EQ(livello, 0);
    // The extents are written directly and no painting follows: the view keeps its scale, and the
    // pixels computed below stay valid.
    v.LivelloMassimo = 2;
    v.EstensioniLivelli[2].MinX = -5;
    v.EstensioniLivelli[2].MaxX = 5;
    v.EstensioniLivelli[2].MinY = -5;
    v.EstensioniLivelli[2].MaxY = 5;
    const Point dentro = A(M(100), 3, 0);
    EXPECT_TRUE(p.LivelloInPunto(dentro.x, dentro.y, livello));
    EXPECT_EQ(livello, 2);
    EXPECT_FALSE(p.LivelloInPunto(5, 5, livello));
    EXPECT_EQ(livello, 0);
}

// A pipe of six vertices in layer 1 at scale 2.
struct Tubo6 : ::testing::Test {
    TPaintVettoriale p;
    TC_VETTORIALE& v = p.Modello();
    TMolecolaRec* m = nullptr;

    void SetUp() override {
        p.ImpostaDimensioni(200, 200);
        p.SetMioMetaCaricato(true);
        // No refit and a fixed scale, so the painting below keeps the zoom of 2 whatever the
        // extents of the pipe are.
        p.FRiadatta = false;
        p.FScalaFissa = true;
        p.ImpostaZoomSenzaRidisegno(2);
        SuperficieRegistrata s;
        p.ImpostaSuperficie(&s);
        v.LivelloMassimo = 1;
        v.LivelloCorrente = 1;
        v.EstensioniLivelli[1].Riferimento = v.AggiungiMolecola(1, NuovaMolecola(0, 0, 100));
        m = v.AggiungiMolecola(1, NuovaMolecola(0, 0, 1));
        m->Ruolo = RuoloMolecola::FineCircuito;
        TEntitaRec e = NuovaEntita(TipoEntita::LineaDoppia,
                                   {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}});
        // Done while e is still whole: the next line moves it into the molecule, and e must not be
        // used after that.
        TC_VETTORIALE::InizializzaLineaDoppia(&e);
        TC_VETTORIALE::AggiungiEntita(*m, std::move(e));
        p.Disegna(TPaintVettoriale::kTuttiLivelli);
        // s is local to SetUp, so the control must let go of it before the function returns, or it
        // would keep a pointer to a destroyed surface.
        p.ImpostaSuperficie(nullptr);
        v.MolecolaSelezionata = m;
        // The model's origin is in the middle of the 200 x 200 control, so pixel (100, 100) is the
        // first vertex of the pipe. The tests then only have to move the mouse.
        p.InizioTrascinamento(100, 100);
        ASSERT_TRUE(p.FTrascinaVertice);
    }
    // The pipe lies along y = 0 and the tests drag straight down, so each height is the share of
    // the pull that its vertex received.
    std::vector<double> Y() const {
        std::vector<double> y;
        for (const TVerticeRec& vr : m->Entita.front().Vertici) y.push_back(vr.Y);
        return y;
    }
};

TEST_F(Tubo6, WithFollowCountThreeTheNextThreeVerticesFollowLessAndLess) {
    v.VerticiTrascinati = 3;
    v.TuboRigido = 0;
    double dx = 0, dy = 0;
    bool primo = false;
    // 12 pixels at scale 2 make 6 units. The dragged vertex takes them all, the next three take 5,
    // 4 and 3, and the last two are past the follow count and stay at 0.
    p.TrascinaVertice(100, 112, dy, dx, primo); // 6 units down
    ASSERT_TRUE(primo);
    EXPECT_EQ(Y(), (std::vector<double>{6, 6 * 5.0 / 6, 6 * 4.0 / 6, 6 * 3.0 / 6, 0, 0}));
}

TEST_F(Tubo6, OnARigidPipeTheyFollowInFull) {
    v.VerticiTrascinati = 3;
    v.TuboRigido = 1;
    double dx = 0, dy = 0;
    bool primo = false;
    p.TrascinaVertice(100, 112, dy, dx, primo);
    EXPECT_EQ(Y(), (std::vector<double>{6, 6, 6, 6, 0, 0}));
}

} // namespace

namespace {

// A plain drawing at scale 2 with the model's origin at (100, 100), in layer 1.
struct Scala2 : ::testing::Test {
    TPaintVettoriale p;
    TC_VETTORIALE& v = p.Modello();

    void SetUp() override {
        p.ImpostaDimensioni(200, 200);
        p.SetMioMetaCaricato(true);
        p.FRiadatta = false;
        p.FScalaFissa = true;
        p.ImpostaZoomSenzaRidisegno(2);
        v.LivelloMassimo = 1;
        v.LivelloCorrente = 1;
        Dipingi();
    }
    // The surface lives only for this one painting and is detached again before it goes out of
    // scope. What remains is the view, which is all the pixel conversions need.
    void Dipingi() {
        SuperficieRegistrata s;
        p.ImpostaSuperficie(&s);
        p.Disegna(TPaintVettoriale::kTuttiLivelli);
        p.ImpostaSuperficie(nullptr);
    }
    TMolecolaRec* Molecola(double x, double y, std::int32_t numero,
                           std::uint8_t ruolo = RuoloMolecola::Semplice) {
        // The pointer leads into the model and is kept by the tests while they add more molecules.
        TMolecolaRec* m = v.AggiungiMolecola(1, NuovaMolecola(x, y, numero));
        m->Ruolo = ruolo;
        return m;
    }
};

// A pipe drawn as a rectangle with eight handles: the corners (odd places) stand for the
// polygon's vertices, the others sit halfway.
TEST_F(Scala2, AHandleOfAPipeIsPickedAndDraggedWithItsNeighbours) {
    TMolecolaRec* tubo = Molecola(0, 0, 7, 9);
    TEntitaRec* poligono = TC_VETTORIALE::AggiungiEntita(
        *tubo, NuovaEntita(TipoEntita::Poligono, {{0, 0}, {20, 0}, {20, 10}, {0, 10}}));
    std::vector<TVerticeRec*> vertici;
    for (TVerticeRec& vr : poligono->Vertici) vertici.push_back(&vr);
    const double hx[] = {0, 10, 20, 20, 20, 10, 0, 0};
    const double hy[] = {0, 0, 0, 5, 10, 10, 10, 5};
    std::vector<TManigliaRec*> h;
    for (int i = 0; i < 8; ++i) {
        TManigliaRec r;
        r.X = hx[i];
        r.Y = hy[i];
        r.Tipo = 6;
        // Corners come at even i: 0, 2, 4 and 6 stand for vertices 0 to 3. The halfway handles
        // have no vertex of their own.
        r.Vertice = i % 2 == 0 ? vertici[static_cast<std::size_t>(i / 2)] : nullptr;
        tubo->Maniglie.push_back(r);
        // These addresses are used after further handles have been added, so the container must
        // keep its elements in place as it grows.
        h.push_back(&tubo->Maniglie.back());
    }
    for (int i = 0; i < 8; ++i) {
        // The handles form a closed ring, which is how a moved corner reaches the halfway handles
        // on both sides. Adding 7 modulo 8 steps back by one without going negative: the one
        // before 0 is 7.
        h[static_cast<std::size_t>(i)]->Successiva = h[static_cast<std::size_t>((i + 1) % 8)];
        h[static_cast<std::size_t>(i)]->Precedente = h[static_cast<std::size_t>((i + 7) % 8)];
    }
    // Corner (20, 0) at pixel (140, 100).
    EXPECT_EQ(p.CercaElemento(142, 98, 0), TPaintVettoriale::kManiglia);
    EXPECT_EQ(v.MolecolaSelezionata, tubo);
    EXPECT_EQ(v.VerticeSelezionato, vertici[1]);
    double dx = 0, dy = 0;
    // Pixel (150, 90) is the point ((150 - 100) / 2, (90 - 100) / 2) = (25, -5), and the corner
    // started from (20, 0).
    p.TrascinaSegmento(150, 90, dy, dx); // 5 units right, 5 up
    EXPECT_DOUBLE_EQ(dx, 5);
    EXPECT_DOUBLE_EQ(dy, -5);
    EXPECT_DOUBLE_EQ(vertici[1]->X, 25);
    EXPECT_DOUBLE_EQ(vertici[1]->Y, -5);
    EXPECT_DOUBLE_EQ(vertici[0]->X, 0); // the other corners stay
    // The handles halfway, between their neighbours again.
    EXPECT_DOUBLE_EQ(h[1]->X, 12.5);
    EXPECT_DOUBLE_EQ(h[1]->Y, -2.5);
    EXPECT_DOUBLE_EQ(h[3]->X, 22.5);
    EXPECT_DOUBLE_EQ(h[3]->Y, 2.5);
    // A handle bound to y follows only the mouse's height.
    h[2]->Tipo = 0;
    // The mouse is far to the right, but only its height counts: (80 - 100) / 2 = -10, which is 5
    // above the -5 reached before.
    p.TrascinaSegmento(300, 80, dy, dx);
    EXPECT_DOUBLE_EQ(dx, 0);
    EXPECT_DOUBLE_EQ(dy, -5);
    EXPECT_DOUBLE_EQ(vertici[1]->X, 25);
    EXPECT_DOUBLE_EQ(vertici[1]->Y, -10);
    // Without a picked handle nothing moves.
    tubo->Maniglie.clear();
    p.TrascinaSegmento(0, 0, dy, dx);
    EXPECT_EQ(dx, 0);
    EXPECT_DOUBLE_EQ(vertici[1]->Y, -10);
}

TEST_F(Scala2, MovingMoleculesByPixels) {
    TMolecolaRec* corpo = Molecola(0, 0, 100, RuoloMolecola::Collettore);
    TMolecolaRec* riferimento = Molecola(0, 10, 114, RuoloMolecola::SecondoRiferimento);
    TMolecolaRec* tronco = Molecola(0, 0, 14, RuoloMolecola::FineCircuito);
    TC_VETTORIALE::AggiungiEntita(*tronco, NuovaEntita(TipoEntita::LineaDoppia, {{0, 10}, {0, 2}}));
    // Mode 1: all but 114, and the trunk's start stays where it was.
    p.SpostaMolecole(10, -4, 1);
    EXPECT_DOUBLE_EQ(corpo->X, 5);
    EXPECT_DOUBLE_EQ(corpo->Y, -2);
    EXPECT_DOUBLE_EQ(riferimento->X, 0);
    // The start is checked as molecule position plus own coordinate, since it is the place in the
    // drawing that must hold still, however the shift is divided between the two.
    EXPECT_DOUBLE_EQ(tronco->X + tronco->Entita.front().Vertici.front().X, 0);
    EXPECT_DOUBLE_EQ(tronco->Y + tronco->Entita.front().Vertici.front().Y, 10);
    // Mode 2: all but 100.
    p.SpostaMolecole(10, 0, 2);
    EXPECT_DOUBLE_EQ(corpo->X, 5);
    EXPECT_DOUBLE_EQ(riferimento->X, 5);
    // A layer, and every layer from 1 up.
    p.TraslaLivello(1, -10, 20);
    // The shift of (-10, 20) pixels is (-5, 10) units, taking the body from (5, -2) to (0, 8). The
    // next call adds one unit on each axis.
    EXPECT_DOUBLE_EQ(corpo->X, 0);
    EXPECT_DOUBLE_EQ(corpo->Y, 8);
    p.TraslaTuttiLivelli(2, 2);
    EXPECT_DOUBLE_EQ(corpo->X, 1);
    EXPECT_DOUBLE_EQ(corpo->Y, 9);
}

TEST_F(Scala2, AMovedTerminalTakesItsPipeStartAndValves) {
    // The slot ties terminal 101 to pipe 1. Without that link moving the terminal could not find
    // the pipe to pull, so the assertion below checks it before the move is tried.
    v.SlotCircuiti[1].NumeroTerminale = 101;
    v.SlotCircuiti[1].NumeroFine = 1;
    TMolecolaRec* terminale = Molecola(-10, -60, 101, RuoloMolecola::Terminale);
    TMolecolaRec* fine = Molecola(0, 0, 1, RuoloMolecola::FineCircuito);
    TC_VETTORIALE::AggiungiEntita(*fine,
                                  NuovaEntita(TipoEntita::LineaDoppia, {{-10, -57}, {-10, -8}}));
    TMolecolaRec* valvola = Molecola(-10, -52, 201);
    TMolecolaRec* detentore = Molecola(-10, -52, -201);
    v.ImpostaCircuiti(2, 100, 114);
    ASSERT_EQ(v.CercaFineCircuito(101), fine);
    v.MolecolaSelezionata = terminale;
    // 6 and -2 pixels are 3 and -1 units, so the terminal goes from (-10, -60) to (-7, -61). Only
    // the pipe's first vertex follows; its far end stays at -10.
    p.SpostaSelezione(6, -2);
    EXPECT_DOUBLE_EQ(terminale->X, -7);
    EXPECT_DOUBLE_EQ(terminale->Y, -61);
    EXPECT_DOUBLE_EQ(fine->Entita.front().Vertici.front().X, -7);
    EXPECT_DOUBLE_EQ(fine->Entita.front().Vertici.back().X, -10);
    for (const TMolecolaRec* m : {valvola, detentore}) {
        EXPECT_DOUBLE_EQ(m->X, -7);
        EXPECT_DOUBLE_EQ(m->Y, -53);
    }
}

} // namespace
