/*
 * Runs the print options dialog on a copy of the caller's options. EseguiOpzioniLpt loads the
 * controls with DaOpzioni, runs the dialog, and reads them back with InOpzioni only after a
 * confirm that passed ControllaOpzioniLpt. The page range fields follow the radPagine button:
 * AggiornaIntervallo enables or disables them, and clicks or shortcuts aimed at a disabled field
 * go through ScegliPagina, which selects the range first.
 */
#include "reports/forms/FormOpzioniLpt.h"

#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/TastoAiuto.h"
#include "reports/OpzioniLpt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {

QSpinBox* Numero(QWidget* parent, const char* nome, int minimo, int massimo) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(nome);
    s->setRange(minimo, massimo);
    return s;
}

QCheckBox* Casella(QWidget* parent, const char* nome, const QString& testo) {
    auto* c = new QCheckBox(testo, parent);
    c->setObjectName(nome);
    return c;
}

} // namespace

TFormOpzioniLpt::TFormOpzioniLpt(QWidget* parent) : DialogoDati(parent) {
    setObjectName("FormOpzioniLpt");
    setWindowTitle(QStringLiteral("Opzioni di stampa"));
    auto* layout = new QVBoxLayout(this);

    auto* gruppo = new QGroupBox(QStringLiteral("Intervallo di stampa:"), this);
    auto* g = new QGridLayout(gruppo);
    // Both radio buttons share the parent gruppo, which is what makes them mutually exclusive;
    // moving one to another parent would let both be checked.
    radTutto = new QRadioButton(QStringLiteral("&Tutto"), gruppo);
    radTutto->setObjectName("radTutto");
    radPagine = new QRadioButton(QStringLiteral("&Pagine"), gruppo);
    radPagine->setObjectName("radPagine");
    lblDa = new QLabel(QStringLiteral("Da"), gruppo);
    lblA = new QLabel(QStringLiteral("A"), gruppo);
    fldDaPag = Numero(gruppo, "fldDaPag", 1, INT_MAX);
    fldAPag = Numero(gruppo, "fldAPag", 1, INT_MAX);
    g->addWidget(radTutto, 0, 0);
    g->addWidget(radPagine, 1, 0);
    g->addWidget(lblDa, 1, 1);
    g->addWidget(fldDaPag, 1, 2);
    g->addWidget(lblA, 1, 3);
    g->addWidget(fldAPag, 1, 4);
    layout->addWidget(gruppo);

    ckFascicola = Casella(this, "ckFascicola", QStringLiteral("&Fascicola pagine"));
    ckNumerazionePag = Casella(this, "ckNumerazionePag", QStringLiteral("&Numerazione Pag"));
    ckCornice = Casella(this, "ckCornice", QStringLiteral("Cornice &esterna"));
    ckBozza = Casella(this, "ckBozza", QStringLiteral("&Bozza"));
    ckIntestazione = Casella(this, "ckIntestazione", QStringLiteral("&Intestazione"));
    for (QCheckBox* c : {ckFascicola, ckNumerazionePag, ckCornice, ckBozza, ckIntestazione})
        layout->addWidget(c);

    auto* campi = new QGridLayout;
    // These ranges also clamp loaded values. The copies field admits 0, so a count below 1 can
    // reach ConfermaClick, which has a case for it.
    fldNrIniPag = Numero(this, "fldNrIniPag", -9999, 9999);
    fldNrCopie = Numero(this, "fldNrCopie", 0, 9999);
    fldRetino = Numero(this, "fldRetino", 0, 100);
    fldHIntesta = Numero(this, "fldHIntesta", 0, 6000);
    const std::pair<const char*, QSpinBox*> righe[] = {{"Numero iniziale di pagina:", fldNrIniPag},
                                                       {"Numero di copie:", fldNrCopie},
                                                       {"Retinature %:", fldRetino},
                                                       {"Altezza intestazione", fldHIntesta}};
    // Counts the grid rows: the loop fills rows 0 to 3 and leaves riga at 4 for the project line,
    // so a new entry in righe moves that line down by itself.
    int riga = 0;
    for (const auto& [testo, campo] : righe) {
        campi->addWidget(new QLabel(QString::fromUtf8(testo), this), riga, 0);
        campi->addWidget(campo, riga++, 1);
    }
    ckProgetto = Casella(this, "ckProgetto", QString());
    fldProgetto = new QLineEdit(this);
    fldProgetto->setObjectName("fldProgetto");
    fldProgetto->setMaxLength(255);
    campi->addWidget(ckProgetto, riga, 0);
    campi->addWidget(fldProgetto, riga, 1);
    layout->addLayout(campi);

    auto* bottoni = new QHBoxLayout;
    btnConferma = new QPushButton(QStringLiteral("&Conferma"), this);
    btnConferma->setObjectName("btnConferma");
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName("btnAnnulla");
    btnAiuto = new QPushButton(QStringLiteral("Aiuto"), this);
    btnAiuto->setObjectName("btnAiuto");
    for (QPushButton* b : {btnConferma, btnAnnulla, btnAiuto}) {
        b->setAutoDefault(false);
        bottoni->addWidget(b);
    }
    btnConferma->setDefault(true);
    layout->addLayout(bottoni);

    using platform::qt::ConnectCommand;
    ConnectCommand(radTutto, &QRadioButton::clicked, this, [this] { AggiornaIntervallo(); });
    ConnectCommand(radPagine, &QRadioButton::clicked, this, [this] { AggiornaIntervallo(); });
    ConnectCommand(btnConferma, &QPushButton::clicked, this, [this] { ConfermaClick(); });
    ConnectCommand(btnAnnulla, &QPushButton::clicked, this, [this] { reject(); });
    ConnectCommand(btnAiuto, &QPushButton::clicked, this, [] { platform::ShowHelp(110); });
    platform::qt::TastoAiuto(*this, 110);
    // Alt+D and Alt+A stand in for mnemonics on the labels "Da" and "A". They go through
    // ScegliPagina because the target field may be disabled and could not take the focus directly.
    auto* altD = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_D), this);
    auto* altA = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_A), this);
    ConnectCommand(altD, &QShortcut::activated, this, [this] { ScegliPagina(fldDaPag); });
    ConnectCommand(altA, &QShortcut::activated, this, [this] { ScegliPagina(fldAPag); });
    for (QWidget* w : {static_cast<QWidget*>(lblDa), static_cast<QWidget*>(lblA)})
        w->installEventFilter(this);
    for (QSpinBox* s : {fldDaPag, fldAPag}) s->installEventFilter(this);
}

