// Generation of the first plan drawings on jobs built in the test, with the shipped symbol
// gallery.

#include "plan/MotoreCad2D.h"
#include "LavoroPianta.h"
#include "calc/Calcola1.h"
#include "calc/CollettoreEsempio.h"
#include "drawing/FileDisegno.h"
#include "model/RandomFile.h"
#include "plan/AzzeraCad2D.h"
#include "plan/SchemaSup.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

class ProgressoRegistrato : public ProgressoCAD2D {
public:
    void Inizia(int n) override { righe.push_back("I" + std::to_string(n)); }
    void AvanzaImpianto(int, int nodi, const std::string&) override {
        righe.push_back("P" + std::to_string(nodi));
    }
    void AvanzaNodo(int, int elementi, const std::string&) override {
        righe.push_back("N" + std::to_string(elementi));
    }
    void AvanzaElemento(int, const std::string&) override { righe.push_back("E"); }
    void Chiudi() override { righe.push_back("C"); }
    std::vector<std::string> righe;
};

class MotoreCad2DTest : public LavoroPianta {
protected:
    void SetUp() override {
        LavoroPianta::SetUp();
        // The manifold legend names the emitters from the archives.
        ScriviArchiviSpediti(albero / "Archivi/");
#ifdef TALVO_WORKTREE_DIR
        std::filesystem::copy_file(std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn",
                                   albero / "Archivi/GalleriaSimboli.brn");
#else
        GTEST_SKIP() << "the symbol gallery is built with the program";
#endif
    }

    // Generator; root: manifold of 3 and a run; node 1: manifold of 5 and a run; node 2: a
    // manifold of 2 and a run. Seven elements.
    void SetteElementi() {
        Costruttore& c = NuovoSchema();
        Collettore1(c.Radice(), 3);
        NodoSchema& n1 = Tronco(c.Radice());
        Collettore1(n1, 5);
        NodoSchema& n2 = Tronco(n1);
        Collettore1(n2, 2);
        Tronco(n2);
        Registra();
    }

    // The reference molecule of a stored drawing.
    std::pair<double, double> Riferimento(std::int32_t primo, std::int32_t ultimo) {
        const std::string file = DriveTvl->DIR_TEMP + "prova.tmp";
        TC_RANDOM_FILE rdf(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
        EXPECT_EQ(rdf.LeggiFile(file, primo, ultimo), 0);
        rdf.Chiudi();
        TC_VETTORIALE v;
        v.NomeFileTemp = file;
        v.RicaricaDisegnoTemp(0);
        const TMolecolaRec* m = v.CercaMolecola(100, 0);
        EXPECT_NE(m, nullptr);
        return m ? std::make_pair(m->X, m->Y) : std::make_pair(0.0, 0.0);
    }

    // The gallery symbol's reference molecule.
    std::pair<double, double> RiferimentoGalleria(int simbolo) {
        TC_VETTORIALE v;
        EXPECT_EQ(v.ApriArchivio(DriveTvl->DIR_ARCHIVI + "GalleriaSimboli.brn"), 0);
        v.AggiungiDisegno(simbolo, 0);
        const TMolecolaRec* m = v.CercaMolecola(100, 0);
        EXPECT_NE(m, nullptr);
        return m ? std::make_pair(m->X, m->Y) : std::make_pair(0.0, 0.0);
    }

    std::map<std::string, std::vector<std::uint8_t>> FileLavoro() {
        std::map<std::string, std::vector<std::uint8_t>> f;
        for (const auto& e : std::filesystem::directory_iterator(albero / "Lavori"))
            f[e.path().filename().string()] = platform::ReadWholeFile(e.path().string());
        return f;
    }
};

TEST_F(MotoreCad2DTest, GrigliaSettimoElementoSottoIlPrimo) {
    SetteElementi();
    ProgressoRegistrato progresso;
    EXPECT_EQ(GeneraSchemi2D(false, true, &progresso), 0);
    EXPECT_EQ(progresso.righe, (std::vector<std::string>{"I1", "P4", "N2", "E", "E", "N2", "E", "E",
                                                         "N2", "E", "E", "N0", "C"}));
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, -1);
    ASSERT_EQ(sup.Elementi.size(), 7u);
    for (const RecElementoSchema& e : sup.Elementi) {
        EXPECT_NE(e.PrimoBlocco, -1);
        EXPECT_NE(e.UltimoBlocco, -1);
    }
    // Order of drawing: generator, C1, run 1, C2, run 2, C3, run 3; the 7th starts row 2.
    const auto g = RiferimentoGalleria(TC_MOTORE_CAD2D::SimboloTronco);
    const auto r7 = Riferimento(sup.Elementi[6].PrimoBlocco, sup.Elementi[6].UltimoBlocco);
    EXPECT_DOUBLE_EQ(r7.first, g.first + 0);
    EXPECT_DOUBLE_EQ(r7.second, g.second - 200);
    const auto r3 = Riferimento(sup.Elementi[2].PrimoBlocco, sup.Elementi[2].UltimoBlocco);
    EXPECT_DOUBLE_EQ(r3.first, g.first + 400);
    EXPECT_DOUBLE_EQ(r3.second, g.second);
    // The manifold records know the branch count they were drawn with.
    TC_CollettoreBase col;
    col.AssegnaFile();
    col.Leggi(sup.Elementi[3].NumeroRecord);
    EXPECT_EQ(col.DatiCollettore.DerivazioniDisegnate, 5);
}

