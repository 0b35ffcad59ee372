// The job commands: new from the gallery, open, save under a name and save as, with the
// save dialog and the gallery driven as a user would.

#include "Banco.h"

#include "../TemporaneiLasciati.h"

#include "model/Avvisi.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/TrasferimentoLavoro.h"
#include "ui/FormDatiId.h"
#include "ui/FormDlgDGlo.h"
#include "ui/GalleriaSchemiDlg.h"
#include "ui/SalvaDlg.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <filesystem>

using platform::MessageAnswer;

namespace {

// The platform's open dialog instead of the program's own.
constexpr const char* kDlgApri2 = "Flash=0\r\nDlgApri2=1";
constexpr const char* kSovrascrivere = "Il file esiste già!.\rVuoi sovrascrivere?";

// Types the name into the save dialog and presses OK.
void Nomina(Banco& b, const std::string& nome) {
    b.dialoghi.Expect<TSalvaDlg>([nome](TSalvaDlg& d) {
        d.EditNuovo->setText(QString::fromStdString(nome));
        d.btnOK->click();
    });
}

// Chooses the file in the platform's dialog (open or save as).
void Scegli(Banco& b, const std::string& percorso) {
    b.dialoghi.Expect<QFileDialog>([percorso](QFileDialog& d) {
        d.selectFile(QString::fromStdString(percorso));
        QMetaObject::invokeMethod(&d, "accept");
    });
}

std::string Committente(Banco& b, const std::string& file) {
    const std::vector<std::uint8_t> dati = b.albero.LeggiBytes("Lavori/" + file);
    if (dati.size() != DatiEdificio::Size) return "(" + std::to_string(dati.size()) + " byte)";
    return DatiEdificio::FromBytes(platform::Bytes(dati)).Committente;
}

// The unnamed job, changed and saved under the name.
void SalvaConNome(Banco& b, const std::string& nome, const std::string& committente) {
    Edificio->DatiEdificio.Committente = committente;
    Nomina(b, nome);
    b.F().Salva1->trigger();
}

bool FileSenzaNome(Banco& b) {
    for (const auto& f : std::filesystem::directory_iterator(b.albero / "Lavori"))
        if (f.path().filename().string().rfind("$_NONE_$", 0) == 0) return true;
    return false;
}

} // namespace

