#pragma once
// A mouse gesture of the plan editor from its press to its release, as far as the undo is
// concerned: which drag the press started, so that the release records that drag and nothing
// else.

#include <cstdint>

struct GestoPianta {
    // The undo kind the release records: 1 schema drag (tool 1, or Shift+left in any tool),
    // 2 element drag (tool 8), 3 select-tool drag (a vertex or a molecule taken in tool 0);
    // 0 for every other gesture (a click on empty space, a pan, a zoom), which records nothing.
    std::uint8_t Tipo = 0;
    std::uint8_t Strumento = 0;
    std::uint8_t Trascinamento = 0;
    std::int32_t InizioX = 0;
    std::int32_t InizioY = 0;
    // The select-tool drag's marks and selection as its last step left them (kind 3).
    std::uint8_t TrascinamentoVertice = 0;
    std::uint8_t TrascinamentoMolecola = 0;
    std::int32_t Livello = 0;
    std::uint64_t Molecola = 0;
    std::uint64_t Vertice = 0;
    std::uint64_t Entita = 0;
};
