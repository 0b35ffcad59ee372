#include "calc/DimensionaDerivazione.h"

#include "calc/Calcolo2.h"
#include "calc/CalcoloCollettore.h"
#include "calc/DimensionaDerivazioneCircuito.h"
#include "calc/TubiDerivazioni.h"
#include "model/CollettoreRecord.h"
#include "model/Impianto.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// The plant values of one sizing, derived as the manifold calculation derives them.
struct Banco {
    explicit Banco(double TM, double DT = 10, char materiale = 'R', double IT = 0,
                   std::uint8_t DI_CT = 10) {
        DatiImpianto d;
        d.TMandata = TM;
        d.SaltoTermico = DT;
        d.MaterialeDerivazioni = materiale;
        d.IndiceTubi = IT;
        d.DiametroMinimo = DI_CT;
        valori = CalcolaValoriCalcolo(d, calcolo2);
    }
    std::int16_t Dimensiona(DerivazioneCollettore& d, char tipo, double DPI,
                            bool bilanciamento = false) {
        const DimensionaDerivazione dimensiona(valori, tubi.VociMateriale(valori.Materiale),
                                               calcolo2, tipo, DPI, bilanciamento);
        return dimensiona.Dimensiona(d, 1);
    }

    TC_CALCOLO2 calcolo2;
    TubiDerivazioni tubi;
    ValoriCalcolo valori;
};

// A branch with the archive data of its emitter, as the manifold calculation loads them (the
// shipped archives' P004, P010, E001 and V002).
DerivazioneCollettore Derivazione(const std::string& codice, double potenza, double LEQ, double TA,
                                  std::uint8_t valvola) {
    DerivazioneCollettore d;
    d.Flag = 1;
    d.CodiceCorpo = codice;
    d.Potenza = potenza;
    d.Lunghezza = LEQ;
    d.TemperaturaAmbiente = TA;
    d.Valvola = valvola;
    if (codice == "P004" || codice == "P010") {
        d.TipoCorpo = 1;
        d.QnCorpo = codice == "P004" ? 460 : 915;
        d.EsponenteCorpo = 1.30;
        d.LeqCorpo = 2.5;
        d.LunghezzaCorpo = 1000;
    } else if (codice == "E001") {
        d.TipoCorpo = 0;
        d.QnCorpo = 121;
        d.EsponenteCorpo = 1.33;
        d.LeqCorpo = 2.0;
        d.SpessoreElemento = 80;
    } else {
        d.TipoCorpo = 2;
        d.QnCorpo = 2350;
        d.KvCorpo = 1.2;
    }
    return d;
}

// A fan coil whose flow is given.
DerivazioneCollettore FanCoil(double portata, double LEQ, std::uint8_t valvola, double kv) {
    DerivazioneCollettore d = Derivazione("V002", 2350, LEQ, 20, valvola);
    d.Flag = 1 | DerivazioneCollettore::FlagPortataForzata;
    d.Portata = portata;
    d.KvCorpo = kv;
    return d;
}

} // namespace

