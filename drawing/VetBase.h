#pragma once
// The file side of a drawing model: the drawing archive's name and index and the name of the
// temporary drawing file, with the colour palette and the pen and brush ordinals that the
// drawing files store.

#include "RangeArray.h"

#include "platform/Canvas.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TC_VET_BASE {
public:
    static constexpr int kDisegniArchivio = 1000;
    // The archive's index: one signed 32-bit offset per drawing at the start of the file.
    static constexpr std::size_t kDimensioneIndice = 4 * kDisegniArchivio;

    // Reset, with the temporary file name "layer.tmp" (hosts replace it by a full path).
    TC_VET_BASE();
    virtual ~TC_VET_BASE() = default;

    // Every index slot free (-1), one used slot, the archive unusable and named "<SenzaNome>",
    // the drawing file bound to the archive.
    void Azzera();

    // Takes the name as the archive's, binds the drawing file to it and reads its index:
    // 0 when the whole index was read; 2 when the file is shorter than the index (the entries
    // it holds are kept, the others are free); 1 when the file does not exist, and then every
    // entry is free, since the index read before belongs to another file. The archive is
    // usable after a result of 0 only. Any other failure to open or read raises
    // platform::IoError.
    int ApriArchivio(std::string_view nome);
    // Binds the drawing file to the archive or to the temporary drawing file.
    void FileSuArchivio();
    void FileSuTemp();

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
    // The path the drawing file is bound to.
    std::string PercorsoFile;

private:
    void LiberaIndice();
};
