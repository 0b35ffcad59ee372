// One pipe run sized for its flow, worked by hand at TMEDIA 65 (copper MM = 364.45):
// DP = (LEQ + ALTRELEQ + 1) × MM × Q^1.79 / DI^4.83, plus (Q/10/Kv)² for a further fitting.
#include "calc/CalcoloTronco.h"
#include "calc/Calcolo2.h"
#include "model/Tronchi.h"

#include <gtest/gtest.h>

namespace {

struct CasoTronco {
    const char* nome;
    double Q, leq, altreLeq, kv;
    std::uint8_t flag;
    double DIprima;
    std::int16_t codice;
    double DI, dp; // dp < 0: the earlier drop (-1) stays
};

// 1000 l/h on copper: 19 mm (1050). DP = 11 × 364.45 × 1000^1.79 / 19^4.83 = 626.11.
// Kv 4: + (1000/10/4)² = 625. 1200 l/h: 25 mm (2000): 230.52.
// Forced 28 mm: 3000 l/h needs 33 (3600), which replaces it; 1500 l/h needs 25: 28 stays.
// In the diameter the run ends with: 11 × 364.45 × 3000^1.79 / 33^4.83 = 310.92;
// 11 × 364.45 × 1500^1.79 / 28^4.83 = 198.82; 11 × 364.45 × 1500^1.79 / 25^4.83 = 343.70.
const CasoTronco kCasi[] = {
    {"Kv 0 adds nothing", 1000, 10, 0, 0, 0, 0, 0, 19, 626.11},
    {"Kv 4 adds 625", 1000, 10, 0, 4, 0, 0, 0, 19, 1251.11},
    {"1200 l/h", 1200, 10, 0, 0, 0, 0, 0, 25, 230.52},
    {"Leq 1.5 accepted", 1000, 1.5, 8.5, 0, 0, 0, 0, 19, 626.11},
    {"Leq 1.49 refused after sizing", 1000, 1.49, 0, 0, 0, 0, ErroreTroncoLeq, 19, -1},
    {"AltreLeq below 0", 1000, 10, -1, 0, 0, 0, ErroreTroncoAltreLeq, 19, -1},
    {"Kv below 0 keeps the pipe drop", 1000, 10, 0, -2, 0, 0, ErroreTroncoKv, 19, 626.11},
    {"no flow", 0, 10, 0, 0, 0, 7, ErroreTroncoPortata, 7, -1},
    {"negative flow", -5, 10, 0, 0, 0, 7, ErroreTroncoPortata, 7, -1},
    {"no pipe large enough", 20000, 10, 0, 0, 0, 7, TC_CALCOLO2::ErroreTuboInsufficiente, 0, -1},
    {"forced 28 raised to 33", 3000, 10, 0, 0, RecTronco::FlagDiametroForzato, 28, 0, 33, 310.92},
    {"forced 28 kept over 25", 1500, 10, 0, 0, RecTronco::FlagDiametroForzato, 28, 0, 28, 198.82},
    {"unforced 28 follows the flow", 1500, 10, 0, 0, 0, 28, 0, 25, 343.70},
};

} // namespace

TEST(CalcolaTroncoPortata, SizesTheRunAndAddsItsDrops) {
    TC_CALCOLO2 calcolo2;
    for (const CasoTronco& c : kCasi) {
        SCOPED_TRACE(c.nome);
        RecTronco t;
        t.MaterialeTronco = 'R';
        t.FlagTronco = c.flag;
        t.Leq = c.leq;
        t.AltreLeq = c.altreLeq;
        t.Kv = c.kv;
        t.DITronco = c.DIprima;
        t.DpTronco = -1;
        t.CodiceErroreTronco = 555;
        CalcolaTroncoPortata(t, c.Q, calcolo2, 0, 65);
        EXPECT_EQ(t.PortataTronco, c.Q);
        EXPECT_EQ(t.CodiceErroreTronco, c.codice);
        EXPECT_EQ(t.DITronco, c.DI);
        if (c.dp < 0) {
            EXPECT_EQ(t.DpTronco, -1);
        } else {
            EXPECT_NEAR(t.DpTronco, c.dp, 0.005);
        }
    }
}

TEST(ContenutoAcquaTubo, ARunOfTenMetresOfSixteenMillimetresHoldsTwoLitres) {
    // π × 0.016² / 4 × 10 m³ = 2.0106 l.
    TC_CALCOLO2 calcolo2;
    EXPECT_NEAR(calcolo2.ContenutoAcquaTubo(10, 16), 2.0106, 0.0001);
}
