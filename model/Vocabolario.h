#pragma once
// Italian texts of the plant's codes, pipe-material conversions, unit-system texts and a few
// small numeric helpers shared by the whole program.

#include <cstdint>
#include <string>
#include <string_view>

// Text of a pipe-material, manifold-type or valve-type code; empty for any other code.
std::string DescrizioneCodice(std::int32_t code);

// Text of manifold type 'A'..'I' (codes 1100..1108); empty for other letters.
std::string DescrizioneCollettore(char32_t type);

// Supply direction: 'A' from above, 'B' from below, 'O' horizontal; empty otherwise.
std::string DescrizioneVersoAlimentazione(char32_t letter);

// The type and supply-direction texts of a manifold as its page, its report and the manifold
// export give them: type G (no manifold) has the ring text (1109) on a ring job and no supply
// direction on either kind of job.
std::string DescrizioneTipoCollettore(char32_t type, bool rings);
std::string DescrizioneVersoCollettore(char32_t type, char32_t direction);

// Node valve of a manifold: the kind from the first digit (6..9), " + zona" when the second
// digit is 1. Unknown kinds give an empty text.
std::string DescrizioneValvola(std::int16_t code);

// Pipe materials: 'A' steel 0, 'R' copper 1, 'P' polyethylene 2; 'M' (multilayer) has a name
// but no index.
int IndiceMateriale(char32_t letter);
char32_t LetteraMateriale(int index);
std::string NomeMateriale(char32_t letter);

// Number mask and pressure unit of the unit system (1 = SI).
std::string MascheraNumero(int unitSystem);
std::string UnitaPressione(int unitSystem);
// A range of pressures held in mm of water column, as a message gives it in the unit system's
// unit (UnitaPressione): "300..7000" in technical units; in kPa (1 = SI) to two decimals,
// rounded inwards, so that every value of the range as a field shows it lies within it.
std::string IntervalloPressione(double minimo, double massimo, int unitSystem);

// Whether the text can be a job's base name: not blank, and nothing that makes it a pattern,
// an extension or a path ('*', '?', '.', '/', '\', ':'), nor control characters or
// characters the job files cannot store.
bool NomeValido(std::string_view name);

// x raised to n as exp(n ln x); 0 when x is 0, NaN when x is negative.
double Potenza(double n, double x);

// Linear interpolation through (x0, y0) and (x1, y1); y0 when x1 equals x0.
double Interpola(double y0, double y1, double x0, double x1, double x);

// 1 for true, -1 for false.
int Segno(bool positive);

// Whether (x, y) lies in the rectangle with corners (x1, y1) and (x2, y2), border included.
bool PuntoInRettangolo(double x, double y, double x1, double y1, double x2, double y2);

// Does nothing: the callback for when no action is wanted.
void ProceduraVuota();
