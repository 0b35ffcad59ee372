// The schematic construction editor: symbols by button, menu and key, the pipe-run
// directions and lengths, the modes, the view, and what generating and leaving build.

#include "EditorProva.h"

#include "model/DriveTvl.h"
#include "model/Impianto.h"
#include "ui/DlgApriFile.h"
#include "ui/FormDlgDGlo.h"
#include "ui/FormFlashEs.h"
#include "ui/GalleriaSchemiDlg.h"
#include "ui/SalvaDlg.h"

#include <QAction>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using platform::MessageAnswer;

namespace {

// The text of the message box shown when a plant has been built. The tests register it with
// messaggi.Expect before the click that triggers it, and the tests on leaving then check that
// Pending() is back to 0.
constexpr const char* kCostruito = "Lo schema è stato costruito.";

// The code of the last branch of the editor's current node; 0 without one.
int UltimoRamo(TFormImpianto& e) {
    // The tests of n and of empty() must come before back(), which is undefined on an empty
    // vector. The 0 lets a caller compare the code without checking for a node first.
    NodoSchema* n = e.SchemaImp->NodoCorrente;
    return n && !n->Rami.empty() ? n->Rami.back()->Codice : 0;
}

// The same reading for components. Runs and components sit in separate lists of the node, so a
// test must know which kind it added: the componente flag of its table chooses between the two
// helpers.
int UltimoComponente(TFormImpianto& e) {
    NodoSchema* n = e.SchemaImp->NodoCorrente;
    return n && !n->Componenti.empty() ? n->Componenti.back()->Codice : 0;
}

// Finds the button by its Qt object name, at any depth below the editor. The result is null for an
// unknown name and the callers use it directly, so the names in the tables must match the form
// exactly.
QToolButton* Pulsante(TFormImpianto& e, const char* nome) {
    return e.findChild<QToolButton*>(QString::fromUtf8(nome));
}

// Menu entries are QAction objects, which a search for buttons would not return, so they have
// their own lookup by object name.
QAction* Voce(TFormImpianto& e, const char* nome) {
    return e.findChild<QAction*>(QString::fromUtf8(nome));
}

} // namespace

TEST(EditorSchema, OpensOnItsOwnSchematicWithTheStartState) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // Kept before the editor opens, together with the node count, so that the checks below can
    // tell an equal copy from the same object: the pointer must differ and the count must agree.
    TC_SCHEMA* lavoro = Schema;
    const std::size_t nodi = Schema->Nodi.size();
    // Opens the editor through the menu action instead of ApriEditorSchema, so the connection of
    // the action is tested as well.
    b.E().Ristruttura1->trigger();
    QApplication::processEvents();
    TFormImpianto* e = Editor(b);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(b.F().EditorSchemaAperto);
    EXPECT_EQ(b.F().Modo, TForm1::ModoEditorSchema);
    EXPECT_TRUE(b.E().ProgettoModificato);
    EXPECT_EQ(e->windowTitle(), "costruzione dello schema dell'impianto");
    // Its own copy of the current plant's schematic, in node mode, labels off.
    EXPECT_NE(e->SchemaImp.get(), lavoro);
    EXPECT_EQ(e->SchemaImp->Nodi.size(), nodi);
    EXPECT_TRUE(e->SchemaImp->ModificaNodi);
    EXPECT_FALSE(e->SchemaImp->Etichette);
    EXPECT_TRUE(e->btnSelNodi->isChecked());
    EXPECT_TRUE(e->Media1->isChecked());
    EXPECT_TRUE(e->spdLungTROmedia->isChecked());
    // Every direction flag starts at 1, with its flag-1 glyph.
    const char* glifi[] = {"1_1_TroDown", "2_1_TroSx", "3_1_TroSx",
                           "4_1_TroDx",   "5_1_TroSx", "6_1_TroDx"};
    // A glyph name starts with the button's number and the flag: k = 0 with flag 1 gives
    // "1_1_TroDown", and DirectionsAndLengths expects "1_0_TroUp" once that flag is 0.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(e->VersoTronco[static_cast<std::size_t>(k)], 1);
        EXPECT_EQ(e->spdTRO[static_cast<std::size_t>(k)]->property("Glifo").toString(), glifi[k]);
        EXPECT_FALSE(e->spdTRO[static_cast<std::size_t>(k)]->icon().isNull());
    }
    // No outlines outside mode 2; the drawing is painted.
    EXPECT_FALSE(e->OutLineCT->isVisibleTo(e));
    // isVisibleTo(e) asks about visibility relative to the editor, so the answer does not depend
    // on whether the editor's own window is on screen.
    EXPECT_FALSE(e->OutLineCRD->isVisibleTo(e));
    EXPECT_FALSE(e->Immagine().isNull());
    // The editor's menus are in the bar; a second open does nothing.
    EXPECT_TRUE(b.MenuVisibili().contains("&Tronchi"));
    EXPECT_TRUE(b.MenuVisibili().contains("&Collettori"));
    b.F().ApriEditorSchema(0, {}, {}, 1);
    EXPECT_EQ(Editor(b), e);
    // Help while the editor is open: context 206.
    b.F().Aiuto1Click();
    // Asserted, not just expected, because back() on an empty list is undefined.
    ASSERT_FALSE(b.aiuto.Topics().empty());
    EXPECT_EQ(b.aiuto.Topics().back(), 206);
}

