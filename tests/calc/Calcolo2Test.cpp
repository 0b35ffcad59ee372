#include "calc/Calcolo2.h"

#include "AmbienteCalcolo.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Righe = std::vector<std::string>;

struct RigaTabella {
    double DI;
    const char* Etichetta; // as stored, 9 characters
    double QN0;
};

} // namespace

TEST(Calcolo2, TablesHoldEverySizeValveAndPressure) {
    TC_CALCOLO2 c;
    EXPECT_EQ(c.MaterialeCorrente(), TC_CALCOLO2::Rame);
    EXPECT_EQ(c.NumeroMisure, (std::array<std::uint8_t, 4>{11, 20, 12, 7}));

    const std::vector<std::vector<RigaTabella>> attese{
        {{6, " 8/6     ", 55},
         {8, "10/8     ", 115},
         {10, "12/10    ", 208},
         {12, "14/12    ", 330},
         {14, "16/14    ", 470},
         {16, "18/16    ", 550},
         {19, "22/19    ", 1050},
         {25, "28/25    ", 2000},
         {33, "36/33    ", 3600},
         {39, "42/39    ", 5000},
         {51, "54/51    ", 9000}},
        {{13, "3/8\"     ", 220},    {16, "1/2\"     ", 450},    {22, "3/4\"     ", 930},
         {28, "1\"       ", 1780},   {36, "1.1/4\"   ", 3300},   {43, "1.1/2\"   ", 5000},
         {51, "51/57    ", 7800},    {54, "54/60    ", 8900},    {64, "64/70    ", 13600},
         {70, "70/76    ", 16800},   {82, "82/89    ", 25200},   {95, "95/102   ", 35700},
         {100, "100/108  ", 41000},  {107, "107/114  ", 48300},  {125, "125/133  ", 70000},
         {132, "132/140  ", 80800},  {150, "150/159  ", 113000}, {159, "159/168  ", 132000},
         {183, "183/194  ", 180000}, {207, "207/219  ", 240000}},
        {{8, "12/8     ", 115},
         {10, "15/10    ", 208},
         {13, "18/13    ", 400},
         {16, "22/16    ", 650},
         {20, "28/20    ", 1100},
         {26, "32/26    ", 2050},
         {32.6, "40/32.6  ", 3600},
         {41.8, "50/40.8  ", 5400},
         {52.4, "63/51.4  ", 9500},
         {61.2, "75/61.2  ", 14000},
         {83.6, "90/73.6  ", 21000},
         {90, "110/90   ", 34000}},
        {{10, "14x2     ", 208},
         {12, "16x2     ", 330},
         {14, "18x2     ", 470},
         {15, "20x2.5   ", 550},
         {16, "20x2     ", 650},
         {20, "26x3     ", 1100},
         {26, "32x3     ", 2050}}};
    for (int m = 0; m < 4; ++m) {
        ASSERT_EQ(attese[m].size(), c.NumeroMisure[m]);
        for (int r = 1; r <= TC_CALCOLO2::MassimoMisure; ++r) {
            SCOPED_TRACE("materiale " + std::to_string(m) + " riga " + std::to_string(r));
            const VoceTabellaTubi& v = c.Tubo(m, r);
            if (r <= c.NumeroMisure[m]) {
                EXPECT_EQ(v.DI, attese[m][r - 1].DI);
                EXPECT_EQ(v.Etichetta, attese[m][r - 1].Etichetta);
                EXPECT_EQ(v.QN0, attese[m][r - 1].QN0);
            } else {
                EXPECT_EQ(v.DI, 0.0);
                EXPECT_EQ(v.Etichetta, "");
                EXPECT_EQ(v.QN0, 0.0);
            }
        }
    }
    EXPECT_THROW(c.Tubo(0, 0), std::out_of_range);
    EXPECT_THROW(c.Tubo(4, 1), std::out_of_range);
    EXPECT_THROW(c.Tubo(0, 21), std::out_of_range);

    const double pressioni[] = {2.25, 2.5, 2.7, 3.0, 3.5, 4.0, 4.5, 5.0, 5.4, 6.0};
    const double potenze[3][10] = {
        {119.29, 128.41, 135.59, 147.17, 164.76, 184.48, 199.97, 218.3, 231.24, 256.83},
        {238.96, 257.24, 271.62, 294.81, 330.04, 369.55, 400.58, 437.31, 466.5, 514.48},
        {331.37, 356.71, 376.65, 408.82, 457.67, 512.46, 555.49, 606.42, 649.79, 713.43}};
    for (int p = 1; p <= 10; ++p) {
        EXPECT_EQ(c.PressioneTaratura(p), pressioni[p - 1]);
        for (int s = 1; s <= 3; ++s) {
            EXPECT_EQ(c.ValvolaSicurezza(s, p).PotenzaMassima, potenze[s - 1][p - 1]);
            // 4100 + 10 × (size - 1) + (position - 1)
            EXPECT_EQ(c.ValvolaSicurezza(s, p).Articolo, 4100 + 10 * (s - 1) + (p - 1));
            EXPECT_EQ(c.ValvolaSicurezza(s, p).Conteggio, 0);
        }
    }
    EXPECT_THROW(c.ValvolaSicurezza(4, 1), std::out_of_range);
    EXPECT_THROW(c.PressioneTaratura(11), std::out_of_range);
}

