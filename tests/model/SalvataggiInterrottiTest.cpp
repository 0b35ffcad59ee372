// Saves interrupted at every file operation: the unnamed job named, a job saved under another
// name (a new one, or over a job the user agreed to replace), the job record itself and the
// program's options files. After each stop the program starts again: the jobs are as they
// were before the command or as they are after it, whole, and what was put right is said.

#include "../CamminoGuasti.h"
#include "../EntroIlTempo.h"
#include "ImpiantoDaSchema.h"
#include "model/ConfigurLpt.h"
#include "model/Configurazioni.h"
#include "model/CorpoCS.h"
#include "model/CorpoCSArchivi.h"
#include "model/TrasferimentoLavoro.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
namespace faults = platform::faults;
using namespace cammino_guasti;

constexpr const char* kSenzaNome = "$_NONE_$";

struct Caso {
    const char* nome;
    bool senzaNome;       // the unnamed job is named (its files move)
    const char* cartella; // of the target
    bool bersaglioEsiste; // a job of the target name is replaced
};

class SalvataggiInterrotti : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        faults::Disarm();
        fs::create_directories(albero / "Altrove");
    }
    void TearDown() override {
        faults::Disarm();
        LavoroAperto::TearDown();
    }

    // Makes a job of one plant in a directory of the tree, with a bill file beside it.
    void FaiLavoro(const std::string& cartella, const std::string& nome,
                   const std::string& estensione, const std::string& committente) {
        DriveTvl->DIR_LAVORI = albero / (cartella + "/");
        Nomina(nome, estensione);
        Edificio->AssegnaFile();
        Edificio->Nuovo();
        TC_SCHEMA s;
        Costruttore k(s);
        NodoSchema& n1 = k.Ramo(k.Radice(), 0, -40);
        k.Componente(n1, 6);
        k.Ramo(n1, 40, 0);
        s.CostruisciImpianto(nullptr, nullptr, false);
        Edificio->DatiEdificio.Committente = committente;
        Edificio->Salva();
        albero.ScriviTesto(cartella + "/" + nome + ".001", "distinta di " + committente);
    }

    // Opens the job as the open command does; its client, or "" when it does not open.
    std::string Apri(const std::string& cartella, const std::string& nome,
                     const std::string& estensione) {
        Riavvia();
        DriveTvl->DIR_LAVORI = albero / (cartella + "/");
        Nomina(nome, estensione);
        Edificio->AssegnaFile();
        PrendiAvvisi();
        if (!Edificio->Carica(1)) return "";
        EXPECT_TRUE(PrendiAvvisi().empty());
        return Edificio->DatiEdificio.Committente;
    }

    // Each save stopped at each of its operations: after the next start (which recovers) the
    // files are those before the command or those after it, exactly; a file error leaves those
    // before; a recovery that changed anything said so; the job then opens whole.
    void PercorriSalvataggio(const Caso& c) {
        for (const std::string& d : cartelle_) {
            fs::remove_all(albero / d);
            fs::create_directories(albero / d);
        }
        const std::string origine = c.senzaNome ? kSenzaNome : "SORGENTE";
        const std::string estensione = c.senzaNome ? ".$T$" : ".TVL";
        if (c.bersaglioEsiste) {
            FaiLavoro(c.cartella, "bersaglio", ".TVL", "VECCHIO");
            albero.ScriviTesto(std::string(c.cartella) + "/bersaglio.XYZ", "solo del vecchio");
        }
        FaiLavoro("Lavori", origine, estensione, "NUOVO");
        const Immagine prima = Fotografa(albero.Cartella(), cartelle_);

        TrasferimentoLavoro t;
        t.cartellaOrigine = albero / "Lavori/";
        t.baseOrigine = origine;
        t.cartellaDestinazione = albero / (std::string(c.cartella) + "/");
        t.baseDestinazione = "BERSAGLIO";
        t.sposta = c.senzaNome;
        t.estensione = [&](const std::string& coda) {
            return coda == ".$T$" ? std::string(".TVL") : coda.substr(0, 4);
        };
        const auto prepara = [&] {
            Ripristina(albero.Cartella(), cartelle_, prima);
            PrendiAvvisi();
        };
        const auto azione = [&] { TrasferisciLavoro(t); };
        prepara();
        azione();
        const Immagine dopo = Fotografa(albero.Cartella(), cartelle_);
        // The expected end: the source's files under the new name, the old target gone, and
        // the unnamed job's files gone when it was named.
        std::set<std::string> nomiDopo;
        for (const auto& [nome, bytes] : dopo) nomiDopo.insert(nome);
        EXPECT_FALSE(nomiDopo.count(std::string(c.cartella) + "/bersaglio.XYZ"));
        EXPECT_EQ(nomiDopo.count("Lavori/" + origine + estensione), c.senzaNome ? 0u : 1u);
        EXPECT_EQ(dopo.at(std::string(c.cartella) + "/BERSAGLIO.001"),
                  prima.at("Lavori/" + origine + ".001"));
        EXPECT_EQ(Apri(c.cartella, "BERSAGLIO", ".TVL"), "NUOVO");
        prepara();
        EXPECT_EQ(Apri("Lavori", origine, estensione), "NUOVO");
        if (c.bersaglioEsiste) EXPECT_EQ(Apri(c.cartella, "bersaglio", ".TVL"), "VECCHIO");
        PrendiAvvisi();

        Percorri(prepara, azione, [&](Esito esito, const Guasto&) {
            const Immagine fermo = Fotografa(albero.Cartella(), cartelle_);
            // The next start, or the next save into the directory.
            std::vector<std::string> messaggi = RecuperaTrasferimenti(t.cartellaDestinazione);
            const Immagine stato = Fotografa(albero.Cartella(), cartelle_);
            const bool comePrima = stato == prima, comeDopo = stato == dopo;
            ASSERT_TRUE(comePrima || comeDopo) << "né prima né dopo:" << Differenze(prima, stato)
                                               << " |" << Differenze(dopo, stato);
            if (esito == Esito::Errore) {
                EXPECT_TRUE(comePrima) << "un errore ha lasciato il lavoro salvato";
            }
            if (esito == Esito::Fatto) {
                EXPECT_TRUE(comeDopo);
            }
            if (fermo != stato) {
                ASSERT_EQ(messaggi.size(), 1u);
                EXPECT_NE(messaggi[0].find(comeDopo ? "completato" : "non è stato fatto"),
                          std::string::npos)
                    << messaggi[0];
            }
            // Both pictures were opened whole above: the files are one of them, byte for byte.
        });
    }

    const std::vector<std::string> cartelle_ = {"Lavori", "Altrove"};
};