// Each row adds one symbol by one of the three input ways and checks the code that reaches the
// current node. The row's preparatory clicks may first change the length class or the direction
// flag.
TEST(EditorSchema, SymbolCodesByButtonMenuAndKey) {
    enum class Via { Bottone, Menu, Tasto };
    struct Case {
        const char* name;
        const char* prima; // a button clicked first, or nullptr
        bool ctrlDestro;   // Ctrl+right-click on spdTRO1 first
        Via via;
        const char* nome; // button or menu entry
        int tasto;        // with Ctrl, for Via::Tasto
        int codice;       // the code added at the current node
        bool componente;
    };
    // The run codes in the table follow 18 + button number + 6 if the flag is 1, plus 0, 12 or 24
    // for medium, large or small. So spdTRO1 gives 18 + 1 + 6 = 25 at the start, 19 after its flag
    // drops to 0, 37 when large, 31 when large with flag 0, and 49 when small. Code 55 lies above
    // this range, whose highest value is 18 + 6 + 6 + 24 = 54, and stays as it is.
    const Case cases[] = {
        {"spdTRO1 with the start flags and medium length", nullptr, false, Via::Bottone, "spdTRO1",
         0, 25, false},
        {"spdTRO1 after Ctrl+right-click", nullptr, true, Via::Bottone, "spdTRO1", 0, 19, false},
        {"spdTRO1 large", "spdLungTROgrande", false, Via::Bottone, "spdTRO1", 0, 37, false},
        {"spdTRO1 large after Ctrl+right-click", "spdLungTROgrande", true, Via::Bottone, "spdTRO1",
         0, 31, false},
        {"spdTRO1 small", "spdLungTROpiccola", false, Via::Bottone, "spdTRO1", 0, 49, false},
        {"menu 3 adds spdTRO4's code", nullptr, false, Via::Menu, "Tronco3", 0, 28, false},
        {"menu 4 adds spdTRO3's code", nullptr, false, Via::Menu, "Tronco4", 0, 27, false},
        {"55 ignores direction and length", "spdLungTROgrande", true, Via::Bottone, "SpeedButton30",
         0, 55, false},
        {"Ctrl+F1", nullptr, false, Via::Tasto, nullptr, Qt::Key_F1, 25, false},
        {"Ctrl+F10", nullptr, false, Via::Tasto, nullptr, Qt::Key_F10, 58, false},
        {"manifold A by button", nullptr, false, Via::Bottone, "btnAggiungiOggetto1", 0, 1, true},
        {"manifold T by key", nullptr, false, Via::Tasto, nullptr, Qt::Key_T, 18, true},
    };
    // A new Banco for each row, because the direction flags, the length class and the added
    // symbols would otherwise carry over and change the next row's code.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.AvviaFinoAlLavoro();
        // An empty schematic: the root node alone, nothing to overlap.
        TFormImpianto& e = ApriEditore(b, 0, 1);
        e.SchemaImp->NuovoSchema();
        ASSERT_TRUE(b.Attiva());
        // Counted before the preparatory clicks, so the checks for one more element also fail if
        // choosing a length or switching a direction adds a symbol by itself.
        const std::size_t rami = e.SchemaImp->NodoCorrente->Rami.size();
        const std::size_t componenti = e.SchemaImp->NodoCorrente->Componenti.size();
        if (c.prima) Pulsante(e, c.prima)->click();
        // Switches the first button's flag from 1 to 0 without adding a run, which is what turns
        // 25 into 19 in the table.
        if (c.ctrlDestro) QTest::mouseClick(e.spdTRO[0], Qt::RightButton, Qt::ControlModifier);
        switch (c.via) {
        case Via::Bottone:
            Pulsante(e, c.nome)->click();
            break;
        case Via::Menu:
            Voce(e, c.nome)->trigger();
            break;
        case Via::Tasto:
            // The key goes where typing would go, to the frame's focus widget. focusWidget() is
            // null when no child has the focus, and then the frame itself takes the key.
            QTest::keyClick(b.F().focusWidget() ? b.F().focusWidget() : &b.F(),
                            static_cast<Qt::Key>(c.tasto), Qt::ControlModifier);
            break;
        }
        // The size is asserted before the code is read: without it, a symbol that was never added
        // could be mistaken for an older one at the end of the list.
        if (c.componente) {
            ASSERT_EQ(e.SchemaImp->NodoCorrente->Componenti.size(), componenti + 1);
            EXPECT_EQ(UltimoComponente(e), c.codice);
        } else {
            ASSERT_EQ(e.SchemaImp->NodoCorrente->Rami.size(), rami + 1);
            EXPECT_EQ(UltimoRamo(e), c.codice);
        }
        EXPECT_TRUE(e.Modificato);
    }
}