TEST(Calcolo2, MaterialLettersAndFactorOrder) {
    TC_CALCOLO2 c;
    // Letter, table index, factor index, KTubo.
    struct Caso {
        char lettera;
        std::uint8_t tabella;
        std::uint8_t fattore;
        double k;
    };
    for (const Caso& x : {Caso{'R', 0, 0, 1.0}, Caso{'A', 1, 3, 1.3}, Caso{'P', 2, 1, 0.965},
                          Caso{'M', 3, 2, 0.965}}) {
        SCOPED_TRACE(x.lettera);
        EXPECT_EQ(TC_CALCOLO2::IndiceMaterialeTubo(x.lettera), x.tabella);
        EXPECT_TRUE(c.ImpostaMateriale(x.lettera));
        EXPECT_EQ(c.MaterialeCorrente(), x.tabella);
        EXPECT_EQ(c.MaterialeTabella(), x.fattore);
        EXPECT_EQ(TC_CALCOLO2::KTubo[c.MaterialeTabella()], x.k);
    }
    // Any other letter, lower case included, changes nothing.
    for (char x : {'r', 'X', '\0'}) {
        EXPECT_EQ(TC_CALCOLO2::IndiceMaterialeTubo(x), -1);
        EXPECT_FALSE(c.ImpostaMateriale(x));
        EXPECT_EQ(c.MaterialeCorrente(), TC_CALCOLO2::Multistrato);
    }
}

