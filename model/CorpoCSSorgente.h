#pragma once
// The readable source of an emitter archive, from which the shipped archive files are built.
//
// One record per line in number order, fields separated by '|':
//   sectional radiators: code | designation | Qn (W) | n | leq (m) | thickness (mm) |
//                        water (l) | time (h) | price | description
//   panel radiators:     the same with the panel length (mm) in place of the thickness
//   fan coils:           code | designation | Qn (W) | Qf (W) | kv | water (l) | time (h) |
//                        price | description
// The code must be the record's own ("E001" for the first sectional radiator). Blank lines
// and lines starting with '#' are skipped; reals take ',' or '.'.

#include "model/CorpoCS.h"

#include <string_view>
#include <vector>

// The records of the source of a kind (0..2). Errors raise std::runtime_error naming the line.
std::vector<RecCorpoCS> LeggiSorgenteCorpiCS(int tipo, std::string_view testo);
