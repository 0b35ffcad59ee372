#pragma once
// The current ring manifold given by labels, for tables of its rings and branches: "A12" is a
// ring whose text is A with two branches described 1 and 2. The manifold keeps its header;
// the rings and branches it had are dropped.

#include "model/ColAnello.h"
#include "model/Globali.h"

#include <string>
#include <vector>

inline void AnelliDaEtichette(const std::vector<std::string>& anelli) {
    AnelloCorrente = 1;
    while (ColAnello->Anelli.size() > 1) {
        AnelloCorrente = static_cast<std::uint8_t>(ColAnello->Anelli.size());
        ColAnello->EliminaAnello();
    }
    AnelloCorrente = 1;
    while (ColAnello->Derivazioni[0].size() > 1) {
        DerivazioneCorrente = static_cast<std::uint8_t>(ColAnello->Derivazioni[0].size());
        ColAnello->EliminaDerivazione();
    }
    for (std::size_t a = 0; a < anelli.size(); ++a) {
        if (a > 0) ColAnello->AggiungiAnello();
        const std::string& v = anelli[a];
        for (std::size_t b = 2; b < v.size(); ++b) ColAnello->AggiungiDerivazione();
        ColAnello->Anelli[a].TestoAnello = v.substr(0, 1);
        for (std::size_t b = 1; b < v.size(); ++b)
            ColAnello->Derivazioni[a][b - 1].Descrizione = v.substr(b, 1);
    }
}
