#pragma once
// The page-composing layer that report writers print through.
//
// Positions and lengths are report units, 1/UnitsPerInch() inch (300 unless set), measured from
// the paper's top-left corner, y growing downwards; cell margins are hundredths of an inch. The
// cursor's y is the baseline of the current line. A line is LineHeight() tall and its text sits
// in the middle of it, so consecutive lines tile without gaps:
//
//     r.ClearTabs();
//     r.SetTab(r.SectionLeft(), Justify::Left, 600, 5, kBoxAll, 10);
//     r.SetTab(kAfterPreviousTab, Justify::Right, 300, 5, kBoxAll, 0);
//     r.PrintTab("Portata");                                   // the first cell
//     r.PrintTab("120", {.top = 0});                           // the second, without its top line
//     r.NewLine();
//
// Texts are measured with one ReportMetrics for every back end, so all of them break lines and
// pages alike. The back ends derive from this class: ReportRecorder keeps each page as drawing
// operations (printer, PDF, preview, page file); ReportRtf writes an RTF file that keeps texts
// and tables but no drawings and no positions, and raises no page-end event.
//
// Bad values never stop a run: sizes below zero count as zero, a line is at least one dot tall,
// a text wider than its cell is cut, and set-up values that make no sense are ignored.

#include "platform/Canvas.h"
#include "platform/ReportDocument.h"
#include "platform/ReportMetrics.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ReportCanvas;

enum class Justify : std::uint8_t { Left, Center, Right };

// Sides of a tab cell's box.
using BoxSides = std::uint8_t;
inline constexpr BoxSides kBoxNone = 0;
inline constexpr BoxSides kBoxLeft = 1;
inline constexpr BoxSides kBoxRight = 2;
inline constexpr BoxSides kBoxTop = 4;
inline constexpr BoxSides kBoxBottom = 8;
inline constexpr BoxSides kBoxAll = 15;

// A tab stop placed right after the previous one (at the section's left edge when it is the
// first).
inline constexpr double kAfterPreviousTab = std::numeric_limits<double>::lowest();

struct TabStop {
    double position = 0; // left edge of the cell
    Justify justify = Justify::Left;
    double width = 0;
    double margin = 0; // hundredths of an inch, kept clear inside both sides of the cell
    BoxSides box = kBoxNone;
    int shade = 0; // percent of black filling the cell, 0 none
};

// Overrides for one cell, taken by Tab: kTabDefault keeps what the tab stop says; for a side,
// 0 leaves the line out and a positive value draws it with that pen width in dots; for the
// shade, a percentage.
inline constexpr int kTabDefault = -1;
struct CellStyle {
    int left = kTabDefault;
    int right = kTabDefault;
    int top = kTabDefault;
    int bottom = kTabDefault;
    int shade = kTabDefault;
};

// Distances from the paper's edges, report units.
struct Edges {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

class Report {
public:
    explicit Report(const ReportMetrics& metrics);
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // True for the RTF back end (see above).
    virtual bool IsRtf() const { return false; }

    // ----- Page set-up -----
    // Units per inch; ignored unless above zero.
    void SetUnitsPerInch(double units);
    double UnitsPerInch() const { return unitsPerInch_; }
    // Paper and orientation take effect with the next page begun (the first one at Start).
    void SetPaper(PaperSize paper);
    void SetOrientation(Orientation orientation);
    Orientation NextOrientation() const { return orientation_; }
    // The current page.
    PaperSize Paper() const;
    Orientation PageOrientation() const;
    double PageWidth() const;
    double PageHeight() const;
    // Margins from the paper's edges; the section is the area inside them. Negative values
    // count as zero. They apply at once.
    void SetMargins(const Edges& margins);
    const Edges& Margins() const { return margins_; }
    double SectionLeft() const;
    double SectionTop() const;
    double SectionRight() const;
    double SectionBottom() const;
    // The parts of the paper the output device cannot print on, as the print driver learns
    // them from the device; kept for the writers, zero unless set.
    void SetUnprintable(const Edges& offsets) { unprintable_ = offsets; }
    const Edges& Unprintable() const { return unprintable_; }