TEST(Calcolo2, PipeSizingAtTheBoundaryFlowsAndTheLastRow) {
    struct Caso {
        char materiale;
        double IT;
        double portata;
        double di;
        std::int16_t errore;
    };
    // A row fits when QN0 × (1 - 0.1 × IT) is not below the flow; the search starts at
    // copper 12, steel 16, polyethylene 16, multilayer 14 mm and never goes below.
    const Caso casi[] = {
        {'R', 0, 0, 12, 0},       // no flow: the starting size
        {'R', 0, 330, 12, 0},     // row 4: 330 ≥ 330
        {'R', 0, 331, 14, 0},     // 330 < 331, row 5: 470
        {'R', 1, 300, 14, 0},     // 330 × 0.9 = 297 < 300, 470 × 0.9 = 423
        {'R', 1, 423, 14, 0},     // exactly 470 × 0.9
        {'R', 1, 423.01, 16, 0},  // row 6: 550 × 0.9 = 495
        {'R', 0, 9000, 51, 0},    // the last row, exactly
        {'R', 0, 9000.5, 0, 99},  // past the last row
        {'R', -1, 9000.5, 51, 0}, // 9000 × 1.1 = 9900
        {'A', 0, 10, 16, 0},      // steel 13 mm is never chosen
        {'A', 0, 450, 16, 0},     // row 2 exactly
        {'A', 0, 451, 22, 0},     // row 3: 930
        {'A', 0, 240000, 207, 0}, // last row
        {'A', 0, 240001, 0, 99},  // past the last row
        {'P', 0, 3000, 33, 0},    // row 7, 32.6 rounded
        {'P', 0, 5400, 42, 0},    // row 8, 41.8 rounded
        {'P', 0, 9500, 52, 0},    // row 9, 52.4 rounded
        {'P', 0, 14000, 61, 0},   // row 10, 61.2 rounded
        {'P', 0, 14001, 84, 0},   // row 11, 83.6 rounded
        {'P', 0, 34000, 90, 0},   // last row
        {'P', 0, 34000.5, 0, 99}, // past the last row
        {'M', 0, 100, 14, 0},     // multilayer 10 and 12 are never chosen
        {'M', 0, 550, 15, 0},     // row 4: 550
        {'M', 0, 551, 16, 0},     // row 5: 650
        {'M', 0, 2050, 26, 0},    // last row
        {'M', 0, 2050.01, 0, 99}, // past the last row
        {'M', -2, 2460, 26, 0},   // 2050 × 1.2 = 2460
        {'R', 10, 0.01, 0, 99},   // IT 10 leaves no capacity at all
    };
    TC_CALCOLO2 c;
    for (const Caso& x : casi) {
        SCOPED_TRACE(std::string(1, x.materiale) + " IT " + std::to_string(x.IT) + " Q " +
                     std::to_string(x.portata));
        std::int16_t errore = 7;
        EXPECT_EQ(c.DimensionaTubo(x.materiale, errore, x.portata, x.IT), x.di);
        EXPECT_EQ(errore, x.errore);
        EXPECT_EQ(c.MaterialeCorrente(), TC_CALCOLO2::IndiceMaterialeTubo(x.materiale));
    }

    // An unknown letter sizes in the current material, which stays.
    std::int16_t errore = 0;
    c.ImpostaMateriale('P');
    EXPECT_EQ(c.DimensionaTubo('X', errore, 3000, 0), 33);
    EXPECT_EQ(c.MaterialeCorrente(), TC_CALCOLO2::Polietilene);

    // The short form takes IT from the current plant.
    AmbienteCalcolo ambiente;
    ambiente.Dati().IndiceTubi = 1;
    EXPECT_EQ(c.DimensionaTubo('R', errore, 300), 14);
    ambiente.Dati().IndiceTubi = 0;
    EXPECT_EQ(c.DimensionaTubo('R', errore, 300), 12);
}

TEST(Calcolo2, RowAndLabelOfADiameterInTheCurrentMaterial) {
    TC_CALCOLO2 c;
    struct Caso {
        char materiale;
        double di;
        std::uint8_t riga;
    };
    const Caso casi[] = {
        {'P', 41.8, 8}, {'P', 42, 8},   {'P', 40, 1},   {'P', 84, 11},  {'P', 83.6, 11},
        {'P', 33, 7},   {'R', 12, 4},   {'R', 12.4, 4}, {'R', 12.5, 4}, // 12.5 rounds to 12
        {'R', 14.5, 5}, // 14.5 rounds to 14 (halves go to even)
        {'R', 15.5, 6}, // 15.5 rounds to 16
        {'R', 7, 1},    {'A', 207, 20}, {'M', 15, 4},   {'M', 16, 5},
    };
    for (const Caso& x : casi) {
        SCOPED_TRACE(std::string(1, x.materiale) + " " + std::to_string(x.di));
        c.ImpostaMateriale(x.materiale);
        EXPECT_EQ(c.IndiceTubo(x.di), x.riga);
    }
    c.ImpostaMateriale('A');
    EXPECT_EQ(c.NomeTubo(16), "1/2\"     ");
    c.ImpostaMateriale('M');
    EXPECT_EQ(c.NomeTubo(15), "20x2.5   ");
    // A diameter not in the table gets the first size's label.
    c.ImpostaMateriale('R');
    EXPECT_EQ(c.NomeTubo(7), " 8/6     ");
    c.ImpostaMateriale('P');
    EXPECT_EQ(c.NomeTubo(42), "50/40.8  ");
    // A material byte set from outside beyond 0..3 reads the copper table.
    c.Materiale = 9;
    EXPECT_EQ(c.IndiceTubo(51), 11);
    EXPECT_EQ(c.NomeTubo(51), "54/51    ");
}

