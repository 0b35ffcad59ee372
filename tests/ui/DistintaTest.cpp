// The working window's bill commands and the bill editor as the frame's child window, over
// the shipped archives and catalogue.

#include "Banco.h"

#include "materials/Distinta.h"
#include "materials/forms/DistintaDlg.h"
#include "materials/forms/FormCorpiCS.h"
#include "materials/forms/FormDistinta.h"
#include "materials/forms/FormTOR.h"
#include "model/DriveTvl.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TabellaRecord.h"
#include "reports/ScrittoriStampa.h"
#include "reports/forms/FormAnteprima.h"
#include "reports/forms/FormDlgStampa.h"
#include "ui/FormFlashEs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

using platform::MessageAnswer;

namespace {

// A named job on schematic 7 of the library, with the shipped archives and catalogue.
void Avvia(Banco& b) {
    // The archives are in the bench's tree before the program starts below; nome completes both
    // the source path in the worktree and the target path under Archivi/.
    for (const char* nome : {"ASSOCIA.TRB", "OTL.TRB", "DESCRI.TRB", "TAGLIE.TRB"})
        b.albero.ScriviBytes(
            std::string("Archivi/") + nome,
            platform::ReadWholeFile(std::string(TALVO_WORKTREE_DIR) + "Archivi/" + nome));
    b.AvviaFinoAlLavoro();
    // The name is the stem of the bill file the tests look for: plant 1 of the job CASA has its
    // bill in Lavori/CASA.001.
    b.F().CreaProgetto(7, {}, "CASA", 4);
    b.E().ForzaAggiornamento = true;
    b.E().MostraVideata(false);
}

// The options dialog answered with OK, on the given bill (0 global, 1 the plant).
void Opzioni(Banco& b, int scelta, int modo = 0) {
    // This only queues the answer: the lambda runs when a later command opens the dialog, after
    // this function has returned. So the call must come before the trigger, and both arguments are
    // captured by value.
    b.dialoghi.Expect<TDistintaDlg>([scelta, modo](TDistintaDlg& d) {
        EXPECT_EQ(d.windowTitle(), modo == 0 ? QStringLiteral("Genera distinta")
                                             : QStringLiteral("Revisione distinta"));
        // When the group is disabled the dialog keeps its own choice and scelta has no effect.
        if (d.radDistinta->isEnabled()) d.radDistinta->Button(scelta)->click();
        d.OKBtn->click();
    });
}

TFormDistinta* Distinta(Banco& b) {
    // Gives null when the frame holds no bill editor. The pointer has to be fetched again after
    // each command that closes or replaces the editor.
    return qobject_cast<TFormDistinta*>(b.F().FormDistinta.data());
}
int FinestreDistinta(Banco& b) {
    // A window left for deferred deletion stays in the area's list until that event is delivered,
    // and no event loop runs here to do it. Without this line an editor already left could still
    // be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int n = 0;
    for (QMdiSubWindow* s : b.F().AreaMdi->subWindowList())
        if (qobject_cast<TFormDistinta*>(s->widget())) ++n;
    return n;
}
QString Cella(TFormDistinta& d, int r, int c) {
    // Reads the model and not the painted table; row 0 is the first row of the bill.
    return d.OvcTable1->Modello().index(r, c).data().toString();
}

} // namespace