TEST(Lavoro, JobCommandsAreEnabled) {
    Banco b;
    b.AvviaFinoAlLavoro();
    for (QAction* a : {b.F().Nuovo1, b.F().Apri1, b.F().Salva1, b.F().Salvaconnome1})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

TEST(Lavoro, SavingTheUnnamedJobGivesItTheName) {
    Banco b;
    b.AvviaFinoAlLavoro();
    SalvaConNome(b, "prova.tvl", "Rossi");
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(Edificio->ModoProgetto, 0);
    EXPECT_EQ(Edificio->NomeProgetto, "prova");
    EXPECT_EQ(Committente(b, "prova.TVL"), "Rossi");
    for (const char* file : {"prova.NOT", "prova.SCI", "prova.IMP"})
        EXPECT_TRUE(b.EsisteLavoro(file)) << file;
    EXPECT_FALSE(FileSenzaNome(b));
    EXPECT_EQ(b.F().windowTitle(), "[prova] TALVO-5");
    // A later save writes the named job's file.
    Edificio->DatiEdificio.Committente = "Bianchi";
    b.F().Salva1->trigger();
    EXPECT_EQ(Committente(b, "prova.TVL"), "Bianchi");
}

TEST(Lavoro, SaveDialogRefusesInvalidNamesAndAsksBeforeOverwriting) {
    struct Case {
        const char* name;
        const char* testo;
        std::string messaggio; // empty: none
        MessageAnswer risposta;
        bool accettato;
    };
    // The message names what is wrong with the name without its extension.
    const std::string nonValido = "Nome di file non valido!\r";
    const std::string regola = "\rUn nome non può essere vuoto o di soli spazi, né contenere i "
                               "caratteri\r*  .  ?  /  \\  :";
    const Case cases[] = {
        {"empty", "", nonValido + "Il nome è vuoto." + regola, MessageAnswer::Ok, false},
        {"blanks", "   ", nonValido + "Il nome è fatto di soli spazi." + regola, MessageAnswer::Ok,
         false},
        {"a point before the extension", "a.b.tvl",
         nonValido + "Il nome contiene il carattere \".\"." + regola, MessageAnswer::Ok, false},
        {"a star", "a*", nonValido + "Il nome contiene il carattere \"*\"." + regola,
         MessageAnswer::Ok, false},
        {"a question mark", "a?", nonValido + "Il nome contiene il carattere \"?\"." + regola,
         MessageAnswer::Ok, false},
        {"a separator", "a/b", nonValido + "Il nome contiene il carattere \"/\"." + regola,
         MessageAnswer::Ok, false},
        // Its "extension" is the text after the last point: "." is left, and refused.
        {"a parent directory", "../a", nonValido + "Il nome contiene il carattere \".\"." + regola,
         MessageAnswer::Ok, false},
        {"a free name", "NUOVO", {}, MessageAnswer::Ok, true},
        {"an existing name in another case, No", "prova", kSovrascrivere, MessageAnswer::No, false},
        {"an existing name in another case, Yes", "prova", kSovrascrivere, MessageAnswer::Yes,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.AvviaFinoAlLavoro();
        b.albero.ScriviBytes("Lavori/PROVA.TVL", std::vector<std::uint8_t>(7, 1));
        b.albero.ScriviBytes("Lavori/PROVA.SCI", std::vector<std::uint8_t>(3, 1));
        if (!c.messaggio.empty()) b.messaggi.Expect(c.messaggio, c.risposta);
        bool aperto = false;
        b.dialoghi.Expect<TSalvaDlg>([&](TSalvaDlg& d) {
            EXPECT_EQ(d.FileListBox1->count(), 1);
            d.EditNuovo->setText(QString::fromUtf8(c.testo));
            d.btnOK->click();
            aperto = d.isVisible();
            EXPECT_EQ(d.EditNuovo->text().toStdString(), c.testo);
        });
        std::string nome;
        EXPECT_EQ(EseguiSalvaDlg(nome, b.F().FormElabora), c.accettato);
        EXPECT_EQ(aperto, !c.accettato);
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        // The job of that name is replaced by the save itself, whole: the dialog deletes
        // nothing.
        EXPECT_TRUE(b.EsisteLavoro("PROVA.TVL"));
        EXPECT_TRUE(b.EsisteLavoro("PROVA.SCI"));
    }
}

// A name that the job's files and the temporaries of its saves could not all take is refused
// with the reason, in the save dialog and in the platform's save-as dialog.
TEST(Lavoro, NamesTooLongToSaveAreRefusedWithTheReason) {
    const std::string lungo(LunghezzaMassimaNomeLavoro + 1, 'a');
    const std::string massimo(LunghezzaMassimaNomeLavoro, 'b');
    for (const std::string& nome : {lungo, std::string(245, 'c'), massimo}) {
        SCOPED_TRACE(nome.size());
        Banco b;
        b.AvviaFinoAlLavoro();
        const bool rifiutato = nome.size() > LunghezzaMassimaNomeLavoro;
        if (rifiutato) b.messaggi.ExpectContaining("Il nome è troppo lungo");
        bool aperto = false;
        b.dialoghi.Expect<TSalvaDlg>([&](TSalvaDlg& d) {
            d.EditNuovo->setText(QString::fromStdString(nome));
            d.btnOK->click();
            aperto = d.isVisible();
            if (aperto) d.reject();
        });
        b.F().Salva1->trigger();
        EXPECT_EQ(aperto, rifiutato);
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        // Accepted, the name is saved: every file of the job takes it.
        EXPECT_EQ(Edificio->NomeProgetto, rifiutato ? "$_NONE_$" : nome);
        EXPECT_EQ(b.EsisteLavoro(nome + ".TVL"), !rifiutato);

        if (rifiutato) {
            b.messaggi.ExpectContaining("Il nome è troppo lungo");
            Scegli(b, b.Lavori(nome + ".TVL"));
            b.F().Salvaconnome1->trigger();
            EXPECT_EQ(b.messaggi.Pending(), 0u);
            EXPECT_EQ(Edificio->NomeProgetto, "$_NONE_$");
        }
    }
}

TEST(Lavoro, AFailingRenameStopsTheSaveAndKeepsTheUnnamedJob) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // A directory where a renamed file would go.
    std::filesystem::create_directories(b.albero / "Lavori/prova.SCI");
    b.messaggi.ExpectContaining("Lavori/prova.SCI\nOperazione: rinomina");
    SalvaConNome(b, "prova", "Rossi");
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    EXPECT_EQ(Edificio->ModoProgetto, 255);
    for (const char* file : {"$_NONE_$.NOT", "$_NONE_$.$T$", "$_NONE_$.SCI", "$_NONE_$.IMP"})
        EXPECT_TRUE(b.EsisteLavoro(file)) << file;
    EXPECT_FALSE(b.EsisteLavoro("prova.TVL"));
    EXPECT_EQ(Committente(b, "$_NONE_$.$T$"), "Rossi");
    // Nothing of the failed save is left beside the jobs.
    for (const auto& f : std::filesystem::directory_iterator(b.albero / "Lavori"))
        EXPECT_EQ(f.path().filename().string().find(".salvataggio"), std::string::npos);
}

TEST(Lavoro, OpenReadsTheChosenJob) {
    Banco b(kDlgApri2);
    b.AvviaFinoAlLavoro();
    SalvaConNome(b, "PROVA", "Rossi");
    // A new unnamed job from the gallery, then the saved one opened again.
    b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) { d.btnOK->click(); });
    b.F().Nuovo1->trigger();
    EXPECT_EQ(Edificio->ModoProgetto, 255);
    EXPECT_EQ(Edificio->DatiEdificio.Committente, "");
    Scegli(b, b.Lavori("PROVA.TVL"));
    b.F().Apri1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(Edificio->ModoProgetto, 2);
    EXPECT_EQ(Edificio->NomeProgetto, "PROVA");
    EXPECT_EQ(Edificio->DatiEdificio.Committente, "Rossi");
    EXPECT_EQ(b.F().windowTitle(), "[PROVA] TALVO-5");
    // The unchanged unnamed job was deleted when the open closed it.
    EXPECT_FALSE(FileSenzaNome(b));
}

