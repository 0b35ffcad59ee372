#pragma once
// EsportaDXF: writes layers of a drawing model as an ASCII DXF file (CR LF line ends, texts in
// Windows-1252) that other CAD programs open: a HEADER section with the version (AC1009) and
// the code page (ANSI_1252); a TABLES section with the linetype CONTINUOUS and the layer
// table; an ENTITIES section with the molecules of the chosen layers. The entities of plant symbols
// are sorted by the role of their molecule onto the model's nine schematic layers (supply and
// return pipes, legend frames and texts, terminals, manifolds, boilers, valves), which the layer
// table always declares.
//
// Coordinates: with D the divisor and (OX, OY) the offsets, a molecule at (mx, my) has its
// origin at X0 = mx / D + OX, Y0 = my / D + OY, and its point (ex, ey) is written at
// (ex / D + X0, -(ey / D) - Y0): the model's y grows downwards, DXF's upwards. Reals take the
// number picture "##########.######"; one too large for it is written in full with the same
// decimals, never as a field of asterisks.
//
// Written: LINETO (after a MOVETO or LINETO), LINEA, RETTANGOLO (a SOLID, or four LINEs),
// CERCHIO, POLIGONO (a closed POLYLINE, or a SOLID or TRACE), POLILINEA, texts (8 and 80)
// and LINEADOPPIA; every other entity type is left out, and so is every hidden molecule
// (negative colour) and every legend with nothing to show. Pens, brushes and entity colours
// are not exported: the entities take the colour and linetype of their layer, but for the
// ground of an opaque legend. That is a SOLID under the legend's frame and texts, written
// before them (other programs draw in file order) in kColoreFondoLegendaDXF, so that the
// legend reads as the plan editor shows it: the frames' layer is white by default, which
// other programs print as a black box over the texts.

#include "Vettoriale.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The colour of an opaque legend's ground: light grey, which other programs neither turn into
// black on paper, as they do white, nor show as a dark box on their dark screens.
inline constexpr std::int32_t kColoreFondoLegendaDXF = 254;

// Layer selections of OpzioniEsportaDXF::Selezione besides a single layer number.
inline constexpr std::int32_t kDxfTuttiLivelli = -100;    // layers 0 to the highest
inline constexpr std::int32_t kDxfLivelliElementi = -200; // layers 1 to the highest

// The arguments of an export, in the order the callers know them.
struct OpzioniEsportaDXF {
    std::int32_t Selezione = kDxfTuttiLivelli;
    // Distance between the supply and return outlines of a double line.
    double DistanzaLineaDoppia = 1.0;
    // Model units per DXF unit.
    double Divisore = 1.0;
    // Added to x and y after the division.
    double ScostamentoX = 0;
    double ScostamentoY = 0;
    // Text height = font height x FattoreAltezzaTesto / Divisore; the width factor is written
    // as it is (settings FattoreDXF_TextAltezza and FattoreDXF_TextLarghezza).
    double FattoreAltezzaTesto = 0.7;
    double FattoreLarghezzaTesto = 0.7;
    // Filled (SOLID, TRACE) rather than outlined figures: any four-corner polygon outside plain
    // molecules and legends, and every polygon of boilers (role 4), terminals (3), manifolds
    // (2) and valves (5); legends (6) get their ground under an outlined frame. They are the
    // negations of the settings FigureTrasparentiDXF, CaldaieTrasparentiDXF,
    // TerminaliTrasparentiDXF, CollettoriTrasparentiDXF, ValvoleTrasparentiDXF and
    // LegendeTrasparentiDXF.
    bool FigurePiene = false;
    bool CaldaiePiene = false;
    bool TerminaliPieni = false;
    bool CollettoriPieni = false;
    bool ValvolePiene = false;
    bool LegendePiene = false;
    // When false, the reference marks of the legends of code 1001 (entities tagged 2001 and
    // 984) and of code 1000 (tagged 2000 and 985) are left out.
    bool MarcheLegenda1001 = true;
    bool MarcheLegenda1000 = true;
};

// A value that no DXF file can hold (a coordinate that is not a finite number, as a divisor
// of 0 gives): the export is refused and no file is written.
class ErroreEsportazioneDXF : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of the DXF file. Refreshes the circuit associations of the layers it writes and
// uses the model's outline work list, as painting does.
std::string TestoDXF(TC_VETTORIALE& modello, const OpzioniEsportaDXF& opzioni);

// Writes the DXF file, creating or replacing it through a temporary file, so that a failed
// export leaves any former file as it was. Throws ErroreEsportazioneDXF as TestoDXF does and
// platform::IoError when the file cannot be written.
void EsportaDXF(TC_VETTORIALE& modello, std::string_view nomeFile,
                const OpzioniEsportaDXF& opzioni);