TEST(Distinta, TheBillCommandBuildsThePlantsBillAndShowsItsRows) {
    Banco b;
    Avvia(b);
    TFormElabora& e = b.E();
    for (QAction* a : {e.mnuCalcolaDst, e.mnuRevDstImpianto, e.Distintapersonale1})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(e.btnDistinta->isEnabled());
    ASSERT_EQ(ImpiantoCorrente, 1);

    Opzioni(b, 1);
    e.mnuCalcolaDst->trigger();
    // The build writes the file itself: nothing has been saved from the editor at this point.
    ASSERT_TRUE(b.EsisteLavoro("CASA.001"));
    TFormDistinta* d = Distinta(b);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(b.F().Modo, TForm1::ModoDistinta);
    EXPECT_TRUE(b.F().DistintaAperta);
    // The global points at the editor's own bill object, not at a copy.
    EXPECT_EQ(DistintaCorrente, d->Distinta());
    EXPECT_EQ(ImpiantoCorrente, 1);
    EXPECT_TRUE(b.F().AreaMdi->currentSubWindow()->isMaximized());
    EXPECT_EQ(b.F().AreaMdi->currentSubWindow()->widget(), d);
    EXPECT_EQ(b.MenuVisibili(),
              (QStringList{"&File", "&Modifica", "M&ateriali", "&BaseDati", "?"}));
    // The rows shown are those of the file.
    T_DISTINTA letta(1, false);
    // letta is a second object filled from the disk, so the comparison does not just read the
    // editor's rows back.
    ASSERT_TRUE(letta.Carica());
    // With an empty bill the loop below would check nothing and still pass.
    ASSERT_GT(letta.Righe.size(), 0u);
    ASSERT_EQ(d->OvcTable1->Modello().rowCount(), static_cast<int>(letta.Righe.size()));
    for (std::size_t r = 0; r < letta.Righe.size(); ++r)
        EXPECT_EQ(Cella(*d, static_cast<int>(r), TFormDistinta::ColCodice).toStdString(),
                  letta.Righe[r].Codice);
    // The bill printer is part of the program: the print item is offered.
    EXPECT_TRUE(d->Stampa1->isEnabled());

    // F1 opens the bill's help.
    b.F().Aiuto1Click();
    EXPECT_EQ(b.aiuto.Topics().back(), 203);

    // Leaving gives the working window back.
    d->Esci1->trigger();
    EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
    EXPECT_FALSE(b.F().DistintaAperta);
    // The bill belonged to the editor just left, so the global must not go on pointing at it.
    EXPECT_EQ(DistintaCorrente, nullptr);
    // The count also delivers the deferred deletion, so the current sub-window checked next is the
    // one left after the editor is gone.
    EXPECT_EQ(FinestreDistinta(b), 0);
    EXPECT_EQ(b.F().AreaMdi->currentSubWindow()->widget(), &e);
}