TEST_F(SalvataggiInterrotti, TheUnnamedJobNamedIsWholeOrNotDoneAtAnyOperation) {
    PercorriSalvataggio({"lavoro senza nome con un nome nuovo", true, "Lavori", false});
}

TEST_F(SalvataggiInterrotti, TheUnnamedJobOverAnotherJobIsWholeOrNotDoneAtAnyOperation) {
    PercorriSalvataggio({"lavoro senza nome su un lavoro che c'era", true, "Lavori", true});
}

TEST_F(SalvataggiInterrotti, ASaveAsElsewhereIsWholeOrNotDoneAtAnyOperation) {
    PercorriSalvataggio({"salva con nome altrove", false, "Altrove", false});
}

TEST_F(SalvataggiInterrotti, ASaveAsOverAnotherJobIsWholeOrNotDoneAtAnyOperation) {
    PercorriSalvataggio({"salva con nome su un lavoro che c'era", false, "Lavori", true});
}

// A copy interrupted before its switch leaves only a hidden staging area, which the next
// start removes: no partial job is ever listed, and the message says the save was not done.
TEST_F(SalvataggiInterrotti, AnInterruptedSaveAsLeavesNoPartialJob) {
    FaiLavoro("Lavori", "SORGENTE", ".TVL", "NUOVO");
    TrasferimentoLavoro t;
    t.cartellaOrigine = t.cartellaDestinazione = albero / "Lavori/";
    t.baseOrigine = "SORGENTE";
    t.baseDestinazione = "COPIA";
    faults::Disarm();
    faults::Arm(8, faults::Mode::Kill);
    EXPECT_THROW(TrasferisciLavoro(t), platform::SimulatedKill);
    faults::Disarm();
    EXPECT_TRUE(FileDelLavoro(albero / "Lavori/", "COPIA").empty());
    EXPECT_TRUE(fs::exists(albero / "Lavori/.salvataggio-COPIA"));
    const auto messaggi = RecuperaTrasferimenti(albero / "Lavori/");
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0].find("Il salvataggio del lavoro con il nome \"COPIA\""), 0u)
        << messaggi[0];
    EXPECT_NE(messaggi[0].find("non è stato fatto"), std::string::npos) << messaggi[0];
    EXPECT_FALSE(fs::exists(albero / "Lavori/.salvataggio-COPIA"));
    EXPECT_TRUE(RecuperaTrasferimenti(albero / "Lavori/").empty());
}

// Files that are not the job's: leftover temporaries of its own interrupted saves are not
// copied (one of them would otherwise take the place of the job file), and the files of a
// job whose name only begins like it are left alone.
TEST_F(SalvataggiInterrotti, OnlyTheJobsOwnFilesAreCopiedAndReplaced) {
    FaiLavoro("Lavori", "SORGENTE", ".TVL", "NUOVO");
    albero.ScriviTesto("Lavori/SORGENTE.TVL.tmp123-4-5", "mezzo salvataggio");
    albero.ScriviTesto("Lavori/SORGENTE.TVLX", "estensione lunga");
    albero.ScriviTesto("Lavori/BERSAGLIO.TVL", "vecchio");
    albero.ScriviTesto("Lavori/bersaglio.sci", "vecchio, in minuscole");
    albero.ScriviTesto("Lavori/BERSAGLIO2.TVL", "un altro lavoro");
    TrasferimentoLavoro t;
    t.cartellaOrigine = t.cartellaDestinazione = albero / "Lavori/";
    t.baseOrigine = "SORGENTE";
    t.baseDestinazione = "BERSAGLIO";
    t.estensione = [](const std::string& coda) { return coda.substr(0, 4); };
    TrasferisciLavoro(t);
    EXPECT_EQ(albero.LeggiBytes("Lavori/BERSAGLIO.TVL"), albero.LeggiBytes("Lavori/SORGENTE.TVL"));
    EXPECT_FALSE(albero.Esiste("Lavori/bersaglio.sci"));
    EXPECT_TRUE(albero.Esiste("Lavori/BERSAGLIO.SCI"));
    EXPECT_TRUE(albero.Esiste("Lavori/BERSAGLIO2.TVL"));
    EXPECT_FALSE(albero.Esiste("Lavori/BERSAGLIO.TVL.tmp123-4-5"));
    // The job onto itself, in another case, is refused before anything is written.
    t.baseDestinazione = "sorgente";
    EXPECT_THROW(TrasferisciLavoro(t), platform::IoError);
    EXPECT_EQ(Apri("Lavori", "BERSAGLIO", ".TVL"), "NUOVO");
}

