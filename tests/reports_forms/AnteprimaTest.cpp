// The preview on page files written by the recorder.

#include "Menu.h"

#include "platform/Files.h"
#include "platform/ReportPageFile.h"
#include "platform/ReportRecorder.h"
#include "reports/forms/FormAnteprima.h"
#include "reports/forms/StampanteQt.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

// The preview is driven through a real page file: the recorder builds a document, File writes it
// to disk, and the form gets only the path. The form reads it in AvviaAnteprima, not in its
// constructor, so the tests call that before they press keys or buttons. They then compare the
// current page, the zoom or the printed text with what was recorded. File uses the same path on
// each call, so a later call replaces the earlier pages.
class Anteprima : public MenuProva {
protected:
    std::string File(int pagine) {
        platform::FixedReportMetrics metrics;
        platform::ReportRecorder r(metrics);
        r.Start();
        for (int i = 1; i <= pagine; ++i) {
            r.PrintXY(300, 300, "Pagina " + std::to_string(i));
            // The page break goes only between pages: File(3) breaks after 1 and 2, so the last
            // text stays on the last page and the preview counts three.
            if (i < pagine) r.NewPage();
        }
        r.Finish();
        const std::string file = DriveTvl->DIR_TEMP + "TEMP.RPP";
        platform::WritePageFile(file, r.Document());
        return file;
    }
};

TEST_F(Anteprima, OnePage) {
    TFormAnteprima a(File(1));
    a.resize(800, 600);
    a.show();
    a.AvviaAnteprima();
    EXPECT_TRUE(a.Avviata());
    EXPECT_EQ(a.windowTitle(), "Anteprima di stampa");
    ASSERT_EQ(a.cmbPagine->count(), 1);
    EXPECT_EQ(a.cmbPagine->itemText(0), "1");
    EXPECT_EQ(a.lblDi->text(), "di 1");
    // With a single page both keys have nowhere to go and must leave page 1 current.
    QTest::keyClick(&a, Qt::Key_PageDown);
    QTest::keyClick(&a, Qt::Key_PageUp);
    EXPECT_EQ(a.PaginaCorrente(), 1);
}

TEST_F(Anteprima, PagingByKeysButtonsAndList) {
    TFormAnteprima a(File(5));
    a.resize(800, 600);
    a.show();
    QApplication::setActiveWindow(&a);
    a.AvviaAnteprima();
    EXPECT_EQ(a.lblDi->text(), "di 5");
    QTest::keyClick(&a, Qt::Key_PageDown);
    EXPECT_EQ(a.PaginaCorrente(), 2);
    // The list index counts from 0, so page 2 is index 1.
    EXPECT_EQ(a.cmbPagine->currentIndex(), 1);
    QTest::keyClick(&a, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(a.PaginaCorrente(), 5);
    QTest::keyClick(&a, Qt::Key_PageDown);
    EXPECT_EQ(a.PaginaCorrente(), 5);
    QTest::keyClick(&a, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(a.PaginaCorrente(), 1);
    a.BtnFineSchema->click();
    a.BtnPrecAmb->click();
    EXPECT_EQ(a.PaginaCorrente(), 4);
    // The page list: another page is shown, the page shown is not drawn again.
    QApplication::processEvents();
    // Qt emits activated only for a choice made by the user, so the test emits it itself; index 1
    // asks for page 2.
    emit a.cmbPagine->activated(1);
    EXPECT_EQ(a.PaginaCorrente(), 2);
    // Paints still pending from the page change must be done before the counter is read, or they
    // would be counted against the second choice.
    QApplication::processEvents();
    const int prima = a.Ridisegni();
    emit a.cmbPagine->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(a.Ridisegni(), prima);
}

TEST_F(Anteprima, ZoomStepsAndPageWidthAfterResize) {
    TFormAnteprima a(File(1));
    a.resize(800, 600);
    a.show();
    a.AvviaAnteprima();
    const double larghezza = a.Zoom();
    EXPECT_DOUBLE_EQ(larghezza, a.ZoomLarghezza());
    a.btnZommIn->click();
    EXPECT_GT(a.Zoom(), larghezza);
    a.SBZoomPage->click();
    EXPECT_DOUBLE_EQ(a.Zoom(), a.ZoomPagina());
    // The whole page was chosen just before, yet a resize goes back to the page width, which is
    // larger in the wider window.
    a.resize(1000, 700);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(a.Zoom(), a.ZoomLarghezza());
    EXPECT_GT(a.Zoom(), larghezza);
}

TEST_F(Anteprima, WholePageFitsAndZoomOutStopsAtTheSmallestStep) {
    TFormAnteprima a(File(1));
    a.resize(800, 600);
    a.show();
    a.AvviaAnteprima();
    QApplication::processEvents();
    QWidget* foglio = a.ScrollBox->widget();
    QWidget* vista = a.ScrollBox->viewport();
    // Page width: the page fills the width and runs below the window.
    EXPECT_GT(foglio->height(), vista->height());

    // The whole page: it fits in both directions, and stays so once its scroll bars are gone.
    a.SBZoomPage->click();
    // The layout and the scroll bars settle only when events are processed, and the viewport size
    // depends on them.
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(a.Zoom(), a.ZoomPagina());
    EXPECT_LT(a.Zoom(), a.ZoomLarghezza());
    EXPECT_LE(foglio->width(), vista->width());
    EXPECT_LE(foglio->height(), vista->height());
    EXPECT_FALSE(a.ScrollBox->verticalScrollBar()->isVisible());

    // Zoom+ from the page width keeps its step though the bars change.
    a.SBZoomPageWidth->click();
    QApplication::processEvents();
    const double larghezza = a.Zoom();
    a.btnZommIn->click();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(a.Zoom(), larghezza * 1.25);

    // Zoom- goes down step by step and stops at the smallest step; it never jumps back up.
    double prima = a.Zoom();
    for (int i = 0; i < 40; ++i) {
        a.btnZommOut->click();
        QApplication::processEvents();
        // Equal is allowed because the presses after the smallest step leave the zoom as it is.
        EXPECT_LE(a.Zoom(), prima) << "press " << i + 1;
        prima = a.Zoom();
    }
    const double minimo = a.Zoom();
    // The smallest step lies below the whole-page zoom, so zooming out does not stop at the page
    // fit.
    EXPECT_LT(minimo, a.ZoomPagina());
    a.btnZommOut->click();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(a.Zoom(), minimo);
    // Zoom+ climbs back from there.
    a.btnZommIn->click();
    EXPECT_DOUBLE_EQ(a.Zoom(), minimo * 1.25);
}

TEST_F(Anteprima, PrintsTheCurrentPageOrAll) {
    TFormAnteprima a(File(3));
    a.AvviaAnteprima();
    // The middle page is shown, so printing the first or the last one instead would be noticed.
    a.MostraPagina(2);
    // This is the printer object that the preview's own print commands use; pointing it at a PDF
    // file lets the test read back what they print.
    QPrinter& p = StampanteApplicazione();
    const std::string pdf = albero / "Temp/anteprima.pdf";
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf));
    // "-" makes pdftotext write to standard output. If the program cannot be started the result is
    // empty, which later skips the test.
    const auto testo = [&] {
        QProcess t;
        t.start("pdftotext", {QString::fromStdString(pdf), "-"});
        t.waitForFinished(20000);
        return QString::fromUtf8(t.readAllStandardOutput());
    };
    a.btnStampa->click();
    // Both prints go to the same file, so this text must be read before the second one.
    const QString corrente = testo();
    a.File1->actions().at(0)->trigger(); // "Stampa &tutto"
    const QString tutto = testo();
    // The printer goes back to its native output before the skip and the checks, so an early
    // return cannot leave it writing to the file.
    p.setOutputFileName({});
    p.setOutputFormat(QPrinter::NativeFormat);
    if (corrente.isEmpty()) GTEST_SKIP() << "pdftotext";
    EXPECT_TRUE(corrente.contains("Pagina 2"));
    EXPECT_FALSE(corrente.contains("Pagina 1"));
    EXPECT_FALSE(corrente.contains("Pagina 3"));
    for (const char* t : {"Pagina 1", "Pagina 2", "Pagina 3"}) EXPECT_TRUE(tutto.contains(t)) << t;
}

