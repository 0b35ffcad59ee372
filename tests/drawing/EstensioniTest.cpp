#include "drawing/Vettoriale.h"

#include "Costruttori.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

struct Scatola {
    double minX, minY, maxX, maxY;
};

void ExpectEstensioni(const TC_VETTORIALE& v, Scatola s) {
    EXPECT_DOUBLE_EQ(v.Estensioni.MinX, s.minX);
    EXPECT_DOUBLE_EQ(v.Estensioni.MinY, s.minY);
    EXPECT_DOUBLE_EQ(v.Estensioni.MaxX, s.maxX);
    EXPECT_DOUBLE_EQ(v.Estensioni.MaxY, s.maxY);
    EXPECT_DOUBLE_EQ(v.Estensioni.Larghezza, s.maxX - s.minX);
    EXPECT_DOUBLE_EQ(v.Estensioni.Altezza, s.maxY - s.minY);
}

void ExpectLivello(const TC_VETTORIALE& v, int livello, Scatola s) {
    const TEstensioniLivelloRec& r = v.EstensioniLivelli[livello];
    EXPECT_DOUBLE_EQ(r.MinX, s.minX) << livello;
    EXPECT_DOUBLE_EQ(r.MinY, s.minY) << livello;
    EXPECT_DOUBLE_EQ(r.MaxX, s.maxX) << livello;
    EXPECT_DOUBLE_EQ(r.MaxY, s.maxY) << livello;
}

// A molecule at (x, y) in the layer holding one line from (x1, y1) to (x2, y2).
TMolecolaRec* Linea(TC_VETTORIALE& v, int livello, double x1, double y1, double x2, double y2,
                    double x = 0, double y = 0) {
    TMolecolaRec* m = v.AggiungiMolecola(livello, NuovaMolecola(x, y));
    TC_VETTORIALE::AggiungiEntita(*m, NuovaEntita(TipoEntita::Linea, {{x1, y1}, {x2, y2}}));
    return m;
}

} // namespace

TEST(Estensioni, EachEntityTypeAddsItsPoints) {
    // One entity in a molecule at (100, 200).
    auto testo = [](std::int32_t altezza) {
        TEntitaRec e = NuovaEntita(TipoEntita::Testo, {}, 1, 1);
        e.Font->Altezza = altezza;
        return e;
    };
    // The result tells whether width and height are both 0: a single point counts as empty.
    struct Caso {
        const char* nome;
        TEntitaRec entita;
        bool vuoto;
        Scatola atteso;
    };
    std::vector<Caso> casi;
    // Types measured through every vertex.
    for (std::int16_t tipo : {TipoEntita::Rettangolo, TipoEntita::Poligono, TipoEntita::Polilinea,
                              TipoEntita::Bezier, TipoEntita::CurvaDati, TipoEntita::LineaDoppia,
                              TipoEntita::Linea, TipoEntita::LineaTrasparente, TipoEntita::Ellisse,
                              TipoEntita::BSpline, TipoEntita::Curva})
        casi.push_back(
            {"vertici", NuovaEntita(tipo, {{1, 2}, {5, -3}}), false, {101, 197, 105, 202}});
    casi.push_back({"poligono a tre vertici",
                    NuovaEntita(TipoEntita::Poligono, {{0, 0}, {-4, 9}, {3, 1}}),
                    false,
                    {96, 200, 103, 209}});
    // Circles and arcs by angles: the four points at the radius from the centre.
    casi.push_back({"cerchio",
                    NuovaEntita(TipoEntita::Cerchio, {{3, 0}, {10, 10}}),
                    false,
                    {107, 207, 113, 213}});
    casi.push_back({"arco per angoli",
                    NuovaEntita(TipoEntita::ArcoAngoli, {{2, 0}, {0, 0}, {30, 60}}),
                    false,
                    {98, 198, 102, 202}});
    casi.push_back({"arco per angoli 211",
                    NuovaEntita(TipoEntita::ArcoAngoli2, {{2, 0}, {0, 0}, {300, 600}}),
                    false,
                    {98, 198, 102, 202}});
    // Points.
    for (std::int16_t tipo : {TipoEntita::MoveTo, TipoEntita::LineTo, TipoEntita::Punto})
        casi.push_back({"punto", NuovaEntita(tipo, {}, 4, 5), true, {104, 205, 104, 205}});
    // Texts: the point, and max y at least the molecule's y plus the font height.
    casi.push_back({"testo alto", testo(30), false, {101, 201, 101, 230}});
    casi.push_back({"testo basso", testo(0), true, {101, 201, 101, 201}});
    TEntitaRec testo8 = NuovaEntita(TipoEntita::TestoFont, {}, 1, 1);
    testo8.Font->Altezza = 12;
    casi.push_back({"testo 8", std::move(testo8), false, {101, 201, 101, 212}});
    TEntitaRec senzaFont = NuovaEntita(TipoEntita::Testo, {}, 1, 1);
    senzaFont.Font.reset();
    casi.push_back({"testo senza font", std::move(senzaFont), true, {101, 201, 101, 201}});
    // Arcs and chords: start and end points, not the box of the ellipse.
    for (std::int16_t tipo : {TipoEntita::Arco, TipoEntita::Corda})
        casi.push_back({"arco",
                        NuovaEntita(tipo, {{0, 0}, {20, 20}, {20, 10}, {10, 0}}),
                        false,
                        {110, 200, 120, 210}});
    // The rest adds nothing.
    for (std::int16_t tipo : {TipoEntita::Penna, TipoEntita::Brush, TipoEntita::FloodFill,
                              TipoEntita::LineaTratteggiata, TipoEntita::Font, std::int16_t{77}})
        casi.push_back(
            {"niente", NuovaEntita(tipo, {{50, 50}, {60, 60}}, 7, 7), true, {0, 0, 0, 0}});

    for (Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.nome << " " << c.entita.Tipo);
        TC_VETTORIALE v;
        TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(100, 200));
        m->Entita.push_back(std::move(c.entita));
        EXPECT_EQ(v.CalcolaEstensioni(0, -1), c.vuoto);
        ExpectEstensioni(v, c.atteso);
        ExpectLivello(v, 0, c.atteso);
    }
}

