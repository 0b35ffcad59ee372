#pragma once
// The plant the fault walks build in the open job: a riser to node 1 with two manifolds, and a
// run on to node 2 with a third.

#include "SchemaCostruzione.h"
#include "model/Schema.h"

inline void CostruisciImpianto() {
    TC_SCHEMA s;
    Costruttore k(s);
    NodoSchema& n1 = k.Ramo(k.Radice(), 0, -40);
    k.Componente(n1, 6);
    k.Componente(n1, 7);
    NodoSchema& n2 = k.Ramo(n1, 40, 0);
    k.Componente(n2, 6);
    s.CostruisciImpianto(nullptr, nullptr, false);
}
