/*
 * Turns the plant's codes and letters into Italian texts, formats pressures, checks job names and
 * offers small numeric helpers. The functions keep no state between calls. DescrizioneCodice is
 * the central table, and the manifold functions turn a letter into a code and look it up there. An
 * unknown code gives an empty text, -1 or 0 and not an exception, so it is for the caller to
 * notice.
 */
#include "model/Vocabolario.h"

#include "model/Globali.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Codes from 1000 are pipe materials, from 1100 manifolds, from 1200 valves. Codes 1100 to 1108
// must stay in letter order, because DescrizioneCollettore computes them.
std::string DescrizioneCodice(std::int32_t code) {
    switch (code) {
    case 1000:
        return "ACCIAIO";
    case 1001:
        return "POLIETILENE";
    case 1002:
        return "RAME";
    case 1100:
        return "Complanare da 3/4\" (RAME)";
    case 1101:
        return "Complanare da 1\" (RAME)";
    case 1102:
        return "Componibile semplice da 3/4\"";
    case 1103:
        return "Componibile semplice da 1\"";
    case 1104:
        return "Componibile semplice regolabile da 1\"";
    case 1105:
        return "Componibile semplice regolabile da 1\" 1/4";
    case 1106:
        return "Nessun collettore; inserire non più di 2 derivazioni";
    case 1107:
        return "Complanare da 3/4\" (OTTONE)";
    case 1108:
        return "Complanare da 1\" (OTTONE)";
    case 1109:
        return "Nessun collettore; inserire non più di 1 anello";
    case 1200:
        return "Valvola termostatizzabile a semplice regolazione + detentore";
    case 1201:
        return "Valvola termostatica + detentore";
    case 1202:
        return "Valvola elettrica + detentore";
    case 1203:
        return "Valvola elettrotermica per FANCOIL da 1/2\" + detentore";
    case 1204:
        return "Valvola elettrotermica per FANCOIL da 1/2\" (detentore incorporato nel collettore)";
    case 1205:
        return "Nessuna valvola (taratura sul detentore incorporato nel collettore)";
    case 1206:
        return "Valvola a portata totale";
    case 1207:
        return "Valvola termostatizzabile";
    case 1208:
        return "Valvola termostatica";
    case 1213:
        return "Valvola elettrotermica per FANCOIL da 3/4\"+ detentore";
    case 1214:
        return "Valvola elettrotermica per FANCOIL da 3/4\" (detentore incorporato nel collettore)";
    default:
        return {};
    }
}

std::string DescrizioneCollettore(char32_t type) {
    // The range is checked before the code is computed: 'C' gives 1100 + 2 = 1102, but 'J' would
    // give 1109, the ring text.
    if (type < U'A' || type > U'I') return {};
    return DescrizioneCodice(1100 + static_cast<std::int32_t>(type - U'A'));
}

std::string DescrizioneTipoCollettore(char32_t type, bool rings) {
    // G normally maps to 1106, which allows 2 branches; a ring job needs the text that allows 1
    // ring.
    if (rings && type == U'G') return DescrizioneCodice(1109);
    return DescrizioneCollettore(type);
}

std::string DescrizioneVersoCollettore(char32_t type, char32_t direction) {
    return type == U'G' ? std::string() : DescrizioneVersoAlimentazione(direction);
}

std::string DescrizioneVersoAlimentazione(char32_t letter) {
    switch (letter) {
    case U'A':
        return "dall'ALTO";
    case U'B':
        return "dal BASSO";
    case U'O':
        return "ORIZZONTALE";
    default:
        return {};
    }
}

std::string DescrizioneValvola(std::int16_t code) {
    if (code == 0) return "nessuna";
    // The decimal digits carry the meaning: 71 gives "intercettazione + zona", 7 or 70 the plain
    // kind. Digits after the second are ignored, and a negative code starts with '-' and so gives
    // an empty text.
    const std::string digits = std::to_string(code);
    std::string text;
    switch (digits[0]) {
    case '6':
        text = "farfalla";
        break;
    case '7':
        text = "intercettazione";
        break;
    case '8':
        text = "detentori di regolazione";
        break;
    case '9':
        text = "bilanciamento";
        break;
    default:
        return {}; // not a valve kind, zone valve or not
    }
    if (digits.size() >= 2 && digits[1] == '1') text += " + zona";
    return text;
}

