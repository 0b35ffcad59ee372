#pragma once
// The readable source of an other-materials archive, from which the shipped archive files are
// built.
//
// One record per line in number order, fields separated by '|':
//   pipes:      code | material | designation | di (mm) | mass (kg) | time (h) | price |
//               description
//   insulation: code | material | de (mm) | thickness-conductivity | time (h) | price |
//               description
//   boilers:    code | Pn (W) | water (l) | hot water (l/min) | leq (m) | time (h) | price |
//               description
//   pumps:      code | flow | head (m) | voltage (V) | absorbed power (kW) | time (h) |
//               price | description
//   works and various materials: code | time (h) | price | description
// The material is the pipe letter: R copper, A steel, P polyethylene, M multilayer. The code
// must be the record's own ("CA001" for the first boiler). Blank lines and lines starting
// with '#' are skipped; reals take ',' or '.'.

#include "model/AltroMat.h"

#include <string_view>
#include <vector>

// The records of the source of a kind (0..5). Errors raise std::runtime_error naming the line.
std::vector<RecAltroMat> LeggiSorgenteAltriMat(int tipo, std::string_view testo);
