// The page file: exact bytes, round trips, and files that break the layout.

#include "platform/ReportPageFile.h"

#include "platform/Files.h"
#include "platform/ReportRecorder.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace platform;

namespace {

using Bytes8 = std::vector<std::uint8_t>;

// Fields not passed here keep their defaults, so a test sets just what its operation needs.
Operation Op(OperationKind kind, Pen pen = {}, Brush brush = {}) {
    Operation op;
    op.kind = kind;
    op.pen = pen;
    op.brush = brush;
    return op;
}

// Every kind of item, state changes between them and repeated states, two pictures (one drawn
// twice), a landscape page of another paper, and an empty page.
ReportDocument EveryItem() {
    ReportDocument doc;
    doc.pictures.push_back({2, 2, {clRed, clWhite, RgbColor(1, 2, 3), clBlack}});
    doc.pictures.push_back({1, 1, {clAqua}});

    ReportPage& p1 = doc.pages.emplace_back();
    // This pen and brush are shared by a run of operations: the line brings in the pen, the
    // rectangle after it the brush, and the loop below repeats both unchanged.
    const Pen red{clRed, 3, PenStyle::DashDot, PenMode::Xor};
    const Brush hatch{clLime, BrushStyle::DiagCross};
    Operation line = Op(OperationKind::Line, red);
    line.points = {{-5, 7}, {100000, -3}};
    p1.items.push_back(line);
    Operation rect = Op(OperationKind::Rectangle, red, hatch); // same pen, new brush
    rect.rect = {1, 2, 3, 4};
    p1.items.push_back(rect);
    for (const OperationKind kind :
         {OperationKind::FillRect, OperationKind::Ellipse, OperationKind::Arc, OperationKind::Chord,
          OperationKind::Pie, OperationKind::SetClip, OperationKind::ResetClip}) {
        Operation op = Op(kind, red, hatch);
        // The right edge lies left of the left one. The file has to keep such a rectangle as it
        // stands, without putting it in order, or the comparison after loading fails.
        op.rect = {10, 20, -30, 40};
        if (kind == OperationKind::Arc || kind == OperationKind::Chord ||
            kind == OperationKind::Pie)
            op.points = {{1, 1}, {2, 2}};
        p1.items.push_back(op);
    }
    for (const OperationKind kind :
         {OperationKind::Polygon, OperationKind::Polyline, OperationKind::PolyBezier}) {
        // Without a pen and brush these go back to the defaults, which is one more change of state
        // after the run in red.
        Operation op = Op(kind);
        op.points = {{0, 0}, {5, 5}, {10, 0}, {15, 5}};
        p1.items.push_back(op);
    }
    Operation fill = Op(OperationKind::FloodFill);
    fill.points = {{3, 4}};
    fill.color = clGreen;
    fill.fillStyle = FillStyle::Border;
    p1.items.push_back(fill);
    Operation pixel = Op(OperationKind::SetPixel);
    pixel.points = {{6, 7}};
    pixel.color = clNavy;
    p1.items.push_back(pixel);
    Operation text = Op(OperationKind::Text);
    text.text = "canvas";
    text.points = {{1, 2}};
    p1.items.push_back(text);

    Font f;
    f.name = "Courier";
    f.size = 9.5;
    f.bold = true;
    f.underline = true;
    f.color = clMaroon;
    // Rotation is in tenths of a degree, so this is a quarter turn clockwise; the minus sign has
    // to survive in the file.
    f.rotation = -900;
    p1.items.push_back(TextItem{{40, 50}, "perché € Ω", f});
    p1.items.push_back(TextItem{{41, 51}, "", f}); // same font: not written again
    p1.items.push_back(PictureItem{{0, 0, 20, 20}, 0, PictureMode::And});
    Operation after = Op(OperationKind::Ellipse);
    after.font = f; // a canvas operation that keeps the text's font
    after.rect = {0, 0, 1, 1};
    p1.items.push_back(after);

    ReportPage& p2 = doc.pages.emplace_back();
    p2.paper = {2159, 2794};
    p2.orientation = Orientation::Landscape;
    p2.items.push_back(PictureItem{{5, 5, 6, 6}, 1, PictureMode::Copy});
    p2.items.push_back(PictureItem{{7, 7, 9, 9}, 0, PictureMode::Copy});
    Font italic;
    italic.italic = true;
    italic.strikeout = true;
    p2.items.push_back(TextItem{{0, 0}, "x", italic});

    doc.pages.emplace_back();
    return doc;
}

// A document made by the recorder itself, to go with the one built by hand. The hook is set before
// any output, so the first page gets its footer too. The landscape orientation waits for NewPage,
// which leaves page one in portrait. Finish comes before TakeDocument because the total in the
// footers is filled in at the end.
ReportDocument Recorded() {
    FixedReportMetrics metrics;
    ReportRecorder r(metrics);
    r.onPageEnd = [](Report& rep) {
        rep.GotoLastLine();
        rep.PrintRight(std::string(Report::TotalPagesMacro()), rep.SectionRight());
    };
    r.SetTab(100, Justify::Center, 300, 5, kBoxAll, 25);
    r.PrintTab("Portata");
    r.NewLine();
    r.SetPen({clBlue, 4, PenStyle::Solid, PenMode::Copy});
    r.Arc(0, 0, 100, 100, 100, 50, 0, 50);
    r.DrawPicture(10, 10, Picture{1, 2, {clRed, clBlue}}, 2, 2);
    r.SetOrientation(Orientation::Landscape);
    r.NewPage();
    r.Print("fine");
    r.Finish();
    return r.TakeDocument();
}

// The trace names the damaged case in a failure message, which matters because one test calls this
// for each possible cut of a file.
void ExpectRefused(const Bytes8& bytes, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_THROW(DecodePageFile(bytes, "TEMP.RPP"), IoError);
}

} // namespace

