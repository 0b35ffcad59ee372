// The QPainter canvas, drawn on images and checked pixel by pixel where it matters.

#include "platform/qt/QtCanvas.h"

#include <QImage>
#include <QPdfWriter>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using platform::qt::FromQColor;
using platform::qt::QtCanvas;
using platform::qt::ToQColor;

namespace {

// RGB32 has no transparency, so a pixel reads back as exactly the colour painted and the tests can
// compare for equality.
QImage Blank(int width, int height, Color color = clWhite) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(color));
    return image;
}

Color At(const QImage& image, int x, int y) {
    return FromQColor(image.pixelColor(x, y));
}

// Pixels of the colour inside the rectangle.
int Count(const QImage& image, const Rect& r, Color color) {
    // Right and bottom are excluded, as in the canvas's own rectangles: {10, 40, 20, 50} covers 10
    // x 10 = 100 pixels.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += At(image, x, y) == color;
    return n;
}

} // namespace

// The low byte is red and the high one blue: 0x563412 is red 0x12, green 0x34, blue 0x56, which Qt
// writes as #123456.
TEST(QtCanvas, ColoursAreBlueGreenRed) {
    EXPECT_EQ(ToQColor(clGreen), QColor("#008000"));
    EXPECT_EQ(ToQColor(clRed), QColor("#ff0000"));
    EXPECT_EQ(ToQColor(0x563412), QColor("#123456"));
    EXPECT_EQ(FromQColor(QColor("#123456")), 0x563412u);
    EXPECT_EQ(FromQColor(QColor("#008000")), clGreen);

    QImage image = Blank(4, 4);
    {
        // The inner block ends the canvas before the image is examined directly; the tests that
        // follow use the same pattern.
        QtCanvas c(image);
        c.SetPixel({1, 1}, 0x563412);
        EXPECT_EQ(c.GetPixel({1, 1}), 0x563412u);
        EXPECT_EQ(c.GetPixel({0, 0}), clWhite);
        EXPECT_EQ(c.DeviceSize(), (Size{4, 4}));
    }
    EXPECT_EQ(image.pixel(1, 1), qRgb(0x12, 0x34, 0x56));
}

TEST(QtCanvas, LinesLeaveTheirLastPixel) {
    QImage image = Blank(100, 100);
    {
        QtCanvas c(image);
        c.Line({10, 10}, {50, 10});
        // The first line left the pen position at (50, 10) without painting that pixel. This one
        // starts there and paints it, so a chain of lines has no gap and no pixel drawn twice,
        // which matters for the Xor modes.
        c.LineTo({50, 40}); // from the pen position
        c.pen.width = 3;
        c.pen.color = clBlue;
        c.Line({10, 80}, {60, 80});
        c.pen.style = PenStyle::Clear;
        c.Line({10, 90}, {60, 90});
    }
    EXPECT_EQ(At(image, 9, 10), clWhite);
    EXPECT_EQ(At(image, 10, 10), clBlack);
    EXPECT_EQ(At(image, 49, 10), clBlack);
    EXPECT_EQ(At(image, 50, 10), clBlack); // drawn by the second line's first pixel
    EXPECT_EQ(At(image, 50, 39), clBlack);
    EXPECT_EQ(At(image, 50, 40), clWhite);
    EXPECT_EQ(At(image, 51, 20), clWhite);
    EXPECT_EQ(At(image, 30, 11), clWhite);
    // A wide pen is centred on the line.
    for (int y : {79, 80, 81}) EXPECT_EQ(At(image, 30, y), clBlue) << y;
    EXPECT_EQ(At(image, 30, 78), clWhite);
    EXPECT_EQ(At(image, 30, 82), clWhite);
    // A clear pen draws nothing.
    EXPECT_EQ(Count(image, {0, 85, 100, 95}, clWhite), 1000);
}

