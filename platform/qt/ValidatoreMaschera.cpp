#include "platform/qt/ValidatoreMaschera.h"

#include <QLocale>

namespace platform::qt {

namespace {

bool Cifra(char c) {
    return c == '#' || c == '@' || c == '9' || c == '*';
}

// The text's parts: digits before and after the point; false when it holds anything else.
bool Parti(const QString& testo, QString& interi, QString& decimali, bool& punto) {
    interi.clear();
    decimali.clear();
    punto = false;
    for (QChar c : testo) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (punto) return false;
            punto = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            (punto ? decimali : interi).append(c);
        } else {
            return false;
        }
    }
    return true;
}

QString Numero(double x) {
    return QLocale::c().toString(x, 'g', 12);
}

} // namespace

ValidatoreMaschera::ValidatoreMaschera(std::string maschera, QObject* parent)
    : QValidator(parent), maschera_(std::move(maschera)) {}

int ValidatoreMaschera::Interi(std::string_view maschera) {
    int n = 0;
    for (char c : maschera) {
        if (c == '.') break;
        if (Cifra(c)) ++n;
    }
    return n;
}

int ValidatoreMaschera::Decimali(std::string_view maschera) {
    const auto punto = maschera.find('.');
    if (punto == std::string_view::npos) return 0;
    int n = 0;
    for (char c : maschera.substr(punto + 1))
        if (Cifra(c)) ++n;
    return n;
}

QValidator::State ValidatoreMaschera::validate(QString& input, int&) const {
    QString interi, decimali;
    bool punto = false;
    if (!Parti(input.trimmed(), interi, decimali, punto)) return Invalid;
    if (interi.size() > Interi(maschera_)) return Invalid;
    if (punto && Decimali(maschera_) == 0) return Invalid;
    if (decimali.size() > Decimali(maschera_)) return Invalid;
    if (interi.isEmpty() && decimali.isEmpty()) return Intermediate;
    return Acceptable;
}

std::optional<double> ValidatoreMaschera::Leggi(const QString& testo, std::string_view maschera) {
    QString interi, decimali;
    bool punto = false;
    if (!Parti(testo.trimmed(), interi, decimali, punto)) return std::nullopt;
    if (interi.isEmpty() && decimali.isEmpty()) return std::nullopt;
    if (interi.size() > Interi(maschera) || decimali.size() > Decimali(maschera))
        return std::nullopt;
    if (punto && Decimali(maschera) == 0) return std::nullopt;
    bool ok = false;
    const double v =
        QLocale::c().toDouble((interi.isEmpty() ? QStringLiteral("0") : interi) + QLatin1Char('.') +
                                  (decimali.isEmpty() ? QStringLiteral("0") : decimali),
                              &ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<double> ValidatoreMaschera::LeggiNellIntervallo(const QString& testo,
                                                              std::string_view maschera,
                                                              bool intervallo, double minimo,
                                                              double massimo, QString& motivo) {
    motivo.clear();
    const auto v = Leggi(testo, maschera);
    if (!v) {
        motivo = testo.trimmed().isEmpty()
                     ? QStringLiteral("Valore mancante: il dato precedente resta invariato")
                     : QStringLiteral("Valore non valido (") + testo.trimmed() +
                           QStringLiteral("): il dato precedente resta invariato");
        return std::nullopt;
    }
    if (intervallo && (*v < minimo || *v > massimo)) {
        motivo = QStringLiteral("Valore fuori intervallo (da ") + Numero(minimo) +
                 QStringLiteral(" a ") + Numero(massimo) +
                 QStringLiteral("): il dato precedente resta invariato");
        return std::nullopt;
    }
    return v;
}

} // namespace platform::qt
