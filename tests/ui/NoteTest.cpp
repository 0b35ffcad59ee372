// The notes editor: the job's notes from the frame, the templates from the working window,
// the header switch, the leave question and the shut-down question.

#include "Banco.h"

#include "model/DriveTvl.h"
#include "ui/FormEditNote.h"

#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolButton>

namespace {

// The cast gives null both when the frame holds no notes window and when the window is of another
// type, so tests check the result before using it. Call it again after a reopening: a pointer
// taken earlier belongs to the window that was closed.
TFormEditNote* Note(Banco& b) {
    return qobject_cast<TFormEditNote*>(b.F().FormEditNote.data());
}

// Copies the file byte for byte, with no decoding and no newline conversion, so a test can compare
// the encoding and the line ends as they are on disk.
std::string Testo(const Banco& b, const std::string& relativo) {
    const auto bytes = b.albero.LeggiBytes(relativo);
    return {bytes.begin(), bytes.end()};
}

} // namespace

TEST(Note, TheJobsNotesAreEditedSavedAndReopened) {
    Banco b;
    b.AvviaFinoAlLavoro();
    ASSERT_TRUE(b.F().Note1->isEnabled());
    b.F().Note1->trigger();
    TFormEditNote* n = Note(b);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(b.F().NoteAperte);
    EXPECT_EQ(n->windowTitle(), QStringLiteral("Editor  note"));
    EXPECT_TRUE(n->btnHeader->isHidden());
    EXPECT_EQ(n->NomeFile(), DriveTvl->DIR_LAVORI + Edificio->NomeProgetto + ".NOT");
    // The three blanks before the line break must vanish, while the tab that opens the second line
    // must stay.
    n->OvcTextFileEditor1->setPlainText(QStringLiteral("Caldaia più grande   \n\triga due"));
    // Raised by hand so that the document counts as changed whatever setPlainText leaves in the
    // flag; the tests that type with keyClicks need no such line.
    n->OvcTextFileEditor1->document()->setModified(true);
    n->btnSalva->click();
    // Windows-1252, CR LF, trailing blanks dropped.
    EXPECT_EQ(Testo(b, "Lavori/" + Edificio->NomeProgetto + ".NOT"),
              "Caldaia pi\xF9 grande\r\n\triga due");
    // Leaving without further changes asks nothing.
    n->btnEsci->click();
    QApplication::processEvents();
    EXPECT_FALSE(b.F().NoteAperte);
    // The reopened text is the saved form, not the typed one: byte F9 is "ù" again, CR LF is a
    // single line feed and the trailing blanks are gone.
    b.F().Note1->trigger();
    EXPECT_EQ(Note(b)->OvcTextFileEditor1->toPlainText(),
              QStringLiteral("Caldaia più grande\n\triga due"));
}

TEST(Note, LeavingWithChangesAsks) {
    struct Caso {
        const char* nome;
        platform::MessageAnswer risposta;
        bool salvato;
    };
    // Each answer gets its own bench, so the file saved for "Sì" cannot be found by the "No" case.
    for (const Caso& c : {Caso{"Sì", platform::MessageAnswer::Yes, true},
                          Caso{"No", platform::MessageAnswer::No, false}}) {
        SCOPED_TRACE(c.nome);
        Banco b;
        b.AvviaFinoAlLavoro();
        b.F().Note1->trigger();
        TFormEditNote* n = Note(b);
        ASSERT_NE(n, nullptr);
        n->OvcTextFileEditor1->setFocus();
        QTest::keyClicks(n->OvcTextFileEditor1, QStringLiteral("nuova"));
        // The answer must be queued before the trigger, because the question comes up while the
        // command runs.
        b.messaggi.Expect("Vuoi salvare le modifiche?", c.risposta);
        n->Escidallenote1->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(b.F().NoteAperte);
        const std::string file = "Lavori/" + Edificio->NomeProgetto + ".NOT";
        // A refused save may leave no file at all, so existence is tested before reading. "Sì"
        // needs both halves true; "No" passes with the file absent or without the typed word.
        EXPECT_EQ(b.albero.Esiste(file) && Testo(b, file).find("nuova") != std::string::npos,
                  c.salvato);
    }
}

TEST(Note, TheHeaderSwitchesTemplatesSavingTheChangedOneIntoTheShippedFile) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // Kept to prove that the first switch leaves the template's bytes untouched.
    const std::string talvo = Testo(b, "Archivi/notetalv.NOT");
    ASSERT_TRUE(b.E().Defaultnote1->isEnabled());
    b.E().Defaultnote1->trigger();
    TFormEditNote* n = Note(b);
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->btnHeader->isHidden());
    // Modo counts from 1 and the tabs from 0: tab 0 is Modo 1, tab 1 is Modo 2.
    EXPECT_EQ(n->Modo, 1);
    EXPECT_EQ(n->btnHeader->currentIndex(), 0);
    // Switching without changes saves nothing.
    emit n->btnHeader->tabBarClicked(1);
    EXPECT_EQ(n->Modo, 2);
    EXPECT_EQ(Testo(b, "Archivi/notetalv.NOT"), talvo);
    // The same section: nothing.
    emit n->btnHeader->tabBarClicked(1);
    EXPECT_EQ(n->Modo, 2);
    // Back to the first template, so that the typing changes notetalv.NOT and the next switch has
    // something to save.
    emit n->btnHeader->tabBarClicked(0);
    n->OvcTextFileEditor1->moveCursor(QTextCursor::End);
    n->OvcTextFileEditor1->setFocus();
    QTest::keyClicks(n->OvcTextFileEditor1, QStringLiteral("aggiunta"));
    // Changed: saved without a question, into the shipped file whatever its letter case.
    emit n->btnHeader->tabBarClicked(1);
    EXPECT_EQ(n->Modo, 2);
    EXPECT_NE(Testo(b, "Archivi/notetalv.NOT").find("aggiunta"), std::string::npos);
    // Where letter case counts, the second spelling must not exist. Where it does not, both names
    // exist but are one file, equivalent() is true and the condition is still false.
    EXPECT_FALSE(b.albero.Esiste("Archivi/NOTEtalv.NOT") &&
                 !std::filesystem::equivalent(b.albero / "Archivi/NOTEtalv.NOT",
                                              b.albero / "Archivi/notetalv.NOT"));
}

TEST(Note, ShutDownAsksForChangedNotesFirst) {
    Banco b;
    b.AvviaFinoAlLavoro();
    b.F().Note1->trigger();
    TFormEditNote* n = Note(b);
    ASSERT_NE(n, nullptr);
    n->OvcTextFileEditor1->setFocus();
    QTest::keyClicks(n->OvcTextFileEditor1, QStringLiteral("da tenere"));
    // The save answer is queued ahead of the exit answer, the order in which the closing frame
    // asks.
    b.messaggi.Expect("Vuoi salvare le modifiche?", platform::MessageAnswer::Yes);
    b.messaggi.Expect("Vuoi uscire dal programma?", platform::MessageAnswer::No);
    EXPECT_FALSE(b.F().close());
    // The notes are on disk although the exit was then refused: saving them does not wait for the
    // second answer.
    EXPECT_NE(Testo(b, "Lavori/" + Edificio->NomeProgetto + ".NOT").find("da tenere"),
              std::string::npos);
}
