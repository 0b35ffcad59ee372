/*
 * Builds the document as the report is drawn. OnPageBegin must come first, because items go to the
 * last page. Texts naming the page total are recorded at once to keep their place in the order,
 * then rewritten by OnFinish when the total is known.
 */
#include "platform/ReportRecorder.h"

#include <cstring>
#include <string>

namespace platform {

namespace {

std::string Replaced(std::string text, std::string_view macro, std::string_view value) {
    // The search resumes after the inserted value, so a value containing the macro can't loop
    // forever.
    for (std::size_t at = text.find(macro); at != std::string::npos;
         at = text.find(macro, at + value.size()))
        text.replace(at, macro.size(), value);
    return text;
}

} // namespace

void ReportRecorder::OnPageBegin() {
    ReportPage& page = document_.pages.emplace_back();
    page.paper = Paper();
    page.orientation = PageOrientation();
}

void ReportRecorder::OnItem(ReportItem item) {
    document_.pages.back().items.push_back(std::move(item));
}

void ReportRecorder::OnPicture(const Rect& dest, const Picture& picture, PictureMode mode) {
    auto& pictures = document_.pictures;
    std::size_t index = 0;
    while (index < pictures.size() && !(pictures[index] == picture)) ++index;
    // Compared by content, so equal pictures share one index.
    if (index == pictures.size()) pictures.push_back(picture);
    OnItem(PictureItem{dest, static_cast<std::uint32_t>(index), mode});
}

void ReportRecorder::OnText(const TextRun& run) {
    const std::size_t page = document_.pages.size() - 1;
    if (run.text.find(TotalPagesMacro()) != std::string::npos)
        deferred_.push_back({page, document_.pages[page].items.size(), run});
    const PlacedText placed = Place(run, run.text);
    OnItem(TextItem{placed.origin, placed.text, run.font});
}

void ReportRecorder::OnFinish() {
    const std::string count = std::to_string(document_.pages.size());
    for (const Deferred& d : deferred_) {
        // Placed again from the original run, so the origin suits the final text too.
        const PlacedText placed = Place(d.run, Replaced(d.run.text, TotalPagesMacro(), count));
        auto& item = std::get<TextItem>(document_.pages[d.page].items[d.item]);
        item.origin = placed.origin;
        item.text = placed.text;
    }
    deferred_.clear();
}

} // namespace platform
