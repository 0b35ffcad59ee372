#include "DxfReader.h"

#include "platform/Cp1252.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::array<std::string_view, ParolaChiaveDXF::Numero> kParoleChiave = {
    "SECTION",    "ENDSEC",   "EOF",     "HEADER",    "TABLES",     "TABLE",     "ENDTAB",
    "LTYPE",      "LAYER",    "STYLE",   "STANDARD",  "VIEW",       "BLOCKS",    "BLOCK",
    "ENDBLK",     "ENTITIES", "LINE",    "3DLINE",    "POINT",      "CIRCLE",    "ARC",
    "TRACE",      "SOLID",    "TEXT",    "SHAPE",     "INSERT",     "ATTRIB",    "POLYLINE",
    "VERTEX",     "SEQEND",   "3DFACE",  "DIMENSION", "VPORT",      "UCS",       "EXTRACTED",
    "CONTIGUOUS", "$ACADVER", "$USERR0", "$USERR1",   "$USERR2",    "$USERR3",   "$USERR4",
    "$USERR5",    "$USERR6",  "$USERR7", "$USERR8",   "$USERR9",    "$DRAGMODE", "$LIMMIN",
    "$LIMMAX",    "$EXTMIN",  "$EXTMAX", "$INSBASE",  "$REGENMODE", "$FILLMODE", "$TEXTMODE",
    "$ORTHOMODE",
};
constexpr std::size_t kParolaPiuLunga = 10;

// A keyword packed for comparison: its first eight bytes (little-endian), the two after, and
// its length.
struct Chiave {
    std::uint64_t primi = 0;
    std::uint16_t ultimi = 0;
    std::uint8_t lunghezza = 0;
    std::uint8_t codice = 0;
};

constexpr std::uint64_t Impacca(std::string_view s, std::size_t da, std::size_t quanti) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < quanti && da + i < s.size(); ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[da + i])) << (8 * i);
    return v;
}

// The keywords in a table of 256 places, each at the place its packed form hashes to by a
// multiplier under which no two of them meet (the first such one after the golden ratio's, by
// a search): a text is one comparison from its keyword code.
constexpr int kBitChiavi = 8;
constexpr std::uint64_t kMoltiplicatoreChiavi = 0x9E3779B97F4A7C15ULL + 2 * 1006;
constexpr std::size_t Posto(std::uint64_t primi, std::uint16_t ultimi) {
    return static_cast<std::size_t>(
        ((primi ^ (std::uint64_t{ultimi} << 29)) * kMoltiplicatoreChiavi) >> (64 - kBitChiavi));
}
struct TabellaChiavi {
    std::array<Chiave, std::size_t{1} << kBitChiavi> posti{};
    bool separate = true; // no two keywords at one place
};
constexpr TabellaChiavi kChiavi = [] {
    TabellaChiavi t;
    for (std::size_t i = 0; i < kParoleChiave.size(); ++i) {
        const std::string_view p = kParoleChiave[i];
        const Chiave k{Impacca(p, 0, 8), static_cast<std::uint16_t>(Impacca(p, 8, 2)),
                       static_cast<std::uint8_t>(p.size()), static_cast<std::uint8_t>(i + 1)};
        Chiave& posto = t.posti[Posto(k.primi, k.ultimi)];
        t.separate = t.separate && posto.codice == 0;
        posto = k;
    }
    return t;
}();
static_assert(kChiavi.separate, "the multiplier keeps the keywords apart");

// The bytes 'a' to 'z' of a packed text turned into capitals; the others stay.
constexpr std::uint64_t Maiuscole(std::uint64_t x) {
    constexpr std::uint64_t kAlti = 0x8080808080808080ULL;
    const std::uint64_t bassi = x & ~kAlti;
    const std::uint64_t daA = bassi + 0x1F1F1F1F1F1F1F1FULL;    // high bit from 'a' (0x61) up
    const std::uint64_t oltreZ = bassi + 0x0505050505050505ULL; // high bit above 'z' (0x7A)
    return x ^ (((daA & ~oltreZ & ~x) & kAlti) >> 2);
}

inline bool Spazio(char c) {
    return c == ' ' || c == '\t';
}

// The text without the blanks around it, and the offset of its first character in the line.
inline std::string_view Rifila(std::string_view s, std::size_t& inizio) {
    std::size_t a = 0;
    std::size_t b = s.size();
    while (a < b && Spazio(s[a])) ++a;
    while (b > a && Spazio(s[b - 1])) --b;
    inizio = a;
    return s.substr(a, b - a);
}

// A decimal integer with an optional sign, within minimo..massimo. 0 when it is one; otherwise
// the 1-based position in the line of the first character that is not part of it (one past the
// end when the digits are missing). A number beyond the range is refused at the digit that took
// it out, or, when `satura`, read as minimo - 1 or massimo + 1. However many digits it has, the
// number is never computed beyond the range.
std::int32_t LeggiIntero(std::string_view riga, std::int64_t minimo, std::int64_t massimo,
                         std::int64_t& valore, bool satura = false) {
    std::size_t inizio = 0;
    const std::string_view s = Rifila(riga, inizio);
    const auto posizione = [&](std::size_t i) { return static_cast<std::int32_t>(inizio + i + 1); };
    std::size_t i = 0;
    bool negativo = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativo = s[i++] == '-';
    const std::size_t cifre = i;
    // The largest magnitude the sign allows.
    const std::int64_t limite = negativo ? -minimo : massimo;
    std::int64_t v = 0;
    std::int32_t oltre = 0; // the digit that took the number out of the range
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (oltre != 0) continue;
        const int cifra = s[i] - '0';
        if (v > limite / 10 || (v == limite / 10 && cifra > limite % 10)) {
            oltre = posizione(i);
            continue;
        }
        v = v * 10 + cifra;
    }
    if (i == cifre || i < s.size()) return posizione(i);
    if (oltre != 0) {
        if (!satura) return oltre;
        valore = negativo ? minimo - 1 : massimo + 1;
        return 0;
    }
    valore = negativo ? -v : v;
    return 0;
}

// Powers of ten that doubles hold exactly.
constexpr double kPotenze10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of eight ASCII digits, the first in the lowest byte.
inline std::uint64_t ValoreOttoCifre(std::uint64_t w) {
    w -= 0x3030303030303030ULL;
    w = w * 10 + (w >> 8);
    return (((w & 0x000000FF000000FFULL) * 0x000F424000000064ULL) +
            (((w >> 16) & 0x000000FF000000FFULL) * 0x0000271000000001ULL)) >>
           32;
}

// The digits that start a word of eight bytes, the first in the lowest: their count, and
// their value into v.
inline int CifreDiParola(std::uint64_t w, std::uint64_t& v) {
    // The lowest byte outside '0'..'9' is flagged exactly: carries and borrows run upwards only
    // and start at flagged bytes.
    const std::uint64_t noCifre =
        ((w + 0x4646464646464646ULL) | (w - 0x3030303030303030ULL) | w) & 0x8080808080808080ULL;
    const int k = noCifre == 0 ? 8 : std::countr_zero(noCifre) / 8;
    if (k == 0) {
        v = 0;
        return 0;
    }
    // The k digits to the top bytes, '0' below them.
    if (k < 8) w = (w << (8 * (8 - k))) | (0x3030303030303030ULL >> (8 * k));
    v = ValoreOttoCifre(w);
    return k;
}

