#pragma once
// One element of the plant that can be placed on a plan sheet: the generator of a plant, a
// two-pipe manifold or a pipe run, with where to find its record and its drawing.

#include "drawing/Circuiti.h"

#include <cstdint>

// The 136-byte placement block exchanged with the drawing model and the element records.
using DatiPosizione = TBloccoAssegnazioni;

struct RecElementoSchema {
    // Kinds of element.
    static constexpr std::uint8_t Collettore = 0;
    static constexpr std::uint8_t Tronco = 1;
    static constexpr std::uint8_t Generatore = 2;

    // Manifold: its record; pipe run: its record; generator: the plant's record.
    std::int32_t NumeroRecord = 0;
    std::int16_t Impianto = 0; // 1-based
    // The element's drawing chain in the job's block store, -1/-1 when not drawn.
    std::int32_t PrimoBlocco = -1;
    std::int32_t UltimoBlocco = -1;
    std::uint8_t Tipo = Collettore;
    std::int32_t Riservato = 0;
    // Manifold: 1-based index of the component in its node; pipe run: of the branch;
    // generator: 0.
    std::int16_t Posizione = 0;
    // Nodes visited so far while the list was built.
    std::int32_t OrdineNodo = 0;
    // Record of the pipe run feeding the node (the plant's record at the root); generator -1.
    std::int32_t Alimentazione = -1;
    // What Alimentazione numbers: a pipe run, or the plant (its generator) at the root; the
    // generator's own entry has none (3).
    std::uint8_t TipoAlimentazione = 3;
    // Generator: the schematic's first element; pipe run: the node it leads to; manifold -1.
    std::int32_t Attributi = -1;
    std::int32_t Nodo = -1; // generator: -1
    std::int16_t NumeroDerivazioni = 0;
    // Generator and pipe run: only the placement word and the offsets are filled.
    DatiPosizione Posizione2D;
    std::int16_t Tavola = 1; // 1 = not placed on a sheet
};
