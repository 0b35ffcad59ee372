#pragma once
// The typing rule of a numeric picture mask ("####.#", "999", "###.##"): as many digits before
// the decimal point as the mask has digit positions there, as many after it as it has after
// it, ',' or '.' as the point, and a leading minus sign only where the field takes negative
// values. A text of the mask's shape may still be wrong for its field: an empty text is no
// number and a range may refuse it (Leggi).

#include <QValidator>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::qt {

class ValidatoreMaschera : public QValidator {
public:
    explicit ValidatoreMaschera(std::string maschera, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

    const std::string& Maschera() const { return maschera_; }
    // A leading '-' is typed too (a field whose range goes below 0).
    void AmmettiSegno(bool segno) { segno_ = segno; }
    bool Segno() const { return segno_; }
    // Told of every text the rule refuses, as the field would have become.
    std::function<void(const QString&)> AlRifiuto;

    // Digit positions before and after the point ('#', '@', '9' and '*' count).
    static int Interi(std::string_view maschera);
    static int Decimali(std::string_view maschera);

    // Why a text does not fit the mask, in Italian; empty when it fits.
    static QString MotivoRifiuto(const QString& testo, std::string_view maschera,
                                 bool segno = false);
    // The value of a text of the mask's shape, blanks around it allowed; nullopt for an empty
    // text, a text that is no number, or one with more digits than the mask holds.
    static std::optional<double> Leggi(const QString& testo, std::string_view maschera,
                                       bool segno = false);
    // The value, also within [minimo, massimo]; otherwise the Italian reason in motivo.
    static std::optional<double> LeggiNellIntervallo(const QString& testo,
                                                     std::string_view maschera, bool intervallo,
                                                     double minimo, double massimo, QString& motivo,
                                                     bool segno = false);
    // " (da minimo a massimo)", the way the messages give a range.
    static QString TestoIntervallo(double minimo, double massimo);

private:
    std::string maschera_;
    bool segno_ = false;
};

} // namespace platform::qt
