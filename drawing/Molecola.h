#pragma once
// Molecules: positioned groups of entities (a symbol, a pipe, a legend, a text), owned by the
// molecule list of their layer.

#include "Entita.h"

#include <cstdint>
#include <list>
#include <string>

// A handle of vertex editing. The handles of a molecule form a ring; a midpoint handle
// depends on its two neighbours and stands for no vertex.
struct TManigliaRec {
    double X = 0;
    double Y = 0;
    TManigliaRec* Successiva = nullptr;
    TManigliaRec* Precedente = nullptr;
    TManigliaRec* Dipendenza1 = nullptr;
    TManigliaRec* Dipendenza2 = nullptr;
    std::uint8_t Tipo = 0;
    TVerticeRec* Vertice = nullptr;
};

// Roles of molecules in plant drawings (not stored in files).
namespace RuoloMolecola {
inline constexpr std::uint8_t Semplice = 0;
inline constexpr std::uint8_t FineCircuito = 1;
inline constexpr std::uint8_t Collettore = 2;
inline constexpr std::uint8_t Terminale = 3;
inline constexpr std::uint8_t SecondoRiferimento = 4;
inline constexpr std::uint8_t EtichettaCircuito = 5;
inline constexpr std::uint8_t Legenda = 6;
inline constexpr std::uint8_t TestoIncorniciato = 7;
inline constexpr std::uint8_t TestoLibero = 8;
} // namespace RuoloMolecola

struct TMolecolaRec {
    std::list<TEntitaRec> Entita; // in drawing order
    // Written by the painters: the rounded product of the position and the scale.
    std::int32_t XSchermo = 0;
    std::int32_t YSchermo = 0;
    // Position in model units, and where a block molecule returns after an insert expansion.
    double X = 0;
    double Y = 0;
    double XCopia = 0;
    double YCopia = 0;
    // -1 none; other negative numbers make the molecule load hidden.
    std::int32_t Numero = -1;
    std::int32_t Codice = 0; // 0..65535
    std::uint8_t Ruolo = RuoloMolecola::Semplice;
    std::uint8_t Attributo = 0; // carried through files unchanged
    std::string Nome;           // up to 25 characters
    std::uint8_t Visibile = 1;
    std::int32_t Colore = 256; // negative hides the molecule
    std::int32_t ValoreRiserva = 0;
    std::list<TManigliaRec> Maniglie;
    std::uint64_t Id = NuovoIdDisegno();
};