TEST(Distinta, RowsPickedFromTheArchivesAndTheCatalogueAreSavedAndRevised) {
    Banco b;
    Avvia(b);
    Opzioni(b, 1);
    b.E().mnuCalcolaDst->trigger();
    TFormDistinta* d = Distinta(b);
    ASSERT_NE(d, nullptr);
    // The number of rows built depends on the archives and the catalogue, so later counts are
    // taken relative to this one.
    const int righe = d->OvcTable1->Modello().rowCount();

    // "&Altri materiali": the archive window offers every archive; the third pipe is taken.
    d->OvcTable1->ImpostaCella(0, 1);
    b.dialoghi.Expect<TFormCorpiCS>([](TFormCorpiCS& f) {
        // The frame's archive commands open this same window class; the tag tells that it was
        // opened here for picking.
        EXPECT_EQ(f.Tag, TFormCorpiCS::TagScelta);
        f.CommutaArchivio(103);
        // The third pipe is on table row 3 + 1 = 4, not 3; the code TU03 expected below shows that
        // the right one was taken.
        f.OvcTable1->setCurrentCell(3 + 1, 0);
        f.Riporta1->trigger();
    });
    d->AltriMateriali1->trigger();
    ASSERT_EQ(d->OvcTable1->Modello().rowCount(), righe + 1);
    // The picked row goes in at the current row, 0, and pushes the others down.
    EXPECT_EQ(Cella(*d, 0, TFormDistinta::ColCodice), QStringLiteral("TU03"));

    // The catalogue: the first size of the first node that has sizes.
    std::string codice;
    // codice is filled while the dialog is open, which is before the trigger below returns, so
    // capturing it by reference is enough.
    b.dialoghi.Expect<TFormTOR>([&codice](TFormTOR& f) {
        // Selecting a node changes what Taglie() returns, so the loop stops at the first node with
        // sizes. The bound on n makes a catalogue without sizes end at the assertion instead of
        // looping on.
        for (int n = 1; n < f.NumeroNodi() && f.Taglie().empty(); ++n)
            f.Outline1->setCurrentItem(f.Voce(n));
        ASSERT_FALSE(f.Taglie().empty());
        codice = f.Taglie()[0].Codice;
        // Row 0 is the size whose code was read just above.
        f.OvcTable1->setCurrentCell(0, TFormTOR::ColCodice);
        f.btnRiporta->click();
    });
    d->ArchivioTorbello1->trigger();
    ASSERT_EQ(d->OvcTable1->Modello().rowCount(), righe + 2);
    EXPECT_EQ(Cella(*d, 0, TFormDistinta::ColCodice).toStdString(), codice);
    EXPECT_TRUE(d->Modificato());

    // "&Salva", leave, and "&Revisione" shows them again from the file.
    d->Salva1->trigger();
    // The rows are saved by now, so leaving asks nothing and no message answer is queued.
    d->Esci1->trigger();
    Opzioni(b, 1, 1);
    b.E().mnuRevDstImpianto->trigger();
    // The old pointer belonged to the editor that was left; the revision opens a new one.
    d = Distinta(b);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->OvcTable1->Modello().rowCount(), righe + 2);
    // The file keeps the order of the table: the catalogue size, picked last, is on row 0 and the
    // pipe it pushed down is on row 1.
    EXPECT_EQ(Cella(*d, 0, TFormDistinta::ColCodice).toStdString(), codice);
    EXPECT_EQ(Cella(*d, 1, TFormDistinta::ColCodice), QStringLiteral("TU03"));
}

TEST(Distinta, RevisionWithoutTheFileBuildsTheBill) {
    Banco b;
    Avvia(b);
    ASSERT_FALSE(b.EsisteLavoro("CASA.001"));
    // Revision first, then the options of the build.
    Opzioni(b, 1, 1);
    // Queued in the order in which the dialogs open: each answer checks its own title, so a swap
    // would fail. The single trigger below uses up both.
    Opzioni(b, 1, 0);
    b.E().mnuRevDstImpianto->trigger();
    EXPECT_TRUE(b.EsisteLavoro("CASA.001"));
    ASSERT_NE(Distinta(b), nullptr);

    // Cancelled: nothing opens, the page gets the focus back.
    Distinta(b)->Esci1->trigger();
    // The file exists by now, so one dialog is due, and no answer for the build is queued behind
    // it.
    b.dialoghi.Expect<TDistintaDlg>([](TDistintaDlg& d) { d.CancelBtn->click(); });
    b.E().mnuRevDstImpianto->trigger();
    EXPECT_FALSE(b.F().DistintaAperta);
    EXPECT_EQ(FinestreDistinta(b), 0);
}

TEST(Distinta, ASecondBillLeavesTheFirstEditorAndKeepsTheRebuiltFile) {
    Banco b;
    Avvia(b);
    Opzioni(b, 1);
    b.E().mnuCalcolaDst->trigger();
    TFormDistinta* prima = Distinta(b);
    ASSERT_NE(prima, nullptr);
    // The bytes as the builder wrote them, taken before the editor is touched, to compare with the
    // second build.
    const auto costruita = b.albero.LeggiBytes("Lavori/CASA.001");
    // The two rows exist only in the editor and make it modified, which is what raises the
    // question when it is left.
    prima->AccodaRiga1->trigger();
    prima->AccodaRiga1->trigger();

    // The old editor asks about its rows before the bill is built again.
    b.messaggi.Expect("Vuoi salvare le modifiche?", MessageAnswer::Yes);
    Opzioni(b, 1);
    b.E().mnuCalcolaDst->trigger();
    // An answer still queued would mean that the question was never asked.
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    EXPECT_EQ(FinestreDistinta(b), 1);
    TFormDistinta* seconda = Distinta(b);
    ASSERT_NE(seconda, nullptr);
    // Only the address is compared: prima must not be dereferenced once its window has been left.
    EXPECT_NE(seconda, prima);
    EXPECT_EQ(DistintaCorrente, seconda->Distinta());
    EXPECT_TRUE(b.F().DistintaAperta);
    // The rebuilt file is the builder's, not the old rows saved over it.
    EXPECT_EQ(b.albero.LeggiBytes("Lavori/CASA.001"), costruita);
    // The file is a plain run of fixed-size records, so its length divided by the record size
    // gives the rows. With the two appended rows kept, the table would show two more.
    EXPECT_EQ(seconda->OvcTable1->Modello().rowCount(),
              static_cast<int>(costruita.size() / RecRigaDistinta::Size));
}

