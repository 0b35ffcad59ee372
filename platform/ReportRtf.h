#pragma once
// The RTF back end of a report: texts and tables, no drawings.
//
// A line that went through tab stops becomes a table row: one cell per tab entered, with its
// borders, shade, margins and justification, and borderless filler cells over the gaps between
// tab stops; any other line becomes a paragraph. Rows and paragraphs take the line height
// exactly, so a page holds the lines it holds in print. Every page is a section of its own,
// with its paper, orientation and margins. Texts go out as Windows-1252 escapes (\u escapes for
// characters 1252 lacks). Cursor moves within a page add no space: the file keeps the order of
// the lines, not their places. Drawings and pictures are left out, and no page-end event is
// raised.

#include "platform/Report.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ReportRtf final : public Report {
public:
    explicit ReportRtf(const ReportMetrics& metrics) : Report(metrics) {}

    bool IsRtf() const override { return true; }

    // The whole file, complete once the report has finished.
    const std::string& Text() const { return text_; }
    // Finishes the report when needed and writes the file through a temporary one.
    void Save(std::string_view path);

protected:
    bool PageEvents() const override { return false; }
    void OnPageBegin() override;
    void OnPageEnd() override;
    void OnFinish() override;
    void OnItem(ReportItem) override {}
    void OnPicture(const Rect&, const Picture&, PictureMode) override {}
    void OnCell(const CellInfo& cell) override;
    void OnText(const TextRun& run) override;
    void OnLineEnd(double lineHeight) override;
    void OnMove() override;

private:
    struct Cell {
        CellInfo info;
        std::string content;
    };

    void FlushLine(double lineHeight, bool evenIfEmpty);
    std::string Runs(const TextRun& run, std::string_view text);
    std::string SectionProperties() const;
    int FontIndex(const std::string& family);
    int ColorIndex(Color c);
    long Twips(double units) const;

    std::string body_;
    std::string text_;
    std::vector<std::string> fonts_;
    std::vector<Color> colors_;
    // The line being composed: its cells, or its paragraph text.
    std::vector<Cell> cells_;
    std::string paragraph_;
    bool paragraphPlaced_ = false;
    Justify paragraphJustify_ = Justify::Left;
    double paragraphAnchor_ = 0;
    bool endsWithRow_ = false;
};

} // namespace platform
