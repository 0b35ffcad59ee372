// "Crea Blocco": its values from the settings, the preview, Enter, confirming and cancelling,
// and the block the schematic editor inserts with them.

#include "EditorProva.h"

#include "model/DriveTvl.h"
#include "ui/BloccoScheDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Writes the block settings straight into the global DriveTvl, so it is called once
// AvviaFinoAlLavoro has started the model and before the dialog opens. No range check is made
// here: values such as 101 rows or direction 7 fit a byte and reach the dialog unchanged. The
// argument order is not the one InserisciBlocco takes.
void ImpostaBlocco(int colonne, int righe, int verso, int lato, int inizio, int aggancio) {
    DriveTvl->bloccoSche_NrColonne = static_cast<std::uint8_t>(colonne);
    DriveTvl->bloccoSche_NrRigheCT = static_cast<std::uint8_t>(righe);
    DriveTvl->bloccoSche_VersoCT = static_cast<std::uint8_t>(verso);
    DriveTvl->bloccoSche_LatoCT = static_cast<std::uint8_t>(lato);
    DriveTvl->bloccoSche_InizioTRO = static_cast<std::uint8_t>(inizio);
    DriveTvl->bloccoSche_AggancioTRO = static_cast<std::uint8_t>(aggancio);
}

} // namespace

