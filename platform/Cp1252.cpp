/*
 * Converts between Windows-1252 bytes, code points and UTF-8, and maps letter case by the 1252
 * table. Code points are the common middle form: whole-text conversions decode to them, then go
 * through CodePointFrom1252 or ByteFrom1252. Case mapping is defined on bytes, and the code point
 * versions pass through the byte and back. Bad input never stops a conversion; it is replaced by
 * U+FFFD or '?'.
 */
#include "Cp1252.h"

#include <array>

namespace platform {

namespace {

// Code points of bytes 0x80..0x9F; the undefined bytes keep their own value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char32_t CodePointFrom1252(std::uint8_t b) {
    if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
    return b;
}

int ByteFrom1252(char32_t cp) {
    // Outside 0x80..0x9F byte and code point are equal. Inside it the table decides: U+20AC gives
    // 0x80, while U+0080 is not in the table and gives -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp) return 0x80 + i;
    return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past U+10FFFF have no valid UTF-8 form, so the replacement character
    // is written instead.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC splits into 2, 0x02 and 0x2C, giving the bytes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    // Enough for any input, since each code point uses up at least one byte.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<std::uint8_t>(s[i]);
        if (b0 < 0x80) {
            out += b0;
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        // Smallest value that needs this sequence length; anything lower is an overlong form and
        // is rejected below.
        char32_t min = 0;
        if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
            min = 0x10000;
        } else {
            out += 0xFFFD;
            ++i;
            continue;
        }
        // The last byte needed is at i + extra, so this check keeps the loop below within the
        // text.
        if (i + extra >= s.size()) {
            // Truncated sequence at the end of the text.
            out += 0xFFFD;
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<std::uint8_t>(s[i + k]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // Skips only the lead byte, so the bytes after it are examined afresh. C0 80 decodes to 0,
        // below the minimum 0x80, and yields two U+FFFD: one for C0, one for the stray 80.
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += 0xFFFD;
            ++i;
            continue;
        }
        out += cp;
        i += extra + 1;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) AppendUtf8(out, cp);
    return out;
}

std::string Utf8From1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) AppendUtf8(out, CodePointFrom1252(static_cast<std::uint8_t>(c)));
    return out;
}

std::string Utf8To1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t cp : DecodeUtf8(utf8)) {
        const int b = ByteFrom1252(cp);
        // One byte per code point, so a malformed sequence also ends up as '?', once for each
        // U+FFFD.
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

bool IsLetter1252(std::uint8_t b) {
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return true;
    switch (b) {
    case 0x83: // f with hook
    case 0x8A: case 0x8C: case 0x8E: // S caron, OE, Z caron
    case 0x9A: case 0x9C: case 0x9E: case 0x9F: // s caron, oe, z caron, Y diaeresis
    case 0xAA: case 0xB5: case 0xBA: // ordinal indicators, micro sign
        return true;
    default:
        break;
    }
    // 0xD7 and 0xF7 are the multiplication and division signs, sitting among the accented letters.
    return b >= 0xC0 && b != 0xD7 && b != 0xF7;
}

std::uint8_t Upper1252(std::uint8_t b) {
    if (b >= 'a' && b <= 'z') return static_cast<std::uint8_t>(b - 32);
    // These pairs do not lie 32 apart as the others do; 0xFF in particular has its capital down at
    // 0x9F.
    switch (b) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: break;
    }
    // Starts at 0xE0, so sharp s (0xDF), which has no capital in 1252, stays as it is.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<std::uint8_t>(b - 32);
    return b;
}

std::uint8_t Lower1252(std::uint8_t b) {
    if (b >= 'A' && b <= 'Z') return static_cast<std::uint8_t>(b + 32);
    switch (b) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: break;
    }
    // Stops at 0xDE to leave sharp s alone, matching Upper1252.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<std::uint8_t>(b + 32);
    return b;
}

bool IsLetter1252(char32_t cp) {
    const int b = ByteFrom1252(cp);
    return b >= 0 && IsLetter1252(static_cast<std::uint8_t>(b));
}

char32_t Upper1252(char32_t cp) {
    const int b = ByteFrom1252(cp);
    // U+0161 becomes byte 0x9A, then 0x8A, then U+0160.
    return b < 0 ? cp : CodePointFrom1252(Upper1252(static_cast<std::uint8_t>(b)));
}

char32_t Lower1252(char32_t cp) {
    const int b = ByteFrom1252(cp);
    return b < 0 ? cp : CodePointFrom1252(Lower1252(static_cast<std::uint8_t>(b)));
}

std::string UpperText1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Characters outside 1252 are copied unchanged rather than turned into '?', because the result
    // stays UTF-8.
    for (char32_t cp : DecodeUtf8(utf8)) AppendUtf8(out, Upper1252(cp));
    return out;
}

} // namespace platform
