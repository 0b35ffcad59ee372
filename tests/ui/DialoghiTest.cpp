// The small dialogs of the working window: valve type, manifold type (defaults and node),
// global data, power split, forced flow and diameter, and the branch partials window.

#include "Banco.h"

#include "calc/Calcolo2.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/Configurazioni.h"
#include "model/Impianto.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TabellaRecord.h"
#include "ui/AuPotenzaDlg.h"
#include "ui/Form2DlgTipoCT.h"
#include "ui/FormDlgDGlo.h"
#include "ui/FormDlgTipoCT.h"
#include "ui/FormDlgTipoValvola.h"
#include "ui/FormSdoppiaPot.h"
#include "ui/FormToolParzialiDerivazione.h"
#include "ui/InputDIDlg.h"
#include "ui/InputPortataDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

using platform::MessageAnswer;

namespace {

// The picture's name is read from the label's dynamic property. A hidden label counts as no
// picture, whatever name the property still holds.
QString Immagine(const QLabel* l) {
    return l->isHidden() ? QString() : l->property("immagine").toString();
}

// No mouse event is sent: the row becomes current, and the dialog has to react to that change.
void Clicca(QListWidget* lista, int riga) {
    lista->setCurrentRow(riga);
}

// at() throws on an index outside the schema, so a wrong node number fails the test instead of
// reading past the end.
NodoSchema& Nodo(std::size_t i) {
    return *Schema->Nodi.at(i);
}

// Opens the page of a manifold: old selections are cleared first, then the node is selected with
// the index as third argument, and MostraVideata shows the result. The tests use the global
// Collettore only after this call. The trailing underscore keeps the two names apart.
void Collettore_(Banco& b, std::size_t nodo, std::uint8_t indice) {
    Schema->AzzeraStati(5);
    Schema->Seleziona(false, &Nodo(nodo), indice, 0);
    b.E().MostraVideata(true);
}

// Same steps as Collettore_, but the index goes in the last argument and the third is 0, which
// selects a pipe run instead of a manifold.
void Tronco(Banco& b, std::size_t nodo, std::uint8_t indice) {
    Schema->AzzeraStati(5);
    Schema->Seleziona(false, &Nodo(nodo), 0, indice);
    b.E().MostraVideata(true);
}

} // namespace

// Dialogs built directly are checked for what they show on opening; those run through
// EseguiTipoValvola for what they return. That call gives true only when confirmed and writes the
// code through its reference.
TEST(Dialoghi, ValveTypeListsPicturesAndConfirming) {
    Banco b;
    b.AvviaFinoAlLavoro();
    {
        // Type F with code 50: the fourth item, and only the second picture.
        TFormDlgTipoValvola d(false, 'F', 50);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Scelta del tipo di valvola"));
        EXPECT_EQ(d.Scelta(), 3);
        EXPECT_EQ(Immagine(d.Image1), QStringLiteral("v4"));
        EXPECT_EQ(Immagine(d.Image2), QStringLiteral("v6"));
        // Row 4 has only the second picture, so the first label must be hidden again after the v4
        // of the row before.
        Clicca(d.ListBox1, 4);
        EXPECT_TRUE(d.Image1->isHidden());
        EXPECT_EQ(Immagine(d.Image2), QStringLiteral("v6"));
    }
    {
        TFormDlgTipoValvola d(true, 'C', 9);
        EXPECT_EQ(Immagine(d.Image1), QStringLiteral("v3mono"));
        EXPECT_EQ(Immagine(d.Image2), QStringLiteral("148"));
        // The property proves only the name; a pixmap that is not null proves that the file was
        // loaded.
        EXPECT_FALSE(d.Image1->pixmap().isNull());
    }
    // Code 3 on type E: nothing selected, no picture, and OK does nothing.
    std::uint8_t codice = 3;
    b.dialoghi.Expect<TFormDlgTipoValvola>([](TFormDlgTipoValvola& d) {
        EXPECT_EQ(d.Scelta(), -1);
        EXPECT_TRUE(d.Image1->isHidden());
        EXPECT_TRUE(d.Image2->isHidden());
        EXPECT_FALSE(d.OKBtn->isEnabled());
        // Qt ignores click() on a disabled button, so the dialog is still open on the next line
        // and Cancel has to close it.
        d.OKBtn->click();
        EXPECT_FALSE(d.isHidden());
        d.CancelBtn->click();
    });
    EXPECT_FALSE(EseguiTipoValvola(false, 'E', codice));
    EXPECT_EQ(codice, 3);
    // A double click on an item confirms it.
    b.dialoghi.Expect<TFormDlgTipoValvola>([](TFormDlgTipoValvola& d) {
        QListWidgetItem* item = d.ListBox1->item(1);
        // Emitting the signal does not move the selection, so the item is made current first, as a
        // real double click would do.
        d.ListBox1->setCurrentItem(item);
        emit d.ListBox1->itemDoubleClicked(item);
    });
    // The code goes in as 3 and comes out as 2, the code of row 1 on type E: the change can come
    // only from the confirmed item.
    EXPECT_TRUE(EseguiTipoValvola(false, 'E', codice));
    EXPECT_EQ(codice, 2);
}

