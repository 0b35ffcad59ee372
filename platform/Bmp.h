#pragma once
// Our own reader of Windows bitmap files (.bmp), for the logos and pictures of the reports.
//
// It reads uncompressed bitmaps: the core header (12 bytes) and the info headers (40 bytes and
// longer), 1, 4, 8, 16 (5-5-5), 24 and 32 bits per pixel, bottom-up or top-down rows. Anything
// else (compressed, damaged, truncated, larger than kMaxBmpPixels) is no picture: the caller
// skips it as it skips a missing file.

#include "platform/ReportDocument.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::int64_t kMaxBmpPixels = 64LL * 1024 * 1024;

std::optional<Picture> DecodeBmp(const std::vector<std::uint8_t>& bytes);
// A missing or unreadable file gives no picture, as a file that is not a bitmap we read.
std::optional<Picture> ReadBmp(std::string_view path);

} // namespace platform