TEST(QtCanvas, DashedPens) {
    QImage image = Blank(100, 20);
    {
        QtCanvas c(image);
        c.pen.style = PenStyle::Dash;
        c.Line({10, 5}, {90, 5});
        c.pen.style = PenStyle::Dot;
        c.Line({10, 10}, {90, 10});
        c.pen.style = PenStyle::Dash; // a wide pen is solid whatever its style
        c.pen.width = 2;
        c.Line({10, 15}, {90, 15});
    }
    // Dash: 18 pixels on, 6 off.
    EXPECT_EQ(At(image, 10, 5), clBlack);
    // The line starts at x = 10, so the first dash covers 10 to 27, the gap 28 to 33, and the
    // pattern starts again at 34.
    EXPECT_EQ(At(image, 27, 5), clBlack);
    EXPECT_EQ(At(image, 28, 5), clWhite);
    EXPECT_EQ(At(image, 33, 5), clWhite);
    EXPECT_EQ(At(image, 34, 5), clBlack);
    // Dot: 3 on, 3 off.
    EXPECT_EQ(At(image, 12, 10), clBlack);
    // On for 10 to 12, off for 13 to 15, on again from 16.
    EXPECT_EQ(At(image, 13, 10), clWhite);
    EXPECT_EQ(At(image, 16, 10), clBlack);
    // From x = 10 to 88 there are 79 pixels, so a single gap in the wide line would lower the
    // count.
    EXPECT_EQ(Count(image, {10, 15, 89, 16}, clBlack), 79);
}

TEST(QtCanvas, RectanglesAndFills) {
    QImage image = Blank(100, 100);
    {
        QtCanvas c(image);
        c.pen.color = clRed;
        c.brush.color = clBlue;
        c.Rectangle({10, 10, 30, 20});
        c.pen.style = PenStyle::Clear;
        c.Rectangle({40, 10, 60, 20});
        c.brush.color = clGreen;
        c.pen.mode = PenMode::Xor; // FillRect ignores the mode
        c.FillRect({10, 40, 20, 50});
        // Replaces the whole pen, which also puts the mode back to Copy; with the Xor left from
        // above, red on white would come out aqua.
        c.pen = {clRed, 3, PenStyle::InsideFrame, PenMode::Copy};
        c.brush.style = BrushStyle::Clear;
        c.Rectangle({60, 60, 80, 80});
    }
    // Outline on the outer pixels, right and bottom edges excluded, brush inside.
    EXPECT_EQ(At(image, 10, 10), clRed);
    // {10, 10, 30, 20} paints x from 10 to 29 and y from 10 to 19, so this is the last corner
    // pixel of the outline.
    EXPECT_EQ(At(image, 29, 19), clRed);
    EXPECT_EQ(At(image, 30, 20), clWhite);
    EXPECT_EQ(At(image, 30, 15), clWhite);
    EXPECT_EQ(At(image, 20, 15), clBlue);
    // The outline takes one pixel on each side, leaving x from 11 to 28 and y from 11 to 18 for
    // the brush: 18 x 8.
    EXPECT_EQ(Count(image, {11, 11, 29, 19}, clBlue), 18 * 8);
    // Without a pen, one pixel less on the right and at the bottom.
    EXPECT_EQ(At(image, 40, 10), clBlue);
    EXPECT_EQ(At(image, 58, 18), clBlue);
    EXPECT_EQ(At(image, 59, 15), clWhite);
    EXPECT_EQ(At(image, 50, 19), clWhite);
    // FillRect covers the whole rectangle.
    EXPECT_EQ(Count(image, {10, 40, 20, 50}, clGreen), 100);
    // One pixel wider all round and still 100, so the fill did not spill over its edges.
    EXPECT_EQ(Count(image, {9, 39, 21, 51}, clGreen), 100);
    // An inside-frame pen stays within the box; a clear brush leaves the inside alone.
    EXPECT_EQ(At(image, 60, 70), clRed);
    // The pen's three pixels on the left are 60, 61 and 62, all inside the box; a centred pen
    // would have reached 59.
    EXPECT_EQ(At(image, 62, 70), clRed);
    EXPECT_EQ(At(image, 79, 70), clRed);
    EXPECT_EQ(At(image, 59, 70), clWhite);
    EXPECT_EQ(At(image, 80, 70), clWhite);
    EXPECT_EQ(At(image, 70, 70), clWhite);
}

