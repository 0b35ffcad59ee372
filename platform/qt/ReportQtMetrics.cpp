/*
 * Builds the fonts for report text and measures with them on a one-pixel image set to the report's
 * resolution. TextWidth and Extents both reach a small cache through EntryOf, which holds metrics
 * and widths per font. The const methods change that cache without a lock, so one object must not
 * be shared between threads.
 */
#include "platform/qt/ReportQtMetrics.h"

#include "platform/ReportDocument.h"

#include <algorithm>
#include <cmath>

namespace platform::qt {

namespace {

// Sizes beyond these draw nothing or are held at the largest.
constexpr double kSmallestPoints = 0.01;
constexpr double kLargestPoints = 4000;

// Negative sizes count by their magnitude.
bool Drawable(const Font& f) {
    return std::isfinite(f.size) && std::abs(f.size) >= kSmallestPoints;
}

} // namespace

QFont ReportQtFont(const Font& f, double deviceDpi) {
    QFont q(QString::fromStdString(ReportFontFamily(f.name)));
    // setPointSizeF refuses sizes of zero or less, so an undrawable font gets 1 point as a valid
    // filler.
    const double points = Drawable(f) ? std::min(std::abs(f.size), kLargestPoints) : 1;
    // Cancels the device's resolution: 10 points on a device with twice kReportDpi become 5, which
    // span the same number of dots.
    q.setPointSizeF(points * kReportDpi / (deviceDpi > 0 ? deviceDpi : kReportDpi));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeout);
    // Hinting would fit glyphs to the pixel grid and could make widths differ between devices.
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

ReportQtMetrics::ReportQtMetrics() : device_(1, 1, QImage::Format_RGB32) {
    const int dotsPerMetre = static_cast<int>(std::lround(kReportDpi / 0.0254));
    device_.setDotsPerMeterX(dotsPerMetre);
    device_.setDotsPerMeterY(dotsPerMetre);
}

const QFontMetricsF* ReportQtMetrics::MetricsOf(const Font& font) const {
    Cached* c = EntryOf(font);
    return c ? &c->metrics : nullptr;
}

// Returns null for an undrawable font. The pointer holds only until the next call, which may
// reorder, drop or insert entries.
ReportQtMetrics::Cached* ReportQtMetrics::EntryOf(const Font& font) const {
    if (!Drawable(font)) return nullptr;
    Font key = font;
    // Colour and rotation do not change the metrics, so fonts differing only in these share an
    // entry.
    key.color = 0;
    key.rotation = 0;
    constexpr std::size_t kFontiRicordati = 16;
    for (std::size_t i = 0; i < cached_.size(); ++i)
        if (cached_[i].font == key) {
            // The most recent first, so the fonts in use stay.
            if (i > 0)
                std::rotate(cached_.begin(), cached_.begin() + static_cast<long>(i),
                            cached_.begin() + static_cast<long>(i) + 1);
            return &cached_.front();
        }
    // The last entry is the one unused for longest.
    if (cached_.size() == kFontiRicordati) cached_.pop_back();
    cached_.insert(
        cached_.begin(),
        Cached{key, QFontMetricsF(ReportQtFont(font, device_.logicalDpiY()), &device_), {}});
    return &cached_.front();
}

double ReportQtMetrics::TextWidth(const Font& font, std::string_view text) const {
    Cached* c = EntryOf(font);
    if (!c) return 0;
    const std::string key(text);
    if (const auto it = c->widths.find(key); it != c->widths.end()) return it->second;
    constexpr std::size_t kLarghezzeRicordate = 50000;
    // A full table is emptied whole, which bounds memory without tracking the age of each text.
    if (c->widths.size() >= kLarghezzeRicordate) c->widths.clear();
    const double w = c->metrics.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    c->widths.emplace(key, w);
    return w;
}

FontExtents ReportQtMetrics::Extents(const Font& font) const {
    const QFontMetricsF* m = MetricsOf(font);
    if (!m) return {};
    return {m->ascent(), m->descent(), m->lineSpacing()};
}

} // namespace platform::qt
