#pragma once
// Small schematics for the tests, built as the editor builds them, with hand-made symbols
// whose geometry is easy to follow.

#include "model/ComponenteSchema.h"
#include "model/IntestazioneSchema.h"
#include "model/NodoSchema.h"
#include "model/RamoSchema.h"
#include "model/SchemaBase.h"
#include "model/SimboloLibreria.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A symbol of the given points (first table) and elements {kind, first, second}.
inline SimboloLibreria Simbolo(std::initializer_list<PuntoSimbolo> punti,
                               std::initializer_list<ElementoSimbolo> elementi) {
    SimboloLibreria s;
    for (const PuntoSimbolo& p : punti) s.Punti1[s.NumeroPunti++] = p;
    for (const ElementoSimbolo& e : elementi) s.Elementi[s.NumeroElementi++] = e;
    return s;
}

// A manifold: a line from the node to (10, 0), a label box from (10, -5) to (30, 5).
inline SimboloLibreria SimboloCollettore() {
    return Simbolo({{0, 0}, {10, 0}, {10, -5}, {30, 5}},
                   {{SimboloLibreria::Linea, 1, 2}, {SimboloLibreria::Rettangolo, 3, 4}});
}

// A pipe run: a line from the node to the child node at (dx, dy), which is the second-table
// entry of its last point.
inline SimboloLibreria SimboloTronco(std::int32_t dx, std::int32_t dy) {
    SimboloLibreria s = Simbolo({{0, 0}}, {{SimboloLibreria::Linea, 1, 2}});
    s.Punti2[1] = {dx, dy};
    s.NumeroPunti = 2;
    return s;
}

// The generator: a line down to (0, 10) and a box from (-10, 10) to (10, 30).
inline SimboloLibreria SimboloGeneratore() {
    return Simbolo({{0, 0}, {0, 10}, {-10, 10}, {10, 30}},
                   {{SimboloLibreria::Linea, 1, 2}, {SimboloLibreria::Rettangolo, 3, 4}});
}

// Builds into a schematic: header, root, components and branches with the names and record
// links the editor gives them.
class Costruttore {
public:
    explicit Costruttore(TC_SCHEMA_BASE& schema, bool generatore = true) : s_(schema) {
        s_.Svuota();
        s_.Intestazione = IntestazioneSchema::Nuovo();
        if (generatore) s_.Intestazione.Simbolo = SimboloGeneratore();
        s_.AggiungiRadice(NodoSchema::Nuovo(0, "N1", 0, 0));
    }

    NodoSchema& Radice() { return *s_.Nodi.front(); }

    ComponenteSchema& Componente(NodoSchema& nodo, std::uint8_t codice = 6) {
        const std::int32_t numero = s_.ContaComponenti + 1;
        return s_.AggiungiComponente(
            nodo,
            ComponenteSchema::Nuovo(codice, numero, std::to_string(numero), SimboloCollettore()));
    }

    // A branch to a new node at (dx, dy) from the node; returns the new node.
    NodoSchema& Ramo(NodoSchema& nodo, std::int32_t dx, std::int32_t dy, std::uint8_t codice = 19) {
        auto ramo = RamoSchema::Nuovo(codice, s_.ContaRami, "T" + std::to_string(s_.ContaRami + 1),
                                      SimboloTronco(dx, dy));
        auto figlio = NodoSchema::Nuovo(s_.ContaNodi, "N" + std::to_string(s_.ContaNodi + 1),
                                        nodo.X + dx, nodo.Y + dy);
        return *s_.AggiungiRamo(nodo, std::move(ramo), std::move(figlio)).Figlio;
    }

private:
    TC_SCHEMA_BASE& s_;
};

// Stream pieces: a tag and a record image.
inline void Aggiungi(std::vector<std::uint8_t>& out, std::uint8_t tag,
                     const platform::Bytes& record) {
    out.push_back(tag);
    out.insert(out.end(), record.vector().begin(), record.vector().end());
}
