// The 3D surface: the view settings and the projection, worked by hand, and the 3D picture of
// a shipped gallery manifold on a recording surface.

#include "drawing/Paint3D.h"

#include "Costruttori.h"
#include "SuperficieRegistrata.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform;

namespace {

std::string Galleria() {
    return ExecutableDirectory() + "../bin/Archivi/GalleriaSimboli.brn";
}

#define RICHIEDI_GALLERIA()                                                                        \
    if (!FileExists(Galleria())) GTEST_SKIP() << "galleria non costruita: " << Galleria()

// A 200 x 100 view rectangle: centre (100, 50), depth 100 puts the centre's z at 50.
struct Vista3D : ::testing::Test {
    TPaint3D p;

    void Imposta(bool obliqua, int angolo, int profondita, int prospettiva, int a, int b, int c,
                 Rect r = {0, 0, 200, 100}) {
        TMyView3DOptions& o = p.OpzioniVista();
        o.Obliqua = obliqua;
        o.AngoloObliquo = angolo;
        o.SetProfondita(profondita);
        o.Prospettiva = prospettiva;
        o.RotazioneVista = a;
        o.ElevazioneVista = b;
        o.InclinazioneVista = c;
        p.Attiva3D(true);
        p.ImpostaRettangoloVista(100, r);
    }
};

TEST_F(Vista3D, DefaultsAndTheDepthNotice) {
    const TMyView3DOptions& o = p.OpzioniVista();
    EXPECT_EQ(o.ElevazioneVista, 345);
    EXPECT_EQ(o.RotazioneVista, 345);
    EXPECT_EQ(o.InclinazioneVista, 0);
    EXPECT_EQ(o.AngoloObliquo, 45);
    EXPECT_EQ(o.Profondita(), 100);
    EXPECT_FALSE(o.Obliqua);
    EXPECT_EQ(o.Proprietario, &p);
    EXPECT_TRUE(p.Modo2D);
    EXPECT_TRUE(p.Solidi);
    EXPECT_TRUE(p.Attivo3D);
    EXPECT_EQ(p.GetColoreSfondo(), clWhite);
    // Created at the control's size, 65 x 65.
    EXPECT_EQ(p.CentroX, 32);
    EXPECT_EQ(p.CentroZ, 50);

    std::vector<int> avvisi;
    p.OpzioniVista().OnCambiaProfondita = [&](int nuovo) {
        // Called before the value changes.
        EXPECT_EQ(p.OpzioniVista().Profondita(), 100);
        avvisi.push_back(nuovo);
    };
    p.OpzioniVista().SetProfondita(100);
    p.OpzioniVista().SetProfondita(200);
    EXPECT_EQ(avvisi, std::vector<int>{200});
    EXPECT_EQ(p.OpzioniVista().Profondita(), 200);
    // The depth takes effect at the next Attiva3D.
    EXPECT_DOUBLE_EQ(p.FattoreProfondita, 1.0);
    p.Attiva3D(true);
    EXPECT_DOUBLE_EQ(p.FattoreProfondita, 2.0);
}

TEST_F(Vista3D, TheObliqueTangent) {
    struct Caso {
        int angolo;
        double tangente;
    };
    // 90 and above: the cosine is below 0.01 and the tangent is 1.
    for (const Caso& c :
         {Caso{90, 1.0}, Caso{30, std::tan(30 * M_PI / 180)}, Caso{120, 1.0}, Caso{0, 0.0}}) {
        SCOPED_TRACE(c.angolo);
        Imposta(true, c.angolo, 100, 0, 0, 0, 0);
        EXPECT_TRUE(p.ModoObliquo);
        EXPECT_NEAR(p.TangenteObliqua, c.tangente, 1e-12);
    }
    // 89 degrees: cos = 0.01745, not below 0.01: the real tangent.
    Imposta(true, 89, 100, 0, 0, 0, 0);
    EXPECT_NEAR(p.TangenteObliqua, 57.29, 0.01);
}

// Projections worked by hand on the 200 x 100 rectangle (centre x 100, y 50, z 50; the screen
// origin is the centre).
TEST_F(Vista3D, ProjectionTable) {
    struct Caso {
        const char* nome;
        bool obliqua;
        int angolo, profondita, prospettiva, a, b, c;
        int x, y, z;
        bool valido;
        int xAtteso, yAtteso;
    };
    const Caso casi[] = {
        // Oblique, tangent 1, k 1: X' = (X + Z - 100) + 100, Y' = (Y - 50 - Z) + 50.
        {"obliqua 90", true, 90, 100, 0, 0, 0, 0, 130, 70, 20, true, 150, 50},
        // k 2: X' = (130 - 20 - 100) 2 + 100 = 120; Y' = (70 - 50 + 20) 2 + 50 = 130.
        {"obliqua k 2", true, 90, 200, 0, 0, 0, 0, 130, 70, -20, true, 120, 130},
        // Angles 0, no perspective, k 1.5: (round(1.5 (X - 100)) + 100, round(1.5 (Y - 50)) + 50)
        // whatever Z: X' = round(1.5 x 31) + 100 = round(46.5) + 100 = 146 (half to even).
        {"angoli 0, Z 0", false, 0, 150, 0, 0, 0, 0, 131, 60, 0, true, 146, 65},
        {"angoli 0, Z 500", false, 0, 150, 0, 0, 0, 0, 131, 60, 500, true, 146, 65},
        {"angoli 0, Z -700", false, 0, 150, 0, 0, 0, 0, 131, 60, -700, true, 146, 65},
        // Perspective 300 on width 200: p = 300 / 150 / 200 = 0.01. With angles 0,
        // d = k (1 - p z), z = Z - 50. Z = 0: d = 1.5; X' = round(31 x 1.5) + 100 = 146.
        {"prospettiva, davanti", false, 0, 100, 300, 0, 0, 0, 130, 60, 0, true, 145, 65},
        // Z = 100: z = 50, d = 0.5: X' = 30 x 0.5 + 100 = 115, Y' = 10 x 0.5 + 50 = 55.
        {"prospettiva, lontano", false, 0, 100, 300, 0, 0, 0, 130, 60, 100, true, 115, 55},
        // Z = 150: d = 0, the viewer's plane; Z = 200: d = -0.5, behind the viewer.
        {"prospettiva, d 0", false, 0, 100, 300, 0, 0, 0, 130, 60, 150, false, 130, 60},
        {"dietro", false, 0, 100, 300, 0, 0, 0, 130, 60, 200, false, 130, 60},
        // Rotation a = 90 alone: m5 = cos a = 0 -> 0.00001, m7 = -sin a = -1, m6 = m8 = 0,
        // m3 = 1: X' = round(-z) + 100, Y' = (Y - 50) + 50. Z = 80: z = 30 -> X' = 70.
        {"rotazione 90", false, 0, 100, 0, 90, 0, 0, 130, 60, 80, true, 70, 60},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Imposta(c.obliqua, c.angolo, c.profondita, c.prospettiva, c.a, c.b, c.c);
        int x = c.x, y = c.y;
        EXPECT_EQ(p.Proietta(x, y, c.z), c.valido);
        if (c.valido) {
            EXPECT_EQ(x, c.xAtteso);
            EXPECT_EQ(y, c.yAtteso);
        }
    }
    // Without perspective d is k everywhere: nothing is ever behind the viewer.
    Imposta(false, 0, 100, 0, 30, 20, 10);
    EXPECT_DOUBLE_EQ(p.FattoreProspettiva, 0);
    for (int z : {-100000, 0, 100000}) {
        int x = 10, y = 10;
        EXPECT_TRUE(p.Proietta(x, y, z));
    }
    // 3D off: the point stays as it is.
    p.Attiva3D(false);
    int x = 17, y = 23;
    EXPECT_TRUE(p.Proietta(x, y, 500));
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 23);
}

