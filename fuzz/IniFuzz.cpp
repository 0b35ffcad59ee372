// Feeds arbitrary bytes to the INI reader, reads typed values and writes a key back.
#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::IniFile ini = platform::IniFile::FromBytes(bytes);
    // Use the first bytes as names so sections and keys of the input get hit.
    const std::string name(bytes.substr(0, size < 8 ? size : 8));
    (void)ini.ReadString(name, name, "x");
    (void)ini.ReadInteger("Varie", "Flash", 0);
    (void)ini.ReadFloat("Pianta", name, 0.7);
    (void)ini.ReadBool(name, "Default", true);
    ini.WriteString(name, "Chiave", name);
    const std::string out = ini.ToBytes();
    const platform::IniFile again = platform::IniFile::FromBytes(out);
    (void)again.ValueExists(name, "Chiave");
    return 0;
}
