#include "platform/FastRaster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Quotients rounded down and up, for a positive divisor.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return -FloorDiv(-a, b);
}

constexpr std::int64_t kOne = 65536; // 1.0 in the 16.16 steps of a line

// Directions of a line along its longer axis, in the raster engine's terms: a polyline that
// turns back along the same axis takes the vertex where it turns.
enum Direction : int {
    None = 0,
    Down = 1,
    Up = 2,
    Right = 4,
    Left = 8,
};

Direction DirectionOf(Point a, Point b) {
    const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
    if (dx == 0 && dy == 0) return None;
    if (std::llabs(dx) < std::llabs(dy)) return dy > 0 ? Down : Up;
    return dx > 0 ? Right : Left;
}

bool Opposite(Direction before, Direction after) {
    return (before == Down && after == Up) || (before == Up && after == Down) ||
           (before == Right && after == Left) || (before == Left && after == Right);
}

// The ellipse box that the canvas strokes: one pixel less than the box on the right and at the
// bottom, as the QPainter canvas takes it.
struct StrokeBox {
    double left, top, width, height;
};

StrokeBox StrokeBoxOf(const Rect& box) {
    const int l = std::min(box.left, box.right), r = std::max(box.left, box.right);
    const int t = std::min(box.top, box.bottom), b = std::max(box.top, box.bottom);
    return {static_cast<double>(l), static_cast<double>(t), std::max(r - l - 1, 0) * 1.0,
            std::max(b - t - 1, 0) * 1.0};
}

// The angle in radians, counter-clockwise, of the ellipse's own parameter where the ray from
// the centre of the box through p meets it.
double EllipseAngle(const StrokeBox& s, Point p) {
    const double dx = p.x - (s.left + s.width / 2);
    const double dy = (s.top + s.height / 2) - p.y;
    return std::atan2(dy * s.width, dx * s.height);
}

// The arc's start and sweep, as the canvas measures them: the whole ellipse when the two rays
// coincide.
void Sweep(const StrokeBox& s, Point start, Point end, double& from, double& span) {
    constexpr double turn = 2 * std::numbers::pi;
    from = EllipseAngle(s, start);
    span = std::fmod(EllipseAngle(s, end) - from + 2 * turn, turn);
    if (span <= 1e-9 * turn / 360) span = turn;
}

// A polyline turning back along the axis of its last line takes the vertex where it turns: the
// new line, drawn from its larger end down, keeps that end.
bool TakesVertex(Direction last, Direction d) {
    return Opposite(last, d) && (d == Up || d == Left);
}

// The steps of a line: pixel k (first <= k < until) lies at u0 + k along the longer axis and at
// v >> 16 across it, v = start + k * step.
struct Steps {
    bool steep;
    std::int64_t u0, first, until, v, step;
};

// The pixels of the line from a to b that lie in `area`: along the longer axis u from the
// smaller end up to the larger one, which is left out unless `withEnd`; the other coordinate v
// in the raster engine's 16.16 steps, truncated, starting half a step on when v grows. False
// when none lies there.
bool StepsOf(Point a, Point b, bool withEnd, const Rect& area, Steps& s) {
    const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
    if ((dx == 0 && dy == 0) || area.left >= area.right || area.top >= area.bottom) return false;
    s.steep = std::llabs(dx) < std::llabs(dy);
    std::int64_t u0 = s.steep ? a.y : a.x, v0 = s.steep ? a.x : a.y;
    std::int64_t u1 = s.steep ? b.y : b.x, v1 = s.steep ? b.x : b.y;
    if (u0 > u1) {
        std::swap(u0, u1);
        std::swap(v0, v1);
    }
    const std::int64_t du = u1 - u0;
    const std::int64_t step = (v1 - v0) * kOne / du;
    const std::int64_t start = v0 * kOne + (step > 0 ? step / 2 : 0);
    const std::int64_t uMin = s.steep ? area.top : area.left;
    const std::int64_t uMax = s.steep ? area.bottom : area.right;
    const std::int64_t vMin = std::int64_t{s.steep ? area.left : area.top} * kOne;
    const std::int64_t vMax = std::int64_t{s.steep ? area.right : area.bottom} * kOne;
    // Steps whose pixel lies in the area on both axes.
    std::int64_t first = std::max<std::int64_t>(0, uMin - u0);
    std::int64_t until = std::min(du + (withEnd ? 1 : 0), uMax - u0);
    if (step > 0) {
        first = std::max(first, CeilDiv(vMin - start, step));
        until = std::min(until, CeilDiv(vMax - start, step));
    } else if (step < 0) {
        first = std::max(first, FloorDiv(start - vMax, -step) + 1);
        until = std::min(until, FloorDiv(start - vMin, -step) + 1);
    } else if (start < vMin || start >= vMax) {
        return false;
    }
    if (first >= until) return false;
    s.u0 = u0;
    s.first = first;
    s.until = until;
    s.step = step;
    s.v = start + first * step;
    return true;
}

