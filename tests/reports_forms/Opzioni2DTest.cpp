// The plan print options dialog driven offscreen on the open job's block, and the print
// menu's "Opzioni 2D" button.

#include "Menu.h"

#include "model/Configurazioni.h"
#include "platform/qt/RadioGroup.h"
#include "reports/forms/FormDlgOpzioni2DLpt.h"
#include "reports/forms/FormDlgStampa.h"
#include "reports/forms/FormFinAttesaCAD.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using Opzioni2D = MenuProva;

// Gives a reference into the open job, not a copy: what a test writes here is what the dialog
// loads, and what the dialog stores can be read back here. It needs the fixture's open job.
DatiStampa2D& Blocco() {
    return Edificio->DatiEdificio.OpzioniStampa2D;
}

TEST(Opzioni2DColori, IndiciEColoriDellaTabella) {
    using D = TFormDlgOpzioni2DLpt;
    EXPECT_EQ(D::IndiceDaColore(0x808080), 7);  // grey: never 17
    EXPECT_EQ(D::IndiceDaColore(0xC0C0C0), 8);  // silver: never 15
    EXPECT_EQ(D::IndiceDaColore(0xF0FBFF), 21); // cream
    EXPECT_EQ(D::IndiceDaColore(0x123456), 18); // not in the table: white
    EXPECT_EQ(D::ColoreDaIndice(16), 0xA4A0A0u);
    EXPECT_EQ(D::ColoreDaIndice(0), 0u);
    // The table has 22 entries, 0 to 21. An index on either side of it, such as -1 or 22, gives
    // white instead of reading outside the table.
    for (int i : {-1, 22, 99}) EXPECT_EQ(D::ColoreDaIndice(i), 0xFFFFFFu) << i;
}

TEST_F(Opzioni2D, ApreSuPiantaConIValoriDelLavoro) {
    Blocco().ColoreSfondoTerminale = 0x808080;
    Blocco().ColoreSfondoPianta = 0xC0C0C0;
    // This colour isn't in the table. The legend's box alone grows to 23 entries and selects the
    // added one, index 22, while the terminal's box stays at 22.
    Blocco().ColoreSfondoLegenda = 0x123456;
    Blocco().AndataRitornoTubo = 2;
    Blocco().LungPienoTubo = 12;
    dialoghi.Expect<TFormDlgOpzioni2DLpt>([](TFormDlgOpzioni2DLpt& d) {
        EXPECT_EQ(d.windowTitle(), "Opzioni di stampa schema 2D");
        EXPECT_EQ(d.Pagine->tabText(d.Pagine->currentIndex()), "PIANTA");
        EXPECT_EQ(d.Pagine->count(), 8);
        EXPECT_EQ(d.cmbColoreSfondoTerminale->count(), 22);
        EXPECT_EQ(d.cmbColoreSfondoTerminale->currentIndex(), 7);
        EXPECT_EQ(d.cmbColoreSfondoPianta->currentIndex(), 8);
        // A colour outside the table: an entry of its own, as it is.
        EXPECT_EQ(d.cmbColoreSfondoLegenda->count(), 23);
        EXPECT_EQ(d.cmbColoreSfondoLegenda->currentIndex(), 22);
        EXPECT_EQ(d.cmbColoreSfondoLegenda->currentText(), QStringLiteral("$00123456"));
        EXPECT_EQ(d.radAndataRitornoTubo->ItemIndex(), 2);
        EXPECT_EQ(d.fldLungPienoTubo->value(), 12);
        // Both controls exist but are hidden, so the user can't change their values here.
        EXPECT_FALSE(d.fldForzaScala->isVisibleTo(&d));
        EXPECT_FALSE(d.ckStampaTavolaxGruppo->isVisibleTo(&d));
        d.btnAnnulla->click();
    });
    EXPECT_FALSE(EseguiOpzioni2DLpt());
}