int IndiceMateriale(char32_t letter) {
    switch (letter) {
    case U'A':
        return 0;
    case U'R':
        return 1;
    case U'P':
        return 2;
    default:
        return -1;
    }
}

char32_t LetteraMateriale(int index) {
    switch (index) {
    // -1 is what IndiceMateriale gives for an unknown letter, so 'M' taken to an index and back
    // becomes 'A'.
    case -1:
    case 0:
        return U'A';
    case 1:
        return U'R';
    case 2:
        return U'P';
    default:
        return 0;
    }
}

std::string NomeMateriale(char32_t letter) {
    switch (letter) {
    case U'A':
        return "ACCIAIO";
    case U'R':
        return "RAME";
    case U'P':
        return "POLIETILENE";
    case U'M':
        return "MULTISTRATO";
    default:
        return {};
    }
}

std::string MascheraNumero(int unitSystem) {
    return unitSystem == 1 ? "#########.##" : "###########";
}

std::string UnitaPressione(int unitSystem) {
    return unitSystem == 1 ? "kPa" : "mm c.a.";
}

std::string IntervalloPressione(double minimo, double massimo, int unitSystem) {
    if (unitSystem != 1) {
        // Outside SI each limit goes to the nearest whole number, not inwards.
        const auto mm = [](double v) { return std::to_string(std::llround(v)); };
        return mm(minimo) + ".." + mm(massimo);
    }
    // Takes whole hundredths, zero or more, and splits them with integer arithmetic: 2905 gives 29
    // and 5, and the added zero makes it "29.05".
    const auto kpa = [](double centesimi) {
        const auto n = static_cast<long long>(centesimi);
        const std::string d = std::to_string(n % 100);
        return std::to_string(n / 100) + "." + (d.size() < 2 ? "0" + d : d);
    };
    // The lower limit goes up and the upper one down: 2.941 and 68.647 kPa give "2.95..68.64".
    return kpa(std::ceil(minimo / MmCaPerKPa * 100.0)) + ".." +
           kpa(std::floor(massimo / MmCaPerKPa * 100.0));
}

bool NomeValido(std::string_view name) {
    // Decoded first so that the checks see whole characters, not UTF-8 bytes. The blank test below
    // also catches an empty name, as all_of is true on an empty range.
    const std::u32string s = platform::DecodeUtf8(name);
    // Empty or all blanks.
    if (std::all_of(s.begin(), s.end(), [](char32_t c) { return c == U' '; })) return false;
    for (char32_t c : s) {
        // '.' also rules out "." and "..": a job name never leaves its directory.
        if (c == U'*' || c == U'.' || c == U'?' || c == U'/' || c == U'\\' || c == U':')
            return false;
        // These are code points, not 1252 bytes: the euro sign, byte 0x80 in 1252, is U+20AC here
        // and is not caught.
        if (c < 32 || (c >= 0x7F && c <= 0x9F)) return false;
        if (platform::ByteFrom1252(c) < 0) return false; // includes malformed UTF-8 (U+FFFD)
    }
    return true;
}

// The exponent comes first: Potenza(2, 3) is 9 within rounding. Zero is handled before the
// logarithm, and gives 0 even for a zero or negative exponent.
double Potenza(double n, double x) {
    if (x == 0) return 0;
    if (x < 0) return std::numeric_limits<double>::quiet_NaN();
    return std::exp(n * std::log(x));
}

double Interpola(double y0, double y1, double x0, double x1, double x) {
    // Avoids a division by zero. An x outside the two points is extrapolated, not clamped: from
    // (0, 0) and (5, 10), x = 7 gives 14.
    if (x1 == x0) return y0;
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

int Segno(bool positive) {
    return positive ? 1 : -1;
}

bool PuntoInRettangolo(double x, double y, double x1, double y1, double x2, double y2) {
    // The corners may come in any order, as min and max sort them. A NaN coordinate fails the
    // comparisons and gives false.
    return std::min(x1, x2) <= x && x <= std::max(x1, x2) && std::min(y1, y2) <= y &&
           y <= std::max(y1, y2);
}

void ProceduraVuota() {}