// Without a printer the preview's print says it was not done and how to make a PDF file.
TEST_F(Anteprima, APrintWithoutPrinterToldWithTheWayToAPdfFile) {
    // With a printer present the click below would really print instead of showing the message.
    if (StampanteQt().Stampante().Presente) GTEST_SKIP() << "a printer is installed";
    TFormAnteprima a(File(1));
    a.AvviaAnteprima();
    messaggi.ExpectContaining("la stampa non è stata eseguita");
    a.btnStampa->click();
    ASSERT_EQ(messaggi.Shown().size(), 1u);
    EXPECT_NE(messaggi.Shown()[0].text.find("\"Stampa su file (PDF)\""), std::string::npos);
}

TEST_F(Anteprima, UnreadablePageFileIsAnError) {
    const std::string file = DriveTvl->DIR_TEMP + "TEMP.RPP";
    // The file ends after these nine bytes, so there are no pages to read. The constructor accepts
    // the path all the same; the error comes when the preview starts, and Avviata stays false.
    platform::WriteFileAtomic(file, std::string_view("TALVORPP\x01"));
    TFormAnteprima a(file);
    EXPECT_THROW(a.AvviaAnteprima(), platform::IoError);
    EXPECT_FALSE(a.Avviata());
    TFormAnteprima manca(DriveTvl->DIR_TEMP + "manca.RPP");
    EXPECT_THROW(manca.AvviaAnteprima(), platform::IoError);
}

TEST_F(Anteprima, LeavingTellsTheFrame) {
    // Allocated with new because the form is deleted through a deferred delete after leaving; a
    // local object would be destroyed twice.
    auto* a = new TFormAnteprima(File(1));
    bool uscito = false;
    a->Esci = [&] { uscito = true; };
    a->AvviaAnteprima();
    QTest::keyClick(a, Qt::Key_Escape);
    EXPECT_FALSE(uscito); // keys answer only while the window is shown
    a->show();
    QApplication::setActiveWindow(a);
    a->SpeedButton1->click();
    EXPECT_TRUE(uscito);
    // The form is still alive here, since the click only queued its deletion; QPointer turns null
    // once it is destroyed.
    QPointer<TFormAnteprima> guardia(a);
    // Deferred deletes normally wait for the event loop, so they are sent by type here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guardia.isNull());
}

} // namespace