// "Default" stores the dialog and leaves it open: the distance shown before, set back, is
// what OK stores.
TEST_F(Opzioni2D, LaDistanzaRimessaDopoDefaultEQuellaCheOkScrive) {
    Blocco().DistanzaARTubo = 1.5;
    dialoghi.Expect<TFormDlgOpzioni2DLpt>([](TFormDlgOpzioni2DLpt& d) {
        ASSERT_DOUBLE_EQ(d.fldDistanzaARTubo->value(), 1.5);
        d.fldDistanzaARTubo->setValue(3.0);
        d.btnDefault->click();
        // The block is read while the dialog is still open: "Default" writes to the job at once.
        // If OK compared the field only with the 1.5 loaded at the start, it would see no change
        // and leave 3.0 behind.
        EXPECT_DOUBLE_EQ(Blocco().DistanzaARTubo, 3.0);
        d.fldDistanzaARTubo->setValue(1.5);
        d.btnOK->click();
    });
    EXPECT_TRUE(EseguiOpzioni2DLpt());
    EXPECT_DOUBLE_EQ(Blocco().DistanzaARTubo, 1.5);
}

TEST_F(Opzioni2D, OkScriveIlBloccoELasciaIByteNonModificati) {
    Blocco().ColoreSfondoLegenda = 0x123456; // not in the table, left alone: kept
    Blocco().ColoreSfondoPianta = 0x654321;  // not in the table, Bianco picked
    Blocco().StampaTavola = 0;
    Blocco().CurveArrotondate = 1;
    Blocco().NodiCollegati = 0;
    Blocco().ForzaScala = 1.2345;
    // This value is written straight into the block's image at offset 104 and has to come back
    // unchanged after OK.
    Blocco().Image.SetF64(104, 7.5);
    dialoghi.Expect<TFormDlgOpzioni2DLpt>([](TFormDlgOpzioni2DLpt& d) {
        d.radAndataRitornoTubo->Button(2)->click();
        d.fldLungVuotoTubo->setValue(0);
        d.ckLegendaTerminale->setChecked(false);
        d.cmbColoreSfondoCaldaia->setCurrentIndex(12);
        d.ckStampaTavolaxCT->setChecked(false);
        // Picking white on purpose replaces a colour outside the table, while the legend's unknown
        // colour, which nobody touches, is kept. The bytes at 128 and 124 show the two outcomes.
        d.cmbColoreSfondoPianta->setCurrentIndex(TFormDlgOpzioni2DLpt::IndiceBianco);
        d.btnOK->click();
    });
    EXPECT_TRUE(EseguiOpzioni2DLpt());
    // The result is checked by byte offset in the stored form, so a value written at the wrong
    // place would show up too.
    const platform::Bytes b = Blocco().ToBytes();
    EXPECT_EQ(b.U16(40), 2);
    EXPECT_EQ(b.U16(44), 0);
    EXPECT_EQ(b.U8(16), 0);
    // Entry 12 of the colour table, picked above for cmbColoreSfondoCaldaia.
    EXPECT_EQ(b.I32(92), 0xFF0000);
    EXPECT_EQ(b.U8(121), 0);
    EXPECT_EQ(b.I32(124), 0x123456);
    EXPECT_EQ(b.I32(128), 0xFFFFFF);
    // Not edited by the dialog.
    EXPECT_EQ(b.U8(122), 0);
    EXPECT_EQ(b.U8(144), 0);
    EXPECT_EQ(b.U8(145), 1);
    EXPECT_EQ(b.F64(104), 7.5);
    // Compared exactly: the hidden scale must not come back rounded.
    EXPECT_EQ(b.F64(136), 1.2345);
}

TEST_F(Opzioni2D, LaScalaForzataResisteAPiuConferme) {
    // The value has more decimals than an ordinary number field keeps. Three rounds of OK would
    // also show a small loss that builds up from one to the next.
    Blocco().ForzaScala = 0.123456789;
    for (int i = 0; i < 3; ++i) {
        dialoghi.Expect<TFormDlgOpzioni2DLpt>([](TFormDlgOpzioni2DLpt& d) { d.btnOK->click(); });
        EXPECT_TRUE(EseguiOpzioni2DLpt());
    }
    EXPECT_EQ(Blocco().ForzaScala, 0.123456789);
}