// Goes through the whole palette, the symbol menu entries and one key in element mode. None of
// them may add a symbol or mark the schematic as changed.
TEST(EditorSchema, ElementModeAddsNothing) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormImpianto& e = ApriEditore(b, 0, 1);
    ASSERT_TRUE(b.Attiva());
    e.btnSelOggetti->click();
    EXPECT_FALSE(e.SchemaImp->ModificaNodi);
    EXPECT_TRUE(e.Evidenziatronchi1->isChecked());
    EXPECT_FALSE(e.Evidenzianodi1->isChecked());
    // These are the counters of the whole schematic, not the lists of the current node, so a
    // symbol added at another node would be noticed too.
    const std::uint16_t componenti = e.SchemaImp->ContaComponenti;
    const std::uint16_t rami = e.SchemaImp->ContaRami;
    // In Qt, click() and trigger() do nothing on a disabled button or action, so the test holds
    // whether the editor disables the symbols or ignores them.
    for (QToolButton* p : e.Tavolozza) p->click();
    for (QAction* a : e.VociSimbolo) a->trigger();
    QTest::keyClick(&b.F(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(e.SchemaImp->ContaComponenti, componenti);
    EXPECT_EQ(e.SchemaImp->ContaRami, rami);
    EXPECT_FALSE(e.Modificato);
    // Back to node mode through the menu.
    e.Evidenzianodi1->trigger();
    EXPECT_TRUE(e.btnSelNodi->isChecked());
    EXPECT_TRUE(e.SchemaImp->ModificaNodi);
}

TEST(EditorSchema, DirectionsAndLengths) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormImpianto& e = ApriEditore(b, 0, 1);
    // Only the second flag is switched, so the six flags are no longer equal and the two exchanges
    // below can show that each flag is inverted separately.
    QTest::mouseClick(e.spdTRO[1], Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(e.VersoTronco[1], 0);
    EXPECT_EQ(e.spdTRO[1]->property("Glifo").toString(), "2_0_TroDx");
    // A right click without Ctrl changes nothing.
    QTest::mouseClick(e.spdTRO[2], Qt::RightButton);
    EXPECT_EQ(e.VersoTronco[2], 1);
    // Inverts each flag instead of setting them all to one value: {1,0,1,1,1,1} becomes
    // {0,1,0,0,0,0}. The menu entry further down does the same and brings the first set back.
    e.btnScambiaVersoTronchi->click();
    EXPECT_EQ((std::array<std::uint8_t, 6>{0, 1, 0, 0, 0, 0}), e.VersoTronco);
    EXPECT_EQ(e.spdTRO[0]->property("Glifo").toString(), "1_0_TroUp");
    e.Commutadirezione1->trigger();
    EXPECT_EQ((std::array<std::uint8_t, 6>{1, 0, 1, 1, 1, 1}), e.VersoTronco);
    // The length is set once by menu and once by button, and each time the other control is
    // checked, so the two must stay in step in both directions.
    e.Grande1->trigger();
    EXPECT_EQ(e.ClasseLunghezza, 1);
    EXPECT_TRUE(e.spdLungTROgrande->isChecked());
    e.spdLungTROpiccola->click();
    EXPECT_EQ(e.ClasseLunghezza, 2);
    EXPECT_TRUE(e.Piccola1->isChecked());
    // Class 2 moves a run code by 2 * 12, so 20 becomes 44. Code 57 is above the codes that depend
    // on length and comes back unchanged.
    EXPECT_EQ(e.CodiceOggetto(20), 20 + 24);
    EXPECT_EQ(e.CodiceOggetto(57), 57);
}

TEST(EditorSchema, ZoomShowsTheScrollBarsAndCentreHidesThem) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormImpianto& e = ApriEditore(b, 1);
    EXPECT_FALSE(e.ScrollHor->isVisible());
    // Zooms until the drawing is wider than the box. The limit of 10 steps ends the loop even if
    // zooming had no effect, and the next check then reports it.
    for (int i = 0; i < 10 && e.SchemaImp->LarghezzaDisegno <= e.PaintSch->width(); ++i)
        e.btnZommInSch->click();
    EXPECT_GT(e.SchemaImp->LarghezzaDisegno, e.PaintSch->width());
    EXPECT_TRUE(e.ScrollHor->isVisible());
    EXPECT_EQ(e.ScrollHor->value(), e.PaintSch->width() / 2);
    e.Centraschema1->trigger();
    EXPECT_FALSE(e.ScrollHor->isVisible());
    EXPECT_FALSE(e.ScrollVer->isVisible());
    // Read after the centring, so that the difference measured below is only the 10 pixels of the
    // move.
    const int x = e.SchemaImp->OffsetX;
    e.Adestra1->trigger();
    EXPECT_EQ(e.SchemaImp->OffsetX, x + 10);
    e.Insu1->trigger();
    // The editor starts with labels off, so the first trigger turns them on. The caption names
    // what the next click will do: it reads "senza" while labels are shown and "con" while they
    // are hidden.
    e.Etichette1->trigger();
    EXPECT_TRUE(e.SchemaImp->Etichette);
    EXPECT_EQ(e.Etichette1->text(), "Schema senza &Etichette");
    e.Etichette1->trigger();
    EXPECT_EQ(e.Etichette1->text(), "Schema con &Etichette");
}