    // ----- The run -----
    // Begins page 1. Output before Start starts the run by itself.
    void Start();
    // Ends the current page (running the page-end hook) and begins the next, with the cursor
    // on its first line. Ignored inside the hook and after Finish.
    void NewPage();
    // Ends the last page and completes the output: the total-pages macro is resolved here.
    void Finish();
    bool Finished() const { return finished_; }
    int PageNumber() const { return pageNumber_; }
    // True while nothing has been put on the current page (the page-end hook's furniture
    // aside), and before the run starts: a section that needs a page of its own starts one
    // only when this page already holds something.
    bool PageBlank() const { return !pageMarked_; }
    // Called at the end of every page, the last one included, while the page can still be
    // drawn on; the writer's fonts, pen, brush, tabs, line height and cursor are put back
    // after it. Only back ends with page events call it (not RTF).
    std::function<void(Report&)> onPageEnd;
    // Printed in any text, this stands for the number of pages of the finished report.
    static std::string_view TotalPagesMacro();

    // ----- Modes -----
    // Off: every colour other than white prints black (pen, brush, font). Shades stay grey.
    void SetUseColors(bool on) { useColors_ = on; }
    bool UseColors() const { return useColors_; }
    // On: tab cells get neither box lines nor shading, whatever the tabs and overrides say.
    void SetDraft(bool on) { draft_ = on; }
    bool Draft() const { return draft_; }

    // ----- Cursor and lines -----
    double XPos() const { return x_; }
    double YPos() const { return y_; }
    void SetXPos(double x);
    void SetYPos(double y);
    void GotoXY(double x, double y);
    // The first and the last line of the section, at its left edge.
    void Home();
    void GotoLastLine();
    // To the next line, at the section's left edge; the next Tab goes to the first tab stop.
    void NewLine();
    // A fixed line height, or the current font's line spacing.
    void SetLineHeight(double units);
    void SetLineHeightFromFont();
    double LineHeight() const;
    double LineTop() const;
    double LineBottom() const;
    // Lines that fit between the top of the current line and the section's bottom, the current
    // line included.
    int LinesLeft() const;
    // Ten slots, 1 to 10; other numbers and slots never saved do nothing.
    void SavePos(int slot);
    void RestorePos(int slot);

    // ----- Tab stops -----
    void ClearTabs();
    // position may be kAfterPreviousTab. Widths and margins below zero count as zero; the
    // shade is kept within 0..100.
    void SetTab(double position, Justify justify, double width, double margin, BoxSides box,
                int shade);
    const std::vector<TabStop>& Tabs() const { return tabs_; }
    // Moves into the next tab stop of the line and draws its shade and box lines. Past the
    // last tab stop it does nothing.
    void Tab(const CellStyle& style = {});
    // Tab, then the text in the cell, justified within its margins and cut to fit.
    void PrintTab(std::string_view text, const CellStyle& style = {});

    // ----- Texts -----
    // At the cursor, which moves past the text; inside a cell just entered by Tab, in that
    // cell, and the cursor moves to the cell's right edge.
    void Print(std::string_view text);
    void PrintLn(std::string_view text);
    // At (x, baseline y); the cursor moves past the text.
    void PrintXY(double x, double y, std::string_view text);
    // On the current line, starting at, centred on or ending at x.
    void PrintLeft(std::string_view text, double x);
    void PrintCenter(std::string_view text, double x);
    void PrintRight(std::string_view text, double x);
    double TextWidth(std::string_view text) const;
    // Ascent plus descent of the current font.
    double TextHeight() const;
    // The current font's height above the baseline.
    double TextAscent() const { return Ascent(); }
    // The text broken into lines that fit between left and right in the current font: at
    // line breaks (CR LF, CR or LF), then at blanks, and inside a word too long for a line.
    std::vector<std::string> WrapText(std::string_view text, double left, double right) const;

    // ----- Font, pen and brush (the page canvas's own) -----
    const Font& GetFont() const;
    void SetFont(const Font& font);
    // The font's size as a height in report units.
    double FontHeight() const;
    void SetFontHeight(double units);
    // Degrees, counter-clockwise.
    void SetFontRotation(double degrees);
    const Pen& GetPen() const;
    void SetPen(const Pen& pen);
    const Brush& GetBrush() const;
    void SetBrush(const Brush& brush);

    // ----- Drawing in report units -----
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Rectangle(double x1, double y1, double x2, double y2);
    void Ellipse(double x1, double y1, double x2, double y2);
    // The arc of the ellipse in the box (x1, y1)-(x2, y2), counter-clockwise from the ray
    // through (x3, y3) to the ray through (x4, y4).
    void Arc(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
             double y4);
    // Stretched into the box; nothing when the box or the picture is empty.
    void StretchPicture(double x1, double y1, double x2, double y2, const Picture& picture,
                        PictureMode mode = PictureMode::Copy);
    // Top-left corner at (x, y), each pixel scale x scale dots.
    void DrawPicture(double x, double y, const Picture& picture, double scaleX = 1,
                     double scaleY = 1, PictureMode mode = PictureMode::Copy);

