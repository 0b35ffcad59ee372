// Plant copies and deletions stopped at every file operation (killed, killed with a write torn
// in half, on a full disk, on an I/O error), then the job opened again: every plant is the one
// before the command or the one after it, whole with the bill its number opens, and no two
// plants share a record, a schematic place or a drawing. A deletion, and the bill a copy over
// a plant takes away, are finished or undone on opening, and the user is told. And the damaged
// plant files that such stops or a hand can leave: a plant listed without a schematic, an index cut
// inside an entry, indexes of any size, a block store without its index.

#include "../CamminoGuasti.h"
#include "../EntroIlTempo.h"
#include "ImpiantoDiProva.h"
#include "LavoroAperto.h"
#include "StatoImpianti.h"
#include "model/CollettoreDisegno.h"
#include "model/TrasferimentoLavoro.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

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

// A job of three plants, each with its own bill, and a bill left by a fourth plant gone long
// ago; plant 1's generator and its first manifold have plan drawings.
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
        for (std::uint16_t n = 1; n <= 4; ++n)
            platform::WriteFileAtomic(FileDistinta(Edificio->BaseLavoro(), n), Distinta(n));
        Edificio->Salva();
        FotografaLavori();
    }

    // The bill made for plant n: its rows' bytes.
    static Dati Distinta(std::uint16_t n) { return Dati(312u * n, static_cast<std::uint8_t>(n)); }

    void Lega() {
        Nomina(kLavoro);
        Edificio->AssegnaFile();
    }

    // Starts the program again and opens the job.
    void Riapri() { ASSERT_TRUE(RiapriLavoro(kLavoro)); }

    // Walks a command: the job is the starting one before it (plus what `prima` does), and
    // after it the plants open the bills `distinte` says (none where it has no value); after
    // each stop it reopens as the job before or after the command, whole, says what it
    // finished or undid, shares nothing, and takes one more copy that shares nothing either
    // and opens no bill.
    void Percorri(const std::function<void()>& prima, const std::function<void()>& comando,
                  const std::vector<std::optional<Dati>>& distinte) {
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
        ASSERT_EQ(nuovo.size(), distinte.size());
        for (std::size_t i = 0; i < nuovo.size(); ++i)
            EXPECT_EQ(nuovo[i].Distinta, distinte[i]) << "la distinta dell'impianto " << i + 1;
        EXPECT_TRUE(Lasciati().empty());

        cammino_guasti::Percorri(prepara, comando, [&](Esito, const Guasto& g) {
            // The program went on after the error box: the job is saved on leaving.
            if (g.Prosegue()) Edificio->Salva();
            const bool giornale = albero.Esiste(std::string("Lavori/") + kLavoro + ".DGI");
            Riapri();
            const std::vector<StatoImpianto> stati = StatoImpianti();
            EXPECT_TRUE(stati == vecchio || stati == nuovo)
                << "un impianto non è né il precedente né il nuovo"
                << (avvisi.empty() ? "" : ": " + avvisi.front());
            if (giornale) EXPECT_FALSE(avvisi.empty()) << "un comando ripreso senza dirlo";
            EXPECT_EQ(Lasciati(), std::vector<std::string>{});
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
            EXPECT_EQ(dopo.back().Distinta, std::nullopt);
        });
    }

    // The journal and the bills set aside that a command left among the open job's files.
    std::vector<std::string> Lasciati() const {
        std::vector<std::string> lasciati;
        for (const auto& e : fs::directory_iterator(albero / "Lavori")) {
            const std::string coda = e.path().extension().string();
            if (e.path().stem() == Edificio->NomeProgetto &&
                (coda == ".DGI" || (coda.size() == 4 && coda[1] == 'Z')))
                lasciati.push_back(e.path().filename().string());
        }
        std::sort(lasciati.begin(), lasciati.end());
        return lasciati;
    }

    std::string Percorso(const std::string& estensione) const {
        return albero / (std::string("Lavori/") + kLavoro + estensione);
    }

    DisegnoFermo disegno_;
};

} // namespace

// The new plant 4 never opens the bill the fourth plant of long ago left.
TEST_F(GuastiImpianti, ACopyIntoANewPlantIsWholeOrNotThere) {
    Percorri({}, [&] { Edificio->CopiaImpianto(1, 0, &disegno_); },
             {Distinta(1), Distinta(2), Distinta(3), std::nullopt});
}