TEST(Calcolo2, PipeDropPerMaterialOnBothSidesOf50Degrees) {
    // MM = KTubo × (Tm > 50 ? (160 - Tm) × 1.33 + 238.1 : 499.21 - (Tm - 7) × 2.67)
    //   Tm 40:    499.21 - 33 × 2.67 = 499.21 - 88.11 = 411.10
    //   Tm 50:    499.21 - 43 × 2.67 = 499.21 - 114.81 = 384.40
    //   Tm 50.01: 109.99 × 1.33 + 238.1 = 146.2867 + 238.1 = 384.3867
    //   Tm 70:    90 × 1.33 + 238.1 = 119.70 + 238.1 = 357.80
    //   Tm 80:    80 × 1.33 + 238.1 = 106.40 + 238.1 = 344.50
    struct Caso {
        double tm;
        double coefficiente;
    };
    for (const Caso& x : {Caso{40, 411.10}, Caso{50, 384.40}, Caso{50.01, 384.3867},
                          Caso{70, 357.80}, Caso{80, 344.50}})
        EXPECT_NEAR(TC_CALCOLO2::CoefficienteTubo(x.tm), x.coefficiente, 1e-9) << x.tm;

    // DPTUBO = Leq × MM × Q^1.79 / DI^4.83
    struct Perdita {
        char materiale;
        double tm, portata, leq, di;
        double mm, dp;
    };
    const Perdita casi[] = {
        // Copper, Tm 50: MM = 1.0 × 384.40; 1000^1.79 = 10^5.37 = 234422.88;
        // 25^4.83 = 5650023.34; 10 × 384.40 × 234422.88 / 5650023.34 = 159.49
        {'R', 50, 1000, 10, 25, 384.40, 159.49},
        // Copper, Tm 70: MM = 357.80; 10 × 357.80 × 234422.88 / 5650023.34 = 148.45
        {'R', 70, 1000, 10, 25, 357.80, 148.45},
        // Steel, Tm 70: MM = 1.3 × 357.80 = 465.14; 2000^1.79 = 810669.24;
        // 28^4.83 = 9767272.21; 20 × 465.14 × 810669.24 / 9767272.21 = 772.12
        {'A', 70, 2000, 20, 28, 465.14, 772.12},
        // Polyethylene, Tm 40: MM = 0.965 × 411.10 = 396.71; 500^1.79 = 67788.54;
        // 16^4.83 = 654484.73; 5 × 396.7115 × 67788.54 / 654484.73 = 205.45
        {'P', 40, 500, 5, 16, 396.71, 205.45},
        // Multilayer, Tm 80: MM = 0.965 × 344.50 = 332.44; 300^1.79 = 27167.34;
        // 12^4.83 = 163096.79; 8 × 332.4425 × 27167.34 / 163096.79 = 443.00
        {'M', 80, 300, 8, 12, 332.44, 443.00},
    };
    TC_CALCOLO2 c;
    for (const Perdita& x : casi) {
        SCOPED_TRACE(std::string(1, x.materiale) + " Tm " + std::to_string(x.tm));
        EXPECT_NEAR(c.PerditaTubo(x.materiale, x.portata, x.leq, x.di, x.tm), x.dp, 0.005);
        EXPECT_NEAR(c.MM, x.mm, 0.005);
        EXPECT_EQ(c.MaterialeCorrente(), TC_CALCOLO2::IndiceMaterialeTubo(x.materiale));
    }

    // No flow, no length or no diameter: 0, and neither the material nor MM changes.
    c.ImpostaMateriale('A');
    c.MM = 1.5;
    EXPECT_EQ(c.PerditaTubo('P', 0, 10, 25, 50), 0.0);
    EXPECT_EQ(c.PerditaTubo('P', 1000, 0, 25, 50), 0.0);
    EXPECT_EQ(c.PerditaTubo('P', -1, 10, 25, 50), 0.0);
    EXPECT_EQ(c.PerditaTubo('P', 1000, 10, 0, 50), 0.0);
    EXPECT_EQ(c.MaterialeCorrente(), TC_CALCOLO2::Acciaio);
    EXPECT_EQ(c.MM, 1.5);
    // An unknown letter keeps the current material: steel, 1.3 × 384.40 = 499.72.
    c.PerditaTubo('X', 1000, 10, 25, 50);
    EXPECT_NEAR(c.MM, 499.72, 1e-9);

    // The short form uses the current plant's mean temperature.
    AmbienteCalcolo ambiente;
    ambiente.Dati().TMedia = 70;
    EXPECT_NEAR(c.PerditaTubo('R', 1000, 10, 25), 148.45, 0.005);
}

