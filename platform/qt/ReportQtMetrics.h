#pragma once
// Report texts measured with the real fonts, at kReportDpi dots per inch, with the font that
// the report painter draws them in, so measured and printed widths agree on every device.

#include "platform/ReportMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <string>
#include <unordered_map>
#include <vector>

namespace platform::qt {

// The font that draws f on a device of deviceDpi dots per inch whose painter works in report
// dots: its em is |f.size| points at kReportDpi, whatever the device, so texts are laid out in
// report dots on every device. Arial and Courier are drawn by their Liberation stand-ins.
QFont ReportQtFont(const Font& f, double deviceDpi);

class ReportQtMetrics final : public ReportMetrics {
public:
    ReportQtMetrics();

    double TextWidth(const Font& font, std::string_view text) const override;
    FontExtents Extents(const Font& font) const override;

private:
    const QFontMetricsF* MetricsOf(const Font& font) const;

    QImage device_;
    // The metrics of the fonts measured last: reports switch between a few fonts all the
    // time, and making the metrics of a font costs far more than measuring a text.
    // Each keeps the widths it measured too: reports measure the same texts (titles, units,
    // the prefixes tried when a text is cut or wrapped) over and over.
    struct Cached {
        Font font;
        QFontMetricsF metrics;
        std::unordered_map<std::string, double> widths;
    };
    mutable std::vector<Cached> cached_;
    Cached* EntryOf(const Font& font) const;
};

} // namespace platform::qt