// Plant 3, now a copy of plant 1, no longer opens the bill of the plant it replaced.
TEST_F(GuastiImpianti, ACopyOverTheCurrentPlantLeavesItOldOrNewWhole) {
    Percorri([&] { ASSERT_TRUE(Edificio->ApriImpianto(3)); },
             [&] { Edificio->CopiaImpianto(1, 1, &disegno_); },
             {Distinta(1), Distinta(2), std::nullopt});
}

// Plant 3 becomes plant 2 with its bill; plant 2's bill goes with it.
TEST_F(GuastiImpianti, ADeletionLeavesTheOldOrTheNewPlantsWhole) {
    Percorri({}, [&] { CancellaImpianto(2); }, {Distinta(1), Distinta(3)});
}

// A second copy of the program (forked here: another process, as from another working tree)
// that opens the job, or runs a plant command on it, while a deletion or a copy over a plant
// has put the bills aside and not yet switched: it leaves the running command alone and says
// why; the command then ends as if alone, every plant with its own bill.
TEST_F(GuastiImpianti, ASecondCopyLeavesARunningPlantCommandAlone) {
    const std::string inCorso =
        "un'altra copia del programma sta cancellando o copiando un impianto in questa cartella";
    struct Comando {
        const char* nome;
        std::function<void()> prima;
        std::function<void()> esegui;
        std::vector<std::optional<Dati>> distinte; // after it
    };
    const Comando comandi[] = {
        {"cancellazione dell'impianto 2",
         {},
         [] { EXPECT_TRUE(CancellaImpianto(2)); },
         {Distinta(1), Distinta(3)}},
        {"copia dell'impianto 1 sull'impianto 3",
         [] { ASSERT_TRUE(Edificio->ApriImpianto(3)); },
         [&] { EXPECT_EQ(Edificio->CopiaImpianto(1, 1, &disegno_), 0); },
         {Distinta(1), Distinta(2), std::nullopt}},
    };
    struct SecondaCopia {
        const char* nome;
        std::function<int()> fai; // 0 when it left the command alone and said why
    };
    const SecondaCopia seconde[] = {
        {"apre il lavoro",
         [&] {
             PrendiAvvisi();
             if (Edificio->Carica(1)) return 1;
             const std::vector<std::string> detti = PrendiAvvisi();
             return detti.size() == 1 && detti[0].find("non può essere aperto ora: " + inCorso) !=
                                             std::string::npos
                        ? 0
                        : 2;
         }},
        {"cancella un impianto",
         [&] {
             try {
                 CancellaImpianto(1);
             } catch (const platform::IoError& e) {
                 return e.reason().find(inCorso) == 0 ? 0 : 2;
             }
             return 1;
         }},
    };
    for (const Comando& c : comandi) {
        for (const SecondaCopia& seconda : seconde) {
            SCOPED_TRACE(std::string(c.nome) + ", la seconda copia " + seconda.nome);
            lavori_->Ripristina();
            Riapri();
            if (c.prima) c.prima();
            // The second copy starts once the last bill is aside, at the next file operation.
            bool messe = false;
            int esito = -3;
            faults::Observe([&](const faults::Recorded& r) {
                const std::string coda =
                    fs::path(r.op == faults::Op::Rename ? r.to : r.path).extension().string();
                if (r.op == faults::Op::Rename && coda.size() == 4 && coda[1] == 'Z') {
                    messe = true;
                } else if (messe && esito == -3) {
                    EXPECT_TRUE(albero.Esiste(std::string("Lavori/") + kLavoro + ".DGI"));
                    esito = EntroIlTempo(seconda.fai, std::chrono::seconds(20));
                }
            });
            c.esegui();
            faults::Observe({});
            EXPECT_EQ(esito, 0);
            EXPECT_TRUE(PrendiAvvisi().empty());
            Riapri();
            EXPECT_TRUE(avvisi.empty()) << avvisi.front();
            const std::vector<StatoImpianto> stati = StatoImpianti();
            ASSERT_EQ(stati.size(), c.distinte.size());
            for (std::size_t i = 0; i < stati.size(); ++i)
                EXPECT_EQ(stati[i].Distinta, c.distinte[i])
                    << "la distinta dell'impianto " << i + 1;
            EXPECT_TRUE(Lasciati().empty());
        }
    }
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

// A folder or a pipe where the plants' journal goes is named on opening and left alone; the
// job still opens, and the open never waits on the pipe.
TEST_F(GuastiImpianti, SomethingNotAFileAtTheJournalsNameIsNamedOnOpening) {
    const std::string giornale = std::string("Lavori/") + kLavoro + ".DGI";
    const std::vector<StatoImpianto> prima = StatoImpianti();
    for (const bool cartella : {true, false}) {
        SCOPED_TRACE(cartella ? "folder" : "pipe");
        if (cartella)
            fs::create_directory(albero / giornale);
        else
            ASSERT_EQ(::mkfifo((albero / giornale).c_str(), 0644), 0);
        Riapri();
        ASSERT_EQ(avvisi.size(), 1u);
        EXPECT_NE(
            avvisi[0].find(platform::NativePath(albero / giornale) + " non è un file normale"),
            std::string::npos)
            << avvisi[0];
        EXPECT_EQ(StatoImpianti(), prima);
        EXPECT_TRUE(fs::exists(fs::symlink_status(albero / giornale)));
        fs::remove(albero / giornale);
    }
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

namespace {

// The job of GuastiImpianti left by a command stopped where `dove` first holds, killed at one
// of its file operations.
class CambiInterrotti : public GuastiImpianti {
protected:
    void Ferma(const std::function<void()>& comando, const std::function<bool()>& dove) {
        for (std::uint64_t k = 1; k < 1000; ++k) {
            lavori_->Ripristina();
            Riapri();
            faults::Arm(k, faults::Mode::Kill);
            const Esito esito = cammino_guasti::Esegui(comando);
            faults::Disarm();
            ASSERT_EQ(esito, Esito::Fermato) << "the command ended before the place sought";
            if (dove()) return;
        }
    }
    bool Giornale() const { return albero.Esiste(std::string("Lavori/") + kLavoro + ".DGI"); }
    // Plants 1..n keep bills b[0..n-1], the plants' numbers are their places, nothing is left.
    void Distinte(const std::vector<std::optional<Dati>>& b) {
        const std::vector<StatoImpianto> stati = StatoImpianti();
        ASSERT_EQ(stati.size(), b.size());
        for (std::size_t i = 0; i < b.size(); ++i) {
            EXPECT_TRUE(stati[i].Aperto);
            EXPECT_EQ(stati[i].Distinta, b[i]) << "impianto " << i + 1;
        }
        EXPECT_EQ(Lasciati(), std::vector<std::string>{});
        EXPECT_TRUE(Edificio->DifettiFile().empty());
    }
    std::vector<std::uint8_t> Indice() const {
        return albero.LeggiBytes(std::string("Lavori/") + kLavoro + ".IIM");
    }
};

} // namespace

// Stopped with the bills aside and the index as it was: the deletion is undone on opening.
TEST_F(CambiInterrotti, ADeletionStoppedBeforeItsSwitchIsUndoneOnOpening) {
    const Dati prima = Indice();
    Ferma([] { CancellaImpianto(2); }, [&] { return Lasciati().size() == 3; });
    ASSERT_EQ(Indice(), prima);
    Riapri();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi[0], "La cancellazione dell'impianto 2 del lavoro COPIE era stata interrotta "
                         "prima di essere fatta: gli impianti sono rimasti com'erano, con le loro "
                         "distinte dei materiali.");
    Distinte({Distinta(1), Distinta(2), Distinta(3)});
}

// Stopped once the index lists the plants after it, the bills still aside and the later plant
// still numbered 3: opening ends the deletion, and nothing is reported damaged afterwards.
TEST_F(CambiInterrotti, ADeletionStoppedAfterItsSwitchIsCompletedOnOpening) {
    const Dati prima = Indice();
    Ferma([] { CancellaImpianto(2); }, [&] { return Indice() != prima; });
    ASSERT_EQ(Lasciati().size(), 3u);
    Riapri();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi[0], "La cancellazione dell'impianto 2 del lavoro COPIE era stata interrotta "
                         "ed è stata completata: gli impianti che la seguivano hanno preso il loro "
                         "nuovo numero, ciascuno con la sua distinta dei materiali.");
    Distinte({Distinta(1), Distinta(3)});
    EXPECT_EQ(Edificio->DatiEdificio.LiberiImpianti, 1);
    EXPECT_EQ(albero.LeggiBytes(std::string("Lavori/") + kLavoro + ".LIM"), (Dati{1, 0}));
    // The fourth plant of long ago's bill is where it was, and goes when a plant 3 is made.
    EXPECT_EQ(albero.LeggiBytes(std::string("Lavori/") + kLavoro + ".004"), Distinta(4));
}

