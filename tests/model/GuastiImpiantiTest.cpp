// Plant copies and deletions stopped at every file operation (killed, killed with a write torn
// in half, on a full disk, on an I/O error), then the job opened again: every plant is the one
// before the command or the one after it, whole, or opening says what is wrong, and no two
// plants share a record, a schematic place or a drawing. And the damaged plant files that such
// stops or a hand can leave: a plant listed without a schematic, an index cut inside an entry,
// indexes of any size, a block store without its index.

#include "../CamminoGuasti.h"
#include "ImpiantoDiProva.h"
#include "LavoroAperto.h"
#include "StatoImpianti.h"
#include "model/CollettoreDisegno.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
namespace faults = platform::faults;
using namespace cammino_guasti;
using Dati = std::vector<std::uint8_t>;

constexpr const char* kLavoro = "COPIE";

// The drawing engine's part of a copied drawing, standing in: the drawing stays as it is.
class DisegnoFermo : public CollettoreDisegno {
public:
    void SpostaOggetti(const std::string&, const std::string&, double, double) override {}
};

// A started program with the fault switch off around each test; lavori_ puts the job's
// directory back as FotografaLavori found it.
class LavoroGuasti : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        faults::Disarm();
    }
    void TearDown() override {
        faults::Disarm();
        LavoroAperto::TearDown();
    }
    void FotografaLavori() {
        lavori_ =
            std::make_unique<Istantanea>(albero.Cartella(), std::vector<std::string>{"Lavori"});
    }

    std::unique_ptr<Istantanea> lavori_;
};

// A job of three plants; plant 1's generator and its first manifold have plan drawings.
class GuastiImpianti : public LavoroGuasti {
protected:
    void SetUp() override {
        LavoroGuasti::SetUp();
        Lega();
        Edificio->Nuovo();
        for (int i = 0; i < 3; ++i) CostruisciImpianto();
        ASSERT_TRUE(Edificio->ApriImpianto(1));
        {
            TC_RANDOM_FILE store(Edificio->BaseLavoro());
            const std::string file = albero / "Temp/disegno.tmp";
            platform::WriteFileAtomic(file, Dati(1500, 0x47));
            DatiDisegno2D& d = Impianto->DatiImpianto.DatiDisegno2D;
            store.ScriviFile(file, d.PrimoBlocco, d.UltimoBlocco);
            Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
            const std::int32_t c = Schema->Nodi[1]->Componenti[0]->RecordCollettore;
            Collettore->Leggi(c);
            platform::WriteFileAtomic(file, Dati(700, 0x43));
            store.ScriviFile(file, Collettore->DatiCollettore.PrimoBlocco,
                             Collettore->DatiCollettore.UltimoBlocco);
            Collettore->Scrivi(c);
        }
        Edificio->Salva();
        FotografaLavori();
    }

    void Lega() {
        Nomina(kLavoro);
        Edificio->AssegnaFile();
    }

    // Starts the program again and opens the job.
    void Riapri() { ASSERT_TRUE(RiapriLavoro(kLavoro)); }

    // Walks a command: the job is the starting one before it (plus what `prima` does); after
    // each stop it reopens as the job before or after the command, or says what is wrong,
    // shares nothing, and takes one more copy that shares nothing either.
    void Percorri(const std::function<void()>& prima, const std::function<void()>& comando) {
        const auto prepara = [&] {
            lavori_->Ripristina();
            Riapri();
            if (prima) prima();
        };
        prepara();
        const std::vector<StatoImpianto> vecchio = StatoImpianti();
        prepara();
        comando();
        Riapri();
        const std::vector<StatoImpianto> nuovo = StatoImpianti();
        ASSERT_NE(vecchio, nuovo);

        cammino_guasti::Percorri(prepara, comando, [&](Esito, const Guasto& g) {
            // The program went on after the error box: the job is saved on leaving.
            if (g.Prosegue()) Edificio->Salva();
            Riapri();
            const std::vector<StatoImpianto> stati = StatoImpianti();
            EXPECT_TRUE(stati == vecchio || stati == nuovo || !avvisi.empty())
                << "un impianto non è né il precedente né il nuovo, e nessun messaggio";
            // A plant is listed only once its schematic is written.
            for (const std::string& a : avvisi)
                EXPECT_EQ(a.find(TC_Edificio::kSenzaSchema), std::string::npos) << a;
            NessunaCondivisione(stati);
            if (!Edificio->DifettiPerCostruire().empty() || !stati.front().Aperto) return;
            EXPECT_EQ(Edificio->CopiaImpianto(1, 0, &disegno_), 0);
            Riapri();
            const std::vector<StatoImpianto> dopo = StatoImpianti();
            NessunaCondivisione(dopo);
            ASSERT_EQ(dopo.size(), stati.size() + 1);
            EXPECT_TRUE(std::equal(stati.begin(), stati.end(), dopo.begin()));
        });
    }

    std::string Percorso(const std::string& estensione) const {
        return albero / (std::string("Lavori/") + kLavoro + estensione);
    }

    DisegnoFermo disegno_;
};

} // namespace