TEST(QtCanvas, HatchedBrushesKeepTheBackground) {
    QImage image = Blank(64, 64);
    {
        QtCanvas c(image);
        c.pen.style = PenStyle::Clear;
        c.brush = {clRed, BrushStyle::Horizontal};
        c.FillRect({0, 0, 32, 32});
        c.brush.style = BrushStyle::FDiagonal;
        c.FillRect({32, 32, 64, 64});
    }
    const int lines = Count(image, {0, 0, 32, 32}, clRed);
    EXPECT_GT(lines, 0);
    // Red and white together make up the whole square, so the hatch neither blends its edges nor
    // paints a background of its own.
    EXPECT_EQ(lines + Count(image, {0, 0, 32, 32}, clWhite), 32 * 32);
    // Horizontal hatch: whole rows.
    for (int y = 0; y < 32; ++y) {
        const int row = Count(image, {0, y, 32, y + 1}, clRed);
        EXPECT_TRUE(row == 0 || row == 32) << y;
    }
    // Forward diagonal: lines falling from left to right.
    bool falling = false;
    // The bounds keep x + 1 and y + 1 inside the hatched square. A falling line has red at (x, y)
    // and (x + 1, y + 1); asking that (x + 1, y) is not red rules out a solid patch.
    for (int y = 33; y < 63 && !falling; ++y)
        for (int x = 33; x < 63; ++x)
            if (At(image, x, y) == clRed && At(image, x + 1, y + 1) == clRed &&
                At(image, x + 1, y) != clRed)
                falling = true;
    EXPECT_TRUE(falling);
}

TEST(QtCanvas, EllipsesArcsAndPies) {
    QImage image = Blank(200, 100);
    {
        QtCanvas c(image);
        // The two points after the box only give directions from the ellipse's centre. For the box
        // {50, 0, 91, 41} the centre is near (70, 20), so (91, 20) points east and (70, 0) north.
        c.brush.color = clBlue;
        c.Ellipse({0, 0, 41, 41});
        // Counter-clockwise from the east to the north: the upper right quarter.
        c.Arc({50, 0, 91, 41}, {91, 20}, {70, 0});
        c.Pie({100, 0, 141, 41}, {141, 20}, {120, 0});
        // Start and end on one ray: the whole ellipse.
        c.Arc({150, 0, 191, 41}, {191, 20}, {191, 20});
        c.Chord({0, 50, 41, 91}, {41, 70}, {0, 70}); // the upper half
    }
    EXPECT_EQ(At(image, 20, 20), clBlue);
    EXPECT_EQ(At(image, 2, 2), clWhite);
    EXPECT_EQ(At(image, 0, 20), clBlack);

    EXPECT_GT(Count(image, {71, 0, 91, 20}, clBlack), 0);
    EXPECT_EQ(Count(image, {50, 0, 69, 41}, clBlack), 0);
    EXPECT_EQ(Count(image, {50, 22, 91, 41}, clBlack), 0);

    // Three points around the pie's centre, near (120, 20): only the one up and to the right lies
    // in the slice. The others would be blue if the sweep ran clockwise.
    EXPECT_EQ(At(image, 128, 12), clBlue);
    EXPECT_EQ(At(image, 112, 12), clWhite);
    EXPECT_EQ(At(image, 128, 28), clWhite);

    // Both left quarters carry outline, which tells a whole ellipse from an empty arc or a mere
    // dot at the starting ray.
    EXPECT_GT(Count(image, {150, 0, 170, 20}, clBlack), 0);
    EXPECT_GT(Count(image, {150, 21, 170, 41}, clBlack), 0);

    EXPECT_EQ(At(image, 20, 60), clBlue);
    EXPECT_EQ(At(image, 20, 80), clWhite);
}