// Builds from the editor in three ways and checks the number of plants: the start job has one,
// mode 1 replaces it, and mode 0 adds a second.
TEST(EditorSchema, GenerateBuildsThePlantAndTheWorkingWindowShowsIt) {
    struct Case {
        const char* name;
        std::uint8_t modo;
        bool nuovoSchema; // "Nuovo schema" on gallery entry 2 first
        int impianti;     // plants afterwards
    };
    const Case cases[] = {
        {"restructure keeps the plant", 1, false, 1},
        {"a gallery schematic in mode 0 becomes a new plant", 0, false, 2},
        {"a new schematic keeps the plant it replaces", 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.AvviaFinoAlLavoro();
        TFormImpianto& e = ApriEditore(b, c.modo, 1);
        if (c.nuovoSchema) {
            // The answer is registered before the click because the gallery is modal: it opens and
            // closes inside click(), and the test gets control back only afterwards.
            b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) {
                d.TabSet->setCurrentIndex(0);
                QTest::mouseClick(d.PaintBox[2], Qt::LeftButton);
                d.btnOK->click();
            });
            e.btnNuovoSchema->click();
            EXPECT_EQ(e.SchemaImp->ContaComponenti, 2);
        }
        // A pipe run with a manifold at its end.
        e.spdTRO[0]->click();
        // Moves the current node to the far end of the run just added. Without this step the
        // manifold would go to the node where the run starts.
        e.SchemaImp->NodoFiglio();
        e.Tavolozza[0]->click();
        // Both counts are taken before generating, since the editor is gone afterwards and e must
        // no longer be used.
        const std::size_t nodi = e.SchemaImp->Nodi.size();
        const std::uint16_t componenti = e.SchemaImp->ContaComponenti;
        b.messaggi.Expect(kCostruito);
        e.btnGeneraSchema->click();
        QApplication::processEvents();
        EXPECT_EQ(Editor(b), nullptr);
        EXPECT_FALSE(b.F().EditorSchemaAperto);
        EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
        EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, c.impianti);
        // The working schematic is the one just built.
        EXPECT_EQ(Schema->Nodi.size(), nodi);
        EXPECT_EQ(Schema->ContaComponenti, componenti);
        // The plant items follow the count.
        EXPECT_EQ(b.F().Apriimpianton1->isEnabled(), c.impianti >= 2);
        EXPECT_EQ(b.F().Cancellaimpianton1->isEnabled(), c.impianti >= 2);
        EXPECT_EQ(b.E().btnAprimImpianto->isEnabled(), c.impianti >= 2);
        // This is the file that the editor's btnSalva writes, as the next test shows. It must not
        // remain once the plant is built.
        EXPECT_FALSE(b.albero.Esiste("Util/$_NONE_$. TP"));
    }
}