// A link at the target, or among the files of the job being replaced, is replaced: the file
// it points to, outside the jobs, is neither written nor removed.
TEST_F(SalvataggiInterrotti, ALinkAtTheTargetIsReplacedNeverWrittenThrough) {
    FaiLavoro("Lavori", "SORGENTE", ".TVL", "NUOVO");
    albero.ScriviTesto("Altrove/esterno.TVL", "fuori dai lavori");
    albero.ScriviTesto("Altrove/esterno.SCI", "fuori dai lavori");
    fs::create_symlink(albero / "Altrove/esterno.TVL", albero / "Lavori/BERSAGLIO.TVL");
    fs::create_symlink(albero / "Altrove/esterno.SCI", albero / "Lavori/BERSAGLIO.SCI");
    TrasferimentoLavoro t;
    t.cartellaOrigine = t.cartellaDestinazione = albero / "Lavori/";
    t.baseOrigine = "SORGENTE";
    t.baseDestinazione = "BERSAGLIO";
    TrasferisciLavoro(t);
    EXPECT_FALSE(fs::is_symlink(albero / "Lavori/BERSAGLIO.TVL"));
    EXPECT_EQ(albero.LeggiBytes("Lavori/BERSAGLIO.TVL"), albero.LeggiBytes("Lavori/SORGENTE.TVL"));
    for (const char* f : {"Altrove/esterno.TVL", "Altrove/esterno.SCI"})
        EXPECT_EQ(albero.LeggiBytes(f),
                  std::vector<std::uint8_t>({'f', 'u', 'o', 'r', 'i', ' ', 'd', 'a', 'i', ' ', 'l',
                                             'a', 'v', 'o', 'r', 'i'}))
            << f;
}

