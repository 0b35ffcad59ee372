#pragma once
// A node of the schematic: 48 bytes on file; in memory also its place in the tree. A node owns
// its components and its outgoing branches; the schematic's node list owns the nodes.

#include "model/ComponenteSchema.h"
#include "model/RamoSchema.h"
#include "platform/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NodoSchema {
public:
    static constexpr std::size_t Size = 48;
    // Room for 3 components and 5 branches, though a node never holds more than 3 elements.
    static constexpr std::size_t MaxComponenti = 3;
    static constexpr std::size_t MaxRami = 5;
    static constexpr std::size_t MaxElementi = 3;

    std::int32_t Numero = 0;        // 0 for the root; depth-first over the tree
    std::int32_t LinkRiservato = 0; // -1 at creation, kept as read
    std::string Nome;               // up to 5 characters
    std::int32_t X = 0;
    std::int32_t Y = 0;
    double PerditaCarico = 0.0; // mm of water from the generator, from the network calculation

    // The image the node was read from; a new node starts from zeros.
    platform::Bytes Image{Size};

    // In memory only.
    NodoSchema* Padre = nullptr;     // none for the root
    std::uint8_t IndiceIngresso = 0; // 1-based position of the incoming branch at the parent
    std::vector<std::unique_ptr<ComponenteSchema>> Componenti; // in creation order
    std::vector<std::unique_ptr<RamoSchema>> Rami;             // in creation order
    std::uint8_t Visitato = 0;                                 // mark of the depth-first walks
    std::uint8_t CursoreRami = 0;                              // branches already walked
    std::uint16_t IndiceLista = 0;                             // position in the node list

    std::size_t NumeroComponenti() const { return Componenti.size(); }
    std::size_t NumeroRami() const { return Rami.size(); }
    std::size_t NumeroElementi() const { return Componenti.size() + Rami.size(); }

    // A node as the editor creates it: reserved link -1, pressure drop 0, no elements.
    static std::unique_ptr<NodoSchema> Nuovo(std::int32_t numero, std::string nome, std::int32_t x,
                                             std::int32_t y);

    // The file fields only; the tree links stay empty.
    static std::unique_ptr<NodoSchema> FromBytes(const platform::Bytes& bytes,
                                                 std::size_t offset = 0);
    void ToBytes(platform::Bytes& bytes, std::size_t offset) const;
    platform::Bytes ToBytes() const;
};
