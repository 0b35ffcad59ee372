/*
 * Draws lines, figures, text and single pixels through a QPainter, either one made for a device or
 * one lent by the caller. Outlines are prepared by BeginStroke and filled figures by BeginFigure,
 * which turn the current pen, brush and mode into painter state; text and pixel fills choose copy
 * mode themselves. SetMode, SetPen, SetBrush and SetBackground remember what they last gave the
 * painter and skip repeats, so that state must change only through them. When the target is an
 * image it is also read directly, for GetPixel and FloodFill.
 */
#include "platform/qt/QtCanvas.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::qt {

QColor ToQColor(Color c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

Color FromQColor(const QColor& c) {
    // rgb() brings a colour of any QColor kind to 8 bits per channel; its alpha is dropped here.
    const QRgb rgb = c.rgb();
    return RgbColor(static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                    static_cast<std::uint8_t>(qBlue(rgb)));
}

namespace {

QPainter::CompositionMode RasterOp(PenMode mode) {
    switch (mode) {
    case PenMode::Black:
        return QPainter::RasterOp_ClearDestination;
    case PenMode::White:
        return QPainter::RasterOp_SetDestination;
    case PenMode::Nop:
        return QPainter::CompositionMode_Destination;
    case PenMode::Not:
        return QPainter::RasterOp_NotDestination;
    case PenMode::Copy:
        // ToQColor gives opaque colours, so source-over replaces the destination just as a copy
        // does.
        return QPainter::CompositionMode_SourceOver;
    case PenMode::NotCopy:
        return QPainter::RasterOp_NotSource;
    // The place of "Not" tells which side is inverted. With pen F0 on destination CC, MergePenNot
    // gives F0 or 33 = F3, while MergeNotPen gives 0F or CC = CF.
    case PenMode::MergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case PenMode::MaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case PenMode::MergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case PenMode::MaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case PenMode::Merge:
        return QPainter::RasterOp_SourceOrDestination;
    case PenMode::NotMerge:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case PenMode::Mask:
        return QPainter::RasterOp_SourceAndDestination;
    case PenMode::NotMask:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case PenMode::Xor:
        return QPainter::RasterOp_SourceXorDestination;
    case PenMode::NotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    }
    return QPainter::CompositionMode_SourceOver;
}

// On devices without raster operations: the colour that a mode which ignores the destination
// gives, and the pen colour for the rest.
Color ModeColor(PenMode mode, Color c) {
    switch (mode) {
    case PenMode::Black:
        return clBlack;
    case PenMode::White:
        return clWhite;
    case PenMode::NotCopy:
        // The mask clears the high byte that the complement sets, so 0x0000FF becomes 0xFFFF00.
        return ~c & 0xFFFFFF;
    default:
        return c;
    }
}

QPen MakeQPen(const Pen& p) {
    if (p.style == PenStyle::Clear) return QPen(Qt::NoPen);
    QPen q(ToQColor(p.color));
    // Qt takes width 0 as a cosmetic pen, which ignores the painter's scale, so anything below 1
    // is raised to 1.
    const int width = std::max(p.width, 1);
    q.setWidth(width);
    if (width > 1) {
        // Wide pens are solid, with round ends and joins.
        q.setCapStyle(Qt::RoundCap);
        q.setJoinStyle(Qt::RoundJoin);
        return q;
    }
    // A flat cap leaves the last pixel of a line undrawn.
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    switch (p.style) {
    case PenStyle::Dash:
        // Dash lengths are counted in pen widths. Only pens of width 1 get this far, so these are
        // 18 units drawn and 6 left out.
        q.setDashPattern({18, 6});
        break;
    case PenStyle::Dot:
        q.setDashPattern({3, 3});
        break;
    case PenStyle::DashDot:
        q.setDashPattern({9, 6, 3, 6});
        break;
    case PenStyle::DashDotDot:
        q.setDashPattern({9, 3, 3, 3, 3, 3});
        break;
    default:
        break;
    }
    return q;
}

QBrush MakeQBrush(const Brush& b) {
    const QColor c = ToQColor(b.color);
    switch (b.style) {
    case BrushStyle::Solid:
        return QBrush(c);
    case BrushStyle::Clear:
        return QBrush(Qt::NoBrush);
    case BrushStyle::Horizontal:
        return QBrush(c, Qt::HorPattern);
    case BrushStyle::Vertical:
        return QBrush(c, Qt::VerPattern);
    case BrushStyle::FDiagonal:
        return QBrush(c, Qt::FDiagPattern);
    case BrushStyle::BDiagonal:
        return QBrush(c, Qt::BDiagPattern);
    case BrushStyle::Cross:
        return QBrush(c, Qt::CrossPattern);
    case BrushStyle::DiagCross:
        return QBrush(c, Qt::DiagCrossPattern);
    }
    return QBrush(c);
}

Rect Normalized(const Rect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// The path of an outline or a pen-less fill for the box: a one-pixel pen on it covers the box's
// outer pixels; an inside-frame pen is moved in by half its width; without a pen the fill
// covers one pixel less on the right and at the bottom.
QRect FigureBox(const Rect& box, const Pen& pen) {
    const Rect r = Normalized(box);
    int inset = 0;
    if (pen.style == PenStyle::InsideFrame && pen.width > 1) inset = pen.width / 2;
    // A box from 0 to 10 gives a path 9 wide, whose one-pixel outline covers pixels 0 to 9. An
    // inside-frame pen of width 4 has an inset of 2, so the path starts at 2 and is 10 - 1 - 4 = 5
    // wide. A box too small for its pen ends at 0, not at a negative size.
    return QRect(r.left + inset, r.top + inset, std::max(r.Width() - 1 - 2 * inset, 0),
                 std::max(r.Height() - 1 - 2 * inset, 0));
}

// The angle, in degrees counter-clockwise, of the ellipse's own parameter at the point where
// the ray from its centre through p meets it.
double EllipseAngle(const QRectF& box, Point p) {
    const QPointF c = box.center();
    const double dx = p.x - c.x();
    // Device y grows downwards, so the difference is turned round to make angles
    // counter-clockwise.
    const double dy = c.y() - p.y;
    // Scaling by the box's sides turns the angle of the ray into the parameter that QPainterPath
    // expects. In a box 200 wide and 100 high, a point 100 right of and 50 above the centre gives
    // atan2(10000, 10000) = 45 degrees, though the ray itself rises at about 27.
    return std::atan2(dy * box.width(), dx * box.height()) * 180 / std::numbers::pi;
}

} // namespace

QtCanvas::QtCanvas(QPaintDevice& device, double fontDpi)
    : ownPainter_(std::make_unique<QPainter>(&device)), painter_(ownPainter_.get()),
      fontDpi_(fontDpi) {
    Init();
}

QtCanvas::QtCanvas(QPainter& painter, double fontDpi) : painter_(&painter), fontDpi_(fontDpi) {
    // Balanced by the restore in the destructor, so the caller must not leave an unmatched save or
    // restore on the painter while the canvas lives.
    painter_->save();
    Init();
}

QtCanvas::~QtCanvas() {
    if (ownPainter_)
        ownPainter_->end();
    else
        painter_->restore();
}

void QtCanvas::Init() {
    QPaintDevice* device = painter_->device();
    if (device && device->devType() == QInternal::Image)
        image_ = static_cast<const QImage*>(device);
    const QPaintEngine* engine = painter_->paintEngine();
    // Only the raster engine really does raster operations; the PDF engine claims them too.
    rasterModes_ = engine && engine->type() == QPaintEngine::Raster;
    // The clip found at the start is kept as the outer limit that ApplyClip goes back to; it has
    // to be read before any clip is set here.
    initialClipping_ = painter_->hasClipping();
    if (initialClipping_) initialClip_ = painter_->clipRegion();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    // Hatch patterns start from the origin, so neighbouring figures with the same hatch join
    // without a break.
    painter_->setBrushOrigin(0, 0);
}

Size QtCanvas::DeviceSize() const {
    const QPaintDevice* device = painter_->device();
    return device ? Size{device->width(), device->height()} : Size{};
}

void QtCanvas::SetMode(PenMode mode) {
    const QPainter::CompositionMode m =
        rasterModes_ ? RasterOp(mode) : QPainter::CompositionMode_SourceOver;
    // painterMode_ is empty on a new canvas, so the first call always reaches the painter,
    // whatever mode a lent one was in.
    if (painterMode_ == m) return;
    painter_->setCompositionMode(m);
    painterMode_ = m;
}

void QtCanvas::SetPen(const Pen& p) {
    if (painterPen_ == p) return;
    painter_->setPen(MakeQPen(p));
    painterPen_ = p;
}

void QtCanvas::SetBrush(const Brush& b) {
    if (painterBrush_ == b) return;
    painter_->setBrush(MakeQBrush(b));
    painterBrush_ = b;
}

// A solid brush makes the background opaque in its colour: text cells and the gaps of dashed
// lines are filled with it. Other brushes leave the background transparent.
void QtCanvas::SetBackground() {
    // Every brush that is not solid maps to the same key, so going from one hatch to another does
    // not touch the background again.
    const Brush key = brush.style == BrushStyle::Solid ? brush : Brush{0, BrushStyle::Clear};
    if (painterBackground_ == key) return;
    if (key.style == BrushStyle::Solid) {
        painter_->setBackgroundMode(Qt::OpaqueMode);
        painter_->setBackground(ToQColor(key.color));
    } else {
        painter_->setBackgroundMode(Qt::TransparentMode);
    }
    painterBackground_ = key;
}

bool QtCanvas::BeginStroke() {
    if (pen.mode == PenMode::Nop || pen.style == PenStyle::Clear) return false;
    SetMode(pen.mode);
    Pen p = pen;
    if (!rasterModes_) p.color = ModeColor(pen.mode, pen.color);
    SetPen(p);
    // Without an empty brush, drawPath would fill an open arc or a Bezier curve. SetBackground
    // still looks at the canvas's own brush, so a solid one colours the gaps of dashes.
    SetBrush({0, BrushStyle::Clear});
    SetBackground();
    return true;
}

bool QtCanvas::BeginFigure() {
    // A clear pen does not stop a figure as it stops a stroke, because the brush may still fill
    // the inside.
    if (pen.mode == PenMode::Nop) return false;
    SetMode(pen.mode);
    Pen p = pen;
    Brush b = brush;
    if (!rasterModes_) {
        p.color = ModeColor(pen.mode, pen.color);
        b.color = ModeColor(pen.mode, brush.color);
    }
    SetPen(p);
    SetBrush(b);
    SetBackground();
    return true;
}

const std::vector<QPoint>& QtCanvas::Points(std::span<const Point> points) {
    // The buffer is reused to spare an allocation per figure; the returned reference holds its
    // points only until the next call.
    points_.resize(points.size());
    std::transform(points.begin(), points.end(), points_.begin(),
                   [](Point p) { return QPoint(p.x, p.y); });
    return points_;
}

void QtCanvas::DrawLine(Point from, Point to) {
    if (!BeginStroke()) return;
    painter_->drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

void QtCanvas::DrawLines(std::span<const Point> ends) {
    if (!BeginStroke()) return;
    // Points are taken in pairs, so a last one without a partner is dropped: 5 points give 2
    // lines.
    lines_.resize(ends.size() / 2);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        lines_[i] = QLine(ends[2 * i].x, ends[2 * i].y, ends[2 * i + 1].x, ends[2 * i + 1].y);
    painter_->drawLines(lines_.data(), static_cast<int>(lines_.size()));
}

void QtCanvas::Rectangle(const Rect& r) {
    if (!BeginFigure()) return;
    painter_->drawRect(FigureBox(r, pen));
}

void QtCanvas::FillRect(const Rect& r) {
    const Rect n = Normalized(r);
    if (brush.style == BrushStyle::Clear || n.Width() == 0 || n.Height() == 0) return;
    SetMode(PenMode::Copy);
    // The brush is handed over directly and the painter's own stays as it was, so painterBrush_
    // remains true. The full width is used here: a box from 0 to 10 fills pixels 0 to 9, one more
    // than Rectangle fills without a pen.
    painter_->fillRect(QRect(n.left, n.top, n.Width(), n.Height()), MakeQBrush(brush));
}

void QtCanvas::Ellipse(const Rect& box) {
    if (!BeginFigure()) return;
    painter_->drawEllipse(FigureBox(box, pen));
}

void QtCanvas::DrawArc(const Rect& box, Point start, Point end, ArcKind kind) {
    if (!(kind == ArcKind::Open ? BeginStroke() : BeginFigure())) return;
    const QRectF r = FigureBox(box, pen);
    const double from = EllipseAngle(r, start);
    // Both angles lie within -180 to 180, so adding 720 keeps the value positive before the
    // remainder. From 170 to -170 it is -340 + 720 = 380, which leaves a sweep of 20 degrees
    // counter-clockwise.
    double span = std::fmod(EllipseAngle(r, end) - from + 720.0, 360.0);
    // Start and end on the same ray mean the whole ellipse, not an empty arc.
    if (span <= 1e-9) span = 360;
    QPainterPath path;
    // arcTo joins the current point to the arc's start with a line. Starting at the centre
    // therefore gives a pie its first side, and closing the path gives the second; a chord starts
    // on the arc, so closing draws its straight side.
    if (kind == ArcKind::Pie)
        path.moveTo(r.center());
    else
        path.arcMoveTo(r, from);
    path.arcTo(r, from, span);
    if (kind != ArcKind::Open) path.closeSubpath();
    painter_->drawPath(path);
}

void QtCanvas::Arc(const Rect& box, Point start, Point end) {
    DrawArc(box, start, end, ArcKind::Open);
}

void QtCanvas::Chord(const Rect& box, Point start, Point end) {
    DrawArc(box, start, end, ArcKind::Chord);
}

void QtCanvas::Pie(const Rect& box, Point start, Point end) {
    DrawArc(box, start, end, ArcKind::Pie);
}

void QtCanvas::Polygon(std::span<const Point> points) {
    if (points.size() < 2 || !BeginFigure()) return;
    const auto& q = Points(points);
    // With the odd-even rule, parts that a self-crossing outline encloses twice stay unfilled.
    painter_->drawPolygon(q.data(), static_cast<int>(q.size()), Qt::OddEvenFill);
}

void QtCanvas::Polyline(std::span<const Point> points) {
    if (points.size() < 2 || !BeginStroke()) return;
    const auto& q = Points(points);
    painter_->drawPolyline(q.data(), static_cast<int>(q.size()));
}

void QtCanvas::PolyBezier(std::span<const Point> points) {
    // One starting point and three more per curve are needed, so 4, 7 or 10 points are accepted;
    // any other count draws nothing.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0 || !BeginStroke()) return;
    QPainterPath path(QPointF(points[0].x, points[0].y));
    for (std::size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                     points[i + 2].y);
    painter_->drawPath(path);
}

const QFontMetrics& QtCanvas::Metrics() const {
    if (metricsFont_ != font || !metrics_) {
        QFont q(QString::fromStdString(font.name));
        // Pixels at fontDpi_, expressed in points at the device's own resolution.
        const QPaintDevice* device = painter_->device();
        const double deviceDpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
        // The sign of the size is ignored. A size of 12 at 96 dpi is 16 pixels; on a device of 300
        // dpi that is set as 16 * 72 / 300 = 3.84 points, which comes out as 16 device pixels
        // again.
        const double pixels = std::abs(font.size) * fontDpi_ / 72;
        if (pixels < 1)
            q.setPixelSize(1);
        else
            q.setPointSizeF(pixels * 72 / deviceDpi);
        q.setBold(font.bold);
        q.setItalic(font.italic);
        q.setUnderline(font.underline);
        q.setStrikeOut(font.strikeout);
        qfont_ = q;
        metrics_.emplace(qfont_, device);
        metricsFont_ = font;
    }
    return *metrics_;
}

Size QtCanvas::TextExtent(std::string_view text) const {
    const QFontMetrics& m = Metrics();
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {m.horizontalAdvance(s), m.height()};
}

void QtCanvas::DrawText(Point p, std::string_view text) {
    // This call must come before setFont, because it is what brings qfont_ up to date with the
    // font.
    const QFontMetrics& m = Metrics();
    if (painterFont_ != font) {
        painter_->setFont(qfont_);
        painterFont_ = font;
    }
    SetMode(PenMode::Copy);
    SetPen({font.color, 1, PenStyle::Solid, PenMode::Copy});
    SetBackground();
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (font.rotation == 0) {
        // The point given is the top left of the text, while QPainter wants the baseline, hence
        // the added ascent.
        painter_->drawText(QPoint(p.x, p.y + m.ascent()), s);
        return;
    }
    painter_->save();
    painter_->translate(p.x, p.y);
    // Rotation is in tenths of a degree counter-clockwise and QPainter turns clockwise, so 900
    // becomes -90 and the text runs upwards. Pen, mode and background were set before the save, so
    // what the canvas remembers still holds after the restore.
    painter_->rotate(-font.rotation / 10.0);
    painter_->drawText(QPoint(0, m.ascent()), s);
    painter_->restore();
}

QRect QtCanvas::PixelArea() const {
    const Rect c = ClipRect();
    const Size s = DeviceSize();
    return QRect(c.left, c.top, c.Width(), c.Height()).intersected(QRect(0, 0, s.width, s.height));
}

void QtCanvas::SetPixel(Point p, Color color) {
    SetMode(PenMode::Copy);
    // Filling a one-pixel box leaves the painter's pen alone, so painterPen_ stays true.
    painter_->fillRect(QRect(p.x, p.y, 1, 1), ToQColor(color));
}

Color QtCanvas::GetPixel(Point p) const {
    if (!image_ || !PixelArea().contains(QPoint(p.x, p.y))) return kInvalidColor;
    return FromQColor(image_->pixelColor(p.x, p.y));
}

// Four-connected scanline fill. The area is found on the image as it stands, then painted span
// by span with the brush, so hatched brushes keep their pattern aligned to the device.
void QtCanvas::FloodFill(Point p, Color color, FillStyle style) {
    const QRect area = PixelArea();
    if (!image_ || brush.style == BrushStyle::Clear || !area.contains(QPoint(p.x, p.y))) return;
    const QImage& image = *image_;
    const QImage::Format format = image.format();
    const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                        format == QImage::Format_ARGB32_Premultiplied;
    const QRgb match = ToQColor(color).rgb() & 0xFFFFFF;
    auto rgbAt = [&](int x, int y) -> QRgb {
        // This read has no bounds check; it relies on callers keeping x and y inside area, which
        // lies within the image. constScanLine also avoids detaching the image from the painter.
        if (direct) return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & 0xFFFFFF;
        return image.pixel(x, y) & 0xFFFFFF;
    };
    const bool surface = style == FillStyle::Surface;
    // For Surface the pixels equal to the colour are filled; for the other style the colour is a
    // border, and pixels that differ from it are filled.
    auto fillable = [&](int x, int y) { return (rgbAt(x, y) == match) == surface; };
    if (!fillable(p.x, p.y)) return;

    const int left = area.left();
    const int top = area.top();
    const int width = area.width();
    std::vector<std::uint8_t> done(static_cast<std::size_t>(width) * area.height());
    auto doneAt = [&](int x, int y) -> std::uint8_t& {
        // Positions count from the corner of the area: with left 10, top 5 and width 100, pixel
        // (12, 6) is entry 1 * 100 + 2 = 102.
        return done[static_cast<std::size_t>(y - top) * width + (x - left)];
    };
    auto open = [&](int x, int y) { return !doneAt(x, y) && fillable(x, y); };

    struct Span {
        int y, x1, x2;
    };
    std::vector<Span> spans;
    std::vector<QPoint> seeds{QPoint(p.x, p.y)};
    while (!seeds.empty()) {
        const QPoint s = seeds.back();
        seeds.pop_back();
        // A seed may have been covered by a span reached from another row while it waited.
        if (doneAt(s.x(), s.y())) continue;
        int x1 = s.x();
        int x2 = s.x();
        while (x1 > area.left() && open(x1 - 1, s.y())) --x1;
        while (x2 < area.right() && open(x2 + 1, s.y())) ++x2;
        // The image does not change during the search, so these marks alone keep a pixel from
        // being taken twice and let the loop end.
        for (int x = x1; x <= x2; ++x) doneAt(x, s.y()) = 1;
        spans.push_back({s.y(), x1, x2});
        for (const int y : {s.y() - 1, s.y() + 1}) {
            if (y < area.top() || y > area.bottom()) continue;
            bool inRun = false;
            for (int x = x1; x <= x2; ++x) {
                const bool o = open(x, y);
                // One seed per run is enough, since its span is widened both ways when it is
                // taken. Open, open, closed, open gives seeds at the first and fourth pixels.
                if (o && !inRun) seeds.emplace_back(x, y);
                inRun = o;
            }
        }
    }

    SetMode(PenMode::Copy);
    const QBrush fill = MakeQBrush(brush);
    // Both ends of a span belong to it: 4 to 6 is 3 pixels wide.
    for (const Span& s : spans) painter_->fillRect(QRect(s.x1, s.y, s.x2 - s.x1 + 1, 1), fill);
}

void QtCanvas::ApplyClip(const std::optional<Rect>& clip) {
    // Going back to the starting clip first keeps successive clips from adding up; with no clip
    // given, that is also the end state. A new clip may then only narrow a lent painter's own.
    if (initialClipping_)
        painter_->setClipRegion(initialClip_);
    else
        painter_->setClipping(false);
    if (clip) {
        const Rect r = Normalized(*clip);
        painter_->setClipRect(QRect(r.left, r.top, r.Width(), r.Height()),
                              initialClipping_ ? Qt::IntersectClip : Qt::ReplaceClip);
    }
}

} // namespace platform::qt
