/*
 * Keeps an INI file as a list of text lines and answers reads by searching that list, with no
 * separate index of keys. FromBytes converts the input to UTF-8 and splits it into lines_; the
 * readers go through Lookup, which finds the header with FindSection and then the key with FindKey
 * inside that section. The typed writers format their value and hand it to WriteString, which
 * changes lines in memory only. The disk is touched again only when Save or SaveAs writes what
 * ToBytes builds.
 */
#include "IniFile.h"

#include "Cp1252.h"
#include "Files.h"
#include "Numbers.h"

#include <cstdio>

namespace platform {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Both sides are trimmed and upper-cased, so "[ Video ]" in a file answers to "video".
bool SameName(std::string_view a, std::string_view b) {
    return UpperText1252(Trim(a)) == UpperText1252(Trim(b));
}

// The section name of a header line "[name]", or false.
bool HeaderName(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return false;
    // The first ']' closes the name and what follows it is ignored: "[A] x" names section A. "[]"
    // is a header too, with an empty name.
    const auto close = line.find(']');
    if (close == std::string_view::npos) return false;
    name = line.substr(1, close - 1);
    return true;
}

bool IsComment(std::string_view line) {
    line = Trim(line);
    return !line.empty() && line.front() == ';';
}

// Splits "key=value"; false for lines without '='.
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
    // Tested before the split, since a commented-out entry such as ";a=1" also contains '=' and
    // would otherwise read as a key.
    if (IsComment(line)) return false;
    // Only the first '=' separates, so "a=b=c" gives key "a" and value "b=c".
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    return true;
}

} // namespace

IniFile::IniFile(std::string_view path) : path_(path) {
    if (auto bytes = ReadFileIfExists(path)) {
        *this = FromBytes(std::string_view(reinterpret_cast<const char*>(bytes->data()),
                                           bytes->size()));
        // The assignment from FromBytes also replaced path_ with that of the parsed object, which
        // has none. Without setting it again, Save would lose its target.
        path_ = std::string(path);
    }
}

IniFile IniFile::FromBytes(std::string_view bytes1252) {
    IniFile ini;
    const std::string text = Utf8From1252(bytes1252);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ini.lines_.push_back({std::move(line)});
        // Steps over the '\n'. A final line end therefore adds no extra empty line: "a\r\n" gives
        // one line, and saving it does not make the file grow.
        pos = end + 1;
    }
    return ini;
}

long IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (HeaderName(lines_[i].text, name) && SameName(name, section))
            return static_cast<long>(i);
    }
    return -1;
}

// The next header, or the end of the list, closes the section. The header must be a valid index,
// so callers rule out -1 from FindSection first.
long IniFile::SectionEnd(long header) const {
    std::size_t i = static_cast<std::size_t>(header) + 1;
    std::string_view name;
    while (i < lines_.size() && !HeaderName(lines_[i].text, name)) ++i;
    return static_cast<long>(i);
}

long IniFile::FindKey(long header, std::string_view key) const {
    const long end = SectionEnd(header);
    for (long i = header + 1; i < end; ++i) {
        std::string_view k, v;
        if (KeyValue(lines_[static_cast<std::size_t>(i)].text, k, v) && SameName(k, key))
            return i;
    }
    return -1;
}

bool IniFile::Lookup(std::string_view section, std::string_view key, std::string& value) const {
    // Only the first section of that name is searched. A key that stands only in a later section
    // with the same name is reported as missing.
    const long header = FindSection(section);
    if (header < 0) return false;
    const long line = FindKey(header, key);
    if (line < 0) return false;
    std::string_view k, v;
    KeyValue(lines_[static_cast<std::size_t>(line)].text, k, v);
    value = std::string(v);
    return true;
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section) >= 0; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    std::string v;
    return Lookup(section, key, v);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    std::string v;
    return Lookup(section, key, v) ? v : std::string(def);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t def) const {
    std::string v;
    if (!Lookup(section, key, v)) return def;
    const auto n = ParseInteger(v);
    // ParseInteger accepts the whole 64-bit range, so the narrowing below needs this check:
    // 3000000000 parses but gives the default.
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return def;
    return static_cast<std::int32_t>(*n);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // The default travels as 1 or 0, so a missing or unreadable value comes back as the def that
    // was passed in.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
    std::string v;
    if (!Lookup(section, key, v)) return def;
    const auto r = ParseReal(v);
    return r ? *r : def;
}

void IniFile::WriteString(std::string_view section, std::string_view key,
                          std::string_view value) {
    const std::string entry = std::string(Trim(key)) + "=" + std::string(value);
    long header = FindSection(section);
    if (header < 0) {
        // Sets a new section apart with one blank line, unless the file is empty or already ends
        // in a blank one.
        if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back({""});
        lines_.push_back({"[" + std::string(section) + "]"});
        lines_.push_back({entry});
        return;
    }
    const long line = FindKey(header, key);
    if (line >= 0) {
        // Keep the spelling of the key as the file has it.
        auto& text = lines_[static_cast<std::size_t>(line)].text;
        // FindKey returns only lines that KeyValue could split, so the '=' is there and eq is a
        // valid position.
        const auto eq = text.find('=');
        text = std::string(Trim(std::string_view(text).substr(0, eq))) + "=" + std::string(value);
        return;
    }
    // Append after the last non-blank line of the section.
    long at = SectionEnd(header);
    while (at > header + 1 && Trim(lines_[static_cast<std::size_t>(at - 1)].text).empty()) --at;
    // The blank lines that separate sections stay below the new entry. With a header at 0, a key
    // at 1, a blank at 2 and the next header at 3, the search starts at 3, steps back to 2 and
    // inserts there.
    lines_.insert(lines_.begin() + at, {entry});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
    char buf[64];
    // Fifteen significant digits keep short decimals short: 0.1 is written as "0.1". A value that
    // needs more digits is rounded and may not read back exactly.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    WriteString(section, key, buf);
}

// Each line gets CR LF, including a last line that had no line end and lines that were read with a
// bare LF.
std::string IniFile::ToBytes() const {
    std::string text;
    for (const auto& line : lines_) {
        text += line.text;
        text += "\r\n";
    }
    return Utf8To1252(text);
}

void IniFile::Save() const { SaveAs(path_); }

void IniFile::SaveAs(std::string_view path) const { WriteFileAtomic(path, ToBytes()); }

} // namespace platform
