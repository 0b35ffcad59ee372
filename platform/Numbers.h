#pragma once
// Number conversions with the rounding rules the calculations were written for.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace platform {

// Rounds to the nearest integer, halves to the even neighbour. NaN gives 0; values beyond
// the int64 range are clamped.
std::int64_t Round(double x);

// Cuts toward zero. NaN gives 0; values beyond the int64 range are clamped.
std::int64_t Trunc(double x);

// Clamps an integer into the range of T.
template <typename T>
T ClampTo(std::int64_t v) {
    static_assert(std::is_integral_v<T>);
    if constexpr (std::is_unsigned_v<T>) {
        if (v < 0) return 0;
        if (static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max())
            return std::numeric_limits<T>::max();
    } else {
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()))
            return std::numeric_limits<T>::min();
        if (v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
    }
    return static_cast<T>(v);
}

// Rounded or truncated real, clamped into T: for values that come from files or user input.
template <typename T>
T RoundTo(double x) {
    return ClampTo<T>(Round(x));
}
template <typename T>
T TruncTo(double x) {
    return ClampTo<T>(Trunc(x));
}

// Reads a real written with ',' or '.' as the decimal separator, with optional sign and
// exponent, surrounded by optional blanks. Anything else gives nullopt.
std::optional<double> ParseReal(std::string_view text);

// Reads a decimal integer, or a hexadecimal one after '$' or "0x", with optional sign and
// surrounding blanks. Anything else, or a value beyond the int64 range, gives nullopt.
std::optional<std::int64_t> ParseInteger(std::string_view text);

} // namespace platform
