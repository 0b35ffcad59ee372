/*
 * Turns report-writer calls in report units into device dots and hands texts, cells, pictures and
 * page events to a back end through the On... methods. The writer's state is a cursor (x_, y_),
 * the tab list with its next index, an open cell, and the pen, brush and font held by the page
 * canvas. Tab opens a cell, the next Print fills and closes it, and moving the cursor drops it.
 * Output calls go through EnsureStarted, so a run may begin without Start. Each page runs from
 * BeginPage to EndPage, where the page-end hook draws on borrowed state that is put back
 * afterwards.
 */
#include "platform/Report.h"

#include "platform/Cp1252.h"
#include "platform/Numbers.h"
#include "platform/ReportCanvas.h"
#include "platform/ReportWrap.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// NaN and the infinities give the fallback, which the cursor methods set to the current
// coordinate, so a bad value leaves the cursor where it is.
double Finite(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}

double NotNegative(double v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}

} // namespace

// What the page-end hook may change and gets back afterwards.
struct Report::WriterState {
    // SaveState fills these fields by position, so their order here must match its list.
    double x = 0;
    double y = 0;
    std::optional<double> userLineHeight;
    std::vector<TabStop> tabs;
    std::size_t nextTab = 0;
    std::optional<OpenCell> cell;
    Pen pen;
    Brush brush;
    Font font;
    Point penPos;
};

// The canvas receives this report while it is still being constructed. The metrics are held by
// reference and must outlive the report.
Report::Report(const ReportMetrics& metrics)
    : metrics_(metrics), canvas_(std::make_unique<ReportCanvas>(*this)) {}

// Defined here because ReportCanvas is only forward-declared in the header, and unique_ptr needs
// the complete type to delete it.
Report::~Report() = default;

std::string_view Report::TotalPagesMacro() {
    return "\x1F{TotalPages}\x1F";
}

// ----- Page set-up -----

void Report::SetUnitsPerInch(double units) {
    // Cursor, margins and tab stops already set keep their numbers, so a later change of units
    // makes them mean other distances.
    if (std::isfinite(units) && units > 0) unitsPerInch_ = units;
}

void Report::SetPaper(PaperSize paper) {
    if (paper.width > 0 && paper.height > 0) paper_ = paper;
}

void Report::SetOrientation(Orientation orientation) {
    orientation_ = orientation;
}

// During a run this is the copy BeginPage took, so SetPaper in the middle of a page does not shift
// the bounds of that page.
PaperSize Report::Paper() const {
    return started_ ? pagePaper_ : paper_;
}

Orientation Report::PageOrientation() const {
    return started_ ? pageOrientation_ : orientation_;
}

// Paper sizes are tenths of a millimetre, 254 to the inch: a width of 2100 at 300 units per inch
// gives about 2480.3 units. Landscape swaps the two sides.
double Report::PageWidth() const {
    const PaperSize p = Paper();
    const Orientation o = PageOrientation();
    const int tenths = o == Orientation::Landscape ? p.height : p.width;
    return tenths / 254.0 * unitsPerInch_;
}

double Report::PageHeight() const {
    const PaperSize p = Paper();
    const Orientation o = PageOrientation();
    const int tenths = o == Orientation::Landscape ? p.width : p.height;
    return tenths / 254.0 * unitsPerInch_;
}

void Report::SetMargins(const Edges& margins) {
    margins_ = {NotNegative(margins.left), NotNegative(margins.top), NotNegative(margins.right),
                NotNegative(margins.bottom)};
}

double Report::SectionLeft() const {
    return margins_.left;
}

double Report::SectionTop() const {
    return margins_.top;
}

double Report::SectionRight() const {
    return PageWidth() - margins_.right;
}

double Report::SectionBottom() const {
    return PageHeight() - margins_.bottom;
}

// ----- The run -----

void Report::Start() {
    if (started_) return;
    // Set before BeginPage, because that reaches SetYPos through Home, and SetYPos calls
    // EnsureStarted: with the flag still off, Start would call itself without end.
    started_ = true;
    BeginPage();
}

void Report::EnsureStarted() {
    if (!started_) Start();
}