// A new job made over another: written beside it, it takes the old job's place whole only
// once it is made. Given up, failing or interrupted while it is made, it leaves the old job as
// it was and no staging area behind; only the new job's own files take the old ones' place.
TEST_F(SalvataggiInterrotti, ANewJobOverAnotherReplacesItWholeOnlyOnceMade) {
    const std::string lavori = albero / "Lavori/";
    const auto vecchio = [&] {
        fs::remove_all(albero / "Lavori");
        fs::create_directories(albero / "Lavori");
        FaiLavoro("Lavori", "bersaglio", ".TVL", "VECCHIO");
        albero.ScriviTesto("Lavori/bersaglio.XYZ", "solo del vecchio");
        return Fotografa(albero.Cartella(), {"Lavori"});
    };
    // The new job, as the main window builds one into the directory it is given.
    const auto costruisci = [&](const std::string& cartella) {
        FaiLavoro(fs::relative(cartella, albero.Cartella()).string(), "BERSAGLIO", ".TVL", "NUOVO");
        albero.ScriviTesto(fs::relative(cartella + "estraneo.txt", albero.Cartella()).string(),
                           "non è del lavoro");
        DriveTvl->DIR_LAVORI = lavori;
    };
    struct Caso {
        const char* nome;
        std::function<bool(const std::string&)> costruttore;
        bool eccezione;
    };
    const Caso casi[] = {
        {"rinuncia",
         [&](const std::string& c) {
             costruisci(c);
             return false;
         },
         false},
        {"errore del costruttore",
         [&](const std::string& c) -> bool {
             costruisci(c);
             throw std::runtime_error("costruzione fallita");
         },
         true},
        {"errore di un file",
         [&](const std::string& c) -> bool {
             costruisci(c);
             throw platform::IoError(c + "BERSAGLIO.IMP", "scrittura", "il disco è pieno");
         },
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const Immagine prima = vecchio();
        if (c.eccezione) {
            try {
                CreaLavoroAlPosto(lavori, "BERSAGLIO", c.costruttore);
                ADD_FAILURE() << "no error";
            } catch (const platform::IoError& e) {
                // The error names the job's file, never the hidden staging area.
                EXPECT_EQ(e.path(), (albero / "Lavori") + "/BERSAGLIO.IMP");
            } catch (const std::runtime_error&) {
            }
        } else
            EXPECT_FALSE(CreaLavoroAlPosto(lavori, "BERSAGLIO", c.costruttore));
        EXPECT_EQ(Fotografa(albero.Cartella(), {"Lavori"}), prima)
            << Differenze(prima, Fotografa(albero.Cartella(), {"Lavori"}));
        EXPECT_FALSE(fs::exists(albero / "Lavori/.salvataggio-BERSAGLIO"));
        EXPECT_EQ(Apri("Lavori", "bersaglio", ".TVL"), "VECCHIO");
    }

    // Made: the new job's files only, the old job's own file gone with it.
    vecchio();
    std::string cartellaNuova;
    EXPECT_TRUE(CreaLavoroAlPosto(lavori, "BERSAGLIO", [&](const std::string& c) {
        cartellaNuova = c;
        costruisci(c);
        return true;
    }));
    EXPECT_EQ(fs::path(cartellaNuova).parent_path().parent_path(),
              albero / "Lavori/.salvataggio-BERSAGLIO");
    EXPECT_FALSE(albero.Esiste("Lavori/bersaglio.XYZ"));
    EXPECT_FALSE(albero.Esiste("Lavori/bersaglio.TVL"));
    EXPECT_FALSE(albero.Esiste("Lavori/estraneo.txt"));
    EXPECT_FALSE(fs::exists(albero / "Lavori/.salvataggio-BERSAGLIO"));
    EXPECT_EQ(Apri("Lavori", "BERSAGLIO", ".TVL"), "NUOVO");

    // Interrupted while it is made: the next start takes the half-made job away and says the
    // old one is as it was.
    const Immagine prima = vecchio();
    EXPECT_THROW(CreaLavoroAlPosto(lavori, "BERSAGLIO",
                                   [&](const std::string& c) -> bool {
                                       costruisci(c);
                                       faults::Disarm();
                                       faults::Arm(1, faults::Mode::Kill);
                                       platform::WriteFileAtomic(c + "BERSAGLIO.TRO", "x");
                                       return true;
                                   }),
                 platform::SimulatedKill);
    faults::Disarm();
    EXPECT_TRUE(fs::exists(albero / "Lavori/.salvataggio-BERSAGLIO/nuovi/BERSAGLIO.TVL"));
    const auto messaggi = RecuperaTrasferimenti(lavori);
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_NE(messaggi[0].find("non è stato fatto"), std::string::npos) << messaggi[0];
    EXPECT_NE(messaggi[0].find("Il lavoro \"BERSAGLIO\" è rimasto com'era prima."),
              std::string::npos)
        << messaggi[0];
    EXPECT_EQ(Fotografa(albero.Cartella(), {"Lavori"}), prima);
}

// The job record and the options files, saved at every operation: old or new, whole.
TEST_F(SalvataggiInterrotti, TheJobRecordAndTheOptionsFilesAreOldOrNewWhole) {
    struct Salvataggio {
        const char* nome;
        std::string file;
        std::function<void()> cambia;
        std::function<void()> salva;
    };
    FaiLavoro("Lavori", "PROVA", ".TVL", "VECCHIO");
    FaiLavoro("Lavori", kSenzaNome, ".$T$", "VECCHIO");
    const Salvataggio salvataggi[] = {
        {"lavoro con nome", "Lavori/PROVA.TVL",
         [&] {
             DriveTvl->DIR_LAVORI = albero / "Lavori/";
             Nomina("PROVA");
             Edificio->AssegnaFile();
             ASSERT_TRUE(Edificio->Carica(1));
             Edificio->DatiEdificio.Committente = "NUOVO";
         },
         [] { Edificio->SalvaProgetto(); }},
        {"lavoro senza nome", "Lavori/$_NONE_$.$T$",
         [&] {
             DriveTvl->DIR_LAVORI = albero / "Lavori/";
             Nomina(kSenzaNome, ".$T$");
             Edificio->AssegnaFile();
             ASSERT_TRUE(Edificio->Carica(1));
             Edificio->DatiEdificio.Committente = "NUOVO";
         },
         [] { Edificio->SalvaProgetto(); }},
        {"TALVO.CFG", "Archivi/TALVO.CFG", [] { Configurazioni->Dati.Committente = "NUOVO"; },
         [] { Configurazioni->Salva(); }},
        {"TALVO.PRN", "Archivi/TALVO.PRN", [] { ConfigurLpt->OpzioniStampa.NumeroCopie = 3; },
         [] { ConfigurLpt->Salva(); }},
    };
    for (const Salvataggio& s : salvataggi) {
        SCOPED_TRACE(s.nome);
        const std::vector<std::string> dove = {fs::path(s.file).parent_path().string()};
        // What a start writes is written before the picture is taken.
        Riavvia();
        const Immagine prima = Fotografa(albero.Cartella(), dove);
        const auto prepara = [&] {
            Ripristina(albero.Cartella(), dove, prima);
            Riavvia();
            s.cambia();
        };
        prepara();
        s.salva();
        const Immagine dopo = Fotografa(albero.Cartella(), dove);
        ASSERT_NE(dopo.at(s.file), prima.at(s.file));
        Percorri(prepara, s.salva, [&](Esito esito, const Guasto&) {
            const Immagine stato = SenzaTemporanei(Fotografa(albero.Cartella(), dove));
            EXPECT_TRUE(stato == prima || stato == dopo)
                << Differenze(prima, stato) << " |" << Differenze(dopo, stato);
            // Done, the new file is there; failed, either (a failure after the rename).
            if (esito == Esito::Fatto) EXPECT_EQ(stato, dopo);
        });
    }
}

} // namespace

// An archive record saved at every operation: the archive is the old or the new one, whole;
// a torn write never leaves a record half new.
TEST(ArchivioInterrotto, ARecordSavedIsOldOrNewWholeAtAnyOperation) {
    AlberoLavoro albero;
    const std::string file = albero / "Archivi/CORPISCA.PIA";
    std::vector<std::uint8_t> archivio;
    for (std::uint8_t r = 0; r < 5; ++r)
        archivio.insert(archivio.end(), RecCorpoCS::Size, static_cast<std::uint8_t>('a' + r));
    const platform::Bytes record(std::vector<std::uint8_t>(RecCorpoCS::Size, 'Z'));
    for (const std::int64_t numero : {3, 6}) { // over a record, and appended
        SCOPED_TRACE(numero);
        albero.ScriviBytes("Archivi/CORPISCA.PIA", archivio);
        PercorriScrittura(albero.Cartella(), {"Archivi"},
                          [&] { ScriviRecordArchivio(file, numero, record); });
    }
}