TEST(Lavoro, AJobThatCannotBeReadLeavesTheOpenJobBoundToItsFiles) {
    Banco b(kDlgApri2);
    b.AvviaFinoAlLavoro();
    SalvaConNome(b, "A", "Rossi");
    b.albero.ScriviBytes("Lavori/B.TVL", std::vector<std::uint8_t>(7, 1));
    PrendiAvvisi();
    Scegli(b, b.Lavori("B.TVL"));
    b.F().Apri1->trigger();
    const auto avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("B.TVL non è un lavoro valido"), std::string::npos) << avvisi[0];
    EXPECT_EQ(Edificio->NomeProgetto, "A");
    EXPECT_EQ(Edificio->ModoProgetto, 0);
    // The next save writes the open job's own file, not the one that was refused.
    Edificio->DatiEdificio.Committente = "Verdi";
    b.F().Salva1->trigger();
    EXPECT_EQ(Committente(b, "A.TVL"), "Verdi");
    EXPECT_EQ(b.albero.LeggiBytes("Lavori/B.TVL").size(), 7u);
}

TEST(Lavoro, CancellingTheOpenKeepsTheOpenJob) {
    Banco b(kDlgApri2);
    b.AvviaFinoAlLavoro();
    Edificio->DatiEdificio.Committente = "Rossi";
    b.E().ProgettoModificato = true;
    b.dialoghi.Expect<QFileDialog>([](QFileDialog& d) { d.reject(); });
    b.F().Apri1->trigger();
    // The unnamed job as it was, its change kept in memory and not asked about.
    EXPECT_EQ(b.messaggi.Shown().size(), 0u);
    EXPECT_EQ(Edificio->ModoProgetto, 255);
    EXPECT_EQ(Edificio->DatiEdificio.Committente, "Rossi");
    EXPECT_TRUE(b.E().ProgettoModificato);
    EXPECT_TRUE(b.EsisteLavoro("$_NONE_$.$T$"));
    EXPECT_EQ(b.F().windowTitle(), "[<senza nome>] TALVO-5");
}

