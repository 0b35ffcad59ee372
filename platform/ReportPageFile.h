#pragma once
// The page file: a finished report's pages as the preview reads them back, exactly as recorded.
//
// Layout, little-endian; str is a u32 byte count and UTF-8 bytes:
//     "TALVORPP", u16 version (1)
//     u32 pictures, each: u32 width, u32 height, width x height pixels of 3 bytes R G B
//         (0 x 0 and no pixels for an empty picture)
//     u32 pages, each: i32 paper width, i32 paper height (tenths of a millimetre, upright),
//         u8 orientation (0 portrait, 1 landscape), u32 items, each:
//         u8 kind (0 canvas operation, 1 text, 2 picture), then for kinds 0 and 1
//         u8 state flags: 1 pen, 2 brush, 4 font follow, in this order, where they differ from
//         the previous item of the page (a page starts from the default pen, brush and font):
//             pen   u32 colour, i32 width, u8 style, u8 mode
//             brush u32 colour, u8 style
//             font  str name, f64 size, u8 style (1 bold, 2 italic, 4 underline, 8 strikeout),
//                   u32 colour, i32 rotation
//         canvas operation: u8 operation, i32 left, top, right, bottom, u32 points and i32 x, y
//             each, str text, u32 colour, u8 fill style
//         text: i32 x, i32 y, str text
//         picture: i32 left, top, right, bottom, u32 picture, u8 mode (0 copy, 1 and)
// A file that breaks this layout, or has bytes after it, is refused with IoError.

#include "platform/ReportDocument.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::uint16_t kPageFileVersion = 1;

std::vector<std::uint8_t> EncodePageFile(const ReportDocument& document);
// path only names the file in the errors.
ReportDocument DecodePageFile(const std::vector<std::uint8_t>& bytes, std::string_view path = {});

// Written through a temporary file, so a failed write keeps the previous pages.
void WritePageFile(std::string_view path, const ReportDocument& document);
ReportDocument ReadPageFile(std::string_view path);

} // namespace platform
