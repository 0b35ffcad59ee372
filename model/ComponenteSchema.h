#pragma once
// A component of the schematic (280 bytes on file and in memory): the symbol of a manifold,
// with the record number of its manifold and the network results.

#include "model/SimboloLibreria.h"
#include "platform/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct ComponenteSchema {
    static constexpr std::size_t Size = 280;

    std::uint8_t Codice = 0;           // object code 1..18
    std::int32_t Numero = 0;           // 1-based, depth-first over the tree
    std::int32_t RecordCollettore = 0; // manifold record; -1 none yet
    std::string Nome;                  // up to 5 characters
    SimboloLibreria Simbolo;
    double PerditaTotale = 0.0; // network results
    double PerditaCircuito = 0.0;
    double KvRichiesto = 0.0;
    double PortataPreregolazione = 0.0; // the flow, later the valve presetting
    std::uint8_t TipoValvola = 0;
    std::int32_t Tavola = 0; // plan sheet: 1 not placed, 2..100 the sheets T1..T99

    // The editor's outline line of the component: a reference into a window that the
    // editor owns. It is never stored: the file holds 0 in its place and a load clears it.
    const void* LinkOutline = nullptr;

    // The image the component was read from; a new component starts from zeros.
    platform::Bytes Image{Size};

    // A component as the editor creates it: no outline line, no manifold record, results and
    // valve kind 0, not placed on a sheet.
    static std::unique_ptr<ComponenteSchema> Nuovo(std::uint8_t codice, std::int32_t numero,
                                                   std::string nome,
                                                   const SimboloLibreria& simbolo);

    static ComponenteSchema FromBytes(const platform::Bytes& bytes, std::size_t offset = 0);
    void ToBytes(platform::Bytes& bytes, std::size_t offset) const;
    platform::Bytes ToBytes() const;
};
