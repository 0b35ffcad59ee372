// The bill editor driven as a user would, over a stand-in for the frame: its table, its
// commands and its leaving.

#include "BancoMateriali.h"

#include "materials/forms/CorniceDistinta.h"
#include "materials/forms/FormDistinta.h"
#include "materials/forms/FormDlgGetAr.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "platform/qt/TabellaRecord.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Counts the calls the editor makes on its frame, so a test can tell a command that reached the
// frame from one that stopped in the editor. stampa answers the editor's question whether a bill
// can be printed; it starts false, and a test that wants printing sets it before opening the
// editor.
struct CorniceProva : CorniceDistinta {
    int chiusure = 0;
    int stampe = 0;
    bool stampa = false;
    void DistintaChiusa() override { ++chiusure; }
    bool StampaDistintaDisponibile() const override { return stampa; }
    void StampaDistinta() override {
        ++stampe;
        // Leaves the global on a value other than the 1 from SetUp, so a print command that failed
        // to put the plant back would show.
        ImpiantoCorrente = 9; // the print walks the plants
    }
};

// Fields not passed in, such as the percentage and the unit time, stay at the record's defaults.
RecRigaDistinta Riga(const std::string& codice, std::uint16_t quantita, double prezzo,
                     std::uint8_t tipo = TipoRigaDistinta::Nuova) {
    RecRigaDistinta r;
    r.Codice = codice;
    r.Descrizione = "Articolo " + codice;
    r.Quantita = quantita;
    r.PrezzoUnitario = prezzo;
    r.Tipo = tipo;
    return r;
}

// Holds one editor at a time over a bill kept in storage. Apri writes the bill and opens the
// window on it, Scrivi and Cella work through the table, and Letta reads back what was really
// saved.
class FormDistintaTest : public BancoMateriali {
protected:
    void SetUp() override {
        BancoMateriali::SetUp();
        Edificio->NomeProgetto = "CASA";
        // The totals expected below are plain sums of quantity times price, changed at most by a
        // row's own percentage, so no increase on the whole bill may come in.
        Edificio->DatiEdificio.MaggiorazioneDistinta = 0.0;
        ImpiantoCorrente = 1;
    }
    void TearDown() override {
        // The pointer is null if the test has already closed the window, and deleting null does
        // nothing. The window goes before the base fixture is taken down.
        delete f.data();
        BancoMateriali::TearDown();
    }

    // Writes the bill of plant 1 and opens the editor on it.
    TFormDistinta& Apri(const std::vector<RecRigaDistinta>& righe) {
        T_DISTINTA d(1, false);
        d.Righe = righe;
        // The bill must be in storage before Carica reads it below. A later Apri in the same test
        // replaces the rows saved by the earlier one.
        d.Salva();
        // f follows the latest window alone, so a test that opens another must let the previous
        // one be deleted first, or TearDown will not reach it.
        f = new TFormDistinta(&cornice);
        f->resize(900, 500);
        f->show();
        f->Carica(1, false);
        return *f;
    }
    // Loads into a fresh object, so it sees the saved rows and not the ones the editor holds in
    // memory.
    std::vector<RecRigaDistinta> Letta() const {
        T_DISTINTA d(1, false);
        d.Carica();
        return d.Righe;
    }
    // Goes through the model's display data, so the tests compare the formatted text and not the
    // stored number.
    QString Cella(int r, int c) const {
        return f->OvcTable1->Modello().index(r, c).data().toString();
    }
    // Types a value into a cell and leaves the edit open.
    void Scrivi(int r, int c, const QString& testo) {
        f->OvcTable1->setFocus();
        f->OvcTable1->ImpostaCella(r, c);
        QTest::keyClick(f->OvcTable1, Qt::Key_F2);
        auto* campo = qobject_cast<QLineEdit*>(f->OvcTable1->Editor());
        // A failed assertion returns from this helper alone; the calling test carries on.
        ASSERT_NE(campo, nullptr);
        campo->setText(testo);
    }

    // The editor keeps working against this object, which as a member outlives the window deleted
    // in TearDown.
    CorniceProva cornice;
    QPointer<TFormDistinta> f;
};

