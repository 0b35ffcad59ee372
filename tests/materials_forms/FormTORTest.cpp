// The catalogue window over a hand-made catalogue, as a child window over a stand-in for the
// frame and as a picker through the dialog runner.

#include "BancoMateriali.h"

#include "materials/CatalogoProva.h"
#include "materials/RigaDistinta.h"
#include "materials/forms/CorniceMateriali.h"
#include "materials/forms/FormTOR.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstring>

using platform::MessageAnswer;

namespace {

// Counts the catalogue closings; the other calls do nothing. Printing is reported as unavailable,
// which is why the first test expects a disabled print command.
struct CorniceProva : CorniceMateriali {
    int cataloghiChiusi = 0;
    void ArchivioChiuso() override {}
    void CatalogoChiuso() override { ++cataloghiChiusi; }
    bool StampaDisponibile() const override { return false; }
    void StampaMateriali(int) override {}
};

// 2400 + 4 = 2,404 bytes: long enough to show both that the window displays the text whole and
// that a picked row cuts it to 255. The different ending would make a lost tail visible.
const std::string Lunga = std::string(2400, 'd') + "FINE";

// Writes a small catalogue of four files before each test. The tests open windows on it and
// compare the saved files byte for byte with the copies kept in c.
class FormTORTest : public BancoMateriali {
protected:
    void SetUp() override {
        BancoMateriali::SetUp();
        // Outline: 0 root; 1 "Valvole" (sizes 0..2, two extra columns); 2 "Detentore" under
        // it (a description of 2,404 bytes, sizes 3..4, no extra column); 3 "Raccordi"
        // (sizes 5..7, only the first extra column). Materials 1 -> (1, 1), 2 none,
        // 3 -> (3, 6).
        const std::int32_t radice = c.Descrizione("Catalogo di prova");
        const std::int32_t valvole = c.Descrizione("Valvola termostatica\r\nin ottone");
        const std::int32_t lunga = c.Descrizione(Lunga);
        // The space after D8 ends the hex escape; without it the digits 12 would be read as part
        // of the same character.
        const std::int32_t raccordi = c.Descrizione("Raccordo \xD8 12");
        // The third argument is the description's length in bytes, with a line break counting two:
        // 17 here, 31 for the text of "Valvole". The last three are the first size record, the
        // number of records and the depth.
        c.Accoda(c.Otl, RecordOtl("Catalogo", radice, 17, 0, 0, 0));
        c.Accoda(c.Otl, RecordOtl("Valvole", valvole, 31, 0, 3, 1));
        c.Accoda(c.Otl,
                 RecordOtl("Detentore", lunga, static_cast<std::uint16_t>(Lunga.size()), 3, 2, 2));
        c.Accoda(c.Otl, RecordOtl("Raccordi", raccordi, 13, 5, 3, 1));
        // Each node's first size record holds column titles and no size, so table row r of a node
        // is record first + 1 + r. A title of "!" hides its column.
        c.Accoda(c.Taglie, RecordTaglia("", "Attacco", "Tubo", 0, 0));
        c.Accoda(c.Taglie, RecordTaglia("A-1", "3/8\"", "10 mm", 9.8, 0.3));
        c.Accoda(c.Taglie, RecordTaglia("A-2", "1/2\"", "12 mm", 11.4, 0.35));
        c.Accoda(c.Taglie, RecordTaglia("", "!", "!", 0, 0));
        c.Accoda(c.Taglie, RecordTaglia("D-1", "x", "y", 14.0, 0.25));
        c.Accoda(c.Taglie, RecordTaglia("", "Misura", "!", 0, 0));
        c.Accoda(c.Taglie, RecordTaglia("R-1", "12", "", 2.5, 0.05));
        c.Accoda(c.Taglie, RecordTaglia("R-2", "15", "", 2.9, 0.05));
        // Links are stored by position, the first belonging to material 1; a pair of zeros means
        // no link.
        c.Accoda(c.Associa, RecordAssocia(1, 1));
        c.Accoda(c.Associa, RecordAssocia(0, 0));
        c.Accoda(c.Associa, RecordAssocia(3, 6));
        albero.ScriviBytes("Archivi/ASSOCIA.TRB", c.Associa);
        albero.ScriviBytes("Archivi/OTL.TRB", c.Otl);
        albero.ScriviBytes("Archivi/DESCRI.TRB", c.Descri);
        albero.ScriviBytes("Archivi/TAGLIE.TRB", c.Taglie);
    }
    void TearDown() override {
        // Windows that closed themselves have left null pointers here, and deleting those does
        // nothing. The rest must go before the base fixture is taken down.
        for (const QPointer<TFormTOR>& f : finestre) delete f.data();
        BancoMateriali::TearDown();
    }

