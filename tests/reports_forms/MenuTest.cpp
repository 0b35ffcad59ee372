// The print menu driven offscreen: its entries, lines and dialogs, and runs through the real
// menu to the preview's page file and to a PDF-format printer.

#include "Menu.h"

#include "platform/Files.h"
#include "platform/ReportPageFile.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/RadioGroup.h"
#include "reports/forms/FormAnteprima.h"
#include "reports/forms/FormDlgStampa.h"
#include "reports/forms/FormIntesta.h"
#include "reports/forms/FormOpzioniLpt.h"
#include "reports/forms/StampanteQt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTranslator>

#include <filesystem>

namespace {

using Menu = MenuProva;

// The answer to each dialog is queued before EseguiMenuStampa, because the menu opens, runs the
// handler and closes inside that one call. Cancelling without a run makes the call return 0.
TEST_F(Menu, OpensOnTheEntryAskedAndShowsItsOptions) {
    // Each pair is the entry asked for and the index expected. The radio buttons run from 0 to 5,
    // so 6 lies past the end and has to open on 5.
    const std::pair<int, int> casi[] = {{6, 5}, {1, 1}, {5, 5}, {0, 0}};
    for (const auto& [n, voce] : casi) {
        // The init-capture copies voce, since a C++17 lambda can't capture a structured binding by
        // its name.
        dialoghi.Expect<FormDlgStampa>([voce = voce](FormDlgStampa& d) {
            EXPECT_EQ(d.windowTitle(), "Menù di stampa");
            EXPECT_EQ(d.radMenu->ItemIndex(), voce);
            EXPECT_EQ(d.nbk2->currentIndex(), voce);
            // DlgStampa points at the state of the open menu and has to be null again once
            // EseguiMenuStampa has returned, so it may be used only while the menu is up.
            EXPECT_EQ(DlgStampa, &d.Stato());
            d.btnAnnulla->click();
        });
        EXPECT_EQ(EseguiMenuStampa(n), 0);
        EXPECT_EQ(DlgStampa, nullptr);
    }
}

TEST_F(Menu, KindsWithoutTheirBodiesAreDisabled) {
    // With the test body in place the entries 4 and 5 are enabled and 0 to 3 are not.
    CorpoDiProva();
    dialoghi.Expect<FormDlgStampa>([](FormDlgStampa& d) {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(d.radMenu->Button(i)->isEnabled(), i == 4 || i == 5) << i;
        EXPECT_TRUE(d.btnOpzioni2D->isEnabled()); // the plan print options are always there
        // The project report offers only the bill items.
        QListWidget* lista = d.ckListComposizione;
        // Within the project report the same rule works item by item: item 0 has lost its enabled
        // flag, while 4 and 6 keep it.
        EXPECT_FALSE(lista->item(0)->flags() & Qt::ItemIsEnabled);
        EXPECT_TRUE(lista->item(4)->flags() & Qt::ItemIsEnabled);
        EXPECT_TRUE(lista->item(6)->flags() & Qt::ItemIsEnabled);
        // click() on a disabled Qt button does nothing, so this leaves the menu on its entry, and
        // the cancel below still gives 0.
        d.radMenu->Button(0)->click();
        d.btnAnnulla->click();
    });
    EXPECT_EQ(EseguiMenuStampa(4), 0);
}

TEST_F(Menu, SelectAllAndTheListGuardEachOther) {
    dialoghi.Expect<FormDlgStampa>([](FormDlgStampa& d) {
        // The items that need the manifold report say so; the others have no hint.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(d.ckListComposizione->item(i)->toolTip(),
                      i == 5 || i == 7 ? QStringLiteral("Si stampa con \"Collettori-Derivazioni\"")
                                       : QString())
                << i;
        d.ckSelectAll->click();
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(d.ckListComposizione->item(i)->checkState(), Qt::Checked) << i;
        // Clearing one item has to clear ckSelectAll without that change running back into the
        // list: item 4 is still checked afterwards.
        d.ckListComposizione->item(3)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(d.ckSelectAll->isChecked());
        EXPECT_EQ(d.ckListComposizione->item(4)->checkState(), Qt::Checked);
        // ckSelectAll is off here with eight of the nine items checked. The first click checks all
        // nine and the second clears them, so the two clicks don't just restore the mixed state.
        d.ckSelectAll->click();
        d.ckSelectAll->click();
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(d.ckListComposizione->item(i)->checkState(), Qt::Unchecked) << i;
        d.btnAnnulla->click();
    });
    EseguiMenuStampa(5);
}