TEST_F(CambiInterrotti, ACopyOverAPlantIsFinishedOrUndoneOnOpening) {
    const auto copia = [&] {
        ASSERT_TRUE(Edificio->ApriImpianto(3));
        Edificio->CopiaImpianto(1, 1, &disegno_);
    };
    const std::string imp = std::string("Lavori/") + kLavoro + ".IMP";
    const Dati prima = albero.LeggiBytes(imp);
    Ferma(copia, [&] { return !Lasciati().empty(); });
    Riapri();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi[0], "La copia sull'impianto 3 del lavoro COPIE era stata interrotta prima di "
                         "essere fatta: l'impianto 3 è rimasto com'era, con la sua distinta dei "
                         "materiali.");
    Distinte({Distinta(1), Distinta(2), Distinta(3)});

    Ferma(copia, [&] { return Giornale() && albero.LeggiBytes(imp) != prima; });
    Riapri();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi[0], "La copia sull'impianto 3 del lavoro COPIE era stata interrotta ed è "
                         "stata completata: la distinta dei materiali dell'impianto sostituito è "
                         "stata tolta.");
    Distinte({Distinta(1), Distinta(2), std::nullopt});
}

// A deletion whose ending cannot be written when the job is opened (here a directory stands
// where plant 2's bill goes back) stays for later, and says so; no plant command runs over it
// until it is finished, which the next one does first.
TEST_F(CambiInterrotti, AnInterruptionThatCannotBeFinishedNowWaitsAndBlocksThePlantCommands) {
    Ferma([] { CancellaImpianto(2); }, [&] { return Lasciati().size() == 3; });
    const Dati iim = Indice();
    const fs::path ostacolo = Percorso(".002");
    fs::create_directory(ostacolo);
    Riapri();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("La cancellazione dell'impianto 2 del lavoro COPIE era stata "
                             "interrotta e ora non può essere sistemata ("),
              std::string::npos)
        << avvisi[0];
    EXPECT_NE(avvisi[0].find("saranno sistemati alla prossima apertura del lavoro"),
              std::string::npos)
        << avvisi[0];
    ASSERT_TRUE(Giornale());

    for (const auto& comando : std::vector<std::function<void()>>{
             [] { CancellaImpianto(3); }, [] { CostruisciImpianto(); },
             [&] { Edificio->CopiaImpianto(1, 0, &disegno_); }}) {
        PrendiAvvisi();
        try {
            comando();
            ADD_FAILURE() << "a plant command ran over an unfinished one";
        } catch (const platform::IoError& e) {
            EXPECT_EQ(e.reason(), "un comando precedente sugli impianti, interrotto, non è "
                                  "ancora stato sistemato");
        }
        EXPECT_EQ(Indice(), iim);
        EXPECT_TRUE(Giornale());
    }

    fs::remove(ostacolo);
    PrendiAvvisi();
    ASSERT_TRUE(CancellaImpianto(3));
    const std::vector<std::string> detti = PrendiAvvisi();
    ASSERT_EQ(detti.size(), 1u);
    EXPECT_NE(detti[0].find("prima di essere fatta"), std::string::npos) << detti[0];
    Riapri();
    EXPECT_TRUE(avvisi.empty());
    Distinte({Distinta(1), Distinta(2)});
}