// Plant 70/10 °C, copper branches, IT 0, DI_CT 8; type A, DPI 2000; panel radiator P010
// (Qn 915 W, n 1.30, LEQRAD 2.5 m), valve 1, LEQ 10 m, TA 20 °C, 1500 W.
//   TMEDIA = 70 - 10/2 = 65; MM = 1 × (238.1 + 1.33 × (160 - 65)) × 1 = 364.45;
//   KOR = sqrt(1 - 65²/280000) = 0.992427.
//   Flow: 3.6 × 1500 / (10 × 4.186816 × 1) = 128.98 l/h.
//   Pipe: DI_CT 8 is copper index 2: 115 < 128.98; index 3: 208 ≥ 128.98, DI 10.
//   AA = (10 + 3 + 2.5) × 364.45 = 5648.975.
//   Position 1: DPTUBI = 5648.975 × 128.98^1.79 / 10^4.83 = 5648.975 × 5995.32 / 67608.30
//   = 500.94; KV = sqrt(1 / (1/2.5² + 1/2.5²)) = 1.767767; DPVALV = (12.898/1.767767)² ×
//   0.992427 = 52.83; DPTOT = 553.76, below 0.95 × 2000 = 1900.
//   Presetting: positions 2..8 give DPTOT 563.74, 581.26, 605.87, 652.18, 731.16, 918.09,
//   1420.21; position 9 (KV1 0.26) gives 2969.50 > 2000, so back to 8: KV = sqrt(1 / (1/0.43²
//   + 1/2.5²)) = 0.423777, DPVALV = (12.898/0.423777)² × 0.992427 = 919.27, DPTOT = 1420.21.
//   Label of position 8 (valve 1 on type A, no shift): "1.5".
//   Rebalancing: Kt = 12.898 / 500.94^(1/1.79) = 0.400177; Kv = Kv0 = 12.898 / sqrt(919.27) =
//   0.425391; X = (128.98/0.400177)^1.79 + (128.98/0.425391)² = 122814.47;
//   n = log10(122814.47 / 1420.21) = 1.936898; Q' = 128.98 × (2000/1420.21)^(1/1.936898) =
//   153.91 l/h; DPTUBI = (15.391/0.400177)^1.79 = 687.36; DPVALV = (15.391/0.425391)² =
//   1309.08; DPTOT = 1309.08 + 687.36 = 1996.44.
//   DTE = 3.6 × 1500 / (4.186816 × 153.91 × 1) = 8.38 K.
//   Emitter: 70 - 8.38/2 - 20 = 45.81 ≥ 10; PN = 1500 / (45.81/50)^1.30 = 1500 / 0.892458 =
//   1680.75 W; a panel radiator keeps its length.
TEST(DimensionaDerivazione, OneBranchSizedEndToEnd) {
    Banco b(70, 10, 'R', 0, 8);
    EXPECT_DOUBLE_EQ(b.valori.TMEDIA, 65);
    EXPECT_NEAR(b.valori.MM, 364.45, 1e-9);
    EXPECT_NEAR(b.valori.KOR, 0.992427, 5e-7);

    DerivazioneCollettore d = Derivazione("P010", 1500, 10, 20, 1);
    d.CodiceErrore = 77;
    ASSERT_EQ(b.Dimensiona(d, 'A', 2000), 0);
    EXPECT_EQ(d.CodiceErrore, 0);
    EXPECT_EQ(d.Diametro, 10);
    EXPECT_EQ(d.Taratura, "1.5");
    EXPECT_NEAR(d.Portata, 153.91, 0.005);
    EXPECT_NEAR(d.PerditaTubo, 687.36, 0.005);
    EXPECT_NEAR(d.PerditaValvola, 1309.08, 0.005);
    EXPECT_NEAR(d.PerditaTotale, 1996.44, 0.005);
    EXPECT_NEAR(d.SaltoTermicoEffettivo, 8.38, 0.005);
    EXPECT_NEAR(d.PotenzaNominale, 1680.75, 0.005);
    EXPECT_EQ(d.LunghezzaCorpo, 1000);
    EXPECT_EQ(d.Elementi, 0);
}