TEST(QtCanvas, PolygonsPolylinesAndBeziers) {
    QImage image = Blank(100, 100);
    {
        QtCanvas c(image);
        c.brush.color = clLime;
        c.Polygon(std::vector<Point>{{10, 10}, {40, 10}, {40, 40}, {10, 40}});
        c.Polyline(std::vector<Point>{{50, 10}, {90, 10}, {90, 40}});
        // All four control points lie on y = 60, so the curve is a straight row whose pixels can
        // be counted.
        c.PolyBezier(std::vector<Point>{{10, 60}, {20, 60}, {30, 60}, {40, 60}});
        // Not 3n + 1 points: nothing.
        c.PolyBezier(std::vector<Point>{{10, 80}, {20, 80}, {30, 80}, {40, 80}, {50, 80}});
    }
    EXPECT_EQ(At(image, 25, 25), clLime);
    EXPECT_EQ(At(image, 10, 10), clBlack);
    EXPECT_EQ(At(image, 70, 10), clBlack);
    EXPECT_EQ(At(image, 90, 25), clBlack);
    EXPECT_EQ(At(image, 70, 25), clWhite); // a polyline is not filled
    // Counts x from 12 to 37, 26 pixels, staying clear of the curve's two ends.
    EXPECT_EQ(Count(image, {12, 60, 38, 61}, clBlack), 26);
    EXPECT_EQ(Count(image, {0, 75, 100, 85}, clWhite), 1000);
}

