// The sibling-job modes of the open front end and of the schematic gallery: the sibling jobs'
// list with its preview of the job's data and rooms, jobs of an unknown version, the question
// and the new name when the sibling job's name is taken among the jobs, "<-- Cardo", the
// platform dialog's name loop, and the gallery's build button with the automatic reading.

#include "Banco.h"

#include "model/DriveTvl.h"
#include "ui/ApriFile.h"
#include "ui/DlgApriFile.h"
#include "ui/GalleriaSchemiDlg.h"
#include "ui/SalvaDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <filesystem>

using platform::MessageAnswer;

namespace {

// The sibling jobs of tests/fixtures/cardo copied into the sibling jobs' directory, the
// first under another name when one is given.
void CopiaCommesse(Banco& b, const std::string& nomeVilla = "VILLA") {
    const std::string fixture = std::string(TALVO_FIXTURES_DIR) + "/cardo/";
    for (const char* lavoro : {"VILLA", "NEGOZI", "MONOLOCALE"})
        for (const char* ext : {".CRD", ".PIA", ".APA", ".AMB"}) {
            // Only VILLA can be renamed, and its four files take the new name together, so "V.2"
            // gives "V.2.CRD", "V.2.PIA" and so on: still one complete job.
            const std::string nome = std::string(lavoro) == "VILLA" ? nomeVilla : lavoro;
            b.albero.ScriviBytes("Cardo/" + nome + ext,
                                 platform::ReadWholeFile(fixture + lavoro + ext));
        }
}

// The absolute path has forward slashes and no final one, hence the "/" added wherever it is
// compared with a stored directory or joined to a file name.
QString Cardo(Banco& b) {
    return QDir(QString::fromStdString(b.albero / "Cardo")).absolutePath();
}

// Builds the question as the dialog words it, with carriage returns between its lines. It reads
// DIR_LAVORI when called, so the bench must have been started first.
std::string Sovrascrivere(const std::string& nome) {
    return "Un file con nome " + nome + "\resiste già nella dir\r" + DriveTvl->DIR_LAVORI +
           "\rVuoi sovrascrivere?";
}

void AttendiElenco(TDlgApriFile& d, int righe) {
    // The file system model fills its rows in the background and delivers them through the event
    // loop, which qWait keeps running. The wait ends as soon as enough rows are there and gives up
    // after 250 * 20 ms = 5 s.
    for (int i = 0; i < 250 && d.Modello->rowCount(d.StShellListView1->rootIndex()) < righe; ++i)
        QTest::qWait(20);
    // Compared for equality, so a file of another kind let through by the filter fails here as
    // well as a missing one.
    ASSERT_EQ(d.Modello->rowCount(d.StShellListView1->rootIndex()), righe);
}

// Sets the list's current entry, which drives the preview as picking the file would. Call
// AttendiElenco first, so that the folder has been listed.
void Seleziona(TDlgApriFile& d, const QString& percorso) {
    d.StShellListView1->setCurrentIndex(d.Modello->index(percorso));
}

// Takes the direct children only, in the order shown, so each level of the tree is checked by
// itself.
QStringList Figli(const QTreeWidgetItem* voce) {
    QStringList testi;
    for (int i = 0; i < voce->childCount(); ++i) testi << voce->child(i)->text(0);
    return testi;
}

} // namespace

