/*
 * Replays recorded report pages through a QPainter in report dots. PaintReportPage sends each item
 * to the canvas, the text drawing or the picture drawing, in recorded order, so later items lie
 * over earlier ones. PrintReport sets up the sheet and scale for each page before calling it, and
 * WriteReportPdf runs PrintReport on a PDF writer in memory and writes the file only once the
 * whole document is composed.
 */
#include "platform/qt/ReportPainter.h"

#include "platform/Files.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/ReportQtMetrics.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <type_traits>

namespace platform::qt {

namespace {

// Skips a size that is not finite or is below 0.01 points, the same limit under which
// ReportQtMetrics measures a width of 0.
void DrawTextItem(const TextItem& item, QPainter& painter) {
    if (!std::isfinite(item.font.size) || std::abs(item.font.size) < 0.01 || item.text.empty())
        return;
    const QPaintDevice* device = painter.device();
    // ReportQtFont needs the device's own resolution to cancel it out; without a usable one the
    // report's is taken.
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : kReportDpi;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(ReportQtFont(item.font, dpi));
    painter.setPen(ToQColor(item.font.color));
    painter.setBackgroundMode(Qt::TransparentMode);
    // Moving the origin to the text's start first makes the rotation turn about that point, which
    // lies on the baseline.
    painter.translate(item.origin.x, item.origin.y);
    // The rotation is in tenths of a degree, counterclockwise, while QPainter turns clockwise: 900
    // becomes rotate(-90), text running upwards. Whole turns are skipped.
    if (item.font.rotation % 3600 != 0) painter.rotate(-item.font.rotation / 10.0);
    painter.drawText(QPointF(0, 0),
                     QString::fromUtf8(item.text.data(), static_cast<qsizetype>(item.text.size())));
    painter.restore();
}

// Copies the pixels row by row from the top. With whiteClear, pure white becomes fully
// transparent, which needs the format with alpha; the mask ignores the colour's top byte in that
// test.
QImage ToImage(const Picture& picture, bool whiteClear) {
    QImage image(picture.width, picture.height,
                 whiteClear ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x) {
            const Color c = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            line[x] = whiteClear && (c & 0xFFFFFF) == clWhite
                          ? qRgba(0, 0, 0, 0)
                          : qRgb(RedOf(c), GreenOf(c), BlueOf(c));
        }
    }
    return image;
}

// And: exact on raster devices; elsewhere multiplying comes closest where the engine blends,
// and otherwise the picture's white parts are left out.
void DrawPictureItem(const ReportDocument& document, const PictureItem& item, QPainter& painter) {
    if (item.picture >= document.pictures.size()) return;
    const Picture& picture = document.pictures[item.picture];
    const Rect& d = item.dest;
    if (!picture.Valid() || d.Width() <= 0 || d.Height() <= 0) return;
    painter.save();
    bool whiteClear = false;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    // White must leave the page beneath as it is, and does so in all three ways: 255 & d is d, 255
    // * d / 255 is d, and a transparent pixel paints nothing. In the last way the other pixels
    // cover what is beneath instead of mixing with it.
    if (item.mode == PictureMode::And) {
        const QPaintEngine* engine = painter.paintEngine();
        if (engine && engine->type() == QPaintEngine::Raster)
            mode = QPainter::RasterOp_SourceAndDestination;
        else if (engine && engine->hasFeature(QPaintEngine::BlendModes))
            mode = QPainter::CompositionMode_Multiply;
        else
            whiteClear = true;
    }
    painter.setCompositionMode(mode);
    painter.drawImage(QRect(d.left, d.top, d.Width(), d.Height()), ToImage(picture, whiteClear));
    painter.restore();
}

} // namespace

void PaintReportPage(const ReportDocument& document, const ReportPage& page, QPainter& painter) {
    QtCanvas canvas(painter, kReportDpi);
    for (const ReportItem& item : page.items) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, Operation>)
                    Replay(std::span(&v, 1), canvas);
                else if constexpr (std::is_same_v<T, TextItem>)
                    DrawTextItem(v, painter);
                else
                    DrawPictureItem(document, v, painter);
            },
            item);
    }
}

// The painter begins at the first page that is really painted, so an empty document, or ranges
// that match no page, returns true without starting the device.
bool PrintReport(const ReportDocument& document, QPagedPaintDevice& device) {
    const QPageRanges ranges = device.pageRanges();
    QPainter painter;
    bool begun = false;
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        const ReportPage& page = document.pages[i];
        // Page ranges count from 1, the vector from 0.
        if (!ranges.isEmpty() && !ranges.contains(static_cast<int>(i + 1))) continue;
        // Paper sizes are in tenths of a millimetre: 2100 by 2970 gives 210 by 297 mm. QPageLayout
        // itself swaps the sides for landscape, so they are passed unswapped.
        QPageLayout layout(QPageSize(QSizeF(page.paper.width / 10.0, page.paper.height / 10.0),
                                     QPageSize::Millimeter),
                           page.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0));
        // Full page mode puts the origin at the paper's corner rather than inside the margins.
        layout.setMode(QPageLayout::FullPageMode);
        // The layout must be set before begin or newPage, since it applies to the sheet started
        // next.
        device.setPageLayout(layout);
        if (!begun) {
            if (!painter.begin(&device)) return false;
            begun = true;
        } else if (!device.newPage()) {
            painter.end();
            return false;
        }
        // The reset keeps the scales of successive pages from multiplying. A device at twice
        // kReportDpi gets a scale of 2, so one report dot covers two device dots.
        painter.resetTransform();
        painter.scale(device.logicalDpiX() / double(kReportDpi),
                      device.logicalDpiY() / double(kReportDpi));
        PaintReportPage(document, page, painter);
    }
    if (begun) painter.end();
    return true;
}

void WriteReportPdf(const ReportDocument& document, std::string_view path, std::string_view title) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At the report's own resolution PrintReport's scale is 1.
        writer.setResolution(kReportDpi);
        writer.setCreator(QStringLiteral("TALVO"));
        if (!title.empty())
            writer.setTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
        if (document.pages.empty()) {
            // A file with no page is no PDF: an empty report gives one blank sheet.
            QPainter blank(&writer);
        } else if (!PrintReport(document, writer)) {
            // Thrown before the file is written, so a failed composition leaves an existing file
            // at path untouched.
            throw IoError(std::string(path), "scrittura", "il PDF non si può comporre");
        }
    }
    WriteFileAtomic(path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace platform::qt