// Calls f(x, y) on the pixels of the line from a to b that lie in `area`.
template <typename F> void WalkLine(Point a, Point b, bool withEnd, const Rect& area, F&& f) {
    Steps s;
    if (!StepsOf(a, b, withEnd, area, s)) return;
    std::int64_t v = s.v;
    if (s.steep)
        for (std::int64_t k = s.first; k < s.until; ++k, v += s.step) f(v >> 16, s.u0 + k);
    else
        for (std::int64_t k = s.first; k < s.until; ++k, v += s.step) f(s.u0 + k, v >> 16);
}

// The lines of a polyline, each by line(a, b, withEnd). A curve takes every vertex too, by
// pixel(x, y) when it lies in `area`, so that no pixel is missing where it turns from one axis
// to the other; a polyline only those where it turns back.
template <typename L, typename P>
void WalkPolyline(std::span<const Point> points, bool closed, bool curve, const Rect& area,
                  L&& line, P&& pixel) {
    const std::size_t n = points.size();
    if (n < 2) return;
    const std::size_t sides = closed ? n : n - 1;
    Direction last = closed ? DirectionOf(points[n - 1], points[0]) : None;
    for (std::size_t i = 0; i < sides; ++i) {
        const Point a = points[i], b = points[(i + 1) % n];
        const Direction d = DirectionOf(a, b);
        if (d == None) continue;
        // A line's pixels lie in the rows between its ends.
        if (std::max(a.y, b.y) >= area.top && std::min(a.y, b.y) < area.bottom)
            line(a, b, TakesVertex(last, d));
        if (curve && (i > 0 || closed) && area.Contains(a)) pixel(a.x, a.y);
        last = d;
    }
}

} // namespace

FastRaster::FastRaster(std::uint32_t* bits, std::ptrdiff_t stride, int width, int height)
    : bits_(bits), stride_(stride), width_(std::max(width, 0)),
      height_(std::max(height, 0)), clip_{0, 0, width_, height_} {}

void FastRaster::SetClip(const Rect& r) {
    clip_.left = std::clamp(std::min(r.left, r.right), 0, width_);
    clip_.right = std::clamp(std::max(r.left, r.right), 0, width_);
    clip_.top = std::clamp(std::min(r.top, r.bottom), 0, height_);
    clip_.bottom = std::clamp(std::max(r.top, r.bottom), 0, height_);
}

void FastRaster::SetPixel(Point p, std::uint32_t word) {
    if (clip_.Contains(p)) bits_[p.y * stride_ + p.x] = word;
}

void FastRaster::FillRect(const Rect& r, std::uint32_t word) {
    const int top = std::max(std::min(r.top, r.bottom), clip_.top);
    const int bottom = std::min(std::max(r.top, r.bottom), clip_.bottom);
    const int left = std::min(r.left, r.right), right = std::max(r.left, r.right);
    for (int y = top; y < bottom; ++y) Span(y, left, right, word);
}

void FastRaster::Line(Point a, Point b, std::uint32_t word) {
    DrawLine(a, b, false, word);
}

// WalkLine writing the word, a row pointer in hand.
void FastRaster::DrawLine(Point a, Point b, bool withEnd, std::uint32_t word) {
    Steps s;
    if (!StepsOf(a, b, withEnd, clip_, s)) return;
    std::int64_t v = s.v;
    if (s.steep) {
        std::uint32_t* row = bits_ + (s.u0 + s.first) * stride_;
        for (std::int64_t k = s.first; k < s.until; ++k, v += s.step, row += stride_)
            row[v >> 16] = word;
        return;
    }
    std::int64_t y = v >> 16;
    std::uint32_t* row = bits_ + y * stride_ + s.u0;
    for (std::int64_t k = s.first; k < s.until; ++k, v += s.step) {
        const std::int64_t ny = v >> 16;
        row += (ny - y) * stride_;
        y = ny;
        row[k] = word;
    }
}

