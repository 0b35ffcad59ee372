#include "platform/Cp1252.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Code points of bytes 0x80..0x9F as the Windows-1252 table gives them; the five undefined
// bytes keep their own value.
const char32_t kExpectedHigh[32] = {
    U'€',    0x0081, U'‚', U'ƒ', U'„', U'…', U'†', U'‡', U'ˆ', U'‰', U'Š',
    U'‹',    U'Œ',   0x008D, U'Ž', 0x008F, 0x0090, U'‘', U'’', U'“', U'”', U'•',
    U'–',    U'—',   U'˜', U'™', U'š', U'›', U'œ', 0x009D, U'ž', U'Ÿ'};

} // namespace

TEST(Cp1252, EveryHighByteHasItsCodePointAndComesBack) {
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char32_t expected = b < 0xA0 ? kExpectedHigh[b - 0x80] : static_cast<char32_t>(b);
        EXPECT_EQ(CodePointFrom1252(static_cast<std::uint8_t>(b)), expected) << std::hex << b;
        EXPECT_EQ(ByteFrom1252(expected), b) << std::hex << b;
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8To1252(Utf8From1252(one)), one) << std::hex << b;
    }
}

TEST(Cp1252, TextConversions) {
    EXPECT_EQ(Utf8From1252("citt\xE0 \x80"), "città €");
    EXPECT_EQ(Utf8To1252("città €"), "citt\xE0 \x80");
    // Characters 1252 lacks become '?'; so do malformed UTF-8 bytes.
    EXPECT_EQ(Utf8To1252("a\u03A9b\U0001F600c"), "a?b?c");
    EXPECT_EQ(Utf8To1252("a\xC3"), "a?");
    EXPECT_EQ(Utf8To1252("a\xE2\x82z"), "a??z");
    EXPECT_EQ(Utf8To1252("\xC0\x80"), "??"); // overlong form of NUL
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80").size(), 3u); // a surrogate is not a character
}

TEST(Cp1252, LettersAndCase) {
    struct Case {
        std::uint8_t b;
        bool letter;
        std::uint8_t upper;
        std::uint8_t lower;
    };
    const Case cases[] = {
        {'a', true, 'A', 'a'},    {'Z', true, 'Z', 'z'},    {'0', false, '0', '0'},
        {'@', false, '@', '@'},   {'[', false, '[', '['},   {0xE0, true, 0xC0, 0xE0}, // à
        {0xC8, true, 0xC8, 0xE8}, {0xF7, false, 0xF7, 0xF7}, {0xD7, false, 0xD7, 0xD7},
        {0xDF, true, 0xDF, 0xDF}, // ß has no upper case in 1252
        {0xFF, true, 0x9F, 0xFF}, {0x9A, true, 0x8A, 0x9A}, {0x9C, true, 0x8C, 0x9C},
        {0x80, false, 0x80, 0x80}, {0xB0, false, 0xB0, 0xB0}, // degree sign
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsLetter1252(c.b), c.letter) << int(c.b);
        EXPECT_EQ(Upper1252(c.b), c.upper) << int(c.b);
        EXPECT_EQ(Lower1252(c.b), c.lower) << int(c.b);
    }
    EXPECT_EQ(UpperText1252("Città"), "CITTÀ");
    EXPECT_FALSE(IsLetter1252(U'Ω')); // outside 1252
    EXPECT_EQ(Upper1252(U'ω'), U'ω');
}