TEST_F(Menu, LinesAndTheDialogsOfTheButtons) {
    // The heading is stored with CR LF between its lines. The one-line label shows that break as "
    // -", so the two lines read "Casa -Via Po".
    Edificio->DatiEdificio.Intestazione = "Casa\r\nVia Po";
    dialoghi.Expect<FormDlgStampa>([this](FormDlgStampa& d) {
        EXPECT_EQ(d.lblIntestazione->text(), "Casa -Via Po");
        EXPECT_EQ(d.lblIntervallo->text(), "Da Pag. a Pag.");
        // A page range that isn't in use is struck out; once a range is chosen the same label
        // turns bold and carries its numbers.
        EXPECT_TRUE(d.lblIntervallo->font().strikeOut());
        EXPECT_EQ(d.lblCopie->text(), "Nr. copie");
        EXPECT_EQ(d.lblStampante->text(), QString::fromStdString(StampanteQt::Riga()));
        // A nested dialog's handler is queued just before the click that opens it. The click
        // returns after that dialog has closed, so the labels can be checked on the next lines.
        dialoghi.Expect<TFormOpzioniLpt>([](TFormOpzioniLpt& o) {
            o.radPagine->click();
            o.fldDaPag->setValue(2);
            o.fldAPag->setValue(3);
            o.fldNrCopie->setValue(2);
            o.btnConferma->click();
        });
        d.btnOpzioni->click();
        EXPECT_EQ(d.lblIntervallo->text(), "Da pag. 2a pag. 3");
        EXPECT_TRUE(d.lblIntervallo->font().bold());
        EXPECT_EQ(d.lblCopie->text(), "Nr. copie: 2");
        dialoghi.Expect<TFormIntesta>([](TFormIntesta& i) {
            // The editor separates lines with a bare LF, and the label must join them just as it
            // joins the stored CR LF.
            i.memoIntesta->setPlainText("Nuova\nTestata");
            i.btnConferma->click();
        });
        d.btnIntesta->click();
        EXPECT_EQ(d.lblIntestazione->text(), "Nuova -Testata");
        // "Im&posta": the printer set-up through the dialog runner, then the printer line.
        dialoghi.Expect<QPrintDialog>([](QPrintDialog& p) { p.reject(); });
        // The label is emptied first, so it can match again only if the click on btnImposta wrote
        // it anew, even though the print dialog was rejected.
        d.lblStampante->clear();
        d.btnImposta->click();
        EXPECT_EQ(d.lblStampante->text(), QString::fromStdString(StampanteQt::Riga()));
        // The help request is recorded by aiuto and opens no dialog to answer; the topic is
        // compared after the menu has closed.
        d.btnAiuto->click();
        d.btnAnnulla->click();
    });
    EseguiMenuStampa(5);
    EXPECT_EQ(aiuto.Topics(), std::vector<int>{110});
    // Cancelled: the options reach the configuration only with a run or "Default".
    EXPECT_EQ(ConfigurLpt->OpzioniStampa.NumeroCopie, 1);
}

