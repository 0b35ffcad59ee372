// The print options and page header dialogs, and the Enter key of the data-entry dialogs,
// driven offscreen.

#include "Menu.h"

#include "model/Configurazioni.h"
#include "platform/qt/DialogoDati.h"
#include "reports/forms/FormIntesta.h"
#include "reports/forms/FormOpzioniLpt.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

using Opzioni = MenuProva;

// The blocks are compared as whole serialized bytes, so a change in a field the script never
// touched would fail as well.
TEST_F(Opzioni, CancelLeavesBothBlocksByteForByte) {
    DatiOpzioniStampa o = ConfigurLpt->OpzioniStampa;
    DatiFontLinee f = ConfigurLpt->FontLinee;
    const platform::Bytes primaO = o.ToBytes();
    const platform::Bytes primaF = f.ToBytes();
    // The script has to be queued before EseguiOpzioniLpt is called, because that call returns
    // only when the dialog has closed.
    dialoghi.Expect<TFormOpzioniLpt>([](TFormOpzioniLpt& d) {
        d.ckBozza->setChecked(true);
        d.fldNrCopie->setValue(7);
        d.fldProgetto->setText("Altro");
        d.btnAnnulla->click();
    });
    EXPECT_FALSE(EseguiOpzioniLpt(true, f, o));
    EXPECT_EQ(o.ToBytes(), primaO);
    EXPECT_EQ(f.ToBytes(), primaF);
}

// Values beyond a field's limits are not refused but stored at the limit: 150 becomes 100 and 7000
// becomes 6000. The font block must come back equal to the one it was copied from.
TEST_F(Opzioni, ConfirmWritesTheControlsBack) {
    DatiOpzioniStampa o = ConfigurLpt->OpzioniStampa;
    DatiFontLinee f = ConfigurLpt->FontLinee;
    dialoghi.Expect<TFormOpzioniLpt>([](TFormOpzioniLpt& d) {
        d.ckBozza->setChecked(true);
        d.fldNrCopie->setValue(3);
        d.fldRetino->setValue(150); // kept within 0..100
        d.fldHIntesta->setValue(7000);
        d.fldProgetto->setText("Cantiere:");
        d.btnConferma->click();
    });
    EXPECT_TRUE(EseguiOpzioniLpt(true, f, o));
    EXPECT_EQ(o.Bozza, 1);
    EXPECT_EQ(o.NumeroCopie, 3);
    EXPECT_EQ(o.Retinatura, 100);
    EXPECT_EQ(o.AltezzaIntestazione, 6000);
    EXPECT_EQ(o.TestoEtichettaProgetto, "Cantiere:");
    EXPECT_EQ(f.ToBytes(), ConfigurLpt->FontLinee.ToBytes());
}