TEST(Dialoghi, MissingPicturesStayEmpty) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // Removed before the dialog is built, because the pictures are already decided in the
    // constructor. Type F with code 50 normally shows v4 and v6, so only the first label loses its
    // picture.
    std::filesystem::remove(b.albero / "Util/v4.bmp");
    TFormDlgTipoValvola d(false, 'F', 50);
    EXPECT_TRUE(d.Image1->isHidden());
    EXPECT_FALSE(d.Image2->isHidden());
}

TEST(Dialoghi, ManifoldTypeForDefaultsAndForANode) {
    Banco b;
    b.AvviaFinoAlLavoro();
    {
        // Brass A opens on line A with "OTTONE" and comes back as H.
        char tipo = 'H', verso = 'B';
        b.dialoghi.Expect<TForm2DlgTipoCT>([](TForm2DlgTipoCT& d) {
            EXPECT_EQ(d.Scelta(), 0);
            EXPECT_EQ(d.radRameOttone->ItemIndex(), 1);
            EXPECT_FALSE(d.radRameOttone->isHidden());
            EXPECT_EQ(Immagine(d.Image1), QStringLiteral("col1"));
            d.OKBtn->click();
        });
        // Confirming without a change must give back the same pair. H is shown as row 0 plus
        // choice 1 of the material group, so OK has to put the two together again instead of
        // storing the plain A of the row.
        EXPECT_TRUE(EseguiTipoCollettore(false, tipo, verso));
        EXPECT_EQ(tipo, 'H');
        EXPECT_EQ(verso, 'B');
    }
    {
        // Defaults, two-pipe C: three choices; ring G: three choices and "col8".
        TForm2DlgTipoCT d(false, 'C', 'O');
        EXPECT_FALSE(d.radVA->Button(2)->isHidden());
        // For the defaults the direction can still be chosen on type C; the node dialog further
        // down locks it.
        EXPECT_TRUE(d.radVA->isEnabled());
        EXPECT_EQ(d.radVA->ItemIndex(), 2);
        EXPECT_EQ(Immagine(d.Image1), QStringLiteral("col3"));
        TForm2DlgTipoCT r(true, 'G', 'O');
        EXPECT_FALSE(r.radVA->isHidden());
        EXPECT_FALSE(r.radVA->Button(2)->isHidden());
        EXPECT_EQ(Immagine(r.Image1), QStringLiteral("col8"));
        // A type the ring list has not: nothing selected, the panel's text.
        TForm2DlgTipoCT a(true, 'A', 'A');
        // With -1 there is no row to store, which is why OK is disabled as well.
        EXPECT_EQ(a.Scelta(), -1);
        EXPECT_EQ(a.lbPanel1->text(), QStringLiteral("max. 1 anello"));
        EXPECT_FALSE(a.OKBtn->isEnabled());
    }
    {
        // The node dialog on type C: "ORIZZONTALE" forced.
        Collettore->DatiCollettore.ValvolaNodo = 70;
        // Off, so that the valve group has its full list and 70 can open as index 3. The dialog
        // reads the manifold and the plant while it is built, so both are set before it.
        Impianto->DatiImpianto.Bilanciamento = 0;
        TFormDlgTipoCT d(false, 'C', 'A');
        // The dialog was given direction A, yet it opens on the third choice: type C overrides the
        // direction passed in.
        EXPECT_EQ(d.radVA->ItemIndex(), 2);
        EXPECT_FALSE(d.radVA->isEnabled());
        EXPECT_EQ(d.radValvoleEquipaggio->ItemIndex(), 3);
        EXPECT_EQ(Immagine(d.Image1), QStringLiteral("equip_c1"));
        // Type A from below with "INTERCETTAZIONE (2)": "equip_b4".
        Clicca(d.ListBox1, 0);
        d.radVA->SetItemIndex(1);
        // Called by hand after the direction is set from code, so that the picture compared is the
        // one worked out from the new row, direction and valve together.
        d.MostraFigura();
        EXPECT_EQ(Immagine(d.Image1), QStringLiteral("equip_b4"));
    }
    {
        // With automatic balancing a stored 70 shows the balancing choice.
        Impianto->DatiImpianto.Bilanciamento = 1;
        TFormDlgTipoCT d(false, 'A', 'A');
        // With balancing on the group has only two choices, so the index 3 that 70 had above no
        // longer exists and has to be mapped to 1.
        EXPECT_EQ(d.radValvoleEquipaggio->Count(), 2);
        EXPECT_EQ(d.radValvoleEquipaggio->ItemIndex(), 1);
    }
}

