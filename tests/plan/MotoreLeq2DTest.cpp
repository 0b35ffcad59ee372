// Measurement of the drawn pipes as equivalent lengths, on jobs built and drawn in the test.

#include "plan/MotoreLeq2D.h"
#include "LavoroPianta.h"
#include "calc/CollettoreEsempio.h"
#include "calc/Ricalcola.h"
#include "model/AltroMat.h"
#include "model/AltroMatSorgente.h"
#include "model/DriveTvl.h"
#include "model/LeggiCardo.h"
#include "model/OutlineCollettori.h"
#include "model/RandomFile.h"
#include "model/SchemiSpediti.h"
#include "plan/MotoreCad2D.h"
#include "plan/SchemaSup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>

namespace {

// Redraws the pipe of molecule `tubo` in a stored element drawing of `circuiti` circuits so
// that its path runs `su` units straight to a point `lato` units across from its connection,
// then to the connection: su + lato units in all. The chain's ends may change.
void Traccia(std::int32_t& primo, std::int32_t& ultimo, int circuiti, std::int32_t tubo, double su,
             double lato) {
    // The stored chain is unpacked into a temporary file, edited there as layer 0 and written
    // back. Every call uses the same temporary name, so calls must run one after the other.
    const std::string file = DriveTvl->DIR_TEMP + "traccia.tmp";
    TC_RANDOM_FILE rdf(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
    // A return of 0 means success. A failed ASSERT leaves Traccia alone: a calling test body goes
    // on with the failure recorded, while a failure under SetUp keeps the test body from running.
    ASSERT_EQ(rdf.LeggiFile(file, primo, ultimo), 0);
    TC_VETTORIALE v;
    v.NomeFileTemp = file;
    v.RicaricaDisegnoTemp(0);
    v.LivelloCorrente = 0;
    // The circuit count takes in the trunk as well as the branches: 4 for a manifold of 3
    // branches, 3 for one of 2, 1 for a run or the main pipe. The circuits are bound here so that
    // CercaAssociazione below can find the pipe's connection.
    v.ImpostaCircuiti(circuiti, 100, 114);
    v.AssociaDerivazioni(circuiti, 0);
    TMolecolaRec* m = v.CercaMolecola(tubo, 0);
    const TMolecolaRec* riferimento = v.EstensioniLivelli[0].Riferimento;
    ASSERT_NE(m, nullptr);
    ASSERT_NE(riferimento, nullptr);
    // The first double line of the molecule is taken as the pipe's path. Its vertices are replaced
    // below, while the molecule's other entities stay as drawn.
    auto doppia = std::find_if(m->Entita.begin(), m->Entita.end(), [](const TEntitaRec& e) {
        return e.Tipo == TipoEntita::LineaDoppia;
    });
    ASSERT_NE(doppia, m->Entita.end());
    // The connection in the pipe molecule's coordinates; without one the path ends at the
    // molecule's origin.
    double ax = 0, ay = 0;
    const TEntitaRec* attacco = v.CercaAssociazione(tubo, 0);
    if (attacco && !attacco->Vertici.empty()) {
        // The connection is placed relative to the reference molecule, so the offset between the
        // two molecules is taken off. With the pipe at X 130, the reference at 100 and the
        // connection at 50, ax is 50 - 30 = 20.
        ax = attacco->Vertici.front().X - (m->X - riferimento->X);
        ay = attacco->Vertici.front().Y - (m->Y - riferimento->Y);
    }
    doppia->Vertici.clear();
    // These two points make the straight part, su units long at constant X. The remaining lato
    // units run across from the second point to the connection.
    TC_VETTORIALE::AggiungiVertice(*doppia, ax + lato, ay + su);
    TC_VETTORIALE::AggiungiVertice(*doppia, ax + lato, ay);
    // The end point is drawn only when there is no connection to supply it. With one, the path
    // stops lato units short and the connection closes it, so 60 and 40 still make 100 units.
    if (!attacco || attacco->Vertici.empty()) TC_VETTORIALE::AggiungiVertice(*doppia, ax, ay);
    // The edited layer has to reach the temporary file before ScriviFile stores that file.
    // ScriviFile may change primo and ultimo, so the caller must write the record holding them
    // afterwards, or the record would keep the old chain ends.
    v.SalvaDisegnoTemp(0);
    ASSERT_EQ(rdf.ScriviFile(file, primo, ultimo), 0);
    rdf.Chiudi();
}

// Small job whose lengths are all typed as 33.0, a marker that tells a measured value from an
// untouched one. The helpers go through the record files, so the tests see what the engine stored
// and not an object left in memory.
class MotoreLeq2DTest : public LavoroPianta {
protected:
    void SetUp() override {
        LavoroPianta::SetUp();
        ScriviArchiviSpediti(albero / "Archivi/");
#ifdef TALVO_WORKTREE_DIR
        // Without options copy_file fails if the target exists, so the job's tree must not yet
        // hold a gallery. It is put in place before GeneraSchemi2D draws the elements.
        std::filesystem::copy_file(std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn",
                                   albero / "Archivi/GalleriaSimboli.brn");
#else
        // The skip returns from SetUp at once, so in a build without the worktree path nothing
        // below is prepared and the test body does not run.
        GTEST_SKIP() << "the symbol gallery is built with the program";
#endif
        // Generator; root: a manifold of 3 branches and a run to a last node.
        Costruttore& c = NuovoSchema();
        ComponenteSchema& col = Collettore1(c.Radice(), 3);
        Tronco(c.Radice());
        // The record numbers are taken after Registra and kept, because Tipizza, Tavola and the
        // readers below open the same records again through fresh objects.
        recordImpianto = Registra();
        recordCollettore = col.RecordCollettore;
        recordTronco = schema->Nodi.front()->Rami[0]->RecordTronco;
        GeneraSchemi2D(false, true);
        Tipizza(33.0);
        // All four kinds of pipe are switched on and the risers are zero, so a first measurement
        // gives the drawn length alone. Tests change single slots from this state.
        for (int i = 0; i < 4; ++i) Edificio->DatiEdificio.RicalcoloLeqAttivo[i] = 1;
        Edificio->DatiEdificio.RicalcoloLeqRisalite = {0, 0, 0, 0};
    }

    // Every Leq typed as v.
    void Tipizza(double v) {
        // Each record is read whole, changed in its length fields and written back. Writing
        // without the read would lose the chain ends of the drawings that the generator has just
        // stored.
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
        // Each circuit k has a pair of slots, and its branch goes in the second one, 2 * (k - 1) +
        // 1. For k = 2, 3, 4 that is slots 3, 5, 7 with branches 1, 2, 3; k = 1, the trunk, is
        // left as it is.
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

    // A new object reads the file at each call, so the result is a snapshot: a test that changes
    // it must call Scrivi, and must call this again after a measurement.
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

// Tavola is not called here, so the elements keep the sheet value they were built with. None
// counts as placed, and the typed lengths must survive the pass.
TEST_F(MotoreLeq2DTest, SoloGliElementiSuUnaTavola) {
    TC_MOTORE_LEQ2D motore;
    motore.Ricalcola();
    EXPECT_EQ(motore.Misurati, 0);
    EXPECT_EQ(LeqTronco(), 33.0);
    EXPECT_EQ(Collettore1Letto().DatiCollettore.LeqNodo, 33.0);
}

// The slots of RicalcoloLeqRisalite are told apart by using a different height in each: 0 adds 2
// to the branches, 1 adds 3 to the manifold trunk, 2 adds 4 to the run. Slot 3 belongs to the
// plant's main pipe, which is not checked here.
TEST_F(MotoreLeq2DTest, MisuraPiuAlzata) {
    Tavola(2);
    RicalcolaLeqDa2D();
    // The generator's drawing has no length known in advance, so this first result, taken with
    // zero risers, becomes the base for the second pass.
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

TEST_F(MotoreLeq2DTest, CentoUnitaPiuDueMetriFannoDodici) {
    Tavola(2);
    TC_CollettoreBase col = Collettore1Letto();
    // Molecule 1 is the pipe of the first branch. The chain ends are passed by reference into col,
    // so the Scrivi that follows is what makes the record point to the redrawn pipe.
    Traccia(col.DatiCollettore.PrimoBlocco, col.DatiCollettore.UltimoBlocco, 4, 1, 60, 40);
    col.Scrivi(recordCollettore);
    Edificio->DatiEdificio.RicalcoloLeqRisalite = {2, 0, 0, 0};
    RicalcolaLeqDa2D();
    // 100 units of path, supply and return at 20 units a metre, and 2 m of riser.
    EXPECT_EQ(Collettore1Letto().Derivazioni[0].Lunghezza, 12.0);
}

TEST_F(MotoreLeq2DTest, CasellaDerivazioniNonMarcata) {
    Tavola(2);
    // The same index picks a kind of pipe in the switches and in the risers. With the branch
    // switch off the trunk is still measured, so the switches work independently of each other.
    Edificio->DatiEdificio.RicalcoloLeqAttivo[TC_MOTORE_LEQ2D::Derivazioni] = 0;
    RicalcolaLeqDa2D();
    const auto col = Collettore1Letto();
    EXPECT_NE(col.DatiCollettore.LeqNodo, 33.0);
    for (const auto& d : col.Derivazioni) EXPECT_EQ(d.Lunghezza, 33.0);
}

TEST_F(MotoreLeq2DTest, CircuitoNonCollegatoOFuoriDalleDerivazioni) {
    Tavola(2);
    TC_CollettoreBase col = Collettore1Letto();
    // This has to follow Tavola, which fills slots 3, 5 and 7 with valid links. Slot 7 keeps its
    // link to branch 3, so that branch shows that the rest of the manifold is still measured.
    col.DatiCollettore.CollegamentiCircuiti[3] = 0; // circuit 1 unlinked
    col.DatiCollettore.CollegamentiCircuiti[5] = 9; // circuit 2 to a branch that is not there
    col.Scrivi(recordCollettore);
    RicalcolaLeqDa2D();
    col = Collettore1Letto();
    EXPECT_EQ(col.Derivazioni[0].Lunghezza, 33.0);
    // The link to branch 9 of 3 must be passed over, not applied to the branch with the circuit's
    // own number. Branch 2 therefore keeps its typed length.
    EXPECT_EQ(col.Derivazioni[1].Lunghezza, 33.0);
    EXPECT_NE(col.Derivazioni[2].Lunghezza, 33.0);
}

TEST_F(MotoreLeq2DTest, DisegnoPerAltroNumeroDiDerivazioni) {
    Tavola(2);
    TC_CollettoreBase col = Collettore1Letto();
    // The record now has 4 branches while its stored drawing was made for 3. The whole manifold is
    // then left alone, trunk included, but the mismatch does not stop the other elements: the run
    // is still measured.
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
    // NaN needs its own case because it compares false with everything, so a plain test for less
    // than zero would let it through. Infinity passes that test as well.
    for (double cattiva : {-1.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()}) {
        // The bad height is in the manifold trunk's slot, yet the run must keep 33.0 too. The
        // heights are thus checked before the run is written, even where its own height is valid.
        Edificio->DatiEdificio.RicalcoloLeqRisalite = {0, cattiva, 0, 0};
        EXPECT_THROW(RicalcolaLeqDa2D(), std::invalid_argument);
        EXPECT_EQ(LeqTronco(), 33.0);
    }
}

} // namespace

namespace {

// A new job's plant (schematic 7: a riser with one manifold on the first floor and two on the
// second), drawn, placed on sheet 2 with every circuit hooked to its branch and every pipe
// drawn to a length known by hand.
class RicalcolaConPianta : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        Nomina("SETTE");
        Edificio->Nuovo();
        Edificio->AssegnaFile();
        ScriviArchiviSpediti(albero / "Archivi/");
        ScriviLibrerieSpedite(DriveTvl->DIR_ARCHIVI);
        // The boiler room reads the other materials.
        for (int t = 0; t < TC_ALTROMAT::NumeroTipi; ++t) {
            const std::string nome = "ALTRIMAT." + std::string(SigleArchiviAltriMat[t]);
            const auto testo = platform::ReadWholeFile(std::string(TALVO_SOURCE_DIR) +
                                                       "/data/archivi/" + nome + ".txt");
            // The archive file is the plain sequence of its records' bytes, in source order, with
            // nothing between them.
            std::vector<std::uint8_t> file;
            for (const RecAltroMat& r : LeggiSorgenteAltriMat(
                     t,
                     std::string_view(reinterpret_cast<const char*>(testo.data()), testo.size()))) {
                const auto b = r.ToBytes().vector();
                file.insert(file.end(), b.begin(), b.end());
            }
            platform::WriteFileAtomic(DriveTvl->DIR_ARCHIVI + nome, file);
        }
#ifdef TALVO_WORKTREE_DIR
        std::filesystem::copy_file(std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn",
                                   albero / "Archivi/GalleriaSimboli.brn");
#else
        GTEST_SKIP() << "the symbol gallery is built with the program";
#endif
        TC_SCHEMA s;
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // plant that was loaded, built and opened.
        ASSERT_EQ(s.Carica(1, 7, 0, {}), 0);
        OutlineCollettori ct;
        OutlineAmbienti stm;
        s.RiempiOutlineCT(&ct, &stm);
        ASSERT_EQ(s.CostruisciImpianto(&ct, &stm, false), 0);
        ASSERT_TRUE(Edificio->Carica(1));
        // Two rooms on each manifold.
        TC_CollettoreBase col;
        col.AssegnaFile();
        for (const auto& nodo : Schema->Nodi)
            for (const auto& c : nodo->Componenti) {
                col.Leggi(c->RecordCollettore);
                col.AggiungiDerivazione();
                for (std::size_t i = 0; i < col.Derivazioni.size(); ++i) {
                    // The loads differ, 800 for the first branch and 1200 for the second, so a
                    // swap of the two would change the calculated results.
                    col.Derivazioni[i].Potenza = 800 + 400 * static_cast<double>(i);
                    col.Derivazioni[i].TemperaturaAmbiente = 20;
                    col.Derivazioni[i].Lunghezza = 5;
                }
                col.Scrivi(c->RecordCollettore);
            }
        GeneraSchemi2D(false, true);
        Edificio->DatiEdificio.DisegniPresenti = 1;

        // On sheet 2, hooked, drawn: manifold trunks 30 + 40 units, branch 1 60 + 40, branch
        // 2 30 + 50, pipe runs 50 + 70, the main trunk 20 + 40.
        for (const auto& nodo : Schema->Nodi) {
            for (const auto& c : nodo->Componenti) {
                col.Leggi(c->RecordCollettore);
                DatiCollettore& d = col.DatiCollettore;
                // The calls below pass 3 circuits, the trunk and two branches. Any other branch
                // count would not fit the drawing.
                ASSERT_EQ(d.NumeroDerivazioni, 2);
                d.Tavola = 2;
                d.CollegamentiCircuiti[3] = 1;
                d.CollegamentiCircuiti[5] = 2;
                // Molecule 14 is the trunk pipe, 1 and 2 the branch pipes. Each call starts from
                // the chain ends left by the one before, so the three changes add up in one
                // drawing. The record is written once after them.
                Traccia(d.PrimoBlocco, d.UltimoBlocco, 3, 14, 30, 40);
                Traccia(d.PrimoBlocco, d.UltimoBlocco, 3, 1, 60, 40);
                Traccia(d.PrimoBlocco, d.UltimoBlocco, 3, 2, 30, 50);
                col.Scrivi(c->RecordCollettore);
            }
            for (const auto& r : nodo->Rami) {
                TC_TRONCHI tr;
                tr.AssegnaFile();
                tr.LeggiTronco(r->RecordTronco);
                DatiDisegno2D& d = tr.RecTronco.DatiDisegno2D;
                d.Tavola = 2;
                Traccia(d.PrimoBlocco, d.UltimoBlocco, 1, 14, 50, 70);
                tr.ScriviTronco(r->RecordTronco);
            }
        }
        TC_IMPIANTO imp;
        imp.AssegnaFileProgetto();
        imp.LeggiRecord(Schema->Intestazione.RecordImpianto);
        DatiDisegno2D& d = imp.DatiImpianto.DatiDisegno2D;
        d.Tavola = 2;
        Traccia(d.PrimoBlocco, d.UltimoBlocco, 1, 14, 20, 40);
        imp.ScriviRecord(Schema->Intestazione.RecordImpianto);

        for (auto& v : Edificio->DatiEdificio.RicalcoloLeqAttivo) v = 1;
        Edificio->DatiEdificio.RicalcoloLeqRisalite = {2, 1, 3, 0.5};
        // The switches and heights are saved before the snapshot, because Ricalcola restores the
        // files from it and reloads the job. Set later, they would be lost on each restore.
        Edificio->Salva();
        prima = FileLavoro();
    }

    std::map<std::string, std::vector<std::uint8_t>> FileLavoro() {
        std::map<std::string, std::vector<std::uint8_t>> f;
        for (const auto& e : std::filesystem::directory_iterator(albero / "Lavori"))
            f[e.path().filename().string()] = platform::ReadWholeFile(e.path().string());
        return f;
    }

    // From the files as set up: the plant opened, the lengths given, the plant record read
    // again as the working window does, then the whole plant recalculated.
    std::map<std::string, std::vector<std::uint8_t>>
    Ricalcola(const std::function<void()>& lunghezze) {
        // Files that a previous pass added are removed and the others are restored, so both passes
        // start from the same bytes and differ only in how the lengths were given.
        for (const auto& e : std::filesystem::directory_iterator(albero / "Lavori"))
            if (!prima.count(e.path().filename().string())) std::filesystem::remove(e.path());
        for (const auto& [nome, dati] : prima)
            platform::WriteFileAtomic(albero / ("Lavori/" + nome), dati);
        // The function returns a value, so it uses EXPECT: the ASSERT forms need a void function.
        EXPECT_TRUE(Edificio->Carica(1));
        lunghezze();
        // The typed lengths are written through a separate TC_IMPIANTO. The global Impianto would
        // otherwise still hold the main length it had read earlier.
        Impianto->LeggiRecord(Schema->Intestazione.RecordImpianto);
        RicalcolaTutto();
        return FileLavoro();
    }

    std::map<std::string, std::vector<std::uint8_t>> prima;
};

TEST_F(RicalcolaConPianta, MisuraPoiRicalcolaComeLunghezzeScritteAMano) {
    const auto misurate = Ricalcola([] { RicalcolaLeqDa2D(); });
    // By hand: 0.1 m a unit (supply and return at 20 units a metre) plus the riser.
    const auto scritte = Ricalcola([] {
        TC_CollettoreBase col;
        col.AssegnaFile();
        TC_TRONCHI tr;
        tr.AssegnaFile();
        for (const auto& nodo : Schema->Nodi) {
            for (const auto& c : nodo->Componenti) {
                col.Leggi(c->RecordCollettore);
                // The drawn paths give 70 units for the manifold trunk, 100 and 80 for the
                // branches, 120 for the runs and 60 for the main pipe. At 0.1 m each, plus 1, 2,
                // 2, 3 and 0.5 m of riser, that is 8, 12, 10, 15 and 6.5.
                col.DatiCollettore.LeqNodo = 7 + 1;
                col.Derivazioni[0].Lunghezza = 10 + 2;
                col.Derivazioni[1].Lunghezza = 8 + 2;
                col.Scrivi(c->RecordCollettore);
            }
            for (const auto& r : nodo->Rami) {
                tr.LeggiTronco(r->RecordTronco);
                tr.RecTronco.Leq = 12 + 3;
                tr.ScriviTronco(r->RecordTronco);
            }
        }
        TC_IMPIANTO imp;
        imp.AssegnaFileProgetto();
        imp.LeggiRecord(Schema->Intestazione.RecordImpianto);
        imp.DatiImpianto.LeqPrincipale = 6 + 0.5;
        imp.ScriviRecord(Schema->Intestazione.RecordImpianto);
    });
    // Guards against an empty success: if neither pass changed anything, the two results would
    // also agree.
    EXPECT_NE(misurate, prima);
    ASSERT_EQ(misurate.size(), scritte.size());
    // The sizes are equal by now, so looking up each typed file among the measured ones compares
    // the complete sets. A failure prints the file's name and not its bytes.
    for (const auto& [nome, dati] : scritte) EXPECT_TRUE(misurate.at(nome) == dati) << nome;
}

} // namespace