TEST_F(FormDistintaTest, ShowsTheBillAndHoldsItAsTheCurrentBill) {
    TFormDistinta& w = Apri({Riga("A", 3, 10.0), Riga("B", 2, 1.25)});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Distinta materiali"));
    // The editor shares its loaded bill through a global, which has to be the same object and not
    // a copy.
    EXPECT_EQ(DistintaCorrente, w.Distinta());
    EXPECT_EQ(w.OvcTable1->Modello().rowCount(), 2);
    EXPECT_EQ(Cella(1, TFormDistinta::ColNumero), QStringLiteral("2"));
    EXPECT_EQ(Cella(1, TFormDistinta::ColCodice), QStringLiteral("B"));
    EXPECT_EQ(Cella(1, TFormDistinta::ColDescrizione), QStringLiteral("Articolo B"));
    EXPECT_EQ(Cella(1, TFormDistinta::ColQuantita), QStringLiteral("2"));
    EXPECT_EQ(Cella(1, TFormDistinta::ColPrezzo), QStringLiteral("1.25"));
    // 3 x 10.00 + 2 x 1.25 = 32.50. The total is written with a decimal comma, while the price
    // cell above uses a point.
    EXPECT_EQ(w.lbPrezzoTotale->text(), QStringLiteral("€ 32,50"));
    EXPECT_TRUE(w.lbPrezzoTotale->font().bold());
    EXPECT_EQ(w.FattoreAltezza, 2);
    EXPECT_EQ(w.OvcTable1->rowHeight(0), 40);
    // A factor above the upper limit is brought down to it: 150 becomes 99.
    w.ImpostaFattoreAltezza(150);
    EXPECT_EQ(w.FattoreAltezza, 99);
    // The description takes the width the other columns leave.
    int altre = 0;
    for (int c = 0; c < 7; ++c)
        if (c != TFormDistinta::ColDescrizione) altre += w.OvcTable1->columnWidth(c);
    EXPECT_EQ(w.OvcTable1->columnWidth(TFormDistinta::ColDescrizione), w.width() - altre - 20);
    EXPECT_FALSE(w.IncollaRighe1->isEnabled());
    // Without a bill printer the print command is disabled and does nothing.
    EXPECT_FALSE(w.Stampa1->isEnabled());
    EXPECT_FALSE(w.btnStampa->isEnabled());
    w.Stampa1->trigger();
    EXPECT_EQ(cornice.stampe, 0);

    // The window is deleted without its exit command, so the deletion itself must clear the
    // global; otherwise it would go on pointing at this editor's bill.
    delete f.data();
    EXPECT_EQ(DistintaCorrente, nullptr);
}

TEST_F(FormDistintaTest, ATypedQuantityCountsForTheCommandThatEndsTheEdit) {
    TFormDistinta& w = Apri({Riga("A", 3, 10.0), Riga("B", 2, 1.0)});
    Scrivi(1, TFormDistinta::ColQuantita, QStringLiteral("7"));
    // The bill counts as changed while the cell is still open, before the value has been taken in.
    EXPECT_TRUE(w.Modificato());
    // F4 with the cell still being edited: the value is saved.
    w.Salva1->trigger();
    EXPECT_FALSE(w.OvcTable1->InModifica());
    EXPECT_FALSE(w.Modificato());
    EXPECT_EQ(Letta().at(1).Quantita, 7);
    // The total is struck out until F3, which takes the typed value in.
    EXPECT_FALSE(w.lbPrezzoTotale->font().bold());
    EXPECT_TRUE(w.lbPrezzoTotale->font().strikeOut());
    Scrivi(0, TFormDistinta::ColPrezzo, QStringLiteral("11"));
    w.Calcola1->trigger();
    // 3 x 11 + 7 x 1 = 40: the quantity saved earlier and the price still open when the command
    // started both count.
    EXPECT_EQ(w.lbPrezzoTotale->text(), QStringLiteral("€ 40,00"));
    EXPECT_TRUE(w.lbPrezzoTotale->font().bold());

    // A quantity beyond 16 bits is refused, not wrapped.
    Scrivi(0, TFormDistinta::ColQuantita, QStringLiteral("99999"));
    // Queued before the command, because ending the edit inside trigger() is what raises the
    // refusal. Wrapped to 16 bits, 99999 would have become 34463; the row keeps 3 instead.
    messaggi.ExpectContaining("65535");
    w.Calcola1->trigger();
    EXPECT_EQ(w.Distinta()->Righe[0].Quantita, 3);
}