TEST_F(MotoreCad2DTest, SecondaGenerazioneNonScriveNulla) {
    SetteElementi();
    GeneraSchemi2D(false, true);
    const auto prima = FileLavoro();
    TC_MOTORE_CAD2D motore;
    EXPECT_EQ(motore.GeneraSeparati(true), 0);
    EXPECT_EQ(motore.Disegnati, 0);
    EXPECT_EQ(FileLavoro(), prima);
}

TEST_F(MotoreCad2DTest, NuovaDerivazioneRidisegnaSoloQuelCollettore) {
    SetteElementi();
    GeneraSchemi2D(false, false);
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, -1);
    const RecElementoSchema prima = sup.Elementi[3];
    const auto posto = Riferimento(prima.PrimoBlocco, prima.UltimoBlocco);
    // The manifold placed on sheet 2 with a hooked circuit, then given a sixth branch.
    TC_CollettoreBase col;
    col.AssegnaFile();
    col.Leggi(prima.NumeroRecord);
    col.DatiCollettore.Tavola = 2;
    col.DatiCollettore.CollegamentiCircuiti[2] = 101;
    col.DatiCollettore.CollegamentiCircuiti[3] = 1;
    col.AggiungiDerivazione();
    col.DatiCollettore.NumeroDerivazioni = 6;
    col.Scrivi(prima.NumeroRecord);

    TC_MOTORE_CAD2D motore;
    motore.GeneraSeparati(false);
    EXPECT_EQ(motore.Disegnati, 1);
    col.Leggi(prima.NumeroRecord);
    EXPECT_EQ(col.DatiCollettore.Tavola, 2);
    EXPECT_EQ(col.DatiCollettore.DerivazioniDisegnate, 6);
    // The new drawing is a chain of its own; the old one went to the free list once the
    // record named the new one.
    EXPECT_NE(col.DatiCollettore.PrimoBlocco, prima.PrimoBlocco);
    {
        TC_RANDOM_FILE store(Edificio->BaseLavoro());
        const std::vector<std::int32_t> liberi = store.RecordLiberi();
        EXPECT_NE(std::find(liberi.begin(), liberi.end(), prima.PrimoBlocco), liberi.end());
    }
    for (std::int32_t v : col.DatiCollettore.CollegamentiCircuiti) EXPECT_EQ(v, -1);
    const auto dopo = Riferimento(col.DatiCollettore.PrimoBlocco, col.DatiCollettore.UltimoBlocco);
    EXPECT_DOUBLE_EQ(dopo.first, posto.first);
    EXPECT_DOUBLE_EQ(dopo.second, posto.second);
}

TEST_F(MotoreCad2DTest, MonotuboSoloGeneratoriETronchi) {
    SetteElementi();
    Edificio->DatiEdificio.TipoImpianto = 1;
    TC_MOTORE_CAD2D motore;
    motore.GeneraSeparati(true);
    EXPECT_EQ(motore.Disegnati, 4);
}