// The same plant with DI_CT 10. A fan coil V002 whose flow of 250 l/h is given, valve 4,
// LEQ 10 m, Kv 1.2; type A, DPI 2500.
//   Pipe: index 3, 208 < 250; index 4, 330 ≥ 250: DI 12.
//   AA = (10 + 3) × 364.45 = 4737.85 (no connection length for fan coils);
//   DPTUBI = 4737.85 × 250^1.79 / 12^4.83 = 4737.85 × 19602.55 / 163096.79 = 569.44.
//   Coil: (250/10/1.2)² = 434.03, in DPTOT at every evaluation.
//   Position 1: KV = sqrt(1 / (1/2.5² + 1/1.40578²)) = 1.225342, DPVALV = (25/1.225286)² ×
//   0.992427 = 413.11, DPTOT = 569.44 + 413.11 + 434.03 = 1416.58 < 0.95 × 2500 = 2375;
//   positions 2..6 give 1454.05, 1519.87, 1612.35, 1786.34, 2083.10; position 7 gives
//   2785.42 > 2500, back to 6: KV = sqrt(1 / (1/0.9² + 1/1.40578²)) = 0.757971,
//   DPVALV = (25/0.757971)² × 0.992427 = 1079.63; DPTOT = 569.44 + 1079.63 + 434.03 = 2083.10.
//   Label "2.5" (valve 4 has no shift). The given flow is not rebalanced:
//   DTE = 3.6 × 2350 / (4.186816 × 250) = 8.08 K. No emitter sizing for fan coils.
TEST(DimensionaDerivazione, GivenFanCoilFlowIsKeptAndCarriesTheCoilDrop) {
    Banco b(70);
    DerivazioneCollettore d = FanCoil(250, 10, 4, 1.2);
    ASSERT_EQ(b.Dimensiona(d, 'A', 2500), 0);
    EXPECT_EQ(d.Portata, 250);
    EXPECT_EQ(d.Diametro, 12);
    EXPECT_EQ(d.Taratura, "2.5");
    EXPECT_NEAR(d.PerditaTubo, 569.44, 0.005);
    EXPECT_NEAR(d.PerditaValvola, 1079.63, 0.005);
    EXPECT_NEAR(d.PerditaTotale, 2083.10, 0.005);
    EXPECT_NEAR(d.SaltoTermicoEffettivo, 8.08, 0.005);
    EXPECT_EQ(d.PotenzaNominale, 0);
    EXPECT_EQ(d.Flag, 1 | DerivazioneCollettore::FlagPortataForzata);

    // A given flow of 0 would make the temperature drop divide by zero.
    DerivazioneCollettore zero = FanCoil(0, 10, 4, 1.2);
    EXPECT_EQ(b.Dimensiona(zero, 'A', 2500), DimensionaDerivazione::ErrorePortataData);
    EXPECT_EQ(zero.CodiceErrore, 108);

    // Only fan coils take a given flow: a radiator's flag is cleared and its flow computed,
    // 3.6 × 1500 / (10 × 4.186816) = 128.98 l/h before the rebalancing.
    DerivazioneCollettore piastra = Derivazione("P010", 1500, 10, 20, 1);
    piastra.Flag = 1 | 2 | 4 | 8;
    piastra.Portata = 999;
    piastra.Diametro = 10;
    ASSERT_EQ(b.Dimensiona(piastra, 'A', 2000), 0);
    EXPECT_EQ(piastra.Flag, 3);
    EXPECT_NEAR(piastra.Portata, 153.91, 0.005);

    // A coil of Kv 0 adds no drop instead of an infinite one: the same fan coil then reaches
    // position 7 at 2785.42 - 434.03 = 2351.39 < 2375, and position 8 (4237.91 > 2500) is
    // taken back.
    DerivazioneCollettore senzaKv = FanCoil(250, 10, 4, 0);
    ASSERT_EQ(b.Dimensiona(senzaKv, 'A', 2500), 0);
    EXPECT_TRUE(std::isfinite(senzaKv.PerditaTotale));
    EXPECT_NEAR(senzaKv.PerditaTotale, 2351.39, 0.005);
    EXPECT_EQ(senzaKv.Taratura, "2.0");
}

TEST(DimensionaDerivazione, InputRulesInTheirOrder) {
    struct Caso {
        const char* nome;
        const char* codice;
        std::uint8_t valvola;
        double LEQ;
        double TA;
        double potenza;
        std::int16_t atteso;
    };
    const Caso casi[] = {
        {"fan coil, valve 4", "V002", 4, 5, 20, 2000, 0},
        {"fan coil, valve 2", "V002", 2, 5, 20, 2000, 101},
        {"fan coil, valve 40", "V002", 40, 5, 20, 2000, 101},
        {"panel, valve 6", "P010", 6, 5, 20, 1000, 0},
        {"panel, valve 5", "P010", 5, 5, 20, 1000, 102},
        {"sections, valve 4", "E001", 4, 5, 20, 1000, 102},
        {"valve before length", "P010", 5, 1, 5, -1, 102},
        {"LEQ 1.5 passes", "P010", 1, 1.5, 20, 1000, 0},
        {"LEQ 1.49", "P010", 1, 1.49, 20, 1000, 103},
        {"length before TA", "P010", 1, 1, 5, -1, 103},
        {"TA 10 passes", "P010", 1, 5, 10, 1000, 0},
        {"TA 26 passes", "P010", 1, 5, 26, 1000, 0},
        {"TA 9.9", "P010", 1, 5, 9.9, 1000, 104},
        {"TA 26.1", "P010", 1, 5, 26.1, 1000, 104},
        {"load 0", "P010", 1, 5, 20, 0, 105},
        {"load -10", "P010", 1, 5, 20, -10, 105},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Banco b(70);
        DerivazioneCollettore d = c.codice[0] == 'V'
                                      ? FanCoil(200, c.LEQ, c.valvola, 1.2)
                                      : Derivazione(c.codice, c.potenza, c.LEQ, c.TA, c.valvola);
        d.TemperaturaAmbiente = c.TA;
        d.Potenza = c.potenza;
        d.Portata = c.codice[0] == 'V' ? 200 : 55;
        d.Diametro = 33;
        EXPECT_EQ(b.Dimensiona(d, 'B', 2000), c.atteso);
        EXPECT_EQ(d.CodiceErrore, c.atteso);
        if (c.atteso != 0) {
            // A broken rule leaves the branch as it was.
            EXPECT_EQ(d.Diametro, 33);
        }
    }
}