TEST_F(Vista3D, AnEmptyViewRectangleHasNoPerspective) {
    Imposta(false, 0, 100, 300, 0, 0, 0, {50, 50, 50, 80});
    EXPECT_DOUBLE_EQ(p.FattoreProspettiva, 0);
    int x = 60, y = 70;
    EXPECT_TRUE(p.Proietta(x, y, 10));
    // Centre (50, 65): X' = 10 + 50, Y' = 5 + 65.
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 70);
}

TEST_F(Vista3D, ThePanIn3DMovesThePictureRight) {
    Imposta(true, 45, 100, 0, 0, 0, 0);
    p.Modo2D = false;
    int x = 120, y = 40;
    p.Proietta(x, y, -10);
    p.SpostaVista(10, 0);
    EXPECT_EQ(p.CentroX, 90);
    int x2 = 120, y2 = 40;
    p.Proietta(x2, y2, -10);
    EXPECT_EQ(x2, x + 10);
    EXPECT_EQ(y2, y);
    // In 2D the base pan.
    p.Modo2D = true;
    p.SpostaVista(10, 0);
    EXPECT_EQ(p.CentroX, 90);
    EXPECT_EQ(p.ScostaX(), 10);
}

TEST_F(Vista3D, ImpostaVista3DStoresTheAnglesAndSwitches3DOn) {
    p.Attiva3D(false);
    p.ImpostaVista3D(30, 200, 20, 10, false);
    const TMyView3DOptions& o = p.OpzioniVista();
    EXPECT_EQ(o.RotazioneVista, 30);
    EXPECT_EQ(o.Prospettiva, 200);
    EXPECT_EQ(o.ElevazioneVista, 20);
    EXPECT_EQ(o.InclinazioneVista, 10);
    EXPECT_FALSE(p.Solidi);
    EXPECT_TRUE(p.Attivo3D);
    const double a = 30 * M_PI / 180, b = 20 * M_PI / 180, c = 10 * M_PI / 180;
    EXPECT_NEAR(p.m1, std::cos(b) * std::sin(a), 1e-12);
    EXPECT_NEAR(p.m5, std::sin(a) * std::sin(b) * std::sin(c) + std::cos(a) * std::cos(c), 1e-12);
    EXPECT_NEAR(p.m7, std::cos(a) * std::sin(b) * std::sin(c) - std::cos(c) * std::sin(a), 1e-12);
    EXPECT_NEAR(p.m8, std::cos(a) * std::cos(c) * std::sin(b) + std::sin(a) * std::sin(c), 1e-12);
}

