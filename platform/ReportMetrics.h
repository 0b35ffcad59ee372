#pragma once
// How report texts are measured.
//
// Every back end of a report breaks lines and pages from the same measures, taken on one device
// of kReportDpi dots per inch, so a page printed, previewed or written to a file holds the same
// lines. The Qt implementation measures the real fonts; FixedReportMetrics gives round numbers
// for tests.

#include "platform/Canvas.h"

#include <string>
#include <string_view>

namespace platform {

// Vertical measures of a font in device dots: ascent above the baseline, descent below it, and
// the distance between the baselines of two lines set in it.
struct FontExtents {
    double ascent = 0;
    double descent = 0;
    double lineSpacing = 0;
};

class ReportMetrics {
public:
    virtual ~ReportMetrics() = default;
    // Width of the text in device dots, unrotated.
    virtual double TextWidth(const Font& font, std::string_view text) const = 0;
    virtual FontExtents Extents(const Font& font) const = 0;
};

// Fixed measures: with em = |size| points in dots (a 12-point em is 50 dots),
//     every character  0.6 em wide      ascent  0.8 em
//     descent          0.2 em           line spacing 1.2 em
// Characters are code points; style and rotation change nothing.
class FixedReportMetrics : public ReportMetrics {
public:
    double TextWidth(const Font& font, std::string_view text) const override;
    FontExtents Extents(const Font& font) const override;
};

// The family that draws a font name: reports ask for "Arial" and "Courier", which Liberation
// Sans and Liberation Mono stand in for with the same widths. Other names are kept.
std::string ReportFontFamily(std::string_view name);

} // namespace platform
