// The canvas value types and the recording canvas.

#include "platform/Canvas.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

// Checks the colour encoding, the stored enumeration values and the canvas that notes drawing
// calls instead of painting them. A canvas holds its pen, brush, font and pen position as plain
// state; a drawing call adds one operation that carries the state of that moment, so the tests set
// tools, draw, then compare the list by index. The later tests cover text measured by fixed rules,
// the clip rectangle, and replaying one recording onto another canvas to get an equal list.
TEST(Canvas, NamedColoursAreBlueGreenRed) {
    struct Case {
        const char* name;
        Color color;
        std::uint8_t r, g, b;
    };
    const Case cases[] = {
        {"black", clBlack, 0, 0, 0},
        {"maroon", clMaroon, 0x80, 0, 0},
        {"green", clGreen, 0, 0x80, 0},
        {"olive", clOlive, 0x80, 0x80, 0},
        {"navy", clNavy, 0, 0, 0x80},
        {"purple", clPurple, 0x80, 0, 0x80},
        {"teal", clTeal, 0, 0x80, 0x80},
        {"gray", clGray, 0x80, 0x80, 0x80},
        {"silver", clSilver, 0xC0, 0xC0, 0xC0},
        {"red", clRed, 0xFF, 0, 0},
        {"lime", clLime, 0, 0xFF, 0},
        {"yellow", clYellow, 0xFF, 0xFF, 0},
        {"blue", clBlue, 0, 0, 0xFF},
        {"fuchsia", clFuchsia, 0xFF, 0, 0xFF},
        {"aqua", clAqua, 0, 0xFF, 0xFF},
        {"white", clWhite, 0xFF, 0xFF, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is checked in both directions: the channels must pack into the named constant,
        // and the constant must split back into the same channels.
        EXPECT_EQ(RgbColor(c.r, c.g, c.b), c.color);
        EXPECT_EQ(RedOf(c.color), c.r);
        EXPECT_EQ(GreenOf(c.color), c.g);
        EXPECT_EQ(BlueOf(c.color), c.b);
    }
    // Green is the middle byte, so this value reads the same in either byte order. The next check
    // uses three different bytes and settles it: red 0x12 ends up lowest and blue 0x56 highest.
    EXPECT_EQ(clGreen, 0x008000u);
    EXPECT_EQ(RgbColor(0x12, 0x34, 0x56), 0x563412u);
}

// Files store styles and modes by ordinal.
TEST(Canvas, EnumerationsKeepTheirOrdinals) {
    // An enumerator inserted ahead of one of these without an explicit value would shift it, and
    // stored numbers would then select another style.
    EXPECT_EQ(static_cast<int>(PenStyle::Solid), 0);
    EXPECT_EQ(static_cast<int>(PenStyle::DashDotDot), 4);
    EXPECT_EQ(static_cast<int>(PenStyle::Clear), 5);
    EXPECT_EQ(static_cast<int>(PenStyle::InsideFrame), 6);
    EXPECT_EQ(static_cast<int>(PenMode::Black), 0);
    EXPECT_EQ(static_cast<int>(PenMode::Copy), 4);
    EXPECT_EQ(static_cast<int>(PenMode::MaskNotPen), 9);
    EXPECT_EQ(static_cast<int>(PenMode::Xor), 14);
    EXPECT_EQ(static_cast<int>(PenMode::NotXor), 15);
    EXPECT_EQ(static_cast<int>(BrushStyle::Clear), 1);
    EXPECT_EQ(static_cast<int>(BrushStyle::FDiagonal), 4);
    EXPECT_EQ(static_cast<int>(BrushStyle::DiagCross), 7);
    EXPECT_EQ(static_cast<int>(FillStyle::Surface), 0);
    EXPECT_EQ(static_cast<int>(FillStyle::Border), 1);
}

// Seventeen drawing and clip calls must give seventeen operations in call order. MoveTo and
// assignments to pen, brush or font add none; they only show in the operations that follow.
TEST(RecordingCanvas, RecordsEachOperationWithItsState) {
    RecordingCanvas c({200, 100});
    c.MoveTo({1, 2});
    c.LineTo({10, 2});
    c.pen = {clRed, 2, PenStyle::Dash, PenMode::Xor};
    c.LineTo({10, 20});
    EXPECT_EQ(c.PenPos(), (Point{10, 20}));
    c.brush = {clAqua, BrushStyle::Cross};
    c.Rectangle({0, 0, 5, 6});
    c.FillRect({1, 1, 2, 2});
    c.Ellipse({3, 3, 9, 9});
    c.Arc({0, 0, 10, 10}, {10, 5}, {5, 0});
    c.Chord({0, 0, 10, 10}, {0, 5}, {10, 5});
    c.Pie({0, 0, 10, 10}, {5, 0}, {0, 5});
    const std::vector<Point> pts{{0, 0}, {5, 5}, {10, 0}, {15, 5}};
    c.Polygon(pts);
    c.Polyline(pts);
    c.PolyBezier(pts);
    c.font.name = "Liberation Sans";
    c.font.size = 10;
    c.font.bold = true;
    c.font.rotation = 900;
    c.TextOut({30, 40}, "Collettore");
    c.FloodFill({7, 8}, clWhite, FillStyle::Border);
    c.SetPixel({3, 4}, clLime);
    c.SetClipRect({1, 2, 30, 40});
    c.ResetClip();
    c.Line({50, 60}, {70, 80});

    using K = OperationKind;
    const std::vector<K> kinds{K::Line,       K::Line,  K::Rectangle, K::FillRect, K::Ellipse,
                               K::Arc,        K::Chord, K::Pie,       K::Polygon,  K::Polyline,
                               K::PolyBezier, K::Text,  K::FloodFill, K::SetPixel, K::SetClip,
                               K::ResetClip,  K::Line};
    const auto& ops = c.Operations();
    // A fatal check, because the indexes used below, up to 16, would run past the end of a shorter
    // list.
    ASSERT_EQ(ops.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(ops[i].kind, kinds[i]) << i;

    // A line goes from the pen position; the state is the one at the time of drawing.
    EXPECT_EQ(ops[0].points, (std::vector<Point>{{1, 2}, {10, 2}}));
    // Still the default pen, although the pen was changed later: an operation keeps a copy of the
    // tools, not a view of the canvas's current ones.
    EXPECT_EQ(ops[0].pen, Pen{});
    EXPECT_EQ(ops[1].points, (std::vector<Point>{{10, 2}, {10, 20}}));
    EXPECT_EQ(ops[1].pen, (Pen{clRed, 2, PenStyle::Dash, PenMode::Xor}));
    // The brush was assigned after this line was drawn, so the default one is expected here and
    // the cross brush from the rectangle on.
    EXPECT_EQ(ops[1].brush, Brush{});
    EXPECT_EQ(ops[2].rect, (Rect{0, 0, 5, 6}));
    EXPECT_EQ(ops[2].brush, (Brush{clAqua, BrushStyle::Cross}));
    EXPECT_EQ(ops[3].rect, (Rect{1, 1, 2, 2}));
    EXPECT_EQ(ops[5].rect, (Rect{0, 0, 10, 10}));
    // Arcs keep their box in rect and the two further arguments in points, in the order they were
    // passed.
    EXPECT_EQ(ops[5].points, (std::vector<Point>{{10, 5}, {5, 0}}));
    EXPECT_EQ(ops[8].points, pts);
    EXPECT_EQ(ops[10].points, pts);
    EXPECT_EQ(ops[11].text, "Collettore");
    EXPECT_EQ(ops[11].points, (std::vector<Point>{{30, 40}}));
    EXPECT_TRUE(ops[11].font.bold);
    EXPECT_EQ(ops[11].font.rotation, 900);
    EXPECT_EQ(ops[11].font.name, "Liberation Sans");
    EXPECT_EQ(ops[12].points, (std::vector<Point>{{7, 8}}));
    EXPECT_EQ(ops[12].color, clWhite);
    EXPECT_EQ(ops[12].fillStyle, FillStyle::Border);
    EXPECT_EQ(ops[13].color, clLime);
    EXPECT_EQ(ops[14].rect, (Rect{1, 2, 30, 40}));
    EXPECT_EQ(ops[16].points, (std::vector<Point>{{50, 60}, {70, 80}}));
    // Line leaves the pen position at its second point, just as LineTo does.
    EXPECT_EQ(c.PenPos(), (Point{70, 80}));
}

TEST(RecordingCanvas, FixedTextMetrics) {
    struct Case {
        double size;
        const char* text;
        Size extent;
    };
    // The width of one character is rounded before it is multiplied by the count. At size 12 a
    // character is 7.2, rounded to 7, so five give 35; rounding the total of 36.0 would give 36.
    const Case cases[] = {
        {10, "abc", {18, 13}},   // 3 x round(6.0), round(13.33)
        {8, "abc", {15, 11}},    // 3 x round(4.8), round(10.67)
        {12, "", {0, 16}},       // no characters, height still counts
        {12, "città", {35, 16}}, // five characters, six bytes
        {7.5, "ab", {8, 10}},    // round(4.5) is 4: halves go to even
        {2.5, "ab", {4, 3}},     // round(1.5) is 2
        {-10, "abc", {18, 13}},  // the magnitude counts
    };
    RecordingCanvas c;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.size << " '" << k.text << "'");
        c.font.size = k.size;
        EXPECT_EQ(c.TextExtent(k.text), k.extent);
        EXPECT_EQ(c.TextWidth(k.text), k.extent.width);
        EXPECT_EQ(c.TextHeight(k.text), k.extent.height);
    }
    // Style and rotation do not change the extent.
    c.font.size = 10;
    // The extent is that of the upright, plain text: three characters of 6 by a height of 13.
    c.font.bold = true;
    c.font.rotation = 450;
    EXPECT_EQ(c.TextExtent("abc"), (Size{18, 13}));
}

