#pragma once
// The schematic header (264 bytes), which stands for the generator.

#include "model/SimboloLibreria.h"
#include "platform/Bytes.h"

#include <cstddef>
#include <cstdint>

struct IntestazioneSchema {
    static constexpr std::size_t Size = 264;
    // The generator's object code.
    static constexpr std::uint8_t CodiceGeneratore = 59;

    std::uint8_t CodiceSimbolo = 0;
    std::int32_t NumeroGeneratore = 0; // its label is this number + 1
    std::int32_t RecordImpianto = 0;   // record of the plant in the plant file; -1 none
    SimboloLibreria Simbolo;
    std::int32_t Tavola = 0; // plan sheet: 1 not placed, 2..100 the sheets T1..T99

    // The image the header was read from; a new header starts from zeros.
    platform::Bytes Image{Size};

    // The header of a new schematic: the generator's code, generator 0, no plant record, a
    // symbol without elements or points, not placed on a sheet.
    static IntestazioneSchema Nuovo();

    static IntestazioneSchema FromBytes(const platform::Bytes& bytes, std::size_t offset = 0);
    void ToBytes(platform::Bytes& bytes, std::size_t offset) const;
    platform::Bytes ToBytes() const;
};
