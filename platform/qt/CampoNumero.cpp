#include "platform/qt/CampoNumero.h"

#include "platform/Clock.h"
#include "platform/qt/CampoCaricato.h"
#include "platform/qt/ValidatoreMaschera.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPointer>
#include <QStatusTipEvent>
#include <QToolTip>

namespace platform::qt {

namespace {

// The tip under a field that refused an input. Qt's own tool tip goes at the next key
// release, before the user can read it; this one stays its time, also when a table's cell
// editor closes under it, and goes with the window.
class Suggerimento : public QLabel {
public:
    Suggerimento(QWidget* campo, const QString& testo)
        : QLabel(testo, campo->window(), Qt::ToolTip | Qt::FramelessWindowHint) {
        setObjectName(QString::fromLatin1(CampoNumero::NomeSuggerimento));
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setPalette(QToolTip::palette());
        setAutoFillBackground(true);
        setMargin(3);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        adjustSize();
        move(campo->mapToGlobal(QPoint(0, campo->height())));
        fine_ = CurrentClock().CreateTimer(TimerKind::SingleShot, [this] { deleteLater(); });
        fine_->Start(CampoNumero::DurataSuggerimento);
    }

private:
    std::unique_ptr<Timer> fine_;
};

// One tip at a time: a new refusal replaces the one before.
QPointer<Suggerimento> suggerimentoAperto;

void MostraSuggerimento(QWidget* campo, const QString& testo) {
    delete suggerimentoAperto.data();
    suggerimentoAperto = new Suggerimento(campo, testo);
    suggerimentoAperto->show();
}

// The text a field last put in its window's status bar, until it is taken back.
struct AvvisoInBarra {
    QPointer<CampoNumero> campo;
    QPointer<QWidget> finestra;
    QString testo;
    bool inUscita = false; // told as the field lost the focus
};
AvvisoInBarra avvisoInBarra;

void RitiraAvviso() {
    const AvvisoInBarra a = avvisoInBarra;
    avvisoInBarra = {};
    if (!a.finestra || a.testo.isEmpty()) return;
    RitiroAvviso ritiro(a.testo);
    QCoreApplication::sendEvent(a.finestra, &ritiro);
}

// Every move of the focus, whichever widgets it goes between: a refusal is taken back as its
// field is left, a flag given on leaving at the next move.
void SeguiFuoco() {
    static QPointer<QApplication> seguita;
    if (!qApp || seguita == qApp) return;
    seguita = qApp;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* prima, QWidget*) {
        const AvvisoInBarra& a = avvisoInBarra;
        if (a.testo.isEmpty()) return;
        if (a.inUscita ? prima != a.campo : (prima == a.campo || !a.campo)) RitiraAvviso();
    });
}

} // namespace

RitiroAvviso::RitiroAvviso(QString testo) : QEvent(Tipo()), testo_(std::move(testo)) {}

QEvent::Type RitiroAvviso::Tipo() {
    static const auto tipo = static_cast<QEvent::Type>(QEvent::registerEventType());
    return tipo;
}

CampoNumero::CampoNumero(std::string maschera, QWidget* parent)
    : QLineEdit(parent), validatore_(new ValidatoreMaschera(std::move(maschera), this)) {
    setValidator(validatore_);
    Collega();
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, [this] { AggiornaColore(); });
}

CampoNumero::~CampoNumero() {
    // A field that goes (a table's cell editor) takes its refusal with it.
    if (avvisoInBarra.campo == this && !avvisoInBarra.inUscita) RitiraAvviso();
}

void CampoNumero::Collega() {
    validatore_->AmmettiSegno(intervallo_ && minimo_ < 0.0);
    validatore_->AlRifiuto = [this](const QString& testo) { Rifiutato(testo); };
}

void CampoNumero::ImpostaMaschera(std::string maschera) {
    auto* nuovo = new ValidatoreMaschera(std::move(maschera), this);
    setValidator(nuovo);
    delete validatore_;
    validatore_ = nuovo;
    Collega();
    AggiornaColore();
}

const std::string& CampoNumero::Maschera() const {
    return validatore_->Maschera();
}

void CampoNumero::ImpostaIntervallo(double minimo, double massimo) {
    intervallo_ = true;
    minimo_ = minimo;
    massimo_ = massimo;
    Collega();
    AggiornaColore();
}