namespace {

// A staging area that the program did not leave as it is: a job folder received from someone
// else, a hand edit, a changed digit. The recovery acts only on what agrees with the journal
// and names files of the folder it lives in; anything else is reported and left alone, and
// the folder beside the jobs stays untouched whatever the journal names.
class AreeEstranee : public SalvataggiInterrotti {
protected:
    std::string Area(const std::string& dentro = {}) const {
        return "Lavori/.salvataggio-BERSAGLIO" + (dentro.empty() ? "" : "/" + dentro);
    }
    // "SIZE NS NAME" of a file of the tree as it is now, under the name given.
    std::string Impronta(const std::string& file, const std::string& nome) const {
        const auto s = platform::StampOf(albero / file);
        EXPECT_TRUE(s) << file;
        return std::to_string(s->size) + " " + std::to_string(s->modifiedNs) + " " + nome;
    }
    void Giornale(const std::string& testo) const { Scrivi(Area("giornale"), testo); }
    void Scrivi(const std::string& file, const std::string& testo) const {
        fs::create_directories((albero / file).substr(0, (albero / file).rfind('/')));
        albero.ScriviTesto(file, testo);
    }
    static std::string Testa(const char* stato, int nuovi) {
        return std::string("TALVO-SALVATAGGIO 1\nstato ") + stato + "\nnuovi " +
               std::to_string(nuovi) + "\n";
    }
};

} // namespace

