/*
 * Cuts, cleans, formats and splits short UTF-8 texts. Work by position is done on UTF-32 code
 * points, decoded on entry and encoded again on return, so an accented letter or the euro sign
 * counts as one character. Cuts by position go through Slice, which clamps the range, while the
 * cleaning steps share RemoveWhere, MapWhere and the quote map of StatoVirgolette. RealeInStringa
 * builds a mask, lets FormattaNumero lay the number out and StrPulisci strip the padding. Nothing
 * is kept from one call to the next.
 */
#include "model/Stringhe.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::u32string Decode(std::string_view s) {
    return platform::DecodeUtf8(s);
}
std::string Encode(std::u32string_view s) {
    return platform::EncodeUtf8(s);
}

// Signed, so that positions of 0 or below compare correctly with the length.
int Length(const std::u32string& s) {
    return static_cast<int>(s.size());
}

// Characters [from, from + count) of s, with both ends clamped to the text.
std::string Slice(const std::u32string& s, long long from, long long count) {
    if (count <= 0 || from >= static_cast<long long>(s.size())) return {};
    // Places before the text use up the count: from -2 with count 5 gives the first 3 characters.
    if (from < 0) {
        count += from;
        from = 0;
        if (count <= 0) return {};
    }
    // from is below the size here, so at least one character remains and substr cannot throw.
    const auto len = std::min<long long>(count, static_cast<long long>(s.size()) - from);
    return Encode(std::u32string_view(s).substr(static_cast<std::size_t>(from),
                                                static_cast<std::size_t>(len)));
}

bool IsBlankOrTab(char32_t c) {
    return c == U' ' || c == U'\t';
}

// For each character of text, whether it lies inside a quote. An opening ' or " counts as
// inside, the matching closing one as outside; the other kind of quote inside a quote is
// outside and leaves the quote open.
std::vector<bool> StatoVirgolette(const std::u32string& text) {
    std::vector<bool> inside(text.size(), false);
    // The quote character now open, or 0. A quote that is never closed protects everything up to
    // the end of the text.
    char32_t open = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (open == 0) {
            if (c == U'\'' || c == U'"') {
                open = c;
                inside[i] = true;
            }
        } else if (c == open) {
            open = 0;
        } else if (c != U'\'' && c != U'"') {
            inside[i] = true;
        }
    }
    return inside;
}

// Removes the characters for which drop() holds, sparing quoted text when asked to.
template <typename Pred> void RemoveWhere(std::u32string& text, bool spareQuotes, Pred drop) {
    // The map is indexed by the original text, so the result grows in a separate string; erasing
    // in place would shift the two apart.
    const std::vector<bool> inside =
        spareQuotes ? StatoVirgolette(text) : std::vector<bool>(text.size(), false);
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (inside[i] || !drop(text[i])) out += text[i];
    text = std::move(out);
}

// Changes characters one for one, which keeps the length and the quote map valid during the loop.
template <typename Map> void MapWhere(std::u32string& text, bool spareQuotes, Map map) {
    const std::vector<bool> inside =
        spareQuotes ? StatoVirgolette(text) : std::vector<bool>(text.size(), false);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!inside[i]) text[i] = map(text[i]);
}

} // namespace

std::string StrSinistra(std::string_view text, int n) {
    return Slice(Decode(text), 0, n);
}

std::string StrCopia(std::string_view text, int start, int n) {
    const std::u32string s = Decode(text);
    if (start > Length(s)) return {};
    // Raised here because Slice would shorten the count instead: start -3 with n 2 must give the
    // first two characters.
    if (start < 1) start = 1;
    return Slice(s, start - 1, n);
}

std::string StrSinistraN(std::string_view text, int n) {
    return StrSinistra(text, n);
}

std::string StrDaPosizione(std::string_view text, int n) {
    const std::u32string s = Decode(text);
    if (n < 1 || n > Length(s)) return {};
    // The whole length serves as a count that is large enough; Slice cuts it to what remains.
    return Slice(s, n - 1, Length(s));
}

std::string TrimCtrlSinistra(std::string_view text) {
    const std::u32string s = Decode(text);
    std::size_t i = 0;
    while (i < s.size() && s[i] <= 32) ++i;
    return Encode(std::u32string_view(s).substr(i));
}

