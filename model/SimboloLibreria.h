#pragma once
// The drawing symbol of one object code (216 bytes): the record of "SIMBOLI.LBS", embedded in
// the schematic header, in every component and in every branch.
//
// A point's position relative to the node that carries the symbol is the sum of its entries
// in the two point tables; for a branch symbol the second-table entry of its last point is the
// offset from the parent node to the child node. The screen points are the placed points of
// the last scaling; the state bytes are working state, written as they stand.

#include "platform/Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct PuntoSimbolo {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const PuntoSimbolo&, const PuntoSimbolo&) = default;
};

// One drawing element: its kind and two point numbers (1..8).
struct ElementoSimbolo {
    std::uint8_t Tipo = 0;
    std::uint8_t Primo = 0;
    std::uint8_t Secondo = 0;
    friend bool operator==(const ElementoSimbolo&, const ElementoSimbolo&) = default;
};

struct SimboloLibreria {
    static constexpr std::size_t Size = 216;
    static constexpr std::size_t MaxPunti = 8;
    static constexpr std::size_t MaxElementi = 5;

    // Element kinds: a line, a rectangle with the two points as opposite corners (the label
    // box), and a line that the overlap test of the editor ignores.
    static constexpr std::uint8_t Linea = 1;
    static constexpr std::uint8_t Rettangolo = 2;
    static constexpr std::uint8_t LineaLibera = 3;

    std::array<PuntoSimbolo, MaxPunti> Punti1{};
    std::array<PuntoSimbolo, MaxPunti> Punti2{};
    std::array<PuntoSimbolo, MaxPunti> PuntiSchermo{};
    std::array<ElementoSimbolo, MaxElementi> Elementi{};
    std::uint8_t NumeroElementi = 0;
    std::uint8_t NumeroPunti = 0;
    std::int16_t Inattivo = 0; // non-zero: drawn grey
    std::uint8_t Selezionato = 0;
    std::uint8_t Marcato = 0;
    std::uint8_t Evidenziato = 0;

    // The image the symbol was read from; a new symbol starts from zeros.
    platform::Bytes Image{Size};

    // Counts within the capacity and every counted element naming points 1..8.
    bool Valido() const;

    // Reads the symbol at an offset of a record image; writes it back there.
    static SimboloLibreria FromBytes(const platform::Bytes& bytes, std::size_t offset = 0);
    void ToBytes(platform::Bytes& bytes, std::size_t offset) const;
    platform::Bytes ToBytes() const;
};