// Turns a press on a range label, or on its field while disabled, into choosing the page range and
// entering that field. Returning true ends the handling of the press. An enabled field is passed
// on, so its arrows and text cursor keep working.
bool TFormOpzioniLpt::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonPress) {
        if (oggetto == lblDa || (oggetto == fldDaPag && !fldDaPag->isEnabled())) {
            ScegliPagina(fldDaPag);
            return true;
        }
        if (oggetto == lblA || (oggetto == fldAPag && !fldAPag->isEnabled())) {
            ScegliPagina(fldAPag);
            return true;
        }
    }
    return DialogoDati::eventFilter(oggetto, evento);
}

// Brings the range fields into line with the radio buttons at each show, even when DaOpzioni was
// not called.
void TFormOpzioniLpt::showEvent(QShowEvent* evento) {
    AggiornaIntervallo();
    DialogoDati::showEvent(evento);
}

// The radio buttons are connected through clicked, which setChecked does not emit, so code that
// checks them itself must call this afterwards, as ScegliPagina and DaOpzioni do.
void TFormOpzioniLpt::AggiornaIntervallo() {
    const bool pagine = radPagine->isChecked();
    fldDaPag->setEnabled(pagine);
    fldAPag->setEnabled(pagine);
}

// The order matters: the field must be enabled before setFocus, since a disabled widget does not
// accept the focus. Checking radPagine also unchecks radTutto.
void TFormOpzioniLpt::ScegliPagina(QSpinBox* campo) {
    radPagine->setChecked(true);
    AggiornaIntervallo();
    campo->setFocus();
}

