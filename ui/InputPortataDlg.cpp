/*
 * Asks for a flow and accepts it only when it is not below the one passed in. The starting flow is
 * kept twice: one copy stays as the lower limit, the other is replaced by the confirmed value and
 * read back by the caller. A refusal leaves the dialog open with a red message.
 */
#include "ui/InputPortataDlg.h"

#include "model/Stringhe.h"
#include "platform/Help.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/TastoAiuto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TInputPortataDlg::TInputPortataDlg(double portata, QWidget* parent)
    : QDialog(parent), calcolata_(portata), inserita_(portata) {
    setObjectName(QStringLiteral("InputPortataDlg"));
    setWindowTitle(QStringLiteral("Input portata fancoil"));
    fldPort = new platform::qt::CampoNumero("########.##", this);
    fldPort->setObjectName(QStringLiteral("fldPort"));
    fldPort->ImpostaTesto(QString::fromStdString(FormattaNumero("########.##", portata)));
    lbMsg = new QLabel(this);
    lbMsg->setObjectName(QStringLiteral("lbMsg"));
    lbMsg->setStyleSheet(QStringLiteral("color: #c00000;"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("&Aiuto"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("portata (l/h)"), this));
    l->addWidget(fldPort);
    l->addWidget(lbMsg);
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) bottoni->addWidget(b);
    l->addLayout(bottoni);
    // The message goes away at the next edit, so an old refusal does not stand beside a new
    // figure.
    connect(fldPort, &QLineEdit::textChanged, lbMsg, &QLabel::clear);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { platform::ShowHelp(117); });
    platform::qt::TastoAiuto(*this, 117);
    fldPort->setFocus();
}

void TInputPortataDlg::OKBtnClick() {
    // The flow as it came unless the user changed it: the field shows it to two decimals, and
    // the rounded figure may lie below the calculated one.
    double v = inserita_;
    // With a calculated flow of 100.004 the field shows 100.00. Left untouched, v stays 100.004
    // and passes, as the limit itself is allowed; a typed 99.5 is refused.
    if (fldPort->Prendi(v) && v >= calcolata_) {
        inserita_ = v;
        accept();
        return;
    }
    // Also reached when Prendi returns false. inserita_ has not been touched, so a later cancel or
    // a new attempt starts from the same value.
    lbMsg->setText(QStringLiteral("Valore minore portata calcolata!"));
}

bool EseguiInputPortata(double& portata, QWidget* parent) {
    TInputPortataDlg dlg(portata, parent);
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    // This is the stored number, not the text of the field: OK without an edit gives back the flow
    // in full precision.
    portata = dlg.Portata();
    return true;
}