TEST_F(AreeEstranee, AnAreaThatDoesNotAgreeIsReportedAndNothingOutsideIsTouched) {
    const std::string lavori = albero / "Lavori";
    const std::string altrove = albero / "Altrove";
    struct Caso {
        const char* nome;
        std::function<void()> pianta;
        const char* detto;    // in the message
        bool areaResta;       // reported and left alone
        bool bersaglioUguale; // the job of the target name is as before
    };
    const Caso casi[] = {
        {"origine in un'altra cartella",
         [&] {
             Giornale(Testa("fatto", 1) + "origine " + altrove + "\nfile " +
                      Impronta("Altrove/$_NONE_$.TVL", "$_NONE_$.TVL") + "\n");
             fs::create_directories(albero / Area("nuovi"));
         },
         "non sono stati tolti", false, true},
        {"un file con \"../\"",
         [&] {
             Giornale(Testa("fatto", 1) + "origine " + lavori + "\nfile " +
                      Impronta("Altrove/esterno.TVL", "../Altrove/esterno.TVL") + "\n");
         },
         "non corrisponde al suo registro", true, true},
        {"un file del lavoro salvato",
         [&] {
             Giornale(Testa("fatto", 1) + "origine " + lavori + "\nfile " +
                      Impronta("Lavori/BERSAGLIO.TVL", "BERSAGLIO.TVL") + "\n");
         },
         "non corrisponde al suo registro", true, true},
        {"un collegamento al posto di \"nuovi\", senza registro",
         [&] {
             fs::create_directories(albero / Area());
             fs::create_directory_symlink(albero / "Altrove", albero / Area("nuovi"));
         },
         "non è stato fatto", false, true},
        {"un collegamento al posto di \"vecchi\"",
         [&] {
             Giornale(Testa("pronto", 1));
             Scrivi(Area("nuovi/BERSAGLIO.TVL"), "nuovo");
             fs::create_directory_symlink(albero / "Altrove", albero / Area("vecchi"));
         },
         "non corrisponde al suo registro", true, true},
        {"un collegamento dentro \"nuovi\"",
         [&] {
             fs::create_directories(albero / Area("nuovi"));
             fs::create_symlink(albero / "Altrove/esterno.TVL",
                                albero / Area("nuovi/BERSAGLIO.TVL"));
         },
         "non è stato fatto", false, true},
        {"più copie nel registro che nell'area",
         [&] {
             Giornale(Testa("pronto", 5));
             fs::create_directories(albero / Area("nuovi"));
             fs::create_directories(albero / Area("vecchi"));
         },
         "non corrisponde al suo registro", true, true},
        {"una copia elencata con un'altra impronta",
         [&] {
             Giornale(Testa("pronto", 1) + "nuovo 5 1 BERSAGLIO.TVL\n");
             fs::create_directories(albero / Area("nuovi"));
             fs::create_directories(albero / Area("vecchi"));
         },
         "non corrisponde al suo registro", true, true},
        {"il nome preso di nuovo dopo l'arresto",
         [&] {
             // The old file aside, and a file of its name written in the job since.
             Giornale(Testa("pronto", 1) + "nuovo 5 1 BERSAGLIO.TVL\n");
             Scrivi(Area("nuovi/BERSAGLIO.TVL"), "nuovo");
             Scrivi(Area("vecchi/BERSAGLIO.XYZ"), "vecchio messo da parte");
             albero.ScriviTesto("Lavori/BERSAGLIO.XYZ", "scritto dopo l'arresto");
         },
         "preso di nuovo", true, false},
        {"un file estraneo nell'area",
         [&] {
             Giornale(Testa("pronto", 1));
             Scrivi(Area("nuovi/BERSAGLIO.TVL"), "nuovo");
             Scrivi(Area("estraneo.txt"), "di nessuno");
         },
         "non corrisponde al suo registro", true, true},
        {"file del lavoro messi da parte senza registro",
         [&] { Scrivi(Area("vecchi/BERSAGLIO.TVL"), "vecchio"); },
         "non corrisponde al suo registro", true, true},
        {"fatto, ma un file del lavoro salvato manca",
         [&] { Giornale(Testa("fatto", 1) + "nuovo 5 1 BERSAGLIO.QQQ\n"); },
         "manca il file \"BERSAGLIO.QQQ\"", true, true},
        {"un registro illeggibile", [&] { Giornale("TALVO-SALVATAGGIO 1\nstato forse\n"); },
         "non è leggibile", true, true},
        // Names no system gives, which a message would otherwise repeat whole.
        {"un registro che nomina un file lungo 100000 caratteri",
         [&] {
             Giornale(Testa("fatto", 1) + "nuovo 5 1 BERSAGLIO." + std::string(100000, 'Q') + "\n");
         },
         "non è leggibile", true, true},
        {"un registro con una cartella di partenza lunga 100000 caratteri",
         [&] {
             Giornale(Testa("fatto", 1) + "origine " + lavori + "/" + std::string(100000, 'a') +
                      "\nfile 5 1 ALTRO.TVL\n");
         },
         "non è leggibile", true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        fs::remove_all(albero / "Lavori");
        fs::remove_all(albero / "Altrove");
        fs::create_directories(albero / "Altrove/cartella");
        fs::create_directories(albero / "Lavori");
        FaiLavoro("Lavori", "BERSAGLIO", ".TVL", "VECCHIO");
        albero.ScriviTesto("Altrove/esterno.TVL", "fuori dai lavori");
        albero.ScriviTesto("Altrove/$_NONE_$.TVL", "un lavoro altrove");
        albero.ScriviTesto("Altrove/cartella/dentro.TVL", "più in fondo");
        const Immagine fuori = Fotografa(albero.Cartella(), {"Altrove"});
        c.pianta();
        const Immagine lavoro = Fotografa(albero.Cartella(), {"Lavori"});
        const std::vector<std::string> messaggi = RecuperaTrasferimenti(albero / "Lavori/");
        EXPECT_EQ(Fotografa(albero.Cartella(), {"Altrove"}), fuori);
        ASSERT_EQ(messaggi.size(), 1u);
        EXPECT_NE(messaggi[0].find(c.detto), std::string::npos) << messaggi[0].substr(0, 600);
        EXPECT_LT(messaggi[0].size(), 1000u) << messaggi[0].substr(0, 600);
        EXPECT_EQ(messaggi[0].find("Il salvataggio del lavoro con il nome \"BERSAGLIO\""), 0u)
            << messaggi[0];
        if (c.areaResta) {
            // Left as it was found, for a hand to look at; a save there is refused and says so.
            EXPECT_EQ(Fotografa(albero.Cartella(), {"Lavori"}), lavoro)
                << Differenze(lavoro, Fotografa(albero.Cartella(), {"Lavori"}));
            EXPECT_NE(messaggi[0].find("cartella nascosta \".salvataggio-BERSAGLIO\""),
                      std::string::npos)
                << messaggi[0];
            TrasferimentoLavoro t;
            t.cartellaOrigine = t.cartellaDestinazione = albero / "Lavori/";
            t.baseOrigine = "BERSAGLIO";
            t.baseDestinazione = "BERSAGLIO";
            PrendiAvvisi();
            try {
                CreaLavoroAlPosto(albero / "Lavori/", "BERSAGLIO",
                                  [](const std::string&) { return true; });
                ADD_FAILURE() << "a save over an area left alone";
            } catch (const platform::IoError& e) {
                EXPECT_NE(e.reason().find("da controllare a mano"), std::string::npos)
                    << e.reason();
            }
            PrendiAvvisi();
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(albero / Area())));
        }
        if (c.bersaglioUguale) EXPECT_EQ(Apri("Lavori", "BERSAGLIO", ".TVL"), "VECCHIO");
    }
}

// Journals as the previous release wrote them (a count of the copies, no names; a moved
// source without its name) are still recovered: a switch stopped half way is rolled back, one
// done is finished with the source's files removed.
TEST_F(AreeEstranee, JournalsOfThePreviousReleaseAreStillRecovered) {
    const std::string lavori = albero / "Lavori";
    // Stopped with the old files aside, one new file moved in and one still staged.
    FaiLavoro("Lavori", "BERSAGLIO", ".TVL", "VECCHIO");
    const Immagine prima = Fotografa(albero.Cartella(), {"Lavori"});
    fs::create_directories(albero / Area("vecchi"));
    for (const FileDiLavoro& f : FileDelLavoro(lavori, "BERSAGLIO"))
        fs::rename(f.percorso, albero / Area("vecchi/" + fs::path(f.percorso).filename().string()));
    Scrivi(Area("nuovi/BERSAGLIO.IMP"), "nuovi impianti");
    albero.ScriviTesto("Lavori/BERSAGLIO.TVL", "nuovo lavoro");
    fs::last_write_time(albero / "Lavori/BERSAGLIO.TVL",
                        fs::last_write_time(albero / "Lavori/BERSAGLIO.TVL") -
                            std::chrono::hours(1));
    Giornale(Testa("pronto", 2));
    std::vector<std::string> messaggi = RecuperaTrasferimenti(albero / "Lavori/");
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_NE(messaggi[0].find("non è stato fatto"), std::string::npos) << messaggi[0];
    EXPECT_EQ(Fotografa(albero.Cartella(), {"Lavori"}), prima)
        << Differenze(prima, Fotografa(albero.Cartella(), {"Lavori"}));

    // Done, the unnamed job's files still there to remove; one changed since stays.
    albero.ScriviTesto("Lavori/$_NONE_$.$T$", "senza nome");
    albero.ScriviTesto("Lavori/$_NONE_$.IMP", "suoi impianti");
    Giornale(Testa("fatto", 2) + "origine " + lavori + "/\nfile " +
             Impronta("Lavori/$_NONE_$.$T$", "$_NONE_$.$T$") + "\nfile " +
             Impronta("Lavori/$_NONE_$.IMP", "$_NONE_$.IMP") + "\n");
    fs::create_directories(albero / Area("vecchi"));
    albero.ScriviTesto("Lavori/$_NONE_$.IMP", "cambiato dopo");
    messaggi = RecuperaTrasferimenti(albero / "Lavori/");
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_NE(messaggi[0].find("è stato completato"), std::string::npos) << messaggi[0];
    EXPECT_FALSE(albero.Esiste("Lavori/$_NONE_$.$T$"));
    EXPECT_TRUE(albero.Esiste("Lavori/$_NONE_$.IMP"));
    EXPECT_FALSE(fs::exists(albero / Area()));
}