void CampoNumero::ImpostaIntervalloIndicato(double minimo, double massimo, const QString& unita) {
    indicato_ = true;
    minimoIndicato_ = minimo;
    massimoIndicato_ = massimo;
    unitaIndicata_ = unita;
    AggiornaColore();
}

void CampoNumero::ImpostaTesto(const QString& testo) {
    // The program's text ends a flash.
    lampo_ = false;
    if (timerLampo_) timerLampo_->Stop();
    setText(testo.trimmed());
    AzzeraModifica();
    AggiornaColore();
}

void CampoNumero::AzzeraModifica() {
    setModified(false);
    SegnaCaricato(*this);
}

bool CampoNumero::Prendi(double& valore, const std::function<double(double)>& converti) const {
    if (!Cambiato(*this)) return true;
    const auto v = Valore();
    if (!v) return false;
    valore = converti ? converti(*v) : *v;
    return true;
}

bool CampoNumero::Memorizza(double& valore, const std::function<double(double)>& converti) {
    if (!Prendi(valore, converti)) return false;
    SegnaCaricato(*this);
    return true;
}

std::optional<double> CampoNumero::Valore() const {
    QString motivo;
    return ValidatoreMaschera::LeggiNellIntervallo(text(), Maschera(), intervallo_, minimo_,
                                                   massimo_, motivo, validatore_->Segno());
}

QString CampoNumero::Motivo() const {
    QString motivo;
    ValidatoreMaschera::LeggiNellIntervallo(text(), Maschera(), intervallo_, minimo_, massimo_,
                                            motivo, validatore_->Segno());
    return motivo;
}

QString CampoNumero::Avviso() const {
    const auto v = Valore();
    if (!v) return Motivo();
    if (indicato_ && (*v < minimoIndicato_ || *v > massimoIndicato_)) {
        QString intervallo = ValidatoreMaschera::TestoIntervallo(minimoIndicato_, massimoIndicato_);
        if (!unitaIndicata_.isEmpty())
            intervallo.insert(intervallo.size() - 1, QLatin1Char(' ') + unitaIndicata_);
        return QStringLiteral("Valore fuori dall'intervallo indicato") + intervallo +
               QStringLiteral(": il valore è conservato");
    }
    return {};
}

bool CampoNumero::event(QEvent* evento) {
    // What the user types, pastes or drops reaches the field through these events; the mask's
    // refusals during them are the user's to hear about.
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
        break;
    default:
        return QLineEdit::event(evento);
    }
    const bool prima = inIngresso_;
    inIngresso_ = true;
    segnalato_ = false;
    testoPrima_ = text();
    const bool fatto = QLineEdit::event(evento);
    inIngresso_ = prima;
    return fatto;
}

void CampoNumero::Rifiutato(const QString& testo) {
    // Checks of the text as it stands (Enter, focus) are no refusal of the user's input.
    if (!inIngresso_ || segnalato_ || testo == testoPrima_) return;
    segnalato_ = true;
    Lampeggia();
    Avvisa(ValidatoreMaschera::MotivoRifiuto(testo, Maschera(), validatore_->Segno()));
}

void CampoNumero::Lampeggia() {
    lampo_ = true;
    AggiornaColore();
    if (!timerLampo_)
        timerLampo_ = CurrentClock().CreateTimer(TimerKind::SingleShot, [this] {
            lampo_ = false;
            AggiornaColore();
        });
    timerLampo_->Start(DurataLampo);
}

void CampoNumero::focusOutEvent(QFocusEvent* evento) {
    QLineEdit::focusOutEvent(evento);
    if (!avvisoInUscita_) return;
    // Leaving the field, not the window or for a menu.
    if (evento->reason() == Qt::ActiveWindowFocusReason || evento->reason() == Qt::PopupFocusReason)
        return;
    if (const QString avviso = Avviso(); !avviso.isEmpty()) Avvisa(avviso, true);
}

void CampoNumero::Avvisa(const QString& testo, bool inUscita) {
    ultimoAvviso_ = testo;
    if (isVisible()) MostraSuggerimento(this, testo);
    QStatusTipEvent suggerimento(testo);
    QCoreApplication::sendEvent(this, &suggerimento);
    SeguiFuoco();
    avvisoInBarra = {this, window(), testo, inUscita};
}

void CampoNumero::AggiornaColore() {
    setStyleSheet(!lampo_ && Avviso().isEmpty() ? QString()
                                                : QStringLiteral("background: red; color: black;"));
}

} // namespace platform::qt