TEST(Distinta, PersonalListAndQuittingWithAChangedBill) {
    Banco b;
    Avvia(b);
    // The personal list opens without the options dialog, so no answer is queued for it.
    b.E().Distintapersonale1->trigger();
    TFormDistinta* d = Distinta(b);
    ASSERT_NE(d, nullptr);
    // The list is kept with the archives and not among the job's files in Lavori.
    EXPECT_EQ(d->Distinta()->File(), DriveTvl->DIR_ARCHIVI + "DISTINTA.PER");
    // A missing list is an empty bill; a row typed in is not lost at the exit.
    d->AccodaRiga1->trigger();
    b.messaggi.Expect("Vuoi uscire dal programma?", MessageAnswer::Yes);
    b.messaggi.Expect("Vuoi salvare le modifiche?", MessageAnswer::Yes);
    // The window shown at the exit waits on the bench's clock; advancing it by 2000 from inside
    // the handler lets it finish without real waiting.
    b.dialoghi.Expect<TFormFlashEs>([&b](TFormFlashEs&) { b.orologio.Advance(2000); });
    EXPECT_TRUE(b.F().close());
    // One typed row on an empty list gives exactly one record.
    EXPECT_EQ(b.albero.LeggiBytes("Archivi/DISTINTA.PER").size(), RecRigaDistinta::Size);
}

TEST(Distinta, PrintIsOfferedOnceABillPrinterExists) {
    Banco b;
    Avvia(b);
    // An empty writer is enough, as the state of the menu item is read and nothing is printed.
    Scrittori().Distinta = [](platform::Report&, T_DISTINTA&, bool) {};
    b.E().Distintapersonale1->trigger();
    TFormDistinta* d = Distinta(b);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->Stampa1->isEnabled());
    // Scrittori() is shared beyond this test, so the writer is taken out again.
    Scrittori() = {};
}

TEST(Distinta, PrintRunsTheMenuOnTheOpenBillAndThePreviewGivesTheBillBack) {
    Banco b;
    Avvia(b);
    std::vector<T_DISTINTA*> stampate;
    Scrittori().Distinta = [&stampate](platform::Report& r, T_DISTINTA& d, bool) {
        // The address is recorded, so the check below can tell the editor's own bill from a copy
        // loaded for printing.
        stampate.push_back(&d);
        r.GotoXY(r.SectionLeft() + 100, r.SectionTop() + 400);
        r.PrintLn("Distinta di prova");
    };
    b.E().Distintapersonale1->trigger();
    TFormDistinta* d = Distinta(b);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->Stampa1->isEnabled());
    // Set by hand to a known value, so that the check after printing shows the print run leaves
    // the current plant as it was.
    ImpiantoCorrente = 1;
    b.dialoghi.Expect<FormDlgStampa>([](FormDlgStampa& m) {
        // The menu opens on the bill ("&5. Distinta materiali "), with its options shown.
        EXPECT_EQ(m.radMenu->ItemIndex(), 4);
        // Indexes count from 0, so the item numbered 5 is index 4, and the page of its options has
        // the same index.
        EXPECT_EQ(m.nbk2->currentIndex(), 4);
        // Entry 2 sends the print to the preview; entry 1, used in the next test, writes the RTF
        // file.
        m.cmbTipoStampa->setCurrentIndex(2);
        m.btnConferma->click();
    });
    d->Stampa1->trigger();
    ASSERT_EQ(stampate.size(), 1u);
    EXPECT_EQ(stampate[0], d->Distinta());
    EXPECT_EQ(ImpiantoCorrente, 1);
    ASSERT_TRUE(b.F().AnteprimaAperta);
    auto* anteprima = qobject_cast<TFormAnteprima*>(b.F().FormAnteprima.data());
    ASSERT_NE(anteprima, nullptr);
    anteprima->SpeedButton1->click();
    // Delivers the deletion of the closed preview, so that the area has settled on its current
    // sub-window before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(b.F().Modo, TForm1::ModoDistinta);
    EXPECT_EQ(b.F().AreaMdi->currentSubWindow()->widget(), d);
    // The writer holds a reference to stampate, which ends with this test, so it must not stay in
    // the shared table.
    Scrittori() = {};
}

