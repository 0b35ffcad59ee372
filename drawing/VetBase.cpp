/*
 * Reads the index at the head of a drawing archive into memory and turns stored ordinals and
 * palette indices into drawing values. Opening binds the path first and then fills the index, the
 * count of used slots and the usable flag, which have to agree with one another.
 */
#include "VetBase.h"

#include "Palette.h"

#include "platform/Bytes.h"
#include "platform/Files.h"

#include <algorithm>

TC_VET_BASE::TC_VET_BASE() {
    Azzera();
    NomeFileTemp = "layer.tmp";
}

void TC_VET_BASE::Azzera() {
    LiberaIndice();
    NomeArchivio = "<SenzaNome>";
    FileSuArchivio();
}

void TC_VET_BASE::LiberaIndice() {
    for (auto& slot : Indice) slot = -1;
    SlotUsati = 1;
    ArchivioInutilizzabile = 1;
}

int TC_VET_BASE::ApriArchivio(std::string_view nome) {
    NomeArchivio = std::string(nome);
    FileSuArchivio();
    auto file = platform::BinaryFile::OpenIfExists(nome, platform::BinaryFile::Mode::ReadOnly);
    if (!file) {
        LiberaIndice();
        return 1;
    }
    const auto letti =
        static_cast<std::size_t>(std::min<std::uint64_t>(file->Size(), kDimensioneIndice));
    // In a file of 10 bytes, entries 1 and 2 (offsets 0 and 4) are read, entry 3 would need 12
    // bytes and becomes -1, and the result is 2.
    const platform::Bytes indice(file->ReadAt(0, letti));
    for (int n = 1; n <= kDisegniArchivio; ++n) {
        const std::size_t off = 4 * static_cast<std::size_t>(n - 1);
        Indice[n] = off + 4 <= letti ? indice.I32(off) : -1;
    }
    const int esito = letti < kDimensioneIndice ? 2 : 0;
    ArchivioInutilizzabile = esito != 0 ? 1 : 0;
    // Counts up to the first free slot and no further: offsets 4000, 4512, -1, 9000 give 2.
    SlotUsati = 0;
    while (SlotUsati < kDisegniArchivio && Indice[SlotUsati + 1] != -1) ++SlotUsati;
    return esito;
}

void TC_VET_BASE::FileSuArchivio() {
    // This is a copy, so a changed NomeArchivio reaches PercorsoFile when this runs again.
    PercorsoFile = NomeArchivio;
    FileEArchivio = 1;
}

void TC_VET_BASE::FileSuTemp() {
    PercorsoFile = NomeFileTemp;
    FileEArchivio = 0;
}

platform::Color TC_VET_BASE::ColoreDaIndice(std::int32_t indice) {
    for (const auto& voce : kPalette)
        if (voce.indice == indice) return voce.colore;
    return platform::clBlack;
}

platform::PenMode TC_VET_BASE::ModoPenna(std::int64_t ordinale) {
    // The test is made on 64 bits before the cast, so a huge stored value cannot wrap into a valid
    // mode.
    if (ordinale < 0 || ordinale > static_cast<std::int64_t>(platform::PenMode::NotXor))
        return platform::PenMode::Copy;
    return static_cast<platform::PenMode>(ordinale);
}

platform::PenStyle TC_VET_BASE::StilePenna(std::int64_t ordinale) {
    if (ordinale < 0 || ordinale > static_cast<std::int64_t>(platform::PenStyle::InsideFrame))
        return platform::PenStyle::Solid;
    return static_cast<platform::PenStyle>(ordinale);
}

platform::BrushStyle TC_VET_BASE::StileBrush(std::int64_t ordinale) {
    if (ordinale < 0 || ordinale > static_cast<std::int64_t>(platform::BrushStyle::DiagCross))
        return platform::BrushStyle::Solid;
    return static_cast<platform::BrushStyle>(ordinale);
}