TEST(EditorSchema, LeavingBuildsAsThePartSaysAndAsksBeforeDroppingChanges) {
    // The job file exists once the start job is open. The second state also presses btnSalva in
    // the editor, and the third deletes the job file.
    enum class Lavoro { Salvato, Salvato_e_Salva, MaiScritto };
    struct Case {
        const char* name;
        Lavoro lavoro;
        bool modifica;
        const char* domanda;
        MessageAnswer risposta;
        bool costruito;
    };
    // A missing job file or an earlier Salva leads to building without a question. Otherwise an
    // unsaved change brings the question, and only Yes builds. Where domanda is null, risposta is
    // not used.
    const Case cases[] = {
        {"saved job, no change: nothing built, no question", Lavoro::Salvato, false, nullptr,
         MessageAnswer::Ok, false},
        {"saved job, change, No: dropped", Lavoro::Salvato, true, TFormImpianto::DomandaUscita,
         MessageAnswer::No, false},
        {"saved job, change, Yes: built as Genera", Lavoro::Salvato, true,
         TFormImpianto::DomandaUscita, MessageAnswer::Yes, true},
        {"saved job after Salva: built", Lavoro::Salvato_e_Salva, true, nullptr, MessageAnswer::Ok,
         true},
        {"job file never written: always built", Lavoro::MaiScritto, false, nullptr,
         MessageAnswer::Ok, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.AvviaFinoAlLavoro();
        TFormImpianto& e = ApriEditore(b, 1);
        const std::uint16_t prima = Schema->ContaComponenti;
        // The run is added in every row, also in those without a change, so that the schematic has
        // a new node to work on.
        e.spdTRO[0]->click();
        e.SchemaImp->NodoFiglio();
        if (c.modifica) e.Tavolozza[0]->click();
        // Adding the run has set Modificato. It is cleared by hand so that the row counts as
        // unchanged when the editor is left.
        if (!c.modifica) e.Modificato = false;
        if (c.lavoro == Lavoro::Salvato_e_Salva) {
            e.btnSalva->click();
            EXPECT_TRUE(b.albero.Esiste("Util/$_NONE_$. TP"));
        }
        // Deleted after the editor has opened and just before leaving it, so the row passes only
        // if the file is looked for at the moment of leaving.
        if (c.lavoro == Lavoro::MaiScritto) platform::RemoveFile(Edificio->FileLavoro());
        // The expectations are registered in the order in which the boxes appear: first the
        // question, then the message about the build that follows a Yes.
        if (c.domanda) b.messaggi.Expect(c.domanda, c.risposta);
        if (c.costruito) b.messaggi.Expect(kCostruito);
        e.SpeedButton25->click();
        QApplication::processEvents();
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        EXPECT_EQ(Editor(b), nullptr);
        EXPECT_FALSE(b.F().EditorSchemaAperto);
        const std::uint16_t dopo = Schema->ContaComponenti;
        // A build alone does not change this count. The row with the job never written builds, but
        // has only gained a run, which is not a component, so before and after are equal. With the
        // manifold added and the build done they differ by one.
        EXPECT_EQ(dopo != prima, c.costruito && c.modifica);
        EXPECT_FALSE(b.albero.Esiste("Util/$_NONE_$. TP"));
    }
}

// "Esci" clicked as the user clicks it, press and release through the frame's window at one
// point, with the working window's "Nuovo" beneath: the editor stays through the press, goes
// at the release, and nothing else runs (an unexpected gallery fails the test). Both with a
// plant built on leaving (a job never written: the message) and without.
TEST(EditorSchema, EsciClickedWithAWindowBeneathReturnsToTheWorkingWindowOnly) {
    for (const bool costruisce : {false, true}) {
        SCOPED_TRACE(costruisce ? "builds" : "builds nothing");
        Banco b;
        b.AvviaFinoAlLavoro();
        ASSERT_TRUE(b.Attiva());
        TFormImpianto& e = ApriEditore(b, 1);
        if (costruisce) platform::RemoveFile(Edificio->FileLavoro());
        // The keyboard focus is in the editor, not in the working window behind it: the
        // frame's next activation gives the focus back there, and a window holding it comes
        // to the front.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // isAncestorOf is false for the widget itself, so the focus on the editor is tested
        // separately.
        EXPECT_TRUE(e.isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == &e);
        {
            // Another window takes the activation and is destroyed at the end of this block. The
            // frame must then be activated again, which is the moment when a wrongly kept focus
            // would bring the working window forward.
            QWidget altra;
            altra.show();
            QApplication::setActiveWindow(&altra);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
        }
        ASSERT_TRUE(b.Attiva());
        QApplication::processEvents();
        // The events go to the native window, not to the button, so Qt itself decides which widget
        // gets the press and which the release. Sent straight to the button, the release could
        // never reach the window beneath.
        QWindow* finestra = b.F().windowHandle();
        ASSERT_NE(finestra, nullptr);
        const QPoint punto = e.SpeedButton25->mapTo(&b.F(), e.SpeedButton25->rect().center());
        // Makes sure that nothing covers the button at this point, otherwise the press would test
        // another widget.
        ASSERT_EQ(b.F().childAt(punto), e.SpeedButton25);

        QTest::mousePress(finestra, Qt::LeftButton, {}, punto);
        // Gives a close started by the press the chance to run, so the two checks below would
        // notice it.
        QApplication::processEvents();
        EXPECT_EQ(Editor(b), &e);
        EXPECT_TRUE(b.F().EditorSchemaAperto);

        // Registered only after the press, so a plant built too early would show its message while
        // none is expected.
        if (costruisce) b.messaggi.Expect(kCostruito);
        QTest::mouseRelease(finestra, Qt::LeftButton, {}, punto);
        // Called outside a running event loop, processEvents() does not carry out deleteLater()
        // requests. They are sent here so that a window closed that way is really gone before the
        // checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        EXPECT_EQ(Editor(b), nullptr);
        EXPECT_FALSE(b.F().EditorSchemaAperto);
        EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
        // The working window is in front, its "Nuovo" under the point, and it ran nothing.
        EXPECT_EQ(b.F().childAt(punto), b.E().btnNuovo);
        EXPECT_FALSE(b.E().btnNuovo->isDown());
        // One more round of events, so that a gallery opened by a queued call would be on screen
        // for the check that follows.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// The other places of the working window and the start menu that open a window act on the
// click, the release after a press on them, never on the press alone (the new window would
// take the release) nor on a release alone (one left by a window that closed above them).
TEST(EditorSchema, PanelsAndLinksThatOpenAWindowActOnTheClick) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    // A point 5 pixels beyond the right edge at half height: for the 80 by 20 link below it is
    // (85, 10). A release there after a press inside is not a click.
    const auto fuori = [](QWidget* w) { return QPoint(w->width() + 5, w->height() / 2); };

    // The global data panel: the dialog only after press and release on the panel.
    QTest::mousePress(e.Panel1, Qt::LeftButton);
    // Neither this release outside nor the lone one after it may open the dialog. No answer is
    // registered yet, so one that opened would fail the test.
    QTest::mouseRelease(e.Panel1, Qt::LeftButton, {}, fuori(e.Panel1));
    QTest::mouseRelease(e.Panel1, Qt::LeftButton);
    b.dialoghi.Expect<TFormDlgDGlo>([](TFormDlgDGlo& d) { d.CancelBtn->click(); });
    QTest::mousePress(e.Panel1, Qt::LeftButton);
    // Still pending after the press alone. The release then opens the dialog, whose answer closes
    // it with Cancel, and the count falls to 0.
    EXPECT_EQ(b.dialoghi.Pending(), 1u);
    QTest::mouseRelease(e.Panel1, Qt::LeftButton);
    EXPECT_EQ(b.dialoghi.Pending(), 0u);

    // The emitter's description on a manifold page picks an emitter the same way.
    Schema->AzzeraStati(5);
    // Selects the manifold of node 1 before MostraVideata, because lbDescriCS belongs to the
    // manifold page and that page must be the one shown.
    Schema->Seleziona(false, Schema->Nodi.at(1).get(), 1, 0);
    e.MostraVideata(true);
    int scelte = 0;
    // Stands in for the choice from the archive: it counts the requests, so the test sees exactly
    // when one is made without opening a window.
    e.ImpostaSceltaArchivio([&scelte](int, const std::string&) {
        ++scelte;
        return false;
    });
    QTest::mousePress(e.lbDescriCS, Qt::LeftButton);
    EXPECT_EQ(scelte, 0);
    QTest::mouseRelease(e.lbDescriCS, Qt::LeftButton);
    EXPECT_EQ(scelte, 1);
    QTest::mouseRelease(e.lbDescriCS, Qt::LeftButton);
    EXPECT_EQ(scelte, 1);

    // A start-menu link.
    LinkEtichetta link(QStringLiteral("Esci"));
    int clic = 0;
    QObject::connect(&link, &LinkEtichetta::clicked, [&clic] { ++clic; });
    link.resize(80, 20);
    link.show();
    // A release without a press before it, such as a window closing above the link would leave
    // behind.
    QTest::mouseRelease(&link, Qt::LeftButton);
    EXPECT_EQ(clic, 0);
    QTest::mousePress(&link, Qt::LeftButton);
    QTest::mouseRelease(&link, Qt::LeftButton, {}, fuori(&link));
    EXPECT_EQ(clic, 0);
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(clic, 1);
}

// Closes the program while the first plant of a new job exists only in the editor. The plant must
// be built before the job is saved, or the file would hold none.
TEST(EditorSchema, ShutDownWithTheEditorOpenOnANewJobBuildsItsFirstPlant) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // "&Nuovo", OK on "&GENERATORI": the unnamed job's first plant in the editor.
    b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) {
        d.TabSet->setCurrentIndex(0);
        QTest::mouseClick(d.PaintBox[1], Qt::LeftButton);
        d.btnOK->click();
    });
    b.F().Nuovo1->trigger();
    QApplication::processEvents();
    ASSERT_NE(Editor(b), nullptr);
    // The job has neither a file nor a plant yet, so leaving the editor builds without asking, as
    // in the row for a job never written.
    EXPECT_FALSE(b.EsisteLavoro("$_NONE_$.$T$"));
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 0);
    // The boxes in the order of closing: the question about leaving the program, the build of the
    // plant, then the offer to save the job that now contains it.
    b.messaggi.Expect("Vuoi uscire dal programma?", MessageAnswer::Yes);
    b.messaggi.Expect(kCostruito);
    b.messaggi.Expect("Il file non è stato salvato.\rVuoi salvarlo ora ?", MessageAnswer::Yes);
    b.dialoghi.Expect<TSalvaDlg>([](TSalvaDlg& d) {
        d.EditNuovo->setText(QStringLiteral("Nuovo1"));
        d.btnOK->click();
    });
    // Moves the test clock forward by 2000 instead of waiting for the window's time to pass.
    b.dialoghi.Expect<TFormFlashEs>([&b](TFormFlashEs&) { b.orologio.Advance(2000); });
    EXPECT_TRUE(b.F().close());
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    ASSERT_TRUE(b.EsisteLavoro("Nuovo1.TVL"));
    const auto dati = b.albero.LeggiBytes("Lavori/Nuovo1.TVL");
    // The size is asserted first because FromBytes reads a whole record. The count comes from the
    // file and not from Edificio, which shows that the plant was saved as well as built.
    ASSERT_EQ(dati.size(), DatiEdificio::Size);
    EXPECT_EQ(DatiEdificio::FromBytes(platform::Bytes(dati)).ContaImpianti, 1);
}

