// The frame: title, menu merging and short-cut keys of the active child only, help by
// context, the status bar, the clipboard reset and the reload of the schematic.

#include "Banco.h"

#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/Impianto.h"
#include "platform/TempDir.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>

namespace {

// A child window with one menu to merge, holding a short-cut key the working window also has.
class FiglioProva : public QWidget, public MenuFiglio {
public:
    // The group decides where the menu lands in the bar: with 4 it comes between "&BaseDati" and
    // "?". The menu is a Qt child of this widget and is deleted with it.
    explicit FiglioProva(int gruppo) : gruppo_(gruppo) {
        menu_ = new QMenu(QStringLiteral("&Prova"), this);
        azione_ = menu_->addAction(QStringLiteral("Avanti"));
        // The key is the one the working window uses for its walk, so a press shows which of the
        // two windows answers.
        azione_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
        connect(azione_, &QAction::triggered, this, [this] { ++Scatti; });
    }
    // Hands out a plain pointer: the menu still belongs to this widget and must not be used once
    // the widget is gone.
    std::vector<MenuGruppo> MenuDaFondere() const override { return {{menu_, gruppo_}}; }
    // Counts how often the item fired, by key or by click.
    int Scatti = 0;

private:
    int gruppo_;
    QMenu* menu_;
    QAction* azione_;
};

} // namespace

TEST(Cornice, TitleByJobStateNameAndPlants) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // Each row sets the job's state by hand. The number appears only with more than one plant and
    // shows the current one in three digits: 4 plants with the third current give "003", while 0
    // or 1 plants give none.
    struct Case {
        std::uint8_t modo;
        const char* nome;
        std::uint16_t impianti;
        std::uint16_t corrente;
        std::uint8_t tipoImpianto;
        const char* titolo;
    };
    // In state 255 the title shows "<senza nome>" and the stored name does not appear. The type of
    // plant has no effect on the title; it is there for the ring items checked at the end of the
    // loop.
    const Case cases[] = {
        {255, "$_NONE_$", 1, 1, 0, "[<senza nome>] TALVO-5"},
        {255, "$_NONE_$", 0, 1, 0, "[<senza nome>] TALVO-5"},
        {255, "$_NONE_$", 4, 3, 1, "[<senza nome> - 003] TALVO-5"},
        {0, "Villa Rossi", 1, 1, 0, "[Villa Rossi] TALVO-5"},
        {2, "Villa Rossi", 4, 3, 0, "[Villa Rossi - 003] TALVO-5"},
        {2, "Condominio", 12, 12, 1, "[Condominio - 012] TALVO-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titolo);
        // The title is built from these shared objects, so all of them must be set before
        // AggiornaTitolo is called.
        Edificio->ModoProgetto = c.modo;
        Edificio->NomeProgetto = c.nome;
        Edificio->DatiEdificio.ContaImpianti = c.impianti;
        Edificio->DatiEdificio.TipoImpianto = c.tipoImpianto;
        ImpiantoCorrente = c.corrente;
        b.F().AggiornaTitolo();
        EXPECT_EQ(b.F().Caption(), c.titolo);
        EXPECT_EQ(b.F().windowTitle(), c.titolo);
        // The ring items of the working window show for ring-manifold jobs only.
        for (QAction* a : {b.E().SeparatoreAnelli, b.E().InserisciNuovoAnello1,
                           b.E().AccodaNuovoAnello1, b.E().CancellaAnello1})
            EXPECT_EQ(a->isVisible(), c.tipoImpianto == 1);
    }
}

