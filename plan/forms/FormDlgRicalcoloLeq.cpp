/*
 * Asks which of four kinds of pipe length to recalculate, with a riser allowance for each, and
 * hands the answers back as two parallel arrays. EseguiRicalcoloLeq loads the caller's arrays into
 * the dialog, runs it, and copies them out only after acceptance. Attivi and Alzate hold the
 * values shown until LeggiValori approves the controls, so MostraValori has to come first. One
 * index i stands for the same row in the check boxes, the fields and both arrays.
 */
#include "plan/forms/FormDlgRicalcoloLeq.h"

#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/TastoAiuto.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kAiuto = 522;
// Five integer digits and two decimals: this agrees with the 99999.99 limit set on each field and
// with the two decimals MostraValori prints, so change the three together.
constexpr const char* kMaschera = "#####.##";

} // namespace

TFormDlgRicalcoloLeq::TFormDlgRicalcoloLeq(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDlgRicalcoloLeq"));
    setWindowTitle(QStringLiteral("Ricalcola lunghezze equivalente ?"));
    auto* esterno = new QHBoxLayout(this);
    auto* corpo = new QVBoxLayout;
    esterno->addLayout(corpo, 1);
    auto* titolo = new QLabel(QStringLiteral("MARCARE LE CASELLE SE SI DESIDERA RICALCOLARE LA "
                                             "CORRISPONDENTE LEQ SULLA BASE DELL'EFFETTIVO "
                                             "TRACCIATO IN PIANTA"),
                              this);
    titolo->setWordWrap(true);
    corpo->addWidget(titolo);
    corpo->addWidget(new QLabel(
        QStringLiteral("E  INSERIRE IL VALORE DELLA LUNGHEZZA DELLE ALZATE DA AGGIUNGERE"), this));
    auto* griglia = new QGridLayout;
    corpo->addLayout(griglia);
    griglia->addWidget(new QLabel(QStringLiteral("ALZATE [m]"), this), 0, 1);
    // Entry i of the captions, check box names and field names makes up row i, which is also
    // attivi[i] and alzate[i]. Reordering one table alone would put a caption beside another
    // kind's value.
    const char* voci[] = {"DERIVAZIONI ", "TRONCO NODO-COLLETTORE",
                          "TRONCO (DA NODO A NODO)  se il percorso è orizzontale",
                          "TRONCO PRINCIPALE se il percorso è orizzontale"};
    const char* nomiCaselle[] = {"ckRicalcoloDerivazioni", "ckRicalcoloTroncoNodoCT",
                                 "ckRicalcoloNodoNodo", "ckRicalcoloTroncoPrincipale"};
    const char* nomiCampi[] = {"fldStacco", "fldAltreLeqTroncoNodoCT", "fldAltreLeqTroncoNodoNodo",
                               "fldAltreLeqTroncoPrincipale"};
    for (int i = 0; i < 4; ++i) {
        caselle_[i] = new QCheckBox(QString::fromUtf8(voci[i]), this);
        caselle_[i]->setObjectName(QString::fromUtf8(nomiCaselle[i]));
        campi_[i] = new platform::qt::CampoNumero(kMaschera, this);
        campi_[i]->setObjectName(QString::fromUtf8(nomiCampi[i]));
        campi_[i]->ImpostaIntervallo(0.0, 99999.99);
        // Row 0 of the grid holds the "ALZATE [m]" heading, hence the i + 1.
        griglia->addWidget(caselle_[i], i + 1, 0);
        griglia->addWidget(campi_[i], i + 1, 1);
    }
    // The named pointers are second names for the array entries, so code using names and code
    // looping by index reach the same widgets. Their order must follow the tables above.
    ckRicalcoloDerivazioni = caselle_[0];
    ckRicalcoloTroncoNodoCT = caselle_[1];
    ckRicalcoloNodoNodo = caselle_[2];
    ckRicalcoloTroncoPrincipale = caselle_[3];
    fldStacco = campi_[0];
    fldAltreLeqTroncoNodoCT = campi_[1];
    fldAltreLeqTroncoNodoNodo = campi_[2];
    fldAltreLeqTroncoPrincipale = campi_[3];
    auto* nota = new QPlainTextEdit(this);
    nota->setPlainText(QStringLiteral("Per alzate si intendono i tratti di tubazione andata e \n"
                                      "ritorno eccedenti le lunghezze in pianta, necessari al \n"
                                      "collegamento"));
    nota->setReadOnly(true);
    nota->setEnabled(false);
    corpo->addWidget(nota);

    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("BarraBottoni"));
    barra->setAutoFillBackground(true);
    // The selector is the object name set above. It keeps the gradient on the bar itself; a rule
    // without a selector would also be inherited by the buttons.
    barra->setStyleSheet(
        QStringLiteral("#BarraBottoni { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 #1f3f8f, stop:1 #a8c0f0); }"));
    auto* bottoni = new QVBoxLayout(barra);
    OKBtn = new QPushButton(QStringLiteral("&Si"), barra);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    NoBtn = new QPushButton(QStringLiteral("No"), barra);
    NoBtn->setObjectName(QStringLiteral("NoBtn"));
    HelpBtn = new QPushButton(QStringLiteral("Aiuto"), barra);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    bottoni->addWidget(OKBtn);
    bottoni->addWidget(NoBtn);
    bottoni->addStretch();
    bottoni->addWidget(HelpBtn);
    esterno->addWidget(barra);
    resize(608, 299);

    // The members are both the stored values and the output here. That works because LeggiValori
    // reads into a local copy, so a refused field leaves them intact and the dialog open.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (LeggiValori(Attivi, Alzate)) accept();
    });
    connect(NoBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { platform::ShowHelp(kAiuto); });
    platform::qt::TastoAiuto(*this, kAiuto);
}

