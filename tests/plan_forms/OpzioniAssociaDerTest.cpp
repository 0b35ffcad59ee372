// "OPZIONI" alone, on the design defaults and a job of the test's working tree.

#include "model/LavoroAperto.h"
#include "plan/forms/FormDlgOpzioniAssociaDer.h"
#include "support_qt/Failures.h"

#include "model/Configurazioni.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/RadioGroup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using platform::qt::ScriptedDialogs;

namespace {

// Runs the options dialog on an open job with its sheets initialised, and checks where each value
// ends up: in the configuration, in the job's print options or in one sheet. Each test queues a
// script for the dialog first, then makes the call that opens it; the script works the controls
// and closes the window with OK or Cancel. Afterwards the stored values are compared, and in some
// tests the configuration file's bytes as well.
class OpzioniDialogo : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        Edificio->InizializzaTavole();
    }
    std::vector<std::uint8_t> Cfg() { return platform::ReadWholeFile(Configurazioni->Percorso()); }
};

// Goes through key events, so the field's own input limits apply as they do to a user. The old
// text is selected and deleted first, otherwise the new digits would be added to it.
void Scrivi(platform::qt::CampoNumero* f, const char* testo) {
    f->setFocus();
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Delete);
    QTest::keyClicks(f, testo);
}

// A click on a check box or radio button's indicator, where the button takes it whatever the
// widget's width.
void Clicca(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

} // namespace

