/*
 * Measures an entity once, in the constructor, and lets the user say how many metres that length
 * stands for. L holds the measured length and stays fixed, while M follows the radio buttons and
 * takes its final value when OK is accepted. The result is the ratio L / M, so OKBtnClick lets
 * neither a zero length nor a zero number of metres through. EseguiProprietaEntita wraps the whole
 * exchange for callers.
 */
#include "drawing/view/FormDlgProprietaEntita.h"

#include "drawing/Entita.h"
#include "model/Stringhe.h"
#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/TastoAiuto.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace {

constexpr const char* kMascheraLunghezza = "#########.##";
constexpr const char* kMascheraMetri = "#########.####";

QString Testo(const char* maschera, double x) {
    return QString::fromStdString(FormattaNumero(maschera, x)).trimmed();
}

} // namespace

TFormDlgProprietaEntita::TFormDlgProprietaEntita(const TEntitaRec* entita, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FormDlgProprietaEntita"));
    setWindowTitle(QStringLiteral("Determinazione TARATURA"));
    lbpLungLinea = new QLabel(this);
    lbpLungLinea->setObjectName(QStringLiteral("lbpLungLinea"));
    // Radio buttons with the same parent exclude one another, so checking one clears the rest.
    auto* gruppo = new QGroupBox(QStringLiteral("TARATURA"), this);
    auto crea = [&](const char* nome, const char* testo) {
        auto* b = new QRadioButton(QString::fromUtf8(testo), gruppo);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    radScala11 = crea("radScala11", "1 unità di disegno = 1 metro");
    radScala150 = crea("radScala150", "1 unità di disegno = 50 cm");
    radScala1100 = crea("radScala1100", "1 unità di disegno = 1 cm");
    radScala11000 = crea("radScala11000", "1 unità di disegno = 1 mm");
    radScalaInput = crea("radScalaInput", "Inserire il valore corrispondente in metri");
    fldMetri = new platform::qt::CampoNumero(kMascheraMetri, gruppo);
    fldMetri->setObjectName(QStringLiteral("fldMetri"));
    auto* lg = new QVBoxLayout(gruppo);
    // The order must match the enum Scala: the index is cast to a choice when the signals are
    // connected, and Scegli picks its button the same way.
    QRadioButton* bottoni[] = {radScala11, radScala150, radScala1100, radScala11000, radScalaInput};
    for (QRadioButton* b : bottoni) lg->addWidget(b);
    lg->addWidget(fldMetri);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("&Aiuto"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));

    auto* l = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Lunghezza Linea "), this));
    riga->addWidget(lbpLungLinea);
    l->addLayout(riga);
    l->addWidget(new QLabel(QStringLiteral("[espressa in unità di disegno]"), this));
    l->addWidget(gruppo);
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) lb->addWidget(b);
    l->addLayout(lb);

    // clicked is emitted for the user's clicks but not by setChecked, so Scegli can check a button
    // without calling itself again.
    for (int i = 0; i < static_cast<int>(std::size(bottoni)); ++i)
        connect(bottoni[i], &QRadioButton::clicked, this,
                [this, i] { Scegli(static_cast<Scala>(i)); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { platform::ShowHelp(ContestoAiuto); });
    platform::qt::TastoAiuto(*this, ContestoAiuto);

    // The opening state equals that of Scegli(Scala11): one unit is one metre, hence M = L, and
    // the field is locked.
    L = Lunghezza(entita);
    lbpLungLinea->setText(Testo(kMascheraLunghezza, L));
    radScala11->setChecked(true);
    M = L;
    fldMetri->ImpostaTesto(Testo(kMascheraMetri, L));
    fldMetri->setEnabled(false);
}

// Only the first two vertices count, even when there are more: (1, 2) and (4, 6) give 5. The size
// test comes before the circle case, so a circle with a single vertex gives 0 as well. For a
// circle an X of -3 gives 6.
double TFormDlgProprietaEntita::Lunghezza(const TEntitaRec* entita) {
    if (!entita || entita->Vertici.size() < 2) return 0;
    const TVerticeRec& a = entita->Vertici.front();
    if (entita->Tipo == TipoEntita::Cerchio) return 2 * std::abs(a.X);
    const TVerticeRec& b = *std::next(entita->Vertici.begin());
    return std::hypot(b.X - a.X, b.Y - a.Y);
}

// The factor is metres per drawing unit: 200 units at 50 cm each make 100 m, which UnitaPerMetro
// turns into 200 / 100 = 2. ScalaInput falls into the default and returns the length unchanged;
// callers take the typed value instead.
double TFormDlgProprietaEntita::Metri(double lunghezza, Scala scala) {
    switch (scala) {
    case Scala150:
        return lunghezza * 0.5;
    case Scala1100:
        return lunghezza * 0.01;
    case Scala11000:
        return lunghezza * 0.001;
    default:
        return lunghezza;
    }
}

TFormDlgProprietaEntita::Scala TFormDlgProprietaEntita::Scelta() const {
    if (radScala150->isChecked()) return Scala150;
    if (radScala1100->isChecked()) return Scala1100;
    if (radScala11000->isChecked()) return Scala11000;
    if (radScalaInput->isChecked()) return ScalaInput;
    return Scala11;
}

// Choosing the free input starts again from one metre per unit, dropping an earlier entry. The
// field shows M cut to the mask's decimals while M keeps full precision.
void TFormDlgProprietaEntita::Scegli(Scala scala) {
    QRadioButton* bottoni[] = {radScala11, radScala150, radScala1100, radScala11000, radScalaInput};
    bottoni[scala]->setChecked(true);
    M = scala == ScalaInput ? L : Metri(L, scala);
    fldMetri->ImpostaTesto(Testo(kMascheraMetri, M));
    fldMetri->setEnabled(scala == ScalaInput);
}

// The comparison is written as a negation so that a NaN length is refused too. Each refusal
// returns without accept(), leaving the dialog open.
void TFormDlgProprietaEntita::OKBtnClick() {
    // Nothing to measure: no scale can come of it.
    if (!(L > 0)) {
        platform::Messaggi("La linea selezionata ha lunghezza nulla: non può servire alla "
                           "taratura.\rSelezionare un'altra linea.",
                           platform::MessageKind::Warning);
        return;
    }
    const Scala scala = Scelta();
    double metri = Metri(L, scala);
    if (scala == ScalaInput) {
        // The length the field was given, exactly, unless the user typed another.
        metri = M;
        if (!fldMetri->Prendi(metri) || !(metri > 0)) {
            platform::Messaggi("Il valore in metri deve essere un numero maggiore di zero.",
                               platform::MessageKind::Warning);
            fldMetri->setFocus();
            return;
        }
    }
    // M is written only after the checks, so a refused entry does not alter it. With L = 250 and 5
    // typed, UnitaPerMetro gives 50.
    M = metri;
    accept();
}

bool EseguiProprietaEntita(const TEntitaRec* entita, double& unitaPerMetro, QWidget* parent) {
    TFormDlgProprietaEntita dlg(entita, parent);
    // On cancel the caller's unitaPerMetro is left untouched.
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    unitaPerMetro = dlg.UnitaPerMetro();
    return true;
}
