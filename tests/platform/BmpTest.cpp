// Our bitmap reader: hand-made files of every depth it reads, and the ones it skips.

#include "platform/Bmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace platform;

namespace {

// Builds bitmap files in memory, field by field in little-endian order, and compares the decoded
// pixels with known colours or expects no picture at all. Put overwrites bytes that must already
// exist; Bmp lays out headers, palette and rows, and leaves the padding of each row to a multiple
// of 4 bytes to its callers.
void Put(std::vector<std::uint8_t>& f, std::size_t off, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        f[off + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A file with a 40-byte info header, palette and rows as given.
std::vector<std::uint8_t> Bmp(std::int32_t w, std::int32_t h, int bpp,
                              const std::vector<std::uint8_t>& palette,
                              const std::vector<std::uint8_t>& righe,
                              std::uint32_t compressione = 0) {
    // 14 bytes of file header and 40 of info header, zeroed so that fields left unset read as 0.
    std::vector<std::uint8_t> f(54, 0);
    f[0] = 'B';
    f[1] = 'M';
    // The pixels follow the palette: with two entries of 4 bytes they start at 54 + 8 = 62.
    const std::uint32_t dati = static_cast<std::uint32_t>(54 + palette.size());
    Put(f, 10, dati, 4);
    Put(f, 14, 40, 4);
    Put(f, 18, static_cast<std::uint32_t>(w), 4);
    Put(f, 22, static_cast<std::uint32_t>(h), 4);
    Put(f, 26, 1, 2);
    Put(f, 28, static_cast<std::uint32_t>(bpp), 2);
    Put(f, 30, compressione, 4);
    Put(f, 46, static_cast<std::uint32_t>(palette.size() / 4), 4);
    f.insert(f.end(), palette.begin(), palette.end());
    f.insert(f.end(), righe.begin(), righe.end());
    // Written last, since the total is known only once palette and rows are appended.
    Put(f, 2, static_cast<std::uint32_t>(f.size()), 4);
    return f;
}

TEST(Bmp, DepthsAndRowOrder) {
    // 24 bits, bottom-up: the first row in the file is the picture's last.
    const auto b24 =
        Bmp(2, 2, 24, {}, {0, 0, 255, 255, 255, 255, 0, 0, /**/ 0, 255, 0, 255, 0, 0, 0, 0});
    const auto p24 = DecodeBmp(b24);
    ASSERT_TRUE(p24);
    // Each row is 6 bytes of B, G, R and 2 of padding. The file's first row is red, white, and it
    // comes out last.
    EXPECT_EQ(p24->pixels, (std::vector<Color>{clLime, clBlue, clRed, clWhite}));

    // 8 bits with a palette (B, G, R, 0), top-down.
    const auto p8 = DecodeBmp(Bmp(3, -1, 8, {0, 0, 255, 0, 255, 0, 0, 0}, {0, 1, 0, 0}));
    ASSERT_TRUE(p8);
    // The height of -1 marks the rows as top-down; the fourth index byte is padding.
    EXPECT_EQ(p8->pixels, (std::vector<Color>{clRed, clBlue, clRed}));

    // 1 bit: 9 pixels 101010101.
    const auto p1 = DecodeBmp(Bmp(9, 1, 1, {0, 0, 0, 0, 255, 255, 255, 0}, {0xAA, 0x80, 0, 0}));
    ASSERT_TRUE(p1);
    // The highest bit is the leftmost pixel: 0xAA gives the first eight, and the top bit of 0x80
    // the ninth.
    EXPECT_EQ(p1->pixels[0], clWhite);
    EXPECT_EQ(p1->pixels[1], clBlack);
    EXPECT_EQ(p1->pixels[8], clWhite);

    // 4 bits and 32 bits.
    const auto p4 = DecodeBmp(Bmp(2, 1, 4, {0, 0, 0, 0, 255, 0, 0, 0}, {0x10, 0, 0, 0}));
    ASSERT_TRUE(p4);
    // The high half of 0x10 comes first: index 1, blue, then index 0, black.
    EXPECT_EQ(p4->pixels, (std::vector<Color>{clBlue, clBlack}));
    const auto p32 = DecodeBmp(Bmp(1, 1, 32, {}, {0, 0, 128, 0}));
    ASSERT_TRUE(p32);
    EXPECT_EQ(p32->pixels[0], clMaroon);
    // 16 bits, 5-5-5: pure red is 0x7C00.
    const auto p16 = DecodeBmp(Bmp(1, 1, 16, {}, {0x00, 0x7C, 0, 0}));
    ASSERT_TRUE(p16);
    // The 5-bit maximum, 31, has to widen to a full 255 to equal clRed.
    EXPECT_EQ(p16->pixels[0], clRed);
}

TEST(Bmp, OthersAreNoPicture) {
    const auto buono = Bmp(2, 2, 24, {}, std::vector<std::uint8_t>(16, 0));
    ASSERT_TRUE(DecodeBmp(buono));
    auto troncato = buono;
    troncato.resize(buono.size() - 1);
    // The missing byte is only padding of the last row, yet the file is refused.
    EXPECT_FALSE(DecodeBmp(troncato));
    EXPECT_FALSE(DecodeBmp(Bmp(2, 2, 8, {}, std::vector<std::uint8_t>(16, 0), 1))); // RLE
    EXPECT_FALSE(DecodeBmp(Bmp(0, 2, 24, {}, {})));
    // The rows would need about 30 GB, a size that overflows 32 bits.
    EXPECT_FALSE(DecodeBmp(Bmp(100000, 100000, 24, {}, {})));
    EXPECT_FALSE(DecodeBmp(Bmp(1, 1, 3, {}, {0, 0, 0, 0})));
    EXPECT_FALSE(DecodeBmp({'B', 'M', 0}));
    EXPECT_FALSE(DecodeBmp({}));
    // A file that cannot be read gives an empty result, like one that cannot be decoded.
    EXPECT_FALSE(ReadBmp("/nonexistent/logo.bmp"));
    EXPECT_FALSE(ReadBmp(""));
}

} // namespace