TEST_F(GuastiImpianti, ACopyIntoANewPlantIsWholeOrNotThere) {
    Percorri({}, [&] { Edificio->CopiaImpianto(1, 0, &disegno_); });
}

TEST_F(GuastiImpianti, ACopyOverTheCurrentPlantLeavesItOldOrNewWhole) {
    Percorri([&] { ASSERT_TRUE(Edificio->ApriImpianto(3)); },
             [&] { Edificio->CopiaImpianto(1, 1, &disegno_); });
}

TEST_F(GuastiImpianti, ADeletionLeavesTheOldOrTheNewPlantsOrIsReported) {
    Percorri({}, [&] { CancellaImpianto(2); });
}

// A plant listed without a place in .SCI (as the earlier write order could leave it) is said
// on opening and never opened as an empty plant.
TEST_F(GuastiImpianti, APlantListedWithoutASchematicIsReportedOnOpening) {
    ASSERT_TRUE(Edificio->ApriImpianto(2));
    Impianto->DatiImpianto.PosizioneSCI = -1;
    Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
    Riapri();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find(std::string("- l'impianto 2 ") + TC_Edificio::kSenzaSchema),
              std::string::npos)
        << avvisi[0];
    EXPECT_FALSE(Edificio->ApriImpianto(2));
    EXPECT_EQ(ImpiantoCorrente, 1);
    NessunaCondivisione(StatoImpianti());
}

// An index cut inside an entry (a torn append, or a hand) is said on opening; the plants it
// still lists open, and the next plant built overwrites the odd byte.
TEST_F(GuastiImpianti, AnIndexCutInsideAnEntryIsReported) {
    Dati iim = albero.LeggiBytes("Lavori/COPIE.IIM");
    iim.push_back(7);
    albero.ScriviBytes("Lavori/COPIE.IIM", iim);
    Riapri();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("impianti: l'indice " + platform::NativePath(Percorso(".IIM")) +
                             " termina con un elemento incompleto"),
              std::string::npos)
        << avvisi[0];
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 3);
    const std::vector<StatoImpianto> stati = StatoImpianti();
    for (const StatoImpianto& s : stati) EXPECT_TRUE(s.Aperto);

    ASSERT_TRUE(Edificio->DifettiPerCostruire().empty());
    CostruisciImpianto();
    EXPECT_EQ(albero.LeggiBytes("Lavori/COPIE.IIM").size(), 8u);
    Riapri();
    EXPECT_TRUE(avvisi.empty());
    NessunaCondivisione(StatoImpianti());
}

// However large a damaged index, opening says a few lines, then how many more: a manifold
// index of 100 KB of zeros repeats record 0 some 51,000 times; one of 256 MiB is longer than
// an index can be, is never read whole, and nothing is allocated past what was read.
TEST_F(GuastiImpianti, MessagesAboutADamagedIndexStayShortWhateverItsSize) {
    const Dati col = albero.LeggiBytes("Lavori/COPIE.COL");
    albero.ScriviBytes("Lavori/COPIE.ICO", Dati(100 * 1024, 0));
    Riapri();
    ASSERT_EQ(avvisi.size(), 1u);
    const std::string& breve = avvisi[0];
    EXPECT_LT(breve.size(), 2000u) << breve;
    EXPECT_NE(breve.find("collettori, elemento 2: ripete il record 0 dell'elemento 1"),
              std::string::npos)
        << breve;
    EXPECT_NE(breve.find("collettori, elemento 6: "), std::string::npos) << breve;
    EXPECT_EQ(breve.find("collettori, elemento 7: "), std::string::npos) << breve;
    EXPECT_NE(breve.find("\r- ... e altre " + std::to_string(51200 - 1 - 5)), std::string::npos)
        << breve;

    fs::resize_file(Percorso(".ICO"), 256u << 20);
    Riapri();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_LT(avvisi[0].size(), 1000u) << avvisi[0];
    EXPECT_NE(avvisi[0].find("elenca 134217728 elementi, più di quanti un indice ne possa "
                             "contenere (65536)"),
              std::string::npos)
        << avvisi[0];
    // Building a plant would allocate manifolds past the entries read: refused.
    const std::vector<std::string> difetti = Edificio->DifettiPerCostruire();
    ASSERT_EQ(difetti.size(), 1u);
    TC_Collettore k;
    k.AssegnaFile();
    k.NuovoCollettore(1, 0);
    EXPECT_THROW(k.NuovoRecord(), platform::IoError);
    EXPECT_EQ(fs::file_size(Percorso(".ICO")), 256u << 20);
    EXPECT_EQ(albero.LeggiBytes("Lavori/COPIE.COL"), col);
}