TEST(Lavoro, SaveAsCopiesTheJobAndChecksItsTarget) {
    struct Case {
        const char* name;
        bool senzaNome;        // the open job is the unnamed one
        const char* bersaglio; // file name chosen in Lavori/ or in Altrove/
        bool altrove;
        const char* messaggio; // the overwrite question, nullptr: none
        bool copiato;
        const char* avviso = nullptr; // what the refusal of the name says, nullptr: none
    };
    const Case cases[] = {
        {"unnamed job to a new name", true, "NUOVO.TVL", false, nullptr, true},
        {"named job elsewhere", false, "COPIA.TVL", true, nullptr, true},
        {"named job onto itself in another case", false, "prova.tvl", false, nullptr, false},
        {"named job onto another job, Yes", false, "ALTRO.TVL", false,
         "ALTRO.TVL esiste già.\rVuoi sostituirlo?", true},
        // A name that cannot be a job's is refused with the reason, not dropped silently.
        {"an invalid name", false, "a.b.TVL", false, nullptr, false,
         "Il nome contiene il carattere \".\""},
        {"a name with a colon", false, "A:B.TVL", false, nullptr, false,
         "Il nome contiene il carattere \":\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.AvviaFinoAlLavoro();
        std::filesystem::create_directories(b.albero / "Altrove");
        b.albero.ScriviBytes("Lavori/ALTRO.TVL", std::vector<std::uint8_t>(7, 1));
        b.albero.ScriviBytes("Lavori/ALTRO.XYZ", std::vector<std::uint8_t>(7, 1));
        if (c.senzaNome) {
            Edificio->DatiEdificio.Committente = "Rossi";
            Edificio->SalvaProgetto();
        } else {
            SalvaConNome(b, "PROVA", "Rossi");
        }
        if (c.messaggio) b.messaggi.Expect(c.messaggio, MessageAnswer::Yes);
        if (c.avviso) b.messaggi.ExpectContaining(c.avviso);
        const std::string cartella = c.altrove ? "Altrove/" : "Lavori/";
        Scegli(b, b.albero / (cartella + c.bersaglio));
        b.F().Salvaconnome1->trigger();
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        const std::string nome = SenzaEstensione(c.bersaglio);
        if (c.copiato) {
            EXPECT_EQ(Edificio->NomeProgetto, nome);
            EXPECT_EQ(Edificio->ModoProgetto, 0);
            EXPECT_TRUE(b.albero.Esiste(cartella + nome + ".TVL"));
            EXPECT_TRUE(b.albero.Esiste(cartella + nome + ".SCI"));
            EXPECT_EQ(b.F().windowTitle().toStdString(), "[" + nome + "] TALVO-5");
            // The old job stays, except the unnamed one, whose files go after the copy.
            EXPECT_EQ(b.EsisteLavoro("PROVA.TVL"), !c.senzaNome);
            EXPECT_EQ(FileSenzaNome(b), false);
            if (c.messaggio) {
                EXPECT_FALSE(b.EsisteLavoro("ALTRO.XYZ"));
            }
            // The job is bound to the copy.
            Edificio->DatiEdificio.Committente = "Verdi";
            b.F().Salva1->trigger();
            EXPECT_EQ(DatiEdificio::FromBytes(
                          platform::Bytes(b.albero.LeggiBytes(cartella + nome + ".TVL")))
                          .Committente,
                      "Verdi");
        } else {
            EXPECT_EQ(Edificio->NomeProgetto, "PROVA");
            EXPECT_TRUE(b.EsisteLavoro("PROVA.TVL"));
            EXPECT_TRUE(b.EsisteLavoro("ALTRO.XYZ"));
        }
    }
}

TEST(Lavoro, GalleryResultsNumbersAndKeys) {
    enum class Azione { Ok, Cancel, Esc, Enter };
    struct Case {
        const char* name;
        int tab;     // -1 keeps the tab
        int casella; // box clicked, 0 none
        int tasto;   // a digit key typed, 0 none
        bool monotubo;
        Azione azione;
        int risultato;
        int numero;
        int tipoDefault;
    };
    const Case cases[] = {
        {"OK at once", -1, 0, 0, false, Azione::Ok, 1, 7, 0},
        {"box 3 on ALTRI", 4, 3, 0, false, Azione::Ok, 1, 27, 0},
        {"key 4", -1, 0, '4', false, Azione::Ok, 1, 10, 0},
        {"key 7 changes nothing", -1, 2, '7', false, Azione::Ok, 1, 8, 0},
        {"Enter presses OK", 2, 5, 0, true, Azione::Enter, 1, 17, 1},
        {"Cancel keeps the defaults' type", -1, 0, 0, true, Azione::Cancel, 0, 7, 0},
        {"Esc cancels", -1, 0, 0, true, Azione::Esc, 0, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.AvviaFinoAlLavoro();
        Configurazioni->Dati.TipoImpianto = 0;
        b.dialoghi.Expect<TGalleriaSchemiDlg>([&c](TGalleriaSchemiDlg& d) {
            EXPECT_EQ(d.Casella, 1);
            EXPECT_TRUE(d.btnCostruisci->isEnabled());
            EXPECT_TRUE(d.btnProgetto->isEnabled());
            if (c.tab >= 0) d.TabSet->setCurrentIndex(c.tab);
            if (c.casella) QTest::mouseClick(d.PaintBox[c.casella], Qt::LeftButton);
            if (c.tasto) QTest::keyClick(&d, static_cast<char>(c.tasto));
            if (c.monotubo) d.radMonotubo->click();
            switch (c.azione) {
            case Azione::Ok:
                d.btnOK->click();
                break;
            case Azione::Cancel:
                d.btnCancel->click();
                break;
            case Azione::Esc:
                QTest::keyClick(&d, Qt::Key_Escape);
                break;
            case Azione::Enter:
                QTest::keyClick(&d, Qt::Key_Return);
                break;
            }
        });
        int numero = 0;
        std::string nomeSchema = "x";
        EXPECT_EQ(EseguiGalleriaSchemi(0, numero, nomeSchema, b.F().FormElabora), c.risultato);
        EXPECT_EQ(numero, c.numero);
        EXPECT_EQ(nomeSchema, "");
        EXPECT_EQ(Configurazioni->Dati.TipoImpianto, c.tipoDefault);
    }
}

TEST(Lavoro, GalleryOkOnTheGeneratorsTabAndBuildOpenTheEditor) {
    for (const bool costruisci : {false, true}) {
        SCOPED_TRACE(costruisci ? "Costruisci" : "OK on GENERATORI");
        Banco b;
        b.AvviaFinoAlLavoro();
        b.dialoghi.Expect<TGalleriaSchemiDlg>([costruisci](TGalleriaSchemiDlg& d) {
            d.TabSet->setCurrentIndex(0);
            EXPECT_TRUE(d.btnOK->isEnabled());
            QTest::mouseClick(d.PaintBox[2], Qt::LeftButton);
            (costruisci ? d.btnCostruisci : d.btnOK)->click();
        });
        int numero = 0;
        std::string nomeSchema;
        EXPECT_EQ(EseguiGalleriaSchemi(0, numero, nomeSchema, b.F().FormElabora), 2);
        EXPECT_EQ(numero, 2);
    }
}

TEST(Lavoro, NewJobFromTheGalleryBuildsThePickedSchematic) {
    Banco b;
    b.AvviaFinoAlLavoro();
    SalvaConNome(b, "PROVA", "Rossi");
    b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) {
        QTest::mouseClick(d.PaintBox[2], Qt::LeftButton);
        d.btnOK->click();
    });
    b.F().Nuovo1->trigger();
    EXPECT_EQ(Edificio->ModoProgetto, 255);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
    EXPECT_TRUE(b.EsisteLavoro("$_NONE_$.$T$"));
    EXPECT_EQ(b.F().windowTitle(), "[<senza nome>] TALVO-5");
    // The named job was saved when it was closed.
    EXPECT_EQ(Committente(b, "PROVA.TVL"), "Rossi");
    // Changed, the unnamed job stays when the gallery is cancelled, with no question.
    Edificio->DatiEdificio.Committente = "Bianchi";
    b.E().ProgettoModificato = true;
    b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) { d.btnCancel->click(); });
    b.F().Nuovo1->trigger();
    EXPECT_EQ(b.messaggi.Shown().size(), 0u);
    EXPECT_EQ(Edificio->ModoProgetto, 255);
    EXPECT_EQ(Edificio->DatiEdificio.Committente, "Bianchi");
    EXPECT_TRUE(b.E().ProgettoModificato);
    // The gallery confirmed, it is asked about; not kept, it goes, and a fresh one is made.
    b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) { d.btnOK->click(); });
    b.messaggi.Expect("Il file precedente non è stato salvato.\rVuoi salvarlo ora ?",
                      MessageAnswer::No);
    b.F().Nuovo1->trigger();
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    EXPECT_EQ(Edificio->ModoProgetto, 255);
    EXPECT_EQ(Edificio->DatiEdificio.Committente, "");
    EXPECT_FALSE(b.E().ProgettoModificato);
    EXPECT_TRUE(b.EsisteLavoro("$_NONE_$.$T$"));
    EXPECT_EQ(Committente(b, "$_NONE_$.$T$"), "");
}