// Fan coils with given flows on type B, LEQ 2 m, coil Kv 10 and DPI 7000, so that no pipe
// grows: the first size from DI_CT's index whose QN0 × (1 - 0.1 × IT) is not below the flow.
TEST(DimensionaDerivazione, PipeChoiceAtTheBoundaries) {
    struct Caso {
        char materiale;
        double IT;
        std::uint8_t DI_CT;
        double portata;
        std::int16_t codice;
        std::uint16_t DI;
    };
    const Caso casi[] = {
        {'R', 0, 10, 300, 0, 12},    // 208 < 300 ≤ 330
        {'R', 0, 10, 330, 0, 12},    // a flow equal to QN0 fits
        {'R', 0, 10, 330.01, 0, 14}, // 470
        {'R', 0, 10, 650, 0, 16},    // the branch table's 650, not the pipe table's 550
        {'R', 0, 10, 660, 99, 0},    // past the last copper size
        {'R', 1, 10, 585, 0, 16},    // 650 × 0.9 = 585
        {'R', 1, 10, 586, 99, 0},
        {'R', 0, 19, 100, 99, 0}, // DI_CT 19 is copper index 7, beyond
                                  // the 6 branch sizes
        {'R', 0, 33, 100, 99, 0}, // index 9
        {'R', 0, 11, 40, 0, 6},   // a DI_CT not in the table starts at index 1
        {'P', 0, 8, 400, 0, 13},
        {'P', 0, 8, 650.5, 99, 0},
        {'M', 0, 10, 550, 0, 15},
        {'M', -1, 10, 715, 0, 16}, // 650 × 1.1
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(1, c.materiale) + " " + std::to_string(c.portata));
        Banco b(70, 10, c.materiale, c.IT, c.DI_CT);
        DerivazioneCollettore d = FanCoil(c.portata, 2, 1, 10);
        EXPECT_EQ(b.Dimensiona(d, 'B', 7000), c.codice);
        EXPECT_EQ(d.Diametro, c.DI);
        EXPECT_EQ(d.Portata, c.portata);
    }

    // A fixed diameter of 0 fails; any other is kept whatever the flow.
    Banco b(70);
    DerivazioneCollettore zero = FanCoil(100, 2, 1, 10);
    zero.Flag |= DerivazioneCollettore::FlagDiametroForzato;
    EXPECT_EQ(b.Dimensiona(zero, 'B', 7000), 98);
    DerivazioneCollettore fisso = FanCoil(100, 2, 1, 10);
    fisso.Flag |= DerivazioneCollettore::FlagDiametroForzato;
    fisso.Diametro = 14;
    EXPECT_EQ(b.Dimensiona(fisso, 'B', 7000), 0);
    EXPECT_EQ(fisso.Diametro, 14);

    // A plant whose branch material is none of R, P, M has no branch sizes.
    Banco acciaio(70, 10, 'A');
    DerivazioneCollettore d = FanCoil(100, 2, 1, 10);
    EXPECT_EQ(acciaio.Dimensiona(d, 'B', 7000), 99);
}