TEST(Cornice, MenusMergeByGroupIndex) {
    QMenu f("F"), b("B"), a("A"), m("M"), c("C"), r("R"), s("S"), o("O"), x("X");
    // The gaps between 0, 3 and 7 leave room for a child's menus: groups 1 and 2 go before b,
    // groups 4 to 6 between b and a.
    const std::vector<MenuGruppo> cornice = {{&f, 0}, {&b, 3}, {&a, 7}};
    struct Case {
        const char* name;
        std::vector<MenuGruppo> figlio;
        std::vector<QMenu*> barra;
    };
    // Menus are ordered by group, whatever order they are given in, and two of the same child in
    // one group keep their order, as r and s in 5. When child and frame share a group the child's
    // menu replaces the frame's: x in 3 takes the place of b.
    const Case cases[] = {
        {"no child", {}, {&f, &b, &a}},
        {"the working window",
         {{&m, 1}, {&c, 4}, {&r, 5}, {&s, 5}, {&o, 6}},
         {&f, &m, &b, &c, &r, &s, &o, &a}},
        {"a child's menu of the frame's group takes its place", {{&x, 3}}, {&f, &x, &a}},
        {"given out of order", {{&o, 6}, {&m, 1}}, {&f, &m, &b, &o, &a}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The bars are compared by menu pointer, so the titles play no part.
        EXPECT_EQ(FondiMenu(cornice, k.figlio), k.barra);
    }
}

TEST(Cornice, OnlyTheActiveChildsMenusAndKeysAnswer) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // Short-cut keys are answered only in an active window, so the test stops here if the frame
    // cannot become active.
    ASSERT_TRUE(b.Attiva());
    EXPECT_EQ(b.MenuVisibili(), (QStringList{"&File", "&Modifica", "&BaseDati", "&Calcola",
                                             "&Revisione", "&Schema", "&Opzioni", "?"}));

    auto* figlio = new FiglioProva(4);
    QMdiSubWindow* sub = b.F().MostraFiglio(figlio);
    ASSERT_EQ(b.F().AreaMdi->activeSubWindow(), sub);
    EXPECT_EQ(b.MenuVisibili(), (QStringList{"&File", "&BaseDati", "&Prova", "?"}));
    // The key goes to the frame, not to the child. The counter rises to 1 and the schematic's
    // selection stays on the node, so the working window's item with the same key kept silent.
    QTest::keyClick(&b.F(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(figlio->Scatti, 1);
    EXPECT_EQ(Schema->TipoSelezione, TC_SCHEMA_BASE::SelezioneNodo);

    // Back to the working window: its walk answers the key, the other child's item does not.
    bool aperto = true;
    // The flag is passed by reference and cleared by the call. The second argument tells whether
    // the child had hidden the "&BaseDati" menu; here it had not.
    b.F().FiglioChiuso(aperto, false);
    EXPECT_FALSE(aperto);
    EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
    ASSERT_EQ(b.F().AreaMdi->activeSubWindow()->widget(), &b.E());
    EXPECT_EQ(b.MenuVisibili(), (QStringList{"&File", "&Modifica", "&BaseDati", "&Calcola",
                                             "&Revisione", "&Schema", "&Opzioni", "?"}));
    QTest::keyClick(&b.F(), Qt::Key_PageUp, Qt::ControlModifier);
    // The counter stays at 1 while the selection moves from node to branch: the same key now
    // reaches the working window alone.
    EXPECT_EQ(figlio->Scatti, 1);
    EXPECT_EQ(Schema->TipoSelezione, TC_SCHEMA_BASE::SelezioneRamo);
}

TEST(Cornice, ALeavingChildShowsBaseDatiAgainWhenItHadHiddenIt) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // The menu must be visible after both rounds: in the first it was never hidden, in the second
    // the call has to show it again.
    for (const bool nascondeva : {false, true}) {
        SCOPED_TRACE(nascondeva);
        b.F().Modo = TForm1::ModoNote;
        b.F().NoteAperte = true;
        if (nascondeva) b.F().BaseDati1->menuAction()->setVisible(false);
        b.F().FiglioChiuso(b.F().NoteAperte, nascondeva);
        EXPECT_FALSE(b.F().NoteAperte);
        EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
        EXPECT_TRUE(b.F().BaseDati1->menuAction()->isVisible());
    }
}

TEST(Cornice, HelpOpensTheContextsOfTheWindowsInFront) {
    struct Case {
        const char* name;
        std::uint8_t modo;
        // Pointers to the frame's "open" flags, so a row can list the windows it pretends are open
        // without creating them.
        std::vector<bool TForm1::*> aperti;
        std::vector<int> contesti;
    };
    // One press of F1 opens a topic for each flag set: two flags give two topics, eight give
    // eight. With none set the mode decides: 0 gives topic 205 and 255 gives nothing.
    const Case cases[] = {
        {"working window", 0, {}, {205}},
        {"preview over the archive",
         6,
         {&TForm1::ArchivioAperto, &TForm1::AnteprimaAperta},
         {202, 207}},
        {"every child in its order",
         6,
         {&TForm1::Disegno2DAperto, &TForm1::DistintaAperta, &TForm1::NoteAperte,
          &TForm1::AnteprimaAperta, &TForm1::DettaglioAperto, &TForm1::EditorSchemaAperto,
          &TForm1::CatalogoAperto, &TForm1::ArchivioAperto},
         {202, 201, 206, 200, 207, 204, 203, 500}},
        {"before the working window", 255, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench per row starts with no flags set and an empty list of topics.
        Banco b;
        b.AvviaFinoAlLavoro();
        ASSERT_TRUE(b.Attiva());
        b.F().Modo = c.modo;
        for (bool TForm1::*flag : c.aperti) b.F().*flag = true;
        QTest::keyClick(&b.F(), Qt::Key_F1);
        EXPECT_EQ(b.aiuto.Topics(), c.contesti);
    }
    // The summary item is tried on a bench of its own, so that its topic 1 is the only one
    // recorded.
    Banco b;
    b.AvviaFinoAlLavoro();
    b.F().Sommario1->trigger();
    EXPECT_EQ(b.aiuto.Topics(), std::vector<int>{1});
}

TEST(Cornice, StatusBarPanelUnderAClick) {
    // Panels are numbered from 1, and 0 means that none was hit. The right edge belongs to the
    // panel: 140 is still in the first and 141 in the second, 1020 is the last point of the tenth
    // and 1021 is outside.
    const auto pannelli = TForm1::PannelliPianta();
    struct Case {
        int x;
        int pannello;
    };
    for (const Case c :
         {Case{0, 1}, Case{139, 1}, Case{140, 1}, Case{141, 2}, Case{240, 2}, Case{241, 3},
          Case{320, 3}, Case{335, 4}, Case{1019, 10}, Case{1020, 10}, Case{1021, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(BarraStato::PannelloInX(pannelli, c.x), c.pannello);
    }
    // Panels past the tenth are not looked at.
    auto undici = pannelli;
    undici.push_back({100, QStringLiteral("undicesimo")});
    EXPECT_EQ(BarraStato::PannelloInX(undici, 1030), 0);

    Banco b;
    b.AvviaFinoAlLavoro();
    BarraStato& barra = *b.F().PanelBottom;
    // Simple text mode has to be off for the bar to work with its panels.
    barra.ImpostaTestoSemplice(false);
    barra.ImpostaPannelli(pannelli);
    std::vector<std::pair<int, int>> chiamate;
    // Stands in for the plan editor's command: it records the panel and the step, and the text it
    // returns becomes the panel's new text.
    b.F().ComandoPannello = [&](int pannello, int passo) {
        chiamate.emplace_back(pannello, passo);
        return QStringLiteral("nuovo %1").arg(pannello);
    };
    // With the plan editor closed a click does nothing.
    QTest::mouseClick(&barra, Qt::LeftButton, {}, QPoint(130, 5));
    EXPECT_TRUE(chiamate.empty());
    b.F().Disegno2DAperto = true;
    // A left click steps by 1 and a right click by -1: 250 falls in panel 3 and 325 in panel 4.
    // The third click, at 1030, is past the last panel and makes no call.
    QTest::mouseClick(&barra, Qt::LeftButton, {}, QPoint(250, 5));
    QTest::mouseClick(&barra, Qt::RightButton, {}, QPoint(325, 5));
    QTest::mouseClick(&barra, Qt::LeftButton, {}, QPoint(1030, 5));
    EXPECT_EQ(chiamate, (std::vector<std::pair<int, int>>{{3, 1}, {4, -1}}));
    // Pannelli() counts from 0 and the command from 1, so panel 3 is entry 2.
    EXPECT_EQ(barra.Pannelli()[2].Testo, "nuovo 3");
    EXPECT_EQ(barra.Pannelli()[3].Testo, "nuovo 4");
    EXPECT_EQ(barra.Pannelli()[0].Testo, "MUOVI IMP: solo attivo");
}

TEST(Cornice, TheLongHintOfAToolButtonGoesToTheStatusBar) {
    Banco b;
    b.AvviaFinoAlLavoro();
    struct Case {
        QToolButton* TFormElabora::*bottone;
        const char* breve;
        const char* barra;
    };
    // The tool tip shows the short text and the bar the long one, with a space in front. In the
    // last row both are the same words.
    const Case cases[] = {
        {&TFormElabora::BtnSuccSchema, "succ. elemento", " successivo elemento dello schema"},
        {&TFormElabora::btnCalcola, "calcola", " calcolo dei dati della videata corrente"},
        {&TFormElabora::btnAprimImpianto, "apri impianto", " apri impianto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breve);
        QToolButton* bottone = b.E().*c.bottone;
        EXPECT_EQ(bottone->toolTip(), c.breve);
        // The Enter event is sent directly, so the mouse need not move. sendEvent returns after
        // delivery, which is why the event can live on the stack.
        QEvent entra(QEvent::Enter);
        QApplication::sendEvent(bottone, &entra);
        EXPECT_EQ(b.F().PanelBottom->Testo(), c.barra);
    }
}

TEST(Cornice, ClipboardResetByPlantType) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // Only the copy that belongs to the current plant type is dropped: type 0 sets the first index
    // to -1 and leaves 5 in the other, type 1 leaves 4 and clears the second. The menu items go
    // off in both cases.
    for (const std::uint8_t tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        // Set again in each round, since the round before has cleared one index and disabled the
        // items.
        Collettore->CollettoreCopiato = 4;
        ColAnello->CollettoreCopiato = 5;
        b.E().Copiacollettore1->setEnabled(true);
        b.E().Incollacollettore1->setEnabled(true);
        Edificio->DatiEdificio.TipoImpianto = tipo;
        b.F().AzzeraAppunti();
        EXPECT_EQ(Collettore->CollettoreCopiato, tipo == 0 ? -1 : 4);
        EXPECT_EQ(ColAnello->CollettoreCopiato, tipo == 1 ? -1 : 5);
        EXPECT_FALSE(b.E().Copiacollettore1->isEnabled());
        EXPECT_FALSE(b.E().Incollacollettore1->isEnabled());
    }
}

TEST(Cornice, ReloadingTheSchematicShowsItFromItsFirstElement) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // The current plant's schematic: entry 2 of the library, written to a file of its own.
    TempDir cartella;
    // The block below ends the life of the helper schematic once it is saved, so the reload works
    // from the file alone.
    const std::string file = cartella / "impianto.sci";
    {
        TC_SCHEMA_BASE altro;
        altro.Carica(1, 2, 0, "");
        altro.Salva(file);
    }
    // This hook is static and its lambda holds file by reference, so it must be cleared before the
    // test ends, as is done right after the reload. Left set, it would point later tests to a
    // string that no longer exists.
    TC_SCHEMA_BASE::SchemaImpiantoCorrente = [&] {
        return TC_SCHEMA_BASE::PosizioneSchema{file, 0};
    };
    // Moves off the first element, otherwise the return to it could not be seen.
    b.E().Successivoelemento1->trigger();
    // A deep copy, so that redrawing the window's image cannot change the picture kept for the
    // comparison.
    const QImage prima = b.E().Bitmap().copy();
    b.F().RicaricaSchema();
    TC_SCHEMA_BASE::SchemaImpiantoCorrente = nullptr;

    EXPECT_EQ(Schema->ContaComponenti, 2);
    EXPECT_EQ(Schema->TipoSelezione, TC_SCHEMA_BASE::SelezioneNodo);
    // The first element is selected again and its page is in front, which shows that the reload
    // reset the walk as well as the drawing.
    EXPECT_EQ(Schema->Intestazione.Simbolo.Selezionato, 1);
    EXPECT_EQ(b.E().nbk1->currentWidget()->objectName(), "Caldaia");
    EXPECT_NE(b.E().Bitmap(), prima);
    EXPECT_EQ(b.F().Caption(), "[<senza nome>] TALVO-5");
}