TEST(EditorSchema, ImportTakesAnotherPlantsSchematicWithoutItsRecords) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // Saves the start job under a name, so that the import dialog has a file to pick.
    b.dialoghi.Expect<TSalvaDlg>([](TSalvaDlg& d) {
        d.EditNuovo->setText(QStringLiteral("PROVA"));
        d.btnOK->click();
    });
    b.F().Salva1->trigger();
    {
        // Builds a second plant in the job from another library schematic. The block ends the life
        // of s before the editor opens; both calls return 0 on success.
        TC_SCHEMA s;
        ASSERT_EQ(s.Carica(1, 8, 0, ""), 0);
        ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
    }
    // Goes back to plant 1, so that plant 2, the source of the import, is not the current one.
    ASSERT_TRUE(Edificio->ApriImpianto(1));
    const std::int32_t record = Schema->Intestazione.RecordImpianto;
    // Taken with both plants already in the job, so the later + 3 counts only the records created
    // by generating the imported schematic.
    const std::uint16_t collettori = Edificio->DatiEdificio.ContaCollettori;
    TFormImpianto& e = ApriEditore(b, 1);
    ASSERT_EQ(ImpiantoCorrente, 1);
    // Cancelled: nothing changes.
    b.dialoghi.Expect<TDlgApriFile>([](TDlgApriFile& d) { d.reject(); });
    e.btnImportaSchema->click();
    EXPECT_FALSE(e.Modificato);
    b.dialoghi.Expect<TDlgApriFile>([&b](TDlgApriFile& d) {
        // QFileSystemModel reads folders in the background. The loop waits in steps of 20 ms, up
        // to 5 seconds, until the list has a row, since the file could not be selected before.
        for (int i = 0; i < 250 && d.Modello->rowCount(d.StShellListView1->rootIndex()) < 1; ++i)
            QTest::qWait(20);
        d.StShellListView1->setCurrentIndex(
            d.Modello->index(QString::fromStdString(b.Lavori("PROVA.TVL"))));
        ASSERT_EQ(d.TabSet1->count(), 2);
        // One tab for each plant of the chosen job, counted from 0, so index 1 is plant 2.
        d.TabSet1->setCurrentIndex(1);
        d.OKBtn->click();
    });
    e.Importaschema1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(ImpiantoCorrente, 1);
    EXPECT_TRUE(e.Modificato);
    // Plant 2's schematic, linked to plant 1 and to no record.
    EXPECT_EQ(e.SchemaImp->ContaComponenti, 3);
    // The drawing comes from plant 2, but the plant record is still the one noted before the
    // import, so generating replaces plant 1 and the job keeps two plants.
    EXPECT_EQ(e.SchemaImp->Intestazione.RecordImpianto, record);
    // -1 means no manifold record. Generating then creates new records instead of writing over
    // those of plant 2.
    for (const auto& n : e.SchemaImp->Nodi)
        for (const auto& c : n->Componenti) EXPECT_EQ(c->RecordCollettore, -1);
    // Generated: the same plant, with new manifold records for all three.
    b.messaggi.Expect(kCostruito);
    e.btnGeneraSchema->click();
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
    EXPECT_EQ(Edificio->DatiEdificio.ContaCollettori, collettori + 3);
    EXPECT_EQ(Schema->ContaComponenti, 3);
}

