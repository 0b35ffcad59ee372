/*
 * Turns the report's callbacks into RTF. Texts and cells gather in a pending line, FlushLine
 * writes that line to body_ as a table row or a paragraph, and OnFinish puts the header in front
 * to make text_. Fonts and colours get their numbers as the body first uses them, so their tables
 * can be written only at the end. The page count waits too, held in the body by a mark.
 */
#include "platform/ReportRtf.h"

#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace platform {

namespace {

// Stands for the page count in the body until the report finishes.
constexpr std::string_view kPageCountMark = "\x1F#PAGES#\x1F";

void AppendEscaped(std::string& out, std::string_view utf8) {
    for (const char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\\' || c == U'{' || c == U'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == U'\t') {
            out += "\\tab ";
        } else if (c < 0x20) {
            // Dropping the other control characters also keeps 0x1F out of escaped text, so no
            // text of the report can pass for the page-count mark.
            continue;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const int b = ByteFrom1252(c); b >= 0) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\'";
            out += kHex[(b >> 4) & 0xF];
            out += kHex[b & 0xF];
        } else {
            // \u takes a signed 16-bit value; the '?' stands in for readers without Unicode.
            const long v = c > 0xFFFF ? 0x3F : static_cast<long>(c);
            out += "\\u" + std::to_string(v > 32767 ? v - 65536 : v) + '?';
        }
    }
}

std::string Number(const char* word, long value) {
    return std::string(word) + std::to_string(value);
}

const char* Alignment(Justify j) {
    switch (j) {
    case Justify::Center:
        return "\\qc";
    case Justify::Right:
        return "\\qr";
    default:
        return "\\ql";
    }
}

} // namespace

// An inch is 1440 twips: at 300 units per inch, 150 units give 720.
long ReportRtf::Twips(double units) const {
    return static_cast<long>(Round(units * 1440 / UnitsPerInch()));
}

// The position in fonts_ is the \f number already written in the body, so entries must not be
// removed or reordered before OnFinish lists them.
int ReportRtf::FontIndex(const std::string& family) {
    const auto it = std::find(fonts_.begin(), fonts_.end(), family);
    if (it != fonts_.end()) return static_cast<int>(it - fonts_.begin());
    fonts_.push_back(family);
    return static_cast<int>(fonts_.size() - 1);
}

// Index 0 of the colour table is the automatic colour; ours start at 1.
int ReportRtf::ColorIndex(Color c) {
    c &= 0xFFFFFF;
    const auto it = std::find(colors_.begin(), colors_.end(), c);
    if (it != colors_.end()) return static_cast<int>(it - colors_.begin()) + 1;
    colors_.push_back(c);
    return static_cast<int>(colors_.size());
}

std::string ReportRtf::SectionProperties() const {
    const bool landscape = PageOrientation() == Orientation::Landscape;
    std::string s = "\\sectd\\sbkpage";
    if (landscape) s += "\\lndscpsxn";
    s += Number("\\pgwsxn", Twips(PageWidth()));
    s += Number("\\pghsxn", Twips(PageHeight()));
    s += Number("\\marglsxn", Twips(Margins().left));
    s += Number("\\margrsxn", Twips(Margins().right));
    s += Number("\\margtsxn", Twips(Margins().top));
    s += Number("\\margbsxn", Twips(Margins().bottom));
    return s + '\n';
}

void ReportRtf::OnPageBegin() {
    // \sect closes the section before, so the first page goes without it.
    if (PageNumber() > 1) body_ += "\\sect\n";
    body_ += SectionProperties();
}

// A table cannot end a section: readers add a paragraph after it, which in the default font
// could push the section onto one more page. A paragraph one twip high does the job.
void ReportRtf::OnPageEnd() {
    // Must come before the test below, since writing out a pending row is what sets endsWithRow_.
    FlushLine(LineHeight(), false);
    if (endsWithRow_) body_ += "\\pard\\plain\\fs2\\sl-1\\slmult0\\par\n";
    endsWithRow_ = false;
}