// --- The 3D picture ---

struct Pittura3D : ::testing::Test {
    TPaint3D p;
    SuperficieRegistrata s;
    TC_VETTORIALE& v = p.Modello();

    void SetUp() override {
        p.ImpostaSuperficie(&s);
        p.ImpostaDimensioni(400, 300);
        s.Ridimensiona({400, 300});
    }
    bool Carica() {
        if (!FileExists(Galleria())) return false;
        p.SetNomeFileGal(Galleria());
        p.CaricaDisegno(36);
        if (!p.MioMetaCaricato()) return false;
        v.ImpostaCircuiti(4, 100, 114);
        // The fit of the 2D painting gives the scales the 3D picture takes.
        p.Disegna(TPaintVettoriale::kTuttiLivelli);
        return true;
    }
    std::vector<Operation> Di(OperationKind tipo) const {
        std::vector<Operation> r;
        for (const Operation& o : s.Operazioni())
            if (o.kind == tipo) r.push_back(o);
        return r;
    }
    // The box of a symbol body (its polygon's first and third vertex) as a rectangle entity:
    // the shipped gallery draws bodies as four-point polygons.
    void Scatola(std::int32_t numero) {
        TMolecolaRec* m = v.CercaMolecola(numero, 0);
        ASSERT_NE(m, nullptr);
        auto corpoIt = std::find_if(m->Entita.begin(), m->Entita.end(), [](const TEntitaRec& e) {
            return e.Tipo == TipoEntita::Poligono;
        });
        ASSERT_NE(corpoIt, m->Entita.end());
        const TEntitaRec& corpo = *corpoIt;
        auto it = corpo.Vertici.begin();
        const TVerticeRec a = *it;
        const TVerticeRec c = *std::next(it, 2);
        TC_VETTORIALE::AggiungiEntita(
            *m, NuovaEntita(TipoEntita::Rettangolo, {{a.X, a.Y}, {c.X, c.Y}}));
    }
};