    // A test may open several windows, so each one is recorded for TearDown instead of replacing
    // the last.
    TFormTOR& Apri() {
        auto* f = new TFormTOR(&cornice);
        finestre.emplace_back(f);
        f->show();
        return *f;
    }
    // Changes the current item directly, with no mouse event; the window reacts to the change of
    // node.
    static void Clic(TFormTOR& f, int nodo) { f.Outline1->setCurrentItem(f.Voce(nodo)); }
    static QStringList Intestazioni(const TFormTOR& f) {
        QStringList testi;
        for (int c = 0; c < f.OvcTable1->columnCount(); ++c)
            if (!f.OvcTable1->isColumnHidden(c))
                testi << f.OvcTable1->horizontalHeaderItem(c)->text();
        return testi;
    }

    // Kept unchanged after SetUp, as the starting point for the file contents the tests expect.
    CatalogoProva c;
    CorniceProva cornice;
    std::vector<QPointer<TFormTOR>> finestre;
};

} // namespace

TEST_F(FormTORTest, OutlineAndTheSizesOfANode) {
    TFormTOR& f = Apri();
    ASSERT_EQ(f.Outline1->topLevelItemCount(), 1);
    QTreeWidgetItem* radice = f.Outline1->topLevelItem(0);
    // Two and not three: "Detentore" has depth 2 and so hangs under "Valvole", the node before it.
    ASSERT_EQ(radice->childCount(), 2);
    EXPECT_EQ(radice->child(0)->text(0), QStringLiteral("Valvole"));
    EXPECT_EQ(radice->child(0)->child(0)->text(0), QStringLiteral("Detentore"));
    EXPECT_EQ(radice->child(1)->text(0), QStringLiteral("Raccordi"));
    EXPECT_EQ(f.NodoMostrato(), 0);
    EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("Catalogo di prova"));
    EXPECT_EQ(f.OvcTable1->rowCount(), 0);
    EXPECT_FALSE(f.Stampa1->isEnabled());
    // The command that hands a size to the bill belongs to the picker and is not shown in the
    // child window.
    EXPECT_FALSE(f.Riportanelladistinta1->isVisible());

    Clic(f, 1);
    EXPECT_EQ(Intestazioni(f),
              (QStringList{"@#", "Codice", "Attacco", "Tubo", "prezzo (€)", "tempi"}));
    // Three records, but two rows, since the title record gives the headings. Row 1 is therefore
    // record 2, "A-2".
    ASSERT_EQ(f.OvcTable1->rowCount(), 2);
    EXPECT_EQ(f.OvcTable1->item(1, TFormTOR::ColNumero)->text(), QStringLiteral("02"));
    EXPECT_EQ(f.OvcTable1->item(1, TFormTOR::ColCodice)->text(), QStringLiteral("A-2"));
    EXPECT_EQ(f.OvcTable1->item(1, TFormTOR::ColPrezzo)->text(), QStringLiteral("11.40"));
    EXPECT_EQ(f.OvcTable1->item(1, TFormTOR::ColTempo)->text(), QStringLiteral("0.35"));
    // The stored two-byte line break comes out of the text box as a single newline.
    EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("Valvola termostatica\nin ottone"));

    // "!" titles: no extra columns, or only the first.
    Clic(f, 2);
    EXPECT_EQ(Intestazioni(f), (QStringList{"@#", "Codice", "prezzo (€)", "tempi"}));
    // A description longer than 2,003 characters is shown whole, not cut to a fixed buffer.
    EXPECT_EQ(f.Memo1->toPlainText().size(), static_cast<int>(Lunga.size()));
    Clic(f, 3);
    EXPECT_EQ(Intestazioni(f), (QStringList{"@#", "Codice", "Misura", "prezzo (€)", "tempi"}));
    // The single stored byte D8 must come out as Ø.
    EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("Raccordo Ø 12"));
}

