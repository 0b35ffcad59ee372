// "Apertura Progetto": the folder view, the preview of a job and of its plants' schematics,
// unknown files, and the page that names a new job.

#include "Banco.h"

#include "ui/DlgApriFile.h"
#include "ui/GalleriaSchemiDlg.h"
#include "ui/SalvaDlg.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

#include <filesystem>

using platform::MessageAnswer;

namespace {

// Waits for the folder view to list the files (the model reads folders in a thread).
void AttendiElenco(TDlgApriFile& d, int righe) {
    // Waits at most 250 times 20 ms, about 5 seconds, and stops as soon as enough rows are there.
    // Too many rows also end the wait and are caught by the assertion, which leaves this helper
    // but not the test that called it.
    for (int i = 0; i < 250 && d.Modello->rowCount(d.StShellListView1->rootIndex()) < righe; ++i)
        QTest::qWait(20);
    ASSERT_EQ(d.Modello->rowCount(d.StShellListView1->rootIndex()), righe);
}

void Seleziona(TDlgApriFile& d, const std::string& percorso) {
    // Goes through the view's current index, as a selection by the user does, so the dialog has
    // reacted when the call returns.
    d.StShellListView1->setCurrentIndex(d.Modello->index(QString::fromStdString(percorso)));
}

// The unnamed job saved as "PROVA" with the client's name.
void Prova(Banco& b) {
    b.AvviaFinoAlLavoro();
    // Set before the save, so that the preview can find both values in the job's file.
    Edificio->DatiEdificio.Committente = "Rossi";
    Edificio->DatiEdificio.Localita = "Pavia";
    b.dialoghi.Expect<TSalvaDlg>([](TSalvaDlg& d) {
        d.EditNuovo->setText(QStringLiteral("PROVA"));
        d.btnOK->click();
    });
    b.F().Salva1->trigger();
    ASSERT_EQ(Edificio->NomeProgetto, "PROVA");
}

} // namespace

TEST(DlgApriFile, PreviewsAJobAndRefusesUnknownFiles) {
    Banco b;
    Prova(b);
    // Seven bytes are less than a whole record, so this file fails on its length and the next one
    // on its content.
    b.albero.ScriviBytes("Lavori/CORTO.TVL", std::vector<std::uint8_t>(7, 7));
    // A whole record without the version tag.
    b.albero.ScriviBytes("Lavori/ALTRO.TVL", std::vector<std::uint8_t>(DatiEdificio::Size, 7));
    b.albero.ScriviBytes("Lavori/NOTE.TXT", std::vector<std::uint8_t>(3, 1));
    b.dialoghi.Expect<TDlgApriFile>([&b](TDlgApriFile& d) {
        EXPECT_EQ(d.windowTitle(), "Apertura Progetto");
        // The three are PROVA.TVL, saved by Prova(), and the two unknown files.
        AttendiElenco(d, 3); // the text file is not listed
        for (const char* sconosciuto : {"CORTO.TVL", "ALTRO.TVL"}) {
            SCOPED_TRACE(sconosciuto);
            Seleziona(d, b.Lavori(sconosciuto));
            EXPECT_TRUE(d.FileSconosciuto);
            EXPECT_EQ(d.nbk->currentWidget(), d.PaginaSconosciuto);
            EXPECT_FALSE(d.Panel1->isVisible());
            // Confirming an unknown file must leave the dialog open.
            d.OKBtn->click();
            EXPECT_TRUE(d.isVisible());
        }
        // Selected after the unknown files, so the flag and the hidden panel must both be reset.
        Seleziona(d, b.Lavori("PROVA.TVL"));
        EXPECT_FALSE(d.FileSconosciuto);
        EXPECT_TRUE(d.Panel1->isVisible());
        EXPECT_EQ(d.LbCommittente->text(), "Rossi");
        EXPECT_EQ(d.LbLocalita->text(), "Pavia");
        EXPECT_TRUE(d.AnteprimaPronta);
        // One plant: no plant tabs.
        EXPECT_FALSE(d.TabSet1->isVisible());
        d.OKBtn->click();
    });
    b.F().Apri1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    // A job opened from its file has mode 2 here, while the unnamed start job has 255, as the
    // folder test shows.
    EXPECT_EQ(Edificio->ModoProgetto, 2);
    EXPECT_EQ(Edificio->NomeProgetto, "PROVA");
    EXPECT_EQ(Edificio->DatiEdificio.Committente, "Rossi");
}

