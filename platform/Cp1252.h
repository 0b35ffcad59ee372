#pragma once
// Windows-1252 at the file boundary, UTF-8 in memory.
//
// Files of the program hold Windows-1252 bytes; strings in memory are UTF-8. The five bytes
// that 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 code points of the
// same value, so every byte survives a round trip. A character that 1252 lacks becomes '?'.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Unicode code point of a 1252 byte.
char32_t CodePointFrom1252(std::uint8_t b);

// 1252 byte of a code point, or -1 when 1252 has no such character.
int ByteFrom1252(char32_t cp);

// Whole-text conversions.
std::string Utf8From1252(std::string_view bytes);
std::string Utf8To1252(std::string_view utf8);

// UTF-8 <-> code points. Malformed UTF-8 decodes as U+FFFD for each bad byte.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t cp);

// Letter tests and case mapping by the 1252 table (accented letters included).
bool IsLetter1252(std::uint8_t b);
std::uint8_t Upper1252(std::uint8_t b);
std::uint8_t Lower1252(std::uint8_t b);

// The same on code points: characters outside 1252 are not letters and keep their case.
bool IsLetter1252(char32_t cp);
char32_t Upper1252(char32_t cp);
char32_t Lower1252(char32_t cp);

// Upper-cases a UTF-8 text by the 1252 table.
std::string UpperText1252(std::string_view utf8);

// The euro sign, byte 0x80 in 1252.
inline constexpr char32_t kEuro = U'\u20AC';

} // namespace platform