TEST_F(Menu, DefaultStoresTheChoicesAndTheMenuStaysOpen) {
    dialoghi.Expect<FormDlgStampa>([](FormDlgStampa& d) {
        d.cmbTipoStampa->setCurrentIndex(1);
        d.ckListComposizione->item(8)->setCheckState(Qt::Checked);
        // The menu is cancelled after this click, so what the file holds below was written by
        // "Default" and not by a print run.
        d.btnDefault->click();
        EXPECT_TRUE(d.isVisible());
        d.btnAnnulla->click();
    });
    EseguiMenuStampa(5);
    // The file is read back as raw bytes, so the check covers what reached the disk and not the
    // configuration in memory. Both bytes have to read 1 after the second print type and the ninth
    // list item were stored.
    const std::vector<std::uint8_t> prn = albero.LeggiBytes("Archivi/TALVO.PRN");
    EXPECT_EQ(prn[788], 1);
    EXPECT_EQ(prn[801], 1);
}

TEST_F(Menu, PreviewRouteClosesTheMenuWithItsPageFile) {
    CorpoDiProva();
    Edificio->DatiEdificio.PiePagina = "Piede @File";
    dialoghi.Expect<FormDlgStampa>([](FormDlgStampa& d) {
        // Index 2 is the preview route. Confirming it ends the menu by itself, so the handler
        // clicks no further button, and EseguiMenuStampa returns the same 2.
        d.cmbTipoStampa->setCurrentIndex(2);
        d.btnConferma->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(EseguiMenuStampa(4), 2);
    // TEMP.RPP is what the menu hands over to the preview: it has to be complete on disk when the
    // call returns, here with the two pages of the test body.
    const platform::ReportDocument doc = platform::ReadPageFile(DriveTvl->DIR_TEMP + "TEMP.RPP");
    ASSERT_EQ(doc.pages.size(), 2u);
}

TEST_F(Menu, SampleBodyThroughTheMenuIntoThePreview) {
    CorpoDiProva();
    Edificio->DatiEdificio.Intestazione = "Condominio Aurora\r\nImpianto di riscaldamento";
    Edificio->DatiEdificio.PiePagina = "Lavoro @File - @Data @Pgdi";
    dialoghi.Expect<FormDlgStampa>([](FormDlgStampa& d) {
        d.cmbTipoStampa->setCurrentIndex(2);
        d.btnConferma->click();
    });
    // An ASSERT, because the preview below opens the page file that this run leaves behind.
    ASSERT_EQ(EseguiMenuStampa(4), 2);
    TFormAnteprima anteprima(DriveTvl->DIR_TEMP + "TEMP.RPP");
    anteprima.resize(900, 1200);
    anteprima.show();
    anteprima.AvviaAnteprima();
    EXPECT_EQ(anteprima.lblDi->text(), "di 2");
    // Pending layout and paint events are handled before the window is grabbed.
    QApplication::processEvents();
    // QPixmap::save doesn't create missing directories. The file name is appended to the macro
    // with no separator, so TALVO_PICTURES_DIR has to end with one.
    std::filesystem::create_directories(TALVO_PICTURES_DIR);
    const QString png = QStringLiteral(TALVO_PICTURES_DIR) + "anteprima.png";
    ASSERT_TRUE(anteprima.grab().save(png));
}

TEST_F(Menu, PrinterRunOnAPdfPrinterCarriesFooterAndNumbers) {
    CorpoDiProva();
    Edificio->DatiEdificio.PiePagina = "Piede di CASA @Pgdi";
    // This is a reference to the printer the menu prints on, so the format and file name set here
    // steer the run. They outlive the menu and are put back below, or later tests would inherit
    // them.
    QPrinter& p = StampanteApplicazione();
    const std::string pdf = albero / "Temp/stampa.pdf";
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf));
    dialoghi.Expect<FormDlgStampa>([](FormDlgStampa& d) {
        d.cmbTipoStampa->setCurrentIndex(0);
        // The events are handled before measuring, so that menu holds the settled size that the
        // later comparisons rely on.
        QApplication::processEvents();
        const QSize menu = d.size();
        d.btnConferma->click();
        // Unlike the preview route, a printer run leaves the dialog open and turns it into a
        // status page.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.lblStato->text(), "Stampa terminata");
        EXPECT_TRUE(d.btnEsci->isVisibleTo(&d));
        // A line and two buttons: the dialog is sized to them, not to the menu.
        QApplication::processEvents();
        EXPECT_LT(d.height(), menu.height() / 2);
        EXPECT_LT(d.width(), menu.width());
        // The dialog may exceed its own size hint by at most 20 pixels in each direction.
        EXPECT_LE(d.height(), d.sizeHint().height() + 20);
        EXPECT_LE(d.width(), d.sizeHint().width() + 20);
        for (QWidget* w : std::initializer_list<QWidget*>{d.lblStato, d.btnEsci, d.btnMenuStampa}) {
            // The widgets may sit inside nested parents, so their corner is mapped to dialog
            // coordinates before checking that the whole rectangle fits. The width check then
            // makes sure that no caption is cut.
            EXPECT_TRUE(d.rect().contains(QRect(w->mapTo(&d, QPoint(0, 0)), w->size())));
            EXPECT_GE(w->width(), w->sizeHint().width());
        }
        // Going back must restore the first page, hide btnEsci and bring back exactly the size
        // measured before the run.
        d.btnMenuStampa->click();
        EXPECT_EQ(d.Pagine->currentIndex(), 0);
        EXPECT_FALSE(d.btnEsci->isVisibleTo(&d));
        EXPECT_EQ(d.size(), menu);
        d.btnAnnulla->click();
    });
    // Left with "A&nnulla" after a run, the menu still gives the run's result.
    EXPECT_EQ(EseguiMenuStampa(4), 1);
    p.setOutputFileName({});
    p.setOutputFormat(QPrinter::NativeFormat);
    ASSERT_TRUE(platform::FileExists(pdf));
    QProcess testo;
    testo.start("pdftotext", {QString::fromStdString(pdf), "-"});
    // A missing, failing or slow pdftotext skips the text checks only; the dialog and file checks
    // have already run by then.
    if (!testo.waitForFinished(20000) || testo.exitCode() != 0) GTEST_SKIP() << "pdftotext";
    const QString t = QString::fromUtf8(testo.readAllStandardOutput());
    EXPECT_TRUE(t.contains("Distinta di prova"));
    EXPECT_TRUE(t.contains("Piede di CASA"));
    // "@Pgdi" becomes the page number and the total, and the footer of page 1 already carries the
    // total of 2.
    EXPECT_TRUE(t.contains("pag. 1/ 2"));
    EXPECT_TRUE(t.contains("pag. 2/ 2"));
    EXPECT_TRUE(t.contains("Progetto:"));
}

