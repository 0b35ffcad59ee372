// The RTF back end, with fixed text measures: Arial 12 is 30 dots a character and a line of
// 60 dots; with 300 units per inch a unit is 4.8 twips.

#include "platform/ReportRtf.h"

#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// Margins of 150 units put the section's left edge at 150, and RTF positions are counted from
// there: an x of 270 becomes 120 units, or 576 twips. The metrics are declared before the report
// because members are built in order and the report's constructor takes them.
class RtfFixture : public ::testing::Test {
protected:
    void SetUp() override {
        r.SetMargins({150, 150, 150, 150});
        Font f;
        f.name = "Arial";
        f.size = 12;
        r.SetFont(f);
        r.SetPen({clBlack, 2, PenStyle::Solid, PenMode::Copy});
    }

    // Text is read after Finish, so that the last page is closed and the document has its final
    // brace. Finish ends the report, so a test prints everything first.
    std::string Finished() {
        r.Finish();
        return r.Text();
    }

    FixedReportMetrics metrics;
    ReportRtf r{metrics};
};

// A4 in twips: 2100 tenths of a millimetre / 254 * 1440 gives 11906, and 2970 gives 16838. The
// margins are 150 units * 4.8 = 720.
constexpr const char* kPortrait = "\\sectd\\sbkpage\\pgwsxn11906\\pghsxn16838\\marglsxn720"
                                  "\\margrsxn720\\margtsxn720\\margbsxn720\n";

} // namespace

// Right edges are measured from the left margin. The first cell ends at 450 units, so 300 * 4.8 =
// 1440; the gap ends at 600, giving 2160; the second cell ends at 900, giving 3600. The line
// height of 60 becomes 288, negative because RTF reads that as an exact height. Shade 20 is the
// grey 255 * 0.8 = 204.
TEST_F(RtfFixture, TabLinesBecomeRowsWithBordersShadeMarginsAndFillers) {
    r.SetLineHeight(60);
    r.SetTab(150, Justify::Left, 300, 10, kBoxAll, 20);
    r.SetTab(600, Justify::Right, 300, 0, kBoxBottom, 0); // 150 units after the first
    r.PrintTab("Nr");
    r.PrintTab("12,5 {x}");
    r.NewLine();
    // The pen is 2 dots wide, which is 9.6 twips and rounds to 10. Colour 1 is the first entry
    // after the empty automatic one.
    const std::string border = "\\brdrs\\brdrw10\\brdrcf1";
    // With top and left exchanged as Word reads them, \clpadl carries the top margin, here zero.
    // The 3 marks the unit as twips.
    const std::string noPad = "\\clpadl0\\clpadfl3";
    const std::string expected =
        std::string("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n") +
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Liberation Sans;}}\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red204\\green204\\blue204;}\n" +
        kPortrait +
        "\\trowd\\trgaph0\\trleft0\\trrh-288\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0"
        "\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3\n"
        // The first cell: 0.1 inch of margin on both sides (Word reads \clpadt as left).
        "\\clbrdrt" +
        border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border +
        "\\clcbpat2\\clvertalc\\clpadt144\\clpadft3" + noPad +
        "\\clpadr144\\clpadfr3\\clpadb0\\clpadfb3\\cellx1440\n"
        // A filler over the gap, then the second cell with its bottom line only.
        "\\cellx2160\n"
        "\\clbrdrb" +
        border + "\\clvertalc\\clpadt0\\clpadft3" + noPad +
        "\\clpadr0\\clpadfr3\\clpadb0\\clpadfb3\\cellx3600\n"
        "\\pard\\plain\\intbl\\ql {\\f0\\fs24\\cf1 Nr}\\cell\n"
        "\\pard\\plain\\intbl\\cell\n"
        "\\pard\\plain\\intbl\\qr {\\f0\\fs24\\cf1 12,5 \\{x\\}}\\cell\n"
        "\\row\n"
        // A page may not end on a table.
        "\\pard\\plain\\fs2\\sl-1\\slmult0\\par\n"
        "}\n";
    EXPECT_EQ(Finished(), expected);
}

TEST_F(RtfFixture, DraftAndOverridesChangeTheCellsAsOnThePage) {
    r.SetLineHeight(60);
    r.SetTab(150, Justify::Left, 100, 0, kBoxAll, 30);
    // An override of 0 removes the left side and the shade, 4 gives the right side its own width
    // (4 * 4.8 = 19.2, written as 19), and the sides left out keep the pen's 2 dots. At 30 units a
    // character, 100 units hold "abc".
    r.PrintTab("abcdef", {.left = 0, .right = 4, .shade = 0}); // 100 units hold three
    r.NewLine();
    r.SetDraft(true);
    r.PrintTab("x");
    r.NewLine();
    const std::string text = Finished();
    EXPECT_NE(text.find("\\clbrdrt\\brdrs\\brdrw10\\brdrcf1\\clbrdrb\\brdrs\\brdrw10\\brdrcf1"
                        "\\clbrdrr\\brdrs\\brdrw19\\brdrcf1\\clvertalc"),
              std::string::npos);
    EXPECT_NE(text.find("{\\f0\\fs24\\cf1 abc}"), std::string::npos);
    EXPECT_EQ(text.find("abcd"), std::string::npos);
    // Holds for both rows: the first has its shade overridden to 0, the second is a draft although
    // its tab stop asks for 30 percent.
    EXPECT_EQ(text.find("clcbpat"), std::string::npos);
    // The draft row has no borders at all.
    EXPECT_NE(text.find("\\trpaddfb3\n\\clvertalc"), std::string::npos);
}

