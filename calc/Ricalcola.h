#pragma once
// The whole-plant recalculation drivers: every manifold of the current plant's schematic with
// the manifold calculator of the job's plant type, then the network with the boiler room. The
// calculation log is suspended while a driver runs and restored afterwards, also when a file
// error ends it.
#include <cstdint>

class TC_CALCOLA1;
class TC_CALCOLA_ANE;

// The manifold calculator of the running driver, by plant type; null when none runs.
extern TC_CALCOLA1* CalcoloDerivazioni;
extern TC_CALCOLA_ANE* CalcoloAnelli;

// A node-valve code turned into the balancing-valve code: 0, 60, 70, 80 and 90 become 90,
// every other code 91 (with zone valve).
void ValvolaNodoConBilanciamento(std::uint8_t& Codice);

// Calculates and stores every manifold of the schematic in node-list order; 1 when one failed
// (the first is recorded as the plant's error "C" with its component number), else 0.
std::int16_t CalcolaCollettori();

// Every manifold, then, when all passed, the network; otherwise only the plant record is
// written. Always 0.
std::int16_t RicalcolaTutto();

// Raises the branch powers by Percento per cent in the manifold held by the manifold object,
// stored at the selected component's record (Singolo), or in every manifold; recalculates
// them and then the network. A manifold that fails is recorded and stops the network as in
// RicalcolaTutto. Always 0.
std::int16_t RicalcolaAumentoPotenza(bool Singolo, double Percento);
