// The bill options dialog and the bill editor's one-number dialog, run through the dialog
// runner as the commands run them.

#include "BancoMateriali.h"

#include "materials/forms/DistintaDlg.h"
#include "materials/forms/FormDlgGetAr.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "platform/qt/CampoNumero.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstring>

namespace {

// Adds one set of starting options to the bench, so that a test can compare what comes back with a
// fresh copy of what went in.
class DistintaDlgTest : public BancoMateriali {
protected:
    // Mode 0 opens the dialog to generate a bill and mode 1 to revise one; the number of plants
    // decides whether the user may choose between plant and whole project.
    static ArgomentiDistintaDlg Opzioni(std::uint8_t modo, std::uint16_t impianti) {
        ArgomentiDistintaDlg a;
        a.Modo = modo;
        a.NumeroImpianti = impianti;
        a.Scelta = 7; // an out value: whatever it held must not come back
        a.ValvoleLatoCS = 1;
        a.DistintaPersonale = true;
        a.PrezzoManodopera = modo == 1 ? 31.567 : 31.5; // a revision keeps every decimal
        a.ManodoperaDistinta = false;
        a.RaccordiRame = 2;
        a.RaccordiPolietilene = 0;
        return a;
    }
};

// With a single plant the choice is shown but disabled on index 1, so OK must turn the incoming 7
// into 1 without a click on the radio group.
TEST_F(DistintaDlgTest, OnePlantFixesTheChoiceOnThePlant) {
    ArgomentiDistintaDlg a = Opzioni(0, 1);
    dialoghi.Expect<TDistintaDlg>([](TDistintaDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Genera distinta"));
        EXPECT_FALSE(d.radDistinta->isEnabled());
        EXPECT_EQ(d.radDistinta->ItemIndex(), 1);
        // isVisibleTo asks whether the widget would show whenever the dialog does, so the answer
        // does not depend on the dialog being on screen.
        EXPECT_FALSE(d.Label1->isVisibleTo(&d));
        EXPECT_TRUE(d.radRaccordi->isVisibleTo(&d));
        EXPECT_EQ(d.radRaccordi->ItemIndex(), 2);
        EXPECT_EQ(d.radDnValvoleLatoCS->ItemIndex(), 1);
        EXPECT_TRUE(d.ckDstPersonale->isChecked());
        EXPECT_FALSE(d.ckManodopera->isChecked());
        EXPECT_EQ(d.fldManodopera->text(), QStringLiteral("31.50"));
        d.OKBtn->click();
    });
    ASSERT_TRUE(EseguiDistintaDlg(a));
    EXPECT_EQ(a.Scelta, 1);
}

TEST_F(DistintaDlgTest, RevisionReturnsTheOptionsAsTheyCameButTheChoice) {
    ArgomentiDistintaDlg a = Opzioni(1, 3);
    // Remembered before the dialog runs, to compare with the defaults after OK.
    const double prezzoDefault = Configurazioni->Dati.PrezzoManodopera;
    dialoghi.Expect<TDistintaDlg>([](TDistintaDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Revisione distinta"));
        EXPECT_TRUE(d.radDistinta->isEnabled());
        EXPECT_TRUE(d.Label1->isVisibleTo(&d));
        EXPECT_TRUE(d.Label1->text().startsWith(QStringLiteral("Tener presente")));
        // The casts give the braced list a single element type; with mixed pointer types the
        // range-for could not deduce one.
        for (QWidget* w :
             {static_cast<QWidget*>(d.radRaccordi), static_cast<QWidget*>(d.ckManodopera),
              static_cast<QWidget*>(d.ckDstPersonale), static_cast<QWidget*>(d.radDnValvoleLatoCS),
              static_cast<QWidget*>(d.RadRaccordiPolietilene)})
            EXPECT_FALSE(w->isVisibleTo(&d)) << w->objectName().toStdString();
        // Index 0 differs from the 7 passed in, so the final check proves that the choice was
        // really handed back.
        d.radDistinta->Button(0)->click();
        d.OKBtn->click();
    });
    ASSERT_TRUE(EseguiDistintaDlg(a));
    const ArgomentiDistintaDlg attese = Opzioni(1, 3);
    EXPECT_EQ(a.Scelta, 0);
    EXPECT_EQ(a.ValvoleLatoCS, attese.ValvoleLatoCS);
    EXPECT_EQ(a.DistintaPersonale, attese.DistintaPersonale);
    // 31.567 must return whole: going through a text with two decimals would give 31.57.
    EXPECT_DOUBLE_EQ(a.PrezzoManodopera, attese.PrezzoManodopera);
    EXPECT_EQ(a.ManodoperaDistinta, attese.ManodoperaDistinta);
    EXPECT_EQ(a.RaccordiRame, attese.RaccordiRame);
    EXPECT_EQ(a.RaccordiPolietilene, attese.RaccordiPolietilene);
    // Revising stores nothing into the design defaults.
    EXPECT_DOUBLE_EQ(Configurazioni->Dati.PrezzoManodopera, prezzoDefault);
}

TEST_F(DistintaDlgTest, CancelLeavesEverythingAndOkStoresTheLabourDefaults) {
    ArgomentiDistintaDlg a = Opzioni(0, 2);
    // 25 differs both from the 31.5 in the options and from the 40 typed below, so either one
    // leaking into the defaults would be noticed.
    Configurazioni->Dati.PrezzoManodopera = 25.0;
    Configurazioni->Dati.ManodoperaDistinta = 1;
    // The file is compared byte for byte after Cancel, because the defaults live both in memory
    // and on disk.
    const auto fileDefault = albero.LeggiBytes("Archivi/TALVO.CFG");
    dialoghi.Expect<TDistintaDlg>([](TDistintaDlg& d) {
        d.radDistinta->Button(0)->click();
        d.ckManodopera->setChecked(true);
        d.fldManodopera->setText(QStringLiteral("40"));
        d.CancelBtn->click();
    });
    EXPECT_FALSE(EseguiDistintaDlg(a));
    EXPECT_EQ(a.Scelta, 7);
    EXPECT_FALSE(a.ManodoperaDistinta);
    EXPECT_DOUBLE_EQ(a.PrezzoManodopera, 31.5);
    EXPECT_DOUBLE_EQ(Configurazioni->Dati.PrezzoManodopera, 25.0);
    EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.CFG"), fileDefault);

    // Cleared so that the 1 found at the end can only come from this second run.
    Configurazioni->Dati.ManodoperaDistinta = 0;
    dialoghi.Expect<TDistintaDlg>([](TDistintaDlg& d) {
        d.ckManodopera->setChecked(true);
        // The comma is accepted as decimal separator: "42,75" is read as 42.75.
        d.fldManodopera->setText(QStringLiteral("42,75"));
        d.radRaccordi->Button(1)->click();
        d.radDnValvoleLatoCS->Button(0)->click();
        d.ckDstPersonale->setChecked(false);
        d.OKBtn->click();
    });
    ASSERT_TRUE(EseguiDistintaDlg(a));
    // The radio group was not touched in this run, so 1 is the choice the dialog opens on; the
    // cancelled run left 7 in the options.
    EXPECT_EQ(a.Scelta, 1);
    EXPECT_TRUE(a.ManodoperaDistinta);
    EXPECT_DOUBLE_EQ(a.PrezzoManodopera, 42.75);
    EXPECT_EQ(a.RaccordiRame, 1);
    EXPECT_EQ(a.ValvoleLatoCS, 0);
    EXPECT_FALSE(a.DistintaPersonale);
    EXPECT_DOUBLE_EQ(Configurazioni->Dati.PrezzoManodopera, 42.75);
    EXPECT_EQ(Configurazioni->Dati.ManodoperaDistinta, 1);
    // Written to the design-defaults file as well: the record follows a 4-byte head, the
    // rate at 464 and the flag at 472.
    const auto file = albero.LeggiBytes("Archivi/TALVO.CFG");
    // Guards the direct reads below, which reach byte 476 of the file.
    ASSERT_EQ(file.size(), TCONFIGURAZIONI::DimensioneFile);
    double prezzo = 0;
    // Copied with memcpy because the rate starts at byte 4 + 464 = 468, which is not a multiple of
    // 8, and the buffer holds plain bytes.
    std::memcpy(&prezzo, file.data() + 4 + 464, sizeof prezzo);
    EXPECT_DOUBLE_EQ(prezzo, 42.75);
    EXPECT_EQ(file[4 + 472], 1);
}

TEST_F(DistintaDlgTest, AnEmptyLabourRateIsRefusedNotTakenForZero) {
    ArgomentiDistintaDlg a = Opzioni(0, 2);
    dialoghi.Expect<TDistintaDlg>([this](TDistintaDlg& d) {
        d.fldManodopera->setText({});
        // Queued before the click, since the message box opens while the click is being handled.
        messaggi.ExpectContaining("manodopera non valido");
        d.OKBtn->click();
        // A refused OK keeps the dialog open, so the script has to cancel it to let
        // EseguiDistintaDlg return.
        EXPECT_TRUE(d.isVisible());
        d.CancelBtn->click();
    });
    EXPECT_FALSE(EseguiDistintaDlg(a));
}

TEST_F(DistintaDlgTest, PercentageTakesASignAndTheMultiplierStartsAtTwo) {
    double valore = -5.0;
    dialoghi.Expect<TFormDlgGetAr>([](TFormDlgGetAr& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Impostazione Ar%"));
        EXPECT_EQ(d.Label1->text(),
                  QStringLiteral("Il seguente valore, verrà applicato come aumento o riduzione "
                                 "percentuale:"));
        EXPECT_EQ(d.fldAr->text(), QStringLiteral("-5.00"));
        d.fldAr->clear();
        // Typed key by key because setText bypasses a line edit's validator; this way the sign and
        // the comma must be accepted as a user enters them.
        QTest::keyClicks(d.fldAr, QStringLiteral("-10,5"));
        EXPECT_EQ(d.fldAr->text(), QStringLiteral("-10,5"));
        d.OKBtn->click();
    });
    ASSERT_TRUE(EseguiDlgGetAr(0, valore));
    EXPECT_DOUBLE_EQ(valore, -10.5);

    dialoghi.Expect<TFormDlgGetAr>([](TFormDlgGetAr& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Moltiplicatore impianti identici"));
        EXPECT_EQ(d.Label1->text(),
                  QStringLiteral("Inserire moltiplicatore per n. impianti identici:"));
        // The variable still holds -10.5 from the first run, yet mode 1 ignores it and opens on 2.
        EXPECT_EQ(d.fldAr->text(), QStringLiteral("2.00"));
        d.OKBtn->click();
    });
    ASSERT_TRUE(EseguiDlgGetAr(1, valore));
    EXPECT_DOUBLE_EQ(valore, 2.0);

    dialoghi.Expect<TFormDlgGetAr>([](TFormDlgGetAr& d) {
        d.fldAr->setText(QStringLiteral("7"));
        d.CancelBtn->click();
    });
    EXPECT_FALSE(EseguiDlgGetAr(1, valore));
    // The 7 typed before Cancel is dropped and the 2 from the previous run stays.
    EXPECT_DOUBLE_EQ(valore, 2.0);
}

} // namespace
