// The CAD window offscreen through its entry point: the DXF chosen in the open dialog is
// imported with its progress window and the calibration help; hovering marks a line, a click
// calibrates it, and the confirm writes the temporary drawing file at 20 units a metre with
// its (min x, max y) corner at the origin. "Esci" and a failed import leave things as they
// were. A picture of the window with the imported plan goes to disegni/ in the build tree.

#include "drawing/view/FormMyCAD.h"
#include "../drawing/ByteDisegno.h"
#include "drawing/view/DlgTrovaSostituisci.h"
#include "drawing/view/EditorCopione.h"
#include "drawing/view/FormDlgListaMolecole.h"
#include "drawing/view/FormDlgProprietaEntita.h"
#include "drawing/view/FormEvoluzioneDXF.h"
#include "drawing/view/VistaVettoriale.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/TempDir.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/ItalianFileDialog.h"
#include "support_qt/Failures.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::ScriptedMessages;
using platform::qt::ScriptedDialogs;

namespace {

// Joins the strings into the text of a DXF file, each on a line of its own closed by CR LF. A DXF
// is a run of pairs, group code on one line and value on the next, so callers list an even number
// of strings; one left out would turn the values after it into codes.
std::string Righe(std::initializer_list<std::string_view> righe) {
    std::string s;
    for (std::string_view r : righe) {
        s += r;
        s += "\r\n";
    }
    return s;
}

// A room of 400 x 300 with its lower-left corner at (1000, 2000), a line of 250 across it, a
// radiator circle and a door swing.
std::string Pianta() {
    return Righe(
        {"0",  "SECTION", "2",  "TABLES", "0",  "TABLE",   "2",  "LAYER",    "70", "1",
         "0",  "LAYER",   "2",  "MURI",   "70", "0",       "62", "7",        "6",  "CONTINUOUS",
         "0",  "ENDTAB",  "0",  "ENDSEC", "0",  "SECTION", "2",  "ENTITIES", "0",  "POLYLINE",
         "8",  "MURI",    "66", "1",      "70", "1",       "0",  "VERTEX",   "10", "1000",
         "20", "2000",    "0",  "VERTEX", "10", "1400",    "20", "2000",     "0",  "VERTEX",
         "10", "1400",    "20", "2300",   "0",  "VERTEX",  "10", "1000",     "20", "2300",
         "0",  "SEQEND",  "0",  "LINE",   "8",  "MURI",    "10", "1100",     "20", "2150",
         "11", "1350",    "21", "2150",   "0",  "CIRCLE",  "8",  "MURI",     "10", "1200",
         "20", "2060",    "40", "40",     "0",  "ARC",     "8",  "MURI",     "10", "1300",
         "20", "2230",    "40", "60",     "50", "0",       "51", "90",       "0",  "ENDSEC",
         "0",  "EOF"});
}

// Sends the event straight to the widget, so its handler has finished when this returns, along
// with any dialog it ran. "tasto" is the button that changed, "tasti" the buttons down after the
// event: a drag is a move with NoButton and the left button held, a release passes the button in
// "tasto" and none in "tasti".
void Mouse(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton tasto, Qt::MouseButtons tasti) {
    QMouseEvent e(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), tasto, tasti, {});
    QApplication::sendEvent(w, &e);
}

// Shared ground of the window tests: a temporary directory that serves for both drawings and
// temporary files, the global DriveTvl pointed at a local settings object, and a background
// drawing on disk. "precedente" is read while the fixture is built, before SetUp replaces the
// global, so TearDown can put the right pointer back.
struct FinestraCAD : ::testing::Test {
    TempDir dir;
    TDriveTvl drive;
    TDriveTvl* precedente = DriveTvl;
    std::string temp;
    std::vector<std::uint8_t> sfondo;

    void SetUp() override {
        // The trailing slash matters: file names are appended directly to the directory, as
        // "layer.tmp" is below.
        drive.DIR_TEMP = dir / "/";
        drive.DIR_DXF = dir / "/";
        DriveTvl = &drive;
        temp = drive.DIR_TEMP + "layer.tmp";
        platform::WriteFileAtomic(dir / "/pianta.dxf", Pianta());
        // The seventh line is "1O" with the letter O where a group code is due, which is the line
        // and the text the failed import is checked to report.
        platform::WriteFileAtomic(dir / "/rotto.dxf",
                                  Righe({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "1O", "1"}));
        // The sheet's background, as the plan editor leaves it in the temporary file.
        TPaintVettoriale1 p;
        int righe = 0;
        // The line ends up in a molecule of layer 0, one molecule with one entity. The tests tell
        // the background from an imported plan by that single entity.
        ASSERT_EQ(p.EseguiTesto(nullptr, "LINEA\n0 0\n10 10\n", righe), 0);
        p.Modello().NomeFileTemp = temp;
        p.Modello().SalvaDisegnoTemp(TC_VETTORIALE::kTuttiLivelli);
        // The bytes are kept so that a cancelled window can be shown to have left the file
        // untouched, byte for byte.
        sfondo = platform::ReadWholeFile(temp);
    }
    // "drive" dies with the fixture, so a global left pointing at it would dangle in the next
    // test.
    void TearDown() override { DriveTvl = precedente; }

    // The open dialog's script: picks the file.
    std::function<void(QFileDialog&)> Scegli(const std::string& nome) {
        // The name is captured by value because the script runs later, when the dialog opens, and
        // the caller's argument may be gone by then. The fixture behind "this" outlives the test
        // body.
        return [this, nome](QFileDialog& d) {
            EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
            // The files' kinds and dates in Italian, as in the program's other file dialogs.
            EXPECT_NE(dynamic_cast<platform::qt::ItalianFileColumns*>(d.proxyModel()), nullptr);
            EXPECT_EQ(QDir(d.directory()).absolutePath(),
                      QDir(QString::fromStdString(dir.path())).absolutePath());
            d.selectFile(QString::fromStdString(dir / ("/" + nome)));
            // QFileDialog declares accept() protected while QDialog has it public. The cast only
            // gets past the access check: the call is virtual and still runs the file dialog's own
            // acceptance.
            static_cast<QDialog&>(d).accept();
        };
    }
    // Turns a point of the drawing into a pixel of the view, at the current zoom and offset, so
    // ask again after either changes. The model's y is the DXF's with the sign turned: a point at
    // DXF y = 2150 is asked for as -2150.
    static QPoint Schermo(TFormMyCAD& f, double x, double y) {
        int sx = 0, sy = 0;
        EXPECT_TRUE(f.PaintVettoriale11.ModelloASchermo(x, y, sx, sy));
        return {sx, sy};
    }
};

} // namespace

