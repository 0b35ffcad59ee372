/*
 * Runs the number conversions and the text parsers over small tables of edge cases. The
 * conversions round or truncate a double to 64 bits, or to a narrower type with a clamp, and give
 * a usable integer even for NaN and infinity. The parsers report text they cannot take as an empty
 * optional instead.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Numbers, RoundHalvesToEvenAndTruncTowardZero) {
    struct Case {
        double x;
        std::int64_t round, trunc;
    };
    const Case cases[] = {
        {0.5, 0, 0},   {1.5, 2, 1},     {2.5, 2, 2},     {3.5, 4, 3},   {-0.5, 0, 0},
        {-1.5, -2, -1}, {-2.5, -2, -2}, {2.4999, 2, 2},  {2.5001, 3, 2}, {-2.7, -3, -2},
        {0.0, 0, 0},   {1e300, INT64_MAX, INT64_MAX}, {-1e300, INT64_MIN, INT64_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.x), c.round) << c.x;
        EXPECT_EQ(Trunc(c.x), c.trunc) << c.x;
    }
    // NaN gives 0 and infinity the nearest limit. A plain cast of either to an integer is
    // undefined in C++.
    EXPECT_EQ(Round(std::nan("")), 0);
    EXPECT_EQ(Trunc(std::numeric_limits<double>::infinity()), INT64_MAX);
}

TEST(Numbers, ClampedConversions) {
    EXPECT_EQ(RoundTo<std::int16_t>(40000.0), 32767);
    EXPECT_EQ(RoundTo<std::int16_t>(-40000.0), -32768);
    EXPECT_EQ(RoundTo<std::uint8_t>(-3.0), 0);
    // 255.5 rounds to the even 256 and is then clamped; 254.5 goes down to the even 254, where
    // rounding halves upwards would give 255.
    EXPECT_EQ(RoundTo<std::uint8_t>(255.5), 255);
    EXPECT_EQ(RoundTo<std::uint8_t>(254.5), 254);
    EXPECT_EQ(TruncTo<std::uint16_t>(70000.9), 65535);
    EXPECT_EQ(TruncTo<std::int32_t>(-7.9), -7);
    EXPECT_EQ(TruncTo<std::int32_t>(std::nan("")), 0);
}

TEST(Numbers, ParseRealTakesCommaOrPoint) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0.7", 0.7},    {"0,7", 0.7},   {" -12,5 ", -12.5}, {"+3", 3.0},  {"1e3", 1000.0},
        {"2,5E-1", 0.25}, {".5", 0.5},   {"5.", 5.0},        {"", std::nullopt},
        {"abc", std::nullopt}, {"1.2.3", std::nullopt}, {"1,2.3", std::nullopt},
        {"1 2", std::nullopt}, {"-", std::nullopt}, {"e5", std::nullopt}, {"1e999", std::nullopt},
    };
    // Blanks around the number are skipped, but one inside it is refused, and so is a second
    // separator of either kind. 1e999 overflows a double and gives no value, not infinity.
    for (const auto& c : cases) EXPECT_EQ(ParseReal(c.text), c.value) << c.text;
}

TEST(Numbers, ParseInteger) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {"42", 42},        {" -7 ", -7},      {"$FF", 255},        {"$0000FF", 255},
        {"0x10", 16},      {"-$10", -16},     {"$", std::nullopt}, {"12a", std::nullopt},
        {"XYZ", std::nullopt}, {"", std::nullopt}, {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN}, {"9223372036854775808", std::nullopt},
        {"1.5", std::nullopt},
    };
    // The sign stands before the hexadecimal prefix. INT64_MIN must parse although its digits
    // without the sign exceed INT64_MAX.
    for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
}