void Report::BeginPage() {
    ++pageNumber_;
    pageMarked_ = false;
    // The paper is fixed before OnPageBegin and Home, so that both see the size of the new page.
    pagePaper_ = paper_;
    pageOrientation_ = orientation_;
    OnPageBegin();
    // SetYPos resets the tab index only when the height changes, so a page turned while still on
    // the first line needs this reset.
    nextTab_ = 0;
    cell_.reset();
    Home();
}

void Report::EndPage() {
    if (PageEvents() && onPageEnd) {
        const WriterState saved = SaveState();
        inHook_ = true;
        // A throwing hook must still clear inHook_ and restore the state; otherwise NewPage and
        // Finish would be ignored from then on.
        try {
            onPageEnd(*this);
        } catch (...) {
            inHook_ = false;
            RestoreState(saved);
            throw;
        }
        inHook_ = false;
        RestoreState(saved);
    }
    // A clip lasts until the page ends.
    const Size device = canvas_->DeviceSize();
    // A clip equal to the whole device counts as no clip. The reset comes before OnPageEnd, while
    // it can still go to the page it belongs to.
    if (canvas_->ClipRect() != Rect{0, 0, device.width, device.height}) canvas_->ResetClip();
    OnPageEnd();
}

void Report::NewPage() {
    // Called from the hook, this would enter EndPage again and run the hook once more. Before
    // Start, the call begins page 1, ends it empty and goes on to page 2.
    if (inHook_ || finished_) return;
    EnsureStarted();
    EndPage();
    BeginPage();
}

void Report::Finish() {
    if (finished_ || inHook_) return;
    EnsureStarted();
    EndPage();
    // Set only after EndPage, because texts, items and pictures are dropped once it is on and the
    // last page's hook still has to print.
    finished_ = true;
    OnFinish();
}

Report::WriterState Report::SaveState() const {
    return {x_,    y_,           userLineHeight_, tabs_,         nextTab_,
            cell_, canvas_->pen, canvas_->brush,  canvas_->font, canvas_->PenPos()};
}

void Report::RestoreState(const WriterState& s) {
    // Fields are assigned directly, since SetYPos and SetXPos would close the saved cell and could
    // raise OnMove.
    x_ = s.x;
    y_ = s.y;
    userLineHeight_ = s.userLineHeight;
    tabs_ = s.tabs;
    nextTab_ = s.nextTab;
    cell_ = s.cell;
    canvas_->pen = s.pen;
    canvas_->brush = s.brush;
    canvas_->font = s.font;
    canvas_->MoveTo(s.penPos);
}

void Report::Record(ReportItem item) {
    if (finished_) return;
    EnsureStarted();
    // Marks after EnsureStarted, because BeginPage clears the mark.
    Mark();
    OnItem(std::move(item));
}

// ----- Cursor and lines -----

void Report::SetXPos(double x) {
    EnsureStarted();
    x_ = Finite(x, x_);
    cell_.reset();
}

void Report::SetYPos(double y) {
    EnsureStarted();
    y = Finite(y, y_);
    // Going to the same height keeps the tab index, so GotoXY along a line does not restart its
    // tabs. OnMove is raised while y_ still holds the old height.
    if (y != y_) {
        OnMove();
        nextTab_ = 0;
    }
    y_ = y;
    cell_.reset();
}

void Report::GotoXY(double x, double y) {
    SetYPos(y);
    SetXPos(x);
}

double Report::Ascent() const {
    return DotsToUnits(metrics_.Extents(canvas_->font).ascent);
}

double Report::Descent() const {
    return DotsToUnits(metrics_.Extents(canvas_->font).descent);
}

double Report::LinePad() const {
    // With a line of 50 units, ascent 30 and descent 10, the pad is 5: the line reaches from 35
    // above the baseline to 15 below it. A line of 30 gives a pad of -5.
    return (LineHeight() - Ascent() - Descent()) / 2;
}

void Report::Home() {
    // Uses the font and line height of this moment; changing either afterwards does not move the
    // baseline.
    GotoXY(SectionLeft(), SectionTop() + LinePad() + Ascent());
}