// Plant 70/10, copper, DI_CT 10; fan coils with coil Kv 10 (coil term (Q/100)²) on type B.
TEST(DimensionaDerivazione, PipeGrowsWhileTheDropIsTooHigh) {
    Banco b(70);
    // Diameter fixed at 8 mm (copper index 2), 300 l/h, LEQ 10, DPI 2000:
    //   AA = 13 × 364.45 = 4737.85; coil (300/100)² = 9;
    //   valve 1, position 1: (30/1.767767)² × 0.992427 = 285.82.
    //   8 mm: DPTUBI = 4737.85 × 300^1.79 / 8^4.83 = 5593.76; DPTOT 5888.58 > 2060: 10 mm;
    //   still above; 12 mm: DPTUBI = 789.19, DPTOT = 1084.01. The presetting then stops at
    //   position 5, label "3.0".
    DerivazioneCollettore d = FanCoil(300, 10, 1, 10);
    d.Flag |= DerivazioneCollettore::FlagDiametroForzato;
    d.Diametro = 8;
    ASSERT_EQ(b.Dimensiona(d, 'B', 2000), 0);
    EXPECT_EQ(d.Diametro, 12);
    EXPECT_EQ(d.Taratura, "3.0");

    // 600 l/h over 40 m at DPI 300: even 16 mm leaves DPTOT at 2249.56 + 1143.28 + 36 =
    // 3428.84 > 309. The branch fails with 255 holding the largest pipe and its drops, and no
    // label.
    DerivazioneCollettore lungo = FanCoil(600, 40, 1, 10);
    lungo.Taratura = "xxx";
    EXPECT_EQ(b.Dimensiona(lungo, 'B', 300), 255);
    EXPECT_EQ(lungo.CodiceErrore, 255);
    EXPECT_EQ(lungo.Diametro, 16);
    EXPECT_NEAR(lungo.PerditaTubo, 2249.56, 0.005);
    EXPECT_NEAR(lungo.PerditaValvola, 1143.28, 0.005);
    EXPECT_NEAR(lungo.PerditaTotale, 3428.84, 0.005);
    EXPECT_EQ(lungo.Taratura, "xxx");

    // A 16 mm branch on type A or H fails with 99 after its label; on B it is sized.
    //   600 l/h, LEQ 2: DI 16; AA = 5 × 364.45 = 1822.25; DPTUBI = 1822.25 × 600^1.79 /
    //   16^4.83 = 1822.25 × 93948.69 / 654484.73 = 261.58; coil (600/100)² = 36.
    //   Valve 1 (table A, KV2 2.5): DPVALV = 3600 × (1/KV1² + 0.16) × 0.992427; position 6
    //   (KV1 0.9): 4982.42, DPTOT 5280.00 < 0.95 × 7000 = 6650; position 7 (0.65): 9027.82,
    //   DPTOT 9325.39 > 7000: back to 6, label "2.5".
    for (char tipo : {'A', 'H', 'B'}) {
        DerivazioneCollettore grande = FanCoil(600, 2, 1, 10);
        EXPECT_EQ(b.Dimensiona(grande, tipo, 7000), tipo == 'B' ? 0 : 99) << tipo;
        EXPECT_EQ(grande.Diametro, 16);
        EXPECT_EQ(grande.Taratura, "2.5") << tipo;
        if (tipo == 'B') {
            EXPECT_NEAR(grande.PerditaTubo, 261.58, 0.005);
            EXPECT_NEAR(grande.PerditaValvola, 4982.42, 0.005);
            EXPECT_NEAR(grande.PerditaTotale, 5280.00, 0.005);
        }
    }
}

// The pipe grows only above 1.03 × DPI. Fan coil of 300 l/h given, LEQ 10, valve 1, coil Kv 10,
// diameter fixed at 12 mm, type B; plant 70/10, copper:
//   12 mm: DPTUBI = 13 × 364.45 × 300^1.79 / 12^4.83 = 4737.85 × 27167.34 / 163096.79 = 789.19;
//   DPVALV position 1 = (30/1.767767)² × 0.992427 = 285.82; coil (300/100)² = 9; DPTOT 1084.01.
//   DPI 1060: 1084.01 ≤ 1.03 × 1060 = 1091.80, the pipe stays; not below 0.95 × 1060 = 1007:
//     position 1, label " A ".
//   DPI 1052: 1084.01 > 1.03 × 1052 = 1083.56, 14 mm: DPTUBI = 4737.85 × 27167.34 / 343398.51
//     = 374.83, DPTOT 669.65; positions 2, 3, 4 give 723.61, 818.39, 951.56, below 0.95 × 1052
//     = 999.40; position 5 gives 1202.11 > 1052: back to 4, label "3.5".
TEST(DimensionaDerivazione, ThePipeGrowsOnlyAboveThreePerCentOverDpi) {
    Banco b(70);
    const struct {
        double DPI;
        std::uint16_t DI;
        const char* taratura;
        double perditaTotale;
    } casi[] = {{1060, 12, " A ", 1084.01}, {1052, 14, "3.5", 951.56}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.DPI);
        DerivazioneCollettore d = FanCoil(300, 10, 1, 10);
        d.Flag |= DerivazioneCollettore::FlagDiametroForzato;
        d.Diametro = 12;
        ASSERT_EQ(b.Dimensiona(d, 'B', c.DPI), 0);
        EXPECT_EQ(d.Diametro, c.DI);
        EXPECT_EQ(d.Taratura, c.taratura);
        EXPECT_NEAR(d.PerditaTotale, c.perditaTotale, 0.005);
    }
}