TEST(Dialoghi, TheNodeDialogWritesTheManifoldHeader) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    // Index 2 of the valve group is picked below; with balancing on the group would have only two
    // entries.
    Impianto->DatiImpianto.Bilanciamento = 0;
    // A disabled action ignores trigger(): the dialog would not open and the values below would
    // fail without telling why.
    ASSERT_TRUE(e.Selezionacollettore1->isEnabled());
    b.dialoghi.Expect<TFormDlgTipoCT>([](TFormDlgTipoCT& d) {
        Clicca(d.ListBox1, 4); // E: supply forced horizontal
        d.fldLeq->setText(QStringLiteral("12.5"));
        d.fldKv->setText(QStringLiteral("3.2"));
        d.radTubo->SetItemIndex(1);
        d.radValvoleEquipaggio->SetItemIndex(2);
        d.OKBtn->click();
    });
    e.Selezionacollettore1->trigger();
    const DatiCollettore& h = Collettore->DatiCollettore;
    EXPECT_EQ(h.TipoCollettore, 'E');
    // The handler never sets the direction: O is what type E forces.
    EXPECT_EQ(h.VersoAlimentazione, 'O');
    EXPECT_DOUBLE_EQ(h.LeqNodo, 12.5);
    EXPECT_DOUBLE_EQ(h.KvAggiuntivo, 3.2);
    EXPECT_EQ(h.MaterialeNodo, 'A');
    // Choice 2 is stored as 71, while 70 opened as choice 3 in the test above: the group's order
    // is not the order of the codes, so an index cannot simply be added to a base.
    EXPECT_EQ(h.ValvolaNodo, 71);
    // The page behind the dialog has to follow the record: the button's caption and the changed
    // flag are updated on confirming.
    EXPECT_EQ(e.btnSceltaTipoCT->text(), QStringLiteral("E"));
    EXPECT_TRUE(e.Modificato);

    // Type G hides the node data and writes no node valve.
    b.dialoghi.Expect<TFormDlgTipoCT>([](TFormDlgTipoCT& d) {
        Clicca(d.ListBox1, 6);
        EXPECT_TRUE(d.PanelDatiNodo->isHidden());
        EXPECT_TRUE(d.radVA->isHidden());
        EXPECT_EQ(Immagine(d.Image1), QStringLiteral("col7"));
        d.OKBtn->click();
    });
    // Opened from the button this time: it must lead to the same dialog as the menu item.
    e.btnSceltaTipoCT->click();
    EXPECT_EQ(Collettore->DatiCollettore.TipoCollettore, 'G');
    // The 71 stored by the first half must not survive the change of type: 0 replaces it.
    EXPECT_EQ(Collettore->DatiCollettore.ValvolaNodo, 0);
}

TEST(Dialoghi, AltVSetsTheValveOfTheActiveBranch) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    // Set before the action is triggered, because the list of valves depends on the manifold type:
    // the same row stands for another code on another type.
    Collettore->DatiCollettore.TipoCollettore = 'A';
    ASSERT_TRUE(e.Selezionavalvola1->isEnabled());
    b.dialoghi.Expect<TFormDlgTipoValvola>([](TFormDlgTipoValvola& d) {
        EXPECT_EQ(d.Scelta(), 0); // code 1 of the new branch
        Clicca(d.ListBox1, 4);
        d.OKBtn->click();
    });
    e.Selezionavalvola1->trigger();
    // Row 4 of type A's list is code 40. The code is stored, not the row, and it has to show in
    // three places: the branch record, its table cell and the page's label. The shown texts are
    // trimmed because they may be padded.
    EXPECT_EQ(Collettore->Derivazioni.at(0).Valvola, 40);
    EXPECT_EQ(e.tableInputDE->model()->index(0, 7).data().toString().trimmed(),
              QStringLiteral("40"));
    EXPECT_EQ(e.lbCoVal->text().trimmed(), QStringLiteral("40"));
}

