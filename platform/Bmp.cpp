/*
 * Decodes a bitmap held in memory into rows of colours, top row first, whatever the order in the
 * data. DecodeBmp goes from the headers to the palette and then the pixels, and each stage tests
 * that its bytes are present before reading them. ReadBmp puts the file access in front of it and
 * turns exceptions into an empty result.
 */
#include "platform/Bmp.h"

#include "platform/Files.h"

#include <exception>

namespace platform {

namespace {

// Little-endian view of the data. U8, U16 and U32 don't check the offset, so a successful Ha must
// cover it first. Only a reference is held, so the vector must outlive the reader.
class Lettore {
public:
    explicit Lettore(const std::vector<std::uint8_t>& b) : b_(b) {}
    bool Ha(std::size_t off, std::size_t n) const {
        // Subtracting after the first test avoids the wrap that off + n could have with large
        // offsets from the data.
        return off <= b_.size() && n <= b_.size() - off;
    }
    std::uint32_t U16(std::size_t off) const {
        return static_cast<std::uint32_t>(b_[off]) | (static_cast<std::uint32_t>(b_[off + 1]) << 8);
    }
    std::uint32_t U32(std::size_t off) const { return U16(off) | (U16(off + 2) << 16); }
    std::uint8_t U8(std::size_t off) const { return b_[off]; }

private:
    const std::vector<std::uint8_t>& b_;
};

} // namespace

std::optional<Picture> DecodeBmp(const std::vector<std::uint8_t>& bytes) {
    const Lettore r(bytes);
    // 18 bytes cover the 14-byte file header and the size field of the header after it.
    if (!r.Ha(0, 18) || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const std::uint32_t datiOff = r.U32(10);
    const std::uint32_t intestazione = r.U32(14);
    std::int64_t larghezza = 0;
    std::int64_t altezza = 0;
    std::uint32_t bpp = 0;
    std::uint32_t compressione = 0;
    std::uint32_t coloriPalette = 0;
    std::size_t bytePerColore = 4;
    if (intestazione == 12) {
        if (!r.Ha(14, 12)) return std::nullopt;
        larghezza = r.U16(18);
        altezza = r.U16(20);
        bpp = r.U16(24);
        bytePerColore = 3;
    } else if (intestazione >= 40) {
        if (!r.Ha(14, 40)) return std::nullopt;
        larghezza = static_cast<std::int32_t>(r.U32(18));
        altezza = static_cast<std::int32_t>(r.U32(22));
        bpp = r.U16(28);
        compressione = r.U32(30);
        coloriPalette = r.U32(46);
    } else {
        return std::nullopt;
    }
    if (compressione != 0) return std::nullopt;
    // A negative height marks rows stored from the top; 64 bits let even the lowest 32-bit value
    // be negated.
    const bool dallAlto = altezza < 0;
    if (dallAlto) altezza = -altezza;
    if (larghezza <= 0 || altezza <= 0 || larghezza * altezza > kMaxBmpPixels) return std::nullopt;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return std::nullopt;

    std::vector<Color> palette;
    if (bpp <= 8) {
        const std::uint32_t massimo = 1u << bpp;
        // Zero or an excessive count means the full palette, 16 entries at 4 bits.
        const std::uint32_t n =
            coloriPalette == 0 || coloriPalette > massimo ? massimo : coloriPalette;
        const std::size_t off = 14 + static_cast<std::size_t>(intestazione);
        if (!r.Ha(off, n * bytePerColore)) return std::nullopt;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::size_t p = off + i * bytePerColore;
            palette.push_back(RgbColor(r.U8(p + 2), r.U8(p + 1), r.U8(p)));
        }
    }

    const std::size_t w = static_cast<std::size_t>(larghezza);
    const std::size_t h = static_cast<std::size_t>(altezza);
    // Rows are padded to 4 bytes: 5 pixels at 24 bits need 15 bytes and take (120 + 31) / 32 * 4 =
    // 16.
    const std::size_t riga = ((w * bpp + 31) / 32) * 4;
    // This one test covers the unchecked pixel reads of the loop below.
    if (!r.Ha(datiOff, riga * h)) return std::nullopt;

    Picture pic;
    pic.width = static_cast<int>(w);
    pic.height = static_cast<int>(h);
    pic.pixels.resize(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        const std::size_t inizio = datiOff + (dallAlto ? y : h - 1 - y) * riga;
        Color* out = &pic.pixels[y * w];
        for (std::size_t x = 0; x < w; ++x) {
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const std::size_t bit = x * bpp;
                const std::uint8_t byte = r.U8(inizio + bit / 8);
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bit 12, so
                // byte 1 with shift 0, the low half.
                const unsigned shift = 8 - bpp - static_cast<unsigned>(bit % 8);
                const std::size_t i = (byte >> shift) & ((1u << bpp) - 1);
                // A palette may be shorter than the index range; indexes past its end become
                // black.
                out[x] = i < palette.size() ? palette[i] : clBlack;
                break;
            }
            case 16: {
                const std::uint32_t v = r.U16(inizio + x * 2);
                const auto c = [](std::uint32_t five) {
                    // Repeating the top bits stretches 0..31 over 0..255: 31 gives 248 | 7 = 255,
                    // 16 gives 132.
                    return static_cast<std::uint8_t>((five << 3) | (five >> 2));
                };
                out[x] = RgbColor(c((v >> 10) & 31), c((v >> 5) & 31), c(v & 31));
                break;
            }
            default: {
                const std::size_t p = inizio + x * (bpp / 8);
                out[x] = RgbColor(r.U8(p + 2), r.U8(p + 1), r.U8(p));
                break;
            }
            }
        }
    }
    return pic;
}

std::optional<Picture> ReadBmp(std::string_view path) {
    if (path.empty()) return std::nullopt;
    try {
        if (!FileExists(path)) return std::nullopt;
        return DecodeBmp(ReadWholeFile(path));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace platform
