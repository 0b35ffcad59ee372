#include "calc/KvBilanciamento.h"

#include "AmbienteCalcolo.h"

#include <gtest/gtest.h>

TEST(KvBilanciamento, RequiredKvSetsThePlantMeanTemperature) {
    AmbienteCalcolo ambiente;
    DatiImpianto& d = ambiente.Dati();

    // TM 70, DT 10: Tm = 65; K = sqrt(1 - 4225/280000) = 0.9924267;
    // Kv = (1000/10) / sqrt(1000/0.9924267) = 100 / 31.74320 = 3.1503
    d.TMandata = 70;
    d.SaltoTermico = 10;
    EXPECT_NEAR(KvNecessario(1000, 1000), 3.1503, 0.00005);
    EXPECT_EQ(d.TMedia, 65.0);

    // A cooling plant, TM 15, DT 5: Tm = 17.5; K = sqrt(1 - 306.25/280000) = 0.9994530;
    // Kv = 100 / sqrt(1000/0.9994530) = 100 / 31.63143 = 3.1614
    d.TMandata = 15;
    d.SaltoTermico = 5;
    EXPECT_NEAR(KvNecessario(1000, 1000), 3.1614, 0.00005);
    EXPECT_EQ(d.TMedia, 17.5);

    // No excess pressure: 0, and the mean temperature stays.
    d.TMedia = 99;
    EXPECT_EQ(KvNecessario(1000, 0.0001), 0.0);
    EXPECT_EQ(KvNecessario(1000, 0), 0.0);
    EXPECT_EQ(KvNecessario(1000, -50), 0.0);
    EXPECT_EQ(d.TMedia, 99.0);

    // With the temperature given: Tm 45, K = sqrt(1 - 2025/280000) = 0.9963774;
    // Kv = 50 / sqrt(250/0.9963774) = 50 / 15.84009 = 3.1565
    EXPECT_NEAR(KvNecessario(500, 250, 45), 3.1565, 0.00005);
    EXPECT_EQ(d.TMedia, 99.0);
    // Beyond any water temperature the density correction has no value: no Kv.
    EXPECT_EQ(KvNecessario(500, 250, 600), 0.0);
}

TEST(KvBilanciamento, PresettingTurnsOnTheCurvesAndAtTheStepDowns) {
    struct Caso {
        std::uint8_t tipo;
        double kv;
        std::uint8_t tipoFinale;
        double giri;
    };
    // Interpolation between points i-1 and i: turns(i-1) + (Kv - Kv(i-1)) × 0.5 / (Kv(i) -
    // Kv(i-1)).
    const Caso casi[] = {
        // kind 3: 0.757 < 1.0 ≤ 1.19: 1.0 + 0.243 × 0.5 / 0.433 = 1.2806
        {3, 1.0, 3, 1.2806},
        // kind 5 → 4 (1.5 < 2.0): 1.03 < 1.5 ≤ 2.1: 1.0 + 0.47 × 0.5 / 1.07 = 1.2196
        {5, 1.5, 4, 1.2196},
        // kind 3 → 2 (0.3 < 0.5): 0.212 < 0.3 ≤ 0.314: 1.0 + 0.088 × 0.5 / 0.102 = 1.4314
        {3, 0.3, 2, 1.4314},
        // kind 4 → 3 (0.5 < 1.0), 0.5 is not below 0.5: at or below 0.511, the first point
        {4, 0.5, 3, 0.5},
        // kind 3 → 2 (0.4999 < 0.5): 0.314 < 0.4999 ≤ 0.571: 1.5 + 0.1859 × 0.5 / 0.257 = 1.8617
        {3, 0.4999, 2, 1.8617},
        // kind 4 stays at exactly 1.0: 0.6 < 1.0 ≤ 1.03: 0.5 + 0.4 × 0.5 / 0.43 = 0.9651
        {4, 1.0, 4, 0.9651},
        // kind 4 → 3 (0.999 < 1.0): 0.757 < 0.999 ≤ 1.19: 1.0 + 0.242 × 0.5 / 0.433 = 1.2794
        {4, 0.999, 3, 1.2794},
        // kind 5 stays at exactly 2.0: 1.9 < 2.0 ≤ 3.1: 1.0 + 0.1 × 0.5 / 1.2 = 1.0417
        {5, 2.0, 5, 1.0417},
        // kind 5 → 4 (1.99 < 2.0): 1.03 < 1.99 ≤ 2.1: 1.0 + 0.96 × 0.5 / 1.07 = 1.4486
        {5, 1.99, 4, 1.4486},
        // kind 5 → 4 → 3 → 2: 0.314 < 0.4 ≤ 0.571: 1.5 + 0.086 × 0.5 / 0.257 = 1.6673
        {5, 0.4, 2, 1.6673},
        // kind 4: 3.62 < 4.0 ≤ 5.3: 2.0 + 0.38 × 0.5 / 1.68 = 2.1131
        {4, 4.0, 4, 2.1131},
        // kind 2: 1.98 < 2.0 ≤ 2.52: 3.5 + 0.02 × 0.5 / 0.54 = 3.5185
        {2, 2.0, 2, 3.5185},
        // On a point: its turns.
        {3, 2.8, 3, 2.5},
        {2, 0.127, 2, 0.5},
        {2, 0.01, 2, 0.5},
        // The largest Kv of a kind is its last point; above it the valve is fully open.
        {2, 2.52, 2, 4.0},
        {3, 5.7, 3, 4.0},
        {3, 5.71, 3, 4.0},
        {4, 9.0, 4, 4.0},
        {5, 14.2, 5, 4.0},
        {5, 100.0, 5, 4.0},
        // Below 0.01 the valve stays shut, without a step down.
        {2, 0.005, 2, 0.0},
        {3, 0.005, 3, 0.0},
        {4, 0.005, 4, 0.0},
        {5, 0.005, 5, 0.0},
        // No balancing valve or an unknown kind: 0 turns.
        {0, 1.0, 0, 0.0},
        {1, 1.0, 1, 0.0},
        {6, 1.0, 6, 0.0},
    };
    for (const Caso& x : casi) {
        SCOPED_TRACE("tipo " + std::to_string(x.tipo) + " Kv " + std::to_string(x.kv));
        std::uint8_t tipo = x.tipo;
        double giri = -1;
        PosizioneTaratura(tipo, giri, x.kv);
        EXPECT_EQ(tipo, x.tipoFinale);
        EXPECT_NEAR(giri, x.giri, 0.00005);
    }
}
