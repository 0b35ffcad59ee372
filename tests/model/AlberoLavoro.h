#pragma once
// A temporary working tree for start-up tests: a directory that stands for the executable's,
// holding "TALVO5.INI" with relative directories and the directories it names.

#include "platform/TempDir.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class AlberoLavoro {
public:
    AlberoLavoro() {
        for (const char* sub : {"Archivi", "Util", "Lavori", "Dxf", "Temp", "Cardo"})
            std::filesystem::create_directories(dir_ / sub);
        ScriviTesto("TALVO5.INI", "[CARTELLE]\r\n"
                                  "DIR_ARCHIVI=Archivi\\\r\n"
                                  "DIR_UTIL=Util\\\r\n"
                                  "DIR_LAVORI=Lavori\\\r\n"
                                  "DIR_DXF=Dxf\\\r\n"
                                  "DIR_TEMP=Temp\\\r\n"
                                  "DIR_LAVORI_CARDO=Cardo\\\r\n");
    }

    // The executable's directory, ending with '/'.
    const std::string& Cartella() const { return dir_.path(); }
    // A path below the tree, with '/' separators.
    std::string operator/(const std::string& relativo) const { return dir_ / relativo; }

    void ScriviTesto(const std::string& relativo, const std::string& testo) const {
        std::ofstream(dir_ / relativo, std::ios::binary) << testo;
    }
    void ScriviBytes(const std::string& relativo, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(dir_ / relativo, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> LeggiBytes(const std::string& relativo) const {
        std::ifstream in(dir_ / relativo, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Esiste(const std::string& relativo) const {
        return std::filesystem::exists(dir_ / relativo);
    }
    // Writes "Util/TVL.INI".
    void ScriviTvl(const std::string& testo) const { ScriviTesto("Util/TVL.INI", testo); }

private:
    TempDir dir_;
};

// Little-endian writers for hand-made records (the host is little-endian, as the files are).
inline void PutU8(std::vector<std::uint8_t>& b, std::size_t off, std::uint8_t v) {
    b.at(off) = v;
}
inline void PutLE(std::vector<std::uint8_t>& b, std::size_t off, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.at(off + i) = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutU16(std::vector<std::uint8_t>& b, std::size_t off, std::uint16_t v) {
    PutLE(b, off, v, 2);
}
inline void PutI32(std::vector<std::uint8_t>& b, std::size_t off, std::int32_t v) {
    PutLE(b, off, static_cast<std::uint32_t>(v), 4);
}
inline void PutF64(std::vector<std::uint8_t>& b, std::size_t off, double v) {
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof v);
    PutLE(b, off, bits, 8);
}
// A short string of ASCII characters: length byte, then the characters.
inline void PutStr(std::vector<std::uint8_t>& b, std::size_t off, const std::string& s) {
    b.at(off) = static_cast<std::uint8_t>(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) b.at(off + 1 + i) = static_cast<std::uint8_t>(s[i]);
}
