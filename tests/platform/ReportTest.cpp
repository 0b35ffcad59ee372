// The report composer on the page recorder, with fixed text measures: at 300 units per inch a
// unit is a dot, and a 12-point font is 50 dots to the em: characters 30 wide, ascent 40,
// descent 10, line spacing 60.

#include "platform/Report.h"
#include "platform/ReportRecorder.h"
#include "platform/ReportRtf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace platform;

namespace {

// 12 points at 300 dots per inch are 12 / 72 * 300 = 50 dots, the em that the sizes in these tests
// are worked out from.
Font Font12() {
    Font f;
    f.name = "Arial";
    f.size = 12;
    return f;
}

// Starts a report with its cursor on a known baseline. GotoXY takes the baseline, not the top of
// the line: the line reaches 45 dots above it (ascent 40 and 5 of slack) and 15 below (descent 10
// and 5). Drawn depends on these numbers, so a change to the line height or the start position
// here must be carried over there.
class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        r.SetMargins({0, 0, 0, 0});
        r.Start();
        r.SetFont(Font12());
        r.SetLineHeight(60);
        r.SetPen({clBlack, 2, PenStyle::Solid, PenMode::Copy});
        // Line from 955 to 1015: the 60-dot line holds the 50-dot text 5 dots from its top.
        r.GotoXY(0, 1000);
    }

    // Looks at the last page only. A count of items taken as a mark is therefore good until the
    // next NewPage.
    const std::vector<ReportItem>& Items() const { return r.Document().pages.back().items; }
    std::vector<ReportItem> ItemsFrom(std::size_t mark) const {
        return {Items().begin() + static_cast<std::ptrdiff_t>(mark), Items().end()};
    }
    // std::get throws if the last item is not a text, which fails the test. The page must have at
    // least one item.
    const TextItem& LastText() const { return std::get<TextItem>(Items().back()); }

    FixedReportMetrics metrics;
    ReportRecorder r{metrics};
};

// What Tab drew for one cell: the shade's grey (-1 none) and each side's pen width (0 none).
struct DrawnCell {
    int grey = -1;
    int top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const DrawnCell&) const = default;
};

// Works back from the drawn operations to the cell, for a tab stop at 100 with width 200 on the
// fixture's line. A side is recognised by its end points, so a line anywhere else is reported as a
// failure. A text or picture among the items makes std::get throw.
DrawnCell Drawn(const std::vector<ReportItem>& items) {
    DrawnCell d;
    for (const ReportItem& item : items) {
        const auto& op = std::get<Operation>(item);
        if (op.kind == OperationKind::FillRect) {
            EXPECT_EQ(op.rect, (Rect{100, 955, 300, 1015}));
            EXPECT_EQ(op.brush.style, BrushStyle::Solid);
            // In a grey the three colour parts are equal, so red alone tells the shade.
            d.grey = RedOf(op.brush.color);
            continue;
        }
        EXPECT_EQ(op.kind, OperationKind::Line);
        // The expectation above does not stop the function, so this keeps the code below from
        // reading points that are not there.
        if (op.kind != OperationKind::Line || op.points.size() != 2) continue;
        const Point a = op.points[0];
        const Point b = op.points[1];
        // Each side runs one dot past its end, so the corners close.
        if (a == Point{100, 955} && b == Point{301, 955})
            d.top = op.pen.width;
        else if (a == Point{100, 1015} && b == Point{301, 1015})
            d.bottom = op.pen.width;
        else if (a == Point{100, 955} && b == Point{100, 1016})
            d.left = op.pen.width;
        else if (a == Point{300, 955} && b == Point{300, 1016})
            d.right = op.pen.width;
        else
            ADD_FAILURE() << "line from " << a.x << "," << a.y << " to " << b.x << "," << b.y;
    }
    return d;
}

} // namespace