TEST(ApriCommessa, ListsSiblingJobsWithTheirDataAndRooms) {
    Banco b;
    b.AvviaFinoAlLavoro();
    CopiaCommesse(b);
    // One byte short and one too many: another version of the sibling program.
    b.albero.ScriviBytes("Cardo/CORTO.CRD", std::vector<std::uint8_t>(3619, 0));
    // Files of 3619 and 3621 bytes are both rejected, so the length has to match exactly; a check
    // for a minimum alone would let the longer one through.
    b.albero.ScriviBytes("Cardo/LUNGO.CRD", std::vector<std::uint8_t>(3621, 0));
    // Kept to prove at the end that previewing other jobs did not overwrite the open job's data.
    const std::string committente = Edificio->DatiEdificio.Committente;
    b.dialoghi.Expect<TDlgApriFile>([&b](TDlgApriFile& d) {
        EXPECT_EQ(d.windowTitle(), "Lettura dati da CARDO");
        EXPECT_EQ(d.Estensione, ".CRD");
        EXPECT_EQ(QString::fromStdString(d.CartellaCorrente), Cardo(b));
        // isVisibleTo asks whether the button is hidden within the dialog, whatever the state of
        // the dialog on the screen.
        EXPECT_FALSE(d.btnNuovo->isVisibleTo(&d));
        EXPECT_FALSE(d.btnCardo->isVisibleTo(&d));
        // The three copied jobs plus CORTO and LUNGO make 5; their ".PIA", ".APA" and ".AMB" files
        // must not be counted.
        AttendiElenco(d, 5); // the ".CRD" files only
        for (const char* sconosciuto : {"CORTO.CRD", "LUNGO.CRD"}) {
            SCOPED_TRACE(sconosciuto);
            Seleziona(d, Cardo(b) + "/" + sconosciuto);
            EXPECT_EQ(d.nbk->currentWidget(), d.PaginaVersione);
            EXPECT_FALSE(d.Panel1->isVisible());
            // Confirming a job of an unknown version is refused: the dialog must still be open for
            // the next selection.
            d.OKBtn->click();
            EXPECT_TRUE(d.isVisible());
        }
        // Selecting a readable job after the rejected ones must bring back both the data page and
        // the panel they had hidden.
        Seleziona(d, Cardo(b) + "/VILLA.CRD");
        EXPECT_EQ(d.nbk->currentWidget(), d.PaginaCardo);
        EXPECT_TRUE(d.Panel1->isVisible());
        EXPECT_EQ(d.LbLocalita->text(), "Centro");
        EXPECT_EQ(d.LbVia->text(), "Via Roma 1");
        EXPECT_EQ(d.LbCommittente->text(), "Mario Rossi");
        EXPECT_EQ(d.LbProgettista->text(), "Ing. Anna Neri");
        EXPECT_EQ(d.LbTipoEdificio->text(), "Residenziale");
        ASSERT_EQ(d.Outline1->topLevelItemCount(), 2);
        // The tree has three levels: floors, their flats and the rooms of each flat. The names are
        // shown after their codes, as in "PT01 Appartamento Rossi".
        const QTreeWidgetItem* terra = d.Outline1->topLevelItem(0);
        EXPECT_EQ(terra->text(0), "PT Piano terra");
        EXPECT_EQ(Figli(terra),
                  QStringList({"PT01 Appartamento Rossi", "PT02 Appartamento Bianchi"}));
        EXPECT_EQ(Figli(terra->child(0)), QStringList({"01 SOGGIORNO", "02 CUCINA", "03 W.C."}));
        EXPECT_TRUE(terra->child(0)->isExpanded());
        // Another job replaces the rooms shown.
        Seleziona(d, Cardo(b) + "/MONOLOCALE.CRD");
        // VILLA has two floors and this job one; if the tree were not emptied between previews, 3
        // would be counted.
        ASSERT_EQ(d.Outline1->topLevelItemCount(), 1);
        EXPECT_EQ(d.LbCommittente->text(), "Luca Gialli");
        // VILLA is picked again before confirming, so the result must follow the last selection
        // and not the first or the one with most data.
        Seleziona(d, Cardo(b) + "/VILLA.CRD");
        d.OKBtn->click();
        EXPECT_FALSE(d.isVisible());
    });
    RisultatoApriFile r;
    // Mode 1 opens the dialog directly on the sibling jobs. The call returns 1 when a job is
    // settled and 255 when the user cancels, as the tests below show.
    EXPECT_EQ(EseguiApriFile(1, r, b.F().FormElabora), 1);
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(r.Tipo, 1);
    EXPECT_EQ(r.NomeLavoro, "VILLA");
    EXPECT_EQ(r.NomeCommessa, "VILLA");
    EXPECT_EQ(QString::fromStdString(r.Cartella), Cardo(b) + "/");
    EXPECT_EQ(r.Impianto, 1);
    // The folder used becomes the sibling jobs' directory, with the final slash that the result
    // carries.
    EXPECT_EQ(DriveTvl->DIR_LAVORI_CARDO, r.Cartella);
    // The preview reads the sibling job by itself: the open job keeps its data.
    EXPECT_EQ(Edificio->DatiEdificio.Committente, committente);
}

