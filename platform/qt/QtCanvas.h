#pragma once
// The canvas on QPainter: images, widgets in their paint event, printers.
//
// Pen modes: on raster devices (images, widgets) all sixteen map exactly to QPainter's raster
// operations, pen and brush alike. Devices without raster operations (printers, PDF) get the
// modes that do not read the destination exactly (black, white, nop, copy, not-copy) and draw
// the others as copy. Text, FillRect, SetPixel and FloodFill ignore the pen mode.
//
// Pixels can be read and flood-filled on images only; elsewhere GetPixel gives kInvalidColor and
// FloodFill does nothing. An image must not be shared with another QImage (take a copy() of it
// instead) while a canvas paints on it.

#include "platform/Canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>

#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPaintDevice;

namespace platform::qt {

QColor ToQColor(Color c);
Color FromQColor(const QColor& c);

class QtCanvas : public Canvas {
public:
    // Paints with a painter of its own, which ends with the canvas. fontDpi is the resolution
    // at which font sizes are taken: 96 for screens and images, the device's own for printers.
    explicit QtCanvas(QPaintDevice& device, double fontDpi = 96);
    // Paints through a painter that the caller has begun; its state is restored at the end.
    explicit QtCanvas(QPainter& painter, double fontDpi = 96);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    // True when the device does every pen mode exactly.
    bool HasRasterModes() const { return rasterModes_; }

    void Rectangle(const Rect& r) override;
    void FillRect(const Rect& r) override;
    void Ellipse(const Rect& box) override;
    void Arc(const Rect& box, Point start, Point end) override;
    void Chord(const Rect& box, Point start, Point end) override;
    void Pie(const Rect& box, Point start, Point end) override;
    void Polygon(std::span<const Point> points) override;
    void Polyline(std::span<const Point> points) override;
    void PolyBezier(std::span<const Point> points) override;
    Size TextExtent(std::string_view text) const override;
    void FloodFill(Point p, Color color, FillStyle style) override;
    void SetPixel(Point p, Color color) override;
    Color GetPixel(Point p) const override;
    Size DeviceSize() const override;

protected:
    void DrawLine(Point from, Point to) override;
    void DrawLines(std::span<const Point> ends) override;
    void DrawText(Point p, std::string_view text) override;
    void ApplyClip(const std::optional<Rect>& clip) override;

private:
    enum class ArcKind { Open, Chord, Pie };

    void Init();
    // Set the painter up for an outline (no fill) or a filled figure in the pen mode; false when
    // the mode draws nothing.
    bool BeginStroke();
    bool BeginFigure();
    void SetMode(PenMode mode);
    void SetPen(const Pen& p);
    void SetBrush(const Brush& b);
    void SetBackground();
    const QFontMetrics& Metrics() const;
    void DrawArc(const Rect& box, Point start, Point end, ArcKind kind);
    // The area where pixels may be read or written: the clip within the device.
    QRect PixelArea() const;
    const std::vector<QPoint>& Points(std::span<const Point> points);

    std::unique_ptr<QPainter> ownPainter_;
    QPainter* painter_;
    const QImage* image_ = nullptr;
    double fontDpi_;
    bool rasterModes_ = false;
    bool initialClipping_ = false;
    QRegion initialClip_;

    // What the painter currently holds, to skip redundant state changes.
    std::optional<Pen> painterPen_;
    std::optional<Brush> painterBrush_;
    std::optional<QPainter::CompositionMode> painterMode_;
    std::optional<Brush> painterBackground_;
    std::optional<Font> painterFont_;
    mutable std::optional<Font> metricsFont_;
    mutable std::optional<QFontMetrics> metrics_;
    mutable QFont qfont_;

    std::vector<QPoint> points_;
    std::vector<QLine> lines_;
};

} // namespace platform::qt