void Report::GotoLastLine() {
    // Places the baseline so that LineBottom falls exactly on the section's bottom.
    GotoXY(SectionLeft(), SectionBottom() - LinePad() - Descent());
}

void Report::NewLine() {
    EnsureStarted();
    // Taken before the move and passed to OnLineEnd while y_ is still on the old line. No page is
    // begun here, so y_ can run below the section; LinesLeft tells the writer when to call
    // NewPage.
    const double h = LineHeight();
    OnLineEnd(h);
    y_ += h;
    x_ = SectionLeft();
    nextTab_ = 0;
    cell_.reset();
}

void Report::SetLineHeight(double units) {
    // Zero and negative heights are stored too; LineHeight raises them to one dot.
    if (std::isfinite(units)) userLineHeight_ = units;
}

void Report::SetLineHeightFromFont() {
    userLineHeight_.reset();
}

double Report::LineHeight() const {
    const double h = userLineHeight_ ? *userLineHeight_
                                     : DotsToUnits(metrics_.Extents(canvas_->font).lineSpacing);
    // The minimum of one dot also keeps LinesLeft from dividing by zero.
    const double oneDot = DotsToUnits(1);
    return std::isfinite(h) && h > oneDot ? h : oneDot;
}

double Report::LineTop() const {
    // Depends on the current font, so changing it in mid-line can shift the line's top and bottom
    // around an unmoved baseline, and with them the boxes of later cells.
    return y_ - Ascent() - LinePad();
}

double Report::LineBottom() const {
    return LineTop() + LineHeight();
}

int Report::LinesLeft() const {
    const double h = LineHeight();
    const double room = SectionBottom() - LineBottom();
    const double tolerance = 1e-6 * h;
    if (room < -tolerance) return 0;
    // With lines of 50 and 120 units below the current one, this gives 1 + 2 = 3. The small
    // addition keeps a room of 99.99999 counting as two lines despite rounding errors; a current
    // line that itself sticks out gives 0.
    return ClampTo<int>(1 + Trunc(room / h + 1e-6));
}

void Report::SavePos(int slot) {
    // Slots survive page changes, so a position saved on one page can be restored on the next.
    if (slot >= 1 && slot <= 10) positions_[slot - 1] = std::pair{x_, y_};
}

void Report::RestorePos(int slot) {
    if (slot < 1 || slot > 10 || !positions_[slot - 1]) return;
    GotoXY(positions_[slot - 1]->first, positions_[slot - 1]->second);
}

// ----- Tab stops -----

void Report::ClearTabs() {
    tabs_.clear();
    nextTab_ = 0;
    cell_.reset();
}

void Report::SetTab(double position, Justify justify, double width, double margin, BoxSides box,
                    int shade) {
    TabStop t;
    // Tested before Finite, because the marker is itself a finite number and would pass as a
    // position. After a tab at 100 with width 600, the next one starts at 700.
    if (position == kAfterPreviousTab)
        t.position = tabs_.empty() ? SectionLeft() : tabs_.back().position + tabs_.back().width;
    else
        t.position = Finite(position, SectionLeft());
    t.justify = justify;
    t.width = NotNegative(width);
    t.margin = NotNegative(margin);
    t.box = box & kBoxAll;
    t.shade = std::clamp(shade, 0, 100);
    tabs_.push_back(t);
}

int Report::CellLine(int override, bool onByTab) const {
    // Draft wins over overrides. Otherwise the default takes the current pen's width, at least 1,
    // and other negative overrides mean no line.
    if (draft_) return 0;
    if (override == kTabDefault) return onByTab ? std::max(canvas_->pen.width, 1) : 0;
    return std::max(override, 0);
}