TEST(Distinta, ThePrintedOrCancelledBillStaysInFront) {
    Banco b;
    Avvia(b);
    int stampe = 0;
    Scrittori().Distinta = [&stampe](platform::Report& r, T_DISTINTA&, bool) {
        ++stampe;
        r.PrintLn("Distinta di prova");
    };
    b.E().Distintapersonale1->trigger();
    TFormDistinta* d = Distinta(b);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(b.Attiva());
    // A widget gets the focus only in an active window, hence the check on Attiva() before it.
    d->OvcTable1->setFocus();
    // Pending events are handled first, because a queued activation could still bring another
    // window forward. The area may have no current sub-window at all, so the pointer is tested
    // before its widget is read.
    auto davanti = [&b, d] {
        QCoreApplication::processEvents();
        return b.F().AreaMdi->currentSubWindow() &&
               b.F().AreaMdi->currentSubWindow()->widget() == d && d->isVisible() &&
               b.F().Modo == TForm1::ModoDistinta;
    };
    // Written to the RTF file, then "&Esci".
    b.dialoghi.Expect<FormDlgStampa>([](FormDlgStampa& m) {
        m.cmbTipoStampa->setCurrentIndex(1);
        m.btnConferma->click();
        // After writing the file the menu is still open and needs its own exit; with the preview
        // chosen, the confirmation alone was enough.
        m.btnEsci->click();
    });
    d->Stampa1->trigger();
    EXPECT_EQ(stampe, 1);
    EXPECT_TRUE(davanti());
    // The working window showed its page again, behind.
    EXPECT_FALSE(b.E().ForzaAggiornamento);
    // Cancelled.
    b.dialoghi.Expect<FormDlgStampa>([](FormDlgStampa& m) { m.btnAnnulla->click(); });
    d->Stampa1->trigger();
    // Still 1: the cancelled menu ran no writer.
    EXPECT_EQ(stampe, 1);
    EXPECT_TRUE(davanti());
    // Its exit is where the user clicks next: the bill leaves, the working window returns.
    d->Esci1->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(b.F().DistintaAperta);
    EXPECT_EQ(b.F().AreaMdi->currentSubWindow()->widget(), &b.E());
    Scrittori() = {};
}