// A block store whose index is gone while its data file holds drawings: opening says so, and a
// copy that would store drawings is refused before anything is allocated over the lost chains.
TEST_F(GuastiImpianti, ABlockStoreWithoutItsIndexIsReportedAndNothingIsAllocatedOverIt) {
    fs::remove(Percorso(".IDF"));
    const Dati rdf = albero.LeggiBytes("Lavori/COPIE.RDF");
    const Dati iim = albero.LeggiBytes("Lavori/COPIE.IIM");
    Riapri();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("- archivio dei disegni: manca il file indice " +
                             platform::NativePath(Percorso(".IDF")) + ", mentre il file " +
                             platform::NativePath(Percorso(".RDF")) + " contiene dei disegni"),
              std::string::npos)
        << avvisi[0];
    EXPECT_THROW(Edificio->CopiaImpianto(1, 0, &disegno_), platform::IoError);
    EXPECT_FALSE(albero.Esiste("Lavori/COPIE.IDF"));
    EXPECT_EQ(albero.LeggiBytes("Lavori/COPIE.RDF"), rdf);
    EXPECT_EQ(albero.LeggiBytes("Lavori/COPIE.IIM"), iim);
}

namespace {

// A new job, saved before its first plant is built.
class PrimaCostruzione : public LavoroGuasti {
protected:
    void SetUp() override {
        LavoroGuasti::SetUp();
        Nomina("PRIMO");
        Edificio->AssegnaFile();
        Edificio->Nuovo();
        Edificio->Salva();
        FotografaLavori();
    }
    void Riapri() { ASSERT_TRUE(RiapriLavoro("PRIMO")); }
};

} // namespace

// The first plant of a new job, its build stopped at each operation: the job opens as it was
// (no plant) or with the plant whole, never missing an index, building is never refused
// afterwards, and the plant then built shares nothing with what the stop left.
TEST_F(PrimaCostruzione, AnInterruptedFirstBuildLeavesAJobThatOpensAndBuilds) {
    const auto prepara = [&] {
        lavori_->Ripristina();
        Riapri();
    };
    prepara();
    const std::vector<StatoImpianto> vecchio = StatoImpianti();
    ASSERT_TRUE(vecchio.empty());
    CostruisciImpianto();
    Riapri();
    const std::vector<StatoImpianto> nuovo = StatoImpianti();
    ASSERT_EQ(nuovo.size(), 1u);

    Percorri(
        prepara, [] { CostruisciImpianto(); },
        [&](Esito, const Guasto& g) {
            if (g.Prosegue()) Edificio->Salva();
            Riapri();
            // An index entry torn in half is said; a family without its index never is.
            for (const std::string& a : avvisi)
                EXPECT_EQ(a.find("manca il file"), std::string::npos) << a;
            const std::vector<StatoImpianto> stati = StatoImpianti();
            EXPECT_TRUE(stati == vecchio || stati == nuovo)
                << stati.size() << " impianti, né i precedenti né i nuovi";
            EXPECT_TRUE(Edificio->DifettiPerCostruire().empty());
            CostruisciImpianto();
            Riapri();
            const std::vector<StatoImpianto> dopo = StatoImpianti();
            ASSERT_EQ(dopo.size(), stati.size() + 1);
            EXPECT_TRUE(std::equal(stati.begin(), stati.end(), dopo.begin()));
            NessunaCondivisione(dopo);
        });
}

// What the earlier write order left when a first build was stopped between the plant's record
// and its index: a plant file of one record and no index. Opening writes the index and says
// so; the plant opens whole and the next one is built beside it. A data file of more records
// without its index is no interrupted first build: it is only reported.
TEST_F(PrimaCostruzione, AFirstBuildLeftWithoutItsIndexIsCompletedOnOpening) {
    CostruisciImpianto();
    Edificio->Salva();
    Riapri();
    const std::vector<StatoImpianto> costruito = StatoImpianti();
    ASSERT_EQ(costruito.size(), 1u);
    fs::remove(albero / "Lavori/PRIMO.IIM");
    const Dati itr = albero.LeggiBytes("Lavori/PRIMO.ITR");
    ASSERT_EQ(itr.size(), 4u);
    fs::remove(albero / "Lavori/PRIMO.ITR");
    Riapri();
    ASSERT_EQ(avvisi.size(), 2u);
    EXPECT_EQ(avvisi[0], "La costruzione del primo impianto del lavoro PRIMO era stata "
                         "interrotta prima di scrivere gli indici dei suoi file: sono stati "
                         "scritti ora (impianti), e ciò che era stato costruito è di nuovo nel "
                         "lavoro.");
    EXPECT_NE(avvisi[1].find("tronchi: manca il file indice"), std::string::npos) << avvisi[1];
    EXPECT_EQ(albero.LeggiBytes("Lavori/PRIMO.IIM"), (Dati{0, 0}));
    EXPECT_FALSE(albero.Esiste("Lavori/PRIMO.ITR"));
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
    EXPECT_FALSE(Edificio->DifettiPerCostruire().empty());

    // With the runs' index back, the plant is the one built, and the next one is built.
    albero.ScriviBytes("Lavori/PRIMO.ITR", itr);
    Riapri();
    ASSERT_TRUE(avvisi.empty()) << avvisi.front();
    std::vector<StatoImpianto> stati = StatoImpianti();
    EXPECT_EQ(stati, costruito);
    ASSERT_TRUE(Edificio->DifettiPerCostruire().empty());
    CostruisciImpianto();
    Riapri();
    stati = StatoImpianti();
    ASSERT_EQ(stati.size(), 2u);
    NessunaCondivisione(stati);
}
