#pragma once
// The image of a fixed-layout record: fields read and written at byte offsets, little-endian.
//
// A record keeps the image it was read from and writes start from it, so reserved bytes and
// bytes the program does not know survive a load and a save. A new image starts from zeros.
// Reading or writing outside the image is a programming error and throws std::out_of_range.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Bytes {
public:
    Bytes() = default;
    explicit Bytes(std::size_t size) : data_(size, 0) {}
    explicit Bytes(std::vector<std::uint8_t> data) : data_(std::move(data)) {}

    std::size_t size() const { return data_.size(); }
    const std::uint8_t* data() const { return data_.data(); }
    std::uint8_t* data() { return data_.data(); }
    const std::vector<std::uint8_t>& vector() const { return data_; }
    std::vector<std::uint8_t>& vector() { return data_; }
    bool operator==(const Bytes&) const = default;

    std::uint8_t U8(std::size_t off) const;
    std::int8_t I8(std::size_t off) const;
    std::uint16_t U16(std::size_t off) const;
    std::int16_t I16(std::size_t off) const;
    std::uint32_t U32(std::size_t off) const;
    std::int32_t I32(std::size_t off) const;
    std::int64_t I64(std::size_t off) const;
    float F32(std::size_t off) const;
    double F64(std::size_t off) const;
    // Turbo Pascal's 6-byte real.
    double Real48(std::size_t off) const;
    // A one-byte letter field (a type, material or direction letter).
    char Letter(std::size_t off) const { return static_cast<char>(U8(off)); }
    // A boolean byte: any non-zero value is true.
    bool Bool(std::size_t off) const { return U8(off) != 0; }
    // A short string: a length byte, then up to capacity Windows-1252 characters, in a field
    // of 1 + capacity bytes. A length byte beyond the capacity is clamped. Result in UTF-8.
    std::string ShortString(std::size_t off, std::size_t capacity) const;
    // A fixed field of Windows-1252 characters ended by the first zero byte (or its size).
    std::string ZeroText(std::size_t off, std::size_t size) const;
    std::vector<std::uint8_t> Raw(std::size_t off, std::size_t size) const;

    void SetU8(std::size_t off, std::uint8_t v);
    void SetI8(std::size_t off, std::int8_t v);
    void SetU16(std::size_t off, std::uint16_t v);
    void SetI16(std::size_t off, std::int16_t v);
    void SetU32(std::size_t off, std::uint32_t v);
    void SetI32(std::size_t off, std::int32_t v);
    void SetI64(std::size_t off, std::int64_t v);
    void SetF32(std::size_t off, float v);
    void SetF64(std::size_t off, double v);
    void SetReal48(std::size_t off, double v);
    void SetBool(std::size_t off, bool v) { SetU8(off, v ? 1 : 0); }
    void SetLetter(std::size_t off, char c) { SetU8(off, static_cast<std::uint8_t>(c)); }
    // Writes the length byte and the characters (cut to the capacity, counted in 1252 bytes);
    // the rest of the field keeps what the image holds.
    void SetShortString(std::size_t off, std::size_t capacity, std::string_view utf8);
    // Writes the characters and zero-fills the rest of the field (the text is cut so that at
    // least one zero byte remains when it fills the field).
    void SetZeroText(std::size_t off, std::size_t size, std::string_view utf8);
    void SetRaw(std::size_t off, const std::vector<std::uint8_t>& bytes);

private:
    void Check(std::size_t off, std::size_t n) const;
    std::vector<std::uint8_t> data_;
};

// Throws std::invalid_argument when an image handed to a record decoder is not of the record's
// size: a programming error, since readers check file sizes before decoding.
void CheckSize(const Bytes& image, std::size_t size, const char* record);

// Turbo Pascal's 6-byte real: byte 0 the exponent biased by 129 (0 means zero), bytes 1..5
// the mantissa below the hidden leading 1, the top bit of byte 5 the sign. Values beyond its
// range are clamped to its largest magnitude; NaN and values too small become zero.
double DecodeReal48(const std::uint8_t* p);
void EncodeReal48(double v, std::uint8_t* p);

} // namespace platform
