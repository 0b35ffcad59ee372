#pragma once
// The canvas of a report page, in device dots: what is drawn on it goes to the report's back
// end, with colours mapped by the report's colour mode. Texts are measured with the report's
// metrics, so a writer that lays out by TextExtent gets the layout of every back end. A text
// drawn with a solid brush gets its cell filled first, as on the screen (unrotated texts only).

#include "platform/Canvas.h"
#include "platform/RecordingCanvas.h"

namespace platform {

class Report;

class ReportCanvas final : public Canvas {
public:
    explicit ReportCanvas(Report& report) : report_(report) {}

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
    Size DeviceSize() const override;

protected:
    void DrawLine(Point from, Point to) override;
    void DrawText(Point p, std::string_view text) override;
    void ApplyClip(const std::optional<Rect>& clip) override;

private:
    Operation Make(OperationKind kind) const;
    void Add(Operation op);

    Report& report_;
};

} // namespace platform