// Keeps the whole record in opzioni_ as well as filling the controls, so that InOpzioni can start
// from it.
void TFormOpzioniLpt::DaOpzioni(const DatiOpzioniStampa& o) {
    opzioni_ = o;
    // If both flags are set, radPagine wins, because checking it second unchecks radTutto.
    radTutto->setChecked(o.Tutto != 0);
    radPagine->setChecked(o.Pagine != 0);
    ckFascicola->setChecked(o.FascicolaPagine != 0);
    ckNumerazionePag->setChecked(o.NumerazionePagine != 0);
    ckCornice->setChecked(o.CorniceEsterna != 0);
    ckBozza->setChecked(o.Bozza != 0);
    ckIntestazione->setChecked(o.Intestazione != 0);
    ckProgetto->setChecked(o.EtichettaProgetto != 0);
    // A spin box pulls an out-of-range value to its nearest limit, and that is what InOpzioni
    // later returns: a Retinatura of 120 shows as 100 and comes back as 100.
    fldNrIniPag->setValue(o.NumeroInizialePagina);
    fldNrCopie->setValue(o.NumeroCopie);
    fldDaPag->setValue(o.DaPagina);
    fldAPag->setValue(o.APagina);
    fldRetino->setValue(o.Retinatura);
    fldHIntesta->setValue(o.AltezzaIntestazione);
    fldProgetto->setText(QString::fromStdString(o.TestoEtichettaProgetto));
    AggiornaIntervallo();
}

// Starts from the record given to DaOpzioni, then overwrites what the controls hold, so any member
// without a control keeps its loaded value. Call DaOpzioni first; the target's previous content is
// lost.
void TFormOpzioniLpt::InOpzioni(DatiOpzioniStampa& o) const {
    o = opzioni_;
    o.Tutto = radTutto->isChecked();
    o.Pagine = radPagine->isChecked();
    o.FascicolaPagine = ckFascicola->isChecked();
    o.NumerazionePagine = ckNumerazionePag->isChecked();
    o.CorniceEsterna = ckCornice->isChecked();
    o.Bozza = ckBozza->isChecked();
    o.Intestazione = ckIntestazione->isChecked();
    o.EtichettaProgetto = ckProgetto->isChecked();
    o.NumeroInizialePagina = fldNrIniPag->value();
    o.NumeroCopie = fldNrCopie->value();
    o.DaPagina = fldDaPag->value();
    o.APagina = fldAPag->value();
    o.Retinatura = fldRetino->value();
    o.AltezzaIntestazione = fldHIntesta->value();
    o.TestoEtichettaProgetto = fldProgetto->text().toStdString();
}

// Checks a local copy, so the caller's options stay unchanged while errors are being corrected. An
// error message keeps the dialog open; only an empty one lets it close.
void TFormOpzioniLpt::ConfermaClick() {
    DatiOpzioniStampa o;
    InOpzioni(o);
    const std::string errore = ControllaOpzioniLpt(o);
    if (!errore.empty()) {
        platform::Messaggi(errore, platform::MessageKind::Warning);
        (o.NumeroCopie < 1 ? fldNrCopie : fldAPag)->setFocus();
        return;
    }
    accept();
}

// On cancel it returns before either argument is assigned. The controls can still be read after
// RunDialog because dlg lives until this function ends.
bool EseguiOpzioniLpt(bool invioComeTab, DatiFontLinee& fontLinee, DatiOpzioniStampa& opzioni) {
    TFormOpzioniLpt dlg;
    dlg.ImpostaInvioComeTab(invioComeTab);
    dlg.DaOpzioni(opzioni);
    const DatiFontLinee copia = fontLinee;
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    dlg.InOpzioni(opzioni);
    fontLinee = copia;
    return true;
}