TEST(Distinta, TheBranchTableFillsTheWindowAgainAfterTheBillAndTheArchive) {
    Banco b;
    Avvia(b);
    // A fixed frame size makes the column widths measured below comparable with each other.
    b.F().resize(1024, 768);
    QCoreApplication::processEvents();
    Schema->AzzeraStati(5);
    // The node is selected before the page is shown, which brings up the branch table measured
    // below.
    Schema->Seleziona(false, Schema->Nodi.at(1).get(), 1, 0);
    b.E().MostraVideata(true);
    QCoreApplication::processEvents();
    platform::qt::TabellaRecord* t = b.E().tableInputDE;
    // The description column takes what the other columns leave of the table's width.
    auto riempita = [t] {
        // Closed windows are deleted first and the resizing that follows is handled next; measured
        // earlier, the table could still have its old width.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        int somma = 0;
        for (int c = 0; c < t->model()->columnCount(); ++c) somma += t->columnWidth(c);
        // What is left of the visible width: a viewport of 800 with columns adding up to 799 gives
        // 1, and a negative value means that the columns run past the edge.
        return t->viewport()->width() - somma;
    };
    const int resto = riempita();
    ASSERT_GE(resto, 0);
    ASSERT_LE(resto, 2);
    const int descrizione = t->columnWidth(2);

    b.E().Distintapersonale1->trigger();
    ASSERT_NE(Distinta(b), nullptr);
    QCoreApplication::processEvents();
    Distinta(b)->Esci1->trigger();
    // Compared with the first measurement and not with 0, since up to two pixels may be left over
    // from the start.
    EXPECT_EQ(riempita(), resto);
    // The same remainder could also come from widths shared out differently, so the description
    // column is checked on its own.
    EXPECT_EQ(t->columnWidth(2), descrizione);

    b.F().Archivi.front()->trigger();
    auto* archivio = qobject_cast<TFormCorpiCS*>(b.F().FormCorpiCS.data());
    ASSERT_NE(archivio, nullptr);
    QCoreApplication::processEvents();
    archivio->Ritornaedificio1->trigger();
    EXPECT_FALSE(b.F().ArchivioAperto);
    EXPECT_EQ(riempita(), resto);
    EXPECT_EQ(t->columnWidth(2), descrizione);
}

TEST(Distinta, TheBillsKeysAnswerInTheFrameAndKeepTheTypedValue) {
    Banco b;
    Avvia(b);
    Opzioni(b, 1);
    b.E().mnuCalcolaDst->trigger();
    TFormDistinta* d = Distinta(b);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(b.Attiva());
    const int righe = d->OvcTable1->Modello().rowCount();
    d->OvcTable1->setFocus();
    // Table row 1 is Righe.at(1) in the file read back below.
    d->OvcTable1->ImpostaCella(1, TFormDistinta::ColQuantita);
    // Typing starts an edit; F4 ends it and saves what was typed.
    QTest::keyClicks(d->OvcTable1, QStringLiteral("7"));
    ASSERT_TRUE(d->OvcTable1->InModifica());
    // While a cell is edited the keys go to its editor, so F4 has to work from there. It must end
    // the edit before saving, or the 7 would miss the file.
    QTest::keyClick(d->OvcTable1->Editor(), Qt::Key_F4);
    EXPECT_FALSE(d->OvcTable1->InModifica());
    EXPECT_FALSE(d->Modificato());
    T_DISTINTA letta(1, false);
    ASSERT_TRUE(letta.Carica());
    EXPECT_EQ(letta.Righe.at(1).Quantita, 7);
    // Ctrl+N and F5 insert a row, Ctrl+Y deletes one, F3 recomputes the total.
    QTest::keyClick(d->OvcTable1, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(d->OvcTable1, Qt::Key_F5);
    // Two insertions give righe + 2; the deletion below brings it to righe + 1.
    EXPECT_EQ(d->OvcTable1->Modello().rowCount(), righe + 2);
    QTest::keyClick(d->OvcTable1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(d->OvcTable1->Modello().rowCount(), righe + 1);
    // The font tells whether the total is up to date: plain after the rows have changed, bold once
    // F3 has computed it.
    EXPECT_FALSE(d->lbPrezzoTotale->font().bold());
    QTest::keyClick(d->OvcTable1, Qt::Key_F3);
    EXPECT_TRUE(d->lbPrezzoTotale->font().bold());
    // The editor has one row more than the saved bill, yet the totals agree, because the inserted
    // row adds nothing.
    EXPECT_EQ(d->TotaleMostrato(), letta.Totale());
}