TEST(DlgApriFile, NewFilePageChecksTheNameAndConfirmsAnOverwrite) {
    struct Case {
        const char* name;
        const char* testo;
        std::string messaggio; // empty: none
        MessageAnswer risposta;
        bool creato;
    };
    // The job in the folder is PROVA, so "prova" checks that names clash whatever their case.
    const Case cases[] = {
        {"a point", "a.b", TestoNomeNonValido("a.b"), MessageAnswer::Ok, false},
        {"blanks", "  ", TestoNomeNonValido("  "), MessageAnswer::Ok, false},
        {"an existing job in another case, No", "prova",
         "Il file esiste già!.\rVuoi sovrascrivere?", MessageAnswer::No, false},
        {"an existing job in another case, Yes", "prova",
         "Il file esiste già!.\rVuoi sovrascrivere?", MessageAnswer::Yes, true},
        {"a free name", "NUOVO", {}, MessageAnswer::Ok, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new bench, because an accepted name deletes and creates files.
        Banco b;
        Prova(b);
        // A file with the job's name but an extension of its own: it shows whether an overwrite
        // removes all that goes with the old job.
        b.albero.ScriviBytes("Lavori/PROVA.XYZ", std::vector<std::uint8_t>(3, 1));
        if (!c.messaggio.empty()) b.messaggi.Expect(c.messaggio, c.risposta);
        b.dialoghi.Expect<TDlgApriFile>([&](TDlgApriFile& d) {
            d.btnNuovo->click();
            EXPECT_EQ(d.Modo, 3);
            EXPECT_EQ(d.nbk->currentWidget(), d.PaginaNuovo);
            // Any item fills the edit with its name.
            AttendiElenco(d, 1);
            Seleziona(d, b.Lavori("PROVA.TVL"));
            EXPECT_EQ(d.EditNuovo->text(), "PROVA");
            // Replaces the name filled in by the selection, so the text of the case is what gets
            // checked.
            d.EditNuovo->setText(QString::fromUtf8(c.testo));
            d.OKBtn->click();
            // The dialog closes only on an accepted name: "a.b" raises its message and leaves it
            // open, "NUOVO" closes it.
            EXPECT_EQ(d.isVisible(), !c.creato);
        });
        // The schematic gallery follows only an accepted name; queued for a refused one, its
        // answer would stay pending and fail the check below.
        if (c.creato)
            b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) { d.btnOK->click(); });
        b.F().Apri1->trigger();
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        EXPECT_EQ(b.dialoghi.Pending(), 0u);
        // With "prova" overwritten a message was expected, so PROVA.XYZ must be gone; with "NUOVO"
        // there was none and the old job's file must still be there.
        if (c.creato) {
            // The name is kept as typed: "prova" does not take over the capitals of the file it
            // replaces.
            EXPECT_EQ(Edificio->NomeProgetto, c.testo);
            // The client was "Rossi" in the old job, so an empty one shows that a new job was
            // made.
            EXPECT_EQ(Edificio->DatiEdificio.Committente, "");
            // The old job's files went before the new job was made.
            EXPECT_EQ(b.EsisteLavoro("PROVA.XYZ"), c.messaggio.empty());
            EXPECT_TRUE(b.albero.Esiste(std::string("Lavori/") + c.testo + ".TVL"));
        } else {
            // Cancelled: the job that was open stays.
            EXPECT_EQ(Edificio->NomeProgetto, "PROVA");
            EXPECT_TRUE(b.EsisteLavoro("PROVA.XYZ"));
        }
    }
}