// The digits that start p[0..fine), at most eight: their count, and their value into v. The
// eight bytes read are those at p when the line holds them, else the eight that end the line,
// of which the bytes before p are dropped; a line shorter than eight is read byte by byte.
inline int CifreIniziali(const char* p, const char* fine, const char* inizioRiga,
                         std::uint64_t& v) {
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    std::uint64_t w = 0;
    const std::ptrdiff_t resto = fine - p;
    if (resto >= 8) {
        std::memcpy(&w, p, 8);
    } else if (resto == 0) {
        v = 0;
        return 0;
    } else if (fine - inizioRiga >= 8) {
        std::memcpy(&w, fine - 8, 8);
        w >>= 8 * (8 - resto); // the bytes above the line's end become 0, no digit
    } else {
        int k = 0;
        v = 0;
        unsigned d = 0;
        while (k < resto && (d = static_cast<unsigned>(p[k] - '0')) < 10) {
            v = v * 10 + d;
            ++k;
        }
        return k;
    }
    return CifreDiParola(w, v);
}

// The digits that start the eight bytes at p: their count, and their value into v.
inline int OttoCifre(const char* p, std::uint64_t& v) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, 8);
    return CifreDiParola(w, v);
}

constexpr std::uint64_t kPotenze10Intere[] = {1,      10,      100,      1000,     10000,
                                              100000, 1000000, 10000000, 100000000};

// The digits that start p[0..fine), at most `massimo` in all, appended to m. False when there
// are more.
inline bool Cifre(const char*& p, const char* fine, const char* inizioRiga, std::uint64_t& m,
                  int& contate, int massimo) {
    while (true) {
        std::uint64_t v = 0;
        const int k = CifreIniziali(p, fine, inizioRiga, v);
        if (contate + k > massimo) return false;
        m = m * kPotenze10Intere[k] + v;
        contate += k;
        p += k;
        if (k < 8) return true;
    }
}

// The plain decimal form of nearly every real in a DXF file (digits, a point, digits; no
// exponent), read exactly when its digits make an integer of at most 2^53: a double holds that
// integer and the power of ten exactly, so the one division rounds correctly. False when the
// text is not of that form; `riga` is the line that holds s.
inline bool RealeSemplice(std::string_view s, std::string_view riga, double& valore) {
    const char* p = s.data();
    const char* const fine = p + s.size();
    const char* const inizioRiga = riga.data();
    bool negativo = false;
    if (p < fine && (*p == '-' || *p == '+')) negativo = *p++ == '-';
    std::uint64_t m = 0;
    int cifre = 0; // at most 19, so that m cannot overflow
    if (!Cifre(p, fine, inizioRiga, m, cifre, 19)) return false;
    const int intere = cifre;
    int decimali = 0;
    if (p < fine && *p == '.') {
        ++p;
        if (!Cifre(p, fine, inizioRiga, m, cifre, 19)) return false;
        decimali = cifre - intere;
    }
    if (p != fine || cifre == 0 || decimali > 22 || m > (std::uint64_t{1} << 53)) return false;
    const double v = static_cast<double>(m) / kPotenze10[decimali];
    valore = negativo ? -v : v;
    return true;
}

// The plain form of RealeSemplice read where it lies in the block, up to the first byte that
// is not part of it, f; the real is the whole line only when f is a line end. At least 32
// bytes of the block follow p.
inline bool RealeInPosto(const char* p, const char* fine, const char*& f, double& valore) {
    bool negativo = false;
    if (*p == '-' || *p == '+') negativo = *p++ == '-';
    // Nearly always fewer than eight digits before the point and after it: one word each.
    std::uint64_t m = 0;
    int cifre = OttoCifre(p, m); // at most 19 in all, so that m cannot overflow
    p += cifre;
    if (cifre == 8 && !Cifre(p, fine, p, m, cifre, 19)) return false;
    const int intere = cifre;
    int decimali = 0;
    if (*p == '.') {
        ++p;
        std::uint64_t v = 0;
        const int k = OttoCifre(p, v);
        p += k;
        m = m * kPotenze10Intere[k] + v;
        cifre += k;
        if (cifre > 19 || (k == 8 && !Cifre(p, fine, p, m, cifre, 19))) return false;
        decimali = cifre - intere;
    }
    if ((*p != '\r' && *p != '\n') || cifre == 0 || decimali > 22 || m > (std::uint64_t{1} << 53))
        return false;
    const double v = static_cast<double>(m) / kPotenze10[decimali];
    valore = negativo ? -v : v;
    f = p;
    return true;
}

// A real with a decimal point and an optional sign and exponent, read exactly. 0 when it is
// one; otherwise the 1-based position of the first character that is not part of it. Infinity,
// NaN and values beyond the range of reals are not values.
std::int32_t LeggiReale(std::string_view riga, double& valore) {
    // Most reals have no blanks around them.
    if (RealeSemplice(riga, riga, valore)) return 0;
    std::size_t inizio = 0;
    const std::string_view s = Rifila(riga, inizio);
    if (RealeSemplice(s, riga, valore)) return 0;
    if (s.empty()) return static_cast<std::int32_t>(riga.size() + 1);
    std::size_t salto = 0;
    // A leading plus sign is taken before a digit or a point; from_chars reads only '-'.
    if (s[0] == '+' && s.size() > 1 && (s[1] == '.' || (s[1] >= '0' && s[1] <= '9'))) salto = 1;
    double v = 0;
    const auto [fine, errore] = std::from_chars(s.data() + salto, s.data() + s.size(), v);
    const std::size_t letti = static_cast<std::size_t>(fine - s.data());
    if (errore != std::errc() || !std::isfinite(v)) return static_cast<std::int32_t>(inizio + 1);
    if (letti < s.size()) return static_cast<std::int32_t>(inizio + letti + 1);
    valore = v;
    return 0;
}

// Whether a real meant for an entity is within the accepted magnitude.
inline bool Ammesso(double v) {
    return std::fabs(v) <= TC_DXF_READER::kMaxValoreEntita;
}

// The first n characters of a UTF-8 text, cut before a character, never inside one.
std::string_view PrimiCaratteriUtf8(std::string_view s, std::size_t n) {
    std::size_t caratteri = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) {
            if (caratteri == n) return s.substr(0, i);
            ++caratteri;
        }
    }
    return s;
}

// The first CR or LF at or after p, fine when there is none before it.
inline const char* FineRiga(const char* p, const char* fine) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; fine - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (m != 0) return p + std::countr_zero(static_cast<unsigned>(m));
    }
#else
    // Eight bytes at a time: a byte equal to the pattern is the one whose xor is 0, told
    // exactly without carries between bytes.
    constexpr std::uint64_t kBassi = 0x7F7F7F7F7F7F7F7FULL;
    const auto zeri = [](std::uint64_t t) { return ~(((t & kBassi) + kBassi) | t) & ~kBassi; };
    for (; fine - p >= 8; p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        const std::uint64_t m = zeri(w ^ 0x0A0A0A0A0A0A0A0AULL) | zeri(w ^ 0x0D0D0D0D0D0D0D0DULL);
        if (m != 0) return p + std::countr_zero(m) / 8;
    }
#endif
    while (p < fine && *p != '\n' && *p != '\r') ++p;
    return p;
}