std::string TrimCtrlDestra(std::string_view text) {
    const std::u32string s = Decode(text);
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] <= 32) --n;
    return Encode(std::u32string_view(s).substr(0, n));
}

std::string TrimSpazi(std::string_view text) {
    const std::u32string s = Decode(text);
    std::size_t end = s.size();
    while (end > 0 && s[end - 1] == U' ') --end;
    // In a text of blanks alone end is already 0, so this loop does not run and end - begin stays
    // 0.
    std::size_t begin = 0;
    while (begin < end && s[begin] == U' ') ++begin;
    return Encode(std::u32string_view(s).substr(begin, end - begin));
}

std::string StrTraduci(std::string_view text, std::string_view from, std::string_view to) {
    const std::u32string f = Decode(from);
    const std::u32string t = Decode(to);
    // Compared after decoding: an accented letter and a plain one differ in bytes but are one
    // character each.
    if (f.size() != t.size()) return std::string(text);
    std::u32string s = Decode(text);
    for (char32_t& c : s) {
        // Each character is looked up once, so from "ab" to "ba" swaps the two. If from repeats a
        // character, its first place counts.
        const std::size_t k = f.find(c);
        if (k != std::u32string::npos) c = t[k];
    }
    return Encode(s);
}

std::string StrTogliCaratteri(std::string_view text, std::string_view set) {
    const std::u32string chars = Decode(set);
    std::u32string s = Decode(text);
    RemoveWhere(s, false, [&](char32_t c) { return chars.find(c) != std::u32string::npos; });
    return Encode(s);
}

bool CarInInsieme(std::string_view set, char32_t c) {
    return Decode(set).find(c) != std::u32string::npos;
}

bool PosCarattere(std::string_view text, char32_t c, int& pos) {
    const std::size_t k = Decode(text).find(c);
    pos = k == std::u32string::npos ? 0 : static_cast<int>(k) + 1;
    return pos != 0;
}

std::string InserisciCarattere(std::string_view text, char32_t c, int position) {
    std::u32string s = Decode(text);
    // The upper bound is one past the last character, which appends; for an empty text the range
    // is just 1..1.
    const int at = std::clamp(position, 1, Length(s) + 1);
    s.insert(static_cast<std::size_t>(at - 1), 1, c);
    return Encode(s);
}

std::string CancellaCarattere(std::string_view text, int position) {
    std::u32string s = Decode(text);
    if (position >= 1 && position <= Length(s)) s.erase(static_cast<std::size_t>(position - 1), 1);
    return Encode(s);
}

bool IsLettera(char32_t c) {
    return platform::IsLetter1252(c);
}

char32_t MaiuscoloCarattere(char32_t c) {
    return c >= U'a' && c <= U'z' ? c - 32 : c;
}

char32_t MinuscoloCarattere(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + 32 : c;
}

// Each step works on the result of the one before, so the quote map is computed afresh wherever it
// is needed: positions found earlier no longer match after a removal.
std::string StrPulisci(std::string_view text, int flags) {
    std::u32string s = Decode(text);
    const bool spare = (flags & kPulisciRispettaApici) != 0;

    if (flags & kPulisciTuttiSpazi) RemoveWhere(s, spare, IsBlankOrTab);
    if (flags & kPulisciSpaziIniziali) {
        std::size_t i = 0;
        while (i < s.size() && IsBlankOrTab(s[i])) ++i;
        s.erase(0, i);
    }
    // The trims at both ends do not look at quotes, so blanks at the end of an unclosed quote go
    // too.
    if (flags & kPulisciSpaziFinali) {
        while (!s.empty() && IsBlankOrTab(s.back())) s.pop_back();
    }
    if (flags & kPulisciSpaziMultipli) {
        const std::vector<bool> inside =
            spare ? StatoVirgolette(s) : std::vector<bool>(s.size(), false);
        std::u32string out;
        out.reserve(s.size());
        bool inRun = false;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // A lone tab also becomes a blank. A quoted blank is copied as it stands and ends the
            // run.
            if (!inside[i] && IsBlankOrTab(s[i])) {
                if (!inRun) out += U' ';
                inRun = true;
            } else {
                out += s[i];
                inRun = false;
            }
        }
        s = std::move(out);
    }
    if (flags & kPulisciMaiuscolo) MapWhere(s, spare, MaiuscoloCarattere);
    // Runs after the upper-case step, so lower case wins when both flags are set.
    if (flags & kPulisciMinuscolo) MapWhere(s, spare, MinuscoloCarattere);
    // Tabs (code 9) stay. As this comes after the runs were joined, a line end between two blanks
    // leaves both: "a", blank, line feed, blank, "b" ends with two blanks.
    if (flags & kPulisciControllo) {
        RemoveWhere(s, spare, [](char32_t c) { return c == 0 || (c >= 10 && c <= 13); });
    }
    return Encode(s);
}

