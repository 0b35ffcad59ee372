#pragma once
// The page back end of a report: every page kept as drawing operations in a ReportDocument,
// which the printer, PDF and preview outputs replay and the page file stores. Texts holding the
// total-pages macro are placed when the report finishes, once the count is known.

#include "platform/Report.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

class ReportRecorder final : public Report {
public:
    explicit ReportRecorder(const ReportMetrics& metrics) : Report(metrics) {}

    const ReportDocument& Document() const { return document_; }
    ReportDocument TakeDocument() { return std::exchange(document_, {}); }

protected:
    bool PageEvents() const override { return true; }
    void OnPageBegin() override;
    void OnFinish() override;
    void OnItem(ReportItem item) override;
    void OnPicture(const Rect& dest, const Picture& picture, PictureMode mode) override;
    void OnText(const TextRun& run) override;

private:
    struct Deferred {
        std::size_t page;
        std::size_t item;
        TextRun run;
    };

    ReportDocument document_;
    std::vector<Deferred> deferred_;
};

} // namespace platform
