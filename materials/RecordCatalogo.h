#pragma once
// The records of the maker's catalogue files, all little-endian with length-prefixed texts:
//   "ASSOCIA.TRB"  RecAssocia, one per material number (material m is record m - 1);
//   "OTL.TRB"      RecOtl, the outline nodes in outline order (record 0 is the root);
//   "DESCRI.TRB"   untyped text, each description a run of bytes named by offset and length;
//   "TAGLIE.TRB"   RecTaglia, the sizes; a node's span starts with its titles record.
//
// Each record decodes its fields from the image it was read from and writes them back onto
// that image, so reserved bytes survive a load and a save.

#include "platform/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The link from a material number to its outline node and its size record (4 bytes).
struct RecAssocia {
    static constexpr std::size_t Size = 4;

    std::uint16_t Otl = 0;    // outline node; 0: the material has no catalogue entry
    std::uint16_t Taglia = 0; // size record in TAGLIE

    platform::Bytes Image{Size};

    static RecAssocia FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

// One node of the catalogue outline (92 bytes).
struct RecOtl {
    static constexpr std::size_t Size = 92;
    static constexpr std::size_t CapacitaTesto = 71;
    // Help context of a node without a help page.
    static constexpr std::uint16_t NessunContesto = 100;
    static constexpr std::uint16_t LivelloMassimo = 6;

    std::string Testo;                       // string[71]
    std::int32_t OffsetDescrizione = 0;      // byte offset in DESCRI
    std::uint16_t LunghezzaDescrizione = 0;  // bytes
    std::int32_t PrimaTaglia = 0;            // first TAGLIE record of the span (titles)
    std::uint16_t NumeroTaglie = 0;          // records of the span, titles record included
    std::uint16_t Livello = 0;               // 0 the root, 1 the chapters, up to 6
    std::uint16_t Contesto = NessunContesto; // help context

    platform::Bytes Image{Size};

    static RecOtl FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

// One size or variant of an article (72 bytes). The first record of a span is its titles
// record: its two columns hold the titles of the extra columns, "!" for a column the span
// does not have.
struct RecTaglia {
    static constexpr std::size_t Size = 72;
    static constexpr std::size_t CapacitaCampo = 15;
    // The title of an extra column that does not exist.
    static constexpr const char* ColonnaAssente = "!";

    std::string Codice;   // string[15]
    std::string Colonna1; // string[15]
    std::string Colonna2; // string[15]
    double Prezzo = 0.0;  // unit price
    double Tempo = 0.0;   // unit fitting time, h

    platform::Bytes Image{Size};

    static RecTaglia FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};
