#pragma once
// An entry field for a number by a picture mask: only texts of the mask's shape can be typed
// (',' or '.' as the point), an optional range, and a red background with black text while
// the value is wrong (empty, or outside the range). A character or a paste the mask refuses
// leaves the field as it was: the field flashes red and says why, in a tip under it that stays
// a few seconds and in the frame's status bar until the field loses the focus; a wrong value
// says why when the user leaves the field, in the status bar until the focus moves on. The field
// remembers whether the user changed it since its text was last set, and the text that stands for
// the value in memory: a field that still shows that text is not read back (see CampoCaricato.h).

#include <QEvent>
#include <QLineEdit>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Timer;
}

namespace platform::qt {

class ValidatoreMaschera;

// Sent to a field's window when a text the field put in the status bar no longer stands: a
// refusal once the field has lost the focus, a flag given on leaving the field once the focus
// moves on again. The window clears its status bar when that still shows the text.
class RitiroAvviso : public QEvent {
public:
    explicit RitiroAvviso(QString testo);
    static QEvent::Type Tipo();
    const QString& Testo() const { return testo_; }

private:
    QString testo_;
};

class CampoNumero : public QLineEdit {
public:
    // How long a refusal keeps the field red, and its tip on screen (ms, on the installed
    // clock); the tip is the window's child named NomeSuggerimento.
    static constexpr int DurataLampo = 400;
    static constexpr int DurataSuggerimento = 4000;
    static constexpr const char* NomeSuggerimento = "suggerimentoCampo";

    explicit CampoNumero(std::string maschera, QWidget* parent = nullptr);
    ~CampoNumero() override;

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

    // Shows the text (formatted by the caller with the mask; blanks around it are dropped),
    // clears the user-change mark and marks the text as the stored value's.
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

    // Reads what the user typed into valore, through converti from the field's units to the
    // stored ones (none: as typed). A field that still shows the text it was set to leaves
    // valore exactly as it is, however the text rounds it. False, valore untouched, while the
    // typed value is wrong; Motivo tells why.
    bool Prendi(double& valore, const std::function<double(double)>& converti = {}) const;
    // Prendi into the value memory keeps while the field stays on screen (a page's record):
    // once taken, the text as it stands is the one that stands for that value, so that typing
    // the text shown before back into the field is read again. The user-change mark stays
    // until the value is written (AzzeraModifica).
    bool Memorizza(double& valore, const std::function<double(double)>& converti = {});

    // Whether the user changed the text since it was last set.
    bool Modificato() const { return isModified(); }
    // The text as it stands counts as set: after it was stored.
    void AzzeraModifica();

protected:
    bool event(QEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    void Collega();
    void AggiornaColore();
    // A text the mask refused while the user typed, pasted or dropped.
    void Rifiutato(const QString& testo);
    // inUscita: told as the field lost the focus.
    void Avvisa(const QString& testo, bool inUscita = false);
    // The short red flash of a refused input.
    void Lampeggia();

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
    bool lampo_ = false;
    std::unique_ptr<platform::Timer> timerLampo_;
};

} // namespace platform::qt