TEST(Lavoro, GalleryDefaultsKeepTheSelectedBox) {
    Banco b;
    b.AvviaFinoAlLavoro();
    b.dialoghi.Expect<TGalleriaSchemiDlg>([&b](TGalleriaSchemiDlg& d) {
        d.TabSet->setCurrentIndex(3);
        QTest::mouseClick(d.PaintBox[4], Qt::LeftButton);
        b.dialoghi.Expect<TFormDlgDGlo>([](TFormDlgDGlo& g) { g.reject(); });
        d.btnDefault->click();
        EXPECT_EQ(d.Casella, 4);
        EXPECT_TRUE(d.Evidenziata[4]);
        d.btnOK->click();
    });
    int numero = 0;
    std::string nomeSchema;
    EXPECT_EQ(EseguiGalleriaSchemi(0, numero, nomeSchema, b.F().FormElabora), 1);
    EXPECT_EQ(numero, 22);
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
}

// "&Progetto" in a new job: the texts confirmed there go to the job the gallery makes, and
// the job being closed keeps its own; cancelled, they go nowhere.
TEST(Lavoro, GalleryProjectTextsGoToTheNewJobOnly) {
    Banco b;
    b.AvviaFinoAlLavoro();
    SalvaConNome(b, "PROVA", "Rossi");
    const auto progetto = [&b](bool ok, const char* committente) {
        b.dialoghi.Expect<TGalleriaSchemiDlg>([&b, ok, committente](TGalleriaSchemiDlg& d) {
            QTest::mouseClick(d.PaintBox[2], Qt::LeftButton);
            b.dialoghi.Expect<TFormDatiId>([committente](TFormDatiId& f) {
                f.fldCommittente->setText(QString::fromUtf8(committente));
                f.OKBtn->click();
            });
            ASSERT_TRUE(d.btnProgetto->isEnabled());
            d.btnProgetto->click();
            EXPECT_EQ(d.Casella, 2);
            (ok ? d.btnOK : d.btnCancel)->click();
        });
    };
    progetto(true, "Bianchi");
    b.F().Nuovo1->trigger();
    EXPECT_EQ(Edificio->DatiEdificio.Committente, "Bianchi");
    EXPECT_EQ(Committente(b, "$_NONE_$.$T$"), "Bianchi");
    EXPECT_TRUE(b.E().ProgettoModificato);
    EXPECT_EQ(Committente(b, "PROVA.TVL"), "Rossi");

    // Cancelled: the texts go nowhere, and the open job keeps its own, unasked.
    progetto(false, "Neri");
    b.F().Nuovo1->trigger();
    EXPECT_EQ(b.messaggi.Shown().size(), 0u);
    EXPECT_EQ(Edificio->DatiEdificio.Committente, "Bianchi");
    EXPECT_EQ(Committente(b, "$_NONE_$.$T$"), "Bianchi");
    EXPECT_EQ(Committente(b, "PROVA.TVL"), "Rossi");
}