// Panel radiator P004, 300 W, LEQ 3 m, TA 20; plant 70/10, copper, DI_CT 10; type A, DPI 7000.
//   Flow 3.6 × 300 / 41.86816 = 25.80 l/h, DI 10; AA = (3 + 3 + 2.5) × 364.45 = 3097.825;
//   DPTUBI = 15.41. With valve 6 (table B, KV2 2.3) every position up to 9 leaves DPTOT below
//   0.95 × 7000: position 9 (KV1 0.35), DPTOT 70.56; the shifted label of 9 is "0.5".
//   Rebalancing: Q' = 268.61 l/h, DTE = 3.6 × 300 / (4.186816 × 268.61) = 0.96 K, below 4, so
//   DTE := 4 and PN = 300 / ((70 - 2 - 20)/50)^1.30 = 300 / 0.948315 = 316.35 W.
TEST(DimensionaDerivazione, PresettingClimbsToTheLastPositionUnlessBalancingByFlow) {
    Banco b(70);
    DerivazioneCollettore d = Derivazione("P004", 300, 3, 20, 6);
    ASSERT_EQ(b.Dimensiona(d, 'A', 7000), 0);
    EXPECT_EQ(d.Taratura, "0.5");
    EXPECT_NEAR(d.Portata, 268.61, 0.005);
    EXPECT_EQ(d.SaltoTermicoEffettivo, 4);
    EXPECT_NEAR(d.PotenzaNominale, 316.35, 0.005);

    DerivazioneCollettore uno = Derivazione("P004", 300, 3, 20, 1);
    ASSERT_EQ(b.Dimensiona(uno, 'A', 7000), 0);
    EXPECT_EQ(uno.Taratura, "1.0");

    // Flow balancing: no presetting, position 1, label " A ".
    DerivazioneCollettore bilanciata = Derivazione("P004", 300, 3, 20, 6);
    ASSERT_EQ(b.Dimensiona(bilanciata, 'A', 7000, true), 0);
    EXPECT_EQ(bilanciata.Taratura, " A ");
}

TEST(DimensionaDerivazione, ValveDataAndLabels) {
    struct Caso {
        char tipo;
        std::uint8_t valvola;
        int posizione;
        double KV1;
        double KV2;
        const char* etichetta;
    };
    const Caso casi[] = {
        {'A', 1, 1, 2.5, 2.5, " A "},       {'A', 1, 9, 0.26, 2.5, "1.0"},
        {'E', 1, 5, 1.78, 1.4636, "2.5"},   {'F', 1, 9, 0.35, 1.4636, "0.5"},
        {'C', 2, 3, 1.75, 0.65, "4.0"},     {'F', 2, 8, 0.68, 0.6116, "1.0"},
        {'E', 3, 2, 2.13, 2.5, "4.5"},      {'B', 4, 7, 0.65, 1.40578, "2.0"},
        {'G', 5, 1, 2.61, 1.42448, " A "},  {'A', 5, 2, 2.45, 1.42448, "4.0"},
        {'I', 6, 9, 0.35, 2.3, "0.5"},      {'H', 40, 4, 1.45, 1.86484, "3.5"},
        {'E', 50, 9, 0.35, 1.90919, "1.0"}, // code 50 is not among the shifted ones
        {'A', 7, 1, 0, 0, " A "},           {'A', 1, 10, 0, 0, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(1, c.tipo) + std::to_string(c.valvola) + "/" +
                     std::to_string(c.posizione));
        double KV1 = -1;
        double KV2 = -1;
        DimensionaDerivazione::KvValvolaDerivazione(c.tipo, c.valvola, c.posizione, KV1, KV2);
        EXPECT_EQ(KV1, c.KV1);
        EXPECT_EQ(KV2, c.KV2);
        EXPECT_EQ(EtichettaTaratura(c.posizione,
                                    DimensionaDerivazione::TaraturaSpostata(c.tipo, c.valvola)),
                  c.etichetta);
    }
    // Valve 1 at position 1 on type A: KV² = 1 / (2/2.5²) = 3.125, so 100 l/h gives
    // (10)² / 3.125 = 32 mm c.a. before the correction, × KOR.
    EXPECT_NEAR(DimensionaDerivazione::PerditaValvolaDerivazione('A', 1, 100, 1, 1.0), 32, 1e-12);
    EXPECT_NEAR(DimensionaDerivazione::PerditaValvolaDerivazione('A', 1, 100, 1, 0.5), 16, 1e-12);
    EXPECT_EQ(DimensionaDerivazione::PerditaValvolaDerivazione('A', 9, 100, 1, 1.0), 0);
    EXPECT_EQ(KvEquivalente(2, 0), 2);
    EXPECT_EQ(KvEquivalente(0, 2), 0);
}

