/*
 * Asks for a percentage increase and whether it applies to all manifolds or to the current one.
 * The widgets are read only when OK is clicked: the handler copies them into percentuale_ and
 * ambito_ and then accepts. EseguiAumentoPotenza runs the dialog and hands those two members to
 * its caller, whose variables stay untouched after a cancel.
 */
#include "ui/AuPotenzaDlg.h"

#include "platform/qt/CampoNumero.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TastoAiuto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAuPotenzaDlg::TAuPotenzaDlg(bool sceltaCollettori, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AuPotenzaDlg"));
    setWindowTitle(QStringLiteral("Aumento potenza percentuale"));
    fldAu = new platform::qt::CampoNumero("##########", this);
    fldAu->setObjectName(QStringLiteral("fldAu"));
    // This text has to agree with the initial 10.0 of percentuale_, the value that remains when
    // the field cannot be read.
    fldAu->ImpostaTesto(QStringLiteral("10"));
    radQualiCT = new platform::qt::RadioGroup(
        QStringLiteral("sui collettori:"),
        {QStringLiteral("tutti"), QStringLiteral("quello corrente")}, this);
    radQualiCT->setObjectName(QStringLiteral("radQualiCT"));
    radQualiCT->SetItemIndex(0);
    // Without a choice the group stays visible but disabled on its first entry, so the scope comes
    // out as 0.
    radQualiCT->setEnabled(sceltaCollettori);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Aumento percentuale:"), this));
    l->addWidget(fldAu);
    l->addWidget(radQualiCT);
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(OKBtn);
    bottoni->addWidget(CancelBtn);
    l->addLayout(bottoni);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // A field left wrong keeps the percentage it was opened with.
        percentuale_ = fldAu->Valore().value_or(percentuale_);
        // Only index 1 gives scope 1; no selection counts as 0, all manifolds.
        ambito_ = radQualiCT->ItemIndex() == 1 ? 1 : 0;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    OKBtn->setFocus();
    platform::qt::TastoAiuto(*this, 205, "aumento");
}

bool EseguiAumentoPotenza(bool sceltaCollettori, double& percentuale, std::uint8_t& ambito,
                          QWidget* parent) {
    TAuPotenzaDlg dlg(sceltaCollettori, parent);
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    percentuale = dlg.Percentuale();
    ambito = dlg.Ambito();
    return true;
}
