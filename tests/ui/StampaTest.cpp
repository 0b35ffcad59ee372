// The frame's print command, F5, and the preview window in the frame.

#include "Banco.h"

#include "materials/Distinta.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Files.h"
#include "platform/ReportPageFile.h"
#include "platform/qt/RadioGroup.h"
#include "reports/ScrittoriStampa.h"
#include "reports/forms/FormAnteprima.h"
#include "reports/forms/FormDlgStampa.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drives the frame's print, preview and export commands on an open job and checks the state they
// leave behind. Answers to dialogs and messages are queued before the command that asks for them,
// since the command runs them before it returns. The report writers are a shared table, so
// ScrittoriPuliti empties it when a test starts and again when it ends, and a writer set by one
// test does not reach the next. The checks then follow the frame's mode, menus and front window,
// or the file written.
struct ScrittoriPuliti {
    ScrittoriPuliti() { Scrittori() = {}; }
    ~ScrittoriPuliti() { Scrittori() = {}; }
};

TEST(Stampa, F5OpensThePrintMenu) {
    // Declared before the bench, so it is destroyed after it and the table is emptied once the
    // bench is gone.
    ScrittoriPuliti pulizia;
    Banco b;
    b.AvviaFinoAlLavoro();
    // Qt delivers a shortcut only to an active window, so F5 would do nothing without this.
    ASSERT_TRUE(b.Attiva());
    EXPECT_TRUE(b.F().Stampa1->isEnabled());
    // Counted before the key press, so the check below shows that F5 opened exactly one dialog.
    const int prima = b.dialoghi.Shown();
    b.dialoghi.Expect<FormDlgStampa>([](FormDlgStampa& d) {
        EXPECT_EQ(d.radMenu->ItemIndex(), 5);
        d.btnAnnulla->click();
    });
    QTest::keyClick(&b.F(), Qt::Key_F5);
    EXPECT_EQ(b.dialoghi.Shown(), prima + 1);
    // Cancelling leaves the frame in its working mode, with no preview.
    EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
    EXPECT_FALSE(b.F().AnteprimaAperta);
}

TEST(Stampa, PreviewOpensInTheFrameAndGivesTheWorkingWindowBack) {
    ScrittoriPuliti pulizia;
    Banco b;
    b.AvviaFinoAlLavoro();
    // Stands in for the real bill writer and prints a single line, which gives the one page that
    // "di 1" expects below.
    Scrittori().Distinta = [](platform::Report& r, T_DISTINTA&, bool) {
        r.GotoXY(r.SectionLeft() + 100, r.SectionTop() + 400);
        r.PrintLn("Distinta di prova");
    };
    // The bills exist, so none is built.
    b.albero.ScriviTesto("Lavori/$_NONE_$.001", "");
    b.albero.ScriviTesto("Lavori/$_NONE_$.000", "");
    b.dialoghi.Expect<FormDlgStampa>([](FormDlgStampa& d) {
        d.radMenu->Button(4)->click();
        d.cmbTipoStampa->setCurrentIndex(2);
        d.btnConferma->click();
    });
    // The dialog is answered and the preview opened before this call returns, so the state can be
    // checked at once.
    b.F().Stampa1->trigger();
    ASSERT_TRUE(b.F().AnteprimaAperta);
    EXPECT_EQ(b.F().Modo, TForm1::ModoAnteprima);
    EXPECT_FALSE(b.F().BaseDati1->menuAction()->isVisible());
    // The cast gives null for a window of another type, and the assertion stops the test before
    // the pointer is used.
    auto* anteprima = qobject_cast<TFormAnteprima*>(b.F().FormAnteprima.data());
    ASSERT_NE(anteprima, nullptr);
    EXPECT_EQ(anteprima->lblDi->text(), "di 1");
    // One menu bar, the frame's: the preview's menus take the place of its "&File".
    EXPECT_EQ(b.MenuVisibili(), (QStringList{"&File", "&Visualizza", "?"}));
    EXPECT_TRUE(b.F().menuBar()->actions().contains(anteprima->File1->menuAction()));
    EXPECT_TRUE(anteprima->findChildren<QMenuBar*>().isEmpty());
    // The working window's page, shown again after the menu, leaves the preview in front.
    QApplication::processEvents();
    EXPECT_EQ(b.F().AreaMdi->currentSubWindow()->widget(), anteprima);
    EXPECT_FALSE(b.E().isAncestorOf(QApplication::focusWidget()));
    // Help while the preview is in front.
    b.F().Aiuto1Click();
    EXPECT_EQ(b.aiuto.Topics().back(), 207);

    anteprima->SpeedButton1->click();
    // Deferred deletions wait for the event loop, which the test does not run here. Sending them
    // now destroys the preview, so the frame's pointer reads null below and anteprima must not be
    // used any more.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(b.F().AnteprimaAperta);
    EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
    EXPECT_TRUE(b.F().BaseDati1->menuAction()->isVisible());
    EXPECT_TRUE(b.F().FormAnteprima.isNull());
    // The working window is in front again and the frame's own file menu is back on the bar.
    EXPECT_EQ(b.F().AreaMdi->currentSubWindow()->widget(), &b.E());
    EXPECT_TRUE(b.F().menuBar()->actions().contains(b.F().File1->menuAction()));
}

TEST(Stampa, UnreadablePageFileGivesAMessageAndNoPreview) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // Plain text in place of the page file makes the read fail. The preview is then opened
    // directly, without the print menu.
    b.albero.ScriviTesto("Temp/TEMP.RPP", "non sono pagine");
    b.messaggi.ExpectContaining("L'anteprima di stampa non si può mostrare.");
    b.F().ApriAnteprima();
    EXPECT_FALSE(b.F().AnteprimaAperta);
    // A failed opening must leave the frame as it was, not halfway into preview mode.
    EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
    EXPECT_TRUE(b.F().FormAnteprima.isNull());
}

} // namespace

namespace {

// "Espo&rta ..": Cancel writes nothing; OK writes the job's ".exp" with the manifolds of the
// working window's plant, which stays current.
TEST(Esporta, AsksThenWritesTheManifoldsOfThePlant) {
    Banco b;
    b.AvviaFinoAlLavoro();
    ASSERT_TRUE(b.Attiva());
    ASSERT_TRUE(b.F().Esporta1->isEnabled());
    // The expected question includes its carriage returns, the backslash and the upper-case
    // extension, while the file looked for on disk ends in ".exp".
    const std::string domanda = "CREAZIONE di un file testo LAVORI\\" + Edificio->NomeProgetto +
                                ".EXP\rcontenente i dati di tutti i collettori:\ri dati "
                                "tabellari sono separati dal tab chr(9).";
    const std::string file = DriveTvl->DIR_LAVORI + Edificio->NomeProgetto + ".exp";
    const std::uint16_t impianto = ImpiantoCorrente;
    b.messaggi.Expect(domanda, platform::MessageAnswer::Cancel);
    b.F().Esporta1->trigger();
    // Besides checking Cancel, this shows that the file does not exist yet, so the one found later
    // comes from the OK answer.
    EXPECT_FALSE(platform::FileExists(file));
    b.messaggi.Expect(domanda, platform::MessageAnswer::Ok);
    b.F().Esporta1->trigger();
    ASSERT_TRUE(platform::FileExists(file));
    const auto testo = platform::ReadWholeFile(file);
    // Schematic 7 has three manifolds.
    EXPECT_EQ(std::count(testo.begin(), testo.end(), '$'), 3);
    // The export goes through the manifolds and must still leave the same plant current.
    EXPECT_EQ(ImpiantoCorrente, impianto);
}

} // namespace