    // ----- Device dots -----
    int XU2D(double x) const;
    int YU2D(double y) const;
    double XD2U(int x) const;
    double YD2U(int y) const;
    // The current page as a canvas in device dots: its pen, brush and font are the report's.
    Canvas& PageCanvas();
    void DrawPictureDots(const Rect& dest, const Picture& picture,
                         PictureMode mode = PictureMode::Copy);

protected:
    // What a back end is told. Colours are mapped by the colour mode already.
    struct CellInfo {
        double left = 0; // report units
        double right = 0;
        Justify justify = Justify::Left;
        double margin = 0; // report units
        // Pen widths in dots, 0 for no line.
        int lineLeft = 0;
        int lineRight = 0;
        int lineTop = 0;
        int lineBottom = 0;
        Color lineColor = clBlack;
        int shade = 0;
    };
    struct TextRun {
        std::string text; // may hold the total-pages macro
        Font font;
        Justify justify = Justify::Left;
        double anchor = 0; // x where the text starts, is centred or ends
        double baseline = 0;
        // Inside a cell: the room between its margins, to which the text is cut.
        bool inCell = false;
        double limitLeft = 0;
        double limitRight = 0;
    };
    struct PlacedText {
        Point origin;
        std::string text;
    };

    virtual bool PageEvents() const = 0;
    virtual void OnPageBegin() {}
    virtual void OnPageEnd() {}
    virtual void OnFinish() {}
    virtual void OnItem(ReportItem item) = 0;
    virtual void OnPicture(const Rect& dest, const Picture& picture, PictureMode mode) = 0;
    virtual void OnCell(const CellInfo&) {}
    virtual void OnText(const TextRun& run) = 0;
    // The line ends (NewLine) or the cursor leaves it for another height.
    virtual void OnLineEnd(double lineHeight) { (void)lineHeight; }
    virtual void OnMove() {}

    // Where a run's text lands and what is left of it once cut to its cell.
    PlacedText Place(const TextRun& run, std::string_view text) const;
    // The longest start of the text no wider than width in the font.
    std::string FitText(const Font& font, std::string_view text, double width) const;
    Color Ink(Color c) const { return useColors_ || c == clWhite ? c : clBlack; }
    Font InkFont(const Font& font) const;
    const ReportMetrics& Metrics() const { return metrics_; }

private:
    friend class ReportCanvas;

    struct WriterState;
    struct OpenCell {
        double left = 0;
        double right = 0;
        double margin = 0;
        Justify justify = Justify::Left;
    };

    void EnsureStarted();
    void BeginPage();
    void EndPage();
    void Record(ReportItem item);
    // The current page holds something the writer put there.
    void Mark() {
        if (!inHook_) pageMarked_ = true;
    }
    WriterState SaveState() const;
    void RestoreState(const WriterState& state);
    void PrintRun(std::string_view text, Justify justify, double anchor, double baseline);
    // The distance between the line's top and the text's ascent, when the line is taller than
    // the font (negative when it is smaller).
    double LinePad() const;
    double Ascent() const;
    double Descent() const;
    double DotsToUnits(double dots) const { return dots * unitsPerInch_ / kReportDpi; }
    int CellLine(int override, bool onByTab) const;

    const ReportMetrics& metrics_;
    std::unique_ptr<ReportCanvas> canvas_;
    double unitsPerInch_ = 300;
    PaperSize paper_ = kPaperA4;
    Orientation orientation_ = Orientation::Portrait;
    PaperSize pagePaper_ = kPaperA4;
    Orientation pageOrientation_ = Orientation::Portrait;
    Edges margins_;
    Edges unprintable_;
    bool started_ = false;
    bool finished_ = false;
    bool inHook_ = false;
    bool pageMarked_ = false;
    int pageNumber_ = 0;
    bool useColors_ = true;
    bool draft_ = false;

    double x_ = 0;
    double y_ = 0;
    std::optional<double> userLineHeight_;
    std::vector<TabStop> tabs_;
    std::size_t nextTab_ = 0;
    std::optional<OpenCell> cell_;
    std::array<std::optional<std::pair<double, double>>, 10> positions_;
};

} // namespace platform
