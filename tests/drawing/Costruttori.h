/*
 * Each builder passes a fresh record through its TC_VETTORIALE initializer, adds what the caller
 * gave and returns it by value. None of them attaches the record to a drawing: the test does that
 * itself.
 */
#pragma once
// Small builders of drawing records for the drawing tests.

#include "drawing/Vettoriale.h"

#include <initializer_list>
#include <utility>

inline TEntitaRec NuovaEntita(std::int16_t tipo,
                              std::initializer_list<std::pair<double, double>> vertici = {},
                              double x = 0, double y = 0, std::int32_t tag = 0) {
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(tag, tipo, x, y, e);
    // Appended in list order, after the initializer: {{0, 0}, {30, 40}} adds two vertices, the
    // default empty list none.
    for (const auto& [vx, vy] : vertici) TC_VETTORIALE::AggiungiVertice(e, vx, vy);
    return e;
}

inline TMolecolaRec NuovaMolecola(double x, double y, std::int32_t numero = -1,
                                  std::uint16_t codice = 1) {
    TMolecolaRec m;
    TC_VETTORIALE::InizializzaMolecola(codice, numero, x, y, m);
    return m;
}

// An insert entity of block `indice` at (x, y).
inline TEntitaRec NuovaInserzione(std::int32_t indice, double x, double y) {
    TEntitaRec e = NuovaEntita(TipoEntita::Inserisci, {}, x, y);
    e.Inserzione = std::make_unique<TInserzioneBloccoRec>();
    TC_VETTORIALE::InizializzaInserzione(*e.Inserzione);
    // Set after the initializer, so that its defaults cannot replace the index.
    e.Inserzione->BloccoIndice = indice;
    return e;
}