void ReportRtf::OnMove() {
    FlushLine(LineHeight(), false);
}

// Unlike a move or a page end, a line end with nothing pending still writes an empty paragraph,
// which keeps the blank line's height.
void ReportRtf::OnLineEnd(double lineHeight) {
    FlushLine(lineHeight, true);
}

std::string ReportRtf::Runs(const TextRun& run, std::string_view text) {
    std::string out = "{";
    out += Number("\\f", FontIndex(ReportFontFamily(run.font.name)));
    // \fs counts half points: size 10.5 gives 21. The sign of the size is ignored.
    out += Number("\\fs", std::max<long>(1, static_cast<long>(Round(std::abs(run.font.size) * 2))));
    if (run.font.bold) out += "\\b";
    if (run.font.italic) out += "\\i";
    if (run.font.underline) out += "\\ul";
    if (run.font.strikeout) out += "\\strike";
    out += Number("\\cf", ColorIndex(run.font.color));
    out += ' ';
    const std::string_view macro = TotalPagesMacro();
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(macro, from);
        AppendEscaped(out, text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) break;
        out += "{\\field{\\*\\fldinst NUMPAGES }{\\fldrslt ";
        // The mark is appended directly because AppendEscaped would strip its 0x1F bytes. It is
        // the field's stored result, shown until a reader recomputes NUMPAGES.
        out += kPageCountMark;
        out += "}}";
        from = at + macro.size();
    }
    return out + '}';
}

void ReportRtf::OnCell(const CellInfo& cell) {
    if (cells_.empty() && !paragraph_.empty()) {
        // Text printed before the line's first cell goes into that cell.
        cells_.push_back({cell, std::move(paragraph_)});
        // A moved-from string has no guaranteed content, so it is emptied explicitly before the
        // next line uses it.
        paragraph_.clear();
        paragraphPlaced_ = false;
        return;
    }
    cells_.push_back({cell, {}});
}

void ReportRtf::OnText(const TextRun& run) {
    const bool macro = run.text.find(TotalPagesMacro()) != std::string::npos;
    const std::string text = macro ? run.text : Place(run, run.text).text;
    if (!cells_.empty()) {
        cells_.back().content += Runs(run, text);
        return;
    }
    // The first text of a paragraph fixes its justification and anchor; later ones only add their
    // runs.
    if (!paragraphPlaced_) {
        paragraphPlaced_ = true;
        paragraphJustify_ = run.justify;
        paragraphAnchor_ = run.anchor;
    }
    paragraph_ += Runs(run, text);
}