TEST_F(FormTORTest, EditedPriceIsSavedOnTheNextNodeWithoutAQuestion) {
    TFormTOR& f = Apri();
    Clic(f, 1);
    // A decimal comma is accepted, and the cell is rewritten at once with a point and two
    // decimals.
    f.OvcTable1->item(0, TFormTOR::ColPrezzo)->setText(QStringLiteral("10,5"));
    EXPECT_TRUE(f.Modificato);
    EXPECT_EQ(f.OvcTable1->item(0, TFormTOR::ColPrezzo)->text(), QStringLiteral("10.50"));
    // Moving to another node is what saves. No question has been queued, because none is expected.
    Clic(f, 3);
    EXPECT_FALSE(f.Modificato);
    ByteVec atteso = c.Taglie;
    // Row 0 of node 1 is record 1, with its price at byte 48. Comparing the whole file also
    // catches a write that strays into another record.
    PutF64(atteso, 1 * RecTaglia::Size + 48, 10.5);
    EXPECT_EQ(File("TAGLIE.TRB"), atteso);

    // A value that is no number is refused and the cell shows the price again.
    messaggi.Expect("Il prezzo deve essere un numero non negativo.");
    f.OvcTable1->item(0, TFormTOR::ColPrezzo)->setText(QStringLiteral("abc"));
    EXPECT_EQ(f.OvcTable1->item(0, TFormTOR::ColPrezzo)->text(), QStringLiteral("2.50"));
    // A refused value must not count as a change, or leaving would ask about nothing.
    EXPECT_FALSE(f.Modificato);
}

TEST_F(FormTORTest, LeavingWithEditedSizesAsks) {
    {
        TFormTOR& f = Apri();
        Clic(f, 3);
        f.OvcTable1->item(1, TFormTOR::ColTempo)->setText(QStringLiteral("0.5"));
        messaggi.Expect("Vuoi salvare le modifiche?", MessageAnswer::No);
        f.Esci1->trigger();
        EXPECT_EQ(cornice.cataloghiChiusi, 1);
        // After No, the file must still be exactly what SetUp wrote.
        EXPECT_EQ(File("TAGLIE.TRB"), c.Taglie);
    }
    TFormTOR& g = Apri();
    Clic(g, 3);
    g.OvcTable1->item(1, TFormTOR::ColTempo)->setText(QStringLiteral("0.5"));
    messaggi.Expect("Vuoi salvare le modifiche?", MessageAnswer::Yes);
    g.Esci1->trigger();
    ByteVec atteso = c.Taglie;
    // Node 3 starts at record 5, so its row 1 is 5 + 1 + 1 = 7; the time lies at byte 56.
    PutF64(atteso, 7 * RecTaglia::Size + 56, 0.5);
    EXPECT_EQ(File("TAGLIE.TRB"), atteso);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Index 1 is the second window opened in this test. Its deletion is deferred, so it happens in
    // the call above and not during the exit command.
    EXPECT_TRUE(finestre[1].isNull());
}

TEST_F(FormTORTest, ChapterJumps) {
    TFormTOR& f = Apri();
    f.VaiANodo(3);
    EXPECT_EQ(f.NodoMostrato(), 3);
    EXPECT_EQ(f.Outline1->currentItem(), f.Voce(3));
    // The chapters beyond this small outline do nothing.
    for (QAction* a : f.mnuIndice->actions()) a->trigger();
    EXPECT_EQ(f.NodoMostrato(), 1);
    auto* pannello = f.findChild<QLabel*>(QStringLiteral("pan70"));
    ASSERT_NE(pannello, nullptr);
    QTest::mouseClick(pannello, Qt::LeftButton);
    EXPECT_EQ(f.NodoMostrato(), 1);
    // Moves away first, so that the click on the next panel has a visible effect.
    f.VaiANodo(2);
    QTest::mouseClick(f.findChild<QLabel*>(QStringLiteral("pan1")), Qt::LeftButton);
    EXPECT_EQ(f.NodoMostrato(), 1);
    EXPECT_TRUE(f.Voce(1)->isExpanded());
}