// The pipe law against Darcy-Weisbach with the Colebrook-White friction factor over the
// velocities of heating pipes: a wrong exponent or unit moves it far outside.
TEST(Calcolo2, PipeLawAgreesWithDarcyWeisbachColebrook) {
    struct Acqua {
        double tm;
        double nu;  // kinematic viscosity, m²/s
        double rho; // density, kg/m³
    };
    // 50 °C: mu 0.547 mPa s, rho 988.0; 70 °C: mu 0.404 mPa s, rho 977.8.
    const Acqua acque[] = {{50, 0.547e-3 / 988.0, 988.0}, {70, 0.404e-3 / 977.8, 977.8}};
    struct Tubi {
        char materiale;
        double rugosita; // mm
        double tolleranza;
    };
    // Drawn copper 0.0015 mm; polyethylene taken as smooth.
    const Tubi tubi[] = {{'R', 0.0015, 0.05}, {'P', 0.0, 0.07}};
    TC_CALCOLO2 c;
    for (const Tubi& t : tubi) {
        const int m = TC_CALCOLO2::IndiceMaterialeTubo(t.materiale);
        for (int r = 2; r <= c.NumeroMisure[m]; ++r) {
            const double di = c.Tubo(m, r).DI;
            const double d = di / 1000;
            for (const Acqua& a : acque)
                for (double v = 0.3; v <= 1.5001; v += 0.2) {
                    const double portata = v * std::numbers::pi * d * d / 4 * 3.6e6; // l/h
                    const double re = v * d / a.nu;
                    double f = 0.02;
                    for (int k = 0; k < 50; ++k) {
                        const double s =
                            -2 * std::log10(t.rugosita / di / 3.7 + 2.51 / (re * std::sqrt(f)));
                        f = 1 / (s * s);
                    }
                    // Pa/m to mm of water column per metre.
                    const double dw = f / d * a.rho * v * v / 2 / 9.80665;
                    const double legge = c.PerditaTubo(t.materiale, portata, 1, di, a.tm);
                    EXPECT_NEAR(legge / dw, 1.0, t.tolleranza)
                        << t.materiale << " DI " << di << " v " << v << " Tm " << a.tm;
                }
        }
    }
}

TEST(Calcolo2, NodeValveDropsPerTypeAndCode) {
    // Type A: butterfly 10, regulating 3.5, balancing 5.7, zone 5.5; B, D, E, I: 22, 6.4, 8.7,
    // 6.8; F: 34, 11.6, 14.2, 7.8. Drop = (Q/10/Kv)²; with Q = 1000, (100/Kv)² = 10000/Kv².
    // Zone label at DPI 2000: kv = 1000/(10 × sqrt(2000)) = 2.236, u = 224 → "4.0".
    struct Caso {
        char tipo;
        std::uint8_t codice;
        bool bilanciamento;
        double dp;
        const char* etichetta; // "--" = untouched
    };
    const Caso casi[] = {
        // Kv² = 1/(2/10²) = 50 → 200.00
        {'A', 60, false, 200.00, "--"},
        // Kv² = 1/(2/100 + 1/30.25) = 1/0.0530579 = 18.8474 → 530.58
        {'A', 61, false, 530.58, "4.0"},
        {'A', 70, false, 0.0, "--"},
        // Kv = 5.5 → 10000/30.25 = 330.58
        {'A', 71, false, 330.58, "4.0"},
        // Kv² = 12.25/2 = 6.125 → 1632.65
        {'A', 80, false, 1632.65, "--"},
        // Kv² = 1/(2/12.25 + 1/30.25) = 1/0.1963230 = 5.09365 → 1963.23
        {'A', 81, false, 1963.23, "4.0"},
        // Kv = 5.7 → 10000/32.49 = 307.79
        {'A', 90, false, 307.79, "--"},
        // Kv² = 1/(1/32.49 + 1/30.25) = 1/0.0638366 = 15.6650 → 638.37
        {'A', 91, false, 638.37, "4.0"},
        {'A', 0, false, 0.0, "--"},
        {'A', 99, false, 0.0, "--"},
        // B: Kv² = 484/2 = 242 → 41.32
        {'B', 60, false, 41.32, "--"},
        // D: Kv² = 1/(2/40.96 + 1/46.24) = 1/0.0704557 = 14.1934 → 704.54
        {'D', 81, false, 704.54, "4.0"},
        // E: Kv² = 1/(1/75.69 + 1/46.24) = 1/0.0348377 = 28.7046 → 348.38
        {'E', 91, false, 348.38, "4.0"},
        // F: Kv² = 1/(2/1156 + 1/60.84) = 1/0.0181667 = 55.0457 → 181.67; no label on F
        {'F', 61, false, 181.67, "--"},
        // G has no valve values: Kv 0, no drop, no label
        {'G', 61, false, 0.0, "--"},
        {'G', 90, false, 0.0, "--"},
        // Automatic balancing: only the zone valve counts
        {'A', 60, true, 0.0, "--"},
        {'A', 61, true, 330.58, "4.0"},
        {'A', 90, true, 0.0, "--"},
        {'A', 91, true, 330.58, "4.0"},
        {'F', 91, true, 10000 / 60.84, "--"},
    };
    TC_CALCOLO2 c;
    for (const Caso& x : casi) {
        SCOPED_TRACE(std::string(1, x.tipo) + " " + std::to_string(x.codice) +
                     (x.bilanciamento ? " bil" : ""));
        std::string etichetta = "--";
        EXPECT_NEAR(c.PerditaValvole(x.tipo, x.codice, 1000, 2000, etichetta, x.bilanciamento),
                    x.dp, 0.005);
        EXPECT_EQ(etichetta, x.etichetta);
    }

    // DPI not above 0: no drop and the label untouched, even for a zone valve.
    for (double dpi : {0.0, -10.0}) {
        std::string etichetta = "--";
        EXPECT_EQ(c.PerditaValvole('A', 61, 1000, dpi, etichetta, false), 0.0);
        EXPECT_EQ(etichetta, "--");
    }

    // The short form follows the current plant's balancing switch.
    AmbienteCalcolo ambiente;
    std::string etichetta;
    ambiente.Dati().Bilanciamento = 1;
    EXPECT_EQ(c.PerditaValvole('A', 60, 1000, 2000, etichetta), 0.0);
    ambiente.Dati().Bilanciamento = 0;
    EXPECT_NEAR(c.PerditaValvole('A', 60, 1000, 2000, etichetta), 200.0, 1e-9);
}

