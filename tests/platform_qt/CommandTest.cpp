// The command wrapper: errors end the command, show the error box and never escape.

#include "support_qt/Failures.h"

#include "platform/Command.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/ConnectCommand.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace platform;

// Each case pairs a throwing command with the exact text of its box. A file error is spelled out
// as path, operation and cause on separate lines, another std::exception adds its what() below a
// general sentence, and a thrown int, which has no text to give, leaves that sentence alone.
TEST(RunCommand, ShowsEveryErrorInTheErrorBox) {
    struct Case {
        const char* name;
        std::function<void()> command;
        std::string text;
    };
    const Case cases[] = {
        {"file error",
         [] { throw IoError("/lavori/CASA.tvl", "lettura", "fine del file inattesa"); },
         "Errore nell'accesso a un file.\nFile: /lavori/CASA.tvl\nOperazione: lettura\n"
         "Causa: fine del file inattesa"},
        {"any exception", [] { throw std::out_of_range("indice 12 fuori dai limiti"); },
         "Si è verificato un errore imprevisto; il comando è stato interrotto.\n"
         "indice 12 fuori dai limiti"},
        {"not an exception", [] { throw 42; },
         "Si è verificato un errore imprevisto; il comando è stato interrotto."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh script for each case keeps Shown() down to that case's own box, so the count
        // below is 1 each time.
        ScriptedMessages messages(FailTest);
        messages.Expect(c.text);
        EXPECT_FALSE(RunCommand(c.command));
        // This must be an ASSERT: with an empty list the [0] below would read past its end.
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].kind, MessageKind::Error);
        EXPECT_EQ(messages.Shown()[0].buttons, MessageButtons::Ok);
    }
}

TEST(RunCommand, ACommandThatEndsNormallyShowsNothing) {
    ScriptedMessages messages(FailTest);
    int runs = 0;
    EXPECT_TRUE(RunCommand([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

TEST(RunCommand, AnErrorInsideANestedCommandEndsOnlyThatCommand) {
    ScriptedMessages messages(FailTest);
    messages.ExpectContaining("interno");
    bool after = false;
    // The inner call turns the exception into a false result, which is dropped here, so the outer
    // command runs on to its last line and itself returns true.
    EXPECT_TRUE(RunCommand([&] {
        RunCommand([] { throw std::runtime_error("interno"); });
        after = true;
    }));
    EXPECT_TRUE(after);
}

TEST(RunCommand, AFailingErrorBoxDoesNotEscape) {
    struct Throwing : MessageService {
        MessageAnswer Show(const Message&) override { throw std::runtime_error("box"); }
    } service;
    // The service is a local object, so the previous one has to be put back before this test
    // returns.
    MessageService* previous = InstallMessageService(&service);
    // EXPECT rather than ASSERT, since a failed ASSERT would return at once and skip the restore
    // below.
    EXPECT_FALSE(RunCommand([] { throw std::runtime_error("comando"); }));
    InstallMessageService(previous);
}

TEST(ConnectCommand, ButtonsActionsAndKeysRunAsCommands) {
    ScriptedMessages messages(FailTest);
    QWidget window;
    auto* button = new QPushButton("&Conferma", &window);
    auto* combo = new QComboBox(&window);
    // The first item added becomes the current one, index 0. This happens before the handler is
    // connected, so chosen is still -1 until the test selects index 1.
    combo->addItems({"talvo", "monotubo"});
    // Declared after its parent window, the action is destroyed first and leaves the window's
    // children; in the opposite order the window would delete a stack object.
    QAction action("Stam&pa", &window);
    auto* key = new QShortcut(QKeySequence(Qt::Key_F3), &window);
    window.show();
    window.activateWindow();
    // A shortcut with the default context fires only while its parent's window is active.
    QApplication::setActiveWindow(&window);

    int chosen = -1;
    // clicked(bool) handled by a handler that takes nothing.
    qt::ConnectCommand(button, &QPushButton::clicked, &window,
                       [] { throw IoError("/archivi/TALVO.CFG", "scrittura", "disco pieno"); });
    // A handler that takes the signal's argument.
    qt::ConnectCommand(combo, &QComboBox::currentIndexChanged, &window,
                       [&](int index) { chosen = index; });
    qt::ConnectCommand(&action, &QAction::triggered, &window,
                       [] { throw std::runtime_error("stampa"); });
    qt::ConnectCommand(key, &QShortcut::activated, &window, [] { throw std::logic_error("F3"); });

    // The text is registered before the click because the handler runs, and its box is asked for,
    // inside mouseClick.
    messages.ExpectContaining(
        "File: /archivi/TALVO.CFG\nOperazione: scrittura\nCausa: disco pieno");
    QTest::mouseClick(button, Qt::LeftButton);
    combo->setCurrentIndex(1);
    EXPECT_EQ(chosen, 1);
    messages.ExpectContaining("stampa");
    action.trigger();
    messages.ExpectContaining("F3");
    QTest::keyClick(&window, Qt::Key_F3);
    // Nothing pending means the button, action and key handlers each got their error as far as the
    // box.
    EXPECT_EQ(messages.Pending(), 0u);
}