TEST(Estensioni, IncompleteEntitiesAreNeverReadPastTheirEnd) {
    // Entities put into a list directly, past the check of AggiungiEntita.
    TC_VETTORIALE v;
    TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(0, 0));
    m->Entita.push_back(NuovaEntita(TipoEntita::Cerchio, {{5, 0}}));
    m->Entita.push_back(NuovaEntita(TipoEntita::ArcoAngoli));
    m->Entita.push_back(NuovaEntita(TipoEntita::Arco, {{1, 1}}));
    m->Entita.push_back(NuovaEntita(TipoEntita::Inserisci));
    EXPECT_TRUE(v.CalcolaEstensioni(0, -1));
    m->Entita.push_back(NuovaEntita(TipoEntita::Corda, {{1, 1}, {2, 2}, {3, 4}}));
    EXPECT_TRUE(v.CalcolaEstensioni(0, -1)); // only its start point
    ExpectEstensioni(v, {3, 4, 3, 4});
    m->Entita.back().Vertici.push_back({0, 0, 6, 8, 6, 8});
    EXPECT_FALSE(v.CalcolaEstensioni(0, -1));
    ExpectEstensioni(v, {3, 4, 6, 8});
}

TEST(Estensioni, HiddenMoleculesAndLayersAreLeftOut) {
    TC_VETTORIALE v;
    v.LivelloMassimo = 3;
    Linea(v, 0, 0, 0, 10, 10);
    Linea(v, 1, 20, 0, 30, 5);
    Linea(v, 1, 500, 500, 600, 600)->Colore = -256; // hidden molecule
    Linea(v, 2, -50, -50, -40, -40);
    Linea(v, 3, 0, 0, 1000, 0);
    Linea(v, 4, 0, 0, 0, 2000);         // above the highest layer
    Linea(v, -1, -900, -900, 900, 900); // block definitions are never measured
    v.NascondiLivello(3);
    EXPECT_FALSE(v.CalcolaEstensioni(0, -1));
    ExpectEstensioni(v, {-50, -50, 30, 10});
    ExpectLivello(v, 1, {20, 0, 30, 5});
    ExpectLivello(v, 2, {-50, -50, -40, -40});
    ExpectLivello(v, 3, {0, 0, 0, 0});
    ExpectLivello(v, 0, {-50, -50, 30, 10}); // layer 0's record holds the drawing's box

    // A layer hidden after a computation loses its box: neither its record nor the drawing
    // keeps it.
    v.NascondiLivello(2);
    v.CalcolaEstensioni(0, -1);
    ExpectLivello(v, 2, {0, 0, 0, 0});
    ExpectEstensioni(v, {0, 0, 30, 10});

    // Layer 0 hidden: the drawing is the union of the visible layers 1 and 2, without the box
    // layer 0's record held from the computation before.
    v.MostraLivello(2);
    v.NascondiLivello(0);
    v.CalcolaEstensioni(0, -1);
    ExpectEstensioni(v, {-50, -50, 30, 5});
    ExpectLivello(v, 0, {-50, -50, 30, 5});

    // Nothing visible: empty.
    for (int l = 0; l <= 3; ++l) v.NascondiLivello(l);
    EXPECT_TRUE(v.CalcolaEstensioni(0, -1));
    ExpectEstensioni(v, {0, 0, 0, 0});
}

