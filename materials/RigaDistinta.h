#pragma once
// A bill-of-materials row: the record of the bill files and the element of a bill in memory.

#include "platform/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Row kinds. Only a heading row prints differently and only the labour row is looked for;
// the other kinds say where a row came from and are carried along.
namespace TipoRigaDistinta {
inline constexpr std::uint8_t Nuova = 0;           // typed by the user; the incomplete-data row
inline constexpr std::uint8_t Titolo = 9;          // text only, no number, quantity or prices
inline constexpr std::uint8_t CorpoScaldante = 10; // an emitter of the emitter archive
inline constexpr std::uint8_t Archivio = 20;       // boilers, pumps, pipes, insulation
inline constexpr std::uint8_t CatalogoEditor = 50; // picked from the catalogue in the editor
inline constexpr std::uint8_t Manodopera = 89;     // the labour row
inline constexpr std::uint8_t Catalogo = 100;      // an article of the maker's catalogue
} // namespace TipoRigaDistinta

// The 312-byte row. The description may begin with a callout label ended by '^'.
struct RecRigaDistinta {
    static constexpr std::size_t Size = 312;
    static constexpr std::size_t CapacitaCodice = 15;
    static constexpr std::size_t CapacitaDescrizione = 255;
    static constexpr std::size_t CapacitaUnita = 3;

    std::string Codice;      // string[15]
    std::string Descrizione; // string[255]; written up to its first NUL, if any
    std::string Unita;       // string[3]: "N.", "m.", "h.", "NE" or empty
    std::uint16_t Quantita = 0;
    double PrezzoUnitario = 0.0; // per unit
    double TempoUnitario = 0.0;  // fitting hours per unit
    double Percentuale = 0.0;    // surcharge (positive) or discount (negative) on the amount
    std::uint8_t Tipo = TipoRigaDistinta::Nuova;

    // The image the row was read from: the reserved bytes and whatever lies in a text field
    // past its characters are written back as they were read.
    platform::Bytes Image{Size};

    static RecRigaDistinta FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;

    // quantity x unit price, without the percentage: the amount a row prints.
    double Importo() const { return Quantita * PrezzoUnitario; }
    // The amount with the percentage: what the row adds to the bill's total.
    double ImportoConPercentuale() const { return Importo() + Importo() * Percentuale / 100.0; }
};
