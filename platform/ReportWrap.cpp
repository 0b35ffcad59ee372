#include "platform/ReportWrap.h"

#include "platform/Cp1252.h"

namespace platform {

namespace {

std::vector<std::u32string> Paragraphs(std::u32string_view text) {
    std::vector<std::u32string> out;
    std::u32string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
            out.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

} // namespace

std::vector<std::string> WrapLines(std::string_view text, double maxWidth,
                                   const std::function<double(std::string_view)>& width) {
    std::vector<std::string> lines;
    for (const std::u32string& para : Paragraphs(DecodeUtf8(text))) {
        if (para.empty()) {
            lines.emplace_back();
            continue;
        }
        const std::u32string_view all(para);
        auto fits = [&](std::size_t from, std::size_t to) {
            return width(EncodeUtf8(all.substr(from, to - from))) <= maxWidth;
        };
        std::size_t start = 0;
        while (start < all.size()) {
            // The longest run from start that fits, found by halving; at least one character.
            std::size_t lo = start + 1;
            std::size_t hi = all.size();
            if (fits(start, hi)) {
                lo = hi;
            } else {
                while (lo < hi) {
                    const std::size_t mid = lo + (hi - lo + 1) / 2;
                    if (fits(start, mid))
                        lo = mid;
                    else
                        hi = mid - 1;
                }
            }
            std::size_t end = lo;
            std::size_t next = lo;
            if (end < all.size()) {
                // Break at the last blank within the fitting run (or right after it).
                // Blanks that only indent the paragraph are no break point.
                std::size_t blank = end;
                while (blank > start && all[blank] != U' ') --blank;
                std::size_t before = blank;
                while (before > start && all[before - 1] == U' ') --before;
                if (all[blank] == U' ' && before > start) {
                    end = before;
                    next = blank;
                }
            }
            if (end == all.size())
                while (end > start && all[end - 1] == U' ') --end;
            lines.push_back(EncodeUtf8(all.substr(start, end - start)));
            // A line cut inside a word continues with the rest of it; after a blank the
            // blanks are skipped.
            while (next < all.size() && all[next] == U' ') ++next;
            start = next;
        }
    }
    return lines;
}

} // namespace platform