TEST(Dialoghi, GlobalDataOpeningNormalisationsAndLimitsTable) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // The dialogs read units, defaults and plant while they are built, so everything is set first.
    // Pressures stay stored in mm of water column and are divided by the factor only for display:
    // 2000 / 101.97 = 19.61 kPa.
    Edificio->DatiEdificio.SistemaUnita = 1;
    FattorePressione = 101.97;
    Configurazioni->Dati.Image.SetF64(1128, 2000.0);
    // Set by byte offset in the record's image: 1168 is the valve code that the button shows, 1169
    // further down its counterpart for ring data, and 1105 the node valve.
    Configurazioni->Dati.Image.SetU8(1168, 40);
    Configurazioni->Dati.TipoCollettore = 'A';
    Configurazioni->Dati.Image.SetU8(1105, 91);
    Impianto->DatiImpianto.Bilanciamento = 1;
    Impianto->DatiImpianto.IndiceTubi = 2;
    {
        TFormDlgDGlo d(TFormDlgDGlo::ModoDefault, true, false);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Valori iniziali di default"));
        EXPECT_FALSE(d.TabSet1->isHidden());
        EXPECT_EQ(d.OKBtn->text(), QStringLiteral("&Conferma"));
        // 2,000 mm of water column in kPa.
        EXPECT_EQ(d.fldDpiCT->text().trimmed(), QStringLiteral("19.61"));
        EXPECT_EQ(d.lbUmisDpiCT->text(), QStringLiteral("kPa"));
        EXPECT_EQ(d.btnSceltaVal->text(), QStringLiteral("40"));
        // Balancing ticked: the balancing valve, no zone.
        EXPECT_EQ(d.radValvoleNodo->ItemIndex(), 1);
        // Locked, not just preselected: while the plant balances automatically, no other node
        // valve can be chosen.
        EXPECT_FALSE(d.radValvoleNodo->isEnabled());
        EXPECT_FALSE(d.ckVZona->isChecked());
        // IT 2: 80 % of copper's nominal flows (row 2: 115 l/h).
        EXPECT_EQ(d.OvcTable1->item(3, 1)->text().trimmed(), QStringLiteral("0.092"));
        // R per metre of pipe, in the job's unit.
        EXPECT_EQ(d.OvcTable1->item(1, 2)->text(), QStringLiteral("kPa/m"));
        EXPECT_EQ(d.cmbDI->count(), 3);
        // Polyethylene: no 12, and the table follows.
        d.radM->Button(1)->click();
        EXPECT_EQ(d.cmbDI->count(), 2);
        EXPECT_EQ(d.headerTipoTubo->currentIndex(), 1);
        // The choice reaches the shared Calcolo2 at once, although the dialog has not been
        // confirmed. Code that runs after it finds this material.
        EXPECT_EQ(Calcolo2->Materiale, TC_CALCOLO2::Polietilene);
    }
    {
        // Ring data: type A becomes C, valve 40 becomes 7.
        Configurazioni->Dati.Image.SetU8(1169, 40);
        TFormDlgDGlo d(TFormDlgDGlo::ModoDefault, true, true);
        EXPECT_EQ(d.btnSceltaTipoCT->text(), QStringLiteral("C"));
        EXPECT_EQ(d.btnSceltaVal->text(), QStringLiteral("7"));
    }
    {
        // Unit and factor change together, before the dialog is built; with factor 1 pressures are
        // shown as they are stored.
        Edificio->DatiEdificio.SistemaUnita = 0;
        FattorePressione = 1.0;
        TFormDlgDGlo d(TFormDlgDGlo::ModoDefault, true, false);
        EXPECT_EQ(d.OvcTable1->item(1, 2)->text(), QStringLiteral("mm c.a./m"));
    }
}

