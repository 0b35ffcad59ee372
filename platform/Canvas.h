#pragma once
// The drawing surface that schematics, vector drawings and report pages paint on.
//
// Coordinates are whole device pixels, y growing downwards. Rectangles exclude their right and
// bottom edges, and a line leaves its last pixel undrawn, so shapes that share an edge or a
// corner meet without overlap (which keeps xor drawing reversible). Colours, pen, brush and font
// values keep the numbers the program's files store: colours are 0x00BBGGRR and the styles and
// modes are stored as the ordinals of the enumerations below.
//
// The current pen, brush and font are plain public values, read by every drawing operation:
//     canvas.pen.color = clRed;
//     canvas.brush.style = BrushStyle::Clear;
// Operations on many points take a span, so a polyline costs one call whatever its length.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// 0x00BBGGRR: red in the low byte. The high byte is not used.
using Color = std::uint32_t;

constexpr Color RgbColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<Color>(r) | static_cast<Color>(g) << 8 | static_cast<Color>(b) << 16;
}
constexpr std::uint8_t RedOf(Color c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GreenOf(Color c) {
    return static_cast<std::uint8_t>(c >> 8 & 0xFF);
}
constexpr std::uint8_t BlueOf(Color c) {
    return static_cast<std::uint8_t>(c >> 16 & 0xFF);
}

inline constexpr Color clBlack = 0x000000;
inline constexpr Color clMaroon = 0x000080;
inline constexpr Color clGreen = 0x008000;
inline constexpr Color clOlive = 0x008080;
inline constexpr Color clNavy = 0x800000;
inline constexpr Color clPurple = 0x800080;
inline constexpr Color clTeal = 0x808000;
inline constexpr Color clGray = 0x808080;
inline constexpr Color clSilver = 0xC0C0C0;
inline constexpr Color clRed = 0x0000FF;
inline constexpr Color clLime = 0x00FF00;
inline constexpr Color clYellow = 0x00FFFF;
inline constexpr Color clBlue = 0xFF0000;
inline constexpr Color clFuchsia = 0xFF00FF;
inline constexpr Color clAqua = 0xFFFF00;
inline constexpr Color clWhite = 0xFFFFFF;

// What a pixel read gives where the surface has no readable pixel.
inline constexpr Color kInvalidColor = 0xFFFFFFFF;

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Left and top inside, right and bottom outside.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class PenStyle : std::uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

// How the pen and brush combine with the pixels already there (P pen or brush, D destination).
enum class PenMode : std::uint8_t {
    Black,       // 0
    White,       // 1
    Nop,         // D
    Not,         // ~D
    Copy,        // P
    NotCopy,     // ~P
    MergePenNot, // P | ~D
    MaskPenNot,  // P & ~D
    MergeNotPen, // ~P | D
    MaskNotPen,  // ~P & D
    Merge,       // P | D
    NotMerge,    // ~(P | D)
    Mask,        // P & D
    NotMask,     // ~(P & D)
    Xor,         // P ^ D
    NotXor,      // ~(P ^ D)
};

enum class BrushStyle : std::uint8_t {
    Solid,
    Clear,
    Horizontal,
    Vertical,
    FDiagonal, // lines falling from left to right
    BDiagonal, // lines rising from left to right
    Cross,
    DiagCross,
};

// Surface: fill the area of the given colour around the point. Border: fill outwards from the
// point up to pixels of the given colour.
enum class FillStyle : std::uint8_t { Surface, Border };

// Width in pixels; 0 draws as 1. Dashed and dotted styles apply to pens of width 1 only: wider
// ones draw solid. An inside-frame pen keeps the outline of rectangles, ellipses and their
// arcs within the bounding box.
struct Pen {
    Color color = clBlack;
    int width = 1;
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
    friend bool operator==(const Pen&, const Pen&) = default;
};

// Hatched brushes draw their lines in the colour and leave the background as it was.
struct Brush {
    Color color = clWhite;
    BrushStyle style = BrushStyle::Solid;
    friend bool operator==(const Brush&, const Brush&) = default;
};

// Size in points at 96 dots per inch (a size of 12 is 16 pixels on a 96-dpi surface); rotation
// in tenths of a degree, counter-clockwise on the screen.
struct Font {
    std::string name = "Arial";
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    Color color = clBlack;
    int rotation = 0;
    friend bool operator==(const Font&, const Font&) = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    Pen pen;
    Brush brush;
    Font font;

    // The pen position: where LineTo starts.
    Point PenPos() const { return position_; }
    void MoveTo(Point p) { position_ = p; }
    // Draws with the pen from the pen position to p, which becomes the pen position.
    void LineTo(Point p) {
        DrawLine(position_, p);
        position_ = p;
    }
    // MoveTo(from), then LineTo(to).
    void Line(Point from, Point to) {
        MoveTo(from);
        LineTo(to);
    }
    // Line(ends[0], ends[1]), Line(ends[2], ends[3]), ... in one call (an odd last point is
    // ignored): surfaces that can draw many lines at once do so.
    void Lines(std::span<const Point> ends) {
        const std::size_t n = ends.size() / 2 * 2;
        if (n == 0) return;
        DrawLines(ends.first(n));
        position_ = ends[n - 1];
    }

    // Closed figures are outlined with the pen and filled with the brush. With a clear pen
    // they cover one pixel less on the right and at the bottom.
    virtual void Rectangle(const Rect& r) = 0;
    // Fills with the brush, no outline, whatever the pen mode.
    virtual void FillRect(const Rect& r) = 0;
    virtual void Ellipse(const Rect& box) = 0;
    // The part of the ellipse in the box that runs counter-clockwise from where the ray from its
    // centre through start meets it to where the ray through end does; when the two rays
    // coincide, the whole ellipse. A chord closes the arc with a straight line and a pie with
    // two radii; both are filled.
    virtual void Arc(const Rect& box, Point start, Point end) = 0;
    virtual void Chord(const Rect& box, Point start, Point end) = 0;
    virtual void Pie(const Rect& box, Point start, Point end) = 0;
    // Closed and filled (even-odd rule).
    virtual void Polygon(std::span<const Point> points) = 0;
    virtual void Polyline(std::span<const Point> points) = 0;
    // Cubic Bézier segments: the start point, then two control points and an end point per
    // segment. Any count other than 3n + 1 (n >= 1) draws nothing.
    virtual void PolyBezier(std::span<const Point> points) = 0;

    // Writes text in the font with the top-left corner of its cell at p (the text turns about p
    // by the font's rotation). With a solid brush the cell is first filled with the brush colour;
    // otherwise the background shows through. The pen position moves to (p.x + text width, p.y).
    // The pen mode does not apply to text.
    void TextOut(Point p, std::string_view text) {
        DrawText(p, text);
        position_ = {p.x + TextExtent(text).width, p.y};
    }
    // Size of the text's cell in the current font, unrotated.
    virtual Size TextExtent(std::string_view text) const = 0;
    int TextWidth(std::string_view text) const { return TextExtent(text).width; }
    int TextHeight(std::string_view text) const { return TextExtent(text).height; }

    // Fills with the brush around p (see FillStyle). Nothing happens when the pixel at p already
    // stops the fill, or on surfaces without readable pixels.
    virtual void FloodFill(Point p, Color color, FillStyle style) = 0;
    virtual void SetPixel(Point p, Color color) = 0;
    // kInvalidColor outside the surface or its clip, and on surfaces without readable pixels.
    virtual Color GetPixel(Point p) const = 0;

    // Limits drawing to r (within the surface) until the next SetClipRect or ResetClip.
    void SetClipRect(const Rect& r) {
        clip_ = r;
        ApplyClip(clip_);
    }
    void ResetClip() {
        clip_.reset();
        ApplyClip(clip_);
    }
    // The clip rectangle, or the whole surface when there is none.
    Rect ClipRect() const {
        if (clip_) return *clip_;
        const Size s = DeviceSize();
        return {0, 0, s.width, s.height};
    }

    // Width and height of the surface in pixels.
    virtual Size DeviceSize() const = 0;

protected:
    virtual void DrawLine(Point from, Point to) = 0;
    // Pairs of end points; the default draws them one by one.
    virtual void DrawLines(std::span<const Point> ends) {
        for (std::size_t i = 0; i + 1 < ends.size(); i += 2) DrawLine(ends[i], ends[i + 1]);
    }
    virtual void DrawText(Point p, std::string_view text) = 0;
    virtual void ApplyClip(const std::optional<Rect>& clip) = 0;

private:
    Point position_;
    std::optional<Rect> clip_;
};

} // namespace platform
