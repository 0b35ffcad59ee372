/*
 * Turns each pipe size of one material into a row of limit flow, pressure gradient and velocity,
 * worked out from the size's nominal flow.
 */
#include "calc/TabellaLimiti.h"

#include "calc/Calcolo2.h"

#include <cmath>

std::optional<std::vector<RigaLimiti>> CalcolaTabellaLimiti(const TC_CALCOLO2& calcolo2, int m,
                                                            double TM, double IT) {
    if (m < 0 || m >= TC_CALCOLO2::NumeroMateriali) return std::nullopt;
    if (!(IT >= -10.0 && IT <= 6.0)) return std::nullopt;
    // The pipe factor's place: copper, polyethylene, multilayer, steel.
    static constexpr int kFattore[TC_CALCOLO2::NumeroMateriali] = {0, 3, 1, 2};
    // The two lines meet at 50 °C, where both give 384.4, so the gradient has no jump there.
    const double temperatura = TM > 50.0 ? (160.0 - TM) * 1.33 + 238.1 : 499.21 - (TM - 7.0) * 2.67;
    const double MM = TC_CALCOLO2::KTubo[static_cast<std::size_t>(kFattore[m])] * temperatura;
    std::vector<RigaLimiti> righe;
    for (int r = 1; r <= calcolo2.NumeroMisure[static_cast<std::size_t>(m)]; ++r) {
        const VoceTabellaTubi& t = calcolo2.Tubo(m, r);
        RigaLimiti riga;
        riga.Diametro = t.DI;
        // IT scales the nominal flow from double at -10 to 0.4 of it at 6.
        riga.Portata = (1.0 - 0.1 * IT) * t.QN0 / 1000.0;
        if (t.DI > 0.0) {
            riga.Gradiente = MM * std::pow(1000.0 * riga.Portata, 1.79) / std::pow(t.DI, 4.83);
            riga.Velocita = 353.68 * riga.Portata / (t.DI * t.DI);
        }
        righe.push_back(riga);
    }
    return righe;
}
