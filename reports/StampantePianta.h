#pragma once
// What the two prints of plan drawings share: the vector-drawing printer set up from the job
// and the settings, the page geometry of the print menu, and the sheet caption.

#include "reports/LptVettoriale.h"

#include <cstdint>
#include <string>

namespace platform {
class Report;
}
struct TavolaCAD;

// The pipe colours of the settings, the job's plan print options, the symbol gallery, the
// temporary drawing file, the pipe shape of the options and the fan-coil diagonals setting.
void PreparaStampantePianta(TLptVettoriale& lpt);

// Font slot 0 of the print menu (of the print configuration without a menu), the line height
// by the font.
void FontPianta(platform::Report& r);

// The page header and footer heights of the print menu (0 and the fixed footer without one).
std::int32_t AltezzaIntestazionePianta();
std::int32_t AltezzaPiedePianta();

// A report coordinate as the printer takes it: rounded and kept in 0..65535.
std::uint16_t CoordinataPianta(double x);

// The sheet's name and two blanks (at most 52 characters) and its DXF file name, at most 132
// characters in all.
std::string DidascaliaTavola(const TavolaCAD& tavola);

// Copies a drawing chain of the open block store FileDisegni into the model's temporary
// drawing file and reads it into the layer; false, and the layer left alone, when the chain is
// empty.
bool CaricaCatena(TC_VETTORIALE& modello, std::int32_t primo, std::int32_t ultimo, int livello);
