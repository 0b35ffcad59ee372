// The help service: pages by context number from the utilities directory.

#include "support_qt/Failures.h"

#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/TempDir.h"
#include "platform/qt/QtHelp.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;

namespace {

// A utilities directory in the temporary area, removed after the test.
class UtilDir {
public:
    // A directory of its own: other builds of the tests may run at the same time.
    UtilDir() : path_(std::filesystem::path(dir_.path()).parent_path()) {
        std::filesystem::create_directories(path_ / "help");
    }
    // The directory as the settings give it: a prefix ending with a separator.
    std::string Prefix() const { return path_.string() + "/"; }
    void Write(const std::string& name, const std::string& text) const {
        WriteFileAtomic((path_ / "help" / name).string(), text);
    }

private:
    TempDir dir_;
    std::filesystem::path path_;
};

} // namespace

TEST(Help, PagePathIsTheContextNumberInTheHelpFolder) {
    EXPECT_EQ(HelpPagePath("/t/UTIL/", 106), "/t/UTIL/help/106.html");
    EXPECT_EQ(HelpPagePath("C:\\TALVO\\UTIL\\", 7), "C:\\TALVO\\UTIL\\help/7.html");
    EXPECT_EQ(HelpPagePath("", 110), "help/110.html");
}

TEST(QtHelp, ShowsThePageOfTheContextInTheHelpWindow) {
    UtilDir dir;
    dir.Write("106.html", "<html><body><h1>Dati del progetto</h1></body></html>");
    dir.Write("113.html", "<html><body><p>Intestazione pagina</p></body></html>");
    qt::QtHelp help(dir.Prefix());
    ScriptedMessages messages(FailTest);

    help.ShowTopic(106);
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_TRUE(help.Window()->isVisible());
    EXPECT_EQ(help.Window()->windowTitle(), "Guida");
    EXPECT_TRUE(help.Browser()->toPlainText().contains("Dati del progetto"));

    // The same window shows the next topic.
    QWidget* window = help.Window();
    help.ShowTopic(113);
    EXPECT_EQ(help.Window(), window);
    EXPECT_TRUE(help.Browser()->toPlainText().contains("Intestazione pagina"));
    EXPECT_TRUE(messages.Shown().empty());
}

TEST(QtHelp, ADialogsHelpButtonOpensAWindowTheModalDialogDoesNotBlock) {
    UtilDir dir;
    dir.Write("110.html", "<p>Menu stampa</p>");
    qt::QtHelp help(dir.Prefix());
    QDialog dialogo;
    bool dellaFinestra = false;
    QTimer::singleShot(0, &dialogo, [&] {
        help.ShowTopic(110);
        // Qt blocks no window that the modal window owns through its transient windows.
        dellaFinestra = dialogo.windowHandle()->isAncestorOf(help.Window()->windowHandle(),
                                                             QWindow::IncludeTransients);
        dialogo.reject();
    });
    dialogo.exec();
    EXPECT_TRUE(dellaFinestra);

    // Opened with no dialog in front, the window belongs to none.
    help.ShowTopic(110);
    EXPECT_EQ(help.Window()->windowHandle()->transientParent(), nullptr);
}

