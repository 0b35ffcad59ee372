// The limits table of the global data dialog against rows worked by hand from the copper
// table (row 2: DI 8 mm, QN0 115 l/h; row 3: DI 10 mm, QN0 208 l/h).

#include "calc/TabellaLimiti.h"
#include "calc/Calcolo2.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(TabellaLimiti, CopperRowsByIndexAndFlowTemperature) {
    const TC_CALCOLO2 c;
    struct Caso {
        double TM, IT;
        int riga;
        double portata, gradiente, velocita;
    };
    const Caso casi[] = {
        // TM 70 > 50: (160 - 70) x 1.33 + 238.1 = 357.8; Q = 0.115 m3/h;
        // R = 357.8 x 115^1.79 / 8^4.83 = 75.92; v = 353.68 x 0.115 / 64 = 0.6355.
        {70, 0, 1, 0.115, 75.9215, 0.635519},
        // Row 3: R = 357.8 x 208^1.79 / 10^4.83 = 74.64.
        {70, 0, 2, 0.208, 74.6404, 353.68 * 0.208 / 100},
        // TM 50 takes the lower formula: 499.21 - 43 x 2.67 = 384.4; IT 2 gives 80 % of QN0:
        // Q = 0.092; R = 384.4 x 92^1.79 / 8^4.83 = 54.71; v = 0.5084.
        {50, 2, 1, 0.092, 54.7065, 0.508415},
    };
    for (const Caso& k : casi) {
        const auto righe = CalcolaTabellaLimiti(c, TC_CALCOLO2::Rame, k.TM, k.IT);
        ASSERT_TRUE(righe);
        ASSERT_EQ(righe->size(), c.NumeroMisure[TC_CALCOLO2::Rame]);
        const RigaLimiti& r = righe->at(static_cast<std::size_t>(k.riga));
        EXPECT_NEAR(r.Portata, k.portata, 1e-9) << k.TM << " " << k.IT;
        EXPECT_NEAR(r.Gradiente, k.gradiente, 1e-3) << k.TM << " " << k.IT;
        EXPECT_NEAR(r.Velocita, k.velocita, 1e-5) << k.TM << " " << k.IT;
    }
}

TEST(TabellaLimiti, SteelTakesItsPipeFactorAndABadIndexGivesNothing) {
    const TC_CALCOLO2 c;
    const auto rame = CalcolaTabellaLimiti(c, TC_CALCOLO2::Rame, 70, 0);
    const auto acciaio = CalcolaTabellaLimiti(c, TC_CALCOLO2::Acciaio, 70, 0);
    ASSERT_TRUE(rame && acciaio);
    // Steel's factor 1.3: the gradient of its first row by hand.
    const VoceTabellaTubi& t = c.Tubo(TC_CALCOLO2::Acciaio, 1);
    EXPECT_NEAR(acciaio->at(0).Gradiente,
                1.3 * 357.8 * std::pow(t.QN0, 1.79) / std::pow(t.DI, 4.83), 1e-6);
    EXPECT_FALSE(CalcolaTabellaLimiti(c, TC_CALCOLO2::Rame, 70, 6.5));
    EXPECT_FALSE(CalcolaTabellaLimiti(c, TC_CALCOLO2::Rame, 70, -10.5));
    EXPECT_TRUE(CalcolaTabellaLimiti(c, TC_CALCOLO2::Rame, 70, 6));
    EXPECT_FALSE(CalcolaTabellaLimiti(c, 7, 70, 0));
}
