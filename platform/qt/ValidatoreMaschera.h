#pragma once
// The typing rule of a numeric picture mask ("####.#", "999", "###.##"): as many digits before
// the decimal point as the mask has digit positions there, as many after it as it has after
// it, ',' or '.' as the point. A text of the mask's shape may still be wrong for its field: an
// empty text is no number and a range may refuse it (Leggi).

#include <QValidator>

#include <optional>
#include <string>
#include <string_view>

namespace platform::qt {

class ValidatoreMaschera : public QValidator {
public:
    explicit ValidatoreMaschera(std::string maschera, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

    const std::string& Maschera() const { return maschera_; }
    // Digit positions before and after the point ('#', '@', '9' and '*' count).
    static int Interi(std::string_view maschera);
    static int Decimali(std::string_view maschera);

    // The value of a text of the mask's shape, blanks around it allowed; nullopt for an empty
    // text, a text that is no number, or one with more digits than the mask holds.
    static std::optional<double> Leggi(const QString& testo, std::string_view maschera);
    // The value, also within [minimo, massimo]; otherwise the Italian reason in motivo.
    static std::optional<double> LeggiNellIntervallo(const QString& testo,
                                                     std::string_view maschera, bool intervallo,
                                                     double minimo, double massimo,
                                                     QString& motivo);

private:
    std::string maschera_;
};

} // namespace platform::qt
