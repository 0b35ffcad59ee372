// The frame's "&BaseDati" items: the archive window and the catalogue window as its child
// windows, over the shipped archives and catalogue.

#include "Banco.h"

#include "materials/forms/FormCorpiCS.h"
#include "materials/forms/FormTOR.h"
#include "model/AltroMat.h"
#include "ui/FormFlashEs.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

using platform::MessageAnswer;

namespace {

// The frame on the working window, with the shipped archives and catalogue.
void Avvia(Banco& b) {
    for (const char* nome : {"CORPISCA.ELE", "CORPISCA.PIA", "CORPISCA.VEN", "ALTRIMAT.TU",
                             "ALTRIMAT.IS", "ALTRIMAT.CA", "ALTRIMAT.PO", "ALTRIMAT.OP",
                             "ALTRIMAT.VA", "ASSOCIA.TRB", "OTL.TRB", "DESCRI.TRB", "TAGLIE.TRB"})
        b.albero.ScriviBytes(
            std::string("Archivi/") + nome,
            platform::ReadWholeFile(std::string(TALVO_WORKTREE_DIR) + "Archivi/" + nome));
    b.AvviaFinoAlLavoro();
}

QAction* Voce(Banco& b, const char* nome) {
    return b.F().findChild<QAction*>(QString::fromUtf8(nome));
}

TFormCorpiCS* Archivio(Banco& b) {
    return qobject_cast<TFormCorpiCS*>(b.F().FormCorpiCS.data());
}
TFormTOR* Catalogo(Banco& b) {
    return qobject_cast<TFormTOR*>(b.F().FormTOR.data());
}
QWidget* InPrimoPiano(Banco& b) {
    QMdiSubWindow* sub = b.F().AreaMdi->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}
void Rilascia() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(Materiali, ArchiveAndCatalogueItemsOpenSwitchAndReplaceTheirWindows) {
    Banco b;
    Avvia(b);
    TForm1& f = b.F();
    EXPECT_TRUE(f.MaterialiTORBELLO1->isEnabled());
    for (QAction* a : f.Archivi) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

    Voce(b, "Pompe1")->trigger();
    TFormCorpiCS* archivio = Archivio(b);
    ASSERT_NE(archivio, nullptr);
    EXPECT_TRUE(f.ArchivioAperto);
    EXPECT_EQ(f.Modo, TForm1::ModoArchivio);
    EXPECT_EQ(archivio->Archivio, 106);
    EXPECT_EQ(archivio->Tag, 0);
    EXPECT_EQ(InPrimoPiano(b), archivio);
    EXPECT_TRUE(archivio->isVisible());
    EXPECT_FALSE(archivio->isWindow());
    EXPECT_TRUE(b.F().AreaMdi->currentSubWindow()->isMaximized());
    EXPECT_GT(archivio->OvcTable1->rowCount(), 2);
    // The archive's menus take the place of the frame's "&File".
    EXPECT_EQ(b.MenuVisibili(), (QStringList{"&File", "&Visualizza", "&BaseDati", "?"}));
    EXPECT_FALSE(f.menuBar()->actions().contains(f.File1->menuAction()));

    // Another archive item switches the open window.
    Voce(b, "Radiatori1")->trigger();
    EXPECT_EQ(Archivio(b), archivio);
    EXPECT_EQ(archivio->Archivio, 100);
    EXPECT_TRUE(archivio->btnArchivi[0]->isChecked());

    // The catalogue replaces the archive and hides its own item while open.
    f.MaterialiTORBELLO1->trigger();
    Rilascia();
    EXPECT_EQ(Archivio(b), nullptr);
    EXPECT_FALSE(f.ArchivioAperto);
    TFormTOR* catalogo = Catalogo(b);
    ASSERT_NE(catalogo, nullptr);
    EXPECT_TRUE(f.CatalogoAperto);
    EXPECT_EQ(f.Modo, TForm1::ModoCatalogo);
    EXPECT_FALSE(f.MaterialiTORBELLO1->isVisible());
    EXPECT_EQ(InPrimoPiano(b), catalogo);
    EXPECT_EQ(b.MenuVisibili(),
              (QStringList{"&File", "&Visualizza", "&Indice", "&BaseDati", "&Documenti", "?"}));
    // A chapter shows its sizes.
    catalogo->VaiANodo(1);
    EXPECT_GT(catalogo->Outline1->topLevelItemCount(), 0);
    catalogo->VaiANodo(3);
    EXPECT_GT(catalogo->OvcTable1->rowCount(), 0);

    // An archive item replaces the catalogue.
    Voce(b, "Caldaie1")->trigger();
    Rilascia();
    EXPECT_EQ(Catalogo(b), nullptr);
    EXPECT_FALSE(f.CatalogoAperto);
    EXPECT_TRUE(f.MaterialiTORBELLO1->isVisible());
    ASSERT_NE(Archivio(b), nullptr);
    EXPECT_EQ(Archivio(b)->Archivio, 105);
    EXPECT_EQ(f.Modo, TForm1::ModoArchivio);

    // Leaving the archive: the working window is in front again.
    Archivio(b)->Ritornaedificio1->trigger();
    Rilascia();
    EXPECT_EQ(Archivio(b), nullptr);
    EXPECT_FALSE(f.ArchivioAperto);
    EXPECT_EQ(f.Modo, TForm1::ModoElabora);
    EXPECT_EQ(InPrimoPiano(b), f.FormElabora);
    EXPECT_TRUE(b.MenuVisibili().contains(QStringLiteral("&Modifica")) ||
                f.menuBar()->actions().contains(f.File1->menuAction()));

    // Leaving the catalogue shows its item again.
    f.MaterialiTORBELLO1->trigger();
    Catalogo(b)->Esci1->trigger();
    Rilascia();
    EXPECT_FALSE(f.CatalogoAperto);
    EXPECT_TRUE(f.MaterialiTORBELLO1->isVisible());
    EXPECT_EQ(f.Modo, TForm1::ModoElabora);

    // F1 with the archive open asks for its topic.
    Voce(b, "Opere1")->trigger();
    f.Aiuto1Click();
    EXPECT_EQ(b.aiuto.Topics(), std::vector<int>{202});
}

TEST(Materiali, LeavingTheProgramAsksAboutTheArchivesEdits) {
    Banco b;
    Avvia(b);
    Voce(b, "Altrimateriali1")->trigger();
    TFormCorpiCS* archivio = Archivio(b);
    ASSERT_NE(archivio, nullptr);
    archivio->btnScheda->click();
    archivio->Memo1->setPlainText(QStringLiteral("Materiale corretto"));

    // "No" to the exit question keeps everything as it is.
    b.messaggi.Expect("Vuoi uscire dal programma?", MessageAnswer::No);
    EXPECT_FALSE(b.F().close());
    EXPECT_TRUE(archivio->PaginaModificata());

    b.messaggi.Expect("Vuoi uscire dal programma?", MessageAnswer::Yes);
    b.messaggi.Expect("Vuoi salvare le modifiche?", MessageAnswer::Yes);
    b.dialoghi.Expect<TFormFlashEs>([&b](TFormFlashEs&) { b.orologio.Advance(2000); });
    EXPECT_TRUE(b.F().close());
    const std::vector<std::uint8_t> file = b.albero.LeggiBytes("Archivi/ALTRIMAT.VA");
    ASSERT_GE(file.size(), 192u);
    EXPECT_EQ(RecAltroMat::FromBytes(
                  platform::Bytes(std::vector<std::uint8_t>(file.begin(), file.begin() + 192)))
                  .Descrizione(),
              "Materiale corretto");
}
