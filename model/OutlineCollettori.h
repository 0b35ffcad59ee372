#pragma once
// The construction editor's outline of manifolds: one group of lines per manifold symbol of
// the schematic, "C" and the component number, for ring plants a ring line "A1" under it,
// then the branch lines, at first one placeholder "......". Each line carries a DatoOutlineCT.
// The user hangs rooms of the rooms outline on these lines, and building the plant reads
// them (TC_SCHEMA::CostruisciImpianto).

#include "model/Outline.h"
#include "model/SchemaOutline.h"

#include <cstdint>
#include <memory>
#include <optional>

class NodoSchema;
struct ComponenteSchema;

// The data of one line of the manifold outline.
struct DatoOutlineCT {
    static constexpr std::uint8_t LineaCollettore = 0;
    static constexpr std::uint8_t LineaAnello = 1;
    static constexpr std::uint8_t LineaDerivazione = 2;
    // The text of a branch line that no room has been hung on.
    static constexpr const char* TestoSegnaposto = "......";

    const NodoSchema* Nodo = nullptr;  // the node that holds the manifold symbol
    std::uint8_t IndiceComponente = 0; // 1-based position of the symbol among the node's
    std::int16_t NumeroCollettore = 0; // the component number, carried by all its lines
    std::uint8_t Numero = 0;           // ring number of a ring line, branch number of a
                                       // branch line, 0 on the manifold line
    std::uint8_t Tipo = LineaCollettore;
    std::uint8_t Collegato = 0; // 1 while a rooms-outline line is linked
    std::int32_t Link = -1;     // position of the linked rooms-outline line; -1 none
};

// A new line datum: not linked.
std::unique_ptr<DatoOutlineCT> NuovoDatoOutlineCT(const NodoSchema* nodo, std::uint8_t indice,
                                                  std::uint8_t tipo, std::int16_t numeroCollettore,
                                                  std::uint8_t numero);

class OutlineCollettori : public SchemaOutline, public Outline<DatoOutlineCT> {
public:
    // Adds the component's group at the end: its manifold line, for a job of ring manifolds
    // (the global Edificio's plant type) the ring line "A1", and the placeholder branch line.
    // Returns the manifold line.
    const void* AggiungiComponente(const NodoSchema& nodo, std::uint8_t indice,
                                   const ComponenteSchema& componente) override;
    void SelezionaLinea(const void* linea) override;

    // The position of the selected line; none when no line of the outline is selected.
    std::optional<std::size_t> LineaSelezionata() const;

private:
    const void* selezionata_ = nullptr;
};
