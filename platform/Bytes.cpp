/*
 * Converts the fields of a record image to numbers and text and back. Each accessor passes through
 * Check, directly or by way of another accessor, before it touches the bytes. Wider integers are
 * built byte by byte, so the host's byte order doesn't matter, and floating-point values travel as
 * the integer of the same width. Text is UTF-8 outside and Windows-1252 inside, with field lengths
 * counted in the latter. The two Real48 conversions take a bare pointer and rely on the caller for
 * six accessible bytes.
 */
#include "Bytes.h"

#include "Cp1252.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace platform {

void Bytes::Check(std::size_t off, std::size_t n) const {
    // Written as a subtraction so that a huge n can't wrap past the test. An empty range at the
    // very end passes.
    if (off > data_.size() || n > data_.size() - off)
        throw std::out_of_range("record field at " + std::to_string(off) + "+" + std::to_string(n) +
                                " outside an image of " + std::to_string(data_.size()) + " bytes");
}

std::uint8_t Bytes::U8(std::size_t off) const {
    Check(off, 1);
    return data_[off];
}
std::int8_t Bytes::I8(std::size_t off) const {
    return static_cast<std::int8_t>(U8(off));
}

std::uint16_t Bytes::U16(std::size_t off) const {
    Check(off, 2);
    return static_cast<std::uint16_t>(data_[off] | (data_[off + 1] << 8));
}
std::int16_t Bytes::I16(std::size_t off) const {
    return static_cast<std::int16_t>(U16(off));
}

std::uint32_t Bytes::U32(std::size_t off) const {
    Check(off, 4);
    std::uint32_t v = 0;
    // Starts from the highest byte: 78 56 34 12 in the image becomes 0x12345678.
    for (int i = 3; i >= 0; --i) v = (v << 8) | data_[off + i];
    return v;
}
std::int32_t Bytes::I32(std::size_t off) const {
    return static_cast<std::int32_t>(U32(off));
}

std::int64_t Bytes::I64(std::size_t off) const {
    Check(off, 8);
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | data_[off + i];
    return static_cast<std::int64_t>(v);
}

float Bytes::F32(std::size_t off) const {
    return std::bit_cast<float>(U32(off));
}
double Bytes::F64(std::size_t off) const {
    return std::bit_cast<double>(static_cast<std::uint64_t>(I64(off)));
}

double Bytes::Real48(std::size_t off) const {
    Check(off, 6);
    return DecodeReal48(data_.data() + off);
}

std::string Bytes::ShortString(std::size_t off, std::size_t capacity) const {
    // The whole field must lie inside the image, even when the stored text is short: capacity 10
    // needs 11 bytes.
    Check(off, capacity + 1);
    std::size_t len = data_[off];
    if (len > capacity) len = capacity;
    return Utf8From1252(
        std::string_view(reinterpret_cast<const char*>(data_.data() + off + 1), len));
}

std::string Bytes::ZeroText(std::size_t off, std::size_t size) const {
    Check(off, size);
    // Without a zero byte the text takes the full size; the scan never leaves the field.
    std::size_t len = 0;
    while (len < size && data_[off + len] != 0) ++len;
    return Utf8From1252(std::string_view(reinterpret_cast<const char*>(data_.data() + off), len));
}

std::vector<std::uint8_t> Bytes::Raw(std::size_t off, std::size_t size) const {
    Check(off, size);
    return {data_.begin() + static_cast<std::ptrdiff_t>(off),
            data_.begin() + static_cast<std::ptrdiff_t>(off + size)};
}

void Bytes::SetU8(std::size_t off, std::uint8_t v) {
    Check(off, 1);
    data_[off] = v;
}
void Bytes::SetI8(std::size_t off, std::int8_t v) {
    SetU8(off, static_cast<std::uint8_t>(v));
}