void ReportRtf::FlushLine(double lineHeight, bool evenIfEmpty) {
    // At least one twip, because a height of 0 means automatic in RTF. The minus sign put before
    // it below makes the height exact.
    const long height = std::max(1L, Twips(lineHeight));
    if (!cells_.empty()) {
        const double section = SectionLeft();
        std::string defs = "\\trowd\\trgaph0";
        defs += Number("\\trleft", Twips(cells_.front().info.left - section));
        defs += Number("\\trrh", -height);
        defs += "\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0"
                "\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3\n";
        std::string contents;
        // The right edge covered so far, in twips from the section's left margin. With cells at
        // 0-1440 and 2160-2880, the second finds a gap, so a filler ends at 2160 and the cell
        // itself at 2880.
        long right = Twips(cells_.front().info.left - section);
        for (const Cell& cell : cells_) {
            const long left = Twips(cell.info.left - section);
            if (left > right) {
                // A borderless filler over the gap between two tab stops.
                defs += Number("\\cellx", left) + '\n';
                contents += "\\pard\\plain\\intbl\\cell\n";
                right = left;
            }
            // Cell edges must grow along the row, so a cell with no width, or one lying under the
            // cell before, still gets one twip.
            right = std::max(right + 1, Twips(cell.info.right - section));
            auto border = [&](const char* side, int width) {
                if (width <= 0) return;
                // Line widths come in report dots; RTF allows a border pen of at most 75 twips.
                const long w = std::clamp<long>(Round(width * 1440.0 / kReportDpi), 1, 75);
                defs += std::string("\\clbrdr") + side + "\\brdrs" + Number("\\brdrw", w) +
                        Number("\\brdrcf", ColorIndex(cell.info.lineColor));
            };
            border("t", cell.info.lineTop);
            border("l", cell.info.lineLeft);
            border("b", cell.info.lineBottom);
            border("r", cell.info.lineRight);
            if (cell.info.shade > 0) {
                // Shade is a percentage of black: 20 gives 255 * 80 / 100 = 204, a light grey.
                const auto grey =
                    static_cast<std::uint8_t>(Round(255.0 * (100 - cell.info.shade) / 100));
                defs += Number("\\clcbpat", ColorIndex(RgbColor(grey, grey, grey)));
            }
            // Word, and LibreOffice after it, take \clpadt for the left padding and \clpadl
            // for the top one.
            const long pad = Twips(cell.info.margin);
            defs += "\\clvertalc" + Number("\\clpadt", pad) + "\\clpadft3\\clpadl0\\clpadfl3" +
                    Number("\\clpadr", pad) + "\\clpadfr3\\clpadb0\\clpadfb3" +
                    Number("\\cellx", right) + '\n';
            contents += std::string("\\pard\\plain\\intbl") + Alignment(cell.info.justify) + ' ' +
                        cell.content + "\\cell\n";
        }
        // A row needs all its cell definitions ahead of the first content, hence the two strings
        // built side by side.
        body_ += defs + contents + "\\row\n";
        cells_.clear();
        endsWithRow_ = true;
        return;
    }
    if (paragraph_.empty() && !evenIfEmpty) return;
    std::string props = "\\pard\\plain" + Number("\\sl", -height) + "\\slmult0";
    if (paragraphPlaced_) {
        props += Alignment(paragraphJustify_);
        // The anchor becomes an indent from the margin the text is aligned to, never a negative
        // one.
        if (paragraphJustify_ == Justify::Left)
            props += Number("\\li", std::max(0L, Twips(paragraphAnchor_ - SectionLeft())));
        else if (paragraphJustify_ == Justify::Right)
            props += Number("\\ri", std::max(0L, Twips(SectionRight() - paragraphAnchor_)));
    }
    body_ += props + ' ' + paragraph_ + "\\par\n";
    endsWithRow_ = false;
    paragraph_.clear();
    paragraphPlaced_ = false;
}

void ReportRtf::OnFinish() {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    // \deff0 in the header names font 0, so the table needs an entry even when no text was
    // printed.
    if (fonts_.empty()) fonts_.push_back(ReportFontFamily("Arial"));
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        out += Number("{\\f", static_cast<long>(i));
        out += fonts_[i] == "Liberation Mono" ? "\\fmodern" : "\\fswiss";
        out += "\\fcharset0 ";
        AppendEscaped(out, fonts_[i]);
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (const Color c : colors_)
        out += Number("\\red", RedOf(c)) + Number("\\green", GreenOf(c)) +
               Number("\\blue", BlueOf(c)) + ';';
    out += "}\n";
    const std::string count = std::to_string(PageNumber());
    // The search resumes behind the inserted digits, and replaces each mark with the number of the
    // last page.
    for (std::size_t at = body_.find(kPageCountMark); at != std::string::npos;
         at = body_.find(kPageCountMark, at + count.size()))
        body_.replace(at, kPageCountMark.size(), count);
    text_ = out + body_ + "}\n";
    body_.clear();
}

void ReportRtf::Save(std::string_view path) {
    // text_ is filled by OnFinish, so finishing has to come before the write.
    Finish();
    WriteFileAtomic(path, text_);
}

} // namespace platform