constexpr TipoValoreDXF TipoValoreCodice(int c) {
    if ((c >= 0 && c <= 9) || (c >= 999 && c <= 1003)) return TipoValoreDXF::Testo;
    if ((c >= 10 && c <= 18) || (c >= 20 && c <= 28) || (c >= 30 && c <= 58) || c == 210 ||
        c == 220 || c == 230 || (c >= 1010 && c <= 1013) || (c >= 1020 && c <= 1023) ||
        (c >= 1030 && c <= 1033) || (c >= 1040 && c <= 1042))
        return TipoValoreDXF::Reale;
    if (c == 62 || (c >= 66 && c <= 78) || c == 1005 || c == 1070 || c == 1071)
        return TipoValoreDXF::Intero;
    if (c == 1004) return TipoValoreDXF::Byte;
    return TipoValoreDXF::Nessuno;
}

constexpr bool AccettatoCodice(int c) {
    return (c >= 0 && c <= 13) || (c >= 20 && c <= 23) || (c >= 30 && c <= 33) ||
           (c >= 38 && c <= 43) || (c >= 49 && c <= 58) || c == 60 || c == 62 || c == 66 ||
           c == 67 || (c >= 69 && c <= 75) || c == 210 || c == 220 || c == 230 || c == 999;
}

// The accepted codes whose values are stored (besides 0, which sets the state).
constexpr bool MemorizzatoCodice(int c) {
    return c == 1 || c == 2 || c == 6 || c == 8 || (c >= 10 && c <= 13) || (c >= 20 && c <= 23) ||
           (c >= 30 && c <= 33) || (c >= 40 && c <= 43) || (c >= 50 && c <= 58) || c == 62 ||
           c == 66 || (c >= 70 && c <= 75) || c == 210 || c == 220 || c == 230;
}

