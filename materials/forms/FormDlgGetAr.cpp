/*
 * Asks for one number in a modal dialog and hands it back only after OK. EseguiDlgGetAr builds the
 * dialog, Prepara sets its texts and starting value, and Valore reads the answer: first in the OK
 * handler, which keeps the dialog open while there is no number, then once more for the caller.
 * The field shows a rounded text, so mostrato_ holds the exact starting value beside it.
 */
#include "materials/forms/FormDlgGetAr.h"

#include "model/Stringhe.h"
#include "platform/Messaggi.h"
#include "platform/Numbers.h"
#include "platform/qt/CampoCaricato.h"
#include "platform/qt/DialogRunner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFormDlgGetAr::TFormDlgGetAr(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDlgGetAr"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    fldAr = new QLineEdit(this);
    fldAr->setObjectName(QStringLiteral("fldAr"));
    fldAr->setAlignment(Qt::AlignRight);
    // The mask's three digits and two decimals, with a sign for a reduction.
    fldAr->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\s*-?\\d{0,3}([.,]\\d{0,2})?\\s*")), fldAr));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(OKBtn);
    bottoni->addWidget(CancelBtn);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(Label1);
    tutto->addWidget(fldAr);
    tutto->addLayout(bottoni);

    connect(OKBtn, &QPushButton::clicked, this, [this] {
        double v = 0.0;
        if (!Valore(v)) {
            platform::Messaggi("Il valore inserito non è un numero valido.",
                               platform::MessageKind::Warning);
            fldAr->setFocus();
            return;
        }
        // EseguiDlgGetAr judges the outcome by Tag, so it has to be set before accept() ends the
        // dialog.
        Tag = 1;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormDlgGetAr::Prepara(int modo, double valore) {
    if (modo == 1) {
        setWindowTitle(QStringLiteral("Moltiplicatore impianti identici"));
        Label1->setText(QStringLiteral("Inserire moltiplicatore per n. impianti identici:"));
        // Mode 1 opens on 2 whatever the caller passed in.
        valore = 2.0;
    } else {
        setWindowTitle(QStringLiteral("Impostazione Ar%"));
        Label1->setText(QStringLiteral(
            "Il seguente valore, verrà applicato come aumento o riduzione percentuale:"));
    }
    // The text goes in before the field is marked as loaded, so that Valore can tell typing from
    // the prepared text. A starting value of 12.345 shows only two decimals, yet an untouched
    // field still returns 12.345.
    fldAr->setText(QString::fromStdString(TrimSpazi(FormattaNumero(Maschera, valore))));
    mostrato_ = valore;
    platform::qt::SegnaCaricato(*fldAr);
    fldAr->selectAll();
}

bool TFormDlgGetAr::Valore(double& valore) const {
    if (!platform::qt::Cambiato(*fldAr)) {
        valore = mostrato_;
        return true;
    }
    const std::string testo = fldAr->text().trimmed().toStdString();
    // The validator's pattern also matches an empty field and a lone minus, so both are turned
    // down here.
    if (testo.empty() || testo == "-") return false;
    const auto v = platform::ParseReal(testo);
    if (!v) return false;
    valore = *v;
    return true;
}

bool EseguiDlgGetAr(int modo, double& valore, QWidget* parent) {
    TFormDlgGetAr dlg(parent);
    dlg.Prepara(modo, valore);
    platform::qt::RunDialog(dlg);
    if (dlg.Tag != 1) return false;
    return dlg.Valore(valore);
}