TEST(ReportPageFile, WritesTheLayoutByteForByte) {
    ReportDocument doc;
    Font f;
    f.name = "Arial";
    f.size = 12;
    doc.pages.emplace_back().items.push_back(TextItem{{10, 20}, "è", f});
    // Numbers are stored with the low byte first: 2100 is 0x0834 and is written 34 08. Size 12.0
    // is an eight-byte double, 0x4028000000000000. Flag 4 stands alone, so no pen or brush is
    // written for this text.
    const Bytes8 expected = {
        'T',  'A',  'L', 'V', 'O',  'R',  'P',  'P',  1,   0, // magic, version 1
        0,    0,    0,   0,                                   // no pictures
        1,    0,    0,   0,                                   // one page
        0x34, 0x08, 0,   0,   0x9A, 0x0B, 0,    0,    0,      // 2100 x 2970, portrait
        1,    0,    0,   0,                                   // one item
        1,    4,                                              // a text; the font follows
        5,    0,    0,   0,   'A',  'r',  'i',  'a',  'l',    // name
        0,    0,    0,   0,   0,    0,    0x28, 0x40,         // size 12.0
        0,    0,    0,   0,   0,    0,    0,    0,    0,      // plain, black, unrotated
        10,   0,    0,   0,   20,   0,    0,    0,            // origin
        2,    0,    0,   0,   0xC3, 0xA8,                     // "è" in UTF-8
    };
    // Both directions are held against the same fixed bytes. A round trip alone would pass if
    // encoder and decoder shared the same mistake.
    EXPECT_EQ(EncodePageFile(doc), expected);
    EXPECT_EQ(DecodePageFile(expected), doc);
}

TEST(ReportPageFile, LoadsBackExactly) {
    const ReportDocument cases[] = {ReportDocument{}, EveryItem(), Recorded()};
    for (const ReportDocument& doc : cases) {
        SCOPED_TRACE(doc.pages.size());
        const Bytes8 bytes = EncodePageFile(doc);
        const ReportDocument back = DecodePageFile(bytes);
        EXPECT_EQ(back, doc);
        // Encoding the loaded copy again must give identical bytes, which also catches a
        // difference that the comparison of documents might not look at.
        EXPECT_EQ(EncodePageFile(back), bytes);
    }
}