// Every group code with its value type (low bits) and whether it is accepted and stored.
constexpr std::uint8_t kAccettato = 0x10;
constexpr std::uint8_t kMemorizzato = 0x20;
constexpr auto kCodici = [] {
    std::array<std::uint8_t, TC_DXF_READER::kMaxCodiceGruppo + 1> t{};
    for (int c = 0; c <= TC_DXF_READER::kMaxCodiceGruppo; ++c) {
        if (!AccettatoCodice(c)) continue;
        t[static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(static_cast<std::uint8_t>(TipoValoreCodice(c)) | kAccettato |
                                      (MemorizzatoCodice(c) ? kMemorizzato : 0));
    }
    return t;
}();

// The first version whose texts are UTF-8.
constexpr std::string_view kPrimaVersioneUtf8 = "AC1021";

// --- Object coordinate systems ---

PuntoDXF Vettoriale(const PuntoDXF& a, const PuntoDXF& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

PuntoDXF Unitario(const PuntoDXF& v) {
    const double l = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    return {v.X / l, v.Y / l, v.Z / l};
}

// Makes the extrusion direction a unit vector; false when its length is not 1 within the
// tolerance (a zero or non-finite direction included).
bool Normalizza(EstrusioneDXF& e) {
    const double l = std::sqrt(e.X * e.X + e.Y * e.Y + e.Z * e.Z);
    if (!(std::fabs(l - 1) <= TC_DXF_READER::kTolleranzaEstrusione)) return false;
    e.X /= l;
    e.Y /= l;
    e.Z /= l;
    return true;
}

// Whether the (unit) direction is the world z axis, where object and world coordinates agree.
inline bool AsseZ(const EstrusioneDXF& e) {
    return e.X == 0 && e.Y == 0 && e.Z == 1;
}

// The axes of the object coordinate system of a unit extrusion direction N, by the
// arbitrary-axis rule: near the world z axis (both |Nx| and |Ny| below 1/64) the x axis is
// Wy x N, elsewhere Wz x N; the y axis is N x Ax.
struct AssiOCS {
    PuntoDXF Ax, Ay, N;

    explicit AssiOCS(const EstrusioneDXF& e) : N{e.X, e.Y, e.Z} {
        constexpr double kSoglia = 1.0 / 64;
        const PuntoDXF w = std::fabs(N.X) < kSoglia && std::fabs(N.Y) < kSoglia ? PuntoDXF{0, 1, 0}
                                                                                : PuntoDXF{0, 0, 1};
        Ax = Unitario(Vettoriale(w, N));
        Ay = Unitario(Vettoriale(N, Ax));
    }

    PuntoDXF InMondo(const PuntoDXF& p) const {
        return {p.X * Ax.X + p.Y * Ay.X + p.Z * N.X, p.X * Ax.Y + p.Y * Ay.Y + p.Z * N.Y,
                p.X * Ax.Z + p.Y * Ay.Z + p.Z * N.Z};
    }

    // The direction, seen from above (world x and y), of the object angle a (degrees).
    double AngoloInMondo(double a) const {
        const double r = a * (std::numbers::pi / 180);
        const double c = std::cos(r), s = std::sin(r);
        return std::atan2(c * Ax.Y + s * Ay.Y, c * Ax.X + s * Ay.X) * (180 / std::numbers::pi);
    }
};

// An arc's angles in world coordinates. Seen from above, an arc whose plane faces down runs
// clockwise, so its counter-clockwise start is the image of its end: for (0, 0, -1) exactly
// 180 - end and 180 - start. In a tilted plane the angles are those of the ends' directions
// seen from above. The start lands in 0..360 and the end follows it.
void AngoliInMondo(const AssiOCS& assi, double& inizio, double& fine) {
    // An arc runs counter-clockwise from its start to its end: its sweep is in 0..360, a whole
    // turn when the two differ by a multiple of 360.
    double ampiezza = fine - inizio;
    ampiezza -= std::floor(ampiezza / 360) * 360;
    if (ampiezza == 0 && fine != inizio) ampiezza = 360;
    const bool giu = assi.N.Z < 0;
    double a = 0;
    double b = 0;
    if (assi.N.X == 0 && assi.N.Y == 0) {
        a = giu ? 180 - fine : inizio;
        b = a + ampiezza;
    } else {
        a = assi.AngoloInMondo(giu ? fine : inizio);
        b = assi.AngoloInMondo(giu ? inizio : fine);
        double d = b - a;
        d -= std::floor(d / 360) * 360;
        // A whole turn stays one.
        if (d == 0) d = ampiezza;
        b = a + d;
    }
    const double giro = std::floor(a / 360) * 360;
    inizio = a - giro;
    fine = b - giro;
}

} // namespace

TC_DXF_READER::TC_DXF_READER() {
    StratoEntita.reserve(kMaxStrato * 4);
    AzzeraEntita();
}

TipoValoreDXF TC_DXF_READER::TipoValore(int c) {
    return TipoValoreCodice(c);
}

bool TC_DXF_READER::CodiceAccettato(int c) {
    return AccettatoCodice(c);
}

namespace {

// The fast steps read a pair in place only this far from the end of the block, so that the
// numbers they read eight bytes at a time never reach past it: a group code of up to four
// digits after up to four blanks, and a real of up to 19 digits with its sign and point, end
// well within it. Nearer the end, and for any line they do not take, the lines are read one
// by one.
constexpr std::ptrdiff_t kMargine = 64;

// Where the line whose content ends at f goes on: after its CR LF, its LF or its CR alone;
// nullptr when f is no line end. f + 1 is inside the block.
inline const char* DopoFine(const char* f) {
    if (f[0] == '\r' && f[1] == '\n') [[likely]]
        return f + 2;
    return *f == '\n' || *f == '\r' ? f + 1 : nullptr;
}

} // namespace

// Every line is read inside this one function, with the reader's steps inlined into it. Most
// pairs are read in place where they lie in the block, number by number, their line ends found
// by the parse itself; any line the fast steps do not take is read by the general step, which
// splits it off and parses it as LeggiRiga does, with the same state and messages.
[[gnu::flatten]] AvanzamentoDXF TC_DXF_READER::LeggiRighe(std::string_view blocco, bool ultimo,
                                                          const RecordDXF& record) {
    const char* const inizioBlocco = blocco.data();
    const char* const fine = inizioBlocco + blocco.size();
    const char* p = inizioBlocco; // the start of the next line
    AvanzamentoDXF esito;
    while (true) {
        std::string_view testo;
        EsitoRigaDXF e = EsitoRigaDXF::Continua;
        bool letta = false;
        if (fine - p >= kMargine) {
            if (!RigaValore) CodiceInPosto(p);
            if (RigaValore && fine - p >= kMargine) letta = ValoreInPosto(p, fine, testo, e);
        }
        if (!letta) {
            // The general step: the line up to its end, which must lie in the block unless it
            // is the last.
            if (p == fine) break;
            const char* f = FineRiga(p, fine);
            const char* dopo = fine;
            if (f == fine) {
                if (!ultimo) break;
            } else if (*f == '\r' && f + 1 == fine) {
                // A CR LF may go on in the next block.
                if (!ultimo) break;
                dopo = fine;
            } else {
                dopo = DopoFine(f);
            }
            testo = std::string_view(p, static_cast<std::size_t>(f - p));
            p = dopo;
            ++RigheLette;
            e = LeggiRiga(testo);
        }
        if (e == EsitoRigaDXF::Continua) [[likely]]
            continue;
        if (e == EsitoRigaDXF::Record) {
            record(RecordCompleto);
            e = CompletaRiga();
            if (e == EsitoRigaDXF::Continua) continue;
        }
        esito.Esito = e;
        esito.Riga = testo;
        break;
    }
    esito.Usati = static_cast<std::size_t>(p - inizioBlocco);
    return esito;
}

void TC_DXF_READER::CodiceInPosto(const char*& p) {
    // Most group codes are written right-aligned in three characters and end with CR LF: read
    // without a branch on their digits.
    if (p[3] == '\r' && p[4] == '\n') {
        const unsigned c0 = static_cast<unsigned char>(p[0]), c1 = static_cast<unsigned char>(p[1]);
        const unsigned v0 = c0 - '0', v1 = c1 - '0', v2 = static_cast<unsigned>(p[2] - '0');
        const bool b0 = c0 == ' ', b1 = c1 == ' ';
        // Blanks, then digits, at least the last.
        if ((b0 || v0 < 10) & (b1 || v1 < 10) & (v2 < 10) & (b0 || !b1)) {
            const unsigned codice = (b0 ? 0 : v0 * 100) + (b1 ? 0 : v1 * 10) + v2;
            ImpostaCodiceInPosto(p, p + 5, codice);
            return;
        }
    }
    // Otherwise up to four blanks, one to four digits, the line end.
    const char* q = p;
    for (int i = 0; i < 5 && *q == ' '; ++i) ++q;
    if (q - p > 4) return;
    const char* const cifre = q;
    unsigned codice = 0;
    for (unsigned c; q - cifre < 5 && (c = static_cast<unsigned>(*q - '0')) < 10; ++q)
        codice = codice * 10 + c;
    if (q == cifre || q - cifre > 4) return;
    const char* dopo = DopoFine(q);
    if (dopo) ImpostaCodiceInPosto(p, dopo, codice);
}

void TC_DXF_READER::ImpostaCodiceInPosto(const char*& p, const char* dopo, unsigned codice) {
    // Beyond the group codes: the general step tells.
    if (codice > static_cast<unsigned>(kMaxCodiceGruppo)) return;
    // As LeggiCodice leaves an accepted or refused code.
    ++RigheLette;
    p = dopo;
    CodiceGruppo = static_cast<std::int32_t>(codice);
    const std::uint8_t info = kCodici[codice];
    CodiceValido = (info & kAccettato) != 0;
    TipoValoreCorrente =
        CodiceValido ? static_cast<TipoValoreDXF>(info & 0x0F) : TipoValoreDXF::Nessuno;
    RigaValore = true;
}

bool TC_DXF_READER::ValoreInPosto(const char*& p, const char* fine, std::string_view& testo,
                                  EsitoRigaDXF& esito) {
    const char* f = nullptr; // where the line's content ends
    switch (TipoValoreCorrente) {
    case TipoValoreDXF::Reale: {
        double v = 0;
        if (!RealeInPosto(p, fine, f, v)) return false;
        Valore.Reale = v;
        StatoValore = 0;
        break;
    }
    case TipoValoreDXF::Testo: {
        f = FineRiga(p, fine);
        // At the end of the block, or a CR there: the general step knows how the line ends.
        if (fine - f < 2) return false;
        const std::string_view riga(p, static_cast<std::size_t>(f - p));
        Valore.ImpostaVista(riga.size() <= kMaxTesto ? riga
                            : TestoUtf8              ? PrimiCaratteriUtf8(riga, kMaxTesto)
                                                     : riga.substr(0, kMaxTesto));
        Valore.ParolaChiave = ParolaChiaveInPosto(Valore.Testo());
        StatoValore = 0;
        break;
    }
    case TipoValoreDXF::Intero: {
        // Up to nine digits with an optional minus sign: within 32 bits.
        const char* q = p;
        const bool negativo = *q == '-';
        if (negativo) ++q;
        std::int32_t v = 0;
        const char* const cifre = q;
        for (; q - cifre < 9; ++q) {
            const unsigned cifra = static_cast<unsigned>(*q - '0');
            if (cifra >= 10) break;
            v = v * 10 + static_cast<std::int32_t>(cifra);
        }
        if (q == cifre) return false;
        f = q;
        if (*f != '\r' && *f != '\n') return false;
        Valore.Intero = negativo ? -v : v;
        StatoValore = 0;
        break;
    }
    case TipoValoreDXF::Nessuno:
        // Its value is skipped unread, as LeggiValore does.
        f = FineRiga(p, fine);
        if (fine - f < 2) return false;
        StatoValore = -1;
        break;
    default:
        return false;
    }
    const char* dopo = DopoFine(f);
    if (!dopo) return false;
    testo = std::string_view(p, static_cast<std::size_t>(f - p));
    p = dopo;
    ++RigheLette;
    RigaValore = false;
    if (StatoValore != 0) {
        esito = EsitoRigaDXF::Continua;
    } else if (TipoValoreCorrente == TipoValoreDXF::Testo) {
        esito = ValoreLetto();
    } else {
        // A number is never of code 0, 1, 2 or 9: it is stored or not, and nothing else of
        // ValoreLetto applies.
        variabileVersione_ = false;
        if ((kCodici[static_cast<std::size_t>(CodiceGruppo)] & kMemorizzato) != 0 &&
            !MemorizzaValore()) [[unlikely]]
            ValoreScartato(testo);
        esito = EsitoRigaDXF::Continua;
    }
    return true;
}

EsitoRigaDXF TC_DXF_READER::LeggiRiga(std::string_view riga) {
    if (!RigaValore) {
        switch (LeggiCodice(riga)) {
        case EsitoCodiceDXF::NonNumerico:
            return EsitoRigaDXF::CodiceNonNumerico;
        case EsitoCodiceDXF::FuoriIntervallo:
            return EsitoRigaDXF::CodiceFuoriIntervallo;
        case EsitoCodiceDXF::Accettato:
        case EsitoCodiceDXF::Rifiutato:
            break;
        }
        RigaValore = true;
        return EsitoRigaDXF::Continua;
    }
    RigaValore = false;
    const std::int32_t stato = LeggiValore(riga);
    if (stato < 0) return EsitoRigaDXF::Continua;
    rigaValore_ = riga;
    if (stato > 0) [[unlikely]]
        return ValoreNonConvertito();
    return ValoreLetto();
}

EsitoRigaDXF TC_DXF_READER::ValoreNonConvertito() {
    // Only texts are of code 0, and a text always converts: the pair ends no record. Its value
    // leaves its field unset; one meant for a collected entity leaves the entity out.
    nonConvertito_ = true;
    const EsitoRigaDXF esito = CompletaRiga();
    nonConvertito_ = false;
    return esito;
}

EsitoRigaDXF TC_DXF_READER::ValoreLetto() {
    if (CodiceGruppo == 0) {
        RecordCompleto = EntitaCompleta();
        if ((scartoPresente_ || polilineaScartata_) && Trattieni()) [[unlikely]]
            return CompletaRiga();
        if (RecordCompleto != ParolaChiaveDXF::Nessuna) {
            if (!stratoLetto_) [[unlikely]]
                StratoPredefinito();
            // Nearly every entity lies in the world plane and names no extrusion.
            if (!Estrusione.Presente) [[likely]]
                return EsitoRigaDXF::Record;
            if (InCoordinateMondo(RecordCompleto)) return EsitoRigaDXF::Record;
            Scarta(MotivoScartoDXF::EstrusioneNonValida, RigaDifetto);
            return CompletaRiga();
        }
        // A circle is nothing without its radius: it is left out, and told.
        if ((ParolaArmata == ParolaChiaveDXF::Circle || ParolaArmata == ParolaChiaveDXF::Arc) &&
            Cerchio.Armato && !Cerchio.Ha40 && DentroEntita())
            Scarta(MotivoScartoDXF::RaggioMancante, RigaEntita);
    }
    return CompletaRiga();
}

bool TC_DXF_READER::Trattieni() {
    // The vertices of a polyline left out go with it, whatever they hold.
    if (polilineaScartata_) {
        scartoPresente_ = false;
        return true;
    }
    scartoPresente_ = false;
    Scarta(scarto_.Motivo, scarto_.Riga);
    return true;
}

void TC_DXF_READER::ValoreScartato(std::string_view riga) {
    if (scartoPresente_) return;
    scartoPresente_ = true;
    scarto_.Riga = RigheLette;
    scarto_.Motivo =
        nonConvertito_ ? MotivoScartoDXF::ValoreNonValido : MotivoScartoDXF::ValoreFuoriIntervallo;
    scarto_.Codice = CodiceGruppo;
    std::size_t inizio = 0;
    const std::string_view valore = Rifila(riga, inizio);
    // A value that did not convert may hold any bytes: as the file's texts, into UTF-8.
    const std::string utf8 = TestoUtf8 ? platform::EncodeUtf8(platform::DecodeUtf8(valore))
                                       : platform::Utf8From1252(valore);
    const std::string_view primi = PrimiCaratteriUtf8(utf8, kMaxValoreScartato);
    scarto_.Valore.assign(primi);
    if (primi.size() < utf8.size()) scarto_.Valore += "...";
}

void TC_DXF_READER::Scarta(MotivoScartoDXF motivo, std::int64_t riga) {
    namespace P = ParolaChiaveDXF;
    // The layer as a record of the entity would have it.
    if (!stratoLetto_ && ParolaArmata != P::Vertex) {
        stratoLetto_ = true;
        StratoEntita.assign(1, '0');
        HaStratoEntita = true;
    }
    if (ParolaArmata == P::Polyline) polilineaScartata_ = true;
    ++NumeroScartate;
    if (Scartate.size() >= kMaxScartateElencate) return;
    ScartataDXF s;
    s.Riga = riga;
    s.Tipo = kParoleChiave[ParolaArmata - 1];
    s.Strato = StratoEntita;
    s.Motivo = motivo;
    if (motivo == MotivoScartoDXF::ValoreFuoriIntervallo ||
        motivo == MotivoScartoDXF::ValoreNonValido) {
        s.Codice = scarto_.Codice;
        s.Valore = scarto_.Valore;
    }
    Scartate.push_back(std::move(s));
}

bool TC_DXF_READER::AccumulatoreArmato() const {
    namespace P = ParolaChiaveDXF;
    switch (ParolaArmata) {
    case P::Line:
    case P::Line3D:
        return Linea.Armato;
    case P::Point:
        return Punto.Armato;
    case P::Circle:
    case P::Arc:
        return Cerchio.Armato;
    case P::Trace:
    case P::Solid:
        return Traccia.Armato;
    case P::Polyline:
        return Polilinea.Armato;
    case P::Vertex:
        return Vertice.Armato;
    default:
        return false;
    }
}

void TC_DXF_READER::StratoPredefinito() {
    stratoLetto_ = true;
    if (RecordCompleto == ParolaChiaveDXF::Layer || RecordCompleto == ParolaChiaveDXF::Vertex)
        return;
    StratoEntita.assign(1, '0');
    HaStratoEntita = true;
}

// Out of the reading loop: rarely called, and its trigonometry would only crowd the loop.
[[gnu::noinline]] bool TC_DXF_READER::InCoordinateMondo(std::uint8_t codice) {
    namespace P = ParolaChiaveDXF;
    // Brings the direction to unit length, or tells the line that holds it.
    const auto valida = [&](EstrusioneDXF& e) {
        if (Normalizza(e)) return true;
        RigaDifetto = e.Riga;
        return false;
    };
    EstrusioneDXF& e = Estrusione;
    switch (codice) {
    case P::Circle:
    case P::Arc: {
        if (!valida(e)) return false;
        if (AsseZ(e)) break;
        const AssiOCS assi(e);
        Cerchio.Centro = assi.InMondo(Cerchio.Centro);
        if (codice == P::Arc) AngoliInMondo(assi, Cerchio.AngoloIniziale, Cerchio.AngoloFinale);
        break;
    }
    case P::Trace:
    case P::Solid: {
        if (!valida(e)) return false;
        if (AsseZ(e)) break;
        const AssiOCS assi(e);
        for (PuntoDXF& p : Traccia.P) p = assi.InMondo(p);
        break;
    }
    case P::Polyline:
        // Its vertices are brought over one by one with the direction made unit here.
        if (!valida(e)) return false;
        break;
    case P::Vertex:
        // The vertices of 3D polylines and meshes are in world coordinates already.
        if (!Polilinea.Armato || AsseZ(e) ||
            (Polilinea.C70 & AccumulatorePolilineaDXF::kVerticiMondo))
            break;
        // A 2D polyline's vertices lie in its plane, at its elevation.
        Vertice.P = AssiOCS(e).InMondo({Vertice.P.X, Vertice.P.Y, Polilinea.Elevazione});
        break;
    default:
        break;
    }
    return true;
}

EsitoRigaDXF TC_DXF_READER::CompletaRiga() {
    if (CodiceGruppo == 0) AzzeraScritte();
    if (!ElaboraCoppia()) [[unlikely]]
        ValoreScartato(rigaValore_);
    LeggiVersione();
    if (CodiceGruppo == 0 && Valore.ParolaChiave == ParolaChiaveDXF::Eof)
        return EsitoRigaDXF::FineFile;
    return EsitoRigaDXF::Continua;
}

void TC_DXF_READER::LeggiVersione() {
    if (CodiceGruppo == 1 && variabileVersione_) {
        std::size_t inizio = 0;
        if (Rifila(Valore.Testo(), inizio) >= kPrimaVersioneUtf8) TestoUtf8 = true;
    }
    variabileVersione_ = CodiceGruppo == 9 && Valore.ParolaChiave == ParolaChiaveDXF::AcadVer;
}

EsitoCodiceDXF TC_DXF_READER::LeggiCodice(std::string_view riga) {
    CodiceValido = false;
    TipoValoreCorrente = TipoValoreDXF::Nessuno;
    // Most group codes are written right-aligned in three characters.
    if (riga.size() == 3) {
        const auto cifra = [](char c) { return static_cast<unsigned>(c - '0'); };
        const unsigned a = cifra(riga[0]), b = cifra(riga[1]), c = cifra(riga[2]);
        int codice = -1;
        if (c < 10) {
            if (riga[0] == ' ')
                codice = riga[1] == ' ' ? static_cast<int>(c)
                         : b < 10       ? static_cast<int>(b * 10 + c)
                                        : -1;
            else if (a < 10 && b < 10)
                codice = static_cast<int>(a * 100 + b * 10 + c);
        }
        if (codice >= 0) {
            CodiceGruppo = codice;
            const std::uint8_t info = kCodici[static_cast<std::size_t>(codice)];
            if ((info & kAccettato) == 0) return EsitoCodiceDXF::Rifiutato;
            CodiceValido = true;
            TipoValoreCorrente = static_cast<TipoValoreDXF>(info & 0x0F);
            return EsitoCodiceDXF::Accettato;
        }
    }
    // Otherwise a few digits between blanks.
    std::int64_t codice = 0;
    std::size_t i = 0;
    while (i < riga.size() && riga[i] == ' ') ++i;
    const std::size_t cifre = i;
    while (i < riga.size() && i - cifre < 5 && riga[i] >= '0' && riga[i] <= '9')
        codice = codice * 10 + (riga[i++] - '0');
    const bool numero = i > cifre;
    while (i < riga.size() && riga[i] == ' ') ++i;
    if (!numero || i < riga.size()) {
        // A number of any length beyond the group codes is out of their range, never folded
        // into a valid code.
        const std::int32_t posizione =
            LeggiIntero(riga, -kMaxCodiceGruppo, kMaxCodiceGruppo, codice, true);
        if (posizione != 0) {
            StatoValore = posizione;
            return EsitoCodiceDXF::NonNumerico;
        }
    }
    if (codice < 0 || codice > kMaxCodiceGruppo) {
        CodiceGruppo = codice < 0 ? -1 : kMaxCodiceGruppo + 1;
        return EsitoCodiceDXF::FuoriIntervallo;
    }
    CodiceGruppo = static_cast<std::int32_t>(codice);
    const std::uint8_t info = kCodici[static_cast<std::size_t>(codice)];
    if ((info & kAccettato) == 0) return EsitoCodiceDXF::Rifiutato;
    CodiceValido = true;
    TipoValoreCorrente = static_cast<TipoValoreDXF>(info & 0x0F);
    return EsitoCodiceDXF::Accettato;
}

std::int32_t TC_DXF_READER::LeggiValore(std::string_view riga) {
    std::int32_t stato = -1;
    switch (TipoValoreCorrente) {
    case TipoValoreDXF::Testo:
        Valore.ImpostaTesto(riga.size() <= kMaxTesto ? riga
                            : TestoUtf8              ? PrimiCaratteriUtf8(riga, kMaxTesto)
                                                     : riga.substr(0, kMaxTesto));
        Valore.ParolaChiave = CodiceParolaChiave(Valore.Testo());
        stato = 0;
        break;
    case TipoValoreDXF::Reale:
        stato = LeggiReale(riga, Valore.Reale);
        break;
    case TipoValoreDXF::Intero: {
        std::int64_t v = 0;
        stato = LeggiIntero(riga, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max(), v);
        if (stato == 0) Valore.Intero = static_cast<std::int32_t>(v);
        break;
    }
    case TipoValoreDXF::Byte: {
        std::int64_t v = 0;
        stato = LeggiIntero(riga, 0, 255, v);
        if (stato == 0) Valore.Byte = static_cast<std::uint8_t>(v);
        break;
    }
    case TipoValoreDXF::Nessuno:
        break;
    }
    StatoValore = stato;
    return stato;
}

// CodiceParolaChiave of a text that lies in a block with at least 32 bytes after its start:
// its first ten bytes are read as two words, whatever its length.
std::uint8_t TC_DXF_READER::ParolaChiaveInPosto(std::string_view testo) {
    const std::size_t n = testo.size();
    if (n == 0 || n > kParolaPiuLunga || Spazio(testo.front()) || Spazio(testo.back()))
        return CodiceParolaChiave(testo);
    std::uint64_t primi = 0;
    std::uint16_t ultimi = 0;
    std::memcpy(&primi, testo.data(), 8);
    std::memcpy(&ultimi, testo.data() + 8, 2);
    if (n < 8) primi &= ~std::uint64_t{0} >> (8 * (8 - n));
    ultimi = n <= 8 ? 0 : n == 9 ? static_cast<std::uint16_t>(ultimi & 0xFF) : ultimi;
    primi = Maiuscole(primi);
    ultimi = static_cast<std::uint16_t>(Maiuscole(ultimi));
    const Chiave& k = kChiavi.posti[Posto(primi, ultimi)];
    return k.primi == primi && k.ultimi == ultimi && k.lunghezza == n ? k.codice
                                                                      : ParolaChiaveDXF::Nessuna;
}

std::uint8_t TC_DXF_READER::CodiceParolaChiave(std::string_view testo) {
    // Most texts that are no keyword are longer than any, without blanks around them.
    if (testo.size() > kParolaPiuLunga && !Spazio(testo.front()) && !Spazio(testo.back()))
        return ParolaChiaveDXF::Nessuna;
    std::size_t inizio = 0;
    const std::string_view s = Rifila(testo, inizio);
    const std::size_t n = s.size();
    if (n == 0 || n > kParolaPiuLunga) return ParolaChiaveDXF::Nessuna;
    std::uint64_t primi = 0;
    std::memcpy(&primi, s.data(), n < 8 ? n : 8);
    static_assert(std::endian::native == std::endian::little, "packed as Impacca packs");
    primi = Maiuscole(primi);
    const auto ultimi = static_cast<std::uint16_t>(Maiuscole(n > 8 ? Impacca(s, 8, 2) : 0));
    const Chiave& k = kChiavi.posti[Posto(primi, ultimi)];
    return k.primi == primi && k.ultimi == ultimi && k.lunghezza == n ? k.codice
                                                                      : ParolaChiaveDXF::Nessuna;
}

std::uint8_t TC_DXF_READER::EntitaCompleta() {
    namespace P = ParolaChiaveDXF;
    if (!DentroEntita()) {
        if (ContaLivelli < 0) return P::Nessuna;
        const std::uint8_t esito = Livello.Armato ? P::Layer : P::Nessuna;
        if (ContaFineTabelle == ContaTabelle) ContaLivelli = -1;
        return esito;
    }
    switch (ParolaArmata) {
    case P::Line:
        return Linea.Armato && Linea.Ha10 && Linea.Ha20 && Linea.Ha11 && Linea.Ha21 ? P::Line
                                                                                    : P::Nessuna;
    case P::Line3D:
        return Linea.Armato && Linea.Ha10 && Linea.Ha20 && Linea.Ha11 && Linea.Ha21 && Linea.Ha30 &&
                       Linea.Ha31
                   ? P::Line3D
                   : P::Nessuna;
    case P::Point:
        return Punto.Armato && Punto.Ha10 && Punto.Ha20 ? P::Point : P::Nessuna;
    case P::Circle:
        return Cerchio.Armato && Cerchio.Ha10 && Cerchio.Ha20 && Cerchio.Ha40 ? P::Circle
                                                                              : P::Nessuna;
    case P::Arc:
        return Cerchio.Armato && Cerchio.Ha10 && Cerchio.Ha20 && Cerchio.Ha40 && Cerchio.Ha50 &&
                       Cerchio.Ha51
                   ? P::Arc
                   : P::Nessuna;
    case P::Trace:
    case P::Solid: {
        if (!Traccia.Armato) return P::Nessuna;
        // Three corners: the fourth is the third.
        if (!Traccia.HaX[3] && !Traccia.HaY[3]) {
            Traccia.P[3].X = Traccia.P[2].X;
            Traccia.P[3].Y = Traccia.P[2].Y;
            if (!Traccia.HaZ[3]) Traccia.P[3].Z = Traccia.P[2].Z;
            Traccia.HaX[3] = Traccia.HaX[2];
            Traccia.HaY[3] = Traccia.HaY[2];
        }
        for (int i = 0; i < 4; ++i)
            if (!Traccia.HaX[i] || !Traccia.HaY[i]) return P::Nessuna;
        return ParolaArmata;
    }
    case P::Polyline: {
        // Code 70 holds bits, 0 when absent.
        const std::int32_t f = Polilinea.Ha70 ? Polilinea.C70 : 0;
        TipoPolilinea = (f & (16 | 64)) ? 5
                        : (f & 1)       ? 1
                        : (f & 8)       ? 4
                        : (f & 4)       ? 3
                        : (f & 2)       ? 2
                        : (f & 32)      ? 6
                                        : 0;
        UltimoTipoPolilinea = TipoPolilinea;
        return Polilinea.Armato ? P::Polyline : P::Nessuna;
    }
    case P::Vertex:
        return Vertice.Armato && Vertice.Ha10 && Vertice.Ha20 ? P::Vertex : P::Nessuna;
    default:
        return P::Nessuna;
    }
}

void TC_DXF_READER::AzzeraEntita() {
    Linea = {};
    Punto = {};
    Cerchio = {};
    Traccia = {};
    Vertice = {};
    AzzeraLivello();
    if (Valore.ParolaChiave != ParolaChiaveDXF::Vertex) {
        Polilinea = {};
        polilineaScritta_ = false;
        polilineaScartata_ = false;
        if (Estrusione.Presente) [[unlikely]]
            Estrusione = {};
    }
}

void TC_DXF_READER::AzzeraScritte() {
    namespace P = ParolaChiaveDXF;
    // The armed keyword changes only right after a clearing: since the last one every value
    // went to its accumulator, the only one to clear besides the polyline's and the layer's.
    switch (ParolaArmata) {
    case P::Line:
    case P::Line3D:
        Linea = {};
        break;
    case P::Point:
        Punto = {};
        break;
    case P::Circle:
    case P::Arc:
        Cerchio = {};
        break;
    case P::Trace:
    case P::Solid:
        Traccia = {};
        break;
    case P::Vertex:
        Vertice = {};
        break;
    default:
        break;
    }
    AzzeraLivello();
    if (Valore.ParolaChiave != P::Vertex) {
        if (polilineaScritta_) {
            Polilinea = {};
            polilineaScritta_ = false;
        }
        polilineaScartata_ = false;
        if (Estrusione.Presente) [[unlikely]]
            Estrusione = {};
    }
}

void TC_DXF_READER::AzzeraLivello() {
    // The reader sets a flag with every value it stores there: an entry without flags is
    // clear already, and the capacity of its texts is kept.
    if (!Livello.Armato && !Livello.HaNome && !Livello.HaFlag && !Livello.HaColore &&
        !Livello.HaTipoLinea)
        return;
    Livello.Armato = false;
    Livello.Nome.clear();
    Livello.Flag = 0;
    Livello.Colore = 0;
    Livello.TipoLinea.assign(AccumulatoreLivelloDXF::kTipoLineaPredefinito);
    Livello.HaNome = Livello.HaFlag = Livello.HaColore = Livello.HaTipoLinea = false;
}

bool TC_DXF_READER::ElaboraCoppia() {
    if (!CodiceValido) return true;
    if (CodiceGruppo == 0) {
        ImpostaStato();
        return true;
    }
    if (CodiceGruppo == 2 && SezioneEntita()) return true;
    if ((kCodici[static_cast<std::size_t>(CodiceGruppo)] & kMemorizzato) == 0) return true;
    return MemorizzaValore();
}

bool TC_DXF_READER::SezioneEntita() {
    if (CodiceGruppo != 2 || Valore.ParolaChiave != ParolaChiaveDXF::Entities) return false;
    FuoriEntita = 0;
    sezioneEntita_ = true;
    return true;
}

void TC_DXF_READER::ImpostaStato() {
    namespace P = ParolaChiaveDXF;
    const std::uint8_t parola = Valore.ParolaChiave;
    switch (parola) {
    case P::Section:
        SezioneAperta = true;
        SezioneIncontrata = true;
        break;
    case P::Endsec:
        SezioneAperta = false;
        sezioneEntita_ = false;
        break;
    case P::Table:
        ++ContaTabelle;
        break;
    case P::Endtab:
        ++ContaFineTabelle;
        break;
    case P::Layer:
        ++ContaLivelli;
        if (DentroTabella()) {
            ParolaArmata = P::Layer;
            Livello.Armato = true;
        }
        break;
    case P::Line:
    case P::Line3D:
    case P::Point:
    case P::Circle:
    case P::Arc:
    case P::Trace:
    case P::Solid:
    case P::Polyline:
    case P::Vertex:
        if (!DentroEntita()) break;
        ParolaArmata = parola;
        RigaEntita = RigheLette;
        // Every entity starts on layer "0" (given when it completes without code 8); a vertex
        // stays on the layer of its polyline.
        if (parola != P::Vertex) stratoLetto_ = false;
        switch (parola) {
        case P::Line:
        case P::Line3D:
            Linea.Armato = true;
            break;
        case P::Point:
            Punto.Armato = true;
            break;
        case P::Circle:
        case P::Arc:
            Cerchio.Armato = true;
            break;
        case P::Trace:
        case P::Solid:
            Traccia.Armato = true;
            break;
        case P::Polyline:
            Polilinea.Armato = true;
            polilineaScritta_ = true;
            break;
        default:
            Vertice.Armato = true;
            break;
        }
        break;
    case P::Seqend:
        TipoPolilinea = 0;
        AzzeraScritte();
        break;
    case P::Eof:
        break;
    default:
        if (sezioneEntita_) ContaNonLetta();
        break;
    }
}

void TC_DXF_READER::ContaNonLetta() {
    std::string tipo;
    TestoInUtf8(kMaxTesto, tipo);
    std::size_t inizio = 0;
    tipo = std::string(PrimiCaratteriUtf8(Rifila(tipo, inizio), kMaxTipoNonLetto));
    for (char& c : tipo)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (tipo == "VIEWPORT") return;
    for (NonLettaDXF& n : NonLette) {
        if (n.Tipo != tipo) continue;
        ++n.Numero;
        return;
    }
    if (NonLette.size() < kMaxTipiNonLetti) {
        NonLette.push_back({std::move(tipo), 1});
    } else {
        ++AltreNonLette;
    }
}

void TC_DXF_READER::TestoInUtf8(std::size_t massimo, std::string& out) const {
    const std::string_view s = Valore.Testo();
    const std::size_t n = s.size() < massimo ? s.size() : massimo;
    std::size_t ascii = 0;
    for (std::uint64_t w = 0; ascii + 8 <= n; ascii += 8) {
        std::memcpy(&w, s.data() + ascii, 8);
        if ((w & 0x8080808080808080ULL) != 0) break;
    }
    // The last bytes of a text of eight or more in one word, overlapping the ones before.
    if (ascii < n && ascii + 8 > n && n >= 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, s.data() + n - 8, 8);
        if ((w & 0x8080808080808080ULL) == 0) ascii = n;
    }
    while (ascii < n && static_cast<unsigned char>(s[ascii]) < 0x80) ++ascii;
    if (ascii == n) {
        out.assign(s.substr(0, n));
        return;
    }
    if (TestoUtf8) {
        // A malformed sequence becomes U+FFFD, so that memory holds UTF-8 only.
        std::u32string caratteri = platform::DecodeUtf8(s);
        if (caratteri.size() > massimo) caratteri.resize(massimo);
        out = platform::EncodeUtf8(caratteri);
        return;
    }
    out.assign(s.substr(0, ascii));
    for (std::size_t i = ascii; i < n; ++i)
        platform::AppendUtf8(out, platform::CodePointFrom1252(static_cast<unsigned char>(s[i])));
}