// Enter in the gallery presses OK, also once "&Progetto" has been used and keeps the focus;
// in the identification data reached from there, Enter moves between the fields.
TEST(Lavoro, GalleryEnterPressesOkAfterTheProjectData) {
    Banco b;
    b.AvviaFinoAlLavoro();
    ASSERT_TRUE(DriveTvl->EmulazioneDosInvio);
    int risultato = -1;
    b.dialoghi.Expect<TGalleriaSchemiDlg>([&b, &risultato](TGalleriaSchemiDlg& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(d.PaintBox[3], Qt::LeftButton);
        b.dialoghi.Expect<TFormDatiId>([](TFormDatiId& f) {
            f.show();
            QApplication::setActiveWindow(&f);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            f.fldCommittente->setFocus();
            QTest::keyClick(f.fldCommittente, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), f.fldLocalita);
            EXPECT_TRUE(f.isVisible());
            f.fldCommittente->setText(QStringLiteral("Neri"));
            f.OKBtn->setFocus();
            QTest::keyClick(f.OKBtn, Qt::Key_Return);
        });
        d.btnProgetto->setFocus();
        QTest::keyClick(d.btnProgetto, Qt::Key_Space);
        EXPECT_EQ(b.dialoghi.Pending(), 0u);
        QApplication::setActiveWindow(&d);
        d.btnProgetto->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), d.btnProgetto);
        // Not "&Progetto" again (no second dialog is expected): OK.
        QTest::keyClick(d.btnProgetto, Qt::Key_Return);
        risultato = d.Tag;
        EXPECT_FALSE(d.isVisible());
    });
    b.F().Nuovo1->trigger();
    EXPECT_EQ(risultato, 1);
    EXPECT_EQ(Edificio->DatiEdificio.Committente, "Neri");
}