TEST(Calcolo2, ZoneValveLabelAtEachStep) {
    // At DPI 10000, kv = Q/(10 × 100) and u = kv × 100 = Q/10, rounded with halves to even.
    struct Caso {
        double portata;
        const char* etichetta;
    };
    const Caso casi[] = {
        {645, "1.0"}, // u 64.5 → 64
        {650, "1.0"}, // 65
        {655, "1.5"}, // 65.5 → 66
        {850, "1.5"},  {860, "2.0"},  {950, "2.0"},  {960, "2.5"},  {1250, "2.5"},
        {1260, "3.0"}, {1550, "3.0"}, {1560, "3.5"}, {2050, "3.5"}, {2060, "4.0"},
        {2550, "4.0"}, {2560, "4.5"}, {3050, "4.5"}, {3060, " A "},
    };
    TC_CALCOLO2 c;
    for (const Caso& x : casi) {
        std::string etichetta;
        c.PerditaValvole('B', 71, x.portata, 10000, etichetta, false);
        EXPECT_EQ(etichetta, x.etichetta) << x.portata;
    }
    // 1200 l/h at DPI 4000: kv = 1200/(10 × 63.246) = 1.897, u = 190 → "3.5".
    std::string etichetta;
    c.PerditaValvole('H', 81, 1200, 4000, etichetta, true);
    EXPECT_EQ(etichetta, "3.5");
}