TEST_F(FormTORTest, TheListingsAreWrittenToTheArchivesDirectory) {
    TFormTOR& f = Apri();
    f.Stampaindice1->trigger();
    // One tab for each level of depth, in outline order.
    const std::string indice = "Catalogo\r\n\tValvole\r\n\t\tDetentore\r\n\tRaccordi\r\n";
    EXPECT_EQ(albero.LeggiBytes("Archivi/indice.txt"), ByteVec(indice.begin(), indice.end()));
    f.Stampaagganci1->trigger();
    // Each entry gives the material number, then node and size record as "3.6", then the code,
    // with the description below. Material 2 has no link and is left out. The text keeps its
    // stored bytes, including D8 and the line breaks.
    const std::string soci = "   1  1.1   A-1\r\n"
                             "Valvola termostatica\r\nin ottone\r\n"
                             "-----\r\n"
                             "\r\n"
                             "   3  3.6   R-1\r\n"
                             "Raccordo \xD8 12\r\n"
                             "-----\r\n"
                             "\r\n";
    EXPECT_EQ(albero.LeggiBytes("Archivi/SOCI.TXT"), ByteVec(soci.begin(), soci.end()));
}

TEST_F(FormTORTest, MakersDocumentsOpenWhenTheyExist) {
    TFormTOR& f = Apri();
    // A document that is not there gives a message, and nothing is passed on to be opened.
    messaggi.ExpectContaining("schede tecniche.pdf\" non è disponibile.");
    f.btnSchedeTecnichePDF->click();
    EXPECT_TRUE(documenti.Paths().empty());
    // A few bytes are enough, as the test looks at the path handed over and not at the content.
    albero.ScriviTesto("Util/nomogrammi.pdf", "%PDF-1.4");
    f.btnNomogrammiPDF->click();
    ASSERT_EQ(documenti.Paths().size(), 1u);
    EXPECT_TRUE(QString::fromStdString(documenti.Paths()[0])
                    .endsWith(QStringLiteral("Util/nomogrammi.pdf")));
    messaggi.ExpectContaining("Dimensioni ingombro.pdf\" non è disponibile.");
    f.Dimensioniingombro1->trigger();
}

TEST_F(FormTORTest, PickHandsOneSizeToTheBill) {
    // A row left on the board by an earlier transfer: the pick must replace its code but keep its
    // percentage of -5.
    RecRigaDistinta prima;
    prima.Percentuale = -5.0;
    prima.Codice = "VECCHIO";
    LavagnaMateriali->RigaTrasferita = prima.ToBytes();
    // The steps are queued now and run on the window while ScegliDaCatalogo waits for it below.
    dialoghi.Expect<TFormTOR>([](TFormTOR& f) {
        EXPECT_TRUE(f.btnRiporta->isVisible());
        EXPECT_TRUE(f.btnAnnulla->isVisible());
        EXPECT_FALSE(f.Stampa1->isVisible());
        // A node without sizes takes nothing.
        f.btnRiporta->click();
        EXPECT_TRUE(f.isVisible());
        f.Outline1->setCurrentItem(f.Voce(2));
        // Row 0 of node 2 is record 3 + 1 + 0 = 4, the size "D-1".
        f.OvcTable1->setCurrentCell(0, TFormTOR::ColCodice);
        f.Riportanelladistinta1->trigger();
    });
    EXPECT_TRUE(ScegliDaCatalogo());
    const RecRigaDistinta r = RecRigaDistinta::FromBytes(LavagnaMateriali->RigaTrasferita);
    EXPECT_EQ(r.Codice, "D-1");
    EXPECT_EQ(r.Quantita, 1);
    EXPECT_EQ(r.Unita, "N.");
    // The 2,404-byte description is cut to 255 bytes in the bill row.
    EXPECT_EQ(r.Descrizione, std::string(255, 'd'));
    EXPECT_DOUBLE_EQ(r.PrezzoUnitario, 14.0);
    EXPECT_DOUBLE_EQ(r.TempoUnitario, 0.25);
    EXPECT_EQ(r.Tipo, TipoRigaDistinta::CatalogoEditor);
    EXPECT_DOUBLE_EQ(r.Percentuale, -5.0);

    dialoghi.Expect<TFormTOR>([](TFormTOR& f) {
        // The help key is found among the window's actions by its shortcut and triggered directly,
        // so no key event or focus is needed.
        for (QAction* a : f.actions())
            if (a->shortcut() == QKeySequence(Qt::Key_F1)) a->trigger();
        f.btnAnnulla->click();
    });
    // Cancelling returns false, which tells the caller to take no row.
    EXPECT_FALSE(ScegliDaCatalogo());
    EXPECT_EQ(aiuto.Topics(), std::vector<int>{201});
}