// Ending an edit must not write the rounded text back: 12.3456 is shown as 12.35, and reading that
// in again would lose digits without the user having typed anything.
TEST_F(FormDistintaTest, ACellEditEndedOnItsOwnTextKeepsTheRowExactly) {
    // The price shows two decimals, the percentage none.
    RecRigaDistinta r = Riga("A", 3, 12.3456);
    r.Percentuale = 12.5;
    TFormDistinta& w = Apri({r});
    for (const int colonna : {TFormDistinta::ColPrezzo, TFormDistinta::ColPercentuale}) {
        SCOPED_TRACE(colonna);
        w.OvcTable1->setFocus();
        w.OvcTable1->ImpostaCella(0, colonna);
        QTest::keyClick(w.OvcTable1, Qt::Key_F2);
        ASSERT_TRUE(w.OvcTable1->InModifica());
        QTest::keyClick(w.OvcTable1->Editor(), Qt::Key_Return);
        ASSERT_FALSE(w.OvcTable1->InModifica());
    }
    // Exact equality is intended here, since the stored number must be untouched and not merely
    // close.
    EXPECT_EQ(w.Distinta()->Righe[0].PrezzoUnitario, 12.3456);
    EXPECT_EQ(w.Distinta()->Righe[0].Percentuale, 12.5);
}

TEST_F(FormDistintaTest, PercentageAndMultiplierGoThroughTheirDialog) {
    TFormDistinta& w = Apri({Riga("A", 3, 10.0)});
    // The answer is queued first because the dialog opens and closes within trigger().
    dialoghi.Expect<TFormDlgGetAr>([](TFormDlgGetAr& d) {
        d.fldAr->setText(QStringLiteral("-10"));
        d.OKBtn->click();
    });
    w.Percentuale1->trigger();
    EXPECT_EQ(Cella(0, TFormDistinta::ColPercentuale), QStringLiteral("-10"));
    // 3 x 10.00 less 10 percent is 27.00; the total is already up to date without a separate
    // calculation.
    EXPECT_EQ(w.lbPrezzoTotale->text(), QStringLiteral("€ 27,00"));

    // A multiplier that would wrap a quantity is refused and can be given again.
    w.Distinta()->Righe[0].Quantita = 40000;
    // Accepts the dialog with the multiplier it proposes, 2: 40000 x 2 = 80000 does not fit in 16
    // bits.
    dialoghi.Expect<TFormDlgGetAr>([](TFormDlgGetAr& d) { d.OKBtn->click(); });
    messaggi.ExpectContaining("80000");
    w.Moltiplicatore1->trigger();
    // The refusal is complete: no heading row was added and the command stays available.
    EXPECT_EQ(w.Distinta()->Righe.size(), 1u);
    EXPECT_TRUE(w.Moltiplicatore1->isEnabled());

    w.Distinta()->Righe[0].Quantita = 2;
    dialoghi.Expect<TFormDlgGetAr>([](TFormDlgGetAr& d) {
        d.fldAr->setText(QStringLiteral("3"));
        d.OKBtn->click();
    });
    w.Moltiplicatore1->trigger();
    // The heading goes in as row 0 and pushes the article to row 1, where 2 x 3 gives 6. Once
    // applied, the multiplier cannot be given a second time.
    EXPECT_EQ(Cella(0, TFormDistinta::ColDescrizione),
              QStringLiteral("N.   3  impianti identici:"));
    EXPECT_EQ(Cella(1, TFormDistinta::ColQuantita), QStringLiteral("6"));
    EXPECT_EQ(w.OvcTable1->RigaAttiva(), 0);
    EXPECT_FALSE(w.Moltiplicatore1->isEnabled());
}

