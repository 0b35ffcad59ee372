#pragma once
// Breaking a text into lines of a given width, for report memos.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Splits the text at its line breaks (CR LF, CR or LF; a break at the very end adds no empty
// line), then fills each paragraph into lines no wider than maxWidth by the measure width:
// a line ends at the last blank that lets it fit, the blanks at the break being dropped, and a
// word wider than a whole line is cut where it stops fitting. Every line holds at least one
// character, so a width of zero or less gives one character a line. An empty paragraph gives
// an empty line; an empty text gives none.
std::vector<std::string> WrapLines(std::string_view text, double maxWidth,
                                   const std::function<double(std::string_view)>& width);

} // namespace platform
