#pragma once
// The open plant's manifolds as the job file holds them, by schematic node and place.

#include "model/Collettore.h"
#include "model/Globali.h"
#include "model/Schema.h"

#include <cstddef>
#include <cstdint>

namespace collettori_salvati {

inline NodoSchema& Nodo(std::size_t i) {
    return *Schema->Nodi.at(i);
}

inline std::int32_t RecordCollettore(std::size_t nodo, std::uint8_t indice) {
    return Nodo(nodo).Componenti.at(indice - 1u)->RecordCollettore;
}

inline TC_Collettore CollettoreSalvato(std::int32_t k) {
    TC_Collettore c;
    c.AssegnaFile();
    c.Leggi(k);
    return c;
}

} // namespace collettori_salvati