TEST_F(RtfFixture, TextsAreWindows1252Escapes) {
    r.Print("è € {x} \\ Ω\t!");
    r.NewLine();
    Font mono;
    mono.name = "Courier";
    // RTF counts font sizes in half points, so 9.5 is written as 19 and stays exact.
    mono.size = 9.5;
    mono.bold = true;
    mono.italic = true;
    mono.underline = true;
    mono.strikeout = true;
    mono.color = clRed;
    r.SetFont(mono);
    r.PrintLn("a");
    const std::string text = Finished();
    EXPECT_NE(text.find("{\\f0\\fs24\\cf1 \\'e8 \\'80 \\{x\\} \\\\ \\u937?\\tab !}\\par"),
              std::string::npos);
    EXPECT_NE(text.find("{\\f1\\fmodern\\fcharset0 Liberation Mono;}"), std::string::npos);
    EXPECT_NE(text.find("{\\f1\\fs19\\b\\i\\ul\\strike\\cf2 a}"), std::string::npos);
    EXPECT_NE(text.find("\\red255\\green0\\blue0;"), std::string::npos);
}

TEST_F(RtfFixture, LinesAreParagraphsOfTheLineHeightWhereTheyWerePrinted) {
    // 50 units are 240 twips, negative again for an exact height, so a tall font cannot stretch
    // the line.
    r.SetLineHeight(50);
    r.PrintLeft("note", 270); // 120 units in from the section's left edge
    r.NewLine();
    r.NewLine(); // an empty line keeps its height
    r.PrintRight("pag. 1", r.SectionRight() - 30);
    r.GotoXY(300, 2000); // moving on ends the line, adding no space
    r.Print("dopo");
    r.NewLine();
    const std::string text = Finished();
    const std::string expected = std::string(kPortrait) +
                                 "\\pard\\plain\\sl-240\\slmult0\\ql\\li576 {\\f0\\fs24\\cf1 note}"
                                 "\\par\n"
                                 "\\pard\\plain\\sl-240\\slmult0 \\par\n"
                                 "\\pard\\plain\\sl-240\\slmult0\\qr\\ri144 {\\f0\\fs24\\cf1 pag. "
                                 "1}\\par\n"
                                 "\\pard\\plain\\sl-240\\slmult0\\ql\\li720 {\\f0\\fs24\\cf1 dopo}"
                                 "\\par\n}\n";
    // If the text were shorter, the subtraction below would wrap round and substr would throw,
    // hiding the real difference.
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

TEST_F(RtfFixture, EveryPageIsASectionWithItsOrientation) {
    r.PrintLn("uno");
    r.SetOrientation(Orientation::Landscape);
    // The orientation set above takes effect here, with the new section. Width and height change
    // places in its header, and \lndscpsxn is added.
    r.NewPage();
    r.SetTab(150, Justify::Left, 100, 0, kBoxNone, 0);
    r.PrintTab("due");
    r.NewLine();
    r.SetOrientation(Orientation::Portrait);
    r.NewPage();
    r.Print("pagina 3 di " + std::string(Report::TotalPagesMacro()));
    // Drawings and pictures have no place in the file.
    r.Rectangle(0, 0, 100, 100);
    r.PageCanvas().TextOut({0, 0}, "canvas");
    r.DrawPicture(0, 0, Picture{1, 1, {clRed}});
    const std::string text = Finished();
    const std::size_t first = text.find(kPortrait);
    const std::size_t second = text.find(
        "\\par\n\\sect\n\\sectd\\sbkpage\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\marglsxn720");
    const std::size_t third = text.find("\\row\n\\pard\\plain\\fs2\\sl-1\\slmult0\\par\n\\sect\n" +
                                        std::string(kPortrait));
    // find returns npos for a missing text, and that is the largest value, so the order checks
    // below would still pass if the third section were absent.
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    EXPECT_NE(third, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    // The page total is written as a field that a word processor can recompute; the 3 is the
    // result stored for showing at once.
    EXPECT_NE(text.find("pagina 3 di {\\field{\\*\\fldinst NUMPAGES }{\\fldrslt 3}}"),
              std::string::npos);
    EXPECT_EQ(text.find("canvas"), std::string::npos);
    EXPECT_EQ(text.find("pict"), std::string::npos);
}

TEST_F(RtfFixture, SaveFinishesAndWritesTheFile) {
    TempDir dir;
    r.PrintLn("testo");
    // The report has not been finished at this point: Save does it. The bytes on disk must equal
    // Text exactly, so no line end may be translated on the way.
    r.Save(dir / "LAVORO.RTF");
    EXPECT_TRUE(r.Finished());
    const auto bytes = ReadWholeFile(dir / "LAVORO.RTF");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), r.Text());
}

// Finish works without Start or any printing before it. The font table still has an entry, because
// \deff0 in the header refers to font 0, while the colour table holds just its empty automatic
// entry.
TEST(ReportRtf, AnEmptyReportIsOneEmptyPage) {
    FixedReportMetrics metrics;
    ReportRtf r(metrics);
    r.Finish();
    EXPECT_EQ(r.Text(), "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Liberation Sans;}}\n"
                        "{\\colortbl;}\n"
                        "\\sectd\\sbkpage\\pgwsxn11906\\pghsxn16838\\marglsxn0\\margrsxn0"
                        "\\margtsxn0\\margbsxn0\n}\n");
}
