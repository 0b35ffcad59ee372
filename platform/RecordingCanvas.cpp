/*
 * Records drawing calls as a list of operations and plays such a list back on another canvas. Each
 * drawing method gets a new entry from Add, which stores the current pen, brush and font, and then
 * fills in the fields its kind uses. Replay reads those same fields by kind, so a new kind of
 * operation needs both a recording method and a case in Replay. The order of the list matters,
 * because clip changes are entries among the drawing ones.
 */
#include "platform/RecordingCanvas.h"

#include "platform/Cp1252.h"
#include "platform/Numbers.h"

#include <cmath>

namespace platform {

void Replay(std::span<const Operation> operations, Canvas& target) {
    for (const Operation& op : operations) {
        // Set for each operation, because the entries carry their own tools and do not rely on the
        // one before. After the replay the target keeps the tools of the last operation, and any
        // clip still set.
        target.pen = op.pen;
        target.brush = op.brush;
        target.font = op.font;
        const auto& p = op.points;
        switch (op.kind) {
        case OperationKind::Line:
            // The count is checked before indexing, here and in the other cases that read single
            // points. An entry with the wrong number of points is skipped without notice.
            if (p.size() == 2) target.Line(p[0], p[1]);
            break;
        case OperationKind::Rectangle:
            target.Rectangle(op.rect);
            break;
        case OperationKind::FillRect:
            target.FillRect(op.rect);
            break;
        case OperationKind::Ellipse:
            target.Ellipse(op.rect);
            break;
        case OperationKind::Arc:
            if (p.size() == 2) target.Arc(op.rect, p[0], p[1]);
            break;
        case OperationKind::Chord:
            if (p.size() == 2) target.Chord(op.rect, p[0], p[1]);
            break;
        case OperationKind::Pie:
            if (p.size() == 2) target.Pie(op.rect, p[0], p[1]);
            break;
        case OperationKind::Polygon:
            target.Polygon(p);
            break;
        case OperationKind::Polyline:
            target.Polyline(p);
            break;
        case OperationKind::PolyBezier:
            target.PolyBezier(p);
            break;
        case OperationKind::Text:
            if (p.size() == 1) target.TextOut(p[0], op.text);
            break;
        case OperationKind::FloodFill:
            if (p.size() == 1) target.FloodFill(p[0], op.color, op.fillStyle);
            break;
        case OperationKind::SetPixel:
            if (p.size() == 1) target.SetPixel(p[0], op.color);
            break;
        case OperationKind::SetClip:
            target.SetClipRect(op.rect);
            break;
        case OperationKind::ResetClip:
            target.ResetClip();
            break;
        }
    }
}

// Returns the new entry for the caller to complete. Each caller does so before another Add, so no
// reference has to outlast the growth of operations_.
Operation& RecordingCanvas::Add(OperationKind kind) {
    Operation& op = operations_.emplace_back();
    op.kind = kind;
    op.pen = pen;
    op.brush = brush;
    op.font = font;
    return op;
}

void RecordingCanvas::DrawLine(Point from, Point to) {
    Add(OperationKind::Line).points = {from, to};
}

void RecordingCanvas::Rectangle(const Rect& r) {
    Add(OperationKind::Rectangle).rect = r;
}

void RecordingCanvas::FillRect(const Rect& r) {
    Add(OperationKind::FillRect).rect = r;
}

void RecordingCanvas::Ellipse(const Rect& box) {
    Add(OperationKind::Ellipse).rect = box;
}

void RecordingCanvas::Arc(const Rect& box, Point start, Point end) {
    Operation& op = Add(OperationKind::Arc);
    op.rect = box;
    op.points = {start, end};
}

void RecordingCanvas::Chord(const Rect& box, Point start, Point end) {
    Operation& op = Add(OperationKind::Chord);
    op.rect = box;
    op.points = {start, end};
}

void RecordingCanvas::Pie(const Rect& box, Point start, Point end) {
    Operation& op = Add(OperationKind::Pie);
    op.rect = box;
    op.points = {start, end};
}

void RecordingCanvas::Polygon(std::span<const Point> points) {
    // The span does not own its points, so they are copied into the entry and the caller's array
    // may go away before a replay.
    Add(OperationKind::Polygon).points.assign(points.begin(), points.end());
}

void RecordingCanvas::Polyline(std::span<const Point> points) {
    Add(OperationKind::Polyline).points.assign(points.begin(), points.end());
}

void RecordingCanvas::PolyBezier(std::span<const Point> points) {
    Add(OperationKind::PolyBezier).points.assign(points.begin(), points.end());
}

void RecordingCanvas::DrawText(Point p, std::string_view text) {
    Operation& op = Add(OperationKind::Text);
    op.points = {p};
    op.text = text;
}

// Estimates the size from the font size alone, so the result does not depend on the fonts of the
// machine. With size 10, "abcd" is 4 * Round(6.0) = 24 wide and 13 high, from 13.33.
Size RecordingCanvas::TextExtent(std::string_view text) const {
    // The sign of the font size is dropped, so -10 measures the same as 10.
    const double size = std::abs(font.size);
    // Counts decoded characters and not bytes, so an accented letter that takes two bytes in UTF-8
    // widens the text once.
    const auto characters = static_cast<std::int64_t>(DecodeUtf8(text).size());
    // The width of one character is rounded before multiplying: at size 12 it is 7, from 7.2, so
    // ten characters measure 70 and not 72.
    return {ClampTo<int>(characters * Round(size * 0.6)), RoundTo<int>(size * 4 / 3)};
}

void RecordingCanvas::FloodFill(Point p, Color color, FillStyle style) {
    Operation& op = Add(OperationKind::FloodFill);
    op.points = {p};
    op.color = color;
    op.fillStyle = style;
}

void RecordingCanvas::SetPixel(Point p, Color color) {
    Operation& op = Add(OperationKind::SetPixel);
    op.points = {p};
    op.color = color;
}

// An absent clip is recorded as its own ResetClip entry. Without it, a replay would keep the
// earlier rectangle on the operations that follow.
void RecordingCanvas::ApplyClip(const std::optional<Rect>& clip) {
    if (clip)
        Add(OperationKind::SetClip).rect = *clip;
    else
        Add(OperationKind::ResetClip);
}

} // namespace platform