// Each raster mode combines pen (and brush) P with destination D bit by bit.
TEST(QtCanvas, PenModesOnImages) {
    // The middle bytes, 0x33 and 0x35, contain all four pairings of a pen bit with a destination
    // bit, so no two of the sixteen modes can give the same result. Xor, for one, gives 0x06
    // there.
    const Color p = RgbColor(0x0F, 0x33, 0x5A);
    const Color d = RgbColor(0xF0, 0x35, 0xA6);
    struct Case {
        PenMode mode;
        Color expected;
    };
    const Case cases[] = {
        {PenMode::Black, 0},
        {PenMode::White, 0xFFFFFF},
        {PenMode::Nop, d},
        {PenMode::Not, ~d},
        {PenMode::Copy, p},
        {PenMode::NotCopy, ~p},
        {PenMode::MergePenNot, p | ~d},
        {PenMode::MaskPenNot, p & ~d},
        {PenMode::MergeNotPen, ~p | d},
        {PenMode::MaskNotPen, ~p & d},
        {PenMode::Merge, p | d},
        {PenMode::NotMerge, ~(p | d)},
        {PenMode::Mask, p & d},
        {PenMode::NotMask, ~(p & d)},
        {PenMode::Xor, p ^ d},
        {PenMode::NotXor, ~(p ^ d)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        QImage image = Blank(20, 20, d);
        {
            QtCanvas c(image);
            ASSERT_TRUE(c.HasRasterModes());
            c.pen = {p, 1, PenStyle::Solid, k.mode};
            // The line tests the mode through the pen alone. The rectangle below has no outline,
            // so it tests the same mode through the brush.
            c.Line({0, 2}, {20, 2});
            c.pen.style = PenStyle::Clear;
            c.brush.color = p;
            c.Rectangle({0, 10, 10, 20});
        }
        // The complement in rows such as ~d also sets the byte above the three colour bytes; the
        // mask drops it, since a pixel has nothing there.
        EXPECT_EQ(At(image, 5, 2), k.expected & 0xFFFFFF);
        EXPECT_EQ(At(image, 5, 15), k.expected & 0xFFFFFF);
        EXPECT_EQ(At(image, 5, 5), d);
    }
}

TEST(QtCanvas, XorTwiceRestoresTheImage) {
    QImage image = Blank(120, 80);
    QImage before;
    {
        QtCanvas c(image);
        c.brush.color = clYellow;
        c.Rectangle({5, 5, 60, 40});
        c.font.name = "Liberation Sans";
        c.font.size = 12;
        c.TextOut({10, 45}, "Caldaia");
        // A deep copy, so that the drawing below cannot change it along with the image.
        before = image.copy();
        for (PenMode mode : {PenMode::Xor, PenMode::NotXor}) {
            c.pen = {clRed, 1, PenStyle::Solid, mode};
            c.brush.style = BrushStyle::Clear;
            // The figures cross one another on purpose. Drawing P twice over D gives P ^ P ^ D = D
            // at a crossing too, and the not-xor cancels out the same way, so the second pass must
            // undo the first.
            for (int pass = 0; pass < 2; ++pass) {
                c.Rectangle({20, 20, 100, 70}); // a rubber band
                c.Line({0, 0}, {119, 79});
                c.Polyline(std::vector<Point>{{0, 79}, {60, 10}, {119, 79}});
                c.Ellipse({30, 10, 90, 60});
                if (pass == 0) {
                    // Drawn once: on white, red xor gives aqua and red not-xor gives red.
                    EXPECT_EQ(c.GetPixel({60, 79 - 10}), mode == PenMode::Xor ? clAqua : clRed);
                    // Without this check the test would also pass if the two modes drew nothing at
                    // all.
                    EXPECT_NE(image, before);
                }
            }
            EXPECT_EQ(image, before);
        }
    }
}

TEST(QtCanvas, FloodFill) {
    QImage image = Blank(100, 60);
    {
        QtCanvas c(image);
        c.brush.style = BrushStyle::Clear;
        c.Rectangle({10, 10, 40, 40}); // black frame
        c.Rectangle({50, 10, 80, 40});
        c.brush = {clRed, BrushStyle::Solid};
        // Border spreads over whatever colour it meets until it reaches black; Surface, used for
        // the second frame, spreads only over pixels of the given colour.
        c.FloodFill({20, 20}, clBlack, FillStyle::Border);
        c.brush.color = clBlue;
        c.FloodFill({60, 20}, clWhite, FillStyle::Surface);
        // Starting on the border colour, or off the surface colour: nothing.
        c.brush.color = clLime;
        // This seed lies on the black frame itself, and the next one is on white while the surface
        // asked for is red, so lime must not appear anywhere.
        c.FloodFill({10, 20}, clBlack, FillStyle::Border);
        c.FloodFill({5, 5}, clRed, FillStyle::Surface);
    }
    EXPECT_EQ(Count(image, {11, 11, 39, 39}, clRed), 28 * 28);
    // The same count over the whole image shows that the fill did not leak out of its frame.
    EXPECT_EQ(Count(image, {0, 0, 100, 60}, clRed), 28 * 28);
    EXPECT_EQ(Count(image, {51, 11, 79, 39}, clBlue), 28 * 28);
    EXPECT_EQ(Count(image, {0, 0, 100, 60}, clBlue), 28 * 28);
    EXPECT_EQ(At(image, 10, 20), clBlack);
    EXPECT_EQ(At(image, 5, 5), clWhite);
    EXPECT_EQ(Count(image, {0, 0, 100, 60}, clLime), 0);
}

TEST(QtCanvas, FloodFillStopsAtTheClipAndNeedsAnImage) {
    QImage image = Blank(50, 50);
    {
        QtCanvas c(image);
        c.brush.color = clGreen;
        c.SetClipRect({10, 10, 30, 20});
        c.FloodFill({15, 15}, clWhite, FillStyle::Surface);
        c.FloodFill({5, 5}, clWhite, FillStyle::Surface); // outside the clip: nothing
        // A pixel outside the clip cannot be read either; the same point gives white once the clip
        // is reset. Further down, x = 50 is invalid because the image ends at 49.
        EXPECT_EQ(c.GetPixel({5, 5}), kInvalidColor);
        c.ResetClip();
        EXPECT_EQ(c.GetPixel({5, 5}), clWhite);
        EXPECT_EQ(c.GetPixel({50, 5}), kInvalidColor);
    }
    // The clip is 20 x 10 and all the white in it is connected, so it fills completely. The equal
    // count inside the clip shows that nothing fell outside.
    EXPECT_EQ(Count(image, {0, 0, 50, 50}, clGreen), 20 * 10);
    EXPECT_EQ(Count(image, {10, 10, 30, 20}, clGreen), 20 * 10);

    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::white);
    {
        QtCanvas c(pixmap);
        c.brush.color = clGreen;
        // A pixmap gives the canvas no pixels to read, so the fill cannot find its area and must
        // leave the pixmap white.
        c.FloodFill({5, 5}, clWhite, FillStyle::Surface);
        EXPECT_EQ(c.GetPixel({5, 5}), kInvalidColor);
    }
    EXPECT_EQ(pixmap.toImage().pixelColor(5, 5), QColor(Qt::white));
}