TEST_F(Pittura3D, In2DTheRecordingIsTheBasePaintersOne) {
    if (!Carica()) GTEST_SKIP() << "galleria non costruita";
    TPaintVettoriale base;
    SuperficieRegistrata sb;
    base.ImpostaSuperficie(&sb);
    base.ImpostaDimensioni(400, 300);
    sb.Ridimensiona({400, 300});
    base.SetNomeFileGal(Galleria());
    base.CaricaDisegno(36);
    base.Modello().ImpostaCircuiti(4, 100, 114);
    base.Disegna(TPaintVettoriale::kTuttiLivelli);
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    EXPECT_GT(s.Operazioni().size(), 20u);
    EXPECT_TRUE(s.Operazioni() == sb.Operazioni());
}

TEST_F(Pittura3D, BoxesByRoleWithTheirColoursAndHeights) {
    if (!Carica()) GTEST_SKIP() << "galleria non costruita";
    for (std::int32_t n : {100, 101, 114}) Scatola(n);
    // Oblique at 45 degrees, k 1: a point at height h lies h pixels above its foot.
    p.OpzioniVista().Obliqua = true;
    p.Attiva3D(true);
    p.Modo2D = false;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    const double scala = p.FScalaY;
    struct Atteso {
        Color colore;
        double altezza;
    };
    int facce = 0;
    for (const Atteso& a : {Atteso{clYellow, 10}, Atteso{clSilver, 25}, Atteso{clRed, 20}}) {
        SCOPED_TRACE(a.colore);
        std::vector<Operation> scatola;
        for (const Operation& o : Di(OperationKind::Polygon))
            if (o.brush.color == a.colore) scatola.push_back(o);
        // Front, right side (receding to the right) and top, in that order.
        ASSERT_EQ(scatola.size(), 3u);
        facce += 3;
        const int h = static_cast<int>(std::lround(a.altezza * scala));
        const std::vector<Point>& fronte = scatola[0].points;
        EXPECT_EQ(fronte[0].y - fronte[3].y, h);
        EXPECT_EQ(fronte[1].y - fronte[2].y, h);
        EXPECT_EQ(fronte[0].y, fronte[1].y);
        // The side face shares the front's right edge.
        EXPECT_EQ(scatola[1].points[0], fronte[1]);
        EXPECT_EQ(scatola[1].points[3], fronte[2]);
        // The top face starts at the front's top edge.
        EXPECT_EQ(scatola[2].points[0], fronte[3]);
        EXPECT_EQ(scatola[2].points[1], fronte[2]);
        for (const Operation& o : scatola) {
            EXPECT_EQ(o.pen.color, clBlack);
            EXPECT_EQ(o.brush.style, BrushStyle::Solid);
        }
    }
    EXPECT_EQ(Di(OperationKind::Polygon).size(), static_cast<std::size_t>(facce));

    // Without solids only the footprints, filled.
    p.Solidi = false;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    const std::vector<Operation> impronte = Di(OperationKind::Polygon);
    ASSERT_EQ(impronte.size(), 3u);
    for (const Operation& o : impronte) {
        // On the plane: the near edge is level, the far one the depth above it.
        EXPECT_EQ(o.points[0].y, o.points[1].y);
        EXPECT_EQ(o.points[2].y, o.points[3].y);
        EXPECT_LT(o.points[2].y, o.points[0].y);
    }
}