namespace {

bool IsPicture(char32_t c) {
    return c == U'+' || c == U'-' || c == U'#' || c == U'@' || c == U'*' || c == platform::kEuro;
}

// The picture characters without the signs; a separator belongs to the field only when one of
// these follows it.
bool IsDigitPosition(char32_t c) {
    return c == U'#' || c == U'@' || c == U'*' || c == platform::kEuro;
}

bool IsSeparator(char32_t c) {
    return c == U'.' || c == U',' || c == U' ';
}

// |x| in fixed notation with the given decimals. snprintf rounds the exact binary value
// correctly, so a value that is exactly halfway (2.5, 0.125) goes to the even digit, and one
// that only looks halfway in decimal (1.005 is stored just below it) rounds to the nearer.
std::string FixedDigits(double ax, int decimals) {
    // The first call only measures. A double can have over 300 whole digits, so the buffer is
    // sized to the result, plus one for the terminator.
    const int n = std::snprintf(nullptr, 0, "%.*f", decimals, ax);
    if (n <= 0) return {};
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), "%.*f", decimals, ax);
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

} // namespace

// Scans the mask for the field first..last and its options, builds the digits, then lays them out
// in exactly width characters. With "#,###.##" and 1234.5 the width is 8, the decimals are 2 and
// "1,234.50" just fits; -1234.5 needs 9 and gives "*,***.**".
std::string FormattaNumero(std::string_view maskText, double x) {
    const std::u32string mask = Decode(maskText);
    if (mask.empty()) return {};

    enum class Sign { None, Minus, Plus };
    Sign signKind = Sign::None;
    long long signPos = -1;
    char32_t fill = U' ';
    char32_t decSep = 0;
    long long decPos = -1;
    char32_t thouSep = 0;
    bool currency = false;
    long long first = -1;
    long long last = -1;
    // Taken before rounding, so -0.001 with two decimals keeps its minus; negative zero counts as
    // not negative.
    const bool negative = x < 0;

    const long long len = static_cast<long long>(mask.size());
    for (long long i = 0; i < len; ++i) {
        const char32_t c = mask[i];
        if (first < 0) {
            if (!IsPicture(c)) continue;
            first = i;
        }
        if (IsPicture(c)) {
            last = i;
            if (c == U'-') {
                signKind = Sign::Minus;
                signPos = i;
            } else if (c == U'+') {
                signKind = Sign::Plus;
                signPos = i;
            } else if (c == platform::kEuro) {
                currency = true;
            } else if (c == U'@') {
                // Replaces only the blank fill, so '*' wins over '@' whichever comes first in the
                // mask.
                if (fill == U' ') fill = U'0';
            } else if (c == U'*') {
                fill = U'*';
            }
        } else if (IsSeparator(c) && i + 1 < len && IsDigitPosition(mask[i + 1])) {
            last = i;
            // A blank can only separate thousands; it is not taken as the decimal separator.
            if (c == U' ') {
                thouSep = U' ';
            } else {
                // The latest '.' or ',' is taken as decimal and the one before it moves to
                // thousands: in "#.###,##" the point is decimal until the comma is met. A single
                // one, as in "#,##", means decimals.
                if (decSep != 0) thouSep = decSep;
                decSep = c;
                decPos = i;
            }
        } else {
            break;
        }
    }

    // One character used several times ("#,###,###") separates thousands only.
    if (decSep != 0 && decSep == thouSep) {
        decSep = 0;
        decPos = -1;
    }
    // Without a picture character there is no field, and the mask comes back as plain text.
    if (first < 0) return std::string(maskText);

    const bool trailingSign = signKind != Sign::None && signPos == last;
    // The euro sign stands directly before the digits, so zero fill would put zeros in front of
    // it.
    if (currency && fill == U'0') fill = U' ';

    const long long width = last - first + 1;
    // A sign at the end is no decimal: in "##.##-" last is 5 and decPos 2, which gives 5 - 2 - 1 =
    // 2.
    const int decimals = decSep != 0 ? static_cast<int>(last - decPos - (trailingSign ? 1 : 0)) : 0;
    const char32_t signChar = negative ? U'-' : (signKind == Sign::Plus ? U'+' : U' ');

    // Digits with the mask's separators.
    std::u32string digits;
    // Infinities and NaN have no digits to lay out and take the overflow picture.
    bool fits = std::isfinite(x);
    if (fits) {
        const std::string fixed = FixedDigits(std::fabs(x), decimals);
        const std::size_t point = fixed.find('.');
        const std::string whole = fixed.substr(0, point);
        for (std::size_t k = 0; k < whole.size(); ++k) {
            // A separator goes before a digit when the digits left are a multiple of 3: 1234567
            // gets one at k = 1 and at k = 4.
            if (thouSep != 0 && k > 0 && (whole.size() - k) % 3 == 0) digits += thouSep;
            digits += static_cast<char32_t>(whole[k]);
        }
        if (point != std::string::npos) {
            digits += decSep;
            for (std::size_t k = point + 1; k < fixed.size(); ++k)
                digits += static_cast<char32_t>(fixed[k]);
        }
        // A sign position in the mask takes its place even for a positive number: "-##" holds 99
        // but not 100.
        const long long needed = static_cast<long long>(digits.size()) + (currency ? 1 : 0) +
                                 ((negative || signKind != Sign::None) ? 1 : 0);
        fits = needed <= width;
    }

    std::u32string field;
    if (!fits) {
        // Overflow picture: separators stay, sign positions show the sign, the rest is '*'.
        field = mask.substr(first, width);
        for (char32_t& c : field) {
            if (c == U'+' || c == U'-')
                c = signChar;
            else if (!IsSeparator(c))
                c = U'*';
        }
    } else {
        field = digits;
        if (currency) field.insert(field.begin(), platform::kEuro);
        // extra is the sign still to be added. The check needed <= width keeps this unsigned
        // subtraction from wrapping.
        const auto pad = [&](std::size_t extra) {
            return std::u32string(static_cast<std::size_t>(width) - field.size() - extra, fill);
        };
        // "###-" with -5 gives two blanks and "5-".
        if (trailingSign) {
            field += signChar;
            field = pad(0) + field;
        } else if (signKind != Sign::None) {
            // The fill goes between sign and digits: "-@@@" with -5 gives "-005".
            field = signChar + pad(1) + field;
        } else if (negative && fill != U' ') {
            // A negative number keeps its sign with a zero or '*' fill too: the sign goes in
            // front and the fill between it and the digits, as after a leading sign position.
            field = U'-' + pad(1) + field;
        } else {
            // With blank fill the minus stays against the number: "####" with -5 gives two blanks
            // and "-5".
            if (negative) field.insert(field.begin(), U'-');
            field = pad(0) + field;
        }
    }

    return Encode(mask.substr(0, first) + field + mask.substr(last + 1));
}