TEST(Dialoghi, GlobalDataRefusalsAndWhatEachModeStores) {
    Banco b;
    b.AvviaFinoAlLavoro();
    Edificio->DatiEdificio.SistemaUnita = 1;
    FattorePressione = 101.97;
    Configurazioni->Dati.Image.SetF64(1128, 2000.0);
    Configurazioni->Dati.Image.SetU8(1105, 91);
    Impianto->DatiImpianto.Bilanciamento = 1;
    // The bench is captured because the handler announces each message itself, just before the
    // click that brings it up. Every refused OK leaves the dialog open, and each value is
    // corrected before the next one is spoiled, so one click meets one message.
    b.dialoghi.Expect<TFormDlgDGlo>([&b](TFormDlgDGlo& d) {
        // 2 kPa: about 204 mm of water column. The range is told in the field's kPa.
        d.fldDpiCT->setText(QStringLiteral("2"));
        // The bounds correspond to about 301 and 6999 mm of water column, so the 2 kPa typed falls
        // under the lower one.
        b.messaggi.Expect("Il valore Dpi deve essere compreso tra\r2.95..68.64 kPa.");
        d.OKBtn->click();
        EXPECT_FALSE(d.isHidden());
        d.fldDpiCT->setText(QStringLiteral("19.61"));
        d.fldTM->setText(QStringLiteral("95"));
        b.messaggi.ExpectContaining("temperatura di mandata");
        d.OKBtn->click();
        d.fldTM->setText(QStringLiteral("60"));
        d.fldDT->setText(QStringLiteral("2"));
        b.messaggi.ExpectContaining("salto termico");
        d.OKBtn->click();
        d.fldDT->setText(QStringLiteral("10"));
        d.fldCS->setText(QStringLiteral("P012"));
        // Everything is within its range now: this OK is the one that closes the dialog.
        d.OKBtn->click();
    });
    // The defaults mode: the design defaults change, the plant stays.
    EXPECT_TRUE(EseguiDatiGlobali(true, TFormDlgDGlo::ModoDefault, true, false));
    // The plant's own flow temperature, which this test never sets: the 60 typed above must reach
    // only the defaults.
    EXPECT_DOUBLE_EQ(Impianto->DatiImpianto.TMandata, 75);
    EXPECT_EQ(Configurazioni->Dati.TMandata, 60);
    EXPECT_EQ(Configurazioni->Dati.SaltoTermico, 10);
    EXPECT_EQ(Configurazioni->Dati.CodiceCorpo, "P012");
    // A stored 91 with balancing on is stored as 90.
    EXPECT_EQ(Configurazioni->Dati.Image.U8(1105), 90);
    // The Dpi field put back to the 19.61 kPa it showed: the stored 2000 mm stays as it was,
    // not 19.61 x 101.97.
    EXPECT_EQ(Configurazioni->Dati.Image.F64(1128), 2000.0);
    // Saved to the file.
    const auto file = platform::ReadWholeFile(Configurazioni->Percorso());
    // The size is asserted first because the offsets below are read straight from the file. The
    // record starts 4 bytes into it, so byte 360 of the record is byte 364 of the file.
    ASSERT_EQ(file.size(), TCONFIGURAZIONI::DimensioneFile);
    EXPECT_EQ(file.at(4 + 360), 60);
    // The text is stored with its length in front: 4 at offset 1144, then the four characters of
    // P012 from 1145 to 1148.
    EXPECT_EQ(file.at(4 + 1144), 4);
    EXPECT_EQ(std::string(file.begin() + 4 + 1145, file.begin() + 4 + 1149), "P012");
}

TEST(Dialoghi, PowerSplitByPercentageAndValue) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // With factor 1 the powers are shown in the unit in which they are passed, so the texts below
    // can be compared with plain numbers.
    FattorePotenza = 1.0;
    TFormSdoppiaPot d(1000);
    EXPECT_EQ(d.fldPerc->text(), QStringLiteral("50"));
    EXPECT_EQ(d.fldValore->text(), QStringLiteral("500"));
    EXPECT_EQ(d.lbPerc2->text(), QStringLiteral("50"));
    EXPECT_EQ(d.lbVal2->text(), QStringLiteral("500"));
    // The old text is selected so that the typed digits replace it. At 30 % of 1000 the first part
    // is 300 and the second takes the rest: 70 % and 700.
    d.fldPerc->selectAll();
    QTest::keyClicks(d.fldPerc, QStringLiteral("30"));
    EXPECT_EQ(d.fldValore->text(), QStringLiteral("300"));
    EXPECT_EQ(d.lbPerc2->text(), QStringLiteral("70"));
    EXPECT_EQ(d.lbVal2->text(), QStringLiteral("700"));
    d.OvcButtonHeader1->setCurrentIndex(1);
    d.fldValore->selectAll();
    QTest::keyClicks(d.fldValore, QStringLiteral("1200"));
    // 1200 is more than the 1000 to split, so the first part stops at the whole: 100 %, with
    // nothing left for the second.
    EXPECT_EQ(d.fldPerc->text(), QStringLiteral("100"));
    EXPECT_EQ(d.fldValore->text(), QStringLiteral("1000"));
    EXPECT_EQ(d.lbVal2->text(), QStringLiteral("0"));
    // The arrow keys step the value.
    QTest::keyClick(d.fldValore, Qt::Key_Down);
    EXPECT_EQ(d.fldValore->text(), QStringLiteral("999"));
    EXPECT_EQ(d.lbVal2->text(), QStringLiteral("1"));

    double uno = 0, due = 0;
    b.dialoghi.Expect<TFormSdoppiaPot>([](TFormSdoppiaPot& s) { s.OKBtn->click(); });
    // Both results start at 0 and the dialog is confirmed untouched, so they must come back as the
    // two halves it proposes.
    EXPECT_TRUE(EseguiSdoppiaPotenza(1000, uno, due));
    EXPECT_DOUBLE_EQ(uno, 500);
    EXPECT_DOUBLE_EQ(due, 500);
}