// Files changed by hand after a stop: a journal that does not read is dropped and the bills it
// had set aside named; an index that is neither the one before nor the one after leaves them
// aside, named, and decides nothing on it.
TEST_F(CambiInterrotti, AJournalOrAnIndexChangedByHandIsReportedAndDecidesNothing) {
    const std::string giornale = std::string("Lavori/") + kLavoro + ".DGI";
    for (const bool giornaleRotto : {true, false}) {
        SCOPED_TRACE(giornaleRotto ? "journal" : "index");
        Ferma([] { CancellaImpianto(2); }, [&] { return Lasciati().size() == 3; });
        const Dati iim = Indice();
        if (giornaleRotto) {
            Dati g = albero.LeggiBytes(giornale);
            g.resize(g.size() / 2);
            albero.ScriviBytes(giornale, g);
        } else {
            albero.ScriviBytes(std::string("Lavori/") + kLavoro + ".IIM",
                               Dati(iim.begin(), iim.end() - 2));
        }
        Riapri();
        ASSERT_FALSE(avvisi.empty());
        const std::string& a = avvisi[0];
        EXPECT_NE(a.find(giornaleRotto ? "non è leggibile ed è stato tolto"
                                       : "i file degli impianti sono stati cambiati da allora"),
                  std::string::npos)
            << a;
        for (const char* messa : {".Z00", ".Z01"})
            EXPECT_NE(a.find(platform::NativePath(Percorso(messa))), std::string::npos) << a;
        EXPECT_FALSE(albero.Esiste(giornale));
        EXPECT_EQ(Lasciati().size(), 2u);
        const std::vector<StatoImpianto> stati = StatoImpianti();
        ASSERT_EQ(stati.size(), giornaleRotto ? 3u : 2u);
        EXPECT_EQ(stati[0].Distinta, Distinta(1));
        for (std::size_t i = 1; i < stati.size(); ++i) EXPECT_EQ(stati[i].Distinta, std::nullopt);
    }
}

