/*
 * Computes text measures from the font size alone and maps font names to families.
 */
#include "platform/ReportMetrics.h"

#include "platform/Cp1252.h"
#include "platform/ReportDocument.h"

#include <cmath>

namespace platform {

namespace {

double Em(const Font& font) {
    const double size = std::abs(font.size);
    // An infinite or NaN size counts as 0, which keeps it out of every measure.
    return std::isfinite(size) ? size * kReportDpi / 72 : 0;
}

// Ignores case, so "ARIAL" matches "Arial"; the casts keep bytes above 127 from turning negative.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower1252(static_cast<std::uint8_t>(a[i])) !=
            Lower1252(static_cast<std::uint8_t>(b[i])))
            return false;
    return true;
}

} // namespace

double FixedReportMetrics::TextWidth(const Font& font, std::string_view text) const {
    // Counts decoded characters, not bytes: ten of them at 12 points are 10 * 0.6 * 50 = 300 dots.
    return static_cast<double>(DecodeUtf8(text).size()) * 0.6 * Em(font);
}

FontExtents FixedReportMetrics::Extents(const Font& font) const {
    const double em = Em(font);
    return {0.8 * em, 0.2 * em, 1.2 * em};
}

std::string ReportFontFamily(std::string_view name) {
    if (SameName(name, "Arial")) return "Liberation Sans";
    if (SameName(name, "Courier")) return "Liberation Mono";
    return std::string(name);
}

} // namespace platform