TEST(RecordingCanvas, TextMovesThePenPositionPastTheText) {
    RecordingCanvas c;
    c.font.size = 10;
    c.MoveTo({0, 0});
    c.TextOut({5, 7}, "abcd");
    // Four characters of 6 at size 10 advance x from 5 to 29; y stays that of the text.
    EXPECT_EQ(c.PenPos(), (Point{5 + 24, 7}));
    c.LineTo({40, 7});
    EXPECT_EQ(c.Operations().back().points.front(), (Point{29, 7}));
}

TEST(RecordingCanvas, ClipRectAndPixels) {
    RecordingCanvas c({300, 200});
    EXPECT_EQ(c.DeviceSize(), (Size{300, 200}));
    // With no clip set, the clip rectangle is the whole device, and ResetClip returns to it.
    EXPECT_EQ(c.ClipRect(), (Rect{0, 0, 300, 200}));
    c.SetClipRect({10, 20, 30, 40});
    EXPECT_EQ(c.ClipRect(), (Rect{10, 20, 30, 40}));
    c.ResetClip();
    EXPECT_EQ(c.ClipRect(), (Rect{0, 0, 300, 200}));
    c.SetPixel({1, 1}, clRed);
    // Setting a pixel only records the call. There is no surface to read back, so even a pixel
    // just set gives the invalid colour.
    EXPECT_EQ(c.GetPixel({1, 1}), kInvalidColor);
}