TEST(BloccoSche, PresetFromTheSettingsWithTheirFallbacks) {
    struct Case {
        const char* name;
        int colonne, righe, verso, lato, inizio, aggancio;
        int eColonne, eRighe;
        // Expected choices are compared by their shown text, not by index, so reordering the
        // entries of a combo box is caught too.
        const char *eVerso, *eLato, *eAggancio;
        bool ePartenza;
    };
    // Each row lists the six settings, then what the controls must show. In the last row 0 columns
    // become 2, 101 rows become 6, direction 7 becomes "dal basso", side 3 becomes "destro", start
    // 2 leaves the box checked and attachment 3 becomes "sinistra". Direction 0 is a valid choice,
    // "dall'alto", and so differs from the fallback for a bad direction.
    const Case cases[] = {
        {"in range", 3, 4, 2, 1, 0, 2, 3, 4, "orizzontale", "sinistro", "centrale", false},
        {"direction 3 falls back to dal basso", 2, 6, 3, 0, 1, 1, 2, 6, "dal basso", "destro",
         "sinistra", true},
        {"missing keys: the settings' defaults", 2, 6, 0, 0, 1, 1, 2, 6, "dall'alto", "destro",
         "sinistra", true},
        {"every value out of range", 0, 101, 7, 3, 2, 3, 2, 6, "dal basso", "destro", "sinistra",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each case rebuilds the global objects, so settings written by one case
        // cannot reach the next.
        Banco b;
        b.AvviaFinoAlLavoro();
        ImpostaBlocco(c.colonne, c.righe, c.verso, c.lato, c.inizio, c.aggancio);
        // The script has to be queued before EseguiBloccoSchema, which opens the dialog and
        // returns only once the script has closed it.
        b.dialoghi.Expect<TBloccoScheDlg>([&c](TBloccoScheDlg& d) {
            EXPECT_EQ(d.windowTitle(), "Crea Blocco");
            EXPECT_EQ(d.fldColonne->value(), c.eColonne);
            EXPECT_EQ(d.fldRighe->value(), c.eRighe);
            EXPECT_EQ(d.cmbVerso->currentText(), QString::fromUtf8(c.eVerso));
            EXPECT_EQ(d.cmbLato->currentText(), QString::fromUtf8(c.eLato));
            EXPECT_EQ(d.cmbAggancio->currentText(), QString::fromUtf8(c.eAggancio));
            EXPECT_EQ(d.ckPartenza->isChecked(), c.ePartenza);
            EXPECT_EQ(d.fldRighe->maximum(), 100);
            // The control itself accepts 0 columns, although a stored 0 is replaced by 2 when the
            // dialog opens.
            EXPECT_EQ(d.fldColonne->minimum(), 0);
            EXPECT_FALSE(d.fldColonne->wrapping());
            EXPECT_EQ(d.Tag, 3);
            d.SpeedButton2->click();
        });
        ValoriBlocco v;
        EXPECT_FALSE(EseguiBloccoSchema(true, v, &b.F()));
    }
}

TEST(BloccoSche, PreviewFollowsTheSetting) {
    for (const bool istantanea : {true, false}) {
        SCOPED_TRACE(istantanea ? "instant" : "on the button");
        Banco b;
        b.AvviaFinoAlLavoro();
        ImpostaBlocco(2, 3, 0, 0, 1, 1);
        DriveTvl->bloccoSche_AnteprimaIstantanea = istantanea;
        b.dialoghi.Expect<TBloccoScheDlg>([istantanea](TBloccoScheDlg& d) {
            // isVisibleTo asks whether the button would show along with its dialog, so the answer
            // does not depend on the dialog being on screen.
            EXPECT_EQ(d.btnAnteprima->isVisibleTo(&d), !istantanea);
            // Showing the dialog draws the first preview: the block of 2 x 3.
            EXPECT_EQ(d.Anteprime, 1);
            EXPECT_EQ(d.SchemaAnteprima().ContaComponenti, 6);
            EXPECT_FALSE(d.Immagine().isNull());
            d.fldRighe->setValue(4);
            d.cmbVerso->setCurrentIndex(2);
            d.ckPartenza->setChecked(false);
            // Each of the three edits changes its control's value (rows 3 to 4, direction 0 to 2,
            // start checked to unchecked), so the instant preview is drawn 1 + 3 = 4 times. An
            // edit to the same value would send no change signal and spoil the count.
            EXPECT_EQ(d.Anteprime, istantanea ? 4 : 1);
            if (!istantanea) {
                d.btnAnteprima->click();
                // One click draws all three pending edits in a single preview.
                EXPECT_EQ(d.Anteprime, 2);
            }
            EXPECT_EQ(d.Valori.Righe, 4);
            // Two columns of four rows give 8 components, against 6 before the edits.
            EXPECT_EQ(d.SchemaAnteprima().ContaComponenti, 8);
            d.SpeedButton2->click();
        });
        ValoriBlocco v;
        EXPECT_FALSE(EseguiBloccoSchema(true, v, &b.F()));
    }
}

TEST(BloccoSche, ConfirmKeepsTheValuesForTheRunAndCancelDoesNot) {
    enum class Esito { Ok, Annulla, Esc };
    for (const Esito esito : {Esito::Ok, Esito::Annulla, Esito::Esc}) {
        Banco b;
        b.AvviaFinoAlLavoro();
        ImpostaBlocco(2, 6, 1, 0, 1, 1);
        // All six values entered differ from the stored 2, 6, 1, 0, 1, 1, so a single field
        // wrongly kept or wrongly lost shows up in the checks below.
        b.dialoghi.Expect<TBloccoScheDlg>([esito](TBloccoScheDlg& d) {
            d.fldColonne->setValue(4);
            d.fldRighe->setValue(2);
            d.cmbLato->setCurrentIndex(2);
            d.cmbVerso->setCurrentIndex(0);
            d.cmbAggancio->setCurrentIndex(2);
            d.ckPartenza->setChecked(false);
            if (esito == Esito::Ok) d.SpeedButton1->click();
            if (esito == Esito::Annulla) d.SpeedButton2->click();
            if (esito == Esito::Esc) QTest::keyClick(&d, Qt::Key_Escape);
        });
        ValoriBlocco v;
        const bool ok = EseguiBloccoSchema(true, v, &b.F());
        EXPECT_EQ(ok, esito == Esito::Ok);
        const TDriveTvl& s = *DriveTvl;
        // The returned values are checked only after a confirm; after a cancel the test asks
        // nothing of them.
        if (ok) {
            EXPECT_EQ(v.Colonne, 4);
            EXPECT_EQ(v.Righe, 2);
            EXPECT_EQ(v.Lato, 2);
            EXPECT_EQ(v.Verso, 0);
            EXPECT_EQ(v.Aggancio, 2);
            EXPECT_EQ(v.Inizio, 0);
        }
        EXPECT_EQ(s.bloccoSche_NrColonne, ok ? 4 : 2);
        EXPECT_EQ(s.bloccoSche_NrRigheCT, ok ? 2 : 6);
        EXPECT_EQ(s.bloccoSche_LatoCT, ok ? 2 : 0);
        EXPECT_EQ(s.bloccoSche_VersoCT, ok ? 0 : 1);
        EXPECT_EQ(s.bloccoSche_AggancioTRO, ok ? 2 : 1);
        EXPECT_EQ(s.bloccoSche_InizioTRO, ok ? 0 : 1);
        // Kept in memory only: the settings file is not written.
        const auto tvl = b.albero.LeggiBytes("Util/TVL.INI");
        // The bench writes only the [Varie] section with Flash=0, so a key with this prefix could
        // only come from the run itself.
        EXPECT_EQ(std::string(tvl.begin(), tvl.end()).find("bloccoSche"), std::string::npos);
    }
}

TEST(BloccoSche, EnterMovesTheFocusWithEitherSetting) {
    for (const bool invio : {true, false}) {
        SCOPED_TRACE(invio ? "Enter as Tab" : "dialog keys first");
        Banco b;
        b.AvviaFinoAlLavoro();
        b.dialoghi.Expect<TBloccoScheDlg>([invio](TBloccoScheDlg& d) {
            EXPECT_EQ(d.InvioComeTab(), invio);
            EXPECT_FALSE(d.InvioNormale());
            // Without an active window QApplication::focusWidget() returns null, and the key
            // clicks below would have no target.
            QApplication::setActiveWindow(&d);
            d.fldColonne->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // The focus may be reported on the spin box or on a child inside it; either counts as
            // having arrived.
            EXPECT_TRUE(d.fldRighe->isAncestorOf(QApplication::focusWidget()) ||
                        QApplication::focusWidget() == d.fldRighe);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
            EXPECT_TRUE(d.fldColonne->isAncestorOf(QApplication::focusWidget()) ||
                        QApplication::focusWidget() == d.fldColonne);
            // Enter must only move the focus, not confirm and close the dialog.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.SpeedButton1->focusPolicy(), Qt::NoFocus);
            d.SpeedButton2->click();
        });
        ValoriBlocco v;
        EseguiBloccoSchema(invio, v, &b.F());
    }
}

TEST(BloccoSche, TheEditorInsertsTheBlockByPositionAndFitsTheView) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormImpianto& e = ApriEditore(b, 0, 1);
    e.SchemaImp->NuovoSchema();
    ImpostaBlocco(2, 3, 1, 0, 1, 1);
    ValoriBlocco scelti;
    b.dialoghi.Expect<TBloccoScheDlg>([&scelti](TBloccoScheDlg& d) {
        d.cmbLato->setCurrentIndex(1);
        d.cmbAggancio->setCurrentIndex(2);
        // Read before the confirming click, while the dialog is still open. Side and attachment
        // were just changed from the stored 0 and 1 to 1 and 2, so a block built from the old
        // settings would not use these values.
        scelti = d.LeggiControlli();
        d.SpeedButton1->click();
    });
    // The click returns after the dialog has closed, so scelti is filled in by the time the
    // expected block is built from it.
    e.btnBloccoSchema->click();
    // The same block built by the model with the dialog's values by position.
    TC_SCHEMA atteso;
    atteso.NuovoSchema();
    atteso.InserisciBlocco(scelti.Colonne, scelti.Lato, scelti.Righe, scelti.Aggancio,
                           scelti.Inizio, scelti.Verso);
    // Guards the comparisons below, which would also pass if both schematics were empty.
    EXPECT_GT(atteso.ContaComponenti, 0);
    EXPECT_EQ(e.SchemaImp->ContaComponenti, atteso.ContaComponenti);
    EXPECT_EQ(e.SchemaImp->ContaRami, atteso.ContaRami);
    // Hit testing and drawing must not stay blocked once the insertion is over.
    EXPECT_FALSE(e.SchemaImp->HitTestBloccati);
    EXPECT_FALSE(e.SchemaImp->DisegnoSospeso);
    EXPECT_TRUE(e.Modificato);
    EXPECT_TRUE(e.ScrollHor->isHidden());
    // Cancelled: nothing added.
    const std::uint16_t prima = e.SchemaImp->ContaComponenti;
    // The second run goes through the menu command instead of the button, and a cancel there must
    // also leave hit testing unblocked.
    b.dialoghi.Expect<TBloccoScheDlg>([](TBloccoScheDlg& d) { d.SpeedButton2->click(); });
    e.Creablocco1->trigger();
    EXPECT_EQ(e.SchemaImp->ContaComponenti, prima);
    EXPECT_FALSE(e.SchemaImp->HitTestBloccati);
}