std::string RealeInStringa(int n, double x) {
    n = std::clamp(n, 1, 30);
    const double scale = std::pow(10.0, n);
    const double i = std::trunc(x);
    const double f = x - i;
    // With n = 3, 5000.004 has a fraction below 5000 / 1000 = 5 and becomes 5000, while 2.5 is
    // kept since 0.5 exceeds 0.002.
    double v = std::fabs(f) > std::fabs(i) / scale ? x : i;
    // Comes second so that it overrides a dropped fraction: 5000.9995 gives 5001, not 5000.
    // Negative numbers move away from zero.
    if (1 - std::fabs(f) < 1 / scale) v = x > 0 ? i + 1 : i - 1;

    // Room for 19 whole digits, or 18 with a minus; a larger number comes back as asterisks around
    // the point.
    const std::string mask = std::string(19, '#') + '.' + std::string(n, '#');
    std::string s = StrPulisci(FormattaNumero(mask, v), kPulisciTuttiSpazi);
    const std::size_t point = s.find('.');
    // The loop stops at the point, so zeros of the whole part stay: "100.000" shrinks to "100."
    // and then loses the point.
    if (point != std::string::npos) {
        while (s.size() > point + 1 && s.back() == '0') s.pop_back();
        if (s.size() == point + 1) s.pop_back();
    }
    return s;
}