TEST_F(FormDistintaTest, RowCommandsCopyCutPasteAndPick) {
    TFormDistinta& w = Apri({Riga("A", 1, 1.0), Riga("B", 1, 1.0), Riga("C", 1, 1.0),
                             Riga("ORE", 4, 30.0, TipoRigaDistinta::Manodopera)});
    auto codici = [&] {
        QStringList c;
        for (int r = 0; r < w.OvcTable1->Modello().rowCount(); ++r)
            c << Cella(r, TFormDistinta::ColCodice);
        return c;
    };
    w.OvcTable1->ImpostaCella(1, 1);
    w.CopiaRighe1->trigger();
    EXPECT_TRUE(w.IncollaRighe1->isEnabled());
    w.OvcTable1->ImpostaCella(3, 1);
    w.IncollaRighe1->trigger();
    // The copied B goes in before the active row 3, so the labour row moves down to 4.
    EXPECT_EQ(codici(), (QStringList{"A", "B", "C", "B", "ORE"}));
    // Removes the row just pasted, which shows that pasting leaves the new row active.
    w.CancellaRiga1->trigger();
    EXPECT_EQ(codici(), (QStringList{"A", "B", "C", "ORE"}));
    w.AccodaRiga1->trigger();
    // The appended row goes after the labour row and becomes the active one.
    EXPECT_EQ(w.OvcTable1->RigaAttiva(), 4);
    w.OvcTable1->ImpostaCella(0, 1);
    w.InserisciRiga1->trigger();
    EXPECT_EQ(codici(), (QStringList{"", "A", "B", "C", "ORE", ""}));

    // A catalogue pick of 1.2 h: the row goes in before the active one, the labour row
    // takes two hours.
    w.ScegliCatalogo = [] {
        RecRigaDistinta t;
        t.Codice = "K-1";
        t.Descrizione = "Valvola";
        t.Unita = "N.";
        t.Quantita = 1;
        t.PrezzoUnitario = 12.0;
        t.TempoUnitario = 1.2;
        t.Tipo = TipoRigaDistinta::CatalogoEditor;
        LavagnaMateriali->RigaTrasferita = t.ToBytes();
        return true;
    };
    w.OvcTable1->ImpostaCella(2, 1);
    w.ArchivioTorbello1->trigger();
    EXPECT_EQ(codici(), (QStringList{"", "A", "K-1", "B", "C", "ORE", ""}));
    // One piece at 1.2 hours is rounded up to 2, added to the 4 hours already there.
    EXPECT_EQ(Cella(5, TFormDistinta::ColQuantita), QStringLiteral("6"));
    // A cancelled pick changes nothing.
    w.ScegliArchivio = [] { return false; };
    w.AltriMateriali1->trigger();
    EXPECT_EQ(w.OvcTable1->Modello().rowCount(), 7);

    // The arrows wrap round the rows.
    w.OvcTable1->setFocus();
    w.OvcTable1->ImpostaCella(0, 1);
    // Going left from the first row's column 1 lands on the last row's percentage column, so
    // column 0 is not a stop; going right makes the same step back.
    QTest::keyClick(w.OvcTable1, Qt::Key_Left);
    EXPECT_EQ(w.OvcTable1->RigaAttiva(), 6);
    EXPECT_EQ(w.OvcTable1->ColonnaAttiva(), TFormDistinta::ColPercentuale);
    QTest::keyClick(w.OvcTable1, Qt::Key_Right);
    EXPECT_EQ(w.OvcTable1->RigaAttiva(), 0);
    EXPECT_EQ(w.OvcTable1->ColonnaAttiva(), 1);
}

TEST_F(FormDistintaTest, LeavingAsksOnlyAboutAChangedBill) {
    TFormDistinta& w = Apri({Riga("A", 1, 1.0)});
    w.Esci1->trigger();
    EXPECT_EQ(cornice.chiusure, 1);
    EXPECT_EQ(DistintaCorrente, nullptr);
    // The window puts off its own deletion, and with no event loop running here the pending
    // deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());

    for (const auto risposta : {platform::MessageAnswer::No, platform::MessageAnswer::Yes}) {
        TFormDistinta& g = Apri({Riga("A", 1, 1.0)});
        // The appended row is what makes the bill changed. Stored rows afterwards: one after No,
        // two after Yes.
        g.AccodaRiga1->trigger();
        messaggi.Expect("Vuoi salvare le modifiche?", risposta);
        g.Esci1->trigger();
        EXPECT_EQ(Letta().size(), risposta == platform::MessageAnswer::Yes ? 2u : 1u);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Printing keeps the current plant.
    cornice.stampa = true;
    TFormDistinta& h = Apri({Riga("A", 1, 1.0)});
    EXPECT_TRUE(h.Stampa1->isEnabled());
    h.Stampa1->trigger();
    EXPECT_EQ(cornice.stampe, 1);
    // The frame's print left the global at 9, so the command itself must have put 1 back.
    EXPECT_EQ(ImpiantoCorrente, 1);
}

} // namespace
