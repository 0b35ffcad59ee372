#pragma once
// The schematic library "Schemi.lbs": a head of 36 signed 32-bit offsets (144 bytes), then
// the schematic streams. Entry n (1..36) starts at the offset at byte (n-1) x 4 of the head;
// -1 marks an empty entry. The program only reads it; the data tool writes it.

#include <cstdint>
#include <string>
#include <vector>

class LibreriaSchemi {
public:
    static constexpr const char* NomeFile = "Schemi.lbs";
    static constexpr int NumeroVoci = 36;
    static constexpr std::size_t DimensioneTesta = NumeroVoci * 4;

    // The offset of entry n in the library file. An entry outside 1..36, an empty entry, an
    // offset outside the file or a short head raise platform::IoError.
    static std::int32_t Posizione(const std::string& percorso, int voce);

    // The library bytes of up to 36 schematic streams, entry 1 first; entries without a
    // stream are left empty. More than 36 streams raise std::invalid_argument.
    static std::vector<std::uint8_t> Componi(const std::vector<std::vector<std::uint8_t>>& schemi);
};