TEST(Estensioni, RangeOfTheHigherLayersLeavesLayerZeroAlone) {
    TC_VETTORIALE v;
    v.LivelloMassimo = 2;
    Linea(v, 0, 0, 0, 100, 100);
    Linea(v, 1, 20, 30, 25, 35);
    Linea(v, 2, 40, 10, 45, 15);
    v.CalcolaEstensioni(0, -1);
    ExpectLivello(v, 0, {0, 0, 100, 100});
    Linea(v, 0, -500, -500, -400, -400);
    // Layers 1 and 2 make the drawing; layer 0 is neither measured nor extended.
    EXPECT_FALSE(v.CalcolaEstensioni(0, -2));
    ExpectEstensioni(v, {20, 10, 45, 35});
    ExpectLivello(v, 0, {0, 0, 100, 100});
}

TEST(Estensioni, ModesChooseTheMolecules) {
    TC_VETTORIALE v;
    Linea(v, 0, 0, 0, 10, 10);
    TMolecolaRec* codice26 = Linea(v, 0, 0, 0, 50, 50);
    codice26->Codice = 26;
    v.CalcolaEstensioni(0, -1);
    ExpectEstensioni(v, {0, 0, 50, 50});
    v.CalcolaEstensioni(1, -1); // the report printer's mode leaves code 26 out
    ExpectEstensioni(v, {0, 0, 10, 10});
    EXPECT_TRUE(v.CalcolaEstensioni(2, -1));
    ExpectEstensioni(v, {0, 0, 0, 0});
}

// A model with block 0 in layer -1 at (7, 8) holding a point at (1, 0) and a circle of radius 2
// at (0, 0), and a molecule of layer 0 at (1000, 1000) inserting it at (50, 60) in 2 columns
// 10 apart and 3 rows 5 apart.
class Blocchi : public testing::Test {
protected:
    void SetUp() override {
        blocco = v.AggiungiMolecola(-1, NuovaMolecola(7, 8));
        punto = TC_VETTORIALE::AggiungiEntita(*blocco, NuovaEntita(TipoEntita::Punto, {}, 1, 0));
        cerchio = TC_VETTORIALE::AggiungiEntita(*blocco,
                                                NuovaEntita(TipoEntita::Cerchio, {{2, 0}, {0, 0}}));
        TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(1000, 1000));
        TEntitaRec e = NuovaInserzione(0, 50, 60);
        e.Inserzione->Colonne = 2;
        e.Inserzione->SpaziaturaColonne = 10;
        e.Inserzione->Righe = 3;
        e.Inserzione->SpaziaturaRighe = 5;
        inserzione = TC_VETTORIALE::AggiungiEntita(*m, std::move(e));
    }

    void ExpectBloccoIntatto() {
        EXPECT_EQ(blocco->X, 7);
        EXPECT_EQ(blocco->Y, 8);
        EXPECT_EQ(punto->X, 1);
        EXPECT_EQ(punto->Y, 0);
        EXPECT_EQ(cerchio->Vertici.front().X, 2);
        EXPECT_EQ(cerchio->Vertici.back().X, 0);
    }

    TC_VETTORIALE v;
    TMolecolaRec* blocco = nullptr;
    TEntitaRec* punto = nullptr;
    TEntitaRec* cerchio = nullptr;
    TEntitaRec* inserzione = nullptr;
};

