#pragma once
// A canvas that keeps a list of what is drawn on it instead of pixels.
//
// Tests assert on the list; report pages are kept as such lists and replayed onto a printer or
// a preview. Each operation carries the pen, brush and font it was drawn with, so a replay
// reproduces it on any other canvas.
//
// Text metrics are fixed, so that layouts computed on a recording are the same everywhere:
//     width  = characters x Round(|font size| x 0.6)
//     height = Round(|font size| x 4 / 3)       (the font's height in pixels at 96 dpi)
// Characters are counted as code points of the UTF-8 text; style and rotation do not change
// the extent. A recording has no pixels: GetPixel gives kInvalidColor.

#include "platform/Canvas.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class OperationKind : std::uint8_t {
    Line, // LineTo (MoveTo alone draws nothing and is not recorded)
    Rectangle,
    FillRect,
    Ellipse,
    Arc,
    Chord,
    Pie,
    Polygon,
    Polyline,
    PolyBezier,
    Text,
    FloodFill,
    SetPixel,
    SetClip,
    ResetClip,
};

struct Operation {
    OperationKind kind = OperationKind::Line;
    // Rectangle, FillRect, Ellipse, Arc, Chord, Pie and SetClip.
    Rect rect;
    // Line: from, to. Arc, Chord, Pie: start, end. Polygon, Polyline, PolyBezier: the vertices.
    // Text, FloodFill, SetPixel: the point.
    std::vector<Point> points;
    std::string text;
    // FloodFill and SetPixel.
    Color color = 0;
    FillStyle fillStyle = FillStyle::Surface;
    // The canvas state when the operation was drawn.
    Pen pen;
    Brush brush;
    Font font;
    friend bool operator==(const Operation&, const Operation&) = default;
};

// Draws the operations on the target in order, each with its recorded pen, brush and font.
// The target keeps the state of the last operation afterwards.
void Replay(std::span<const Operation> operations, Canvas& target);

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(Size device = {}) : device_(device) {}

    const std::vector<Operation>& Operations() const { return operations_; }
    std::vector<Operation> TakeOperations() { return std::exchange(operations_, {}); }
    void Clear() { operations_.clear(); }
    void ReplayOnto(Canvas& target) const { Replay(operations_, target); }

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
    Color GetPixel(Point) const override { return kInvalidColor; }
    Size DeviceSize() const override { return device_; }

protected:
    void DrawLine(Point from, Point to) override;
    void DrawText(Point p, std::string_view text) override;
    void ApplyClip(const std::optional<Rect>& clip) override;

private:
    Operation& Add(OperationKind kind);

    Size device_;
    std::vector<Operation> operations_;
};

} // namespace platform