TEST_F(MotoreCad2DTest, GalleriaMancanteFermaPrimaDiScrivere) {
    SetteElementi();
    const auto prima = FileLavoro();
    std::filesystem::remove(albero / "Archivi/GalleriaSimboli.brn");
    try {
        GeneraSchemi2D(false, true);
        ADD_FAILURE() << "no error";
    } catch (const platform::IoError& e) {
        EXPECT_NE(e.path().find("GalleriaSimboli.brn"), std::string::npos);
    }
    // The block store may be created empty by the scope; no record changed.
    auto dopo = FileLavoro();
    for (const auto& [nome, dati] : prima) EXPECT_EQ(dopo[nome], dati) << nome;
}

TEST_F(MotoreCad2DTest, SchemaCollegatoImpiantiSuccessiviPiuInBasso) {
    SetteElementi();
    TC_MOTORE_CAD2D motore;
    motore.GeneraNodiCollegati(true);
    EXPECT_EQ(motore.Disegnati, 7);
    // Four nodes (the last run's end node has no element): the next plant starts 800 lower.
    EXPECT_DOUBLE_EQ(motore.ScostaY, -800);
}

TEST_F(MotoreCad2DTest, SchemaCollegatoSecondoImpiantoNonSiSovrappone) {
    SetteElementi();
    Costruttore& c = NuovoSchema();
    Collettore1(c.Radice(), 2);
    Registra();
    GeneraSchemi2D(true, true);
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(2, -1);
    ASSERT_EQ(sup.Elementi.size(), 2u);
    const auto g = RiferimentoGalleria(TC_MOTORE_CAD2D::SimboloGeneratoreCollegato);
    const auto r = Riferimento(sup.Elementi[0].PrimoBlocco, sup.Elementi[0].UltimoBlocco);
    EXPECT_DOUBLE_EQ(r.second, g.second - 800);
}

} // namespace

namespace {

TEST_F(MotoreCad2DTest, AzzeraSchemiTogliDisegniEScriveIlLavoro) {
    Edificio->Nuovo();
    Nomina("PIANTA");
    SetteElementi();
    GeneraSchemi2D(false, true);
    Edificio->DatiEdificio.DisegniPresenti = 1;
    Edificio->Salva();
    ImpiantoCorrente = 1;
    DerivazioneCorrente = 3;
    EXPECT_EQ(AzzeraSchemi2D(), 0);
    EXPECT_EQ(ImpiantoCorrente, 1);
    EXPECT_EQ(DerivazioneCorrente, 3);
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, 1);
    ASSERT_EQ(sup.Elementi.size(), 7u);
    for (const RecElementoSchema& e : sup.Elementi) {
        EXPECT_EQ(e.PrimoBlocco, -1);
        EXPECT_EQ(e.UltimoBlocco, -1);
    }
    // The stored job knows it has no drawings.
    Edificio->DatiEdificio.DisegniPresenti = 9;
    ASSERT_TRUE(Edificio->Carica(1));
    EXPECT_EQ(Edificio->DatiEdificio.DisegniPresenti, 0);
    // Everything is drawn again by the next generation.
    TC_MOTORE_CAD2D motore;
    motore.GeneraSeparati(true);
    EXPECT_EQ(motore.Disegnati, 7);
}

} // namespace