// A job saved under another name while a deletion waits to be finished carries its journal and
// the bills aside, under names the save keeps: the copy finishes it on opening, as its own.
TEST_F(CambiInterrotti, AJobSavedUnderAnotherNameCarriesAnUnfinishedDeletion) {
    Ferma([] { CancellaImpianto(2); }, [&] { return Lasciati().size() == 3; });
    fs::create_directory(Percorso(".002"));
    Riapri();
    ASSERT_TRUE(Giornale());
    TrasferimentoLavoro t;
    t.cartellaOrigine = t.cartellaDestinazione = DriveTvl->DIR_LAVORI;
    t.baseOrigine = kLavoro;
    t.baseDestinazione = "ALTRO";
    t.estensione = [](const std::string& coda) { return coda.substr(0, 4); };
    TrasferisciLavoro(t);

    ASSERT_TRUE(RiapriLavoro("ALTRO"));
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi[0], "La cancellazione dell'impianto 2 del lavoro ALTRO era stata interrotta "
                         "prima di essere fatta: gli impianti sono rimasti com'erano, con le loro "
                         "distinte dei materiali.");
    Distinte({Distinta(1), Distinta(2), Distinta(3)});
}

// A bill's name taken again between the stop and the next open (another program copy, a hand,
// a job copied in): the newer file keeps the name, whatever the command's ending, and the bill
// aside is not put over it.
TEST_F(CambiInterrotti, ABillNameTakenAgainSinceTheStopKeepsTheNewerFile) {
    const Dati indice = Indice();
    struct Caso {
        const char* nome;
        std::function<void()> comando;
        std::function<bool()> dove;
        const char* preso;  // the name taken again: where a bill aside goes back
        const char* ancora; // the ending told
    };
    const auto copia = [&] {
        ASSERT_TRUE(Edificio->ApriImpianto(3));
        Edificio->CopiaImpianto(1, 1, &disegno_);
    };
    const Caso casi[] = {
        {"cancellazione prima dello scambio", [] { CancellaImpianto(2); },
         [&] { return Lasciati().size() == 3; }, ".003", "prima di essere fatta"},
        {"cancellazione dopo lo scambio", [] { CancellaImpianto(2); },
         [&] { return Lasciati().size() == 3 && Indice() != indice; }, ".002",
         "è stata completata"},
        {"copia prima dello scambio", copia, [&] { return Lasciati().size() == 2; }, ".003",
         "prima di essere fatta"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Ferma(c.comando, c.dove);
        const Dati nuova(312, 0x99);
        const fs::path preso = Percorso(c.preso);
        albero.ScriviBytes(std::string("Lavori/") + kLavoro + c.preso, nuova);
        Riapri();
        ASSERT_EQ(avvisi.size(), 1u);
        EXPECT_NE(avvisi[0].find(c.ancora), std::string::npos) << avvisi[0];
        EXPECT_EQ(albero.LeggiBytes(std::string("Lavori/") + kLavoro + c.preso), nuova);
        EXPECT_FALSE(albero.Esiste(std::string("Lavori/") + kLavoro + ".DGI"));
        EXPECT_EQ(Lasciati(), std::vector<std::string>{});

        // A file put at the name that is older than the bill aside (a copy from a backup):
        // the bill aside, the newer, takes the name.
        Ferma(c.comando, c.dove);
        albero.ScriviBytes(std::string("Lavori/") + kLavoro + c.preso, nuova);
        fs::last_write_time(preso, fs::last_write_time(preso) - std::chrono::hours(24 * 365));
        Riapri();
        ASSERT_EQ(avvisi.size(), 1u);
        EXPECT_NE(albero.LeggiBytes(std::string("Lavori/") + kLavoro + c.preso), nuova);
        EXPECT_EQ(Lasciati(), std::vector<std::string>{});
    }
}
