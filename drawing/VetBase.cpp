#include "VetBase.h"

#include "Palette.h"

TC_VET_BASE::TC_VET_BASE() {
    Azzera();
    NomeFileTemp = "layer.tmp";
}

void TC_VET_BASE::Azzera() {
    for (auto& slot : Indice) slot = -1;
    SlotUsati = 1;
    ArchivioInutilizzabile = 1;
    NomeArchivio = "<SenzaNome>";
    FileEArchivio = 1;
}

platform::Color TC_VET_BASE::ColoreDaIndice(std::int32_t indice) {
    for (const auto& voce : kPalette)
        if (voce.indice == indice) return voce.colore;
    return platform::clBlack;
}

platform::PenMode TC_VET_BASE::ModoPenna(std::int64_t ordinale) {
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
