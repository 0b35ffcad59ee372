#pragma once
// The calculation of one pipe run: its flow from everything the node at its far end feeds
// (the manifolds of that node and the runs that leave it), its inner diameter, its pressure
// drop and its error code; and two values of a stored run, its water content and its drop.
//
// The run works on the current record of the global Tronchi, which the caller has read and
// writes back afterwards. The runs below the node must have been calculated first.
#include <cstdint>

class NodoSchema;
class TC_TRONCHI;
class TC_CALCOLO2;
struct RecTronco;

// Error codes a run leaves in CodiceErroreTronco (99 comes from the pipe sizing).
inline constexpr std::int16_t ErroreTroncoPortata = 150;  // flow not above 0
inline constexpr std::int16_t ErroreTroncoLeq = 103;      // Leq below 1.5 m
inline constexpr std::int16_t ErroreTroncoAltreLeq = 151; // further length below 0
inline constexpr std::int16_t ErroreTroncoKv = 152;       // Kv below 0
inline constexpr double LeqMinimaTronco = 1.5;

// Whether the drop a run holds is the one of its data: a run in error keeps the drop of an
// earlier calculation (or, for a Kv below 0, the pipe's alone), the network still using it.
bool PerditaTroncoCorrente(std::int16_t codice);
// Whether the inner diameter a run holds is the one of its flow: a flow not above 0 leaves
// the earlier diameter.
bool DiametroTroncoCorrente(std::int16_t codice);

// Sizes the run for the flow Q and computes its drop, into the record: PortataTronco,
// DITronco (a forced diameter is only ever raised), DpTronco and CodiceErroreTronco. With Q
// not above 0 only the flow and code 150 change. IT is the plant's pipe-choice index, TMedia
// its mean water temperature.
void CalcolaTroncoPortata(RecTronco& tronco, double Q, TC_CALCOLO2& calcolo2, double IT,
                          double TMedia);

// The flow a run to the node carries: the header flows of the node's manifolds (ring or
// standard by the job's plant type) plus the stored flows of the runs leaving the node.
// Reads those run records through tronchi, whose current record it keeps.
double PortataNodo(const NodoSchema& nodo, TC_TRONCHI& tronchi);

// Calculates the current run of the global Tronchi, which feeds the node, with the global
// pipe tables and the current plant. The result stays in the current record.
void CalcolaTronco(const NodoSchema& nodo);

// Water content in litres of run record n (Leq and DITronco; the further length does not
// count). The record becomes the current one; 0 for a negative n or when the pipe-run file
// does not exist.
double ContenutoAcquaTronco(TC_TRONCHI& tronchi, std::int32_t n);

// The stored pressure drop of run record n; the current record is left as it was. A missing
// file or record raises platform::IoError.
double PerditaTronco(TC_TRONCHI& tronchi, std::int32_t n);
