#include "platform/qt/ReportQtMetrics.h"

#include "platform/ReportDocument.h"

#include <algorithm>
#include <cmath>

namespace platform::qt {

namespace {

// Sizes beyond these draw nothing or are held at the largest.
constexpr double kSmallestPoints = 0.01;
constexpr double kLargestPoints = 4000;

bool Drawable(const Font& f) {
    return std::isfinite(f.size) && std::abs(f.size) >= kSmallestPoints;
}

} // namespace

QFont ReportQtFont(const Font& f, double deviceDpi) {
    QFont q(QString::fromStdString(ReportFontFamily(f.name)));
    const double points = Drawable(f) ? std::min(std::abs(f.size), kLargestPoints) : 1;
    q.setPointSizeF(points * kReportDpi / (deviceDpi > 0 ? deviceDpi : kReportDpi));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeout);
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

ReportQtMetrics::ReportQtMetrics() : device_(1, 1, QImage::Format_RGB32) {
    const int dotsPerMetre = static_cast<int>(std::lround(kReportDpi / 0.0254));
    device_.setDotsPerMeterX(dotsPerMetre);
    device_.setDotsPerMeterY(dotsPerMetre);
}

const QFontMetricsF* ReportQtMetrics::MetricsOf(const Font& font) const {
    if (!Drawable(font)) return nullptr;
    Font key = font;
    key.color = 0;
    key.rotation = 0;
    if (cachedFont_ != key || !cached_) {
        cached_.emplace(ReportQtFont(font, device_.logicalDpiY()), &device_);
        cachedFont_ = key;
    }
    return &*cached_;
}

double ReportQtMetrics::TextWidth(const Font& font, std::string_view text) const {
    const QFontMetricsF* m = MetricsOf(font);
    if (!m) return 0;
    return m->horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

FontExtents ReportQtMetrics::Extents(const Font& font) const {
    const QFontMetricsF* m = MetricsOf(font);
    if (!m) return {};
    return {m->ascent(), m->descent(), m->lineSpacing()};
}

} // namespace platform::qt