void Report::Tab(const CellStyle& style) {
    EnsureStarted();
    // The cursor and any cell still open stay as they were.
    if (nextTab_ >= tabs_.size()) return;
    const TabStop& t = tabs_[nextTab_++];
    CellInfo info;
    info.left = t.position;
    info.right = t.position + t.width;
    info.justify = t.justify;
    // Hundredths of an inch to report units: a margin of 5 at 300 units per inch is 15.
    info.margin = t.margin * unitsPerInch_ / 100;
    info.lineLeft = CellLine(style.left, t.box & kBoxLeft);
    info.lineRight = CellLine(style.right, t.box & kBoxRight);
    info.lineTop = CellLine(style.top, t.box & kBoxTop);
    info.lineBottom = CellLine(style.bottom, t.box & kBoxBottom);
    info.lineColor = Ink(canvas_->pen.color);
    info.shade =
        draft_ ? 0 : std::clamp(style.shade == kTabDefault ? t.shade : style.shade, 0, 100);

    const int l = XU2D(info.left);
    const int r = XU2D(info.right);
    const int top = YU2D(LineTop());
    const int bottom = YU2D(LineBottom());
    // Shade and lines are drawn with the writer's own pen and brush, so these are kept and put
    // back below.
    const Pen pen = canvas_->pen;
    const Brush brush = canvas_->brush;
    const Point penPos = canvas_->PenPos();
    if (info.shade > 0 && r > l && bottom > top) {
        // A shade of 20 gives 255 x 80 / 100 = 204, a light grey; 100 gives black.
        const auto grey = static_cast<std::uint8_t>(Round(255.0 * (100 - info.shade) / 100));
        canvas_->brush = {RgbColor(grey, grey, grey), BrushStyle::Solid};
        // Shades are grey whatever the colour mode.
        const bool colors = useColors_;
        // With colours off, the ink mapping would turn this grey into solid black.
        useColors_ = true;
        canvas_->FillRect({l, top, r, bottom});
        useColors_ = colors;
    }
    // Lines run one dot past their end so that the corners close.
    auto side = [&](int width, Point from, Point to) {
        // Line and pen are set per side, because each side may have its own width; the style is
        // forced to solid whatever the writer's pen is.
        if (width <= 0) return;
        canvas_->pen = {pen.color, width, PenStyle::Solid, PenMode::Copy};
        canvas_->Line(from, to);
    };
    side(info.lineTop, {l, top}, {r + 1, top});
    side(info.lineBottom, {l, bottom}, {r + 1, bottom});
    side(info.lineLeft, {l, top}, {l, bottom + 1});
    // A tab placed with kAfterPreviousTab starts at exactly this x, so the right line of one cell
    // and the left line of the next fall on the same dots.
    side(info.lineRight, {r, top}, {r, bottom + 1});
    canvas_->pen = pen;
    canvas_->brush = brush;
    canvas_->MoveTo(penPos);

    // A cell without shade or lines draws nothing above, yet still counts as content of the page.
    Mark();
    OnCell(info);
    cell_ = OpenCell{info.left, info.right, info.margin, info.justify};
    x_ = info.left + info.margin;
}

void Report::PrintTab(std::string_view text, const CellStyle& style) {
    // Past the last tab stop no new cell opens, so the text goes at the cursor uncut, unless an
    // earlier cell is still open.
    Tab(style);
    Print(text);
}

// ----- Texts -----

Font Report::InkFont(const Font& font) const {
    Font f = font;
    f.color = Ink(font.color);
    return f;
}

void Report::PrintRun(std::string_view text, Justify justify, double anchor, double baseline) {
    if (finished_) return;
    TextRun run;
    run.text = text;
    run.font = InkFont(canvas_->font);
    run.justify = justify;
    run.anchor = anchor;
    run.baseline = baseline;
    // An open cell overrides the justification and anchor passed in. For a cell from 700 to 1000
    // with margin 15, the room is 715 to 985, and the anchor is 715, 985 or 850 for left, right or
    // centre.
    if (cell_) {
        run.inCell = true;
        run.limitLeft = cell_->left + cell_->margin;
        run.limitRight = cell_->right - cell_->margin;
        run.justify = cell_->justify;
        run.anchor = cell_->justify == Justify::Left    ? run.limitLeft
                     : cell_->justify == Justify::Right ? run.limitRight
                                                        : (cell_->left + cell_->right) / 2;
    }
    Mark();
    OnText(run);
}

