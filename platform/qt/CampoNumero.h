#pragma once
// An entry field for a number by a picture mask: only texts of the mask's shape can be typed
// (',' or '.' as the point), an optional range, and a red background with black text while
// the value is wrong (empty, or outside the range). The field remembers whether the user
// changed it since its text was last set: the pages ask it before storing.

#include <QLineEdit>

#include <optional>
#include <string>

namespace platform::qt {

class ValidatoreMaschera;

class CampoNumero : public QLineEdit {
public:
    explicit CampoNumero(std::string maschera, QWidget* parent = nullptr);

    void ImpostaMaschera(std::string maschera);
    const std::string& Maschera() const;
    void ImpostaIntervallo(double minimo, double massimo);

    // Shows the text (formatted by the caller with the mask; blanks around it are dropped)
    // and clears the user-change mark.
    void ImpostaTesto(const QString& testo);
    // The value typed; nullopt while it is wrong, with the reason in Motivo.
    std::optional<double> Valore() const;
    bool Valido() const { return Valore().has_value(); }
    QString Motivo() const;

    // Whether the user changed the text since it was last set.
    bool Modificato() const { return isModified(); }
    void AzzeraModifica() { setModified(false); }

private:
    void AggiornaColore();

    ValidatoreMaschera* validatore_;
    bool intervallo_ = false;
    double minimo_ = 0.0;
    double massimo_ = 0.0;
};

} // namespace platform::qt