TEST_F(ReportFixture, CellBoxAndShadeFollowTheTabStopTheOverridesAndDraft) {
    struct Case {
        const char* name;
        BoxSides box;
        int shade;
        CellStyle style;
        bool draft;
        DrawnCell drawn;
    };
    // Fields left out of the style keep the tab stop's setting, while a 0 switches a side or the
    // shade off. A shade is 255 less its percentage: 20 gives 204, and 50 gives 127.5, rounded to
    // 128. Draft wins over both the tab stop and the overrides.
    const Case cases[] = {
        {"all sides in the pen's width", kBoxAll, 0, {}, false, {-1, 2, 2, 2, 2}},
        {"top and left only", kBoxTop | kBoxLeft, 0, {}, false, {-1, 2, 0, 2, 0}},
        {"override leaves the top out", kBoxAll, 0, {.top = 0}, false, {-1, 0, 2, 2, 2}},
        {"override adds a wider bottom", kBoxNone, 0, {.bottom = 5}, false, {-1, 0, 5, 0, 0}},
        {"shade 20 percent", kBoxNone, 20, {}, false, {204, 0, 0, 0, 0}},
        {"shade overridden to half", kBoxAll, 20, {.shade = 50}, false, {128, 2, 2, 2, 2}},
        {"shade overridden off", kBoxAll, 20, {.shade = 0}, false, {-1, 2, 2, 2, 2}},
        {"draft: no lines, no shade", kBoxAll, 20, {.top = 3, .shade = 40}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.SetDraft(c.draft);
        r.ClearTabs();
        r.SetTab(100, Justify::Left, 200, 10, c.box, c.shade);
        const std::size_t mark = Items().size();
        r.Tab(c.style);
        EXPECT_EQ(Drawn(ItemsFrom(mark)), c.drawn);
        // The cell leaves the writer's pen and brush as they were.
        EXPECT_EQ(r.GetPen(), (Pen{clBlack, 2, PenStyle::Solid, PenMode::Copy}));
        EXPECT_EQ(r.GetBrush(), Brush{});
        // NewLine moves the baseline down to 1060, so the cursor is put back to 1000, where Drawn
        // expects the cell.
        r.NewLine();
        r.GotoXY(0, 1000);
    }
}

TEST_F(ReportFixture, CellTextIsJustifiedWithinTheMarginsAndCutToFit) {
    struct Case {
        Justify justify;
        double margin; // hundredths of an inch: 10 is 30 dots
        const char* text;
        const char* printed;
        int x;
    };
    // The cell runs from 100 to 300. "abc" is 90 dots wide, so centred it starts 45 dots left of
    // the middle at 200. A text that is too long is cut first and then justified: four characters
    // take 120 dots and end at the right margin, 270.
    const Case cases[] = {
        {Justify::Left, 10, "abc", "abc", 130},
        {Justify::Right, 10, "abc", "abc", 300 - 30 - 90},
        {Justify::Center, 10, "abc", "abc", 200 - 45},
        {Justify::Left, 0, "abc", "abc", 100},
        // 140 dots between the margins hold four characters.
        {Justify::Left, 10, "abcdefg", "abcd", 130},
        {Justify::Right, 10, "abcdefg", "abcd", 270 - 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing the tabs also starts again at the first tab stop, so each case prints in the
        // first cell without a NewLine and the baseline stays at 1000.
        r.ClearTabs();
        r.SetTab(100, c.justify, 200, c.margin, kBoxNone, 0);
        r.PrintTab(c.text);
        EXPECT_EQ(LastText().text, c.printed);
        EXPECT_EQ(LastText().origin, (Point{c.x, 1000}));
        // After the cell the cursor stands at its right edge.
        EXPECT_EQ(r.XPos(), 300);
    }
}

TEST_F(ReportFixture, TabsFollowOneAnotherAndStopAfterTheLast) {
    r.ClearTabs();
    r.SetTab(kAfterPreviousTab, Justify::Left, 100, 0, kBoxNone, 0);
    // Follows the first cell, so it starts at 0 + 100. With its width raised from -50 to 0 it ends
    // where it starts, and the third tab stop gets position 100 as well.
    r.SetTab(kAfterPreviousTab, Justify::Left, -50, -3, kBoxNone, 150);
    r.SetTab(kAfterPreviousTab, Justify::Left, 80, 0, kBoxNone, 0);
    ASSERT_EQ(r.Tabs().size(), 3u);
    EXPECT_EQ(r.Tabs()[0].position, r.SectionLeft());
    EXPECT_EQ(r.Tabs()[1].position, 100);
    // Below zero counts as zero; the shade stays a percentage.
    EXPECT_EQ(r.Tabs()[1].width, 0);
    EXPECT_EQ(r.Tabs()[1].margin, 0);
    EXPECT_EQ(r.Tabs()[1].shade, 100);
    EXPECT_EQ(r.Tabs()[2].position, 100);

    r.PrintTab("a");
    r.PrintTab("b"); // a cell without room: the text is cut to nothing
    r.PrintTab("c");
    EXPECT_EQ(LastText().origin.x, 100);
    const std::size_t mark = Items().size();
    r.Tab(); // past the last tab stop: nothing drawn, the cursor stays
    EXPECT_EQ(Items().size(), mark);
    // The third cell starts at 100 and is 80 wide.
    EXPECT_EQ(r.XPos(), 180);
    r.NewLine();
    r.PrintTab("d"); // a new line starts again at the first tab stop
    EXPECT_EQ(LastText().origin, (Point{0, 1060}));
}

TEST_F(ReportFixture, LinesLeftCountsTheLinesThatEndWithinTheSection) {
    // With zero margins elsewhere, the bottom margin alone decides where the section ends.
    r.SetMargins({0, 0, 0, r.PageHeight() - 2000}); // section bottom at 2000
    struct Case {
        double lineBottom;
        int left;
    };
    // The count includes the current line, and a line that ends exactly on the section's bottom
    // still fits. From 1940 there are two, ending at 1940 and 2000; from 1941 the second would end
    // at 2001, so there is one. Below the section the count is 0, not negative.
    const Case cases[] = {
        {2000, 1}, {2001, 0}, {1999, 1}, {1940, 2}, {1941, 1}, {1880, 3}, {5000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineBottom);
        r.GotoXY(0, c.lineBottom - 15); // baseline 10 + 5 above the line's bottom
        EXPECT_DOUBLE_EQ(r.LineBottom(), c.lineBottom);
        EXPECT_EQ(r.LinesLeft(), c.left);
    }
}

// Compares the computed count with lines actually advanced one by one. The A4 page is 2970 / 254 *
// 300 = 3507.87 units high, so the section ends at 3357.87, and heights such as 61.3 add up small
// rounding errors; the tolerance of 1e-9 allows for them.
TEST_F(ReportFixture, EveryLineCountedAsLeftFitsOnThePage) {
    for (const double height : {60.0, 55.0, 48.0, 61.3}) {
        SCOPED_TRACE(height);
        r.SetMargins({0, 150, 0, 150}); // a section bottom between two whole units
        r.SetLineHeight(height);
        r.Home();
        EXPECT_NEAR(r.LineTop(), r.SectionTop(), 1e-9);
        // Read once before the loop, because LinesLeft falls by one with each NewLine.
        const int lines = r.LinesLeft();
        for (int i = 0; i < lines; ++i) {
            EXPECT_EQ(r.LinesLeft(), lines - i);
            EXPECT_LE(r.LineBottom(), r.SectionBottom() + 1e-9);
            r.NewLine();
        }
        EXPECT_EQ(r.LinesLeft(), 0);
        EXPECT_GT(r.LineBottom(), r.SectionBottom());
        // The last line is placed from the section's bottom upwards, so it need not fall on one of
        // the lines reached from the top.
        r.GotoLastLine();
        EXPECT_EQ(r.LinesLeft(), 1);
        EXPECT_NEAR(r.LineBottom(), r.SectionBottom(), 1e-9);
    }
}

TEST_F(ReportFixture, LineHeightNeverFallsBelowOneDot) {
    r.SetLineHeight(0);
    EXPECT_EQ(r.LineHeight(), 1);
    EXPECT_GT(r.LinesLeft(), 0);
    // NaN compares false with everything, so a bare test for a height below 1 would let it
    // through.
    r.SetLineHeight(std::nan(""));
    EXPECT_EQ(r.LineHeight(), 1);
    Font none = Font12();
    none.size = 0;
    r.SetFont(none);
    r.SetLineHeightFromFont();
    EXPECT_EQ(r.LineHeight(), 1);
    // After SetLineHeightFromFont the height follows the font: setting a new font is enough to
    // bring it from 1 to 60. A later SetLineHeight fixes it again.
    r.SetFont(Font12());
    EXPECT_EQ(r.LineHeight(), 60);
    r.SetLineHeight(-20);
    EXPECT_EQ(r.LineHeight(), 1);
}

// Slots are numbered from 1 to 10. The calls with 0 and 11 come after both good slots are filled,
// so a write that strayed into either of them would show in the positions restored below.
TEST_F(ReportFixture, PositionsAreSavedInTenSlots) {
    r.GotoXY(10, 20);
    r.SavePos(1);
    r.GotoXY(30, 40);
    r.SavePos(10);
    r.SavePos(0);  // no such slot
    r.SavePos(11); // nor this
    r.GotoXY(0, 0);
    r.RestorePos(1);
    EXPECT_EQ(r.XPos(), 10);
    EXPECT_EQ(r.YPos(), 20);
    r.RestorePos(10);
    EXPECT_EQ(r.XPos(), 30);
    EXPECT_EQ(r.YPos(), 40);
    // Restoring an empty or missing slot leaves the cursor where it is, not at the origin.
    r.RestorePos(5); // never saved
    r.RestorePos(11);
    EXPECT_EQ(r.XPos(), 30);
    EXPECT_EQ(r.YPos(), 40);
}

// Print starts at the cursor and moves it by the text's width, 50 + 60 = 110. PrintRight and
// PrintCenter take their own x and use the cursor's baseline: 400 - 90 = 310 and 400 - 45 = 355.
TEST_F(ReportFixture, TextsSitOnTheBaselineAndPrintRelativeToAPoint) {
    r.GotoXY(50, 500);
    r.Print("ab");
    EXPECT_EQ(LastText().origin, (Point{50, 500}));
    EXPECT_EQ(r.XPos(), 110);
    r.PrintRight("abc", 400);
    EXPECT_EQ(LastText().origin, (Point{310, 500}));
    r.PrintCenter("abc", 400);
    EXPECT_EQ(LastText().origin, (Point{355, 500}));
    r.PrintXY(7, 9, "x");
    EXPECT_EQ(LastText().origin, (Point{7, 9}));
    // Turned a quarter counter-clockwise, a right-justified text runs up to the point.
    r.SetFontRotation(90);
    EXPECT_EQ(r.GetFont().rotation, 900);
    // PrintXY left the baseline at 9. Since y grows downwards, the 90-dot text has to start at 9 +
    // 90 to end at the point while running up, and x stays at 400.
    r.PrintRight("abc", 400);
    EXPECT_EQ(LastText().origin, (Point{400, 9 + 90}));
}

// A canvas places text by its top left corner, but the page stores the baseline, so the ascent of
// 40 is added: y 20 becomes 60.
TEST_F(ReportFixture, CanvasTextsAreRecordedByTheirBaseline) {
    Canvas& c = r.PageCanvas();
    EXPECT_EQ(c.TextExtent("ab"), (Size{60, 50}));
    c.brush = {clYellow, BrushStyle::Solid};
    c.TextOut({10, 20}, "ab");
    ASSERT_GE(Items().size(), 2u);
    // A solid brush paints the text's background, 60 by 50 dots from the given corner. The fill
    // comes before the text in the list, or it would cover it.
    const auto& fill = std::get<Operation>(Items()[Items().size() - 2]);
    EXPECT_EQ(fill.kind, OperationKind::FillRect);
    EXPECT_EQ(fill.rect, (Rect{10, 20, 70, 70}));
    EXPECT_EQ(LastText().origin, (Point{10, 60}));
    c.brush.style = BrushStyle::Clear;
    c.font.rotation = 900;
    const std::size_t mark = Items().size();
    c.TextOut({10, 20}, "ab");
    ASSERT_EQ(Items().size(), mark + 1);
    // Turned a quarter counter-clockwise, the text has its ascent pointing left, so the 40 dots
    // are added to x and y stays as given.
    EXPECT_EQ(LastText().origin, (Point{50, 20}));
    EXPECT_EQ(c.DeviceSize(), (Size{2480, 3508})); // A4 at 300 dots per inch
}

// The colour is replaced when something is put on the page, not when it is set. White is spared,
// so a white fill still clears its area instead of turning into a black block.
TEST_F(ReportFixture, WithoutColoursEverythingButWhitePrintsBlack) {
    r.SetUseColors(false);
    r.SetPen({clRed, 1, PenStyle::Solid, PenMode::Copy});
    r.SetBrush({clYellow, BrushStyle::Solid});
    r.Rectangle(0, 0, 10, 10);
    const auto& rect = std::get<Operation>(Items().back());
    EXPECT_EQ(rect.pen.color, clBlack);
    EXPECT_EQ(rect.brush.color, clBlack);
    r.SetBrush({clWhite, BrushStyle::Solid});
    r.Ellipse(0, 0, 10, 10);
    EXPECT_EQ(std::get<Operation>(Items().back()).brush.color, clWhite);
    Font blue = Font12();
    blue.color = clBlue;
    r.SetFont(blue);
    r.Print("x");
    EXPECT_EQ(LastText().font.color, clBlack);
    EXPECT_EQ(r.GetFont().color, clBlue); // the writer's font is left as set
    // Shades stay grey.
    r.ClearTabs();
    r.SetTab(100, Justify::Left, 200, 0, kBoxNone, 20);
    const std::size_t mark = Items().size();
    r.Tab();
    EXPECT_EQ(Drawn(ItemsFrom(mark)).grey, 204);
    // The blue font set earlier prints in its colour again without another SetFont, because the
    // setting itself was not altered.
    r.SetUseColors(true);
    r.Print("y");
    EXPECT_EQ(LastText().font.color, clBlue);
}

// At 600 units per inch and 300 dots per inch, two units make one dot. The font height is in units
// too: 12 / 72 * 600 = 100, and setting 50 gives 6 points.
TEST_F(ReportFixture, DrawingInUnitsIsConvertedToDots) {
    r.SetUnitsPerInch(600);
    EXPECT_EQ(r.XU2D(600), 300);
    EXPECT_EQ(r.YD2U(300), 600);
    EXPECT_EQ(r.FontHeight(), 100); // 12 points at 600 units per inch
    r.SetFontHeight(50);
    EXPECT_EQ(r.GetFont().size, 6);
    // Units are a divisor in the conversion to dots, so zero, negative, NaN and infinite values
    // are ignored and the old setting stays.
    for (const double bad : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        r.SetUnitsPerInch(bad);
        EXPECT_EQ(r.UnitsPerInch(), 600);
    }
    // Halved to dots the corners are (20, 30) and (10, 5), which are then put in order.
    r.Rectangle(40, 60, 20, 10); // inverted
    EXPECT_EQ(std::get<Operation>(Items().back()).rect, (Rect{10, 5, 20, 30}));
    // The last four numbers are two points that bound the arc, and they are converted like the
    // rectangle: (200, 100) becomes (100, 50).
    r.Arc(0, 0, 200, 200, 200, 100, 0, 100);
    const auto& arc = std::get<Operation>(Items().back());
    EXPECT_EQ(arc.kind, OperationKind::Arc);
    EXPECT_EQ(arc.rect, (Rect{0, 0, 100, 100}));
    EXPECT_EQ(arc.points, (std::vector<Point>{{100, 50}, {0, 50}}));
    r.MoveTo(0, 0);
    r.LineTo(20, 40);
    EXPECT_EQ(std::get<Operation>(Items().back()).points, (std::vector<Point>{{0, 0}, {10, 20}}));
}

TEST_F(ReportFixture, PicturesAreKeptOnceAndEmptyFitsDrawNothing) {
    Picture logo{2, 1, {clRed, clWhite}};
    const std::size_t mark = Items().size();
    r.StretchPicture(10, 10, 10, 50, logo);              // no width
    r.StretchPicture(10, 10, 50, 10, logo);              // no height
    r.DrawPicture(10, 10, logo, 0, 1);                   // zero scale
    r.DrawPicture(10, 10, logo, std::nan(""), 1);        // no scale
    // Nine pixels are needed for 3 by 3 and one is given, so the picture is not drawn and does not
    // enter the document's list.
    r.DrawPicture(10, 10, Picture{3, 3, {clRed}}, 1, 1); // pixels missing
    EXPECT_EQ(Items().size(), mark);

    // A scale of 1 makes a pixel one unit, here one dot. Two pixels across at 3 and one down at 2
    // give 6 by 2, so the picture ends at (16, 22).
    r.DrawPicture(10, 20, logo, 3, 2, PictureMode::And);
    r.NewPage();
    r.StretchPicture(50, 60, 10, 20, logo); // inverted: put in order
    const ReportDocument& doc = r.Document();
    // The same picture drawn on two pages is stored once, and both items refer to it by index 0.
    ASSERT_EQ(doc.pictures.size(), 1u);
    EXPECT_EQ(doc.pictures[0], logo);
    EXPECT_EQ(std::get<PictureItem>(doc.pages[0].items.back()),
              (PictureItem{{10, 20, 16, 22}, 0, PictureMode::And}));
    EXPECT_EQ(std::get<PictureItem>(doc.pages[1].items.back()),
              (PictureItem{{10, 20, 50, 60}, 0, PictureMode::Copy}));
}

TEST(Report, PageEndHookRunsOnEveryPageAndGetsTheWriterStateBack) {
    FixedReportMetrics metrics;
    ReportRecorder r(metrics);
    r.SetMargins({100, 100, 100, 100});
    std::vector<int> pages;
    // The hook changes the tabs, font, line height, pen and cursor on purpose; the checks after
    // NewPage show that the writer gets its own back. It does not have to save anything itself.
    r.onPageEnd = [&](Report& rep) {
        pages.push_back(rep.PageNumber());
        rep.ClearTabs();
        rep.SetFont(Font12());
        rep.SetLineHeightFromFont();
        rep.SetPen({clRed, 7, PenStyle::Dash, PenMode::Copy});
        rep.GotoLastLine();
        rep.PrintRight("p. " + std::to_string(rep.PageNumber()) + "/" +
                           std::string(Report::TotalPagesMacro()),
                       1000);
        rep.NewPage(); // ignored inside the hook
    };
    Font bold = Font12();
    bold.size = 10;
    bold.bold = true;
    r.SetFont(bold);
    r.SetLineHeight(48);
    r.SetTab(100, Justify::Left, 100, 0, kBoxAll, 0);
    r.Print("uno");
    r.NewPage();
    EXPECT_EQ(r.GetFont(), bold);
    EXPECT_EQ(r.LineHeight(), 48);
    EXPECT_EQ(r.Tabs().size(), 1u);
    // The writer set no pen, so the default must return and not the hook's red one.
    EXPECT_EQ(r.GetPen(), Pen{});
    // The new page starts on its first line.
    EXPECT_NEAR(r.LineTop(), r.SectionTop(), 1e-9);
    EXPECT_EQ(r.XPos(), r.SectionLeft());
    r.NewPage();
    // Finish closes the last page and runs the hook there too, which is why two calls of NewPage
    // give three pages.
    r.Finish();
    r.NewPage(); // after the end: nothing
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
    const ReportDocument& doc = r.Document();
    ASSERT_EQ(doc.pages.size(), 3u);
    // The page count is filled in at the end and the text placed by its final width.
    for (int p = 0; p < 3; ++p) {
        // The hook is the last to write on a page, so the footer is its last item.
        const auto& footer = std::get<TextItem>(doc.pages[p].items.back());
        EXPECT_EQ(footer.text, "p. " + std::to_string(p + 1) + "/3");
        // "p. 1/3" has six characters of 30 dots, so it starts at 820. Placing it by the width of
        // the macro's text would leave it short of the right edge at 1000.
        EXPECT_EQ(footer.origin.x, 1000 - 6 * 30);
    }
}

// A page is blank until the writer puts something on it, whatever kind of thing; the page-end
// hook's furniture does not count, on that page or the next.
TEST(Report, APageIsBlankUntilSomethingIsPutOnIt) {
    const struct {
        const char* nome;
        // Lambdas without captures convert to a plain function pointer, so one table serves both
        // back ends through the base class.
        void (*scrivi)(Report&);
    } casi[] = {
        {"testo", [](Report& r) { r.PrintXY(100, 100, "a"); }},
        {"cella",
         [](Report& r) {
             r.SetTab(100, Justify::Left, 100, 0, kBoxAll, 0);
             r.Tab();
         }},
        {"linea", [](Report& r) { r.Rectangle(10, 10, 50, 50); }},
        {"immagine",
         [](Report& r) {
             Picture p;
             p.width = p.height = 1;
             p.pixels = {clBlack};
             r.DrawPicture(0, 0, p);
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (bool rtf : {false, true}) {
            FixedReportMetrics metrics;
            ReportRecorder registro(metrics);
            ReportRtf documento(metrics);
            // The cast gives both branches the base type; the two report classes have no common
            // type of their own for the conditional operator.
            Report& r = rtf ? static_cast<Report&>(documento) : registro;
            r.onPageEnd = [](Report& rep) { rep.PrintXY(0, 0, "cornice"); };
            EXPECT_TRUE(r.PageBlank());
            r.Start();
            EXPECT_TRUE(r.PageBlank());
            c.scrivi(r);
            EXPECT_FALSE(r.PageBlank());
            // Ending the page runs the hook on the recorder. Its text goes on the page being
            // closed and must not make the new one count as used.
            r.NewPage();
            EXPECT_TRUE(r.PageBlank());
            // Ends a page the writer left blank, so the hook's text is all that went on it.
            r.NewPage();
            EXPECT_TRUE(r.PageBlank());
        }
    }
}

// Before Start a new orientation applies at once; on a started page it waits for NewPage, as does
// the paper, so a page keeps one size from beginning to end.
TEST(Report, OrientationAndPaperChangeWithTheNextPage) {
    FixedReportMetrics metrics;
    ReportRecorder r(metrics);
    r.SetOrientation(Orientation::Landscape); // before the start: the first page
    EXPECT_NEAR(r.PageWidth(), 2970 / 254.0 * 300, 1e-9);
    r.Start();
    r.SetOrientation(Orientation::Portrait);
    r.SetPaper({2159, 2794});
    EXPECT_EQ(r.PageOrientation(), Orientation::Landscape);
    r.NewPage();
    EXPECT_EQ(r.PageOrientation(), Orientation::Portrait);
    EXPECT_NEAR(r.PageWidth(), 2159 / 254.0 * 300, 1e-9);
    // A width of zero rejects the whole size, so the third page is US letter like the second.
    r.SetPaper({0, 100}); // no such paper: kept as it was
    r.NewPage();
    r.Finish();
    const auto& pages = r.Document().pages;
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].orientation, Orientation::Landscape);
    // The orientation exchanges the sides, 2480 by 3508 in portrait, and leaves the paper's own
    // measures alone.
    EXPECT_EQ(pages[0].DeviceSize(), (Size{3508, 2480}));
    EXPECT_EQ(pages[1].paper, (PaperSize{2159, 2794}));
    EXPECT_EQ(pages[1].DeviceSize(), (Size{2550, 3300})); // US letter
    EXPECT_EQ(pages[2].paper, (PaperSize{2159, 2794}));
}

// With the recorder, NewPage and Finish would each call the hook once. The RTF back end calls it
// for neither, so whatever a writer prints there is missing from an RTF file.
TEST(Report, RtfRaisesNoPageEvents) {
    FixedReportMetrics metrics;
    ReportRtf r(metrics);
    int calls = 0;
    r.onPageEnd = [&](Report&) { ++calls; };
    r.Print("a");
    r.NewPage();
    r.Finish();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(r.IsRtf());
}

// The two numbers are the left and right limits, so 190 dots are free. "uno due" has seven
// characters and needs 210, so each word gets its own line, and "quattro", just as long, is broken
// after the sixth letter.
TEST(Report, WrapTextMeasuresInTheCurrentFont) {
    FixedReportMetrics metrics;
    ReportRecorder r(metrics);
    r.SetFont(Font12());
    // 30 dots a character: 190 dots hold six.
    EXPECT_EQ(r.WrapText("uno due tre quattro", 10, 200),
              (std::vector<std::string>{"uno", "due", "tre", "quattr", "o"}));
    Font small = Font12();
    // At 6 points a character is 15 dots wide and twelve fit: "uno due tre" takes 165 dots, and
    // "quattro" now fits whole on the next line.
    small.size = 6;
    r.SetFont(small);
    EXPECT_EQ(r.WrapText("uno due tre quattro", 10, 200),
              (std::vector<std::string>{"uno due tre", "quattro"}));
}