namespace {

// The text with the tag in the legend of that code in the element's stored drawing; "-"
// without the legend or text.
std::string TestoLegenda(const RecElementoSchema& e, std::int32_t codice, std::int32_t tag) {
    const std::string file = DriveTvl->DIR_TEMP + "prova.tmp";
    TC_RANDOM_FILE rdf(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
    rdf.LeggiFile(file, e.PrimoBlocco, e.UltimoBlocco);
    rdf.Chiudi();
    TC_VETTORIALE v;
    v.NomeFileTemp = file;
    v.RicaricaDisegnoTemp(0);
    const TEntitaRec* t = TC_VETTORIALE::CercaEntita(v.CercaMolecolaPerCodice(codice, 0), tag);
    return t ? t->Testo : std::string("-");
}

TEST_F(MotoreCad2DTest, LegendeDiGeneratoreECollettore) {
    SetteElementi();
    GeneraSchemi2D(false, true);
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, -1);
    EXPECT_NE(TestoLegenda(sup.Elementi[0], CodiceLegenda::Generatore, 981), "-");
    EXPECT_NE(TestoLegenda(sup.Elementi[1], CodiceLegenda::Collettore, 991), "-");
    // Each pipe run shows the nodes it joins and its flow.
    EXPECT_EQ(TestoLegenda(sup.Elementi[2], CodiceLegenda::Tronco, 976), "0:1");
    EXPECT_EQ(TestoLegenda(sup.Elementi[4], CodiceLegenda::Tronco, 976), "1:2");
    EXPECT_EQ(TestoLegenda(sup.Elementi[6], CodiceLegenda::Tronco, 975), "0 l/h");
}

// A drawing made for a manifold whose calculation stopped after a good one shows its code in
// its legend, not the old flow; the runs and the generator, not calculated after it, the
// plant's first error.
TEST_F(MotoreCad2DTest, LegendeDiRisultatiSuperatiMostranoLErrore) {
    SetteElementi();
    TC_SCHEMA_SUP prima;
    prima.CreaElenco(0, -1);
    Collettore->Leggi(prima.Elementi[1].NumeroRecord);
    Collettore->DatiCollettore.Portata = 678;
    Collettore->DatiCollettore.CodiceErrore = TC_CALCOLA1::ErroreDpi; // shown as 106
    Collettore->Scrivi(prima.Elementi[1].NumeroRecord);
    Tronchi->LeggiTronco(prima.Elementi[2].NumeroRecord);
    Tronchi->RecTronco.PortataTronco = 345;
    Tronchi->ScriviTronco(prima.Elementi[2].NumeroRecord);
    Impianto->LeggiRecord(prima.Elementi[0].NumeroRecord);
    Impianto->DatiImpianto.PortataComplessiva = 900;
    Impianto->DatiImpianto.TipoErrore = 'C';
    Impianto->DatiImpianto.NumeroErrore = "1";
    Impianto->ScriviRecord(prima.Elementi[0].NumeroRecord);
    GeneraSchemi2D(false, true);
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, -1);
    EXPECT_EQ(TestoLegenda(sup.Elementi[1], CodiceLegenda::Collettore, 991), "E106");
    EXPECT_EQ(TestoLegenda(sup.Elementi[2], CodiceLegenda::Tronco, 975), "E : C1");
    EXPECT_EQ(TestoLegenda(sup.Elementi[2], CodiceLegenda::Tronco, 974), "");
    EXPECT_EQ(TestoLegenda(sup.Elementi[0], CodiceLegenda::Generatore, 980), "E : C1");
    EXPECT_EQ(TestoLegenda(sup.Elementi[0], CodiceLegenda::Generatore, 979), "");
    // The other manifolds' own calculations did not stop.
    EXPECT_EQ(TestoLegenda(sup.Elementi[3], CodiceLegenda::Collettore, 991), "0 l/h");
}

} // namespace

namespace {

// Elements of different sizes follow each other through the work file: each stored drawing is
// its own drawing whole, with nothing left of a longer one before it.
TEST_F(MotoreCad2DTest, OgniDisegnoMemorizzatoSenzaResti) {
    SetteElementi();
    GeneraSchemi2D(false, true);
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, -1);
    const std::string file = DriveTvl->DIR_TEMP + "prova.tmp";
    std::vector<std::uint8_t> ultimo;
    for (const RecElementoSchema& e : sup.Elementi) {
        TC_RANDOM_FILE rdf(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
        ASSERT_EQ(rdf.LeggiFile(file, e.PrimoBlocco, e.UltimoBlocco), 0);
        rdf.Chiudi();
        const std::vector<std::uint8_t> memorizzato = platform::ReadWholeFile(file);
        // The drawing ends where the stored file ends.
        EXPECT_EQ(LeggiDisegno(memorizzato, 0, 0, file).Fine, memorizzato.size());
        if (e.NumeroRecord == sup.Elementi.back().NumeroRecord) ultimo = memorizzato;
    }
    // The work file holds the last drawing made.
    EXPECT_EQ(platform::ReadWholeFile(DriveTvl->DIR_TEMP + "layer.tmp"), ultimo);
}

} // namespace