TEST(ReportPageFile, GoesThroughAFile) {
    TempDir dir;
    const ReportDocument doc = Recorded();
    WritePageFile(dir / "TEMP.RPP", doc);
    EXPECT_EQ(ReadPageFile(dir / "TEMP.RPP"), doc);
    EXPECT_THROW(ReadPageFile(dir / "MANCANTE.RPP"), IoError);
}

TEST(ReportPageFile, RefusesFilesThatBreakTheLayout) {
    // Cuts the file at each length from 0 to one byte short. Even a cut that falls between two
    // items has to be refused, since the counts written ahead promise more.
    const Bytes8 good = EncodePageFile(EveryItem());
    for (std::size_t n = 0; n < good.size(); ++n)
        ExpectRefused(Bytes8(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)),
                      "truncated");
    Bytes8 longer = good;
    longer.push_back(0);
    ExpectRefused(longer, "a byte after the end");

    // Overwrites bytes in a copy without changing its length, so the patch must fit within the
    // file. The header gives the offsets: magic at 0, version at 8, picture count at 10, then the
    // first picture's width at 14 and height at 18.
    auto with = [&](std::size_t at, std::vector<std::uint8_t> patch) {
        Bytes8 b = good;
        std::copy(patch.begin(), patch.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    ExpectRefused(with(0, {'X'}), "magic");
    ExpectRefused(with(8, {2}), "version");
    ExpectRefused(with(10, {0xFF, 0xFF, 0xFF, 0xFF}), "picture count beyond the file");
    // 65535 by 65535 pixels is 4,294,836,225. At three bytes each that no longer fits in 32 bits,
    // so a size computed there would wrap to a smaller one.
    ExpectRefused(with(14, {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}), "picture beyond the file");

    // Items of a one-page file with one item of each kind in turn.
    auto single = [](ReportItem item) {
        ReportDocument doc;
        doc.pictures.push_back({1, 1, {clRed}});
        doc.pages.emplace_back().items.push_back(std::move(item));
        return EncodePageFile(doc);
    };
    // Adds up to 42: magic and version, picture count, one picture of a single pixel (two
    // four-byte sides and three colour bytes), page count, paper with orientation, item count. It
    // holds just for documents made by single.
    constexpr std::size_t kItem = 10 + 4 + 11 + 4 + 9 + 4; // the first item's kind
    // The pen differs from the default so that it is written. After the kind and the flags it
    // takes ten bytes: colour 4, width 4, style 1, mode 1. The operation follows at kItem + 12.
    Operation op = Op(OperationKind::Line, Pen{clRed, 1, PenStyle::Dot, PenMode::Copy});
    Bytes8 b = single(op);
    b[kItem] = 3;
    ExpectRefused(b, "unknown item");
    b = single(op);
    b[kItem + 1] = 8;
    ExpectRefused(b, "unknown state flag");
    b = single(op);
    b[kItem + 2 + 8] = 7; // pen style after colour and width
    ExpectRefused(b, "pen style");
    b = single(op);
    b[kItem + 2 + 10] = 15; // the operation after the pen
    ExpectRefused(b, "operation");
    b = single(PictureItem{{0, 0, 1, 1}, 0, PictureMode::Copy});
    // A picture item has no flag byte: its rectangle of four numbers comes straight after the
    // kind, then the index. The document holds one picture, so 0 is the only valid index.
    b[kItem + 1 + 16] = 1;
    ExpectRefused(b, "picture index");
    b = single(PictureItem{{0, 0, 1, 1}, 0, PictureMode::Copy});
    b[kItem + 1 + 20] = 2;
    ExpectRefused(b, "picture mode");
}
