/*
 * Writes a date or a time as text by walking a picture mask once from left to right. The two
 * public formatters share one template and differ in the lambda that maps a mask letter to its
 * number, with a negative result for a character to be copied. No state is kept between calls.
 */
#include "reports/MaschereData.h"

#include <ctime>

namespace {

char Minuscola(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Writes the mask, taking the value of each letter from valore (negative: not a letter).
template <typename Valore> std::string Formatta(std::string_view maschera, Valore valore) {
    std::string out;
    std::size_t i = 0;
    while (i < maschera.size()) {
        const char c = Minuscola(maschera[i]);
        const int v = valore(c);
        if (v < 0) {
            out += maschera[i++];
            continue;
        }
        // The run is counted in lower case too, so "Dd" is one run of two.
        std::size_t n = 1;
        while (i + n < maschera.size() && Minuscola(maschera[i + n]) == c) ++n;
        std::string cifre = std::to_string(v);
        if (c == 'y' && cifre.size() > n) cifre = cifre.substr(cifre.size() - n);
        // Day 5 under "ddd" becomes "005"; day 12 under "d" stays "12".
        if (cifre.size() < n) cifre.insert(0, n - cifre.size(), '0');
        out += cifre;
        i += n;
    }
    return out;
}

} // namespace

DataOra DataOra::Adesso() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string FormattaData(std::string_view maschera, const DataOra& m) {
    return Formatta(maschera, [&](char c) {
        switch (c) {
        case 'd':
            return m.Giorno;
        case 'm':
            return m.Mese;
        case 'y':
            return m.Anno;
        default:
            return -1;
        }
    });
}

std::string FormattaOra(std::string_view maschera, const DataOra& m) {
    // Here "m" gives minutes, so one mask cannot hold both date and time.
    return Formatta(maschera, [&](char c) {
        switch (c) {
        case 'h':
            return m.Ora;
        case 'm':
            return m.Minuto;
        case 's':
            return m.Secondo;
        default:
            return -1;
        }
    });
}