// A folder of a staging area swapped for a link to a folder outside the jobs while the
// recovery removes what is inside it (here at once after its first removal there; a racing
// process could do it at any point): the removals that follow go on in the folder that was
// checked, or fail, and never reach through the link. The recovery says it could not finish.
TEST_F(AreeEstranee, AFolderSwappedForALinkDuringTheRemovalsRedirectsNone) {
    struct Caso {
        const char* nome;
        const char* stato;              // of the journal
        std::vector<std::string> messi; // files of the area
        const char* svuotata;           // the subfolder whose first removal starts the swap
        const char* scambiata;          // what is swapped ("" the area itself)
    };
    const Caso casi[] = {
        {"\"nuovi\", non fatto",
         "pronto",
         {"nuovi/BERSAGLIO.IMP", "nuovi/BERSAGLIO.TVL"},
         "nuovi",
         "nuovi"},
        {"\"vecchi\", fatto",
         "fatto",
         {"vecchi/BERSAGLIO.TVL", "vecchi/BERSAGLIO.XYZ"},
         "vecchi",
         "vecchi"},
        {"l'area", "pronto", {"nuovi/BERSAGLIO.IMP", "nuovi/BERSAGLIO.TVL"}, "nuovi", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* d : {"Lavori", "Altrove", "Parcheggio"}) fs::remove_all(albero / d);
        fs::create_directories(albero / "Lavori");
        FaiLavoro("Lavori", "BERSAGLIO", ".TVL", "VECCHIO");
        // Stopped before its switch with both copies staged, or after it with the old files
        // aside.
        if (std::string_view(c.stato) == "pronto")
            Giornale(Testa("pronto", 2));
        else
            Giornale(Testa("fatto", 1) + "nuovo " +
                     Impronta("Lavori/BERSAGLIO.TVL", "BERSAGLIO.TVL") + "\n");
        for (const std::string& f : c.messi) Scrivi(Area(f), "dell'area: " + f);
        // Outside, a file of every name the removals still have to meet.
        const bool area = std::string_view(c.scambiata).empty();
        for (const std::string& f : c.messi)
            Scrivi("Altrove/" + (area ? f : fs::path(f).filename().string()), "fuori: " + f);
        Scrivi("Altrove/giornale", "fuori: giornale");
        const Immagine fuori = Fotografa(albero.Cartella(), {"Altrove"});

        const fs::path svuotata = albero / Area(c.svuotata);
        const fs::path scambiata = albero / Area(c.scambiata);
        bool scambio = false;
        faults::Observe([&](const faults::Recorded& r) {
            if (scambio || r.op != faults::Op::Remove ||
                fs::path(r.path).parent_path() != svuotata.lexically_normal())
                return;
            scambio = true;
            fs::create_directories(albero / "Parcheggio");
            fs::rename(scambiata, albero / "Parcheggio/scambiata");
            fs::create_directory_symlink(albero / "Altrove", scambiata);
        });
        const std::vector<std::string> messaggi = RecuperaTrasferimenti(albero / "Lavori/");
        faults::Observe({});
        EXPECT_TRUE(scambio);
        const Immagine fuoriDopo = Fotografa(albero.Cartella(), {"Altrove"});
        EXPECT_TRUE(fuoriDopo == fuori) << "tolti fuori:" << Differenze(fuori, fuoriDopo);
        EXPECT_TRUE(fs::is_symlink(scambiata));
        ASSERT_EQ(messaggi.size(), 1u);
        EXPECT_NE(messaggi[0].find("ora non può essere sistemato"), std::string::npos)
            << messaggi[0];
        fs::remove(scambiata);
    }
}

// A pipe where the journal is read: the start goes on, with a message, in a moment.
TEST_F(AreeEstranee, APipeAtTheJournalNeitherHangsTheStartNorIsFollowed) {
    fs::create_directories(albero / Area("nuovi"));
    ASSERT_EQ(::mkfifo((albero / Area("giornale")).c_str(), 0644), 0);
    const std::string lavori = albero / "Lavori/";
    const int esito = EntroIlTempo(
        [&] {
            const auto m = RecuperaTrasferimenti(lavori);
            return m.size() == 1 && m[0].find("non è un file normale") != std::string::npos ? 0 : 1;
        },
        std::chrono::seconds(5));
    EXPECT_EQ(esito, 0) << "-1: bloccato";
    EXPECT_TRUE(fs::is_fifo(albero / Area("giornale")));
}

