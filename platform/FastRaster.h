#pragma once
// Painting of the common figures straight into 32-bit pixels (0xAARRGGBB words, the memory of an
// RGB32 image), in one solid colour that replaces what is there: one-pixel lines and polylines,
// filled polygons, and the polygons and polylines that stand for ellipses and elliptic arcs.
//
// Lines with whole-pixel ends take the pixels that the QPainter raster engine gives a one-pixel
// flat-capped pen: along the longer axis from the smaller end up to the larger one, which is
// left out. A polyline also takes the vertex where it turns back along the same axis. A polygon
// is filled where the centres of the pixels lie inside it (even-odd rule). Everything is cut to
// the clip without moving a pixel, so a picture painted in bands has no seams.
//
// An ellipse or an arc becomes a polygon of as many sides as its size needs: the sides lie
// within a quarter of a pixel of the curve before their ends are rounded to whole pixels.

#include "platform/Canvas.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class FastRaster {
public:
    struct PointF {
        double x = 0;
        double y = 0;
    };

    // The surface: `width` x `height` pixels, a row every `stride` words from `bits`. Painting
    // is limited to the clip, the whole surface at first.
    FastRaster(std::uint32_t* bits, std::ptrdiff_t stride, int width, int height);

    // The clip, cut to the surface.
    void SetClip(const Rect& r);
    const Rect& Clip() const { return clip_; }

    // The word of a colour of the canvas.
    static constexpr std::uint32_t Word(Color c) {
        return 0xFF000000u | static_cast<std::uint32_t>(RedOf(c)) << 16 |
               static_cast<std::uint32_t>(GreenOf(c)) << 8 | BlueOf(c);
    }

    void SetPixel(Point p, std::uint32_t word);
    // The rectangle, right and bottom edges left out, as Canvas::FillRect.
    void FillRect(const Rect& r, std::uint32_t word);
    // A line of no length draws nothing.
    void Line(Point a, Point b, std::uint32_t word);
    // Pairs of ends, as Line.
    void Lines(std::span<const Point> ends, std::uint32_t word);
    // Closed joins the last point to the first.
    void Polyline(std::span<const Point> points, bool closed, std::uint32_t word);
    void FillPolygon(std::span<const PointF> points, std::uint32_t word);
    void FillPolygon(std::span<const Point> points, std::uint32_t word);

    // Whether the figures below can draw the ellipse of the box: boxes of fewer than four
    // pixels a side are left to the caller.
    static bool EllipseFits(const Rect& box);
    // The ellipse of a canvas box (as Canvas::Ellipse takes it) with a one-pixel pen: the
    // outline in the pen's word over the inside in the brush's when `fill`.
    void Ellipse(const Rect& box, std::uint32_t pen, bool fill, std::uint32_t brush);
    // The arc of the ellipse of the box from the ray through start counter-clockwise to the ray
    // through end (the whole ellipse when they coincide), as Canvas::Arc draws it; a chord
    // closes it with a straight line and fills it.
    void Arc(const Rect& box, Point start, Point end, std::uint32_t pen);
    void Chord(const Rect& box, Point start, Point end, std::uint32_t pen, bool fill,
               std::uint32_t brush);

    // Sides of the polygon that stands for a whole ellipse whose greater radius is r pixels.
    static int Sides(double r);

private:
    std::uint32_t& At(std::int64_t x, std::int64_t y) { return bits_[y * stride_ + x]; }
    void DrawLine(Point a, Point b, bool withEnd, std::uint32_t word);
    void DrawPolyline(std::span<const Point> points, bool closed, bool curve, std::uint32_t word);
    // Pixels x0 to x1 - 1 of row y, within the clip.
    void Span(int y, int x0, int x1, std::uint32_t word);
    // The points of the arc (or of the whole ellipse) in rounded_, rounded to whole pixels.
    void ArcPoints(const Rect& box, double from, double span);
    // The inside of the closed convex outline through the points in rounded_.
    void FillInside(std::uint32_t brush);

    std::uint32_t* bits_;
    std::ptrdiff_t stride_;
    int width_;
    int height_;
    Rect clip_;

    // Work buffers of the figures.
    std::vector<PointF> whole_;
    std::vector<Point> rounded_;
    struct Edge {
        double top, bottom, x, slope; // x at top, dx/dy
    };
    std::vector<Edge> edges_;
    std::vector<std::size_t> active_;
    std::vector<double> crossings_;
    std::vector<int> rowFirst_;
    std::vector<int> rowLast_;
};

} // namespace platform