TEST(EditorSchema, MouseHighlightsSelectsAndMovesTheDrawing) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormImpianto& e = ApriEditore(b, 1);
    e.btnSelOggetti->click();
    // Sends the event directly to the drawing. bottone is the button that caused it and premuti
    // the buttons held afterwards: a move has no cause, and a release no longer lists its button
    // as held.
    const auto invia = [&](QEvent::Type tipo, QPoint p, Qt::MouseButton bottone,
                           Qt::MouseButtons premuti, Qt::KeyboardModifiers tasti = {}) {
        QMouseEvent ev(tipo, p, e.PaintSch->mapToGlobal(p), bottone, premuti, tasti);
        QApplication::sendEvent(e.PaintSch, &ev);
    };
    // The centre of the label box of the last node's first manifold.
    NodoSchema& nodo = *e.SchemaImp->Nodi.back();
    ASSERT_FALSE(nodo.Componenti.empty());
    const SimboloLibreria& s = nodo.Componenti[0]->Simbolo;
    // Looks for the first rectangle among the symbol's elements. Primo and Secondo count points
    // from 1, hence the - 1 when its two opposite corners are read.
    std::size_t k = 0;
    while (k < s.NumeroElementi && s.Elementi[k].Tipo != SimboloLibreria::Rettangolo) ++k;
    const PuntoSimbolo a = s.PuntiSchermo[s.Elementi[k].Primo - 1u];
    const PuntoSimbolo c = s.PuntiSchermo[s.Elementi[k].Secondo - 1u];
    // The midpoint of the corners, moved by the drawing's offset: corners (10, 20) and (30, 40)
    // with offset (5, 5) would give (25, 35).
    const QPoint centro((a.X + c.X) / 2 + e.SchemaImp->OffsetX,
                        (a.Y + c.Y) / 2 + e.SchemaImp->OffsetY);
    invia(QEvent::MouseMove, centro, Qt::NoButton, Qt::NoButton);
    invia(QEvent::MouseButtonPress, centro, Qt::LeftButton, Qt::LeftButton);
    invia(QEvent::MouseButtonRelease, centro, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(e.SchemaImp->TipoSelezione, TC_SCHEMA_BASE::SelezioneComponente);
    EXPECT_EQ(e.SchemaImp->NodoSelezionato, &nodo);
    // IndiceComponente counts from 1, so 1 stands for Componenti[0].
    EXPECT_EQ(e.SchemaImp->IndiceComponente, 1);
    // Ctrl with the left button drags the drawing.
    const int x = e.SchemaImp->OffsetX;
    const int y = e.SchemaImp->OffsetY;
    const QPoint da(20, 20);
    invia(QEvent::MouseButtonPress, da, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    invia(QEvent::MouseMove, da + QPoint(30, 15), Qt::NoButton, Qt::LeftButton,
          Qt::ControlModifier);
    invia(QEvent::MouseButtonRelease, da + QPoint(30, 15), Qt::LeftButton, Qt::NoButton,
          Qt::ControlModifier);
    EXPECT_EQ(e.SchemaImp->OffsetX, x + 30);
    EXPECT_EQ(e.SchemaImp->OffsetY, y + 15);
    // The press with Ctrl only starts the drag, so the manifold selected before is still selected.
    EXPECT_EQ(e.SchemaImp->NodoSelezionato, &nodo);
}