TEST(RecordingCanvas, ReplayReproducesTheRecording) {
    // One operation of every kind, with the tools changing on the way.
    RecordingCanvas source({100, 100});
    source.pen = {clBlue, 3, PenStyle::Solid, PenMode::NotXor};
    source.Line({0, 0}, {10, 10});
    // Starts at (10, 10), where the line before ended. The operation stores both ends, so its
    // replay does not depend on where the target's pen position is.
    source.LineTo({20, 0});
    source.brush = {clYellow, BrushStyle::Horizontal};
    source.Rectangle({1, 2, 3, 4});
    source.FillRect({2, 2, 5, 5});
    // Changes a single field of the pen between two shapes, so the replay has to carry over
    // partial tool changes too.
    source.pen.style = PenStyle::InsideFrame;
    source.Ellipse({0, 0, 9, 7});
    source.Arc({0, 0, 10, 10}, {10, 5}, {5, 0});
    source.Chord({0, 0, 10, 10}, {0, 5}, {10, 5});
    source.Pie({0, 0, 8, 8}, {8, 4}, {4, 0});
    source.font.size = 14;
    source.font.color = clGreen;
    source.TextOut({5, 5}, "T01");
    source.SetClipRect({0, 0, 50, 50});
    const std::vector<Point> pts{{1, 1}, {2, 2}, {3, 1}, {4, 4}};
    source.Polygon(pts);
    source.Polyline(pts);
    source.PolyBezier(pts);
    source.ResetClip();
    source.brush.style = BrushStyle::Solid;
    source.FloodFill({4, 4}, clBlack, FillStyle::Surface);
    source.SetPixel({9, 9}, clNavy);

    // The target starts from other tools: the recorded ones must win.
    RecordingCanvas target;
    target.pen = {clRed, 7, PenStyle::Dot, PenMode::Mask};
    target.brush = {clGray, BrushStyle::Clear};
    target.font.name = "Other";
    // Moves the pen position away from the recording's start without adding an operation, so the
    // two lists can still be equal.
    target.MoveTo({99, 99});
    source.ReplayOnto(target);
    EXPECT_EQ(target.Operations(), source.Operations());
    // The tools match at the end because the source changes none after its last operation; a later
    // change would have no operation to carry it to the target.
    EXPECT_EQ(target.pen, source.pen);
    EXPECT_EQ(target.brush, source.brush);
    EXPECT_EQ(target.font, source.font);

    // Taking the operations leaves the recording empty.
    const auto taken = source.TakeOperations();
    // Fifteen kinds of operation with Line occurring twice, once through Line and once through
    // LineTo, make sixteen.
    EXPECT_EQ(taken.size(), 16u);
    EXPECT_TRUE(source.Operations().empty());
}