TEST_F(OpzioniDialogo, ConfirmedUnchangedRewritesTalvoCfgByteEqual) {
    // Values a round trip through the controls could spoil: a square the mask would round,
    // a colour outside the list, switch bytes other than 0 and 1.
    OpzioniPianta& p = Configurazioni->Dati.OpzioniPianta;
    p.QuadratinoSelezione = 1.755;
    p.ColoreTavola = 0x123456;
    p.LegendaDatiTubo = 2;
    p.TubazioneRigida = 7;
    p.ModoAssociazione = 3;
    Configurazioni->Salva();
    // Sheets are numbered from 1 and Tavole from 0, so this is the entry of sheet 2, the one the
    // dialog is opened for below.
    Edificio->DatiEdificio.Tavole[1].Rotazione = 12.5;
    Edificio->DatiEdificio.OpzioniStampa2D.NodiCollegati = 5;
    // Both snapshots are taken after the odd values are in place, so they hold 1.755, 7 and 12.5
    // as set, and any rounding on confirmation shows as a difference.
    const auto prima = Cfg();
    const platform::Bytes lavoro = Edificio->DatiEdificio.ToBytes();

    ScriptedDialogs dialoghi(FailTest);
    platform::ScriptedMessages messaggi(FailTest);
    // The script must be queued before the dialog opens, because the opening call returns only
    // once the script has closed the window.
    dialoghi.Expect<TFormDlgOpzioniAssociaDer>([](TFormDlgOpzioniAssociaDer& d) {
        QApplication::processEvents();
        EXPECT_EQ(d.windowTitle(), "OPZIONI");
        EXPECT_EQ(d.Pagine->tabText(d.Pagine->currentIndex()), "SCHEMA");
        EXPECT_TRUE(d.radSelezione->isChecked());
        // The field shows two decimals of the stored 1.755. The byte comparison below therefore
        // fails if this text is read back although nobody edited it.
        EXPECT_EQ(d.fldQuadratino->text(), "1.75");
        // The stored 7 selects item 0, the rigid one. Confirming must keep the 7 and not turn it
        // into 1.
        EXPECT_EQ(d.rgRigida->ItemIndex(), 0);
        QDir().mkpath(TALVO_PICTURES_DIR);
        EXPECT_TRUE(d.grab().save(TALVO_PICTURES_DIR "opzioni_schema.png", "PNG"));
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(ModificaOpzioniAssociaDer(*Configurazioni, Edificio->DatiEdificio, 2));
    EXPECT_EQ(Cfg(), prima);
    EXPECT_EQ(Edificio->DatiEdificio.ToBytes(), lavoro);
}

// Works on a bare options structure, with no configuration or job passed to the dialog.
TEST_F(OpzioniDialogo, TutteTicksTheFourLegendBoxesAndAnUntickedOneStaysUnticked) {
    OpzioniAssociaDer v;
    ScriptedDialogs dialoghi(FailTest);
    dialoghi.Expect<TFormDlgOpzioniAssociaDer>([](TFormDlgOpzioniAssociaDer& d) {
        QApplication::processEvents();
        d.Pagine->setCurrentIndex(0);
        // Lets the page change take effect before the visibility check and the clicks, which need
        // the controls laid out.
        QApplication::processEvents();
        ASSERT_TRUE(d.radTutte->isVisible());
        EXPECT_FALSE(d.ckDatiTerminale->isChecked());
        Clicca(d.radTutte);
        for (QCheckBox* c : {d.ckDatiTerminale, d.ckDatiTubo, d.ckNrAmbiente, d.ckTitoloAmbiente})
            EXPECT_TRUE(c->isChecked()) << c->text().toStdString();
        // Unticked after the click on radTutte: if that choice were applied again on OK, this box
        // would come back ticked and the check on v would fail.
        Clicca(d.ckNrAmbiente);
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(EseguiOpzioniAssociaDer(v));
    EXPECT_TRUE(v.LegendaDatiTerminale);
    EXPECT_TRUE(v.LegendaDatiTubo);
    EXPECT_FALSE(v.LegendaNrAmbiente);
    EXPECT_TRUE(v.LegendaTitoloAmbiente);
}

TEST_F(OpzioniDialogo, EachControlStoresWhereItsValueIsKept) {
    // Starts from the built-in values, which the first expectations in the script rely on.
    Configurazioni->Default();
    ScriptedDialogs dialoghi(FailTest);
    platform::ScriptedMessages messaggi(FailTest);
    dialoghi.Expect<TFormDlgOpzioniAssociaDer>([](TFormDlgOpzioniAssociaDer& d) {
        QApplication::processEvents();
        // Built-in: anchored to the manifold (item 1), rigid (item 0).
        EXPECT_EQ(d.rgFluttuante->ItemIndex(), 1);
        EXPECT_EQ(d.rgRigida->ItemIndex(), 0);
        EXPECT_EQ(d.fldVerticiAncorati->text(), "2");
        EXPECT_EQ(d.cmbColoreTavola->currentData().toInt(), 0xC0C0C0);
        // In both groups the first item stands for 1 and the second for 0, so item 0 here stores 1
        // and item 1 on the next line stores 0.
        Clicca(d.rgFluttuante->Button(0));
        Clicca(d.rgRigida->Button(1));
        Clicca(d.rgFormaTubazioni->Button(1));
        Clicca(d.ckNodiCollegati);
        Clicca(d.ckMuoviSoloImpianto);
        Scrivi(d.fldVerticiAncorati, "9");
        Scrivi(d.fldQuadratino, "3.5");
        // The colour and rotation controls are on another page, which is shown first so that the
        // field can take the focus and the keys.
        d.Pagine->setCurrentIndex(2);
        QApplication::processEvents();
        // Chosen by its value, so the test does not depend on the order of the list.
        d.cmbColoreTavola->setCurrentIndex(d.cmbColoreTavola->findData(0xFFFFFF));
        Scrivi(d.fldRotazione, "90");
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(ModificaOpzioniAssociaDer(*Configurazioni, Edificio->DatiEdificio, 3));
    const OpzioniPianta& p = Configurazioni->Dati.OpzioniPianta;
    EXPECT_EQ(p.TubazioneFluttuante, 1);
    EXPECT_EQ(p.TubazioneRigida, 0);
    EXPECT_EQ(p.MuoviSoloImpiantoAttivo, 1);
    EXPECT_EQ(p.VerticiAncorati, 9);
    EXPECT_DOUBLE_EQ(p.QuadratinoSelezione, 3.5);
    EXPECT_EQ(p.ColoreTavola, 0xFFFFFF);
    // The rounded curves and connected nodes go to the job's print options, unlike the switches
    // above, which go to the configuration.
    EXPECT_EQ(Edificio->DatiEdificio.OpzioniStampa2D.CurveArrotondate, 1);
    EXPECT_EQ(Edificio->DatiEdificio.OpzioniStampa2D.NodiCollegati, 1);
    EXPECT_DOUBLE_EQ(Edificio->DatiEdificio.Tavole[2].Rotazione, 90);
    // Only sheet 3, entry 2, was turned; its neighbour keeps 0.
    EXPECT_DOUBLE_EQ(Edificio->DatiEdificio.Tavole[1].Rotazione, 0);
    // Written to TALVO.CFG.
    const auto file = Cfg();
    // The record starts 4 bytes into the file and the offsets below count from there: 1432 in the
    // record is byte 1436 of the file.
    const platform::Bytes record(std::vector<std::uint8_t>(file.begin() + 4, file.end()));
    EXPECT_EQ(record.I32(1432), 9);
    EXPECT_DOUBLE_EQ(record.F64(1440), 3.5);
}

TEST_F(OpzioniDialogo, OutOfRangeFieldsAreRefusedAndCancelChangesNothing) {
    Configurazioni->Default();
    Configurazioni->Salva();
    const auto prima = Cfg();
    ScriptedDialogs dialoghi(FailTest);
    platform::ScriptedMessages messaggi(FailTest);
    // The two messages are listed in the order the script provokes them: the emptied vertices
    // field first, then the square.
    messaggi.ExpectContaining("Numero di vertici tubazioni ancorati");
    messaggi.ExpectContaining("Grandezza del quadratino");
    dialoghi.Expect<TFormDlgOpzioniAssociaDer>([](TFormDlgOpzioniAssociaDer& d) {
        QApplication::processEvents();
        // 12 cannot even be typed in the one-digit field; "0.5" is below the range.
        Scrivi(d.fldVerticiAncorati, "12");
        EXPECT_EQ(d.fldVerticiAncorati->text(), "1");
        d.fldVerticiAncorati->clear();
        // The field is emptied by code and not by keys, so it is marked as edited explicitly.
        d.fldVerticiAncorati->setModified(true);
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        // A valid 4 gets the next OK past this field, so that the refusal comes from the square.
        Scrivi(d.fldVerticiAncorati, "4");
        Scrivi(d.fldQuadratino, "0.5");
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    EXPECT_FALSE(ModificaOpzioniAssociaDer(*Configurazioni, Edificio->DatiEdificio, 2));
    // The 4 was valid in its field, but Cancel drops it and the built-in 2 remains.
    EXPECT_EQ(Configurazioni->Dati.OpzioniPianta.VerticiAncorati, 2);
    EXPECT_EQ(Cfg(), prima);
    // Nothing pending means that both refusals were really shown.
    EXPECT_EQ(messaggi.Pending(), 0u);
}