// "&Conferma" with no job selected keeps the dialog open and says why: the folder shown holds
// no job of the kind listed, or none of those listed was picked.
TEST(ApriCommessa, ConfirmingWithoutAJobSaysWhy) {
    struct Case {
        const char* name;
        int modo;
        bool commesse; // the sibling jobs copied into their folder
        int righe;     // files listed
    };
    // The two kinds of message are covered: the folder is empty, in either mode, or it has jobs
    // and none is picked. The number of files tells the handler how long to wait for the list.
    const Case cases[] = {
        {"empty sibling-job folder", 1, false, 0},
        {"sibling jobs, none picked", 1, true, 3},
        {"no job in the jobs folder", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.AvviaFinoAlLavoro();
        if (c.commesse) CopiaCommesse(b);
        // The message names the folder being listed, which depends on the mode: the sibling jobs'
        // one for 1, the jobs directory for 0.
        const QString cartella =
            c.modo == 1 ? Cardo(b)
                        : QDir(QString::fromStdString(b.albero / "Lavori")).absolutePath();
        if (!c.commesse)
            b.messaggi.Expect("Nella cartella\r" +
                              QDir::toNativeSeparators(cartella).toStdString() +
                              (c.modo == 1 ? "\rnon c'è nessun lavoro di CARDO10 (file .CRD)."
                                           : "\rnon c'è nessun lavoro (file .TVL)."));
        else
            b.messaggi.Expect("Scegliere un lavoro di CARDO10 nell'elenco.");
        // OK brings up the message and leaves the dialog open, so it has to be closed with Cancel;
        // that is why 255 is expected in every case.
        b.dialoghi.Expect<TDlgApriFile>([&c](TDlgApriFile& d) {
            AttendiElenco(d, c.righe);
            d.OKBtn->click();
            EXPECT_TRUE(d.isVisible());
            d.CancelBtn->click();
        });
        RisultatoApriFile r;
        EXPECT_EQ(EseguiApriFile(c.modo, r, b.F().FormElabora), 255);
        EXPECT_EQ(b.dialoghi.Pending(), 0u);
        EXPECT_EQ(b.messaggi.Pending(), 0u);
    }
}

TEST(ApriCommessa, ATakenOrInvalidNameAsksForAnother) {
    struct Case {
        const char* name;
        const char* commessa; // the sibling job selected
        bool senzaVerifica;   // a plant is added: the name need not be free
        const char* domanda;  // the first question's job name, none when not asked
        MessageAnswer risposta;
        bool nonValido;                // the sibling job's name is no job name
        std::vector<const char*> nomi; // typed on the rename page, in turn
        // What the caller is told about the name: 1 when the sibling job's own name is used, 0
        // when a new free name was typed, 3 when an existing job is to be overwritten, whether its
        // name was the sibling's or typed.
        int tipo;
        const char* lavoro;
    };
    // The cases cross a free, a taken and an invalid name with a plant being added. With a plant
    // added even "V.2" passes without a message and keeps type 1, because no new job takes that
    // name.
    const Case cases[] = {
        {"a free name", "NEGOZI", false, nullptr, MessageAnswer::Ok, false, {}, 1, "NEGOZI"},
        {"a taken name, overwrite",
         "VILLA",
         false,
         "VILLA",
         MessageAnswer::Yes,
         false,
         {},
         3,
         "VILLA"},
        {"a taken name, another typed",
         "VILLA",
         false,
         "VILLA",
         MessageAnswer::No,
         false,
         {"a.b", "  ", "CASA"},
         0,
         "CASA"},
        {"a taken name, another taken one confirmed",
         "VILLA",
         false,
         "VILLA",
         MessageAnswer::No,
         false,
         {"prova"},
         3,
         "prova"},
        {"a plant added: no question",
         "VILLA",
         true,
         nullptr,
         MessageAnswer::Ok,
         false,
         {},
         1,
         "VILLA"},
        {"a sibling name with a point",
         "V.2",
         false,
         nullptr,
         MessageAnswer::Ok,
         true,
         {"V2"},
         0,
         "V2"},
        {"a sibling name with a point, a plant added",
         "V.2",
         true,
         nullptr,
         MessageAnswer::Ok,
         false,
         {},
         1,
         "V.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.AvviaFinoAlLavoro();
        // "V.2" has a point in it, which makes it invalid as a job name although the sibling job's
        // files may bear it.
        CopiaCommesse(b, std::string(c.commessa) == "V.2" ? "V.2" : "VILLA");
        // Jobs of these names in another letter case.
        b.albero.ScriviBytes("Lavori/villa.tvl", std::vector<std::uint8_t>(3, 1));
        // Names are compared without regard to case: typing "prova" finds PROVA.TVL and raises the
        // question. The question and the result keep the spelling typed.
        b.albero.ScriviBytes("Lavori/PROVA.TVL", std::vector<std::uint8_t>(3, 1));
        // The messages are queued in the order they appear: first the one about the sibling's own
        // name, then one for each typed name that is invalid or taken. A free name such as "CASA"
        // adds none.
        if (c.domanda) b.messaggi.Expect(Sovrascrivere(c.domanda), c.risposta);
        if (c.nonValido) b.messaggi.Expect(TestoNomeNonValido(c.commessa), MessageAnswer::Ok);
        for (const char* nome : c.nomi) {
            const std::string n(nome);
            if (n == "a.b" || n == "  ")
                b.messaggi.Expect(TestoNomeNonValido(n), MessageAnswer::Ok);
            else if (n == "prova")
                b.messaggi.Expect(Sovrascrivere("prova"), MessageAnswer::Yes);
        }
        b.dialoghi.Expect<TDlgApriFile>([&](TDlgApriFile& d) {
            AttendiElenco(d, 3);
            Seleziona(d, Cardo(b) + "/" + c.commessa + ".CRD");
            d.OKBtn->click();
            // With no names to type the first OK must already close the dialog. Otherwise each
            // pass enters one name: after "a.b" and "  " the rename page is still there for the
            // next pass, and "CASA" ends it.
            for (const char* nome : c.nomi) {
                // The rename page in place of the preview.
                ASSERT_TRUE(d.isVisible());
                EXPECT_TRUE(d.PaginaRinomina);
                EXPECT_EQ(d.nbk->currentWidget(), d.PaginaNuovo);
                EXPECT_FALSE(d.Panel1->isVisible());
                d.EditNuovo->setText(QString::fromUtf8(nome));
                d.OKBtn->click();
            }
            EXPECT_FALSE(d.isVisible());
        });
        RisultatoApriFile r;
        EXPECT_EQ(EseguiApriFile(1, r, b.F().FormElabora, c.senzaVerifica), 1);
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        EXPECT_EQ(b.dialoghi.Pending(), 0u);
        EXPECT_EQ(r.Tipo, c.tipo);
        EXPECT_EQ(r.NomeLavoro, c.lavoro);
        // The sibling job's name is reported apart from the new one, so its files can still be
        // found: after renaming VILLA to CASA this remains "VILLA".
        EXPECT_EQ(r.NomeCommessa, c.commessa);
        EXPECT_EQ(QString::fromStdString(r.Cartella), Cardo(b) + "/");
    }
}

TEST(ApriCommessa, ANewSelectionLeavesTheRenamePage) {
    Banco b;
    b.AvviaFinoAlLavoro();
    CopiaCommesse(b);
    // VILLA is taken and NEGOZI is not, so the two selections need different handling within one
    // dialog.
    b.albero.ScriviBytes("Lavori/VILLA.TVL", std::vector<std::uint8_t>(3, 1));
    b.messaggi.Expect(Sovrascrivere("VILLA"), MessageAnswer::No);
    b.dialoghi.Expect<TDlgApriFile>([&b](TDlgApriFile& d) {
        AttendiElenco(d, 3);
        Seleziona(d, Cardo(b) + "/VILLA.CRD");
        d.OKBtn->click();
        // Answering No has to lead to the rename page first; without it the next selection would
        // prove nothing.
        ASSERT_TRUE(d.PaginaRinomina);
        // The name typed was for VILLA; NEGOZI is free and taken as it is.
        Seleziona(d, Cardo(b) + "/NEGOZI.CRD");
        // A new selection ends the renaming, so the following OK judges NEGOZI by its own name and
        // raises no second question.
        EXPECT_FALSE(d.PaginaRinomina);
        EXPECT_EQ(d.nbk->currentWidget(), d.PaginaCardo);
        d.OKBtn->click();
    });
    RisultatoApriFile r;
    EXPECT_EQ(EseguiApriFile(1, r, b.F().FormElabora), 1);
    EXPECT_EQ(r.Tipo, 1);
    EXPECT_EQ(r.NomeLavoro, "NEGOZI");
    EXPECT_EQ(r.NomeCommessa, "NEGOZI");
}

TEST(ApriCommessa, CardoButtonSwitchesTheOpenDialogToSiblingJobs) {
    Banco b;
    b.AvviaFinoAlLavoro();
    CopiaCommesse(b);
    // Kept because the switch changes the folder listed, and the jobs directory must not follow
    // it.
    const std::string lavori = DriveTvl->DIR_LAVORI;
    b.dialoghi.Expect<TDlgApriFile>([&b](TDlgApriFile& d) {
        EXPECT_EQ(d.Modo, 0);
        EXPECT_TRUE(d.btnCardo->isVisibleTo(&d));
        EXPECT_EQ(d.btnCardo->text(), "<-- Cardo");
        // The same dialog changes mode in place. No second one is queued, so the whole exchange
        // happens in this handler.
        d.btnCardoClick();
        EXPECT_EQ(d.Modo, 1);
        EXPECT_EQ(d.windowTitle(), "Lettura dati da CARDO");
        EXPECT_EQ(QString::fromStdString(d.CartellaCorrente), Cardo(b));
        // Nothing selected in the former list may be confirmed in the new one: a sibling job has
        // to be picked first.
        EXPECT_TRUE(d.SelezioneNonValida);
        EXPECT_FALSE(d.btnNuovo->isVisibleTo(&d));
        EXPECT_FALSE(d.btnCardo->isVisibleTo(&d));
        AttendiElenco(d, 3);
        Seleziona(d, Cardo(b) + "/NEGOZI.CRD");
        EXPECT_EQ(d.LbCommittente->text(), "Negozi Srl");
        d.OKBtn->click();
    });
    RisultatoApriFile r;
    // Opened in mode 0, yet the result is that of a sibling job; the caller has to look at Tipo
    // rather than at the mode it asked for.
    EXPECT_EQ(EseguiApriFile(0, r, b.F().FormElabora), 1);
    EXPECT_EQ(r.Tipo, 1);
    EXPECT_EQ(r.NomeCommessa, "NEGOZI");
    // The jobs directory stays where it was.
    EXPECT_EQ(DriveTvl->DIR_LAVORI, lavori);
}

TEST(ApriCommessa, PlatformDialogAsksANewNameUntilOneIsSettled) {
    struct Case {
        const char* name;
        bool senzaVerifica;
        bool presa;                    // VILLA is a job already
        MessageAnswer risposta;        // to the overwrite question
        std::vector<const char*> nomi; // typed in the input box, in turn; "" cancels it
        int esito;
        int tipo;
        const char* lavoro;
    };
    // Cancelling the input box gives up the whole command with 255, without returning to the file
    // dialog or asking again.
    const Case cases[] = {
        {"a free name", false, false, MessageAnswer::Ok, {}, 1, 1, "VILLA"},
        {"taken, overwrite", false, true, MessageAnswer::Yes, {}, 1, 3, "VILLA"},
        {"taken, an invalid then a free name",
         false,
         true,
         MessageAnswer::No,
         {"a.b", "CASA"},
         1,
         0,
         "CASA"},
        {"taken, the input box cancelled", false, true, MessageAnswer::No, {""}, 255, 0, ""},
        {"a plant added: no question", true, true, MessageAnswer::Ok, {}, 1, 1, "VILLA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DlgApri2=1 replaces the program's own dialog with the platform's, which has no rename
        // page; new names are asked for in an input box instead.
        Banco b("Flash=0\r\nDlgApri2=1");
        b.AvviaFinoAlLavoro();
        CopiaCommesse(b);
        if (c.presa) b.albero.ScriviBytes("Lavori/Villa.TVL", std::vector<std::uint8_t>(3, 1));
        // Moved away from the sibling jobs' folder first, so finding that folder at the end proves
        // that the command stored it.
        DriveTvl->DIR_LAVORI_CARDO = DriveTvl->DIR_LAVORI;
        b.dialoghi.Expect<QFileDialog>([&b](QFileDialog& d) {
            // The dialog's accept is a protected slot, so it cannot be called directly; invoking
            // it by name goes through the meta-object system, which does not apply C++ access.
            EXPECT_EQ(d.windowTitle(), "Lettura dati da Cardo");
            d.selectFile(Cardo(b) + "/VILLA.CRD");
            QMetaObject::invokeMethod(&d, "accept");
        });
        // VILLA is written as "Villa.TVL", so the question also depends on comparing names without
        // regard to case. Adding a plant skips it even when the name is taken.
        if (c.presa && !c.senzaVerifica) b.messaggi.Expect(Sovrascrivere("VILLA"), c.risposta);
        std::string precedente = "VILLA";
        for (const char* nome : c.nomi) {
            const std::string n(nome);
            // Both strings are captured by value: the handlers run later, inside EseguiApriFile,
            // when n is gone and precedente has moved on to the last name.
            b.dialoghi.Expect<QInputDialog>([n, precedente](QInputDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Inserire un nuovo nome per il file");
                EXPECT_EQ(d.labelText(), "NomeFile:");
                EXPECT_EQ(d.textValue().toStdString(), precedente);
                if (n.empty()) {
                    d.reject();
                    return;
                }
                d.setTextValue(QString::fromStdString(n));
                d.accept();
            });
            if (n == "a.b") b.messaggi.Expect(TestoNomeNonValido(n), MessageAnswer::Ok);
            // Each input box opens with the last name tried: the first shows "VILLA" and, after
            // "a.b" is rejected, the second shows "a.b" for correction.
            precedente = n;
        }
        RisultatoApriFile r;
        EXPECT_EQ(EseguiApriFile(1, r, b.F().FormElabora, c.senzaVerifica), c.esito);
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        EXPECT_EQ(b.dialoghi.Pending(), 0u);
        // The directory of the chosen sibling job is kept for the next time.
        EXPECT_EQ(QDir(QString::fromStdString(DriveTvl->DIR_LAVORI_CARDO)).absolutePath(),
                  Cardo(b));
        // The fields of the result are compared only for a settled job. The directory above is
        // checked in every case, so it is kept even when the input box is cancelled.
        if (c.esito == 1) {
            EXPECT_EQ(r.Tipo, c.tipo);
            EXPECT_EQ(r.NomeLavoro, c.lavoro);
            EXPECT_EQ(r.NomeCommessa, "VILLA");
            EXPECT_EQ(QString::fromStdString(r.Cartella), Cardo(b) + "/");
        }
    }
}

TEST(GalleriaCommessa, BuildButtonWithAndWithoutAutomaticReading) {
    struct Case {
        const char* name;
        bool turbo; // the setting LeggiCardoTurbo
        MessageAnswer risposta;
        int risultato;
    };
    // The setting alone does not start the automatic reading: refusing the question gives the same
    // result, 2, as having the setting off. Only setting and consent together give 3.
    const Case cases[] = {
        {"no automatic reading offered", false, MessageAnswer::Ok, 2},
        {"automatic reading refused", true, MessageAnswer::No, 2},
        {"automatic reading accepted", true, MessageAnswer::Yes, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b(c.turbo ? "Flash=0\r\n[Schema]\r\nLeggiCardoTurbo=1" : "Flash=0");
        b.AvviaFinoAlLavoro();
        // Confirms that the setting was read from its section before the test relies on the
        // question being asked or not.
        ASSERT_EQ(DriveTvl->LeggiCardoTurbo, c.turbo);
        if (c.turbo) b.messaggi.Expect("Vuoi attivare la lettura automatica?", c.risposta);
        b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) {
            // From a sibling job: the plant type is chosen, no OK and no identification data.
            EXPECT_FALSE(d.btnOK->isVisibleTo(&d));
            EXPECT_FALSE(d.btnProgetto->isVisibleTo(&d));
            EXPECT_FALSE(d.lbTipoImp->isVisibleTo(&d));
            EXPECT_TRUE(d.radTalvo->isVisibleTo(&d));
            EXPECT_TRUE(d.btnCostruisci->isEnabled());
            // A box is already chosen when the gallery opens, which is why the build button is
            // enabled before any click.
            EXPECT_EQ(d.Casella, 1);
            d.TabSet->setCurrentIndex(2);
            // The click has to come after the page change: page 2 and box 4 together give
            // schematic 16, and the box alone would not settle it.
            QTest::mouseClick(d.PaintBox[4], Qt::LeftButton);
            d.btnCostruisci->click();
        });
        // Both start with values other than those expected, so the checks after the call show that
        // it set them.
        int numero = 0;
        std::string nomeSchema = "x";
        EXPECT_EQ(EseguiGalleriaSchemi(2, numero, nomeSchema, b.F().FormElabora), c.risultato);
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        EXPECT_EQ(numero, 16);
        EXPECT_EQ(nomeSchema, "");
    }
}
