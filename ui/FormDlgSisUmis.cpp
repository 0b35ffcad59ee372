/*
 * Lets the user pick one of two unit systems with a radio group and OK, cancel and help buttons.
 * The constructor only builds and wires the form; EseguiSistemaMisura sets the starting item, runs
 * it modally and writes the result back. The caller's value changes only on OK.
 */
#include "ui/FormDlgSisUmis.h"

#include "platform/Help.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TastoAiuto.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormDlgSisUmis::TFormDlgSisUmis(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDlgSisUmis"));
    setWindowTitle(QStringLiteral("Impostazione sistema di misura"));
    RadioGroup1 = new platform::qt::RadioGroup(
        QStringLiteral("Sistema di misura"),
        {QStringLiteral("TECNICO"), QStringLiteral("INTERNAZIONALE")}, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("&Aiuto"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) bottoni->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addWidget(RadioGroup1);
    l->addLayout(bottoni);
    resize(388, 120);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { platform::ShowHelp(109); });
    platform::qt::TastoAiuto(*this, 109);
}

bool EseguiSistemaMisura(std::uint8_t& sistema, QWidget* parent) {
    TFormDlgSisUmis dlg(parent);
    // Every value other than 0 shows as the second item, so a stored 5 appears as INTERNAZIONALE
    // and comes back as 1 after OK.
    dlg.RadioGroup1->SetItemIndex(sistema == 0 ? 0 : 1);
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    // An index other than 1, including a negative one for no selection, gives 0.
    sistema = dlg.RadioGroup1->ItemIndex() == 1 ? 1 : 0;
    return true;
}
