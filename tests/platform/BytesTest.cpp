#include "platform/Bytes.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A hand-made 32-byte record:
//   0 int16  -2            FE FF
//   2 uint16 0x1234        34 12
//   4 int32  -100000       60 79 FE FF
//   8 float64 1.5          00 00 00 00 00 00 F8 3F
//  16 string[5] "Città"    05 43 69 74 74 E0
//  22 reserved             AA BB
//  24 6-byte real 10.0     84 00 00 00 00 20
//  30 uint8 7, bool 2      07 02
const std::vector<std::uint8_t> kImage = {
    0xFE, 0xFF, 0x34, 0x12, 0x60, 0x79, 0xFE, 0xFF, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xF8, 0x3F, 0x05, 0x43, 0x69, 0x74, 0x74, 0xE0,
    0xAA, 0xBB, 0x84, 0x00, 0x00, 0x00, 0x00, 0x20, 0x07, 0x02};

} // namespace

TEST(Bytes, ReadsFieldsOfAHandMadeImage) {
    const Bytes b(kImage);
    EXPECT_EQ(b.I16(0), -2);
    EXPECT_EQ(b.U16(0), 0xFFFE);
    EXPECT_EQ(b.U16(2), 0x1234);
    EXPECT_EQ(b.I32(4), -100000);
    EXPECT_EQ(b.F64(8), 1.5);
    EXPECT_EQ(b.ShortString(16, 5), "Città");
    EXPECT_DOUBLE_EQ(b.Real48(24), 10.0);
    EXPECT_EQ(b.U8(30), 7);
    EXPECT_TRUE(b.Bool(31));
}

TEST(Bytes, WritesTheSameBytesFromFields) {
    Bytes b(32);
    b.SetI16(0, -2);
    b.SetU16(2, 0x1234);
    b.SetI32(4, -100000);
    b.SetF64(8, 1.5);
    b.SetShortString(16, 5, "Città");
    b.SetU8(22, 0xAA);
    b.SetU8(23, 0xBB);
    b.SetReal48(24, 10.0);
    b.SetU8(30, 7);
    b.SetU8(31, 2);
    EXPECT_EQ(b.vector(), kImage);
}

TEST(Bytes, ShortStringsClampAndKeepTheRestOfTheField) {
    Bytes b(kImage);
    // A shorter text rewrites the length byte and its characters only.
    b.SetShortString(16, 5, "AB");
    EXPECT_EQ(b.ShortString(16, 5), "AB");
    EXPECT_EQ(b.U8(19), 0x74); // old bytes of the field stay as they were
    EXPECT_EQ(b.U8(22), 0xAA); // the next field is untouched
    // A longer text is cut to the capacity, counted in 1252 bytes.
    b.SetShortString(16, 5, "àèìòùé");
    EXPECT_EQ(b.U8(16), 5);
    EXPECT_EQ(b.ShortString(16, 5), "àèìòù");
    EXPECT_EQ(b.U8(22), 0xAA);
    // A length byte beyond the capacity is clamped, never trusted.
    b.SetU8(16, 200);
    EXPECT_EQ(b.ShortString(16, 5), "àèìòù");
}

TEST(Bytes, ZeroTextsAndBounds) {
    Bytes b(8);
    b.SetZeroText(0, 4, "ABCDEF");
    EXPECT_EQ(b.Raw(0, 4), (std::vector<std::uint8_t>{'A', 'B', 'C', 0}));
    EXPECT_EQ(b.ZeroText(0, 4), "ABC");
    EXPECT_THROW(b.U16(7), std::out_of_range);
    EXPECT_THROW(b.SetF64(1, 0.0), std::out_of_range);
    EXPECT_THROW(b.ShortString(4, 4), std::out_of_range);
    EXPECT_THROW(b.U8(SIZE_MAX), std::out_of_range);
}

TEST(Real48, KnownValues) {
    struct Case {
        double value;
        std::uint8_t bytes[6];
    };
    const Case cases[] = {
        {0.0, {0, 0, 0, 0, 0, 0}},
        {1.0, {0x81, 0, 0, 0, 0, 0}},
        {0.5, {0x80, 0, 0, 0, 0, 0}},
        {-2.0, {0x82, 0, 0, 0, 0, 0x80}},
        {10.0, {0x84, 0, 0, 0, 0, 0x20}},
        {-3.0, {0x82, 0, 0, 0, 0, 0xC0}},
        {0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
        {1500.0, {0x8B, 0, 0, 0, 0x80, 0x3B}},
    };
    for (const auto& c : cases) {
        std::uint8_t out[6];
        EncodeReal48(c.value, out);
        EXPECT_EQ(std::vector<std::uint8_t>(out, out + 6),
                  std::vector<std::uint8_t>(c.bytes, c.bytes + 6))
            << c.value;
        EXPECT_NEAR(DecodeReal48(c.bytes), c.value, std::abs(c.value) * 1e-11) << c.value;
    }
}

TEST(Real48, ExtremesAreClampedOrZero) {
    std::uint8_t out[6];
    EncodeReal48(1e300, out);
    EXPECT_EQ(out[0], 255);
    EXPECT_GT(DecodeReal48(out), 1.7e38);
    EncodeReal48(-1e300, out);
    EXPECT_LT(DecodeReal48(out), -1.7e38);
    EncodeReal48(1e-300, out);
    EXPECT_EQ(DecodeReal48(out), 0.0);
    EncodeReal48(std::nan(""), out);
    EXPECT_EQ(DecodeReal48(out), 0.0);
    // A zero exponent is zero whatever the mantissa says.
    const std::uint8_t junk[6] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(DecodeReal48(junk), 0.0);
}