TEST(DlgApriFile, PlantTabsPreviewAndOpenThePlant) {
    Banco b;
    Prova(b);
    // Two plants are added to the one already in the job, which gives the three tabs expected
    // below.
    for (int n : {8, 9}) {
        TC_SCHEMA s;
        // Zero means success for both calls.
        ASSERT_EQ(s.Carica(1, n, 0, ""), 0);
        ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
    }
    b.dialoghi.Expect<TDlgApriFile>([&b](TDlgApriFile& d) {
        AttendiElenco(d, 1);
        Seleziona(d, b.Lavori("PROVA.TVL"));
        ASSERT_TRUE(d.TabSet1->isVisible());
        ASSERT_EQ(d.TabSet1->count(), 3);
        // Tabs count from 0 and plants from 1, so tab 2 is plant 3.
        EXPECT_EQ(d.TabSet1->tabText(2), "3");
        // The first plant's picture is kept before the tab changes, to show that the preview is
        // drawn again.
        const QImage primo = d.PaintBox1->grab().toImage();
        d.TabSet1->setCurrentIndex(2);
        EXPECT_TRUE(d.AnteprimaPronta);
        EXPECT_NE(d.PaintBox1->grab().toImage(), primo);
        d.OKBtn->click();
    });
    b.F().Apri1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(Edificio->NomeProgetto, "PROVA");
    // OK opens the job on the plant of the chosen tab: 2 + 1 = 3.
    EXPECT_EQ(ImpiantoCorrente, 3);
}

TEST(DlgApriFile, FolderViewGoesInUpBackAndMakesAFolder) {
    Banco b;
    b.AvviaFinoAlLavoro();
    std::filesystem::create_directories(b.albero / "Lavori/Sotto");
    b.albero.ScriviBytes("Lavori/Sotto/X.TVL", std::vector<std::uint8_t>(7, 7));
    b.dialoghi.Expect<TDlgApriFile>([&b](TDlgApriFile& d) {
        // absolutePath() brings the folder to one form without a closing separator, so that paths
        // can be compared as text.
        const QString lavori = QDir(QString::fromStdString(b.Lavori(""))).absolutePath();
        const QString sotto = lavori + QStringLiteral("/Sotto");
        EXPECT_EQ(QString::fromStdString(d.CartellaCorrente), lavori);
        // The folder; the unnamed job's file is no "*.tvl".
        AttendiElenco(d, 1);
        // A folder is no job: selected, nothing to confirm.
        Seleziona(d, sotto.toStdString());
        EXPECT_TRUE(d.SelezioneNonValida);
        EXPECT_FALSE(d.nbk->isVisible());
        // The signal is emitted directly, so entering the folder does not depend on where the item
        // is drawn.
        emit d.StShellListView1->doubleClicked(d.Modello->index(sotto));
        EXPECT_EQ(QString::fromStdString(d.CartellaCorrente), sotto);
        // The new folder is read in the background as well, so its list is awaited again.
        AttendiElenco(d, 1);
        Seleziona(d, (sotto + QStringLiteral("/X.TVL")).toStdString());
        EXPECT_TRUE(d.FileSconosciuto);
        d.btnSu->click();
        EXPECT_EQ(QString::fromStdString(d.CartellaCorrente), lavori);
        // Back follows the folders visited and not the tree: after going up from Sotto it returns
        // to Sotto.
        d.btnIndietro->click();
        EXPECT_EQ(QString::fromStdString(d.CartellaCorrente), sotto);
        // The folder is made inside the current one, which is Sotto again after the step back.
        d.btnNuovaCartella->click();
        EXPECT_TRUE(QDir(sotto + QStringLiteral("/Nuova cartella")).exists());
        d.CancelBtn->click();
    });
    b.F().Apri1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    // Cancelled: the unnamed job stays.
    EXPECT_EQ(Edificio->ModoProgetto, 255);
    // The unnamed job is kept in this file, which cancelling must leave in place.
    EXPECT_TRUE(b.EsisteLavoro("$_NONE_$.$T$"));
}