TEST_F(Pittura3D, PipesInRedThenBlueLegendsLeftOutAndBodiesAsOutlines) {
    if (!Carica()) GTEST_SKIP() << "galleria non costruita";
    p.ImpostaVista3D(345, 0, 345, 0, true);
    p.Modo2D = false;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    const std::vector<Operation> prima = s.Operazioni();
    // The red pass of each pipe comes just before its blue pass: four pipes.
    std::vector<Color> passi;
    for (const Operation& o : Di(OperationKind::Polyline))
        if (o.pen.color == clRed || o.pen.color == clBlue) passi.push_back(o.pen.color);
    ASSERT_EQ(passi.size(), 8u);
    for (std::size_t i = 0; i < passi.size(); ++i) EXPECT_EQ(passi[i], i % 2 ? clBlue : clRed);
    // Rounded bends: more points than the outline records of a three-vertex pipe.
    std::size_t massimo = 0;
    for (const Operation& o : Di(OperationKind::Polyline))
        if (o.pen.color == clRed) massimo = std::max(massimo, o.points.size());
    EXPECT_GT(massimo, 21u);
    // Symbol bodies (four-point polygons) are closed black outlines; no box without a
    // rectangle.
    EXPECT_TRUE(Di(OperationKind::Polygon).empty());
    int chiuse = 0;
    for (const Operation& o : Di(OperationKind::Polyline))
        if (o.points.size() == 5 && o.points.front() == o.points.back() && o.pen.color == clBlack)
            ++chiuse;
    EXPECT_GE(chiuse, 4);

    // A legend adds nothing.
    TMolecolaRec* legenda = v.AggiungiMolecola(0, NuovaMolecola(10, 10, 500));
    legenda->Ruolo = RuoloMolecola::Legenda;
    TC_VETTORIALE::AggiungiEntita(*legenda, NuovaEntita(TipoEntita::Linea, {{0, 0}, {30, 20}}));
    TC_VETTORIALE::AggiungiEntita(*legenda,
                                  NuovaEntita(TipoEntita::Rettangolo, {{0, 0}, {30, 20}}));
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    EXPECT_TRUE(s.Operazioni() == prima);
    // As a plain molecule its line and its rectangle's outline show.
    legenda->Ruolo = RuoloMolecola::Semplice;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    EXPECT_EQ(s.Operazioni().size(), prima.size() + 2);

    // Without a reference molecule the pipes are left out and the rest is painted.
    v.EstensioniLivelli[0].Riferimento = nullptr;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    for (const Operation& o : s.Operazioni()) {
        EXPECT_NE(o.pen.color, clRed);
        EXPECT_NE(o.pen.color, clBlue);
    }
    EXPECT_EQ(s.Operazioni().size(), prima.size() + 2 - 8);
}

TEST_F(Pittura3D, SegmentsReachingAPointBehindTheViewerAreLeftOut) {
    p.SetMioMetaCaricato(true);
    TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(0, 0));
    TC_VETTORIALE::AggiungiEntita(
        *m, NuovaEntita(TipoEntita::Polilinea, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    // Angles 0 and a strong perspective: d = 1 - p z, with z = -py - 50 + 0 growing as py
    // falls; the points with the smallest screen y are the farthest.
    p.OpzioniVista().Prospettiva = 1;
    p.ImpostaVista3D(0, 1, 0, 0, true);
    p.Modo2D = false;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    ASSERT_EQ(Di(OperationKind::Polyline).size(), 1u);
    EXPECT_EQ(Di(OperationKind::Polyline)[0].points.size(), 4u);
    // Move the viewer so close that the far edge (y 0, py the smallest) lies behind it:
    // d = 1 - p (-py - CentroZ): with CentroZ very negative, z = -py - CentroZ > 1 / p.
    p.ScostamentoVistaZ = -1000000;
    p.ImpostaRettangoloVista(100, {0, 0, 400, 300});
    const double fattore = p.FattoreProspettiva;
    ASSERT_GT(fattore, 0);
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    // Every point is behind the viewer: nothing is drawn, nothing mirrored.
    EXPECT_TRUE(Di(OperationKind::Polyline).empty());
}

} // namespace