TEST(Dialoghi, ForcedFlowAndForcedDiameter) {
    Banco b;
    b.AvviaFinoAlLavoro();
    double portata = 200;
    b.dialoghi.Expect<TInputPortataDlg>([](TInputPortataDlg& d) {
        d.fldPort->setText(QStringLiteral("150"));
        // 150 is below the calculated 200: the refusal is written in the dialog's own label, not
        // in a message box, and the dialog stays open.
        d.OKBtn->click();
        EXPECT_EQ(d.lbMsg->text(), QStringLiteral("Valore minore portata calcolata!"));
        EXPECT_FALSE(d.isHidden());
        // A single edit is enough to clear the message, before the new value is even complete.
        QTest::keyClick(d.fldPort, Qt::Key_Backspace);
        EXPECT_TRUE(d.lbMsg->text().isEmpty());
        d.fldPort->setText(QStringLiteral("250"));
        d.OKBtn->click();
    });
    // The same variable carries the calculated flow in, as the lower limit, and the forced flow
    // out.
    EXPECT_TRUE(EseguiInputPortata(portata));
    EXPECT_DOUBLE_EQ(portata, 250);

    // 99 is not in the list, so the 13 below can come only from the row chosen: 8, 10, 13, 16
    // counted from 0.
    std::uint16_t di = 99;
    b.dialoghi.Expect<TInputDIDlg>([](TInputDIDlg& d) {
        EXPECT_EQ(d.Diametri(), (std::vector<double>{8, 10, 13, 16}));
        Clicca(d.ListBox1, 2);
        d.OKBtn->click();
    });
    EXPECT_TRUE(EseguiInputDI(0, 'P', di));
    EXPECT_EQ(di, 13);
    // An empty list can only be cancelled: never a pipe of 0 mm.
    b.dialoghi.Expect<TInputDIDlg>([](TInputDIDlg& d) {
        EXPECT_EQ(d.ListBox1->count(), 0);
        EXPECT_FALSE(d.OKBtn->isEnabled());
        d.OKBtn->click();
        EXPECT_FALSE(d.isHidden());
        d.CancelBtn->click();
    });
    EXPECT_FALSE(EseguiInputDI(0, 'A', di));
    // Still the 13 of the call before: cancelling does not touch the variable.
    EXPECT_EQ(di, 13);
    // From the pipe table: the material becomes current.
    b.dialoghi.Expect<TInputDIDlg>([](TInputDIDlg& d) {
        EXPECT_EQ(d.ListBox1->count(), Calcolo2->NumeroMisure[TC_CALCOLO2::Acciaio]);
        // Confirmed without choosing a row: the first one is already current. It is pipe 1 of the
        // table, which counts from 1, and its inner diameter is rounded to whole millimetres to
        // fit the integer result.
        d.OKBtn->click();
    });
    EXPECT_TRUE(EseguiInputDI(1, 'A', di));
    EXPECT_EQ(Calcolo2->Materiale, TC_CALCOLO2::Acciaio);
    EXPECT_EQ(di, std::lround(Calcolo2->Tubo(TC_CALCOLO2::Acciaio, 1).DI));
}