// "Default" writes 33 to both the job and the design defaults. Cancelling afterwards drops only
// the later 44 and doesn't undo what was stored.
TEST_F(Opzioni2D, AnnullaDopoDefaultLasciaLavoroEPredefinitiCambiati) {
    dialoghi.Expect<TFormDlgOpzioni2DLpt>([](TFormDlgOpzioni2DLpt& d) {
        d.fldSpessoreTubo->setValue(33);
        d.btnDefault->click();
        EXPECT_TRUE(d.isVisible()); // the dialog stays open
        d.fldSpessoreTubo->setValue(44);
        d.btnAnnulla->click();
    });
    EXPECT_FALSE(EseguiOpzioni2DLpt());
    EXPECT_EQ(Blocco().SpessoreTubo, 33);
    EXPECT_EQ(Configurazioni->Dati.OpzioniStampa2D.U16(24), 33);
    // The design defaults reached their file: a 4-byte head, then the record, whose plan
    // print options start at 1184.
    const auto file = platform::ReadWholeFile(Configurazioni->Percorso());
    // The two bytes of the value end at 4 + 1184 + 26 = 1214, so a shorter file stops the test
    // before it is indexed.
    ASSERT_GE(file.size(), 4u + 1184 + 26);
    // The value is little-endian: byte 1212 is the low half and 1213 the high half, so 33 is
    // stored as 33, 0.
    EXPECT_EQ(file[4 + 1184 + 24] | file[4 + 1184 + 25] << 8, 33);
}

TEST_F(Opzioni2D, IlBottoneDelMenuApreIlDialogo) {
    dialoghi.Expect<FormDlgStampa>([this](FormDlgStampa& d) {
        dialoghi.Expect<TFormDlgOpzioni2DLpt>([](TFormDlgOpzioni2DLpt& o) {
            o.radAndataRitornoTubo->Button(2)->click();
            o.btnOK->click();
        });
        // The plan options are stored by their own OK, so they stay in the job although the menu
        // itself is cancelled on the next line.
        d.btnOpzioni2D->click();
        d.btnAnnulla->click();
    });
    EseguiMenuStampa(TformDlgStampa::VoceRelazione);
    EXPECT_EQ(Blocco().AndataRitornoTubo, 2);
}

TEST(FinAttesaCAD, MostraLivelliEPercentuale) {
    TFormFinAttesaCAD f;
    EXPECT_EQ(f.windowTitle(), "Attendere");
    EXPECT_EQ(f.size(), QSize(284, 81));
    EXPECT_EQ(f.Label1->text(), "Chiusura TAVOLA in corso ....");
    EXPECT_FALSE(f.isVisible());
    // The first level shows the form, which is hidden after construction.
    f.NuovoLivello();
    EXPECT_EQ(f.Label3->text(), "Livello -1");
    EXPECT_TRUE(f.isVisible());
    // The second argument is the total: with 4 steps, one Incrementa moves the meter to 25. The
    // first argument picks the label, 1 for printing and 0 for closing.
    f.Inizia(1, 4);
    EXPECT_EQ(f.Label1->text(), "Stampa Livello in corso .....");
    f.Incrementa();
    EXPECT_EQ(f.OvcMeter1->value(), 25);
    // Six steps out of 4 would make 150 percent.
    for (int i = 0; i < 5; ++i) f.Incrementa();
    EXPECT_EQ(f.OvcMeter1->value(), 100); // held at 100 past the total
    f.Inizia(0, 0);
    EXPECT_EQ(f.Label1->text(), "Chiusura Livello in corso .....");
    f.Incrementa(); // no total: the meter stays
    // Neither Inizia(0, 0) nor the step after it moves the meter, so the earlier 100 stays.
    EXPECT_EQ(f.OvcMeter1->value(), 100);
    EXPECT_FALSE(f.Label2->isVisibleTo(&f));
}

} // namespace
