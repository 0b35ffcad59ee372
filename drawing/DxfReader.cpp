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

// A keyword packed for comparison: its first eight bytes (little-endian) and the two after.
struct Chiave {
    std::uint64_t primi = 0;
    std::uint16_t ultimi = 0;
    std::uint8_t codice = 0;
};

constexpr std::uint64_t Impacca(std::string_view s, std::size_t da, std::size_t quanti) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < quanti && da + i < s.size(); ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[da + i])) << (8 * i);
    return v;
}

// The keywords ordered by length, with where each length starts.
struct TabellaChiavi {
    std::array<Chiave, ParolaChiaveDXF::Numero> chiavi{};
    std::array<std::uint8_t, kParolaPiuLunga + 2> inizio{};
};
constexpr TabellaChiavi kChiavi = [] {
    TabellaChiavi t;
    std::size_t n = 0;
    for (std::size_t l = 0; l <= kParolaPiuLunga; ++l) {
        t.inizio[l] = static_cast<std::uint8_t>(n);
        for (std::size_t i = 0; i < kParoleChiave.size(); ++i) {
            const std::string_view p = kParoleChiave[i];
            if (p.size() != l) continue;
            t.chiavi[n++] = {Impacca(p, 0, 8), static_cast<std::uint16_t>(Impacca(p, 8, 2)),
                             static_cast<std::uint8_t>(i + 1)};
        }
    }
    t.inizio[kParolaPiuLunga + 1] = static_cast<std::uint8_t>(n);
    return t;
}();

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

// The LF and the CR bytes of the 64 bytes at p: bit k set when p[k] is one.
struct FiniRiga {
    std::uint64_t lf = 0;
    std::uint64_t cr = 0;
};
inline FiniRiga FiniRiga64(const char* p) {
    FiniRiga f;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const auto bit = [](__m128i uguali) {
            return static_cast<std::uint64_t>(
                static_cast<std::uint16_t>(_mm_movemask_epi8(uguali)));
        };
        f.lf |= bit(_mm_cmpeq_epi8(v, lf)) << (16 * k);
        f.cr |= bit(_mm_cmpeq_epi8(v, cr)) << (16 * k);
    }
#else
    // Eight bytes at a time: a byte equal to the pattern is the one whose xor is 0, told
    // exactly without carries between bytes; the eight flags are then gathered into 8 bits.
    constexpr std::uint64_t kBassi = 0x7F7F7F7F7F7F7F7FULL;
    const auto bit = [](std::uint64_t t) {
        const std::uint64_t zeri = ~(((t & kBassi) + kBassi) | t) & ~kBassi;
        return ((zeri >> 7) * 0x0102040810204080ULL) >> 56;
    };
    for (int k = 0; k < 8; ++k) {
        std::uint64_t w;
        std::memcpy(&w, p + 8 * k, 8);
        f.lf |= bit(w ^ 0x0A0A0A0A0A0A0A0AULL) << (8 * k);
        f.cr |= bit(w ^ 0x0D0D0D0D0D0D0D0DULL) << (8 * k);
    }
#endif
    return f;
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

// The line ends of a block, in order: whole chunks of 64 bytes through their masks, where every
// LF ends a line and so does a CR not followed by an LF; the rest byte by byte.
class FiniBlocco {
public:
    FiniBlocco(const char* p, std::size_t n, bool ultimo) : p_(p), n_(n), ultimo_(ultimo) {}