TEST(QtCanvas, ClipLimitsDrawing) {
    QImage image = Blank(50, 50);
    {
        QtCanvas c(image);
        c.brush.color = clNavy;
        c.SetClipRect({10, 10, 20, 20});
        c.FillRect({0, 0, 50, 50});
        // Single pixels obey the clip as fills do: this one is lost, while the one set after
        // ResetClip appears.
        c.SetPixel({30, 30}, clRed);
        EXPECT_EQ(c.ClipRect(), (Rect{10, 10, 20, 20}));
        c.ResetClip();
        c.SetPixel({40, 40}, clRed);
    }
    EXPECT_EQ(Count(image, {0, 0, 50, 50}, clNavy), 100);
    EXPECT_EQ(At(image, 30, 30), clWhite);
    EXPECT_EQ(At(image, 40, 40), clRed);
}

TEST(QtCanvas, TextExtentFollowsSizeAndLength) {
    QImage image = Blank(10, 10);
    QtCanvas c(image);
    c.font.name = "Liberation Sans";
    // Starting from zero makes the first size prove that its extent is positive; after that, both
    // measures must grow with the size.
    int lastWidth = 0;
    int lastHeight = 0;
    for (double size : {6.0, 8.0, 12.0, 24.0}) {
        c.font.size = size;
        const Size e = c.TextExtent("Collettore");
        EXPECT_GT(e.width, lastWidth) << size;
        EXPECT_GT(e.height, lastHeight) << size;
        lastWidth = e.width;
        lastHeight = e.height;
    }
    // 12 points x 96 / 72 = 16 pixels. The height of the cell may exceed that a little, hence the
    // range up to 20.
    c.font.size = 12; // 16 pixels at 96 dpi
    const Size e = c.TextExtent("Collettore");
    EXPECT_GE(e.height, 16);
    EXPECT_LE(e.height, 20);
    EXPECT_GT(c.TextWidth("Collettore e caldaia"), e.width);
    EXPECT_EQ(c.TextWidth(""), 0);
    c.font.bold = true;
    EXPECT_GT(c.TextWidth("Collettore"), e.width);

    // Sizes are taken at 96 dpi whatever the image's own resolution.
    QImage fine = Blank(10, 10);
    fine.setDotsPerMeterX(11811); // 300 dpi
    fine.setDotsPerMeterY(11811);
    QtCanvas f(fine);
    f.font = c.font;
    // If the image's 300 dpi were used, the same 12 points would be 50 pixels high instead of 16
    // and the extents would differ.
    EXPECT_EQ(f.TextExtent("Collettore"), c.TextExtent("Collettore"));
}

