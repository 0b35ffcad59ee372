#pragma once
// An entry field for a number by a picture mask: only texts of the mask's shape can be typed
// (',' or '.' as the point), an optional range, and a red background with black text while
// the value is wrong (empty, or outside the range). A character or a paste the mask refuses
// leaves the field as it was and the field says why, in a tip beside it and in the frame's
// status bar; a wrong value says why when the user leaves the field. The field remembers
// whether the user changed it since its text was last set: the pages ask it before storing.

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
    // The range the value must lie in; a value outside it is wrong. A minimum below 0 lets the
    // minus sign be typed.
    void ImpostaIntervallo(double minimo, double massimo);
    // The range the field's hint states, which nothing enforces: a value outside it stays
    // good (it is stored), but the field is flagged as a wrong one is. unita follows the
    // numbers in the message ("m").
    void ImpostaIntervalloIndicato(double minimo, double massimo, const QString& unita);

    // Whether leaving the field tells why its value is flagged (on unless set off).
    void AvvisoInUscita(bool avvisa) { avvisoInUscita_ = avvisa; }

    // Shows the text (formatted by the caller with the mask; blanks around it are dropped)
    // and clears the user-change mark.
    void ImpostaTesto(const QString& testo);
    // The value typed; nullopt while it is wrong, with the reason in Motivo.
    std::optional<double> Valore() const;
    bool Valido() const { return Valore().has_value(); }
    QString Motivo() const;
    // Why the field is flagged: the reason of a wrong value, or the stated range that a kept
    // value lies outside; empty when it is not flagged.
    QString Avviso() const;
    // The last thing the field told the user (a refusal or a flag on leaving).
    const QString& UltimoAvviso() const { return ultimoAvviso_; }

    // Whether the user changed the text since it was last set.
    bool Modificato() const { return isModified(); }
    void AzzeraModifica() { setModified(false); }

protected:
    bool event(QEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    void Collega();
    void AggiornaColore();
    // A text the mask refused while the user typed, pasted or dropped.
    void Rifiutato(const QString& testo);
    void Avvisa(const QString& testo);

    ValidatoreMaschera* validatore_;
    bool intervallo_ = false;
    double minimo_ = 0.0;
    double massimo_ = 0.0;
    bool indicato_ = false;
    double minimoIndicato_ = 0.0;
    double massimoIndicato_ = 0.0;
    QString unitaIndicata_;
    bool avvisoInUscita_ = true;
    // While an input event of the user runs: the text before it, and whether a refusal was
    // already told (one message for one key or paste).
    bool inIngresso_ = false;
    bool segnalato_ = false;
    QString testoPrima_;
    QString ultimoAvviso_;
};

} // namespace platform::qt
