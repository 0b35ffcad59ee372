/*
 * Computes a Kv live from two typed numbers in a modal dialog and hands it to the caller on
 * confirmation. Each edit of either field runs CalcolaKv, which refreshes both the label and kv_,
 * so the value is already current when OK is pressed. EseguiCalcoloKv tells OK from any other way
 * of closing by Tag, and reads kv_ while the dialog object still exists.
 */
#include "CalcoloKvDlg.h"

#include "model/Stringhe.h"
#include "platform/Numbers.h"
#include "platform/qt/DialogRunner.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <cmath>

namespace {

// A numeric field of the given picture: up to `interi` digits and `decimali` decimals.
QLineEdit* Campo(int interi, int decimali, QWidget* parent) {
    auto* campo = new QLineEdit(QStringLiteral("0"), parent);
    // Each part of the pattern is optional, so a field can be emptied while typing; Valore then
    // reads it as 0. The validator is a child of the field and is deleted with it.
    const QString schema =
        decimali > 0 ? QStringLiteral("\\d{0,%1}([.,]\\d{0,%2})?").arg(interi).arg(decimali)
                     : QStringLiteral("\\d{0,%1}").arg(interi);
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(schema), campo));
    campo->setAlignment(Qt::AlignRight);
    return campo;
}

double Valore(const QLineEdit* campo) {
    const std::string testo = campo->text().trimmed().toStdString();
    if (testo.empty()) return 0.0;
    // Text that does not parse counts as 0, which CalcolaKv treats as not yet entered.
    return platform::ParseReal(testo).value_or(0.0);
}

} // namespace

TCalcoloKvDlg::TCalcoloKvDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Calcolo kv"));
    fldPortata = Campo(6, 2, this);
    fldPortata->setObjectName(QStringLiteral("fldPortata"));
    fldPerdite = Campo(6, 0, this);
    fldPerdite->setObjectName(QStringLiteral("fldPerdite"));
    lbpKv = new QLabel(this);
    lbpKv->setObjectName(QStringLiteral("lbpKv"));
    lbpKv->setMinimumWidth(80);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* griglia = new QGridLayout;
    griglia->addWidget(new QLabel(QStringLiteral("portata"), this), 0, 0);
    griglia->addWidget(fldPortata, 0, 1);
    griglia->addWidget(new QLabel(QStringLiteral("(l/h)"), this), 0, 2);
    griglia->addWidget(new QLabel(QStringLiteral("perdita di carico"), this), 1, 0);
    griglia->addWidget(fldPerdite, 1, 1);
    griglia->addWidget(new QLabel(QStringLiteral("(mm c.a.)"), this), 1, 2);
    griglia->addWidget(new QLabel(QStringLiteral("kv = "), this), 2, 0, Qt::AlignRight);
    griglia->addWidget(lbpKv, 2, 1);
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(OKBtn);
    bottoni->addWidget(CancelBtn);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(griglia);
    tutto->addLayout(bottoni);

    connect(fldPortata, &QLineEdit::textChanged, this, [this] { CalcolaKv(); });
    connect(fldPerdite, &QLineEdit::textChanged, this, [this] { CalcolaKv(); });
    // Tag is set before the dialog closes, since the caller looks at it once the run ends.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        Tag = 1;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    lbpKv->clear();
}

void TCalcoloKvDlg::CalcolaKv() {
    const double q = Valore(fldPortata);
    const double dp = Valore(fldPerdite);
    // With 1 bar taken as 10000 mm and the flow in m3/h, Q/1000 / sqrt(Dp/10000) reduces to Q / 10
    // / sqrt(Dp): 1000 l/h at 400 mm gives 5. The test on dp also prevents a division by zero.
    kv_ = (dp > 0 && q > 0) ? q / 10.0 / std::sqrt(dp) : 0.0;
    if (kv_ > 0)
        lbpKv->setText(QString::fromStdString(TrimSpazi(FormattaNumero("#####.##", kv_))));
    else
        lbpKv->clear();
}

bool EseguiCalcoloKv(double& kv, QWidget* parent) {
    TCalcoloKvDlg dlg(parent);
    dlg.Tag = 0;
    platform::qt::RunDialog(dlg);
    if (dlg.Tag != 1) return false;
    // Confirming with a field empty or zero still returns true and sets kv to 0.
    kv = dlg.Kv();
    return true;
}
