/*
 * Converts reals to 64-bit integers and parses numbers typed by people or stored in files. Round
 * and Trunc first make the value whole and then share ClampWhole, which keeps the final cast
 * within range. The two parsers check the text character by character and return nullopt for bad
 * input, so a caller can tell it from a real zero.
 */
#include "Numbers.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

constexpr double kInt64Min = -9223372036854775808.0; // -2^63, exact
// The largest int64, 2^63 - 1, has no exact double, so the upper limit is 2^63 itself and is
// compared with >=.
constexpr double kInt64Lim = 9223372036854775808.0;  //  2^63, exact

std::int64_t ClampWhole(double whole) {
    // Must come first: comparisons with NaN are false, so it would pass both range checks and
    // reach a cast that is undefined for it.
    if (std::isnan(whole)) return 0;
    if (whole < kInt64Min) return std::numeric_limits<std::int64_t>::min();
    if (whole >= kInt64Lim) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(whole);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

} // namespace

std::int64_t Round(double x) {
    // nearbyint rounds halves to even in the default rounding mode.
    return ClampWhole(std::nearbyint(x));
}

std::int64_t Trunc(double x) { return ClampWhole(std::trunc(x)); }

std::optional<double> ParseReal(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    std::string s;
    s.reserve(text.size());
    bool digit = false;
    bool point = false;
    bool exponent = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
            s += c;
        } else if ((c == '.' || c == ',') && !point && !exponent) {
            point = true;
            s += '.';
        } else if ((c == '+' || c == '-') &&
                   (i == 0 || text[i - 1] == 'e' || text[i - 1] == 'E')) {
            s += c;
        } else if ((c == 'e' || c == 'E') && digit && !exponent) {
            exponent = true;
            s += 'e';
        } else {
            return std::nullopt;
        }
    }
    // Refuses text made only of signs or a separator, such as "-" or ",".
    if (!digit) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The loop lets through an exponent without digits. For "1e" strtod stops after the "1", and
    // the unread rest makes the text invalid.
    if (end != s.c_str() + s.size()) return std::nullopt;
    // ERANGE can also be set when a value is too small; only overflow to infinity is refused, and
    // a tiny result is kept.
    if (errno == ERANGE && std::isinf(v)) return std::nullopt;
    return v;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // The sign comes before the prefix, so "-$10" gives -16.
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    // Accumulate as unsigned to detect overflow; allow -2^63.
    std::uint64_t v = 0;
    const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        // Tests v * base + d against the limit without computing it, since that could wrap. For a
        // positive number with v at 922337203685477580, a next digit 7 still fits, while 8 lowers
        // the quotient to 922337203685477579 and is refused.
        if (v > (limit - static_cast<std::uint64_t>(d)) / static_cast<std::uint64_t>(base))
            return std::nullopt;
        v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    }
    // Negating while unsigned avoids signed overflow: for 2^63 the subtraction gives 2^63 again,
    // which converts to the smallest int64.
    if (negative) return static_cast<std::int64_t>(0 - v);
    return static_cast<std::int64_t>(v);
}

} // namespace platform