TEST(QtCanvas, TextIsDrawnInItsCell) {
    QImage image = Blank(200, 200);
    Size plain;
    Size opaque;
    {
        QtCanvas c(image);
        c.font.name = "Liberation Sans";
        c.font.size = 12;
        c.font.color = clRed;
        c.brush.style = BrushStyle::Clear;
        plain = c.TextExtent("Mandata");
        c.TextOut({10, 10}, "Mandata");
        // TextOut moves the pen position to the right end of the cell and keeps the top, so a
        // further text could follow on.
        EXPECT_EQ(c.PenPos(), (Point{10 + plain.width, 10}));
        c.brush = {clYellow, BrushStyle::Solid};
        // If the mode did apply, the yellow cell drawn on white would come out blue; the check for
        // yellow at (10, 50) would catch it.
        c.pen.mode = PenMode::Xor; // not for text
        opaque = c.TextExtent("Mandata");
        c.TextOut({10, 50}, "Mandata");
        c.brush.style = BrushStyle::Clear;
        // Rotation is in tenths of a degree, counter-clockwise, so 900 is a quarter turn.
        c.font.rotation = 900; // upwards from the point
        c.TextOut({150, 190}, "Mandata");
    }
    const Rect cell{10, 10, 10 + plain.width, 10 + plain.height};
    EXPECT_GT(Count(image, cell, clRed), 20);
    EXPECT_EQ(Count(image, cell, clRed) + Count(image, cell, clWhite) <
                  cell.Width() * cell.Height(),
              true); // antialiased edges are neither
    EXPECT_EQ(Count(image, {0, 0, 200, 10}, clRed), 0);
    EXPECT_EQ(Count(image, {0, 0, 9, 40}, clRed), 0);
    // A solid brush fills the cell behind the text.
    EXPECT_EQ(At(image, 10, 50), clYellow);
    EXPECT_EQ(At(image, 9, 50), clWhite);
    EXPECT_GT(Count(image, {10, 50, 10 + opaque.width, 50 + opaque.height}, clYellow),
              opaque.width * opaque.height / 2);
    // Rotated by 90 degrees the text runs up from (150, 190) with its cell to the right.
    int red = 0;
    // Looking only below y = 100 leaves out the two upright texts. Any pixel that is not white
    // counts here, blended edges included, and must lie within the turned cell: its height now
    // runs along x and its width along y.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (y > 100 && At(image, x, y) != clWhite) {
                EXPECT_GE(x, 150);
                EXPECT_LE(x, 150 + plain.height);
                EXPECT_LE(y, 190);
                EXPECT_GE(y, 190 - plain.width);
                ++red;
            }
    // Keeps the loop honest: with no text drawn, none of its checks would have run.
    EXPECT_GT(red, 20);
}

TEST(QtCanvas, BorrowedPainterIsLeftAsItWas) {
    QImage image = Blank(20, 20);
    QPainter painter(&image);
    const QPen pen(Qt::green, 4);
    painter.setPen(pen);
    {
        QtCanvas c(painter);
        c.pen.color = clRed;
        c.Line({0, 5}, {20, 5});
        // Left set on purpose, so the canvas's destructor has a clip to undo. It comes after the
        // line, which is why the pixel at (10, 5) is still painted.
        c.SetClipRect({0, 0, 5, 5});
    }
    EXPECT_EQ(painter.pen(), pen);
    EXPECT_FALSE(painter.hasClipping());
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
    painter.end();
    EXPECT_EQ(At(image, 10, 5), clRed);
}

TEST(QtCanvas, DevicesWithoutRasterModes) {
    // Declared first so that it is destroyed last: the canvas and the writer are finished with the
    // file before the directory is removed.
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("page.pdf"));
    QtCanvas c(pdf);
    EXPECT_FALSE(c.HasRasterModes());
    c.pen.mode = PenMode::Xor;
    c.Line({0, 0}, {100, 100}); // drawn as copy
    // A page being written cannot be read back, so even a point on the line just drawn gives the
    // invalid colour.
    EXPECT_EQ(c.GetPixel({0, 0}), kInvalidColor);
    EXPECT_GT(c.DeviceSize().width, 0);
}