TEST_F(Blocchi, ArrayCellsRowsFastest) {
    std::vector<PuntoReale> celle;
    EXPECT_TRUE(v.EspandiInserzione(*inserzione, [&](TMolecolaRec& b) {
        EXPECT_EQ(&b, blocco);
        celle.push_back({b.X, b.Y});
    }));
    const std::vector<PuntoReale> attese = {{50, 60}, {50, 65}, {50, 70},
                                            {60, 60}, {60, 65}, {60, 70}};
    EXPECT_EQ(celle, attese);
    ExpectBloccoIntatto();
    EXPECT_EQ(v.RigaBlocco, 1);
    EXPECT_EQ(v.ColonnaBlocco, 1);
}

TEST_F(Blocchi, ExtentsMeasureEveryCellAndRestoreTheBlock) {
    // The point lies at (51..61, 60..70); the circle around each cell (50..60, 60..70) has
    // its radius turned by 1 degree, r = 2 cos 1 degree. The inserting molecule's position
    // does not move the cells.
    const double r = 2 * std::cos(std::numbers::pi / 180);
    EXPECT_FALSE(v.CalcolaEstensioni(0, -1));
    ExpectEstensioni(v, {50 - r, 60 - r, 60 + r, 70 + r});
    ExpectBloccoIntatto();
}

TEST_F(Blocchi, TheBlockIsScaledAndTurnedByTheInsert) {
    // Scale 2, rotation 90: the point (1, 0) goes to (0, -2); the circle's radius vertex turns
    // by 1 degree only, so the radius stays 2 * 2 * cos 1 degree.
    inserzione->Inserzione->Scala = 2;
    inserzione->Inserzione->Rotazione = 90;
    inserzione->Inserzione->Colonne = 1;
    inserzione->Inserzione->Righe = 1;
    std::vector<PuntoReale> punti;
    v.EspandiInserzione(*inserzione, [&](TMolecolaRec&) {
        punti.push_back({punto->X, punto->Y});
        punti.push_back({cerchio->Vertici.front().X, cerchio->Vertici.front().Y});
    });
    ASSERT_EQ(punti.size(), 2u);
    EXPECT_NEAR(punti[0].x, 0, 1e-12);
    EXPECT_NEAR(punti[0].y, -2, 1e-12);
    EXPECT_NEAR(punti[1].x, 4 * std::cos(std::numbers::pi / 180), 1e-12);
    EXPECT_NEAR(punti[1].y, -4 * std::sin(std::numbers::pi / 180), 1e-12);
    ExpectBloccoIntatto();

    // Arcs by angles: the radius by 1 degree, the centre by the rotation, the angles plus it.
    TEntitaRec* arco = TC_VETTORIALE::AggiungiEntita(
        *blocco, NuovaEntita(TipoEntita::ArcoAngoli, {{1, 0}, {3, 0}, {10, 20}}));
    v.ApriInserzione(*inserzione->Inserzione, *inserzione);
    v.TrasformaBlocco(blocco);
    auto it = arco->Vertici.begin();
    EXPECT_NEAR(it->X, 2 * std::cos(std::numbers::pi / 180), 1e-12);
    ++it;
    EXPECT_NEAR(it->X, 0, 1e-12);
    EXPECT_NEAR(it->Y, -6, 1e-12);
    ++it;
    EXPECT_EQ(it->X, 100);
    EXPECT_EQ(it->Y, 110);
    v.RipristinaBlocco(blocco);
    EXPECT_EQ(arco->Vertici.back().X, 10);
    EXPECT_EQ(arco->Vertici.front().X, 1);
}

TEST_F(Blocchi, CoordinatesComeBackEvenWhenACellFails) {
    inserzione->Inserzione->Scala = 3;
    EXPECT_THROW(
        v.EspandiInserzione(*inserzione, [&](TMolecolaRec&) { throw std::runtime_error("cella"); }),
        std::runtime_error);
    ExpectBloccoIntatto();
    // The next expansion runs as usual.
    int celle = 0;
    EXPECT_TRUE(v.EspandiInserzione(*inserzione, [&](TMolecolaRec&) { ++celle; }));
    EXPECT_EQ(celle, 6);
}

