// Breaking memo texts into lines: each character 1 wide.

#include "platform/ReportWrap.h"

#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Checks how WrapLines breaks a text into lines, with the measure supplied by the test. Characters
// gives each decoded character a width of 1, so widths read as character counts and an accented
// letter of two bytes is still one. The first test runs a table of texts through it; the second
// passes a measure that is always too wide, then a width that is no number, to show that the
// breaking still ends.
double Characters(std::string_view s) {
    return static_cast<double>(DecodeUtf8(s).size());
}

} // namespace

TEST(ReportWrap, BreaksAtBlanksLineBreaksAndInsideLongWords) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* text;
        double width;
        Lines lines;
    };
    const Case cases[] = {
        {"fits whole", "uno due", 10, {"uno due"}},
        {"breaks at the last blank that fits", "uno due tre", 8, {"uno due", "tre"}},
        {"blanks at the break are dropped", "uno   due", 4, {"uno", "due"}},
        {"a blank right after the fitting run", "abcd efg", 4, {"abcd", "efg"}},
        {"word longer than a line is cut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"long word after a short one", "ab abcdefgh", 5, {"ab", "abcde", "fgh"}},
        {"CR LF, CR and LF each break", "a\r\nb\rc\nd", 10, {"a", "b", "c", "d"}},
        {"empty lines are kept", "a\r\n\r\nb", 10, {"a", "", "b"}},
        {"a final break adds no line", "a\r\nb\r\n", 10, {"a", "b"}},
        {"only breaks", "\r\n\r\n", 10, {"", ""}},
        {"empty text", "", 10, {}},
        {"no width: one character a line", "abc", 0, {"a", "b", "c"}},
        {"negative width too", "ab c", -3, {"a", "b", "c"}},
        {"accented letters count once", "perché è così", 6, {"perché", "è così"}},
        {"an indent is no break point", "   abcdef", 5, {"   ab", "cdef"}},
        {"trailing blanks are dropped", "abc   ", 10, {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At width 8, "uno due" measures 7 and "uno due tre" 11, so the line ends at the second
        // blank and "tre" starts the next one.
        EXPECT_EQ(WrapLines(c.text, c.width, Characters), c.lines);
    }
}

TEST(ReportWrap, NoMeasureThatFailsStopsTheBreaking) {
    // A measure that never fits still gives one character a line and ends.
    const auto lines = WrapLines("abc def", 10, [](std::string_view) { return 1e300; });
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    // Ordering comparisons with NaN are false, so a check for "too wide" would let everything fit.
    // The expected result is one character a line, as with width 0.
    const auto nan = WrapLines("ab", std::nan(""), Characters);
    EXPECT_EQ(nan, (std::vector<std::string>{"a", "b"}));
}