void FastRaster::Lines(std::span<const Point> ends, std::uint32_t word) {
    // One call draws its lines as one pen path: a line that runs back along the axis of the one
    // before takes its first end, as a polyline's vertex.
    Direction last = None;
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
        const Point a = ends[i], b = ends[i + 1];
        const Direction d = DirectionOf(a, b);
        if (d == None) continue;
        if (std::max(a.y, b.y) >= clip_.top && std::min(a.y, b.y) < clip_.bottom)
            DrawLine(a, b, TakesVertex(last, d), word);
        last = d;
    }
}

void FastRaster::Polyline(std::span<const Point> points, bool closed, std::uint32_t word) {
    DrawPolyline(points, closed, false, word);
}

void FastRaster::DrawPolyline(std::span<const Point> points, bool closed, bool curve,
                              std::uint32_t word) {
    WalkPolyline(
        points, closed, curve, clip_,
        [&](Point a, Point b, bool withEnd) { DrawLine(a, b, withEnd, word); },
        [&](std::int64_t x, std::int64_t y) { At(x, y) = word; });
}

void FastRaster::Span(int y, int x0, int x1, std::uint32_t word) {
    if (y < clip_.top || y >= clip_.bottom) return;
    x0 = std::max(x0, clip_.left);
    x1 = std::min(x1, clip_.right);
    if (x0 < x1) std::fill(bits_ + y * stride_ + x0, bits_ + y * stride_ + x1, word);
}

void FastRaster::FillPolygon(std::span<const Point> points, std::uint32_t word) {
    whole_.resize(points.size());
    std::transform(points.begin(), points.end(), whole_.begin(), [](Point p) {
        return PointF{static_cast<double>(p.x), static_cast<double>(p.y)};
    });
    FillPolygon(whole_, word);
}

// Rows by pixel centre: the edges that cross it, sorted, bound the spans of pixels whose
// centres lie between the first and second, the third and fourth, and so on.
void FastRaster::FillPolygon(std::span<const PointF> points, std::uint32_t word) {
    const std::size_t n = points.size();
    if (n < 3 || clip_.left >= clip_.right || clip_.top >= clip_.bottom) return;
    edges_.clear();
    double top0 = 0, bottom0 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        PointF a = points[i], b = points[(i + 1) % n];
        if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) continue;
        if (a.y > b.y) std::swap(a, b);
        const double slope = (b.x - a.x) / (b.y - a.y);
        edges_.push_back({a.y, b.y, a.x, slope});
        if (edges_.size() == 1) {
            top0 = a.y;
            bottom0 = b.y;
        } else {
            top0 = std::min(top0, a.y);
            bottom0 = std::max(bottom0, b.y);
        }
    }
    if (edges_.empty()) return;
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& p, const Edge& q) { return p.top < q.top; });
    // Rows whose centre y + 0.5 lies in [top0, bottom0).
    const double firstRow = std::max<double>(std::ceil(top0 - 0.5), clip_.top);
    const double endRow = std::min<double>(std::ceil(bottom0 - 0.5), clip_.bottom);
    if (firstRow >= endRow) return;
    active_.clear();
    std::size_t next = 0;
    for (int y = static_cast<int>(firstRow); y < static_cast<int>(endRow); ++y) {
        const double sy = y + 0.5;
        while (next < edges_.size() && edges_[next].top <= sy) active_.push_back(next++);
        std::erase_if(active_, [&](std::size_t i) { return edges_[i].bottom <= sy; });
        crossings_.clear();
        for (std::size_t i : active_) {
            const Edge& e = edges_[i];
            crossings_.push_back(e.x + (sy - e.top) * e.slope);
        }
        std::sort(crossings_.begin(), crossings_.end());
        for (std::size_t k = 0; k + 1 < crossings_.size(); k += 2) {
            const double x0 = std::floor(crossings_[k] - 0.5) + 1;
            const double x1 = std::floor(crossings_[k + 1] - 0.5) + 1;
            const double l = std::max<double>(x0, clip_.left);
            const double r = std::min<double>(x1, clip_.right);
            if (l < r) Span(y, static_cast<int>(l), static_cast<int>(r), word);
        }
    }
}

// A side spanning the angle t lies r (1 - cos(t / 2)), about r t^2 / 8, from the curve: a
// quarter of a pixel for t = sqrt(2 / r).
int FastRaster::Sides(double r) {
    if (!(r > 0.25)) return 8;
    return std::clamp(static_cast<int>(std::ceil(2 * std::numbers::pi * std::sqrt(r / 2))), 8,
                      4096);
}