TEST(Calcolo2, OpenBalancingValveWaterContentAndVesselClass) {
    TC_CALCOLO2 c;
    // (Q/10/Kv)²: kind 3 Kv 5.7: (100/5.7)² = 307.79; kind 4 Kv 8.7: (100/8.7)² = 132.12;
    // kind 5 Kv 13.9: (139/13.9)² = 100.
    EXPECT_NEAR(c.DpValvolaBilAperta(3, 1000), 307.79, 0.005);
    EXPECT_NEAR(c.DpValvolaBilAperta(4, 1000), 132.12, 0.005);
    EXPECT_NEAR(c.DpValvolaBilAperta(5, 1390), 100.0, 1e-9);
    for (std::uint8_t tipo : {0, 2, 6}) EXPECT_EQ(c.DpValvolaBilAperta(tipo, 1000), 0.0);

    // (DI × 0.001 / 2)² × 1000 × Leq × π: 10 m of 16 mm: 0.008² × 10000 × π = 0.64π = 2.0106 l;
    // 1 m of 100 mm: 0.05² × 1000 × π = 2.5π = 7.8540 l.
    EXPECT_NEAR(c.ContenutoAcquaTubo(10, 16), 2.0106, 0.00005);
    EXPECT_NEAR(c.ContenutoAcquaTubo(1, 100), 7.8540, 0.00005);
    EXPECT_EQ(c.ContenutoAcquaTubo(0, 16), 0.0);

    struct Vaso {
        std::uint16_t litri;
        std::uint8_t classe;
    };
    for (const Vaso& v :
         {Vaso{0, 1},    Vaso{4, 1},    Vaso{5, 2},    Vaso{8, 2},    Vaso{9, 3},    Vaso{12, 3},
          Vaso{13, 4},   Vaso{18, 4},   Vaso{19, 5},   Vaso{24, 5},   Vaso{25, 6},   Vaso{35, 6},
          Vaso{36, 7},   Vaso{50, 7},   Vaso{51, 8},   Vaso{80, 8},   Vaso{81, 9},   Vaso{105, 9},
          Vaso{106, 10}, Vaso{150, 10}, Vaso{151, 11}, Vaso{200, 11}, Vaso{201, 12}, Vaso{250, 12},
          Vaso{251, 13}, Vaso{300, 13}, Vaso{301, 0}})
        EXPECT_EQ(TC_CALCOLO2::ClasseVaso(v.litri), v.classe) << v.litri;
}

TEST(Calcolo2, MeanTemperatureAndDensityCorrection) {
    // Heating from 20 °C up: TM - DT/2; cooling below: TM + DT/2.
    EXPECT_EQ(TemperaturaMedia(70, 10), 65.0);
    EXPECT_EQ(TemperaturaMedia(20, 10), 15.0);
    EXPECT_EQ(TemperaturaMedia(19, 10), 24.0);
    EXPECT_EQ(TemperaturaMedia(15, 5), 17.5);
    // sqrt(1 - 65²/280000) = sqrt(1 - 4225/280000) = sqrt(0.9849107) = 0.9924267
    EXPECT_NEAR(CorrezioneDensita(65), 0.9924267, 5e-8);
    EXPECT_EQ(CorrezioneDensita(0), 1.0);
    // 1 - Tm²/280000 ≤ 0 from 529.2 °C: no real root.
    EXPECT_EQ(CorrezioneDensita(600), 0.0);
}

TEST(Calcolo2, AzzeraTotaliClearsTheBillCountersOfTheUsedRows) {
    TC_CALCOLO2 c;
    c.Tubo(0, 11).Contatori = {1, 2, 3, 4, 5};
    c.Tubo(0, 11).Lunghezza = 12.5;
    c.Tubo(3, 1).Contatori[4] = 9;
    c.Tubo(0, 12).Lunghezza = 3; // past copper's 11 sizes: not a row of the table
    c.ValvolaSicurezza(2, 3).Conteggio = 4;
    c.AzzeraTotali();
    EXPECT_EQ(c.Tubo(0, 11).Contatori, (std::array<std::int16_t, 5>{}));
    EXPECT_EQ(c.Tubo(0, 11).Lunghezza, 0.0);
    EXPECT_EQ(c.Tubo(3, 1).Contatori[4], 0);
    EXPECT_EQ(c.Tubo(0, 12).Lunghezza, 3.0);
    EXPECT_EQ(c.ValvolaSicurezza(2, 3).Conteggio, 4);
}