// A section named with the topic opens the page at that anchor; a topic without one opens the
// page at its top. Escape in the help window closes it, and the next topic opens it again.
TEST(QtHelp, OpensThePageAtTheSectionAskedForAndEscapeClosesIt) {
    UtilDir dir;
    std::string lunga = "<h1 id=\"inizio\">Finestra</h1>";
    for (int i = 0; i < 200; ++i) lunga += "<p>riga " + std::to_string(i) + "</p>";
    lunga += "<h2 id=\"tronco\">Videata del tronco</h2><p>fine</p>";
    dir.Write("205.html", "<html><body>" + lunga + "</body></html>");
    qt::QtHelp help(dir.Prefix());
    ScriptedMessages messages(FailTest);

    help.ShowTopic(205, "tronco");
    ASSERT_NE(help.Browser(), nullptr);
    EXPECT_EQ(help.Browser()->source().fragment(), "tronco");
    EXPECT_TRUE(help.Browser()->source().toLocalFile().endsWith("205.html"));
    help.ShowTopic(205);
    EXPECT_TRUE(help.Browser()->source().fragment().isEmpty());

    QWidget* w = help.Window();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(help.Browser(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    help.ShowTopic(205, "tronco");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(messages.Shown().empty());
}

TEST(QtHelp, FindsAPageWhoseNameDiffersInCase) {
    UtilDir dir;
    dir.Write("110.HTML", "<p>Menu stampa</p>");
    qt::QtHelp help(dir.Prefix());
    help.ShowTopic(110);
    ASSERT_NE(help.Browser(), nullptr);
    EXPECT_TRUE(help.Browser()->toPlainText().contains("Menu stampa"));
}

TEST(QtHelp, SaysPlainlyThatATopicHasNoPage) {
    UtilDir dir;
    dir.Write("106.html", "<p>x</p>");
    qt::QtHelp help(dir.Prefix());
    ScriptedMessages messages(FailTest);
    messages.Expect("La guida non ha una pagina per questo argomento (contesto 511).");
    help.ShowTopic(511);
    EXPECT_EQ(help.Window(), nullptr);
    EXPECT_EQ(messages.Shown().at(0).kind, MessageKind::Information);

    // A directory never set gives the same message, not a failure.
    qt::QtHelp unset;
    messages.ExpectContaining("contesto 106");
    unset.ShowTopic(106);
}

TEST(Help, ShowHelpGoesToTheInstalledService) {
    {
        RecordingHelp help;
        ShowHelp(106);
        ShowHelp(110);
        EXPECT_EQ(help.Topics(), (std::vector<int>{106, 110}));
    }
    // With no service installed the user is told the topic is missing.
    ScriptedMessages messages(FailTest);
    messages.Expect(MissingHelpText(7));
    ShowHelp(7);
}

// The help window opens inside the window it was asked from and beside what it describes: in
// the frame below its menu and tool bars, beside a dialog without covering it, narrower where
// the room beside the dialog is narrow, always whole on the screen.
TEST(QtHelp, OpensBesideTheWindowItIsAskedFromAndWholeOnTheScreen) {
    const QRect schermo(0, 0, 1600, 1000);
    struct Caso {
        const char* nome;
        QRect finestra;
        bool dialogo;
        QRect atteso;
        bool accanto; // there is room for 320 pixels beside it: never over it
    };
    const Caso casi[] = {
        // (A QRect's right and bottom are its last pixel: left + width - 1.)
        // Frame over the whole screen: its right side, 8 pixels in, from 110 below its top to
        // 40 above its bottom (999 - 110 - 40 = 849 high).
        {"frame", QRect(0, 0, 1600, 1000), false, QRect(1599 - 8 - 720, 110, 720, 849), false},
        // A dialog in the middle: 8 pixels right of it, from its top, at least 480 high.
        {"dialog, room on the right", QRect(400, 300, 400, 300), true,
         QRect(799 + 8, 300, 720, 480), true},
        // A dialog at the right edge: to its left, as high as the dialog.
        {"dialog at the right edge", QRect(1100, 200, 480, 500), true,
         QRect(1100 - 8 - 720, 200, 720, 500), true},
        // A dialog low on the screen: moved up so that the help is whole (999 - 480).
        {"dialog near the bottom", QRect(100, 800, 300, 150), true, QRect(399 + 8, 519, 720, 480),
         true},
        // The identification data dialog centred: 581 pixels are left on its right (1599 -
        // 1018, the help ending where the clamp below lets it), and the help takes them rather
        // than moving back over the dialog.
        {"centred dialog", QRect(568, 235, 443, 415), true, QRect(1018, 235, 581, 480), true},
        // The open dialog, taller than half the screen, is still a dialog: beside it, in the
        // 436 pixels on its right, as high as it is.
        {"tall centred dialog", QRect(443, 181, 713, 570), true, QRect(1163, 181, 436, 570), true},
        // A small window that is no dialog is placed as a dialog is.
        {"small window", QRect(400, 300, 400, 300), false, QRect(799 + 8, 300, 720, 480), true},
        // No side has 320 pixels: the help keeps 320 and overlaps, whole on the screen.
        {"dialog too wide for a side", QRect(200, 100, 1200, 300), true,
         QRect(1599 - 320, 100, 320, 480), false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QRect r = qt::QtHelp::PlaceBeside(c.finestra, schermo, c.dialogo);
        EXPECT_EQ(r, c.atteso);
        EXPECT_TRUE(schermo.contains(r));
        if (c.accanto) EXPECT_FALSE(r.intersects(c.finestra));
    }
}

// Asked from a real modal dialog taller than half the screen, the help window opens beside it,
// leaving the dialog's fields and buttons in view.
TEST(QtHelp, AskedFromATallDialogItOpensBesideIt) {
    UtilDir dir;
    dir.Write("104.html", "<p>Apertura Progetto</p>");
    qt::QtHelp help(dir.Prefix());
    QDialog dialogo;
    const QRect schermo = dialogo.screen()->availableGeometry();
    // Tall, narrow and at the left: there is room on its right.
    dialogo.setGeometry(schermo.left() + 20, schermo.top() + 20, schermo.width() / 4,
                        schermo.height() * 2 / 3);
    QRect finestra, aiuto;
    QTimer::singleShot(0, &dialogo, [&] {
        help.ShowTopic(104);
        finestra = dialogo.frameGeometry();
        aiuto = help.Window()->frameGeometry();
        dialogo.reject();
    });
    dialogo.exec();
    ASSERT_TRUE(aiuto.isValid());
    EXPECT_FALSE(aiuto.intersects(finestra)) << "help over the dialog";
    EXPECT_GT(aiuto.left(), finestra.right());
    EXPECT_TRUE(schermo.contains(aiuto));
}