void Report::Print(std::string_view text) {
    EnsureStarted();
    if (cell_) {
        PrintRun(text, Justify::Left, x_, y_);
        // The cursor goes to the cell's edge however long the text is. Closing the cell means a
        // second Print continues outside it.
        x_ = cell_->right;
        cell_.reset();
        return;
    }
    PrintRun(text, Justify::Left, x_, y_);
    x_ += TextWidth(text);
}

void Report::PrintLn(std::string_view text) {
    Print(text);
    NewLine();
}

void Report::PrintXY(double x, double y, std::string_view text) {
    GotoXY(x, y);
    Print(text);
}

void Report::PrintLeft(std::string_view text, double x) {
    EnsureStarted();
    // Dropping the cell keeps PrintRun from replacing x with the cell's anchor and cutting the
    // text.
    cell_.reset();
    PrintRun(text, Justify::Left, Finite(x, x_), y_);
    x_ = Finite(x, x_) + TextWidth(text);
}

void Report::PrintCenter(std::string_view text, double x) {
    EnsureStarted();
    cell_.reset();
    PrintRun(text, Justify::Center, Finite(x, x_), y_);
    // The cursor ends at the text's right edge: centred on 500 with a width of 200, it goes to
    // 600.
    x_ = Finite(x, x_) + TextWidth(text) / 2;
}

void Report::PrintRight(std::string_view text, double x) {
    EnsureStarted();
    cell_.reset();
    PrintRun(text, Justify::Right, Finite(x, x_), y_);
    x_ = Finite(x, x_);
}

double Report::TextWidth(std::string_view text) const {
    return DotsToUnits(metrics_.TextWidth(canvas_->font, text));
}

double Report::TextHeight() const {
    return Ascent() + Descent();
}

std::vector<std::string> Report::WrapText(std::string_view text, double left, double right) const {
    return WrapLines(text, right - left, [this](std::string_view s) { return TextWidth(s); });
}

std::string Report::FitText(const Font& font, std::string_view text, double width) const {
    // Compared in dots, the unit the metrics measure in.
    const double dots = width * kReportDpi / unitsPerInch_;
    if (metrics_.TextWidth(font, text) <= dots) return std::string(text);
    const std::u32string all = DecodeUtf8(text);
    std::size_t lo = 0;
    std::size_t hi = all.size();
    while (lo < hi) {
        // Rounding up makes lo advance when hi is lo + 1; rounding down would loop forever. The
        // search runs on code points, so a multi-byte character is not split. If even one
        // character is too wide, or the width is negative, the result is empty.
        const std::size_t mid = lo + (hi - lo + 1) / 2;
        if (metrics_.TextWidth(font, EncodeUtf8(std::u32string_view(all).substr(0, mid))) <= dots)
            lo = mid;
        else
            hi = mid - 1;
    }
    return EncodeUtf8(std::u32string_view(all).substr(0, lo));
}

Report::PlacedText Report::Place(const TextRun& run, std::string_view text) const {
    PlacedText placed;
    placed.text =
        run.inCell ? FitText(run.font, text, run.limitRight - run.limitLeft) : std::string(text);
    // Measured after the cut, so a centred or right-justified text is placed by what remains of
    // it. The text parameter is used, not run.text, so a caller can pass one with the macro
    // already replaced.
    const double width = DotsToUnits(metrics_.TextWidth(run.font, placed.text));
    const double shift = run.justify == Justify::Left     ? 0
                         : run.justify == Justify::Center ? -width / 2
                                                          : -width;
    // The shift runs along the text, which turns about its origin.
    const double angle = run.font.rotation / 10.0 * std::numbers::pi / 180;
    // At 90 degrees, a right-justified text 200 wide has shift -200: x stays at the anchor and the
    // origin lies 200 below the baseline, so the text runs up and ends at the anchor point.
    placed.origin = {XU2D(run.anchor + shift * std::cos(angle)),
                     YU2D(run.baseline - shift * std::sin(angle))};
    return placed;
}

// ----- Font, pen and brush -----

const Font& Report::GetFont() const {
    return canvas_->font;
}

void Report::SetFont(const Font& font) {
    canvas_->font = font;
}