TEST(Calcolo2, LogLinesOfEachFormula) {
    AmbienteCalcolo ambiente;
    TC_CALCOLO2 c;
    std::int16_t errore = 0;

    ambiente.ApriLog();
    c.DimensionaTubo('R', errore, 400, 0);
    Righe attese{"", " --- TABELLA TUBI RAME -----", " I_TAB_TUBI   DI_TUBO   QN0"};
    // "    " {row:2} "         " {DI:5:1} "    " {QN0:6:0}
    const char* colonne[][3] = {
        {" 1", "  6.0", "    55"}, {" 2", "  8.0", "   115"}, {" 3", " 10.0", "   208"},
        {" 4", " 12.0", "   330"}, {" 5", " 14.0", "   470"}, {" 6", " 16.0", "   550"},
        {" 7", " 19.0", "  1050"}, {" 8", " 25.0", "  2000"}, {" 9", " 33.0", "  3600"},
        {"10", " 39.0", "  5000"}, {"11", " 51.0", "  9000"}};
    for (const auto& col : colonne)
        attese.push_back(std::string("    ") + col[0] + "         " + col[1] + "    " + col[2]);
    for (const char* riga :
         {"", " Valore iniziale DI=12.00", " I_TAB_TUBI = 4", "",
          " PORTATA >= TAB_TUBI.QN0*(1-0.1*IT)", " 400.00 >= 330.00*1.00", " 400.00 >= 330.00", "",
          " Incremento(I_TAB_TUBI) = 5", "", " PORTATA <= TAB_TUBI.QN0*(1-0.1*IT)",
          " 400.00 <= 470.00*1.00", " 400.00 <= 470.00", "", " di nodo-->collettore  DI = 14.00"})
        attese.push_back(riga);
    EXPECT_EQ(ambiente.RigheLog(), attese);

    // Multilayer past its last row, IT 1: 2050 × 0.9 = 1845 < 2000.
    ambiente.ApriLog();
    c.DimensionaTubo('M', errore, 2000, 1);
    Righe righe = ambiente.RigheLog();
    ASSERT_GE(righe.size(), 6u);
    EXPECT_EQ(Righe(righe.end() - 6, righe.end()),
              (Righe{"", " PORTATA >= TAB_TUBI.QN0*(1-0.1*IT)", " 2000.00 >= 2050.00*0.90",
                     " 2000.00 >= 1845.00", "", " I_TAB_TUBI = massimo ;  TUBO non SUFFICIENTE"}));

    ambiente.ApriLog();
    c.PerditaTubo('R', 1000, 10, 25, 50);
    EXPECT_EQ(ambiente.RigheLog(),
              (Righe{"", " DPTUBO = LEQ*MM*(PORTATA^1.79)/(DI^4.83) =",
                     "        = 10.00*384.40*(1000.00^1.79)/(25.00^4.83) =",
                     "        = 10.00*384.40*234422.88/5650023.34 =", "        = 159.49 mm c.a."}));

    std::string etichetta;
    ambiente.ApriLog();
    c.PerditaValvole('A', 61, 1000, 2000, etichetta, false);
    EXPECT_EQ(ambiente.RigheLog(),
              (Righe{" Tipo di valvola = 61", " KVFARFALLA = 10.00", " KVZONA = 5.50",
                     " KV = sqrt(1/(2/sqr(KVFAR)+1/sqr(KVZONA))) = 4.34",
                     " DpValvNodo = sqr(PORTATA/10/KV) =", "            = 530.58 mm c.a.", "",
                     " CALCOLO REGOLAZIONE della valvola di zona",
                     " kv dispositivo taratura = PORTATA/(sqrt(1000)*sqrt(DPI)) =",
                     "                         = 2.24", " posizione di taratura = 4.0", ""}));

    ambiente.ApriLog();
    c.PerditaValvole('F', 91, 1000, 2000, etichetta, true);
    c.PerditaValvole('A', 90, 1000, 2000, etichetta, false);
    EXPECT_EQ(ambiente.RigheLog(),
              (Righe{" Valvola di Zona:  Kv= 7.80",
                     " DpValvNodo = sqr(PORTATA/10/KV) =", "            = 164.37 mm c.a.",
                     " Tipo di valvola = 90", " KV = KVBILANCIAMENTO =5.70",
                     " DpValvNodo = sqr(PORTATA/10/KV) =", "            = 307.79 mm c.a."}));

    ambiente.ApriLog();
    c.DpValvolaBilAperta(5, 1390);
    c.ContenutoAcquaTubo(10, 16);
    EXPECT_EQ(ambiente.RigheLog(),
              (Righe{" DpValvBilAperta = sqr(PORTATA/10/KV) =", "              KV = 13.90",
                     "         PORTATA = 1390.00", "                 = 100.00 mm c.a.", "",
                     " Contenuto acqua tubo = 1000*LEQ*PI*sqr((DI*1e-3)/2) =",
                     "                      = 1000*10.00*PI*sqr((16.00*1e-3)/2)",
                     "                      = 2.01 l", ""}));
}