// Choosing "Tutto" disables the two page fields without clearing them, so 4 and 9 are still stored
// after the choice has changed several times.
TEST_F(Opzioni, RangeFieldsFollowPagesAndKeepTheirValues) {
    DatiOpzioniStampa o = ConfigurLpt->OpzioniStampa;
    o.DaPagina = 4;
    o.APagina = 9;
    DatiFontLinee f = ConfigurLpt->FontLinee;
    dialoghi.Expect<TFormOpzioniLpt>([](TFormOpzioniLpt& d) {
        // The focus checks and the Alt key need an active window, so the script waits for
        // activation before going on.
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_TRUE(d.radTutto->isChecked());
        EXPECT_FALSE(d.fldDaPag->isEnabled());
        EXPECT_FALSE(d.fldAPag->isEnabled());
        // A click on the label "Da" chooses the range and enters its field.
        QTest::mouseClick(d.lblDa, Qt::LeftButton);
        EXPECT_TRUE(d.radPagine->isChecked());
        EXPECT_TRUE(d.fldDaPag->isEnabled());
        EXPECT_TRUE(d.fldDaPag->hasFocus());
        // Back to "Tutto", so that Alt+A also starts with the fields disabled.
        d.radTutto->click();
        EXPECT_FALSE(d.fldAPag->isEnabled());
        // Alt+A does the same for the field "A".
        QTest::keyClick(&d, Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(d.radPagine->isChecked());
        EXPECT_TRUE(d.fldAPag->hasFocus());
        d.radTutto->click();
        d.btnConferma->click();
    });
    EXPECT_TRUE(EseguiOpzioniLpt(true, f, o));
    EXPECT_EQ(o.Tutto, 1);
    EXPECT_EQ(o.Pagine, 0);
    EXPECT_EQ(o.DaPagina, 4);
    EXPECT_EQ(o.APagina, 9);
}

// Each refused confirm shows one message and leaves the dialog open for correction; only Annulla
// closes it, hence the false result.
TEST_F(Opzioni, NoCopiesAndBackwardRangeAreRefused) {
    DatiOpzioniStampa o = ConfigurLpt->OpzioniStampa;
    DatiFontLinee f = ConfigurLpt->FontLinee;
    messaggi.Expect("Il numero di copie deve essere almeno 1.");
    messaggi.ExpectContaining("non può superare la pagina finale");
    dialoghi.Expect<TFormOpzioniLpt>([](TFormOpzioniLpt& d) {
        d.fldNrCopie->setValue(0);
        d.btnConferma->click();
        EXPECT_TRUE(d.isVisible());
        // The copies are made valid again first, so that the second confirm can fail only on the
        // range 5 to 3.
        d.fldNrCopie->setValue(1);
        d.radPagine->click();
        d.fldDaPag->setValue(5);
        d.fldAPag->setValue(3);
        d.btnConferma->click();
        EXPECT_TRUE(d.isVisible());
        d.btnAnnulla->click();
    });
    EXPECT_FALSE(EseguiOpzioniLpt(true, f, o));
}

// The dialog is never run: a click on its button is enough, and aiuto records the topic asked for.
TEST_F(Opzioni, HelpContext) {
    TFormOpzioniLpt d;
    d.btnAiuto->click();
    EXPECT_EQ(aiuto.Topics(), std::vector<int>{110});
}

// The three ways of taking Enter.
class Invio : public MenuProva {
protected:
    // The widgets are stacked in the order Enter should walk through them. Focus can only be
    // checked in an active window, so the dialog is shown and activated before the first field
    // takes it.
    void SetUp() override {
        MenuProva::SetUp();
        auto* l = new QVBoxLayout(&dlg);
        for (QLineEdit* e : {uno, due}) l->addWidget(e);
        l->addWidget(memo);
        l->addWidget(ok);
        // With the button tied to accept, result() tells whether Enter pressed it.
        QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        uno->setFocus();
    }
    // Must stay declared before the widgets: their initializers pass its address as parent. As
    // their parent it also deletes them, so the fixture doesn't.
    platform::qt::DialogoDati dlg;
    QLineEdit* uno = new QLineEdit(&dlg);
    QLineEdit* due = new QLineEdit(&dlg);
    QPlainTextEdit* memo = new QPlainTextEdit(&dlg);
    QPushButton* ok = new QPushButton("OK", &dlg);
};

// Enter acting as Tab is the state of a new DialogoDati; no setter is called here.
TEST_F(Invio, AsTabMovesTheFocusBothWays) {
    EXPECT_TRUE(dlg.InvioComeTab());
    // With a default button present, the dialog staying open proves that Enter moved the focus
    // instead of pressing it.
    ok->setDefault(true);
    QTest::keyClick(uno, Qt::Key_Return);
    EXPECT_TRUE(due->hasFocus());
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClick(due, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(uno->hasFocus());
    // Ctrl+Enter is not Tab.
    QTest::keyClick(uno, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(uno->hasFocus());
}

// The memo keeps its own Enter even in the Tab mode the dialog starts in.
TEST_F(Invio, MemoTakesEnterAsALineBreak) {
    memo->setFocus();
    QTest::keyClicks(memo, "a");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "b");
    EXPECT_EQ(memo->toPlainText(), "a\nb");
    EXPECT_TRUE(memo->hasFocus());
}

// The two modes exclude each other: switching one on switches the other off. The last two lines
// only check that flag, since the dialog has already been accepted.
TEST_F(Invio, PlainKeysPressTheDefaultButton) {
    dlg.ImpostaInvioNormale(true);
    EXPECT_FALSE(dlg.InvioComeTab());
    ok->setDefault(true);
    QTest::keyClick(uno, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    dlg.ImpostaInvioComeTab(true);
    EXPECT_FALSE(dlg.InvioNormale());
}

// Switching the Tab mode off doesn't switch the normal one on, which leaves a third state: Enter
// presses a default button if there is one and otherwise moves to the next field.
TEST_F(Invio, NeitherModeMovesOnlyWhenNoButtonTakesEnter) {
    dlg.ImpostaInvioComeTab(false);
    EXPECT_FALSE(dlg.InvioNormale());
    // Push buttons in a QDialog are auto-default from the start, and the dialog could make this
    // one its default again. Both properties must be off for no button to take Enter.
    ok->setAutoDefault(false);
    ok->setDefault(false);
    QTest::keyClick(uno, Qt::Key_Return);
    EXPECT_TRUE(due->hasFocus());
    EXPECT_TRUE(dlg.isVisible());
    ok->setDefault(true);
    QTest::keyClick(due, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

using Intesta = MenuProva;

// The heading is cut to 255 characters, which drops the line break and "fine". Titles have their
// runs of blanks reduced to one, a leading run included, and the third line is lost because there
// are two slots.
TEST_F(Intesta, ConfirmStoresTheTextsAndWritesTheJob) {
    dialoghi.Expect<TFormIntesta>([](TFormIntesta& d) {
        EXPECT_EQ(d.windowTitle(), "Intestazione pagina");
        d.memoIntesta->setPlainText(QString(300, 'x') + "\nfine");
        d.MemoPresentaz->setPlainText("  Impianto\t\tdi   riscaldamento\nSecondo  titolo\nTerzo");
        d.fldPiede->setText("@File @Pgdi");
        d.btnConferma->click();
    });
    EXPECT_TRUE(EseguiIntestazione(true));
    const DatiEdificio& e = Edificio->DatiEdificio;
    EXPECT_EQ(e.Intestazione, std::string(255, 'x'));
    EXPECT_EQ(e.Presentazione[0], " Impianto di riscaldamento");
    EXPECT_EQ(e.Presentazione[1], "Secondo titolo");
    EXPECT_EQ(e.PiePagina, "@File @Pgdi");
    // The job file holds the record at once: the footer text at 1272, the head at 1016.
    const std::vector<std::uint8_t> f = albero.LeggiBytes("Lavori/CASA.TVL");
    // The footer field takes 256 bytes, a length byte and 255 characters, so it ends at 1272 + 256
    // = 1528. The check keeps the reads below inside the file.
    ASSERT_GT(f.size(), 1528u);
    // The byte at 1272 holds the length, here 11, and the text follows from 1273.
    EXPECT_EQ(std::string(f.begin() + 1273, f.begin() + 1273 + f[1272]), "@File @Pgdi");
    EXPECT_EQ(f[1016], 255);
}

TEST_F(Intesta, MemoLinesAreStoredWithCrLf) {
    dialoghi.Expect<TFormIntesta>([](TFormIntesta& d) {
        // Without an active window no widget reports focus, so the check applies only when the
        // dialog is active.
        EXPECT_TRUE(d.memoIntesta->hasFocus() || !d.isActiveWindow());
        d.memoIntesta->setPlainText("Riga uno\nRiga due");
        d.btnConferma->click();
    });
    EXPECT_TRUE(EseguiIntestazione(false));
    EXPECT_EQ(Edificio->DatiEdificio.Intestazione, "Riga uno\r\nRiga due");
    // Shown again, the lines come back as lines.
    dialoghi.Expect<TFormIntesta>([](TFormIntesta& d) {
        EXPECT_EQ(d.memoIntesta->toPlainText(), "Riga uno\nRiga due");
        d.btnAnnulla->click();
    });
    EXPECT_FALSE(EseguiIntestazione(false));
}

// Default writes the print configuration and the design defaults at once, and the Annulla that
// follows doesn't take them back. The job keeps "Del lavoro".
TEST_F(Intesta, DefaultThenCancelChangesTheDefaultsOnly) {
    Edificio->DatiEdificio.Intestazione = "Del lavoro";
    dialoghi.Expect<TFormIntesta>([](TFormIntesta& d) {
        d.memoIntesta->setPlainText("Testata nuova");
        d.MemoPresentaz->setPlainText("Titolo   uno");
        d.fldPiede->setText("Piede nuovo");
        d.btnDefault->click();
        d.btnAnnulla->click();
    });
    EXPECT_FALSE(EseguiIntestazione(true));
    EXPECT_EQ(Edificio->DatiEdificio.Intestazione, "Del lavoro");
    const std::vector<std::uint8_t> prn = albero.LeggiBytes("Archivi/TALVO.PRN");
    // Length byte first, then the text: 13 at 276 for "Testata nuova". The field takes 256 bytes,
    // so the footer's length byte is at 532.
    EXPECT_EQ(std::string(prn.begin() + 277, prn.begin() + 277 + prn[276]), "Testata nuova");
    EXPECT_EQ(std::string(prn.begin() + 533, prn.begin() + 533 + prn[532]), "Piede nuovo");
    EXPECT_EQ(Configurazioni->Dati.Presentazione[0], "Titolo uno");
    // The design defaults were rewritten: a fresh start reads the title.
    albero.ScriviTvl("[Varie]\r\nDefault=0\r\n");
    // The global objects are rebuilt from the same folder, so the values checked next can only
    // come from the files. Pointers and references into the old objects are invalid from here on.
    LiberaOggettiGlobali();
    CreaOggettiGlobali(albero.Cartella());
    EXPECT_EQ(Configurazioni->Dati.Presentazione[0], "Titolo uno");
    EXPECT_EQ(ConfigurLpt->StampaGenerali.PiePagina, "Piede nuovo");
}

} // namespace