bool TC_DXF_READER::MemorizzaValore() {
    if (DentroEntita()) return MemorizzaEntita();
    if (ContaLivelli < 0 || !DentroTabella()) return true;
    switch (CodiceGruppo) {
    case 2:
        TestoInUtf8(kMaxTesto, Livello.Nome);
        Livello.HaNome = true;
        break;
    case 6:
        TestoInUtf8(kMaxTesto, Livello.TipoLinea);
        Livello.HaTipoLinea = true;
        break;
    case 62:
        if (nonConvertito_) break;
        Livello.Colore = Valore.Intero;
        Livello.HaColore = true;
        break;
    case 70:
        if (nonConvertito_) break;
        Livello.Flag = Valore.Intero;
        Livello.HaFlag = true;
        break;
    default:
        break;
    }
    return true;
}

bool TC_DXF_READER::MemorizzaEntita() {
    namespace P = ParolaChiaveDXF;
    const int c = CodiceGruppo;
    if (c == 8) {
        TestoInUtf8(kMaxStrato, StratoEntita);
        HaStratoEntita = true;
        stratoLetto_ = true;
        return true;
    }
    const double r = Valore.Reale;
    // Stores a real of the entity being read, refusing one of excessive magnitude or one that
    // did not convert: the entity is then left out, when it is one the reader collects.
    const auto metti = [&](double& campo, bool& presente) {
        if (!Ammesso(r) || nonConvertito_) [[unlikely]]
            return !AccumulatoreArmato();
        campo = r;
        presente = true;
        return true;
    };
    const auto intero = [&](std::int32_t& campo, bool& presente) {
        if (nonConvertito_) [[unlikely]]
            return !AccumulatoreArmato();
        campo = Valore.Intero;
        presente = true;
        return true;
    };
    // Codes 210, 220 and 230 (any other code is ignored).
    const auto estrusione = [&] {
        EstrusioneDXF& e = Estrusione;
        double* campo = c == 210 ? &e.X : c == 220 ? &e.Y : c == 230 ? &e.Z : nullptr;
        if (!campo) return true;
        if (nonConvertito_) return !AccumulatoreArmato();
        // Beyond the range of entity reals it is no direction either: the check at the end
        // of the record names its line.
        *campo = r;
        e.Presente = true;
        e.Riga = RigheLette;
        return true;
    };
    switch (ParolaArmata) {
    case P::Line:
    case P::Line3D:
        switch (c) {
        case 10:
            return metti(Linea.P1.X, Linea.Ha10);
        case 20:
            return metti(Linea.P1.Y, Linea.Ha20);
        case 30:
            return metti(Linea.P1.Z, Linea.Ha30);
        case 11:
            return metti(Linea.P2.X, Linea.Ha11);
        case 21:
            return metti(Linea.P2.Y, Linea.Ha21);
        case 31:
            return metti(Linea.P2.Z, Linea.Ha31);
        default:
            return true;
        }
    case P::Point:
        switch (c) {
        case 10:
            return metti(Punto.P.X, Punto.Ha10);
        case 20:
            return metti(Punto.P.Y, Punto.Ha20);
        case 30:
            return metti(Punto.P.Z, Punto.Ha30);
        default:
            return true;
        }
    case P::Circle:
    case P::Arc:
        switch (c) {
        case 10:
            return metti(Cerchio.Centro.X, Cerchio.Ha10);
        case 20:
            return metti(Cerchio.Centro.Y, Cerchio.Ha20);
        case 30:
            return metti(Cerchio.Centro.Z, Cerchio.Ha30);
        case 40:
            return metti(Cerchio.Raggio, Cerchio.Ha40);
        case 50:
            return ParolaArmata == P::Arc ? metti(Cerchio.AngoloIniziale, Cerchio.Ha50) : true;
        case 51:
            return ParolaArmata == P::Arc ? metti(Cerchio.AngoloFinale, Cerchio.Ha51) : true;
        default:
            return estrusione();
        }
    case P::Trace:
    case P::Solid:
        if (c >= 10 && c <= 13) return metti(Traccia.P[c - 10].X, Traccia.HaX[c - 10]);
        if (c >= 20 && c <= 23) return metti(Traccia.P[c - 20].Y, Traccia.HaY[c - 20]);
        if (c >= 30 && c <= 33) return metti(Traccia.P[c - 30].Z, Traccia.HaZ[c - 30]);
        return estrusione();
    case P::Polyline:
        polilineaScritta_ = true;
        switch (c) {
        case 30:
            return metti(Polilinea.Elevazione, Polilinea.Ha30);
        case 40:
            return metti(Polilinea.LarghezzaIniziale, Polilinea.Ha40);
        case 41:
            return metti(Polilinea.LarghezzaFinale, Polilinea.Ha41);
        case 66:
            return intero(Polilinea.C66, Polilinea.Ha66);
        case 70:
            return intero(Polilinea.C70, Polilinea.Ha70);
        case 71:
            return intero(Polilinea.C71, Polilinea.Ha71);
        case 72:
            return intero(Polilinea.C72, Polilinea.Ha72);
        case 75:
            return intero(Polilinea.C75, Polilinea.Ha75);
        default:
            return estrusione();
        }
    case P::Vertex:
        switch (c) {
        case 10:
            return metti(Vertice.P.X, Vertice.Ha10);
        case 20:
            return metti(Vertice.P.Y, Vertice.Ha20);
        case 30:
            return metti(Vertice.P.Z, Vertice.Ha30);
        case 40:
            return metti(Vertice.C40, Vertice.Ha40);
        case 41:
            return metti(Vertice.C41, Vertice.Ha41);
        case 42:
            return metti(Vertice.Bulge, Vertice.Ha42);
        case 50:
            return metti(Vertice.C50, Vertice.Ha50);
        case 70:
            return intero(Vertice.C70, Vertice.Ha70);
        default:
            return true;
        }
    default:
        return true;
    }
}
