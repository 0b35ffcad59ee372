// Measurement of the drawn pipes as equivalent lengths, on jobs built and drawn in the test.

#include "plan/MotoreLeq2D.h"
#include "LavoroPianta.h"
#include "calc/CollettoreEsempio.h"
#include "plan/MotoreCad2D.h"
#include "plan/SchemaSup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

class MotoreLeq2DTest : public LavoroPianta {
protected:
    void SetUp() override {
        LavoroPianta::SetUp();
        ScriviArchiviSpediti(albero / "Archivi/");
#ifdef TALVO_WORKTREE_DIR
        std::filesystem::copy_file(std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn",
                                   albero / "Archivi/GalleriaSimboli.brn");
#else
        GTEST_SKIP() << "the symbol gallery is built with the program";
#endif
        // Generator; root: a manifold of 3 branches and a run to a last node.
        Costruttore& c = NuovoSchema();
        ComponenteSchema& col = Collettore1(c.Radice(), 3);
        Tronco(c.Radice());
        recordImpianto = Registra();
        recordCollettore = col.RecordCollettore;
        recordTronco = schema->Nodi.front()->Rami[0]->RecordTronco;
        GeneraSchemi2D(false, true);
        Tipizza(33.0);
        for (int i = 0; i < 4; ++i) Edificio->DatiEdificio.RicalcoloLeqAttivo[i] = 1;
        Edificio->DatiEdificio.RicalcoloLeqRisalite = {0, 0, 0, 0};
    }

    // Every Leq typed as v.
    void Tipizza(double v) {
        TC_CollettoreBase col;
        col.AssegnaFile();
        col.Leggi(recordCollettore);
        col.DatiCollettore.LeqNodo = v;
        for (auto& d : col.Derivazioni) d.Lunghezza = v;
        col.Scrivi(recordCollettore);
        TC_TRONCHI tr;
        tr.AssegnaFile();
        tr.LeggiTronco(recordTronco);
        tr.RecTronco.Leq = v;
        tr.ScriviTronco(recordTronco);
        TC_IMPIANTO imp;
        imp.AssegnaFileProgetto();
        imp.LeggiRecord(recordImpianto);
        imp.DatiImpianto.LeqPrincipale = v;
        imp.ScriviRecord(recordImpianto);
    }

    // Every element on sheet t; the manifold's circuits 1..3 hooked to branches 1..3.
    void Tavola(std::int32_t t) {
        TC_CollettoreBase col;
        col.AssegnaFile();
        col.Leggi(recordCollettore);
        col.DatiCollettore.Tavola = t;
        for (int k = 2; k <= 4; ++k)
            col.DatiCollettore.CollegamentiCircuiti[static_cast<std::size_t>(2 * (k - 1) + 1)] =
                k - 1;
        col.Scrivi(recordCollettore);
        TC_TRONCHI tr;
        tr.AssegnaFile();
        tr.LeggiTronco(recordTronco);
        tr.RecTronco.DatiDisegno2D.Tavola = t;
        tr.ScriviTronco(recordTronco);
        TC_IMPIANTO imp;
        imp.AssegnaFileProgetto();
        imp.LeggiRecord(recordImpianto);
        imp.DatiImpianto.DatiDisegno2D.Tavola = t;
        imp.ScriviRecord(recordImpianto);
    }

    TC_CollettoreBase Collettore1Letto() {
        TC_CollettoreBase col;
        col.AssegnaFile();
        col.Leggi(recordCollettore);
        return col;
    }
    double LeqTronco() {
        TC_TRONCHI tr;
        tr.AssegnaFile();
        tr.LeggiTronco(recordTronco);
        return tr.RecTronco.Leq;
    }

    std::int32_t recordImpianto = 0, recordCollettore = 0, recordTronco = 0;
};