bool FastRaster::EllipseFits(const Rect& box) {
    const std::int64_t w = std::llabs(std::int64_t{box.right} - box.left);
    const std::int64_t h = std::llabs(std::int64_t{box.bottom} - box.top);
    // Huge ellipses would need too many sides.
    return w >= 4 && h >= 4 && w <= 4096 && h <= 4096;
}

void FastRaster::ArcPoints(const Rect& box, double from, double span) {
    const StrokeBox b = StrokeBoxOf(box);
    const bool full = span >= 2 * std::numbers::pi;
    // The raster engine draws a small whole ellipse a little inside the box's path: the points
    // come in by up to a quarter of a pixel, less as the ellipse grows.
    const double dentro =
        full ? std::min(0.25, 0.6 / std::max(std::max(b.width, b.height) / 2, 0.5)) : 0;
    const double rx = b.width / 2 - dentro, ry = b.height / 2 - dentro;
    const double cx = b.left + b.width / 2, cy = b.top + b.height / 2;
    const int sides = Sides(std::max(rx, ry));
    const int n =
        full ? sides
             : std::max(2, static_cast<int>(std::ceil(sides * span / (2 * std::numbers::pi))));
    // The points turn by one step each: a rotation, not a sine and a cosine per point. They are
    // rounded to whole pixels.
    const double stepCos = std::cos(span / n), stepSin = std::sin(span / n);
    double c = std::cos(from), s = std::sin(from);
    rounded_.resize(static_cast<std::size_t>(full ? n : n + 1));
    for (Point& p : rounded_) {
        p = {static_cast<int>(std::floor(cx + rx * c + 0.5)),
             static_cast<int>(std::floor(cy - ry * s + 0.5))};
        const double c1 = c * stepCos - s * stepSin;
        s = s * stepCos + c * stepSin;
        c = c1;
    }
}

// The curve is convex: in each row the inside runs between the first and the last pixel of
// its outline, which is drawn over it.
void FastRaster::FillInside(std::uint32_t brush) {
    if (rounded_.empty()) return;
    const auto [alto, basso] = std::minmax_element(rounded_.begin(), rounded_.end(),
                                                   [](Point p, Point q) { return p.y < q.y; });
    const int top = std::max(alto->y, clip_.top);
    const int bottom = std::min(basso->y + 1, clip_.bottom);
    if (top >= bottom) return;
    rowFirst_.assign(static_cast<std::size_t>(bottom - top), INT32_MAX);
    rowLast_.assign(static_cast<std::size_t>(bottom - top), INT32_MIN);
    const Rect rows{INT32_MIN, top, INT32_MAX, bottom};
    auto extend = [&](std::int64_t x, std::int64_t y) {
        const std::size_t i = static_cast<std::size_t>(y - top);
        const int xi = static_cast<int>(std::clamp<std::int64_t>(x, INT32_MIN / 2, INT32_MAX / 2));
        rowFirst_[i] = std::min(rowFirst_[i], xi);
        rowLast_[i] = std::max(rowLast_[i], xi);
    };
    WalkPolyline(
        rounded_, true, true, rows,
        [&](Point a, Point b, bool withEnd) { WalkLine(a, b, withEnd, rows, extend); }, extend);
    for (int y = top; y < bottom; ++y) {
        const std::size_t i = static_cast<std::size_t>(y - top);
        if (rowFirst_[i] < rowLast_[i]) Span(y, rowFirst_[i] + 1, rowLast_[i], brush);
    }
}

void FastRaster::Ellipse(const Rect& box, std::uint32_t pen, bool fill, std::uint32_t brush) {
    ArcPoints(box, 0, 2 * std::numbers::pi);
    if (fill) FillInside(brush);
    DrawPolyline(rounded_, true, true, pen);
}

void FastRaster::Arc(const Rect& box, Point start, Point end, std::uint32_t pen) {
    double from = 0, span = 0;
    Sweep(StrokeBoxOf(box), start, end, from, span);
    ArcPoints(box, from, span);
    DrawPolyline(rounded_, span >= 2 * std::numbers::pi, true, pen);
}

void FastRaster::Chord(const Rect& box, Point start, Point end, std::uint32_t pen, bool fill,
                       std::uint32_t brush) {
    double from = 0, span = 0;
    Sweep(StrokeBoxOf(box), start, end, from, span);
    ArcPoints(box, from, span);
    if (fill) FillInside(brush);
    DrawPolyline(rounded_, true, true, pen);
}

} // namespace platform