TEST_F(FinestraCAD, ImportsCalibratesAndHandsBackTheDrawingAt20UnitsAMetre) {
    ScriptedDialogs dialoghi(FailTest);
    ScriptedMessages messaggi(FailTest);
    // The boxes are listed in the order they appear: the help once the plan is in, then the
    // refusal to confirm before calibration.
    messaggi.Expect(TFormMyCAD::kAiuto).Expect(TFormMyCAD::kNonTarato);
    bool progresso = false;
    // The window's script is queued before the file dialog's, though that one is written further
    // down: the window opens first, and the file dialog comes up from inside it. The references
    // captured here are good because the import call below blocks until the window closes.
    dialoghi.Expect<TFormMyCAD>([&](TFormMyCAD& f) {
        // The drawing number 3 passed to the import appears padded to two digits.
        EXPECT_EQ(f.windowTitle().toStdString(), "Importazione disegno DXF per la TAVOLA 03");
        // isVisibleTo asks whether the button would show if the window did, so the answer doesn't
        // depend on the window being on screen already.
        EXPECT_FALSE(f.btnConferma->isVisibleTo(&f));
        // The background is shown until the import.
        EXPECT_EQ(f.PaintVettoriale11.Modello().Molecole(0).size(), 1u);
        f.resize(900, 640);
        QApplication::processEvents(); // the first activation opens the DXF dialog
        EXPECT_FALSE(progresso);
        // The global pointer to the progress window has to be null again once the import is over,
        // or later code would reach a window that is gone.
        EXPECT_EQ(FormEvoluzioneDXF, nullptr);
        EXPECT_EQ(f.NomeDXF, "pianta.dxf");
        TC_VETTORIALE& v = f.PaintVettoriale11.Modello();
        // One molecule, not two: the plan takes the place of the background. Its four entities are
        // the room's polyline, the line, the circle and the arc, so the polyline counts once
        // whatever its number of vertices.
        ASSERT_EQ(v.Molecole(0).size(), 1u);
        EXPECT_EQ(v.Molecole(0).front().Entita.size(), 4u);
        EXPECT_EQ(v.TabellaLivelli[0].Nome, "MURI");

        // Confirm before calibrating: the message, the window stays.
        f.btnConfermaClick();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Tag, 0);

        // Hover over the middle of the line: it is picked, the status bar shows where.
        const QPoint su = Schermo(f, 1225, -2150);
        Mouse(f.Vista, QEvent::MouseMove, su, Qt::NoButton, Qt::NoButton);
        ASSERT_EQ(f.PaintVettoriale11.FUltimoPick, TPaintVettoriale1::kEntita);
        ASSERT_NE(v.EntitaSelezionata, nullptr);
        EXPECT_EQ(v.EntitaSelezionata->Tipo, TipoEntita::Linea);
        // In the DXF's terms: the line lies at y = 2150, upwards (within a pixel).
        const QStringList xy = f.StatusBar1[0]->text().split(QStringLiteral(" , "));
        ASSERT_EQ(xy.size(), 2) << f.StatusBar1[0]->text().toStdString();
        EXPECT_NEAR(xy[0].toDouble(), 1225, 1);
        EXPECT_NEAR(xy[1].toDouble(), 2150, 1);
        QDir().mkpath(TALVO_PICTURES_DIR);
        const QString png = QString(TALVO_PICTURES_DIR) + "cad_importazione.png";
        EXPECT_TRUE(f.grab().save(png, "PNG")) << png.toStdString();

        // The click calibrates: 250 units are 250 cm.
        dialoghi.Expect<TFormDlgProprietaEntita>([](TFormDlgProprietaEntita& d) {
            EXPECT_DOUBLE_EQ(d.L, 250);
            QTest::mouseClick(d.radScala1100, Qt::LeftButton);
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        });
        // The press uses the pixel hovered before: the line under it is already selected and is
        // the one to be measured. No release is sent, as the press alone calibrates and closes the
        // window.
        Mouse(f.Vista, QEvent::MouseButtonPress, su, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(f.Tarato);
        EXPECT_DOUBLE_EQ(f.UnitaPerMetroX, 100);
        EXPECT_FALSE(f.isVisible());
    });
    dialoghi.Expect<QFileDialog>(Scegli("pianta.dxf"));
    // Runs the window to its end, so whatever script or message it needs must be queued above this
    // line.
    const EsitoImportazioneTavola esito = ImportaDisegnoDXFTavola(dir / "/copione.txt", 3, 6);
    EXPECT_EQ(dialoghi.Pending(), 0u);
    EXPECT_EQ(messaggi.Pending(), 0u);
    EXPECT_TRUE(esito.Confermato);
    // The result carries the name without its extension, whereas the window's own NomeDXF keeps
    // "pianta.dxf".
    EXPECT_EQ(esito.NomeDXF, "pianta");
    // The factor from DXF units to drawing units: 20 units a metre over the 100 measured gives
    // 0.2. MinX and MaxY below are the corner before scaling, in the model's turned y, so the
    // DXF's lowest y of 2000 becomes the largest, -2000.
    EXPECT_DOUBLE_EQ(esito.Scala, 0.2);
    EXPECT_DOUBLE_EQ(esito.MinX, 1000);
    EXPECT_DOUBLE_EQ(esito.MaxY, -2000);

    // The file read back: 400 x 300 units at 20 a metre are 80 x 60, the corner at (0, 0).
    TPaintVettoriale1 letto;
    TC_VETTORIALE& v = letto.Modello();
    v.NomeFileTemp = temp;
    v.RicaricaDisegnoTemp(TC_VETTORIALE::kTuttiLivelli);
    v.CalcolaEstensioni(0, 0);
    EXPECT_NEAR(v.Estensioni.MinX, 0, 1e-6);
    EXPECT_NEAR(v.Estensioni.MaxY, 0, 1e-6);
    EXPECT_NEAR(v.Estensioni.MaxX, 80, 1e-6);
    EXPECT_NEAR(v.Estensioni.MinY, -60, 1e-6);
}