TEST_F(Blocchi, ABlockThatInsertsItselfIsExpandedOnce) {
    // Block 0 inserts itself; block 1 inserts block 2, which inserts block 1.
    TC_VETTORIALE::AggiungiEntita(*blocco, NuovaInserzione(0, 0, 0));
    TMolecolaRec* b1 = v.AggiungiMolecola(-1, NuovaMolecola(0, 0));
    TMolecolaRec* b2 = v.AggiungiMolecola(-1, NuovaMolecola(0, 0));
    TC_VETTORIALE::AggiungiEntita(*b1, NuovaInserzione(2, 0, 0));
    TC_VETTORIALE::AggiungiEntita(*b1, NuovaEntita(TipoEntita::Punto, {}, -100, -100));
    TC_VETTORIALE::AggiungiEntita(*b2, NuovaInserzione(1, 0, 0));
    TC_VETTORIALE::AggiungiEntita(*b2, NuovaEntita(TipoEntita::Punto, {}, 900, 900));
    TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(0, 0));
    TC_VETTORIALE::AggiungiEntita(*m, NuovaInserzione(1, 0, 0));

    // Inserts inside an expanded block are not expanded: block 2's point is never measured.
    const double r = 2 * std::cos(std::numbers::pi / 180);
    EXPECT_FALSE(v.CalcolaEstensioni(0, -1));
    ExpectEstensioni(v, {-100, -100, 60 + r, 70 + r});
    ExpectBloccoIntatto();

    int annidate = 0;
    EXPECT_TRUE(v.EspandiInserzione(*inserzione, [&](TMolecolaRec& b) {
        for (const TEntitaRec& e : b.Entita)
            if (e.Tipo == TipoEntita::Inserisci)
                annidate += v.EspandiInserzione(e, [](TMolecolaRec&) {}) ? 1 : 0;
    }));
    EXPECT_EQ(annidate, 0);
}

TEST_F(Blocchi, ArraysAndIndexesFromOutsideAreBounded) {
    // Counts are taken in 1..100 whatever the record holds.
    struct Caso {
        std::int16_t colonne, righe;
        int celle;
    };
    const Caso casi[] = {{32767, 32767, 100 * 100}, {0, 0, 1}, {-5, 3, 3}, {2, -32768, 2}};
    for (const Caso& c : casi) {
        inserzione->Inserzione->Colonne = c.colonne;
        inserzione->Inserzione->Righe = c.righe;
        int celle = 0;
        v.EspandiInserzione(*inserzione, [&](TMolecolaRec&) { ++celle; });
        EXPECT_EQ(celle, c.celle) << c.colonne << " x " << c.righe;
    }
    // Block indexes outside layer -1 are refused.
    for (std::int32_t indice : {-1, 1, 1000}) {
        inserzione->Inserzione->BloccoIndice = indice;
        EXPECT_FALSE(v.ApriInserzione(*inserzione->Inserzione, *inserzione));
        EXPECT_EQ(v.MolecolaBlocco(), nullptr);
        EXPECT_FALSE(v.EspandiInserzione(*inserzione, [](TMolecolaRec&) { FAIL(); }));
    }
    EXPECT_TRUE(v.CalcolaEstensioni(0, -1));
}

TEST(Estensioni, CellaSuccessivaWalksRowsThenColumns) {
    TC_VETTORIALE v;
    TInserzioneBloccoRec ins;
    ins.Colonne = 2;
    ins.Righe = 2;
    TEntitaRec e = NuovaEntita(TipoEntita::Inserisci);
    v.ApriInserzione(ins, e);
    std::vector<std::pair<int, int>> celle = {{v.ColonnaBlocco, v.RigaBlocco}};
    while (v.CellaSuccessiva()) celle.emplace_back(v.ColonnaBlocco, v.RigaBlocco);
    EXPECT_EQ(celle, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    v.RipristinaBlocco(nullptr);
    EXPECT_EQ(v.ColonnaBlocco, 1);
    EXPECT_EQ(v.RigaBlocco, 1);
}