    // The next line end at or after `inizio` into t: 1 found (t = n for the data's last line
    // when it has no line end), 0 none left, -1 the line may go on in the next block. `cr`
    // tells that the line end is an LF after a CR.
    int Prossima(std::size_t inizio, std::size_t& t, bool& cr) {
        while (true) {
            while (fini_ != 0) {
                const int k = std::countr_zero(fini_);
                t = base_ + static_cast<std::size_t>(k);
                cr = ((crlf_ >> k) & 1) != 0;
                fini_ &= fini_ - 1;
                if (t >= inizio) return 1;
            }
            if (attesa_) return -1;
            if (prossimo_ + 64 <= n_) {
                base_ = prossimo_;
                prossimo_ += 64;
                const FiniRiga f = FiniRiga64(p_ + base_);
                fini_ = f.lf | (f.cr & ~(f.lf >> 1));
                // The LFs after a CR, the first one after the CR that ended the last chunk.
                crlf_ = f.lf & ((f.cr << 1) | crUltimo_);
                crUltimo_ = f.cr >> 63;
                // A CR at the end of the chunk: the next byte tells; when it is in the next
                // block, the line is left for that block.
                if ((f.cr >> 63) != 0) {
                    if (prossimo_ < n_) {
                        if (p_[prossimo_] == '\n') fini_ &= ~(std::uint64_t{1} << 63);
                    } else if (!ultimo_) {
                        fini_ &= ~(std::uint64_t{1} << 63);
                        attesa_ = true;
                    }
                }
                continue;
            }
            for (std::size_t k = prossimo_ > inizio ? prossimo_ : inizio; k < n_; ++k) {
                if (p_[k] == '\r') {
                    if (k + 1 < n_) {
                        if (p_[k + 1] == '\n') continue; // the LF ends the line
                    } else if (!ultimo_) {
                        return -1;
                    }
                } else if (p_[k] != '\n') {
                    continue;
                }
                t = k;
                cr = p_[k] == '\n' && k > 0 && p_[k - 1] == '\r';
                prossimo_ = k + 1;
                return 1;
            }
            prossimo_ = n_;
            if (ultimo_ && inizio < n_) {
                t = n_;
                cr = false;
                return 1;
            }
            return 0;
        }
    }

private:
    const char* p_;
    std::size_t n_;
    bool ultimo_;
    std::size_t base_ = 0;     // of the chunk whose ends are in fini_
    std::size_t prossimo_ = 0; // where the search goes on
    std::uint64_t fini_ = 0;
    std::uint64_t crlf_ = 0;     // the ends of fini_ that are an LF after a CR
    std::uint64_t crUltimo_ = 0; // 1 when the last chunk ended with a CR
    bool attesa_ = false;        // the block ends inside a line
};

} // namespace

// Every line is read inside this one function, with the reader's steps inlined into it.
[[gnu::flatten]] AvanzamentoDXF TC_DXF_READER::LeggiRighe(std::string_view blocco, bool ultimo,
                                                          const RecordDXF& record) {
    const char* const p = blocco.data();
    const std::size_t n = blocco.size();
    FiniBlocco fini(p, n, ultimo);
    AvanzamentoDXF esito;
    std::size_t inizio = 0; // of the line being looked for
    std::size_t t = 0;
    bool cr = false;
    while (fini.Prossima(inizio, t, cr) > 0) {
        // An LF after a CR of the same line leaves that CR out.
        const std::size_t fine = cr && t > inizio ? t - 1 : t;
        const std::string_view testo(p + inizio, fine - inizio);
        inizio = t + 1;
        ++RigheLette;
        EsitoRigaDXF e = LeggiRiga(testo);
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
    esito.Usati = inizio < n ? inizio : n;
    return esito;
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
    if (stato > 0) return EsitoRigaDXF::ValoreNonValido;
    if (stato != 0) return EsitoRigaDXF::Continua;
    if (CodiceGruppo == 0) {
        RecordCompleto = EntitaCompleta();
        if (RecordCompleto != ParolaChiaveDXF::Nessuna) {
            if (!stratoLetto_) [[unlikely]]
                StratoPredefinito();
            // Nearly every entity lies in the world plane and names no extrusion.
            if (!Estrusione.Presente) [[likely]]
                return EsitoRigaDXF::Record;
            const EsitoRigaDXF e = InCoordinateMondo(RecordCompleto);
            return e == EsitoRigaDXF::Continua ? EsitoRigaDXF::Record : e;
        }
        // A circle is nothing without its radius: the file is damaged there.
        if ((ParolaArmata == ParolaChiaveDXF::Circle || ParolaArmata == ParolaChiaveDXF::Arc) &&
            Cerchio.Armato && !Cerchio.Ha40 && DentroEntita()) {
            RigaDifetto = RigaEntita;
            return EsitoRigaDXF::RaggioMancante;
        }
    }
    return CompletaRiga();
}

void TC_DXF_READER::StratoPredefinito() {
    stratoLetto_ = true;
    if (RecordCompleto == ParolaChiaveDXF::Layer || RecordCompleto == ParolaChiaveDXF::Vertex)
        return;
    StratoEntita.assign(1, '0');
    HaStratoEntita = true;
}

// Out of the reading loop: rarely called, and its trigonometry would only crowd the loop.
[[gnu::noinline]] EsitoRigaDXF TC_DXF_READER::InCoordinateMondo(std::uint8_t codice) {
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
        if (!valida(e)) return EsitoRigaDXF::EstrusioneNonValida;
        if (AsseZ(e)) break;
        const AssiOCS assi(e);
        Cerchio.Centro = assi.InMondo(Cerchio.Centro);
        if (codice == P::Arc) AngoliInMondo(assi, Cerchio.AngoloIniziale, Cerchio.AngoloFinale);
        break;
    }
    case P::Trace:
    case P::Solid: {
        if (!valida(e)) return EsitoRigaDXF::EstrusioneNonValida;
        if (AsseZ(e)) break;
        const AssiOCS assi(e);
        for (PuntoDXF& p : Traccia.P) p = assi.InMondo(p);
        break;
    }
    case P::Polyline:
        // Its vertices are brought over one by one with the direction made unit here.
        if (!valida(e)) return EsitoRigaDXF::EstrusioneNonValida;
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
    return EsitoRigaDXF::Continua;
}

