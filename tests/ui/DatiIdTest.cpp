// The identification data dialog of the open job: the Enter key in both settings, the
// fields' limits, confirming, and "Default" into the design defaults.

#include "Banco.h"

#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "ui/FormDatiId.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The dialog shown and active, the focus in a field.
void Mostra(TFormDatiId& d, QWidget* campo) {
    // The focus is set only after the window is active, because QApplication::focusWidget(), which
    // the tests compare, belongs to the active window. A failed wait leaves this helper alone, not
    // the handler that called it.
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    campo->setFocus();
}

} // namespace

// The handler is registered before the action is triggered, since the dialog opens and closes
// inside trigger(): the lines after it already read the results.
TEST(DatiId, EnterMovesBetweenFieldsAndConfirmsOnTheButton) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // The focus steps rest on this setting: without it Return confirms instead of moving on, as
    // the next test shows.
    ASSERT_TRUE(DriveTvl->EmulazioneDosInvio);
    // Three distinct rows that the handler leaves alone: comparing them at the end shows that
    // confirming neither joins, reorders nor drops them.
    Edificio->DatiEdificio.Note = {"riga uno", "riga due", "riga tre"};
    ASSERT_TRUE(b.F().Descrizione1->isEnabled());
    b.dialoghi.Expect<TFormDatiId>([](TFormDatiId& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Dati identificativi del progetto"));
        EXPECT_TRUE(d.InvioComeTab());
        Mostra(d, d.fldCommittente);
        QTest::keyClicks(d.fldCommittente, QStringLiteral("Rossi Mario"));
        QTest::keyClick(d.fldCommittente, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.fldLocalita);
        QTest::keyClick(d.fldLocalita, Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), d.fldCommittente);
        // Alt+Enter and Ctrl+Enter never move the focus.
        QTest::keyClick(d.fldCommittente, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(d.fldCommittente, Qt::Key_Return, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), d.fldCommittente);
        EXPECT_TRUE(d.isVisible());
        // A town of 30 characters stops at 25.
        d.fldComune->setFocus();
        QTest::keyClicks(d.fldComune, QString(30, QLatin1Char('x')));
        EXPECT_EQ(d.fldComune->text().size(), 25);
        // On the button Return confirms instead of moving on. This closes the dialog, so it has to
        // be the handler's last step.
        d.OKBtn->setFocus();
        QTest::keyClick(d.OKBtn, Qt::Key_Return);
    });
    // Cleared so that the true expected below can come only from confirming.
    b.E().ProgettoModificato = false;
    b.F().Descrizione1->trigger();
    // The checks on the dialog run only if it opens; none left pending proves that they did.
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(Edificio->DatiEdificio.Committente, "Rossi Mario");
    EXPECT_EQ(Edificio->DatiEdificio.Comune, std::string(25, 'x'));
    EXPECT_EQ(Edificio->DatiEdificio.Note,
              (std::array<std::string, 3>{"riga uno", "riga due", "riga tre"}));
    EXPECT_TRUE(b.E().ProgettoModificato);
    // Written: the job record read back has the client.
    const DatiEdificio letto = DatiEdificio::FromBytes(platform::Bytes(
        platform::ReadWholeFile(b.Lavori(Edificio->NomeProgetto + Edificio->EstensioneProgetto))));
    EXPECT_EQ(letto.Committente, "Rossi Mario");
}

// No button is clicked here: BS can reach the job only if Return in the field itself confirmed.
TEST(DatiId, WithoutEnterEmulationEnterPressesConferma) {
    Banco b("Flash=0\r\nEmulazioneDosInvio=0");
    b.AvviaFinoAlLavoro();
    b.dialoghi.Expect<TFormDatiId>([](TFormDatiId& d) {
        EXPECT_FALSE(d.InvioComeTab());
        EXPECT_FALSE(d.InvioNormale());
        Mostra(d, d.fldProvincia);
        d.fldProvincia->setText(QStringLiteral("BS"));
        QTest::keyClick(d.fldProvincia, Qt::Key_Return);
    });
    b.F().Descrizione1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(Edificio->DatiEdificio.Provincia, "BS");
}

// Default writes the fields to the design defaults and their file at once and leaves the dialog
// open, so the Cancel after it can drop only the job's side.
TEST(DatiId, DefaultThenCancelKeepsTheDefaultsButNotTheJob) {
    Banco b;
    b.AvviaFinoAlLavoro();
    const std::string committente = Edificio->DatiEdificio.Committente;
    b.E().ProgettoModificato = false;
    b.dialoghi.Expect<TFormDatiId>([](TFormDatiId& d) {
        d.fldCommittente->setText(QStringLiteral("Bianchi"));
        // The defaults keep 25 characters of the designer, the job 50.
        d.fldProgettista->setText(QString(40, QLatin1Char('p')));
        d.btnDefault->click();
        EXPECT_EQ(d.result(), 0);
        d.CancelBtn->click();
    });
    b.F().Descrizione1->trigger();
    EXPECT_EQ(Configurazioni->Dati.Committente, "Bianchi");
    EXPECT_EQ(Configurazioni->Dati.Progettista, std::string(25, 'p'));
    EXPECT_EQ(Edificio->DatiEdificio.Committente, committente);
    EXPECT_FALSE(b.E().ProgettoModificato);
    // Stored: the defaults file read again holds them.
    const auto file = platform::ReadWholeFile(Configurazioni->Percorso());
    const std::string testo(file.begin(), file.end());
    EXPECT_NE(testo.find("Bianchi"), std::string::npos);
    // The two searches together fix the length: 40 stored characters would also contain 25, but
    // then 26 would be found.
    EXPECT_NE(testo.find(std::string(25, 'p')), std::string::npos);
    EXPECT_EQ(testo.find(std::string(26, 'p')), std::string::npos);
}