// Without a printer queue the menu says so, and a print on the printer route ends with a box
// that says it was not done and how to make a PDF file instead. Followed as it reads, with Qt's
// Italian texts: "Imposta", the printer "Stampa su file (PDF)" and a file name, confirmed; the
// same print then writes the PDF.
TEST_F(Menu, NoPrinterIsToldWithTheWayToAPdfFile) {
    CorpoDiProva();
    // The case exists only on a machine with no print queue, so it is skipped where one is
    // installed.
    if (StampanteQt().Stampante().Presente) GTEST_SKIP() << "a printer is installed";
    QTranslator italiano;
    if (!platform::qt::QtServices::LoadItalianQt(
            italiano, platform::qt::QtServices::QtTranslationsDirectory()))
        GTEST_SKIP() << "qtbase_it.qm";
    // The handler finds Qt's own entries by their Italian captions, so the catalogue must be
    // installed before the print dialog is built. Qt doesn't take ownership of the translator; it
    // is removed again before it goes out of scope.
    QCoreApplication::installTranslator(&italiano);
    const std::string pdf = albero / "Temp/senza stampante.pdf";
    messaggi.ExpectContaining("Nessuna stampante installata");
    dialoghi.Expect<FormDlgStampa>([&](FormDlgStampa& d) {
        EXPECT_EQ(d.lblStampante->text(), "Nessuna stampante installata!");
        d.cmbTipoStampa->setCurrentIndex(0);
        d.btnConferma->click();
        // The refused run leaves the menu on its first page instead of moving to the status page.
        EXPECT_EQ(d.Pagine->currentIndex(), 0);
        ASSERT_EQ(messaggi.Shown().size(), 1u);
        const std::string testo = messaggi.Shown().back().text;
        for (const char* parte : {"la stampa non è stata eseguita", "file PDF", "\"Imposta\"",
                                  "\"Stampa su file (PDF)\"", "nome del file", "\"Stampa\""})
            EXPECT_NE(testo.find(parte), std::string::npos) << parte;
        // Qt marks the shortcut letter with '&'. It is stripped so that the caption compares with
        // the name the message gives.
        EXPECT_EQ(d.btnImposta->text().remove('&'), "Imposta");

        dialoghi.Expect<QPrintDialog>([&](QPrintDialog& p) {
            // The combo box and the file name field belong to Qt's dialog and are reached by their
            // object names, hence the null checks.
            auto* stampanti = p.findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(stampanti, nullptr);
            const int voce = stampanti->findText(QStringLiteral("Stampa su file (PDF)"));
            ASSERT_GE(voce, 0);
            stampanti->setCurrentIndex(voce);
            auto* nome = p.findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(nome, nullptr);
            nome->setText(QString::fromStdString(pdf));
            // The button the message names closes the set-up.
            QPushButton* stampa = nullptr;
            for (QPushButton* b : p.findChildren<QPushButton*>())
                if (b->text().remove('&') == "Stampa") stampa = b;
            ASSERT_NE(stampa, nullptr);
            stampa->click();
        });
        d.btnImposta->click();
        // With output going to a file, the printer line shows the file's path instead of the
        // notice that no printer is installed.
        EXPECT_EQ(d.lblStampante->text().toStdString(), pdf);
        d.btnConferma->click();
        EXPECT_EQ(d.Pagine->currentIndex(), 1);
        d.btnEsci->click();
    });
    // The first attempt was refused and the second one printed: the result is that of the
    // completed run.
    EXPECT_EQ(EseguiMenuStampa(4), 1);
    QCoreApplication::removeTranslator(&italiano);
    QPrinter& p = StampanteApplicazione();
    p.setOutputFileName({});
    p.setOutputFormat(QPrinter::NativeFormat);
    EXPECT_TRUE(platform::FileExists(pdf));
    // Still the one box from the first attempt, so the second print raised no message.
    EXPECT_EQ(messaggi.Shown().size(), 1u);
}

TEST_F(Menu, AnErrorInTheBodyIsShownAndTheMenuStaysUsable) {
    // The body writer for this entry is replaced by one that throws, so the failure comes up in
    // the middle of a run started from the menu.
    Scrittori().Distinta = [](platform::Report&, T_DISTINTA&, bool) {
        throw platform::IoError("Lavori/CASA.001", "lettura", "disco guasto");
    };
    messaggi.ExpectContaining("disco guasto");
    dialoghi.Expect<FormDlgStampa>([](FormDlgStampa& d) {
        d.cmbTipoStampa->setCurrentIndex(1);
        d.btnConferma->click();
        EXPECT_EQ(d.Pagine->currentIndex(), 0);
        // The failed run must leave Bozza at 0, or the next print from the still open menu would
        // start from the state of the broken one.
        EXPECT_EQ(DlgStampa->Opzioni.Bozza, 0);
        d.btnAnnulla->click();
    });
    // A run that failed counts as no run: the result is 0, where a finished printer run gives 1.
    EXPECT_EQ(EseguiMenuStampa(4), 0);
}

} // namespace
