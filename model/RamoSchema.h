#pragma once
// A branch of the schematic: the symbol of a pipe run from a node to its child node, with the
// record number of its pipe run. 244 bytes on file; in memory also the child node.

#include "model/SimboloLibreria.h"
#include "platform/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class NodoSchema;

struct RamoSchema {
    static constexpr std::size_t Size = 244;

    std::uint8_t Codice = 0;       // object code 19..58
    std::int32_t Numero = 0;       // 0-based, depth-first over the tree
    std::int32_t RecordTronco = 0; // pipe-run record; -1 none yet
    std::string Nome;              // up to 5 characters
    std::uint16_t NodoFiglio = 0;  // number of the node at the far end
    std::uint16_t NodoPadre = 0;   // number of the node that carries the branch
    SimboloLibreria Simbolo;
    std::int32_t Tavola = 0; // plan sheet: 1 not placed, 2..100 the sheets T1..T99

    // The node at the far end, owned by the schematic's node list.
    NodoSchema* Figlio = nullptr;

    // The image the branch was read from; a new branch starts from zeros.
    platform::Bytes Image{Size};

    // A branch as the editor creates it: no pipe-run record, not placed on a sheet.
    static std::unique_ptr<RamoSchema> Nuovo(std::uint8_t codice, std::int32_t numero,
                                             std::string nome, const SimboloLibreria& simbolo);

    static RamoSchema FromBytes(const platform::Bytes& bytes, std::size_t offset = 0);
    void ToBytes(platform::Bytes& bytes, std::size_t offset) const;
    platform::Bytes ToBytes() const;
};
