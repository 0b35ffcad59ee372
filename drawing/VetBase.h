#pragma once
// The file side of a drawing model: the drawing archive's name and index and the name of the
// temporary drawing file, with the colour palette and the pen and brush ordinals that the
// drawing files store.

#include "RangeArray.h"

#include "platform/Canvas.h"

#include <cstdint>
#include <string>

class TC_VET_BASE {
public:
    static constexpr int kDisegniArchivio = 1000;

    // Reset, with the temporary file name "layer.tmp" (hosts replace it by a full path).
    TC_VET_BASE();
    virtual ~TC_VET_BASE() = default;

    // Every index slot free (-1), one used slot, the archive unusable and named "<SenzaNome>",
    // the file bound to the archive.
    void Azzera();

    // Colour of a palette index; any index outside the palette gives black.
    static platform::Color ColoreDaIndice(std::int32_t indice);
    // The pen mode, pen style and brush style of a stored ordinal. An ordinal outside the
    // enumeration gives the default (copy, solid, solid).
    static platform::PenMode ModoPenna(std::int64_t ordinale);
    static platform::PenStyle StilePenna(std::int64_t ordinale);
    static platform::BrushStyle StileBrush(std::int64_t ordinale);

    std::string NomeArchivio;                // up to 255 characters
    std::uint8_t ArchivioInutilizzabile = 1; // 1 after a reset and after a failed open
    // Slot n holds the file offset of drawing n; -1 free.
    RangeArray<std::int32_t, 1, kDisegniArchivio> Indice;
    std::int16_t SlotUsati = 1;
    std::string NomeFileTemp; // up to 100 characters
    // 1 while the drawing file is the archive, 0 while it is the temporary file.
    std::uint8_t FileEArchivio = 1;
};
