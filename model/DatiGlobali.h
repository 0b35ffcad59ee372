#pragma once
// The rules of the global data dialog, apart from its widgets: what it reads from the current
// plant's record and the design defaults, how it normalises the branch valve for the plant
// kind and manifold type, the node valve choices, the checks before it stores, and what it
// stores where.

#include "model/CollettoreRecord.h"

#include <cstdint>
#include <string>

struct DatiImpianto;
struct DatiConfigurazioni;

struct DatiGlobali {
    // Limits of the design pressure difference, mm of water column.
    static constexpr double DpiMinimo = 300.0;
    static constexpr double DpiMassimoCollettori = 7000.0;
    static constexpr double DpiMassimoAnelli = 15000.0;

    // The plant's global data.
    double TMandata = 0.0;
    double SaltoTermico = 0.0;
    double IndiceTubi = 0.0;
    char MaterialeDerivazioni = 'R';
    std::uint8_t DiametroMinimo = 8;
    bool Bilanciamento = false;
    // The defaults block with the default manifold type and supply direction.
    DefaultCollettori Blocco;
    // Whether the data concern ring manifolds; the branch valve code, Dpi (mm of water
    // column) and branch equivalent length of that plant kind, as edited.
    bool Anelli = false;
    std::uint8_t Valvola = 0;
    double Dpi = 0.0;
    double LeqDerivazione = 0.0;

    // The plant's data, the defaults block of the plant kind, then normalised.
    static DatiGlobali Leggi(const DatiImpianto& impianto, const DatiConfigurazioni& cfg,
                             bool anelli);

    // Fits the branch valve and the manifold type to the plant kind: rings take types C..G
    // (A, B, H, I become C) and the ring valves 7, 8, 9 (any other code becomes 7); two-pipe
    // manifolds take the valves of their type's list (any other code becomes 1).
    void Normalizza();

    // Empty when the values can be stored, else the message that refuses them; pressures in the
    // unit the dialog shows them in by the unit system (1 SI, any other technical units).
    std::string Verifica(int sistemaUnita = 0) const;

    // Stores the values. impianto: the plant record to update, or null to leave the plant as
    // it is (the design defaults only). The design defaults take the global data, the block,
    // the type and the supply direction.
    void Scrivi(DatiImpianto* impianto, DatiConfigurazioni& cfg) const;
};

// The branch valve codes offered for a plant kind and manifold type, in list order: rings 7,
// 8, 9; types E and F 1, 2, 5, 50, 6; other types 1, 2, 3, 4, 40.
const std::vector<std::uint8_t>& ValvoleDerivazione(bool anelli, char tipo);

// The node valve: 0 shut-off valve (codes 0, 60, 61, 70, 71, 80, 81), 1 balancing valve (90,
// 91), -1 any other code; with zone valve for 61, 71, 81, 91.
int SceltaValvolaNodo(std::uint8_t codice);
bool ZonaValvolaNodo(std::uint8_t codice);
// 70 shut-off or 90 balancing, plus 1 with the zone valve.
std::uint8_t CodiceValvolaNodo(bool bilanciamento, bool zona);