// A save into a folder and an open from one remove there the temporaries that killed writes
// left once their writer is gone, and keep every file of the user whose name only looks like
// a temporary, beside the job and its copy.
TEST(Lavoro, SavingIntoAndOpeningFromAFolderKeepTheUsersFiles) {
    using namespace temporanei_lasciati;
    namespace fs = std::filesystem;
    const std::vector<std::string> utente = {"Offerta.tmp2026-12-18",
                                             "Listino prezzi.tmp2026-12-18",
                                             "Copione.txt.tmp2025-01-31", "Offerta.TVL.tmp1-3-41"};
    struct Caso {
        const char* nome;
        const char* cartella;
        bool apri; // open the job from the folder, else save it there under its name
    };
    for (const Caso& c :
         {Caso{"salva con nome", "Salvati/", false}, Caso{"apri", "Aperti/", true}}) {
        SCOPED_TRACE(c.nome);
        Banco b(kDlgApri2);
        b.AvviaFinoAlLavoro();
        SalvaConNome(b, "Offerta", "Rossi");
        const std::string dir = b.albero / c.cartella;
        fs::create_directories(dir);
        if (c.apri)
            for (const auto& f : fs::directory_iterator(b.albero / "Lavori"))
                fs::copy_file(f.path(), dir + f.path().filename().string());
        for (const std::string& n : utente)
            platform::WriteFileAtomic(dir + n, std::string_view("dell'utente"));
        const std::string lasciato = LasciatoDaUnProcessoFinito(dir + "Offerta.TVL");
        ASSERT_FALSE(lasciato.empty());
        Scegli(b, dir + "Offerta.TVL");
        (c.apri ? b.F().Apri1 : b.F().Salvaconnome1)->trigger();
        EXPECT_EQ(b.dialoghi.Pending(), 0u);
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        EXPECT_TRUE(fs::equivalent(DriveTvl->DIR_LAVORI, dir)) << DriveTvl->DIR_LAVORI;
        EXPECT_EQ(Edificio->DatiEdificio.Committente, "Rossi");
        EXPECT_TRUE(fs::exists(dir + "Offerta.SCI"));
        EXPECT_FALSE(fs::exists(dir + lasciato));
        for (const std::string& n : utente) {
            EXPECT_TRUE(fs::exists(dir + n)) << n;
            EXPECT_EQ(b.albero.LeggiBytes(std::string(c.cartella) + n).size(), 11u) << n;
        }
    }
}