TEST(Dialoghi, PartialsWindowValuesCaptionsAndTheUsersClose) {
    Banco b("Flash=0\r\nToolParzialiDer=1");
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    // The window does not exist until the menu item is first used. The item itself is visible with
    // the setting given above.
    EXPECT_EQ(FormToolParzialiDerivazione, nullptr);
    ASSERT_TRUE(e.VisualizzaFinestraparziali1->isVisible());
    e.VisualizzaFinestraparziali1->trigger();
    ASSERT_NE(FormToolParzialiDerivazione, nullptr);
    // This reference holds only until the menu item frees the window further down; from there on
    // the global pointer has to be used.
    TFormToolParzialiDerivazione& w = *FormToolParzialiDerivazione;
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(e.VisualizzaFinestraparziali1->isChecked());
    // 360 l/h through 10 mm: 1.27 m/s; 0 mm shows no velocity.
    Edificio->DatiEdificio.SistemaUnita = 0;
    FattorePressione = 1.0;
    // 360 l/h is 0.0001 cubic metres per second; through the 78.5 square mm of a 10 mm pipe that
    // makes 1.27 m/s. A diameter of 0 has no area to divide by, so the label stays empty.
    w.MostraParziali(10, 360, 8, 1500, 500, 1000);
    EXPECT_EQ(w.lbpV->text().trimmed(), QStringLiteral("1.27"));
    EXPECT_EQ(w.lbpDpTot->text().trimmed(), QStringLiteral("1500.00"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lbUmisParziali"))->text(),
              QStringLiteral("[mm c.a.]"));
    w.MostraParziali(0, 360, 8, 1500, 500, 1000);
    EXPECT_TRUE(w.lbpV->text().isEmpty());

    // Rows of a manifold page show their branch.
    Collettore_(b, 1, 1);
    Collettore->Derivazioni.at(0).Diametro = 10;
    Collettore->Derivazioni.at(0).Portata = 360;
    // Row 0 is made current first, because MostraParzialiRiga shows the branch of the current row.
    e.tableInputDE->ImpostaCella(0, 2);
    e.MostraParzialiRiga();
    EXPECT_EQ(w.lbpV->text().trimmed(), QStringLiteral("1.27"));

    // Closed by the user: it stays hidden while the rows change.
    w.close();
    EXPECT_EQ(w.ChiusaDaUtente, 1);
    e.MostraParzialiRiga();
    EXPECT_FALSE(w.isVisible());
    // Closed by the program: not the user's close.
    e.VisualizzaFinestraparziali1->trigger(); // frees it
    EXPECT_EQ(FormToolParzialiDerivazione, nullptr);
    e.VisualizzaFinestraparziali1->trigger(); // made again
    ASSERT_NE(FormToolParzialiDerivazione, nullptr);
    EXPECT_TRUE(FormToolParzialiDerivazione->isVisible());
    // Chiudi() hides the window without marking it as closed by the user, so the next change of
    // row may show it again. After close() it may not.
    EXPECT_EQ(FormToolParzialiDerivazione->Chiudi(), 0);
    EXPECT_FALSE(FormToolParzialiDerivazione->isVisible());
    e.MostraParzialiRiga();
    EXPECT_TRUE(FormToolParzialiDerivazione->isVisible());
}

TEST(Dialoghi, PartialsWindowStandsBesideTheTableAndLeavesOtherPages) {
    Banco b("Flash=0\r\nToolParzialiDer=1");
    b.AvviaFinoAlLavoro();
    // A fixed frame size, with the pending events processed, gives the layout its final geometry
    // before any rectangle is read.
    b.F().resize(1024, 768);
    QApplication::processEvents();
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    e.VisualizzaFinestraparziali1->trigger();
    ASSERT_NE(FormToolParzialiDerivazione, nullptr);
    TFormToolParzialiDerivazione& w = *FormToolParzialiDerivazione;
    e.tableInputDE->ImpostaCella(0, 2);
    e.MostraParzialiRiga();
    QApplication::processEvents();
    ASSERT_TRUE(w.isVisible());

    // A tool window of the frame that stays above it only: the program's dialogs come above.
    EXPECT_EQ(w.windowType(), Qt::Tool);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // Inside the working window, below the frame's menus, off the branch table and at its
    // right end.
    const QRect finestra = w.frameGeometry();
    // The tool window is a top-level one whose frame is given in screen coordinates, so the page,
    // the table and the menu bar are mapped to the screen before they are compared.
    const QRect lavoro(e.mapToGlobal(QPoint(0, 0)), e.size());
    const QRect tabella(e.tableInputDE->mapToGlobal(QPoint(0, 0)), e.tableInputDE->size());
    const QRect menu(b.F().menuBar()->mapToGlobal(QPoint(0, 0)), b.F().menuBar()->size());
    EXPECT_TRUE(lavoro.contains(finestra)) << finestra.x() << "," << finestra.y();
    EXPECT_GT(finestra.top(), menu.bottom());
    EXPECT_FALSE(finestra.intersects(tabella));
    EXPECT_EQ(finestra.right(), tabella.right());
    EXPECT_LE(tabella.top() - finestra.bottom(), 40);
    // Large enough for its title and every value: none of the labels is cut.
    EXPECT_GE(w.width(), w.DimensioneAdatta().width());
    EXPECT_GE(w.width(), w.fontMetrics().horizontalAdvance(w.windowTitle()) + 40);
    EXPECT_GE(w.height(), w.sizeHint().height());
    // Every label is checked against the width its text needs, and the text is printed on failure
    // to tell which one is cut.
    for (QLabel* l : w.findChildren<QLabel*>())
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();

    // The generator and pipe-run pages close it; back on a manifold its rows show it again.
    Tronco(b, 0, 1);
    EXPECT_FALSE(w.isVisible());
    // Leaving the page does not count as the user's close; if it did, the rows would not bring the
    // window back on the return to a manifold.
    EXPECT_EQ(w.ChiusaDaUtente, 0);
    Collettore_(b, 1, 1);
    e.MostraParzialiRiga();
    EXPECT_TRUE(w.isVisible());
    e.BtnHomeSchema->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.ChiusaDaUtente, 0);
}

