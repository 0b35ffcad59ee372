#pragma once
// The construction editor's manifold outline, as the schematic uses it. The editor owns the
// outline window and implements this; the working window's schematic has none. A line is
// known to the model only as an opaque reference, which a component keeps as its outline
// link.

#include <cstdint>

class NodoSchema;
struct ComponenteSchema;

class SchemaOutline {
public:
    virtual ~SchemaOutline() = default;

    // Adds the lines of a new component, standing at the 1-based position indice among the
    // node's components, and returns its manifold line.
    virtual const void* AggiungiComponente(const NodoSchema& nodo, std::uint8_t indice,
                                           const ComponenteSchema& componente) = 0;
    // Makes the line the outline's selected line.
    virtual void SelezionaLinea(const void* linea) = 0;
};