TEST(DimensionaDerivazione, SectionsRoundHalvesToEven) {
    struct Caso {
        double PN;
        double QN;
        std::int16_t codice;
        std::uint8_t NE;
        std::uint16_t LCS;
    };
    const Caso casi[] = {
        {220, 100, 0, 2, 160},    // 2.2 + 0.3 = 2.5 → 2
        {250, 100, 0, 3, 240},    // 2.8 → 3
        {320, 100, 0, 4, 320},    // 3.5 → 4
        {100, 100, 0, 2, 160},    // 1.3 → 1, raised to 2
        {4000, 100, 0, 40, 3200}, // 40.3 → 40
        {4020, 100, 0, 40, 3200}, // 40.5 → 40
        {4060, 100, 253, 0, 7},   // 40.9 → 41 > 40: NE 0, length untouched
        {500, 0, 109, 9, 7},      // no output per section: nothing changes
        {500, -5, 109, 9, 7},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.PN) + "/" + std::to_string(c.QN));
        std::uint8_t NE = 9;
        std::uint16_t LCS = 7;
        EXPECT_EQ(DimensionaElementi(c.PN, c.QN, 80, NE, LCS), c.codice);
        EXPECT_EQ(NE, c.NE);
        EXPECT_EQ(LCS, c.LCS);
    }
}

// Sectional radiator E001 (Qn 121, n 1.33, 80 mm), 800 W, LEQ 5, TA 20; type A, DPI 2000.
TEST(DimensionaDerivazione, EmitterNeedsTenKelvinAboveTheRoom) {
    // TM 30, DT 10: the rebalanced flow gives DTE 6.43 K, and 30 - 3.21 - 20 = 6.79 < 10.
    Banco freddo(30);
    DerivazioneCollettore d = Derivazione("E001", 800, 5, 20, 1);
    EXPECT_EQ(freddo.Dimensiona(d, 'A', 2000), 254);
    EXPECT_NEAR(d.SaltoTermicoEffettivo, 6.43, 0.005);
    EXPECT_EQ(d.Elementi, 0);

    // TM 45: DTE 6.38 K, 45 - 3.19 - 20 = 21.81; PN = 800 / (21.81/50)^1.33 = 2411.82 W;
    // NE = round(2411.82/121 + 0.3) = round(20.23) = 20; LCS = 20 × 80 = 1600 mm.
    Banco caldo(45);
    DerivazioneCollettore e = Derivazione("E001", 800, 5, 20, 1);
    ASSERT_EQ(caldo.Dimensiona(e, 'A', 2000), 0);
    EXPECT_NEAR(e.SaltoTermicoEffettivo, 6.38, 0.005);
    EXPECT_NEAR(e.PotenzaNominale, 2411.82, 0.005);
    EXPECT_EQ(e.Elementi, 20);
    EXPECT_EQ(e.LunghezzaCorpo, 1600);

    // A sectional radiator rated 0 W per section fails instead of dividing by zero.
    DerivazioneCollettore nullo = Derivazione("E001", 800, 5, 20, 1);
    nullo.QnCorpo = 0;
    EXPECT_EQ(caldo.Dimensiona(nullo, 'A', 2000), ErroreQnCorpo);
    EXPECT_EQ(nullo.CodiceErrore, 109);
    EXPECT_EQ(nullo.Elementi, 0);
}
