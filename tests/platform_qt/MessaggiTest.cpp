// The message service: the scripted double the window tests rely on, and the Qt box.

#include "support_qt/Failures.h"

#include "platform/Messaggi.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/QtMessages.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;
using platform::qt::ScriptedDialogs;

TEST(ScriptedMessages, AnswersExpectedBoxesInOrderAndRecordsThem) {
    // Building the double is enough for the free function Messaggi to reach it, so it must stay in
    // scope for as long as boxes are asked for.
    ScriptedMessages messages(FailTest);
    messages.Expect("Vuoi salvare le modifiche?", MessageAnswer::No)
        .ExpectContaining("esiste già", MessageAnswer::Yes);

    EXPECT_EQ(
        Messaggi("Vuoi salvare le modifiche?", MessageKind::Information, MessageButtons::YesNo),
        MessageAnswer::No);
    EXPECT_EQ(Messaggi("Il file esiste già!.\rVuoi sovrascrivere?", MessageKind::Information,
                       MessageButtons::YesNo),
              MessageAnswer::Yes);

    // Shown() keeps the text as the caller passed it, "\r" included; only the Qt service further
    // down turns line ends into "\n".
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown()[1].text, "Il file esiste già!.\rVuoi sovrascrivere?");
    EXPECT_EQ(messages.Shown()[1].buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages.Pending(), 0u);
}

// The rows break the script in three ways: no expectation, a different text, an answer without a
// button. The double must complain and still return an answer that the box offers.
TEST(ScriptedMessages, ReportsWhatTheTestDidNotExpect) {
    struct Case {
        const char* name;
        const char* expected; // nullptr: no box expected
        MessageAnswer answer;
        MessageButtons buttons;
        MessageAnswer given;
    };
    const Case cases[] = {
        {"box with nothing expected", nullptr, MessageAnswer::Ok, MessageButtons::YesNoCancel,
         MessageAnswer::Cancel},
        {"another text", "Nome di file non valido!", MessageAnswer::Ok, MessageButtons::YesNo,
         MessageAnswer::No},
        {"answer the box does not offer", "Testo", MessageAnswer::Yes, MessageButtons::Ok,
         MessageAnswer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Collects the complaints instead of failing the test. It is declared outside the inner
        // block so that it outlives the double, which may still complain while being destroyed.
        Complaints complaints;
        {
            ScriptedMessages messages(complaints.Handler());
            if (c.expected) messages.Expect(c.expected, c.answer);
            EXPECT_EQ(Messaggi("Testo", MessageKind::Warning, c.buttons), c.given);
        }
        EXPECT_FALSE(complaints.list.empty());
        EXPECT_NE(complaints.list.front().find("Testo"), std::string::npos);
    }
}

TEST(ScriptedMessages, ReportsBoxesNeverShownAndRestoresThePreviousService) {
    Complaints complaints;
    ScriptedMessages outer(FailTest);
    {
        // The inner double goes away with its one expectation unused, so its destructor has to
        // make the single complaint counted below.
        ScriptedMessages inner(complaints.Handler());
        inner.Expect("Vuoi uscire dal programma?", MessageAnswer::Yes);
    }
    ASSERT_EQ(complaints.list.size(), 1u);
    EXPECT_NE(complaints.list[0].find("Vuoi uscire dal programma?"), std::string::npos);

    // Only works if the inner double put the outer one back when it was destroyed. Otherwise this
    // box would bypass the outer double and Shown() would stay empty.
    outer.Expect("dopo", MessageAnswer::Ok);
    Messaggi("dopo");
    EXPECT_EQ(outer.Shown().size(), 1u);
}

// No double lives in this test, so it also depends on the tests before it having removed theirs.
// The answer is Cancel where offered, else No, else Ok.
TEST(Messaggi, WithoutAServiceGivesTheCautiousAnswer) {
    EXPECT_EQ(Messaggi("x", MessageKind::Question, MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(Messaggi("x", MessageKind::Question, MessageButtons::YesNoCancel),
              MessageAnswer::Cancel);
    EXPECT_EQ(Messaggi("x", MessageKind::Question, MessageButtons::OkCancel),
              MessageAnswer::Cancel);
    EXPECT_EQ(Messaggi("x"), MessageAnswer::Ok);
}

namespace {

// Clicks the button of the shown box that bears the text.
void Click(QMessageBox& box, const QString& text) {
    // The text is compared whole, with the "&" of the accelerator, so the tables below must spell
    // it "&No" and not "No".
    for (QAbstractButton* b : box.buttons())
        if (b->text() == text) return b->click();
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Sorted, because the order of the buttons in a box follows the platform's style. The expected
// lists must be written in sorted order too: "&" comes before the letters.
QStringList ButtonTexts(QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* b : box.buttons()) texts << b->text();
    texts.sort();
    return texts;
}

} // namespace

TEST(QtMessages, ShowsTheBoxAndReturnsTheButtonPressed) {
    struct Case {
        MessageKind kind;
        MessageButtons buttons;
        QString press; // empty: the box is closed with Escape
        MessageAnswer answer;
        QStringList texts;
        QMessageBox::Icon icon;
        QString caption;
    };
    const Case cases[] = {
        {MessageKind::Information,
         MessageButtons::Ok,
         "OK",
         MessageAnswer::Ok,
         {"OK"},
         QMessageBox::Information,
         "Informazione"},
        {MessageKind::Question,
         MessageButtons::YesNo,
         "&No",
         MessageAnswer::No,
         {"&No", "&Sì"},
         QMessageBox::Question,
         "Conferma"},
        {MessageKind::Warning,
         MessageButtons::YesNoCancel,
         "&Sì",
         MessageAnswer::Yes,
         {"&No", "&Sì", "Annulla"},
         QMessageBox::Warning,
         "Attenzione"},
        {MessageKind::Error,
         MessageButtons::OkCancel,
         "",
         MessageAnswer::Cancel,
         {"Annulla", "OK"},
         QMessageBox::Critical,
         "Errore"},
    };
    platform::qt::QtMessages service;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        ScriptedDialogs dialogs(FailTest);
        // Queued before Show is called, since Show returns only once the box has been answered;
        // the lambda runs while it waits.
        dialogs.Expect<QMessageBox>([&](QMessageBox& box) {
            EXPECT_EQ(box.text(), "Riga uno\nriga due\nriga tre");
            EXPECT_EQ(box.windowTitle(), c.caption);
            EXPECT_EQ(box.icon(), c.icon);
            EXPECT_EQ(ButtonTexts(box), c.texts);
            if (c.press.isEmpty())
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                Click(box, c.press);
        });
        // The lone "\r" and the "\r\n" pair must both become one "\n", giving three lines and no
        // blank one. The empty caption makes the service pick the title from the kind.
        EXPECT_EQ(service.Show({"Riga uno\rriga due\r\nriga tre", "", c.kind, c.buttons}),
                  c.answer);
    }
}

TEST(QtMessages, KeepsTheCallersCaptionAndShowsTextLiterally) {
    platform::qt::QtMessages service;
    ScriptedDialogs dialogs(FailTest);
    dialogs.Expect<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "TALVO");
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.text(), "<b>C:\\LAVORI\\</b>");
        // Rejecting a box whose only button is OK must still give Ok, as there is no other answer
        // to return.
        box.reject();
    });
    EXPECT_EQ(service.Show(
                  {"<b>C:\\LAVORI\\</b>", "TALVO", MessageKind::Information, MessageButtons::Ok}),
              MessageAnswer::Ok);
}