std::string RealeInStringa3(double x) {
    return RealeInStringa(3, x);
}

// Reads the line once with a small state machine; start marks where the current field began. With
// comma and double quote, a,"b,c",d gives the fields a then b,c then d.
int SeparaCampi(std::string_view lineText, std::string_view delimiterText, char32_t quote,
                std::vector<std::string>& list, bool keepEmpty) {
    list.clear();
    const std::u32string line = Decode(lineText);
    const std::u32string delimiters = Decode(delimiterText);
    // An empty line has no fields at all, even with keepEmpty.
    if (line.empty() || delimiters.empty()) return 0;
    // A quote that also delimits would be ambiguous, so nothing is split and the list stays empty.
    if (quote != 0 && delimiters.find(quote) != std::u32string::npos) return 0;

    const auto isDelimiter = [&](char32_t c) { return delimiters.find(c) != std::u32string::npos; };
    const auto isQuote = [&](char32_t c) { return quote != 0 && c == quote; };
    // Empty fields are kept only when asked, wherever they occur.
    const auto add = [&](std::u32string_view field) {
        if (!field.empty() || keepEmpty) list.push_back(Encode(field));
    };

    // Quoted is a field that opened with a quote, QuoteClosed the place right after its closing
    // quote. QuoteInField is a quoted stretch of a field that keeps its quotes. Delimiters are
    // plain text in Quoted and QuoteInField.
    enum class State { FieldStart, Quoted, QuoteClosed, Unquoted, QuoteInField };
    State state = State::FieldStart;
    const std::u32string_view all(line);
    std::size_t start = 0; // first character of the current field

    for (std::size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        switch (state) {
        case State::FieldStart:
            start = i;
            if (isQuote(c))
                state = State::Quoted;
            else if (isDelimiter(c))
                add({});
            else
                state = State::Unquoted;
            break;
        case State::Quoted:
            if (isQuote(c)) state = State::QuoteClosed;
            break;
        case State::QuoteClosed:
            if (isQuote(c)) {
                // A doubled quote is not reduced to one: the field then counts as unquoted, and
                // "a""b" is returned whole with all its quotes.
                state = State::QuoteInField;
            } else if (isDelimiter(c)) {
                // Leaves out both quotes: a quote at start 2 and the delimiter at 7 give 3
                // characters from 3. An empty quoted field has length 0 and is subject to
                // keepEmpty.
                add(all.substr(start + 1, i - start - 2));
                state = State::FieldStart;
            } else {
                // Text after the closing quote makes the quotes part of the field, so "a"b keeps
                // them.
                state = State::Unquoted;
            }
            break;
        case State::Unquoted:
            if (isQuote(c)) {
                state = State::QuoteInField;
            } else if (isDelimiter(c)) {
                add(all.substr(start, i - start));
                state = State::FieldStart;
            }
            break;
        case State::QuoteInField:
            if (isQuote(c)) state = State::Unquoted;
            break;
        }
    }

    switch (state) {
    case State::FieldStart:
        // The line is not empty, so this state at the end means it ended with a delimiter: "a,"
        // has an empty last field.
        add({});
        break;
    case State::Quoted:
        // An unclosed quote takes the rest of the line, delimiters included, without its opening
        // quote.
        add(all.substr(start + 1));
        break;
    case State::QuoteClosed:
        // The end of the line stands where the delimiter would, so the same two quotes are left
        // out.
        add(all.substr(start + 1, line.size() - start - 2));
        break;
    case State::Unquoted:
    case State::QuoteInField:
        add(all.substr(start));
        break;
    }
    return static_cast<int>(list.size());
}