// Names that reach outside the directory, or are no file name, are refused before anything is
// written: no staging area, nothing beside the jobs.
TEST_F(AreeEstranee, TargetNamesOutsideTheDirectoryAreRefused) {
    FaiLavoro("Lavori", "SORGENTE", ".TVL", "NUOVO");
    const Immagine prima = Fotografa(albero.Cartella(), {"Lavori", "Altrove"});
    for (const char* nome :
         {"../Altrove/COPIA", "..", ".", "", "A/B", "A\\B", "C:COPIA", "COPIA.TVL", "*", "   "}) {
        SCOPED_TRACE(nome);
        TrasferimentoLavoro t;
        t.cartellaOrigine = t.cartellaDestinazione = albero / "Lavori/";
        t.baseOrigine = "SORGENTE";
        t.baseDestinazione = nome;
        EXPECT_THROW(TrasferisciLavoro(t), platform::IoError);
        EXPECT_THROW(
            CreaLavoroAlPosto(albero / "Lavori/", nome, [](const std::string&) { return true; }),
            platform::IoError);
        t.baseOrigine = nome;
        t.baseDestinazione = "COPIA";
        if (std::string_view(nome) != "COPIA.TVL" && std::string_view(nome) != "*" &&
            std::string_view(nome) != "   " && std::string_view(nome) != "C:COPIA")
            EXPECT_THROW(TrasferisciLavoro(t), platform::IoError);
        EXPECT_EQ(Fotografa(albero.Cartella(), {"Lavori", "Altrove"}), prima);
    }
}

// A second copy of the program (forked here: another process on the same jobs folder) that
// starts, opens a job from the folder or saves into the same name while a new job is being
// made in place of an old one: it leaves the live staging area alone and says nothing about
// it, or is refused; the first copy's job is then made whole.
TEST_F(SalvataggiInterrotti, ASecondCopyLeavesALiveTransferAlone) {
    const std::string lavori = albero / "Lavori/";
    struct Caso {
        const char* nome;
        std::function<int()> secondaCopia; // 0 when it behaved
    };
    const Caso casi[] = {
        {"ripresa all'avvio", [&] { return RecuperaTrasferimenti(lavori).empty() ? 0 : 1; }},
        {"un salvataggio con lo stesso nome",
         [&] {
             try {
                 CreaLavoroAlPosto(lavori, "BERSAGLIO", [](const std::string&) { return true; });
             } catch (const platform::IoError& e) {
                 return e.reason() == "un altro salvataggio con questo nome è in corso" ? 0 : 2;
             }
             return 1;
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        fs::remove_all(albero / "Lavori");
        fs::create_directories(albero / "Lavori");
        FaiLavoro("Lavori", "bersaglio", ".TVL", "VECCHIO");
        int seconda = -3;
        ASSERT_TRUE(CreaLavoroAlPosto(lavori, "BERSAGLIO", [&](const std::string& cartella) {
            FaiLavoro(fs::relative(cartella, albero.Cartella()).string(), "BERSAGLIO", ".TVL",
                      "NUOVO");
            DriveTvl->DIR_LAVORI = lavori;
            seconda = EntroIlTempo(c.secondaCopia, std::chrono::seconds(10));
            return true;
        }));
        EXPECT_EQ(seconda, 0);
        EXPECT_FALSE(fs::exists(albero / "Lavori/.salvataggio-BERSAGLIO"));
        EXPECT_EQ(Apri("Lavori", "BERSAGLIO", ".TVL"), "NUOVO");
        EXPECT_FALSE(albero.Esiste("Lavori/bersaglio.TVL"));
    }
}

// A save under another name over a job, on a disk that fills up at any of its operations: the
// failure puts the target job back at once (renames and removals still work on a full disk),
// leaving nothing for the next start; or the save is done.
TEST_F(SalvataggiInterrotti, ASaveAsOverAJobOnAFullDiskIsRolledBackAtOnce) {
    FaiLavoro("Lavori", "bersaglio", ".TVL", "VECCHIO");
    albero.ScriviTesto("Lavori/bersaglio.XYZ", "solo del vecchio");
    FaiLavoro("Lavori", "SORGENTE", ".TVL", "NUOVO");
    const Istantanea prima(albero.Cartella(), {"Lavori"});
    TrasferimentoLavoro t;
    t.cartellaOrigine = t.cartellaDestinazione = albero / "Lavori/";
    t.baseOrigine = "SORGENTE";
    t.baseDestinazione = "BERSAGLIO";
    std::uint64_t errori = 0;
    Percorri([&] { prima.Ripristina(); }, [&] { TrasferisciLavoro(t); },
             [&](Esito esito, const Guasto&) {
                 if (esito != Esito::Errore) return;
                 ++errori;
                 const Immagine stato = SenzaTemporanei(Fotografa(albero.Cartella(), {"Lavori"}));
                 EXPECT_EQ(stato, prima.Dati()) << Differenze(prima.Dati(), stato);
             },
             {DiscoPienoVero()});
    EXPECT_GT(errori, 5u);
}