EsitoRigaDXF TC_DXF_READER::CompletaRiga() {
    if (CodiceGruppo == 0) AzzeraEntita();
    if (!ElaboraCoppia()) return EsitoRigaDXF::ValoreFuoriIntervallo;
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

std::uint8_t TC_DXF_READER::CodiceParolaChiave(std::string_view testo) {
    std::size_t inizio = 0;
    const std::string_view s = Rifila(testo, inizio);
    const std::size_t n = s.size();
    if (n == 0 || n > kParolaPiuLunga) return ParolaChiaveDXF::Nessuna;
    std::uint64_t primi = 0;
    std::memcpy(&primi, s.data(), n < 8 ? n : 8);
    static_assert(std::endian::native == std::endian::little, "packed as Impacca packs");
    primi = Maiuscole(primi);
    const auto ultimi = static_cast<std::uint16_t>(Maiuscole(n > 8 ? Impacca(s, 8, 2) : 0));
    for (std::size_t i = kChiavi.inizio[n]; i < kChiavi.inizio[n + 1]; ++i) {
        const Chiave& k = kChiavi.chiavi[i];
        if (k.primi == primi && k.ultimi == ultimi) return k.codice;
    }
    return ParolaChiaveDXF::Nessuna;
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
            break;
        default:
            Vertice.Armato = true;
            break;
        }
        break;
    case P::Seqend:
        TipoPolilinea = 0;
        AzzeraEntita();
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
        Livello.Colore = Valore.Intero;
        Livello.HaColore = true;
        break;
    case 70:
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
    // Stores a real of the entity being read, refusing one of excessive magnitude.
    const auto metti = [&](double& campo, bool& presente) {
        if (!Ammesso(r)) return false;
        campo = r;
        presente = true;
        return true;
    };
    const auto intero = [&](std::int32_t& campo, bool& presente) {
        campo = Valore.Intero;
        presente = true;
        return true;
    };
    // Codes 210, 220 and 230 (any other code is ignored).
    const auto estrusione = [&] {
        EstrusioneDXF& e = Estrusione;
        double* campo = c == 210 ? &e.X : c == 220 ? &e.Y : c == 230 ? &e.Z : nullptr;
        if (!campo) return true;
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
