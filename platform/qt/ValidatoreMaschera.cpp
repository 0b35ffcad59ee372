/*
 * Judges a typed number against a mask's digit positions and reads its value. MotivoRifiuto alone
 * decides whether a text fits: validate asks it while the user types, Leggi asks it before
 * converting, and LeggiNellIntervallo adds the range to Leggi. The trimmed text is taken apart by
 * Scomponi, after which ',' and '.' make no difference to the value. The static functions work on
 * their arguments; the object adds the mask, the sign flag and the callback.
 */
#include "platform/qt/ValidatoreMaschera.h"

#include <QLocale>

namespace platform::qt {

namespace {

bool Cifra(char c) {
    return c == '#' || c == '@' || c == '9' || c == '*';
}

// A text taken apart: digits before and after the point, the sign, and the first thing that
// has no place in a number of the field.
struct Parti {
    QString interi;
    QString decimali;
    bool punto = false;
    bool meno = false;
    // The first character that is not allowed, or a second point or sign.
    bool estraneo = false;
    QChar carattere;
};

// Stops at the first stranger, so the digits gathered are then only a part and estraneo must be
// looked at before them. With segno, "-12,5" gives meno, "12" and "5". The minus counts at index 0
// alone, which is why callers trim first.
Parti Scomponi(const QString& testo, bool segno) {
    Parti p;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        // isDigit also takes digits of other scripts; the bound of 128 keeps 0 to 9, which the C
        // locale conversion in Leggi can read.
        const QChar c = testo.at(i);
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (p.punto) {
                p.estraneo = true;
                p.carattere = c;
                return p;
            }
            p.punto = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            (p.punto ? p.decimali : p.interi).append(c);
        } else if (c == QLatin1Char('-') && segno && i == 0) {
            p.meno = true;
        } else {
            p.estraneo = true;
            p.carattere = c;
            return p;
        }
    }
    return p;
}

QString Numero(double x) {
    return QLocale::c().toString(x, 'g', 12);
}

QString Cifre(int n) {
    return n == 1 ? QStringLiteral("1 cifra") : QString::number(n) + QStringLiteral(" cifre");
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

// The mask's point is '.' alone, though a text may use ','. "####.#" gives 1 here and 4 from
// Interi; a mask without a point gives 0.
int ValidatoreMaschera::Decimali(std::string_view maschera) {
    const auto punto = maschera.find('.');
    if (punto == std::string_view::npos) return 0;
    int n = 0;
    for (char c : maschera.substr(punto + 1))
        if (Cifra(c)) ++n;
    return n;
}

QString ValidatoreMaschera::MotivoRifiuto(const QString& testo, std::string_view maschera,
                                          bool segno) {
    const Parti p = Scomponi(testo.trimmed(), segno);
    const int interi = Interi(maschera);
    const int decimali = Decimali(maschera);
    if (p.estraneo) {
        // Scomponi accepts the first point, so a point left as the stranger is a second one.
        if (p.carattere == QLatin1Char('.') || p.carattere == QLatin1Char(','))
            return QStringLiteral("Un numero ha una sola virgola decimale");
        if (p.carattere == QLatin1Char('-') && segno)
            return QStringLiteral("Il segno meno va solo all'inizio del numero");
        QString ammessi = decimali > 0 ? QStringLiteral("solo cifre e la virgola decimale")
                                       : QStringLiteral("solo cifre");
        if (segno) ammessi += QStringLiteral(", con il segno meno davanti");
        return QStringLiteral("Carattere non ammesso: \"") + p.carattere +
               QStringLiteral("\". Il campo accetta ") + ammessi;
    }
    // A bare point is refused too: "12," under "999" fails though no digit follows it.
    if (p.punto && decimali == 0)
        return QStringLiteral("Il campo non accetta decimali (al massimo ") + Cifre(interi) +
               QStringLiteral(")");
    // Digits are counted as typed, leading zeros included: "0012" is four digits and fails under
    // "###".
    if (p.interi.size() > interi)
        return QStringLiteral("Al massimo ") + Cifre(interi) +
               (decimali > 0 ? QStringLiteral(" prima della virgola") : QString());
    if (p.decimali.size() > decimali)
        return QStringLiteral("Al massimo ") + Cifre(decimali) + QStringLiteral(" dopo la virgola");
    // An empty text or a lone minus gets here as well; validate and Leggi deal with the lack of
    // digits.
    return {};
}

QValidator::State ValidatoreMaschera::validate(QString& input, int&) const {
    if (!MotivoRifiuto(input, maschera_, segno_).isEmpty()) {
        if (AlRifiuto) AlRifiuto(input);
        return Invalid;
    }
    const Parti p = Scomponi(input.trimmed(), segno_);
    // Without a digit the text may be the start of a number, such as "-", so it is neither refused
    // nor complete.
    if (p.interi.isEmpty() && p.decimali.isEmpty()) return Intermediate;
    return Acceptable;
}

std::optional<double> ValidatoreMaschera::Leggi(const QString& testo, std::string_view maschera,
                                                bool segno) {
    if (!MotivoRifiuto(testo, maschera, segno).isEmpty()) return std::nullopt;
    const Parti p = Scomponi(testo.trimmed(), segno);
    if (p.interi.isEmpty() && p.decimali.isEmpty()) return std::nullopt;
    bool ok = false;
    // The number is put together again with '.', and a missing side becomes "0": ",5" is read as
    // "0.5", "7," as "7.0".
    const double v = QLocale::c().toDouble(
        (p.interi.isEmpty() ? QStringLiteral("0") : p.interi) + QLatin1Char('.') +
            (p.decimali.isEmpty() ? QStringLiteral("0") : p.decimali),
        &ok);
    if (!ok) return std::nullopt;
    return p.meno ? -v : v;
}

QString ValidatoreMaschera::TestoIntervallo(double minimo, double massimo) {
    return QStringLiteral(" (da ") + Numero(minimo) + QStringLiteral(" a ") + Numero(massimo) +
           QStringLiteral(")");
}

std::optional<double> ValidatoreMaschera::LeggiNellIntervallo(const QString& testo,
                                                              std::string_view maschera,
                                                              bool intervallo, double minimo,
                                                              double massimo, QString& motivo,
                                                              bool segno) {
    // Cleared first, so motivo is empty whenever a value comes back.
    motivo.clear();
    const auto v = Leggi(testo, maschera, segno);
    if (!v) {
        motivo = testo.trimmed().isEmpty()
                     ? QStringLiteral("Valore mancante: il dato precedente resta invariato")
                     : QStringLiteral("Valore non valido (") + testo.trimmed() +
                           QStringLiteral("): il dato precedente resta invariato");
        return std::nullopt;
    }
    // Both bounds belong to the range; without intervallo they are ignored.
    if (intervallo && (*v < minimo || *v > massimo)) {
        motivo = QStringLiteral("Valore fuori intervallo") + TestoIntervallo(minimo, massimo) +
                 QStringLiteral(": il dato precedente resta invariato");
        return std::nullopt;
    }
    return v;
}

} // namespace platform::qt
