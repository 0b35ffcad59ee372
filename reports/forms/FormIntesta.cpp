/*
 * Edits three texts of the open job: page head, presentation titles and footer. The constructor
 * fills the fields from Edificio, so a job must be open before the dialog is built. Confirming
 * writes the texts back to the job and closes; Default writes the same fields to the configuration
 * records and leaves the dialog open.
 */
#include "reports/forms/FormIntesta.h"

#include "model/ConfigurLpt.h"
#include "model/Configurazioni.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Help.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/TastoAiuto.h"
#include "reports/TestiIntestazione.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormIntesta::TFormIntesta(QWidget* parent) : DialogoDati(parent) {
    setObjectName("FormIntesta");
    setWindowTitle(QStringLiteral("Intestazione pagina"));
    auto* layout = new QVBoxLayout(this);
    memoIntesta = new QPlainTextEdit(this);
    memoIntesta->setObjectName("memoIntesta");
    MemoPresentaz = new QPlainTextEdit(this);
    MemoPresentaz->setObjectName("MemoPresentaz");
    MemoPresentaz->setMaximumHeight(70);
    fldPiede = new QLineEdit(this);
    fldPiede->setObjectName("fldPiede");
    fldPiede->setMaxLength(255);
    layout->addWidget(new QLabel(QStringLiteral("Progetto:"), this));
    layout->addWidget(memoIntesta);
    layout->addWidget(new QLabel(
        QStringLiteral("Titolo pagina di presentazione (max. 2 righe  (140 caratteri)):"), this));
    layout->addWidget(MemoPresentaz);
    layout->addWidget(new QLabel(QStringLiteral("Piè pagina:"), this));
    layout->addWidget(fldPiede);

    auto* bottoni = new QHBoxLayout;
    btnDefault = new QPushButton(QStringLiteral("Default"), this);
    btnDefault->setObjectName("btnDefault");
    btnAiuto = new QPushButton(QStringLiteral("Aiuto"), this);
    btnAiuto->setObjectName("btnAiuto");
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName("btnAnnulla");
    btnConferma = new QPushButton(QStringLiteral("&Conferma"), this);
    btnConferma->setObjectName("btnConferma");
    for (QPushButton* b : {btnDefault, btnAiuto, btnAnnulla, btnConferma}) {
        // With autoDefault on, a focused button would take over the Enter key; switching it off
        // keeps Enter on Conferma, the one default button set below.
        b->setAutoDefault(false);
        bottoni->addWidget(b);
    }
    btnConferma->setDefault(true);
    layout->addLayout(bottoni);

    using platform::qt::ConnectCommand;
    ConnectCommand(btnConferma, &QPushButton::clicked, this, [this] { ConfermaClick(); });
    ConnectCommand(btnDefault, &QPushButton::clicked, this, [this] { DefaultClick(); });
    ConnectCommand(btnAnnulla, &QPushButton::clicked, this, [this] { reject(); });
    ConnectCommand(btnAiuto, &QPushButton::clicked, this, [] { platform::ShowHelp(113); });
    platform::qt::TastoAiuto(*this, 113);

    const DatiEdificio& e = Edificio->DatiEdificio;
    // Stored line ends may be CRLF; the editor gets plain LF.
    memoIntesta->setPlainText(QString::fromStdString(e.Intestazione).replace("\r\n", "\n"));
    // The line break is added only when there is a second title: "A" and "" show as one line, "A"
    // and "B" as two. An empty first title with a second "B" keeps its blank line, so "B" stays on
    // line two.
    MemoPresentaz->setPlainText(QString::fromStdString(
        e.Presentazione[1].empty() ? e.Presentazione[0]
                                   : e.Presentazione[0] + "\n" + e.Presentazione[1]));
    fldPiede->setText(QString::fromStdString(e.PiePagina));
    memoIntesta->setFocus();
}

// Salva runs before accept(), so a caller that sees Accepted finds the job record already updated.
void TFormIntesta::ConfermaClick() {
    DatiEdificio& e = Edificio->DatiEdificio;
    e.Intestazione = TagliaTesto(TestoMemo(memoIntesta->toPlainText().toStdString()), 255);
    e.Presentazione = TitoliPresentazione(MemoPresentaz->toPlainText().toStdString());
    e.PiePagina = fldPiede->text().toStdString();
    Edificio->Salva();
    accept();
}

// Leaves the job untouched. The titles belong to Configurazioni, the page head and footer to
// ConfigurLpt, so each record needs its own Salva. A later Annulla does not take these defaults
// back.
void TFormIntesta::DefaultClick() {
    ConfigurLpt->StampaGenerali.Intestazione =
        TagliaTesto(TestoMemo(memoIntesta->toPlainText().toStdString()), 255);
    Configurazioni->Dati.Presentazione =
        TitoliPresentazione(MemoPresentaz->toPlainText().toStdString());
    Configurazioni->Salva();
    ConfigurLpt->StampaGenerali.PiePagina = fldPiede->text().toStdString();
    ConfigurLpt->Salva();
}

bool EseguiIntestazione(bool invioComeTab) {
    TFormIntesta dlg;
    dlg.ImpostaInvioComeTab(invioComeTab);
    return platform::qt::RunDialog(dlg) == QDialog::Accepted;
}