double Report::FontHeight() const {
    // Font sizes are points, 72 to the inch: 12 points at 300 units per inch is 50 units. A
    // negative size counts by its magnitude.
    return std::abs(canvas_->font.size) * unitsPerInch_ / 72;
}

void Report::SetFontHeight(double units) {
    if (std::isfinite(units) && units >= 0) canvas_->font.size = units * 72 / unitsPerInch_;
}

void Report::SetFontRotation(double degrees) {
    // Rotation is stored in tenths of a degree: 450 degrees becomes 90 and is stored as 900; -90
    // keeps its sign as -900.
    if (std::isfinite(degrees)) canvas_->font.rotation = RoundTo<int>(std::fmod(degrees, 360) * 10);
}

const Pen& Report::GetPen() const {
    return canvas_->pen;
}

void Report::SetPen(const Pen& pen) {
    canvas_->pen = pen;
}

const Brush& Report::GetBrush() const {
    return canvas_->brush;
}

void Report::SetBrush(const Brush& brush) {
    canvas_->brush = brush;
}

// ----- Drawing -----

int Report::XU2D(double x) const {
    // Positions are rounded from the paper's edge, not as lengths, so edges given at the same
    // position meet on the same dot.
    return RoundTo<int>(x * kReportDpi / unitsPerInch_);
}

int Report::YU2D(double y) const {
    return RoundTo<int>(y * kReportDpi / unitsPerInch_);
}

double Report::XD2U(int x) const {
    return DotsToUnits(x);
}

double Report::YD2U(int y) const {
    return DotsToUnits(y);
}

Canvas& Report::PageCanvas() {
    return *canvas_;
}

void Report::MoveTo(double x, double y) {
    // Moves the canvas's pen position; the text cursor in x_ and y_ stays where it is.
    canvas_->MoveTo({XU2D(x), YU2D(y)});
}

void Report::LineTo(double x, double y) {
    canvas_->LineTo({XU2D(x), YU2D(y)});
}

namespace {

Rect Ordered(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

} // namespace

void Report::Rectangle(double x1, double y1, double x2, double y2) {
    canvas_->Rectangle(Ordered(XU2D(x1), YU2D(y1), XU2D(x2), YU2D(y2)));
}

void Report::Ellipse(double x1, double y1, double x2, double y2) {
    canvas_->Ellipse(Ordered(XU2D(x1), YU2D(y1), XU2D(x2), YU2D(y2)));
}

void Report::Arc(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                 double y4) {
    // The box corners may come in any order, but the two ray points are passed as given, since
    // swapping them would select the other part of the ellipse.
    canvas_->Arc(Ordered(XU2D(x1), YU2D(y1), XU2D(x2), YU2D(y2)), {XU2D(x3), YU2D(y3)},
                 {XU2D(x4), YU2D(y4)});
}

void Report::DrawPictureDots(const Rect& dest, const Picture& picture, PictureMode mode) {
    const Rect r = Ordered(dest.left, dest.top, dest.right, dest.bottom);
    // Checked before EnsureStarted, so an empty box or invalid picture neither starts the run nor
    // marks the page.
    if (r.Width() <= 0 || r.Height() <= 0 || !picture.Valid() || finished_) return;
    EnsureStarted();
    Mark();
    OnPicture(r, picture, mode);
}

void Report::StretchPicture(double x1, double y1, double x2, double y2, const Picture& picture,
                            PictureMode mode) {
    DrawPictureDots({XU2D(x1), YU2D(y1), XU2D(x2), YU2D(y2)}, picture, mode);
}

void Report::DrawPicture(double x, double y, const Picture& picture, double scaleX, double scaleY,
                         PictureMode mode) {
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!(scaleX > 0) || !(scaleY > 0)) return;
    const int left = XU2D(x);
    const int top = YU2D(y);
    // The size is rounded on its own in dots, so it does not vary with the position or the units
    // per inch: 100 pixels at scale 1.5 take 150 dots.
    DrawPictureDots({left, top, ClampTo<int>(left + Round(picture.width * scaleX)),
                     ClampTo<int>(top + Round(picture.height * scaleY))},
                    picture, mode);
}

} // namespace platform