TEST_F(FormTORTest, ACellStillBeingEditedCountsWhenLeaving) {
    TFormTOR& f = Apri();
    Clic(f, 1);
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    // focusWidget() below answers for the active window, so the test has to wait until this one
    // really is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.OvcTable1->setFocus();
    f.OvcTable1->setCurrentCell(1, TFormTOR::ColPrezzo);
    f.OvcTable1->editItem(f.OvcTable1->item(1, TFormTOR::ColPrezzo));
    auto* editore = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editore, nullptr);
    // Fills the open editor without ending the edit, so the table item does not yet hold 20.
    editore->setText(QStringLiteral("20"));
    messaggi.Expect("Vuoi salvare le modifiche?", MessageAnswer::Yes);
    // The open cell has to be taken in before the check for changes; otherwise no question would
    // come and the value would be lost. Row 1 of node 1 is record 2.
    f.ChiediSalvataggio();
    ByteVec atteso = c.Taglie;
    PutF64(atteso, 2 * RecTaglia::Size + 48, 20.0);
    EXPECT_EQ(File("TAGLIE.TRB"), atteso);
}

TEST_F(FormTORTest, EveryPriceAndTimeCellIsSavedIntoItsOwnSize) {
    struct Caso {
        int nodo, riga;
        TFormTOR::Colonna colonna;
        std::size_t record; // in TAGLIE.TRB: the node's title record, then its sizes
        const char* testo;
        double valore;
    };
    // Covers both editable columns of all five sizes, mixing decimal commas and points. The record
    // follows from the node's first one: node 3, row 1 gives 5 + 1 + 1 = 7.
    const Caso casi[] = {
        {1, 0, TFormTOR::ColPrezzo, 1, "10,25", 10.25}, {1, 0, TFormTOR::ColTempo, 1, "0.45", 0.45},
        {1, 1, TFormTOR::ColPrezzo, 2, "12.6", 12.6},   {1, 1, TFormTOR::ColTempo, 2, "0,4", 0.4},
        {2, 0, TFormTOR::ColPrezzo, 4, "15", 15.0},     {2, 0, TFormTOR::ColTempo, 4, "0.3", 0.3},
        {3, 0, TFormTOR::ColPrezzo, 6, "2.75", 2.75},   {3, 0, TFormTOR::ColTempo, 6, "0.08", 0.08},
        {3, 1, TFormTOR::ColPrezzo, 7, "3.1", 3.1},     {3, 1, TFormTOR::ColTempo, 7, "0.07", 0.07},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::to_string(k.nodo) + " " + std::to_string(k.riga) + " " + k.testo);
        // Puts the original file back, because the previous case saved its own value into it and
        // the comparison expects a single change.
        albero.ScriviBytes("Archivi/TAGLIE.TRB", c.Taglie);
        TFormTOR& f = Apri();
        Clic(f, k.nodo);
        f.OvcTable1->item(k.riga, k.colonna)->setText(QString::fromUtf8(k.testo));
        f.Salvalemodifiche1->trigger();
        // The size's price at 48 or time at 56, and no other byte of the file.
        ByteVec atteso = c.Taglie;
        PutF64(atteso, k.record * RecTaglia::Size + (k.colonna == TFormTOR::ColPrezzo ? 48 : 56),
               k.valore);
        EXPECT_EQ(File("TAGLIE.TRB"), atteso);
        EXPECT_FALSE(f.Modificato);
        // The value is already saved, so the window closes without a question before the next case
        // opens its own.
        f.Esci1->trigger();
    }
}
