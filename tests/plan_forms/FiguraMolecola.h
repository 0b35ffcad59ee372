#pragma once
// A figure added to a molecule as the plan editor makes them: an entity of the type with its
// vertices.

#include "drawing/Vettoriale.h"

#include <cstdint>
#include <utility>
#include <vector>

inline TEntitaRec& Figura(TMolecolaRec& m, std::int16_t tipo,
                          const std::vector<std::pair<double, double>>& punti) {
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(0, tipo, 0, 0, e);
    for (auto [x, y] : punti) TC_VETTORIALE::AggiungiVertice(e, x, y);
    return *TC_VETTORIALE::AggiungiEntita(m, std::move(e));
}