void Bytes::SetU16(std::size_t off, std::uint16_t v) {
    Check(off, 2);
    data_[off] = static_cast<std::uint8_t>(v);
    data_[off + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Bytes::SetI16(std::size_t off, std::int16_t v) {
    SetU16(off, static_cast<std::uint16_t>(v));
}

void Bytes::SetU32(std::size_t off, std::uint32_t v) {
    Check(off, 4);
    for (int i = 0; i < 4; ++i) data_[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Bytes::SetI32(std::size_t off, std::int32_t v) {
    SetU32(off, static_cast<std::uint32_t>(v));
}

void Bytes::SetI64(std::size_t off, std::int64_t v) {
    Check(off, 8);
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) data_[off + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

void Bytes::SetF32(std::size_t off, float v) {
    SetU32(off, std::bit_cast<std::uint32_t>(v));
}
void Bytes::SetF64(std::size_t off, double v) {
    SetI64(off, static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(v)));
}

void Bytes::SetReal48(std::size_t off, double v) {
    Check(off, 6);
    EncodeReal48(v, data_.data() + off);
}

void Bytes::SetShortString(std::size_t off, std::size_t capacity, std::string_view utf8) {
    Check(off, capacity + 1);
    std::string b = Utf8To1252(utf8);
    // Cutting after the conversion can't split a character, since each takes one byte here.
    if (b.size() > capacity) b.resize(capacity);
    // The length byte can't express more than 255, whatever the capacity.
    if (b.size() > 255) b.resize(255);
    data_[off] = static_cast<std::uint8_t>(b.size());
    std::memcpy(data_.data() + off + 1, b.data(), b.size());
}

void Bytes::SetZeroText(std::size_t off, std::size_t size, std::string_view utf8) {
    Check(off, size);
    std::string b = Utf8To1252(utf8);
    // A field of 8 keeps at most 7 characters, leaving the last byte for the zero.
    if (size > 0 && b.size() >= size) b.resize(size - 1);
    // Clearing comes before the copy, so nothing of a longer earlier text remains behind the new
    // one.
    std::memset(data_.data() + off, 0, size);
    std::memcpy(data_.data() + off, b.data(), b.size());
}

void Bytes::SetRaw(std::size_t off, const std::vector<std::uint8_t>& bytes) {
    Check(off, bytes.size());
    std::memcpy(data_.data() + off, bytes.data(), bytes.size());
}

void CheckSize(const Bytes& image, std::size_t size, const char* record) {
    // The size must match exactly; a longer image is refused too.
    if (image.size() != size)
        throw std::invalid_argument(std::string(record) + ": immagine di dimensione errata");
}

// Example: exponent byte 130 and byte 5 = 0x40 with the rest zero give m = 2^38, mantissa 1.5 and
// the value 1.5 * 2^1 = 3.
double DecodeReal48(const std::uint8_t* p) {
    const int exponent = p[0];
    // A zero exponent wins over whatever the mantissa and sign bits hold.
    if (exponent == 0) return 0.0;
    // Mantissa: bytes 1..4 and the low 7 bits of byte 5, 39 bits below the hidden 1.
    std::uint64_t m = static_cast<std::uint64_t>(p[5] & 0x7F);
    for (int i = 4; i >= 1; --i) m = (m << 8) | p[i];
    const double mantissa = 1.0 + std::ldexp(static_cast<double>(m), -39);
    const double v = std::ldexp(mantissa, exponent - 129);
    return (p[5] & 0x80) ? -v : v;
}

// The reverse of DecodeReal48: 3 splits into 0.75 * 2^2, giving exponent 130 and fraction 0.5,
// stored as 2^38.
void EncodeReal48(double v, std::uint8_t* p) {
    // Zeroed first, so the early returns below leave a valid zero. Negative zero loses its sign
    // here.
    std::memset(p, 0, 6);
    if (std::isnan(v) || v == 0.0) return;
    const bool negative = v < 0;
    double a = std::fabs(v);
    int e2 = 0;
    double frac = std::frexp(a, &e2); // a = frac * 2^e2, frac in [0.5, 1)
    // Pascal: a = 1.m * 2^(exp-129), so 1.m = 2*frac and exp = e2 - 1 + 129.
    int exponent = e2 + 128;
    std::uint64_t m = 0;
    if (!std::isinf(a)) {
        const double scaled = std::nearbyint(std::ldexp(frac * 2.0 - 1.0, 39));
        m = static_cast<std::uint64_t>(scaled);
        // A value just below 2 can round up to 2^39; it is then stored as 2, with mantissa 0 and
        // the next exponent.
        if (m >= (1ULL << 39)) { // rounding carried into the hidden bit
            m = 0;
            ++exponent;
        }
    }
    // The range tests follow the rounding because the carry can move the exponent, from 255 to 256
    // for instance. The smallest magnitude kept is 2^-128, with exponent 1.
    if (exponent <= 0) return; // too small: zero
    if (exponent > 255 || std::isinf(a)) {
        exponent = 255;
        m = (1ULL << 39) - 1;
    }
    p[0] = static_cast<std::uint8_t>(exponent);
    // Four bytes leave the top 7 of the 39 bits in m, which share the last byte with the sign.
    for (int i = 1; i <= 4; ++i) {
        p[i] = static_cast<std::uint8_t>(m & 0xFF);
        m >>= 8;
    }
    p[5] = static_cast<std::uint8_t>((m & 0x7F) | (negative ? 0x80 : 0));
}

} // namespace platform