void TFormDlgRicalcoloLeq::MostraValori(const std::array<std::uint8_t, 4>& attivi,
                                        const std::array<double, 4>& alzate) {
    Attivi = attivi;
    for (int i = 0; i < 4; ++i) {
        caselle_[i]->setChecked(attivi[i] != 0);
        // A length that is no number shows, and is kept, as 0.
        Alzate[i] = std::isfinite(alzate[i]) ? alzate[i] : 0.0;
        // Only the text is rounded: 1.234 shows as "1.23" while Alzate keeps 1.234 for LeggiValori
        // to start from.
        campi_[i]->ImpostaTesto(QString::number(Alzate[i], 'f', 2));
    }
}

bool TFormDlgRicalcoloLeq::LeggiValori(std::array<std::uint8_t, 4>& attivi,
                                       std::array<double, 4>& alzate) {
    // A length left as shown is kept as it was; the text shows it to two decimals.
    std::array<double, 4> lette = Alzate;
    for (int i = 0; i < 4; ++i) {
        // The sign is tested again although the field has a range, because MostraValori replaces
        // only non-finite numbers and a negative length from the caller can still get this far.
        if (!campi_[i]->Prendi(lette[i]) || !std::isfinite(lette[i]) || lette[i] < 0.0) {
            platform::Messaggi("Lunghezza delle alzate non valida.", platform::MessageKind::Error,
                               platform::MessageButtons::Ok);
            campi_[i]->setFocus();
            return false;
        }
    }
    // Nothing is written to the outputs until all four lengths have passed. Flags come back as 0
    // or 1, so an incoming 5 returns as 1.
    for (int i = 0; i < 4; ++i) attivi[i] = caselle_[i]->isChecked() ? 1 : 0;
    alzate = lette;
    return true;
}

bool EseguiRicalcoloLeq(std::array<std::uint8_t, 4>& attivi, std::array<double, 4>& alzate,
                        QWidget* parent) {
    TFormDlgRicalcoloLeq dlg(parent);
    dlg.MostraValori(attivi, alzate);
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    // The handler of OKBtn has already read the controls into these members before accepting, so
    // they are not read a second time.
    attivi = dlg.Attivi;
    alzate = dlg.Alzate;
    return true;
}
