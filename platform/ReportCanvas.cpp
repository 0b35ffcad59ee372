/*
 * Turns drawing calls into recorded operations instead of painting. Each shape method takes from
 * Make an operation holding the current pen, brush and font, adds its geometry and hands it
 * through Add to the report's Record. Since an operation carries its own copy of that state,
 * changing the canvas's pen later leaves recorded shapes alone. Texts bypass Make and are recorded
 * as TextItem, placed by their baseline.
 */
#include "platform/ReportCanvas.h"

#include "platform/Numbers.h"
#include "platform/Report.h"

#include <cmath>
#include <numbers>

namespace platform {

Operation ReportCanvas::Make(OperationKind kind) const {
    Operation op;
    op.kind = kind;
    op.pen = pen;
    // Colours are mapped in the copy only; the canvas's own pen keeps the colour its user set, so
    // mapping never happens twice.
    op.pen.color = report_.Ink(pen.color);
    op.brush = brush;
    op.brush.color = report_.Ink(brush.color);
    op.font = report_.InkFont(font);
    return op;
}

void ReportCanvas::Add(Operation op) {
    report_.Record(std::move(op));
}

void ReportCanvas::DrawLine(Point from, Point to) {
    Operation op = Make(OperationKind::Line);
    op.points = {from, to};
    Add(std::move(op));
}

void ReportCanvas::Rectangle(const Rect& r) {
    Operation op = Make(OperationKind::Rectangle);
    op.rect = r;
    Add(std::move(op));
}

void ReportCanvas::FillRect(const Rect& r) {
    Operation op = Make(OperationKind::FillRect);
    op.rect = r;
    Add(std::move(op));
}

void ReportCanvas::Ellipse(const Rect& box) {
    Operation op = Make(OperationKind::Ellipse);
    op.rect = box;
    Add(std::move(op));
}

void ReportCanvas::Arc(const Rect& box, Point start, Point end) {
    Operation op = Make(OperationKind::Arc);
    op.rect = box;
    op.points = {start, end};
    Add(std::move(op));
}

void ReportCanvas::Chord(const Rect& box, Point start, Point end) {
    Operation op = Make(OperationKind::Chord);
    op.rect = box;
    op.points = {start, end};
    Add(std::move(op));
}

void ReportCanvas::Pie(const Rect& box, Point start, Point end) {
    Operation op = Make(OperationKind::Pie);
    op.rect = box;
    op.points = {start, end};
    Add(std::move(op));
}

void ReportCanvas::Polygon(std::span<const Point> points) {
    Operation op = Make(OperationKind::Polygon);
    // The span only borrows the caller's points, so the operation takes its own copy.
    op.points.assign(points.begin(), points.end());
    Add(std::move(op));
}

void ReportCanvas::Polyline(std::span<const Point> points) {
    Operation op = Make(OperationKind::Polyline);
    op.points.assign(points.begin(), points.end());
    Add(std::move(op));
}

void ReportCanvas::PolyBezier(std::span<const Point> points) {
    Operation op = Make(OperationKind::PolyBezier);
    op.points.assign(points.begin(), points.end());
    Add(std::move(op));
}

Size ReportCanvas::TextExtent(std::string_view text) const {
    const FontExtents e = report_.Metrics().Extents(font);
    // Height leaves out the gap between lines: with the fixed metrics a 12-point text is 40 + 10 =
    // 50 dots high, though its lines are 60 apart.
    return {RoundTo<int>(report_.Metrics().TextWidth(font, text)),
            RoundTo<int>(e.ascent + e.descent)};
}

// The text's cell has its top-left corner at p; the baseline starts one ascent below it,
// turned with the text.
void ReportCanvas::DrawText(Point p, std::string_view text) {
    const FontExtents e = report_.Metrics().Extents(font);
    // Rotation is in tenths of a degree, so whole turns such as 3600 or -3600 count as unrotated.
    if (brush.style == BrushStyle::Solid && font.rotation % 3600 == 0) {
        const Size s = TextExtent(text);
        Operation fill = Make(OperationKind::FillRect);
        fill.rect = {p.x, p.y, p.x + s.width, p.y + s.height};
        // Recorded before the text, or the fill would cover it on replay.
        Add(std::move(fill));
    }
    // Tenths of a degree to radians. At rotation 0 the baseline starts straight below p; at 900
    // the sine is 1 and the cosine 0, so it starts one ascent to the right.
    const double angle = font.rotation / 10.0 * std::numbers::pi / 180;
    TextItem item;
    item.origin = {p.x + RoundTo<int>(e.ascent * std::sin(angle)),
                   p.y + RoundTo<int>(e.ascent * std::cos(angle))};
    item.text = text;
    item.font = report_.InkFont(font);
    report_.Record(std::move(item));
}

void ReportCanvas::FloodFill(Point p, Color color, FillStyle style) {
    Operation op = Make(OperationKind::FloodFill);
    op.points = {p};
    // Make maps only the pen, brush and font colours, so a colour passed as an argument is mapped
    // here.
    op.color = report_.Ink(color);
    op.fillStyle = style;
    Add(std::move(op));
}

void ReportCanvas::SetPixel(Point p, Color color) {
    Operation op = Make(OperationKind::SetPixel);
    op.points = {p};
    op.color = report_.Ink(color);
    Add(std::move(op));
}

void ReportCanvas::ApplyClip(const std::optional<Rect>& clip) {
    if (clip) {
        Operation op = Make(OperationKind::SetClip);
        op.rect = *clip;
        Add(std::move(op));
    } else {
        // Clip changes sit among the drawings, so their place in the sequence decides which items
        // they affect.
        Add(Make(OperationKind::ResetClip));
    }
}

Size ReportCanvas::DeviceSize() const {
    // An empty page borrows the landscape swap of ReportPage::DeviceSize, so both sizes follow one
    // rule.
    ReportPage page;
    page.paper = report_.Paper();
    page.orientation = report_.PageOrientation();
    return page.DeviceSize();
}

} // namespace platform
