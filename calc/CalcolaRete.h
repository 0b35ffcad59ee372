#pragma once
// The network calculation of the current plant (global Impianto, schematic in the global
// Schema): every pipe run from the far ends of the tree towards the generator, the boiler
// room, the cumulated pressure drop from the generator to every node and manifold, the most
// disadvantaged circuit, the balancing valve of every other circuit and the pump head; then
// the schematic and the plant record are stored. It works on the results the manifold
// calculation stored in every manifold header.
//
// It lives here rather than as a member of TC_IMPIANTO because the plant model may not
// depend on the calculation. The first-error record of the plant is kept by the functions
// below, which every calculation step uses.
#include <cstdint>
#include <string>

struct DatiImpianto;

// Whether no first error is recorded (TipoErrore blank, or 0 in a zeroed record).
bool SenzaErrore(const DatiImpianto& d);
// Records the first error of a calculation run: only while TipoErrore is blank, TipoErrore
// := Tipo and NumeroErrore := the number without blanks (at most 11 characters).
void SegnalaErrore(DatiImpianto& d, char Tipo, std::int32_t Numero);
// The first-error record cleared, with the show flag set (before a whole-plant command) or
// cleared (before a single-element calculation).
void AzzeraErroreSegnala(DatiImpianto& d);
void AzzeraErrore(DatiImpianto& d);
// The show flag cleared when no error was recorded.
void NonSegnalaSeSenzaErrori(DatiImpianto& d);

// Whether the plant's network results (its totals, the drops at the nodes and manifolds, the
// balancing) are those of an earlier calculation: the last run recorded a manifold ("C") or a
// pipe run ("T") as its first error, and both stop before the network.
bool RisultatiReteSuperati(const DatiImpianto& d);
// Whether the pipe runs' results are those of an earlier calculation: a manifold stopped the
// run before any pipe run was calculated.
bool RisultatiTronchiSuperati(const DatiImpianto& d);
// The plant's first error as results resting on it are marked: "E : " and its kind and
// number ("E : C1"); empty without one.
std::string SiglaErroreImpianto(const DatiImpianto& d);

// The network calculation; always 0, failures are recorded in the plant's first error. A
// manifold whose calculation stopped before its results stops it before the runs ("C"). A
// pipe run that fails stops the network after all runs have been calculated: the boiler room,
// the pressure drops and the balancing keep their earlier results and only the plant record is
// written.
std::int16_t CalcolaRete();