TEST_F(FinestraCAD, EsciAndAFailedImportLeaveEverythingAsItWas) {
    ScriptedDialogs dialoghi(FailTest);
    ScriptedMessages messaggi(FailTest);
    // Only a part of the message is matched, so the rest of its wording may change without
    // breaking this test.
    messaggi.ExpectContaining("Riga 7: il codice di gruppo \"1O\"");
    dialoghi.Expect<TFormMyCAD>([&](TFormMyCAD& f) {
        // The first activation opens the file dialog, which picks the broken file. The error box
        // has been shown and answered by the time this returns.
        QApplication::processEvents();
        // The background stays.
        TC_VETTORIALE& v = f.PaintVettoriale11.Modello();
        ASSERT_EQ(v.Molecole(0).size(), 1u);
        EXPECT_EQ(v.Molecole(0).front().Entita.size(), 1u);
        // The name is set by an import that succeeds, so an empty one shows the failed file was
        // not taken as the current plan.
        EXPECT_TRUE(f.NomeDXF.empty());
        // A cancelled open dialog leaves the window open.
        dialoghi.Expect<QFileDialog>([](QFileDialog& d) { d.reject(); });
        QTest::mouseClick(f.btnImport, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        QTest::mouseClick(f.btnEsci, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    });
    dialoghi.Expect<QFileDialog>(Scegli("rotto.dxf"));
    EXPECT_FALSE(ImportaDisegnoDXFTavola(dir / "/copione.txt", 1, 50).Confermato);
    // Compares the file byte for byte with the copy from SetUp: neither the failed import nor
    // leaving the window may rewrite it.
    EXPECT_EQ(platform::ReadWholeFile(temp), sfondo);
    EXPECT_EQ(dialoghi.Pending(), 0u);

    // Esc is "Esci".
    dialoghi.Expect<TFormMyCAD>([&](TFormMyCAD& f) {
        // This time the rejection is queued inside the window's script, for the dialog that comes
        // up at the first activation on the next line. With no import done, no box is expected
        // either.
        dialoghi.Expect<QFileDialog>([](QFileDialog& d) { d.reject(); });
        QApplication::processEvents();
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_FALSE(ImportaDisegnoDXFTavola(dir / "/copione.txt", 1, 50).Confermato);
    EXPECT_EQ(platform::ReadWholeFile(temp), sfondo);
}

TEST_F(FinestraCAD, TheZoomToolAndHelpCommandsOfTheToolBarAndMenus) {
    ScriptedDialogs dialoghi(FailTest);
    ScriptedMessages messaggi(FailTest);
    // The help text is expected twice: once after the import and once for the help button at the
    // end.
    messaggi.Expect(TFormMyCAD::kAiuto).Expect(TFormMyCAD::kAiuto);
    dialoghi.Expect<TFormMyCAD>([&](TFormMyCAD& f) {
        f.resize(900, 640);
        QApplication::processEvents();
        TPaintVettoriale1& p = f.PaintVettoriale11;
        ASSERT_EQ(p.Modello().Molecole(0).front().Entita.size(), 4u);
        // The scale that fits the plan to the view is the reference for the checks below, so the
        // test holds whatever the exact size of the view.
        const double adattato = p.Zoom();
        QTest::mouseClick(f.btnZoomIn, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(p.Zoom(), adattato * 2);
        // A zoom chosen by hand switches the automatic refit off; otherwise the next refit would
        // undo it.
        EXPECT_FALSE(p.FRiadatta);
        // Two steps down from twice the fitted scale: 2, then 1, then 0.5 times.
        f.ZoomMeno1->trigger();
        f.ZoomMeno1->trigger();
        EXPECT_DOUBLE_EQ(p.Zoom(), adattato / 2);
        // A refit: the fitted scale again.
        f.ZoomCompleto1->trigger();
        EXPECT_DOUBLE_EQ(p.Zoom(), adattato);
        EXPECT_EQ(p.ScostaX(), 0);

        // The pan tool drags the view; the window tool zooms on a window.
        QTest::mouseClick(f.BtnPan, Qt::LeftButton);
        EXPECT_EQ(f.Strumento, TFormMyCAD::kPan);
        EXPECT_TRUE(f.BtnPan->isChecked());
        EXPECT_FALSE(f.SelectBtn->isChecked());
        int x0 = 0, y0 = 0;
        // The same drawing point is converted before and after the drag. The difference is the
        // movement of the view itself: from (400, 300) to (450, 320) is 50 pixels right and 20
        // down.
        ASSERT_TRUE(p.ModelloASchermo(1200, -2150, x0, y0));
        Mouse(f.Vista, QEvent::MouseButtonPress, {400, 300}, Qt::LeftButton, Qt::LeftButton);
        Mouse(f.Vista, QEvent::MouseMove, {450, 320}, Qt::NoButton, Qt::LeftButton);
        Mouse(f.Vista, QEvent::MouseButtonRelease, {450, 320}, Qt::LeftButton, Qt::NoButton);
        int x1 = 0, y1 = 0;
        ASSERT_TRUE(p.ModelloASchermo(1200, -2150, x1, y1));
        EXPECT_EQ(x1 - x0, 50);
        EXPECT_EQ(y1 - y0, 20);
        // -1 marks that no drag is under way. Left at the last position, it would let a later move
        // go on dragging from there.
        EXPECT_EQ(f.UltimoX, -1);

        QTest::mouseClick(f.btnFinestra, Qt::LeftButton);
        // Taken after the pan and before the drag: the window of 200 x 150 pixels is smaller than
        // the view, so fitting it must enlarge. Only the direction is checked, as the exact factor
        // depends on the shape of the view.
        const double prima = p.Zoom();
        Mouse(f.Vista, QEvent::MouseButtonPress, {300, 200}, Qt::LeftButton, Qt::LeftButton);
        Mouse(f.Vista, QEvent::MouseMove, {500, 350}, Qt::NoButton, Qt::LeftButton);
        Mouse(f.Vista, QEvent::MouseButtonRelease, {500, 350}, Qt::LeftButton, Qt::NoButton);
        EXPECT_GT(p.Zoom(), prima);
        QTest::mouseClick(f.SelectBtn, Qt::LeftButton);
        EXPECT_EQ(f.Strumento, TFormMyCAD::kSeleziona);

        QTest::mouseClick(f.btnHelp, Qt::LeftButton);
        f.Esci1->trigger();
        EXPECT_FALSE(f.isVisible());
    });
    dialoghi.Expect<QFileDialog>(Scegli("pianta.dxf"));
    EXPECT_FALSE(ImportaDisegnoDXFTavola(dir / "/copione.txt", 1, 50).Confermato);
    EXPECT_EQ(messaggi.Pending(), 0u);
}

// A plan drawn in millimetres fits the screen at about 0.01 pixels a unit: zoom + and zoom -
// still double and halve it, from the buttons and from the menu.
TEST_F(FinestraCAD, ZoomInAndOutWorkOnAPlanInMillimetres) {
    // The line goes from (0, 0) to (150000, 90000) and sets the extents; the circle sits at their
    // centre, (75000, 45000).
    platform::WriteFileAtomic(
        dir / "/grande.dxf",
        Righe({"0",  "SECTION", "2",      "ENTITIES", "0",     "LINE",   "10",     "0",  "20",
               "0",  "11",      "150000", "21",       "90000", "0",      "CIRCLE", "10", "75000",
               "20", "45000",   "40",     "900",      "0",     "ENDSEC", "0",      "EOF"}));
    ScriptedDialogs dialoghi(FailTest);
    ScriptedMessages messaggi(FailTest);
    messaggi.Expect(TFormMyCAD::kAiuto);
    dialoghi.Expect<TFormMyCAD>([&](TFormMyCAD& f) {
        f.resize(900, 640);
        QApplication::processEvents();
        TPaintVettoriale1& p = f.PaintVettoriale11;
        const double adattato = p.Zoom();
        // The window is 900 pixels wide, so the fitted scale can be at most 900 / 150000 = 0.006.
        // This is asserted because the rest of the test means something only at such a small
        // scale, where a lower limit or a rounded zoom would show.
        ASSERT_LT(adattato, 0.01);
        QTest::mouseClick(f.btnZoomIn, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(p.Zoom(), adattato * 2);
        // The scale used for drawing is checked beside the reported zoom, so the two can't drift
        // apart at small values.
        EXPECT_DOUBLE_EQ(p.FScalaX, adattato * 2);
        f.ZoomPiu1->trigger();
        EXPECT_DOUBLE_EQ(p.Zoom(), adattato * 4);
        // Three steps down from four times the fitted scale, one by button and two by menu: 2, 1,
        // 0.5 times.
        QTest::mouseClick(f.btnZoomOut, Qt::LeftButton);
        f.ZoomMeno1->trigger();
        f.ZoomMeno1->trigger();
        EXPECT_DOUBLE_EQ(p.Zoom(), adattato / 2);
        EXPECT_DOUBLE_EQ(p.FScalaX, adattato / 2);
        // The centre of the view stays where it was.
        int x = 0, y = 0;
        // The centre of the extents, with y turned, must still fall in the middle of the view
        // after the five steps. Two pixels are allowed for rounding.
        ASSERT_TRUE(p.ModelloASchermo(75000, -45000, x, y));
        EXPECT_NEAR(x, f.Vista->width() / 2, 2);
        EXPECT_NEAR(y, f.Vista->height() / 2, 2);
        f.Esci1->trigger();
    });
    dialoghi.Expect<QFileDialog>(Scegli("grande.dxf"));
    EXPECT_FALSE(ImportaDisegnoDXFTavola(dir / "/copione.txt", 1, 50).Confermato);
    EXPECT_EQ(dialoghi.Pending(), 0u);
    EXPECT_EQ(messaggi.Pending(), 0u);
}

// Opened from a window of the frame, the CAD window covers the frame's client area.
TEST_F(FinestraCAD, OpensOverTheFramesClientArea) {
    QWidget frame;
    frame.setGeometry(40, 30, 1280, 860);
    // The editor is a child inside the frame and is what gets passed as the parent. Its own
    // geometry differs from the frame's, so the check shows the CAD window looks up to the
    // top-level window and doesn't cover just the editor.
    auto* editor = new QWidget(&frame);
    editor->setGeometry(10, 50, 600, 400);
    ScriptedDialogs dialoghi(FailTest);
    dialoghi.Expect<TFormMyCAD>([&](TFormMyCAD& f) {
        EXPECT_EQ(f.geometry(), frame.geometry());
        dialoghi.Expect<QFileDialog>([](QFileDialog& d) { d.reject(); });
        QApplication::processEvents();
        f.Esci1->trigger();
    });
    EXPECT_FALSE(ImportaDisegnoDXFTavola(dir / "/copione.txt", 1, 50, editor).Confermato);
    EXPECT_EQ(dialoghi.Pending(), 0u);
    // Without a parent it keeps its own size.
    EXPECT_EQ(TFormMyCAD(drive.DIR_TEMP, drive.DIR_DXF).size(), QSize(900, 640));
}

// A plan of a current CAD program: what did not arrive is told before the calibration, in one
// box; a plan with nothing to import says so, keeps the background and asks no calibration.
TEST_F(FinestraCAD, TheImportTellsWhatOfThePlanDidNotArrive) {
    const std::string fixture = std::string(TALVO_FIXTURES_DIR) + "/dxf/";
    // The plans are copied to the temporary directory because Scegli picks its file there and
    // checks that the dialog starts there.
    for (const char* nome : {"appartamento_r2000.dxf", "solo_lwpolyline.dxf"})
        platform::WriteFileAtomic(dir / ("/" + std::string(nome)),
                                  platform::ReadWholeFile(fixture + nome));
    ScriptedDialogs dialoghi(FailTest);
    ScriptedMessages messaggi(FailTest);
    // What was left out and the help come in a single box, the list first. For the second file
    // below only the list is expected, without the help, since nothing arrived to calibrate.
    messaggi.Expect(std::string("Non importati: 4 LWPOLYLINE, 3 INSERT (blocchi), 2 MTEXT, 1 "
                                "TEXT.\rSalvare il disegno come DXF R12 con i blocchi esplosi e "
                                "le polilinee esplose in linee e archi.\rTesti e quote non "
                                "vengono importati.\r\r") +
                    TFormMyCAD::kAiuto);
    messaggi.ExpectContaining("Il file DXF non contiene nulla da importare: sono importati solo "
                              "linee, punti, cerchi, archi, tracce, solidi e polilinee di tipo "
                              "POLYLINE.\rNon importati: 2 LWPOLYLINE, 1 TEXT.");
    dialoghi.Expect<TFormMyCAD>([&](TFormMyCAD& f) {
        QApplication::processEvents();
        EXPECT_EQ(f.NomeDXF, "appartamento_r2000.dxf");
        TC_VETTORIALE& v = f.PaintVettoriale11.Modello();
        ASSERT_EQ(v.Molecole(0).size(), 1u);
        EXPECT_EQ(v.Molecole(0).front().Entita.size(), 4u);

        // Cleared by hand so that the check after the second import tells the cases apart: a file
        // with nothing to import must not put its name here.
        f.NomeDXF.clear();
        dialoghi.Expect<QFileDialog>(Scegli("solo_lwpolyline.dxf"));
        QTest::mouseClick(f.btnImport, Qt::LeftButton);
        EXPECT_TRUE(f.NomeDXF.empty());
        ASSERT_EQ(v.Molecole(0).size(), 1u);
        // Still the four entities of the first plan: the fruitless import must not empty the
        // drawing before it knows it has something to put there.
        EXPECT_EQ(v.Molecole(0).front().Entita.size(), 4u);
        f.Esci1->trigger();
    });
    dialoghi.Expect<QFileDialog>(Scegli("appartamento_r2000.dxf"));
    EXPECT_FALSE(ImportaDisegnoDXFTavola(dir / "/copione.txt", 1, 50).Confermato);
    EXPECT_EQ(dialoghi.Pending(), 0u);
    EXPECT_EQ(messaggi.Pending(), 0u);
}

// Plans as another program writes them, through the window: walls drawn as open polylines
// arrive; a room with a stray line arrives without it, the box before the calibration naming
// it; a picture renamed .dxf is told it is none, and the plan before it stays.
TEST_F(FinestraCAD, OpenWallsArriveAStrayLineIsNamedAPictureIsNoDxf) {
    const std::string fixture = std::string(TALVO_FIXTURES_DIR) + "/dxf/";
    for (const char* nome : {"muri_aperti_r12.dxf", "linea_lontana.dxf", "immagine.dxf"})
        platform::WriteFileAtomic(dir / ("/" + std::string(nome)),
                                  platform::ReadWholeFile(fixture + nome));
    ScriptedDialogs dialoghi(FailTest);
    ScriptedMessages messaggi(FailTest);
    // The three boxes follow the order of the imports: the open walls at activation, then the
    // stray line, then the picture. The first two end with the help, the third has none because
    // its file is refused.
    messaggi.Expect(std::string("Non importati: 1 POLYLINE (mesh).\r\r") + TFormMyCAD::kAiuto);
    messaggi.Expect(std::string("Nel file linea_lontana.dxf non è stata importata 1 entità con "
                                "dati non utilizzabili:\rriga 1930, LINE del layer \"QUOTE\": il "
                                "valore 1000000001000.0 del codice di gruppo 11 è fuori "
                                "dall'intervallo ammesso (da -1e12 a 1e12).\r\r") +
                    TFormMyCAD::kAiuto);
    messaggi.Expect("Il file non è un file DXF di testo: non può essere importato.");
    dialoghi.Expect<TFormMyCAD>([&](TFormMyCAD& f) {
        f.resize(900, 640);
        QApplication::processEvents();
        EXPECT_EQ(f.NomeDXF, "muri_aperti_r12.dxf");
        TC_VETTORIALE& v = f.PaintVettoriale11.Modello();
        ASSERT_EQ(v.Molecole(0).size(), 1u);
        // A reference into the first plan, like "parapetto" below. The next import puts other
        // entities in their place, so neither is used after it; "v" refers to the model itself and
        // stays good.
        const auto& muri = v.Molecole(0).front().Entita;
        ASSERT_EQ(muri.size(), 7u);
        // The balcony's parapet, open on the house side, is there to pick: hovering over its
        // far corner picks it at that vertex.
        const TEntitaRec& parapetto = *std::next(muri.begin(), 5);
        EXPECT_EQ(parapetto.Vertici.size(), 4u);
        Mouse(f.Vista, QEvent::MouseMove, Schermo(f, 10200, -5000), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(v.EntitaSelezionata, &parapetto);
        EXPECT_EQ(v.VerticeSelezionato, &*std::next(parapetto.Vertici.begin(), 2));

        dialoghi.Expect<QFileDialog>(Scegli("linea_lontana.dxf"));
        QTest::mouseClick(f.btnImport, Qt::LeftButton);
        EXPECT_EQ(f.NomeDXF, "linea_lontana.dxf");
        ASSERT_EQ(v.Molecole(0).size(), 1u);
        // The five entities are those with usable data: the line that went out of range is dropped
        // alone and the rest of the file still comes in.
        EXPECT_EQ(v.Molecole(0).front().Entita.size(), 5u);
        // Fitted to the room, not to a line a billion metres long.
        v.CalcolaEstensioni(0, 0);
        // The extents are worked out again from the entities. A dropped line that still counted
        // would push MaxX far beyond the room's 5000 and shrink the room to nothing on screen.
        EXPECT_EQ(v.Estensioni.MaxX, 5000);

        dialoghi.Expect<QFileDialog>(Scegli("immagine.dxf"));
        QTest::mouseClick(f.btnImport, Qt::LeftButton);
        // The refused picture changes neither the name nor the drawing, so the two go on matching
        // each other.
        EXPECT_EQ(f.NomeDXF, "linea_lontana.dxf");
        ASSERT_EQ(v.Molecole(0).size(), 1u);
        EXPECT_EQ(v.Molecole(0).front().Entita.size(), 5u);
        f.Esci1->trigger();
    });
    dialoghi.Expect<QFileDialog>(Scegli("muri_aperti_r12.dxf"));
    EXPECT_FALSE(ImportaDisegnoDXFTavola(dir / "/copione.txt", 1, 50).Confermato);
    EXPECT_EQ(dialoghi.Pending(), 0u);
    EXPECT_EQ(messaggi.Pending(), 0u);
}

// The directory setting as the settings file writes it, ending with a backslash: the open
// dialog starts in that directory.
TEST_F(FinestraCAD, TheOpenDialogStartsInTheDxfDirectoryEndingWithABackslash) {
    // Replaces the setting made in SetUp before the window is built, as the window receives the
    // directory through its constructor.
    drive.DIR_DXF = dir.path() + "\\";
    ScriptedDialogs dialoghi(FailTest);
    TFormMyCAD f(drive.DIR_TEMP, drive.DIR_DXF);
    dialoghi.Expect<QFileDialog>([this](QFileDialog& d) {
        EXPECT_EQ(QDir(d.directory()).absolutePath(),
                  QDir(QString::fromStdString(dir.path())).absolutePath());
        // Where a backslash is no separator it could pass for a file name, and the dialog would
        // open with it already selected. Nothing selected is fine too.
        EXPECT_TRUE(d.selectedFiles().isEmpty() ||
                    !d.selectedFiles().front().endsWith(QLatin1Char('\\')));
        d.reject();
    });
    // Called directly because the window is never shown here, so there is no first activation to
    // open the dialog.
    f.ImportaDXF1Click();
    EXPECT_EQ(dialoghi.Pending(), 0u);
}

namespace {

// The script editor behind the splitter, on a window holding two molecules in layer 0 with
// the layers isolated by "Tab".
struct EditorCAD : FinestraCAD {
    std::unique_ptr<TFormMyCAD> f;
    TMolecolaRec* prima = nullptr;
    TMolecolaRec* seconda = nullptr;

    void SetUp() override {
        // The base must be set up first: the window is built from the directories it fills in.
        FinestraCAD::SetUp();
        f = std::make_unique<TFormMyCAD>(drive.DIR_TEMP, drive.DIR_DXF);
        f->FileCopione = dir / "/copione.txt";
        TPaintVettoriale1& p = f->PaintVettoriale11;
        int righe = 0;
        ASSERT_EQ(p.EseguiTesto(nullptr, "LINEA\n0 0\n10 10\n", righe), 0);
        // The address is taken before the second molecule is added, so the tests rely on the
        // container keeping its elements in place as it grows.
        prima = &p.Modello().Molecole(0).front();
        seconda = p.NuovaMolecola();
        ASSERT_EQ(p.EseguiTesto(seconda, "PUNTO\n5 5\n", righe), 0);
        prima->Nome = "prima";
        seconda->Nome = "seconda";
        seconda->X = 12.5;
        // The tabs are filled before the click, because isolating works on the layer of the
        // current tab and loads that layer's first molecule into the editor.
        f->RiempiTabLivelli();
        f->SpeedButton1->click();
    }
    QString Etichetta() const { return f->lbCoMolecola->text(); }
};

} // namespace

TEST_F(EditorCAD, TheSplitterStartsClosedAndTheHiddenCommandsStayHidden) {
    EXPECT_EQ(f->OvcSplitter1->sizes().front(), 0);
    // isHidden tells whether a widget was hidden explicitly. That makes it the right question
    // here, since in a window never shown isVisible would be false for the others as well.
    for (QWidget* w : std::initializer_list<QWidget*>{
             f->btnGeneraDisegno, f->btnUndo, f->btnRedo, f->btnConferma, f->btnLivelliDefault,
             f->btnLivelliTutti, f->SpeedButton1, f->Label1, f->TabSetLivelli})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    for (QAction* a : {f->Nuovo1, f->EsportaDXF1, f->Salva1, f->SalvaCopione1})
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    for (QMenu* m : {f->Modifica1, f->Editor1, f->Animazione1, f->Opzioni1, f->Disegno1})
        EXPECT_FALSE(m->menuAction()->isVisible()) << m->title().toStdString();
    {
        ScriptedMessages messaggi(FailTest);
        messaggi.Expect(TFormMyCAD::kNonTarato);
        // Hidden but not disabled: the action still fires, and saving before calibration meets the
        // same refusal as confirming.
        f->Salva1->trigger();
        EXPECT_EQ(f->Tag, 0);
    }
    // "Tab" loaded the first molecule of the tab's layer.
    EXPECT_EQ(f->TabSetLivelli->currentIndex(), 0);
    EXPECT_EQ(f->MolecolaCorrente, prima);
    // The label shows the molecule's position in its layer, counted from 0; its name goes to the
    // field beside it.
    EXPECT_EQ(Etichetta(), "0");
    EXPECT_EQ(f->fldDescSimbolo->text(), "prima");
    EXPECT_TRUE(f->FileEdit->toPlainText().contains(QStringLiteral("LINEA")));
    // "Numeri riga" toggles the margin and the check mark.
    EXPECT_GT(f->FileEdit->LarghezzaMargine(), 0);
    f->NumeriRiga1->trigger();
    EXPECT_EQ(f->FileEdit->LarghezzaMargine(), 0);
    EXPECT_FALSE(f->NumeriRiga1->isChecked());
}

TEST_F(EditorCAD, MoleculeNavigationStaysPutAtTheEndsAndAsksBeforeLeavingAnEdit) {
    ScriptedMessages messaggi(FailTest);
    struct Passo {
        QToolButton* bottone;
        const char* indice;
        const char* nome;
    };
    // Starts on "prima" at index 0. The second step forward and the second step back are made at
    // the ends, where the position must hold and not wrap round. The last step ends on "prima"
    // again, which the code below counts on.
    const Passo passi[] = {{f->BtnSucc, "1", "seconda"}, {f->BtnSucc, "1", "seconda"},
                           {f->BtnHome, "0", "prima"},   {f->BtnPrec, "0", "prima"},
                           {f->BtnFine, "1", "seconda"}, {f->BtnPrec, "0", "prima"}};
    for (const Passo& passo : passi) {
        passo.bottone->click();
        EXPECT_EQ(Etichetta(), passo.indice) << passo.bottone->objectName().toStdString();
        EXPECT_EQ(f->fldDescSimbolo->text(), passo.nome);
    }
    f->BtnSucc->click();
    EXPECT_EQ(f->fldOfsX->text(), "12.50");
    // The fields go back into the molecule on leaving it; ',' is a decimal point too.
    f->fldOfsX->setText(QStringLiteral("7,25"));
    f->BtnHome->click();
    EXPECT_DOUBLE_EQ(seconda->X, 7.25);

    // An edited script: "No" leaves the molecule as it was, "Yes" runs the script first.
    f->FileEdit->textCursor().insertText(QStringLiteral("PUNTO\n1 1\n"));
    messaggi.Expect("La molecola è stata modificata.\rVuoi salvare la modifica?",
                    platform::MessageAnswer::No);
    f->BtnSucc->click();
    EXPECT_EQ(prima->Entita.size(), 1u);
    // Coming back loads the script again from the molecule, without the refused text. The same
    // insertion is then made once, not twice, and gives two entities: the line and the new point.
    f->BtnHome->click();
    f->FileEdit->textCursor().insertText(QStringLiteral("PUNTO\n1 1\n"));
    messaggi.Expect("La molecola è stata modificata.\rVuoi salvare la modifica?",
                    platform::MessageAnswer::Yes);
    f->BtnSucc->click();
    EXPECT_EQ(prima->Entita.size(), 2u);
    EXPECT_EQ(Etichetta(), "1");
}

TEST_F(EditorCAD, OffsetsLeftAsShownKeepTheirDigitsBeyondTheSecondDecimal) {
    // 12.345678 shows as 12.35, so writing the field back without looking would lose digits. The
    // field must count as untouched while its text is the one shown. Leaving the molecule is tried
    // twice below, and the exact comparison would catch even a tiny change.
    seconda->X = 12.345678;
    seconda->Y = -0.005;
    f->BtnSucc->click();
    EXPECT_EQ(f->fldOfsX->text(), "12.35");
    // Through both molecules and back: the offsets were shown, never typed.
    f->BtnHome->click();
    f->BtnSucc->click();
    f->BtnHome->click();
    EXPECT_EQ(seconda->X, 12.345678);
    EXPECT_EQ(seconda->Y, -0.005);
}

// Running the script takes the offsets into the molecule, which stays in the editor: the
// offset shown before, typed back, is taken again.
TEST_F(EditorCAD, AnOffsetTypedBackAfterTheScriptRanIsTakenAgain) {
    f->BtnSucc->click();
    ASSERT_EQ(f->fldOfsX->text(), "12.50");
    f->fldOfsX->setText(QStringLiteral("7.25"));
    // Running the script takes 7.25 into the molecule and must also make it the text the field is
    // compared with. If the text first shown, 12.50, were still the reference, typing it back
    // would look like no change and X would stay at 7.25.
    f->btnGeneraDisegno->click();
    EXPECT_DOUBLE_EQ(seconda->X, 7.25);
    f->fldOfsX->setText(QStringLiteral("12.50"));
    f->btnGeneraDisegno->click();
    EXPECT_DOUBLE_EQ(seconda->X, 12.5);
}

TEST_F(EditorCAD, AFailingScriptLineIsSelectedAndTheMoleculeKept) {
    // Blocks count from 0, so the "x" on the fourth line is block 3. A correct point comes before
    // it: the molecule must still hold its old single line, not the part of the script that ran
    // before the error.
    f->FileEdit->setPlainText(QStringLiteral("PUNTO\n1 1\nPUNTO\nx\nPUNTO\n2 2\n"));
    f->btnGeneraDisegno->click();
    const QTextCursor c = f->FileEdit->textCursor();
    EXPECT_EQ(c.block().blockNumber(), 3);
    EXPECT_EQ(c.selectedText(), "x");
    ASSERT_EQ(prima->Entita.size(), 1u);
    EXPECT_EQ(f->MolecolaCorrente, prima);

    // Undo and redo run the script again.
    f->FileEdit->setPlainText(QStringLiteral("PUNTO\n1 1\n"));
    f->EseguiCopione1->trigger();
    EXPECT_EQ(prima->Entita.size(), 1u);
    // The text is added through a cursor because setPlainText clears the undo history, and the
    // undo below needs a step to take back. textCursor() returns a copy, so moving it leaves the
    // editor's own cursor where it was.
    QTextCursor fine = f->FileEdit->textCursor();
    fine.movePosition(QTextCursor::End);
    fine.insertText(QStringLiteral("PUNTO\n2 2\n"));
    f->btnGeneraDisegno->click();
    EXPECT_EQ(prima->Entita.size(), 2u);
    f->btnUndo->click();
    EXPECT_EQ(prima->Entita.size(), 1u);
    f->btnRedo->click();
    EXPECT_EQ(prima->Entita.size(), 2u);

    // Outside isolation the script is not run.
    f->btnLivelliTutti->click();
    f->FileEdit->setPlainText(QStringLiteral("PUNTO\nx\n"));
    f->btnGeneraDisegno->click();
    EXPECT_FALSE(f->FileEdit->textCursor().hasSelection());
}

TEST_F(EditorCAD, TheClipboardGoesThroughTheTemporaryDirectory) {
    const std::string lavagna = drive.DIR_TEMP + "tmpLavagna.tmp";
    EXPECT_EQ(f->FileLavagna, lavagna);
    f->btnCopiaMolecolaNellaLavagna->click();
    ASSERT_TRUE(std::filesystem::exists(lavagna));
    // The same name in the working directory must not appear, which would mean the directory had
    // been left off the path.
    EXPECT_FALSE(std::filesystem::exists("tmpLavagna.tmp"));
    const QString testo = f->FileEdit->toPlainText();
    f->BtnSucc->click();
    ASSERT_EQ(f->MolecolaCorrente, seconda);
    f->btnIncollaMolecolaDallaLavagna->click();
    EXPECT_EQ(f->FileEdit->toPlainText(), testo);
    // Pasting replaces what the molecule had: the point gives way to the line, still one entity.
    // The copied type is compared because the count alone would be the same either way.
    ASSERT_EQ(seconda->Entita.size(), 1u);
    EXPECT_EQ(seconda->Entita.front().Tipo, prima->Entita.front().Tipo);

    // A clipboard holding a bad script: the line is selected, the molecule kept.
    platform::WriteFileAtomic(lavagna, std::string_view("PUNTO\r\n1 1\r\nPUNTO\r\nx\r\n"));
    f->btnIncollaMolecolaDallaLavagna->click();
    EXPECT_EQ(f->FileEdit->textCursor().block().blockNumber(), 3);
    EXPECT_EQ(f->FileEdit->textCursor().selectedText(), "x");
    EXPECT_EQ(seconda->Entita.size(), 1u);
}

TEST_F(EditorCAD, NewAndDeletedMoleculesAndTheListOfAnEmptyLayer) {
    ScriptedDialogs dialoghi(FailTest);
    f->btnNuovaMolecola->click();
    TC_VETTORIALE& v = f->PaintVettoriale11.Modello();
    ASSERT_EQ(v.Molecole(0).size(), 3u);
    EXPECT_EQ(f->MolecolaCorrente, &v.Molecole(0).back());
    // A molecule just created shows this label in place of its index. Deleting it goes back to its
    // neighbour, with the index shown again.
    EXPECT_EQ(Etichetta(), "NuovaMolecola");
    EXPECT_TRUE(f->FileEdit->toPlainText().isEmpty());
    f->btnCancellaMolecola->click();
    ASSERT_EQ(v.Molecole(0).size(), 2u);
    EXPECT_EQ(f->MolecolaCorrente, seconda);
    EXPECT_EQ(Etichetta(), "1");
    // Two deletions, "seconda" and then "prima", which empty the layer. From here both fixture
    // pointers dangle, so the rest of the test asks only the window and the model.
    f->btnCancellaMolecola->click();
    f->btnCancellaMolecola->click();
    EXPECT_TRUE(v.Molecole(0).empty());
    EXPECT_EQ(f->MolecolaCorrente, nullptr);
    EXPECT_TRUE(Etichetta().isEmpty());
    // Navigating an empty layer finds nothing.
    f->BtnSucc->click();
    EXPECT_EQ(f->MolecolaCorrente, nullptr);

    dialoghi.Expect<TFormDlgListaMolecole>([](TFormDlgListaMolecole& d) {
        EXPECT_EQ(d.OvcTable1->rowCount(), 0);
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    f->btnSelezionaMolecola->click();
    EXPECT_EQ(dialoghi.Pending(), 0u);
}

namespace {

// An archive of three drawings, each one molecule numbered 10 x its drawing number in layer 0.
std::string ArchivioTre(const TempDir& dir) {
    ByteDisegno a;
    std::vector<ByteDisegno> disegni(3);
    std::int32_t pos = 4000;
    for (int n = 1; n <= 1000; ++n) {
        a.I32(n <= 3 ? pos : -1);
        if (n <= 3) {
            // Slots count from 1 and the vector from 0. The drawing is finished here, before the
            // table entry of the next one is written, because its size is needed to move the
            // position on.
            disegni[n - 1].Titolo("disegno").Molecola(1, 0, 0, 10 * n).FineMolecola().Fine();
            pos += static_cast<std::int32_t>(disegni[n - 1].b.size());
        }
    }
    // Appended in slot order, the order in which the positions were added up; any other would
    // leave the table pointing into the wrong drawings.
    for (const ByteDisegno& d : disegni) a.b.insert(a.b.end(), d.b.begin(), d.b.end());
    const std::string nome = dir / "/Galleria.brn";
    platform::WriteFileAtomic(nome, a.b);
    return nome;
}

} // namespace

TEST_F(FinestraCAD, Timer1StepsThroughTheArchiveAndStopsAtItsLastDrawing) {
    ScriptedDialogs dialoghi(FailTest);
    // Created before the window, whose timer is running from the start and has to follow this
    // clock, not the real one.
    platform::ManualClock orologio;
    TFormMyCAD f(drive.DIR_TEMP, drive.DIR_DXF);
    f.FileCopione = dir / "/copione.txt";
    TC_VETTORIALE& v = f.PaintVettoriale11.Modello();
    ASSERT_EQ(v.ApriArchivio(ArchivioTre(dir)), 0);
    ASSERT_EQ(v.SlotUsati, 3);
    f.Primo1->trigger();
    ASSERT_NE(f.MolecolaCorrente, nullptr);
    EXPECT_EQ(f.MolecolaCorrente->Numero, 10);

    // Running from creation: one drawing a second, then it stops on the last.
    EXPECT_TRUE(f.Timer1->IsActive());
    // One millisecond short of the interval nothing may have moved; the next one brings the first
    // step. The molecule's number, ten times the drawing's, shows that the drawing was loaded and
    // not just counted.
    orologio.Advance(999);
    EXPECT_EQ(v.NumeroDisegno, 1);
    orologio.Advance(1);
    EXPECT_EQ(v.NumeroDisegno, 2);
    EXPECT_EQ(f.MolecolaCorrente->Numero, 20);
    // Two more intervals with a single drawing left: the number must hold at 3 and the timer go
    // off, with no wrap back to the first.
    orologio.Advance(2000);
    EXPECT_EQ(v.NumeroDisegno, 3);
    EXPECT_FALSE(f.Timer1->IsActive());

    // The drawing commands stay within the archive.
    const std::pair<QAction*, int> passi[] = {
        {f.Successivo1, 3}, {f.Precedente1, 2}, {f.Primo1, 1}, {f.Precedente1, 1}, {f.Ultimo1, 3}};
    for (auto [azione, numero] : passi) {
        azione->trigger();
        EXPECT_EQ(v.NumeroDisegno, numero) << azione->text().toStdString();
        EXPECT_EQ(f.MolecolaCorrente->Numero, 10 * numero);
    }

    // "Timer" sets the interval; "Disegni" starts again from where it is; "Stop animazione".
    dialoghi.Expect<QInputDialog>([](QInputDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Impostazione Timer");
        EXPECT_EQ(d.textValue(), "1000");
        d.setTextValue(QStringLiteral("250"));
        d.accept();
    });
    f.AnimazioneTimer1->trigger();
    dialoghi.Expect<QInputDialog>([](QInputDialog& d) {
        // Text that is no number is accepted by the dialog but must leave the interval as it was:
        // the step after 250 milliseconds below shows the earlier value still holds.
        d.setTextValue(QStringLiteral("mille"));
        d.accept();
    });
    f.AnimazioneTimer1->trigger();
    f.Primo1->trigger();
    f.AnimazioneDisegni1->trigger();
    EXPECT_FALSE(f.btnStopAnimazione->isHidden());
    orologio.Advance(250);
    EXPECT_EQ(v.NumeroDisegno, 2);
    f.btnStopAnimazione->click();
    EXPECT_TRUE(f.btnStopAnimazione->isHidden());
    // Four intervals of 250 pass with the animation stopped, so a timer still running would have
    // moved the drawing on.
    orologio.Advance(1000);
    EXPECT_EQ(v.NumeroDisegno, 2);
}

TEST_F(FinestraCAD, Timer1StopsAtItsFirstTickWithoutAnArchive) {
    platform::ManualClock orologio;
    TFormMyCAD f(drive.DIR_TEMP, drive.DIR_DXF);
    EXPECT_TRUE(f.Timer1->IsActive());
    // With no archive there is no next drawing, so the first tick switches the timer off and the
    // number stays at 1.
    orologio.Advance(1000);
    EXPECT_FALSE(f.Timer1->IsActive());
    EXPECT_EQ(f.PaintVettoriale11.Modello().NumeroDisegno, 1);
}

TEST_F(FinestraCAD, SalvaCopioneWritesTheArchiveToTheFirstFreeNameAndKeepsTheDrawing) {
    TFormMyCAD f(drive.DIR_TEMP, drive.DIR_DXF);
    TC_VETTORIALE& v = f.PaintVettoriale11.Modello();
    const std::string archivio = ArchivioTre(dir);
    ASSERT_EQ(v.ApriArchivio(archivio), 0);
    f.Primo1->trigger();
    // Moves to drawing 2, neither the first nor the last, so that finding it again after saving
    // shows it was restored and not a default.
    f.Successivo1->trigger();
    ASSERT_EQ(v.NumeroDisegno, 2);
    // The call returns the name it wrote. The second finds "-1.txt" taken and moves on to
    // "-2.txt", leaving the earlier file in place.
    EXPECT_EQ(f.SalvaCopione1Click(), archivio + "-1.txt");
    EXPECT_EQ(f.SalvaCopione1Click(), archivio + "-2.txt");
    EXPECT_EQ(v.NumeroDisegno, 2);
    ASSERT_NE(f.MolecolaCorrente, nullptr);
    EXPECT_EQ(f.MolecolaCorrente->Numero, 20);
    EXPECT_EQ(f.lbCoMolecola->text(), "0");
    EXPECT_FALSE(platform::ReadWholeFile(archivio + "-1.txt").empty());
}

TEST_F(FinestraCAD, EsportaDxfWritesLayerZeroAsTalvo5ToTheTemporaryDirectory) {
    TFormMyCAD f(drive.DIR_TEMP, drive.DIR_DXF);
    int righe = 0;
    ASSERT_EQ(f.PaintVettoriale11.EseguiTesto(nullptr, "LINEA\n0 0\n100 50\n", righe), 0);
    f.EsportaDXF1->trigger();
    const std::vector<std::uint8_t> b =
        platform::ReadWholeFile(drive.DIR_TEMP + "ProvaEsporta.dxf");
    const std::string dxf(b.begin(), b.end());
    EXPECT_NE(dxf.find("LAYER\r\n  2\r\ntalvo5\r\n"), std::string::npos);
    EXPECT_NE(dxf.find("LINE\r\n"), std::string::npos);
    // Divided by 10, y turned upwards.
    EXPECT_NE(dxf.find("10.000000"), std::string::npos);
    EXPECT_NE(dxf.find("-5.000000"), std::string::npos);
    EXPECT_EQ(f.PaintVettoriale11.Modello().TabellaLivelli[0].Colore, 7);
}

// The room's closed outline, imported, goes out of the window's export with all its walls:
// its vertices come back round to the first.
TEST_F(FinestraCAD, AnImportedClosedOutlineIsExportedClosed) {
    ScriptedMessages messaggi(FailTest);
    messaggi.Expect(TFormMyCAD::kAiuto);
    TFormMyCAD f(drive.DIR_TEMP, drive.DIR_DXF);
    // Imports without the file dialog and without showing the window; only the help box appears.
    ASSERT_TRUE(f.ImportaFile(dir / "/pianta.dxf"));
    f.EsportaDXF1->trigger();
    TC_DXF_READER r;
    std::vector<std::pair<double, double>> vertici;
    int polilinee = 0;
    // Reads the exported file back with the program's own reader. The callback gets a keyword for
    // each item read, and "r" holds that item's data only for the moment, so the vertex is copied
    // out at once.
    const EsitoLetturaDXF esito =
        LeggiFileDXF(drive.DIR_TEMP + "ProvaEsporta.dxf", r, [&](std::uint8_t c) {
            if (c == ParolaChiaveDXF::Polyline) ++polilinee;
            if (c == ParolaChiaveDXF::Vertex) vertici.emplace_back(r.Vertice.P.X, r.Vertice.P.Y);
        });
    ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
    EXPECT_EQ(polilinee, 1);
    // Divided by 10 on the way out.
    EXPECT_EQ(vertici, (std::vector<std::pair<double, double>>{
                           {100, 200}, {140, 200}, {140, 230}, {100, 230}, {100, 200}}));
}

TEST_F(EditorCAD, FindAndReplaceInTheScriptAndInItsSelection) {
    ScriptedDialogs dialoghi(FailTest);
    ScriptedMessages messaggi(FailTest);
    const QString testo = QStringLiteral("PUNTO\n1 1\npunto\n2 2\nPUNTOX\n3 3\n");
    struct Caso {
        bool maiuscole, parolaIntera, inSelezione;
        int sostituiti;
        const char* risultato;
    };
    // The word searched is "punto". Ignoring case it is found three times, the start of "PUNTOX"
    // included; matching case leaves only the lower-case one; whole words leave out "PUNTOX".
    const Caso casi[] = {
        {false, false, false, 3, "P\n1 1\nP\n2 2\nPX\n3 3\n"},
        {true, false, false, 1, "PUNTO\n1 1\nP\n2 2\nPUNTOX\n3 3\n"},
        {false, true, false, 2, "P\n1 1\nP\n2 2\nPUNTOX\n3 3\n"},
        // The selection covers the second and third lines only.
        {false, false, true, 1, "PUNTO\n1 1\nP\n2 2\nPUNTOX\n3 3\n"},
    };
    for (const Caso& c : casi) {
        f->FileEdit->setPlainText(testo);
        QTextCursor sel(f->FileEdit->document());
        // "PUNTO" and its line end take positions 0 to 5, so 6 is the start of "1 1" and 20 the
        // start of "PUNTOX". Only "punto" lies between them. The selection is made again for each
        // case because setPlainText drops it.
        sel.setPosition(6);
        sel.setPosition(20, QTextCursor::KeepAnchor);
        f->FileEdit->setTextCursor(sel);
        f->TestoSelezionato1->setChecked(c.inSelezione);
        dialoghi.Expect<TDlgTrovaSostituisci>([&](TDlgTrovaSostituisci& d) {
            d.fldTrova->setText(QStringLiteral("punto"));
            d.fldSostituisci->setText(QStringLiteral("P"));
            d.chkMaiuscole->setChecked(c.maiuscole);
            d.chkParolaIntera->setChecked(c.parolaIntera);
            EXPECT_EQ(d.SostituisciTutto(), c.sostituiti);
            QTest::mouseClick(d.btnChiudi, Qt::LeftButton);
        });
        f->TrovaSostituisci1->trigger();
        EXPECT_EQ(f->FileEdit->toPlainText(), QString::fromUtf8(c.risultato));
    }
    // One replace-all is one undo step.
    f->FileEdit->undo();
    EXPECT_EQ(f->FileEdit->toPlainText(), testo);

    // Find: forwards from the cursor, then upwards; a text not there says so.
    f->TestoSelezionato1->setChecked(false);
    f->FileEdit->moveCursor(QTextCursor::Start);
    dialoghi.Expect<TDlgTrovaSostituisci>([&](TDlgTrovaSostituisci& d) {
        // Find and replace share one dialog class; opened for finding only, it hides the replace
        // button.
        EXPECT_TRUE(d.btnSostituisci->isHidden());
        d.fldTrova->setText(QStringLiteral("2 2"));
        QTest::mouseClick(d.btnTrova, Qt::LeftButton);
        EXPECT_EQ(f->FileEdit->textCursor().block().blockNumber(), 3);
        d.fldTrova->setText(QStringLiteral("1 1"));
        d.rbSu->setChecked(true);
        QTest::mouseClick(d.btnTrova, Qt::LeftButton);
        EXPECT_EQ(f->FileEdit->textCursor().block().blockNumber(), 1);
        d.fldTrova->setText(QStringLiteral("CERCHIO"));
        QTest::mouseClick(d.btnTrova, Qt::LeftButton);
        QTest::mouseClick(d.btnChiudi, Qt::LeftButton);
    });
    // Queued after the dialog's script is written but before the trigger that runs it, in time for
    // the third search.
    messaggi.Expect("Testo \"CERCHIO\" non trovato.");
    f->Trova1->trigger();
    EXPECT_EQ(dialoghi.Pending(), 0u);
}

TEST_F(FinestraCAD, NewPastedAndTitledDrawingsOfTheArchive) {
    ScriptedDialogs dialoghi(FailTest);
    TFormMyCAD f(drive.DIR_TEMP, drive.DIR_DXF);
    f.FileCopione = dir / "/copione.txt";
    TC_VETTORIALE& v = f.PaintVettoriale11.Modello();
    v.NomeFileTemp = temp;
    ASSERT_EQ(v.ApriArchivio(ArchivioTre(dir)), 0);
    f.Primo1->trigger();
    f.Successivo1->trigger();
    // The drawing clipboard: drawing 2 pasted over drawing 1 keeps the number 1.
    f.CopiaDisegno1->trigger();
    f.Primo1->trigger();
    // The content comes from drawing 2, as the molecule number 20 shows, but it goes into the slot
    // being viewed. The archive position therefore stays at 1.
    f.IncollaDisegno1->trigger();
    EXPECT_EQ(v.NumeroDisegno, 1);
    ASSERT_NE(f.MolecolaCorrente, nullptr);
    EXPECT_EQ(f.MolecolaCorrente->Numero, 20);

    dialoghi.Expect<QInputDialog>([](QInputDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Titolo disegno 4");
        d.setTextValue(QStringLiteral("quarto è"));
        d.accept();
    });
    // The new drawing goes in the slot after the three used ones and starts with an empty layer,
    // so no molecule is current.
    f.CreaNuovoDisegno1->trigger();
    EXPECT_EQ(v.NumeroDisegno, 4);
    EXPECT_EQ(v.SlotUsati, 4);
    EXPECT_TRUE(v.Molecole(0).empty());
    EXPECT_EQ(f.MolecolaCorrente, nullptr);
    // The title is stored with one byte a character: the accented letter is the single byte E8,
    // not the two bytes of UTF-8. Reading it as a C string relies on the zero that ends it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.Titolo.data())), "quarto \xE8");

    // A locked title is not asked.
    f.TitoloBloccato = true;
    // No dialog is queued, so one that opened would fail the test.
    f.TitoloDisegno1->trigger();
    EXPECT_EQ(dialoghi.Pending(), 0u);
}

TEST_F(EditorCAD, RuotaDisegnoTurnsTheMoleculesAndReloadsTheCurrentOne) {
    f->BtnSucc->click();
    ASSERT_EQ(f->MolecolaCorrente, seconda);
    f->RuotaDisegno1->trigger();
    // The offset (12.5, 0) turned a quarter becomes (0, 12.5) or (0, -12.5). The sum of the
    // absolute values checks the length without fixing the direction of the turn, and the small
    // tolerance takes up the rounding of the rotation.
    EXPECT_NEAR(std::abs(seconda->X) + std::abs(seconda->Y), 12.5, 1e-9);
    EXPECT_NEAR(seconda->X, 0, 1e-9);
    // The field must show the turned value. Left with the old text, it would no longer match the
    // molecule it belongs to.
    EXPECT_EQ(f->fldOfsY->text(), QString::number(seconda->Y, 'f', 2));
    EXPECT_EQ(f->MolecolaCorrente, seconda);
}