TEST_F(MotoreLeq2DTest, SoloGliElementiSuUnaTavola) {
    TC_MOTORE_LEQ2D motore;
    motore.Ricalcola();
    EXPECT_EQ(motore.Misurati, 0);
    EXPECT_EQ(LeqTronco(), 33.0);
    EXPECT_EQ(Collettore1Letto().DatiCollettore.LeqNodo, 33.0);
}

TEST_F(MotoreLeq2DTest, MisuraPiuAlzata) {
    Tavola(2);
    RicalcolaLeqDa2D();
    const double senza = LeqTronco();
    const auto col0 = Collettore1Letto();
    EXPECT_NE(senza, 33.0);
    EXPECT_NE(col0.DatiCollettore.LeqNodo, 33.0);
    for (const auto& d : col0.Derivazioni) EXPECT_NE(d.Lunghezza, 33.0);
    // The riser adds its metres to the drawn length.
    Edificio->DatiEdificio.RicalcoloLeqRisalite = {2, 3, 4, 5};
    RicalcolaLeqDa2D();
    EXPECT_DOUBLE_EQ(LeqTronco(), senza + 4);
    const auto col1 = Collettore1Letto();
    EXPECT_DOUBLE_EQ(col1.DatiCollettore.LeqNodo, col0.DatiCollettore.LeqNodo + 3);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(col1.Derivazioni[i].Lunghezza, col0.Derivazioni[i].Lunghezza + 2);
}

TEST_F(MotoreLeq2DTest, CasellaDerivazioniNonMarcata) {
    Tavola(2);
    Edificio->DatiEdificio.RicalcoloLeqAttivo[TC_MOTORE_LEQ2D::Derivazioni] = 0;
    RicalcolaLeqDa2D();
    const auto col = Collettore1Letto();
    EXPECT_NE(col.DatiCollettore.LeqNodo, 33.0);
    for (const auto& d : col.Derivazioni) EXPECT_EQ(d.Lunghezza, 33.0);
}

TEST_F(MotoreLeq2DTest, CircuitoNonCollegatoOFuoriDalleDerivazioni) {
    Tavola(2);
    TC_CollettoreBase col = Collettore1Letto();
    col.DatiCollettore.CollegamentiCircuiti[3] = 0; // circuit 1 unlinked
    col.DatiCollettore.CollegamentiCircuiti[5] = 9; // circuit 2 to a branch that is not there
    col.Scrivi(recordCollettore);
    RicalcolaLeqDa2D();
    col = Collettore1Letto();
    EXPECT_EQ(col.Derivazioni[0].Lunghezza, 33.0);
    EXPECT_EQ(col.Derivazioni[1].Lunghezza, 33.0);
    EXPECT_NE(col.Derivazioni[2].Lunghezza, 33.0);
}

TEST_F(MotoreLeq2DTest, DisegnoPerAltroNumeroDiDerivazioni) {
    Tavola(2);
    TC_CollettoreBase col = Collettore1Letto();
    col.AggiungiDerivazione();
    col.DatiCollettore.NumeroDerivazioni = 4;
    col.Derivazioni.back().Lunghezza = 33.0;
    col.Scrivi(recordCollettore);
    RicalcolaLeqDa2D();
    col = Collettore1Letto();
    EXPECT_EQ(col.DatiCollettore.LeqNodo, 33.0);
    for (const auto& d : col.Derivazioni) EXPECT_EQ(d.Lunghezza, 33.0);
    EXPECT_NE(LeqTronco(), 33.0);
}

TEST_F(MotoreLeq2DTest, AlzateNegativeONonFiniteRifiutate) {
    Tavola(2);
    for (double cattiva : {-1.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()}) {
        Edificio->DatiEdificio.RicalcoloLeqRisalite = {0, cattiva, 0, 0};
        EXPECT_THROW(RicalcolaLeqDa2D(), std::invalid_argument);
        EXPECT_EQ(LeqTronco(), 33.0);
    }
}

} // namespace