TEST(Dialoghi, PartialsWindowPlaceBesideWhatItDescribes) {
    struct Caso {
        const char* nome;
        QRect descritto, area;
        QRect atteso; // frame rectangle of 200 x 120
    };
    // The expected places leave a gap of 2. Above: 400 - 2 - 120 = 278, with the right ends level
    // at 800 - 200 = 600. Below: 50 + 200 + 2 = 252. Where neither fits, the bottom of the area
    // decides: 600 - 120 = 480. An area 150 wide would give x = -50, so the left edge wins with 0.
    const Caso casi[] = {
        {"room above the table: above its right end",
         {0, 400, 800, 200},
         {0, 0, 800, 600},
         {600, 278, 200, 120}},
        {"no room above: below it", {0, 50, 800, 200}, {0, 0, 800, 600}, {600, 252, 200, 120}},
        {"neither: the area's bottom corner",
         {0, 50, 800, 500},
         {0, 0, 800, 600},
         {600, 480, 200, 120}},
        {"a table wider than the area: at the area's right",
         {-100, 400, 1000, 150},
         {0, 0, 800, 600},
         {600, 278, 200, 120}},
        {"an area narrower than the window: at its left",
         {0, 400, 150, 100},
         {0, 0, 150, 600},
         {0, 278, 200, 120}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(TFormToolParzialiDerivazione::PosizioneAccanto({200, 120}, c.descritto, c.area),
                  c.atteso)
            << c.nome;
}

TEST(Dialoghi, GlobalDataThatCannotBeSavedChangeNothing) {
    Banco b;
    b.AvviaFinoAlLavoro();
    const std::uint8_t tm = Configurazioni->Dati.TMandata;
    const double tmImpianto = Impianto->DatiImpianto.TMandata;
    // A directory where the design-defaults file should be: the save fails.
    const std::string file = platform::ResolvePath(Configurazioni->Percorso());
    // The result is asserted because remove() gives false when nothing was there: it also proves
    // that the resolved path is the file really in use.
    ASSERT_TRUE(std::filesystem::remove(file));
    std::filesystem::create_directory(file);
    b.dialoghi.Expect<TFormDlgDGlo>([&b](TFormDlgDGlo& d) {
        d.fldTM->setText(QStringLiteral("55"));
        b.messaggi.ExpectContaining("TALVO.CFG");
        d.OKBtn->click();
        // After a failed save the dialog stays open with what was typed, and the user can try
        // again or cancel.
        EXPECT_FALSE(d.isHidden());
        d.CancelBtn->click();
    });
    // The call reports false, and the 55 must have reached neither the defaults in memory nor the
    // plant: a change kept there would differ from the file.
    EXPECT_FALSE(EseguiDatiGlobali(true, TFormDlgDGlo::ModoDatiGlobali, true, false));
    EXPECT_EQ(Configurazioni->Dati.TMandata, tm);
    EXPECT_DOUBLE_EQ(Impianto->DatiImpianto.TMandata, tmImpianto);
}

TEST(Dialoghi, PowerIncreaseAndTheDoubleClicksOfTheManifoldPage) {
    Banco b;
    b.AvviaFinoAlLavoro();
    double percento = 0;
    // 9 is neither of the values expected below, so the 0 proves that the scope is written even
    // when its choice is locked.
    std::uint8_t ambito = 9;
    b.dialoghi.Expect<TAuPotenzaDlg>([](TAuPotenzaDlg& d) {
        EXPECT_EQ(d.fldAu->text(), QStringLiteral("10"));
        EXPECT_EQ(d.radQualiCT->ItemIndex(), 0);
        // With false as first argument the scope cannot be chosen and stays at 0; the second call
        // passes true and picks 1.
        EXPECT_FALSE(d.radQualiCT->isEnabled());
        d.OKBtn->click();
    });
    EXPECT_TRUE(EseguiAumentoPotenza(false, percento, ambito));
    EXPECT_DOUBLE_EQ(percento, 10);
    EXPECT_EQ(ambito, 0);
    b.dialoghi.Expect<TAuPotenzaDlg>([](TAuPotenzaDlg& d) {
        d.fldAu->setText(QStringLiteral("25"));
        d.radQualiCT->SetItemIndex(1);
        d.OKBtn->click();
    });
    EXPECT_TRUE(EseguiAumentoPotenza(true, percento, ambito));
    EXPECT_DOUBLE_EQ(percento, 25);
    EXPECT_EQ(ambito, 1);

    // On a manifold page a double click on the valve's description picks the valve, one on
    // the type's caption the manifold type.
    TFormElabora& e = b.E();
    Collettore_(b, 1, 1);
    // Cancelled at once: what counts is that each double click opens the dialog of the expected
    // type, which the empty queue at the end confirms.
    b.dialoghi.Expect<TFormDlgTipoValvola>([](TFormDlgTipoValvola& d) { d.CancelBtn->click(); });
    QTest::mouseDClick(e.lbDescriVal, Qt::LeftButton);
    b.dialoghi.Expect<TFormDlgTipoCT>([](TFormDlgTipoCT& d) { d.CancelBtn->click(); });
    QTest::mouseDClick(e.lbCollettore, Qt::LeftButton);
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
}
