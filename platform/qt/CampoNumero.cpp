#include "platform/qt/CampoNumero.h"

#include "platform/qt/ValidatoreMaschera.h"

namespace platform::qt {

CampoNumero::CampoNumero(std::string maschera, QWidget* parent)
    : QLineEdit(parent), validatore_(new ValidatoreMaschera(std::move(maschera), this)) {
    setValidator(validatore_);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, [this] { AggiornaColore(); });
}

void CampoNumero::ImpostaMaschera(std::string maschera) {
    auto* nuovo = new ValidatoreMaschera(std::move(maschera), this);
    setValidator(nuovo);
    delete validatore_;
    validatore_ = nuovo;
    AggiornaColore();
}

const std::string& CampoNumero::Maschera() const {
    return validatore_->Maschera();
}

void CampoNumero::ImpostaIntervallo(double minimo, double massimo) {
    intervallo_ = true;
    minimo_ = minimo;
    massimo_ = massimo;
    AggiornaColore();
}

void CampoNumero::ImpostaTesto(const QString& testo) {
    setText(testo.trimmed());
    setModified(false);
    AggiornaColore();
}

std::optional<double> CampoNumero::Valore() const {
    QString motivo;
    return ValidatoreMaschera::LeggiNellIntervallo(text(), Maschera(), intervallo_, minimo_,
                                                   massimo_, motivo);
}

QString CampoNumero::Motivo() const {
    QString motivo;
    ValidatoreMaschera::LeggiNellIntervallo(text(), Maschera(), intervallo_, minimo_, massimo_,
                                            motivo);
    return motivo;
}

void CampoNumero::AggiornaColore() {
    setStyleSheet(Valido() ? QString() : QStringLiteral("background: red; color: black;"));
}

} // namespace platform::qt
