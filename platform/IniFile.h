#pragma once
// INI files with the semantics the program's settings were written for: sections and keys
// compare without regard to case, the first match wins, lines starting with ';' are comments,
// values are trimmed and taken literally (no escapes, no quote stripping). Writing one key
// keeps every other line of the file as it was. The file holds Windows-1252 text; in memory
// everything is UTF-8.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
public:
    // An empty INI bound to no file.
    IniFile() = default;

    // Loads a file. A missing file reads as empty; any other failure throws IoError.
    explicit IniFile(std::string_view path);

    // Parses INI text given as Windows-1252 bytes (as read from a file).
    static IniFile FromBytes(std::string_view bytes1252);

    const std::string& path() const { return path_; }

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // Readers return the default when the key is missing or its value does not read.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // Decimal, or hexadecimal after '$' or "0x"; out-of-range values give the default.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t def) const;
    // An integer value: non-zero is true.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    // Accepts ',' or '.' as the decimal separator.
    double ReadFloat(std::string_view section, std::string_view key, double def) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteFloat(std::string_view section, std::string_view key, double value);

    // The file as Windows-1252 bytes, lines ended by CR LF.
    std::string ToBytes() const;

    // Writes the file atomically to its path (or to another path).
    void Save() const;
    void SaveAs(std::string_view path) const;

private:
    struct Line {
        std::string text; // UTF-8, without line end
    };
    // Index of the first line of the section's header, or -1.
    long FindSection(std::string_view section) const;
    // Index of the first line of the key in the section starting at header, or -1.
    long FindKey(long header, std::string_view key) const;
    // One past the last line of the section starting at header.
    long SectionEnd(long header) const;
    bool Lookup(std::string_view section, std::string_view key, std::string& value) const;

    std::string path_;
    std::vector<Line> lines_;
};

} // namespace platform
