#include "calc/DimensionaAnello.h"

#include "calc/Calcolo2.h"
#include "calc/CalcoloCollettore.h"
#include "calc/DimensionaDerivazioneCircuito.h"
#include "calc/TubiDerivazioni.h"
#include "model/ColAnelloRecord.h"
#include "model/Impianto.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The plant values of one ring sizing, derived as the manifold calculation derives them;
// copper, IT 0, DI_CT 10.
struct Banco {
    explicit Banco(double TM) {
        DatiImpianto d;
        d.TMandata = TM;
        d.SaltoTermico = 10;
        d.MaterialeDerivazioni = 'R';
        d.DiametroMinimo = 10;
        valori = CalcolaValoriCalcolo(d, calcolo2);
    }
    bool Dimensiona(RecAnello& a, std::vector<DerivazioneAnello>& corpi, char tipo, double DPI,
                    bool bilanciamento = false) {
        const DimensionaAnello dimensiona(valori, tubi.VociMateriale('R'), calcolo2, tipo, DPI,
                                          bilanciamento);
        return dimensiona.Dimensiona(a, corpi);
    }

    TC_CALCOLO2 calcolo2;
    TubiDerivazioni tubi;
    ValoriCalcolo valori;
};

// An emitter with the archive data of the shipped P004, E001 or V002, as the calculation
// loads them.
DerivazioneAnello Corpo(const std::string& codice, double potenza, std::uint8_t valvola,
                        double TA = 20) {
    DerivazioneAnello d;
    d.Flag = 1;
    d.CodiceCorpo = codice;
    d.Potenza = potenza;
    d.Valvola = valvola;
    d.TemperaturaAmbiente = TA;
    if (codice == "P004") {
        d.TipoCorpo = 1;
        d.QnCorpo = 460;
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

RecAnello Anello(double LEQ) {
    RecAnello a;
    a.NumeroAnello = 1;
    a.Lunghezza = LEQ;
    return a;
}

} // namespace

TEST(DimensionaAnello, RingValveDataOfEachType) {
    struct Caso {
        char tipo;
        int posizione;
        double KV1;
        double KV2;
        const char* etichetta;
    };
    const Caso casi[] = {
        {'C', 1, 2.21, 0, " A "},   {'C', 2, 1.83, 0, " 6 "},    {'D', 5, 0.77, 0, " 3 "},
        {'D', 7, 0.14, 0, " 1 "},   {'C', 8, 0, 0, ""},          {'E', 1, 2.61, 2.61, " A "},
        {'F', 4, 2.1, 2.61, "3.5"}, {'G', 8, 0.68, 2.61, "1.5"}, {'E', 9, 0.35, 2.61, "1.0"},
        {'E', 10, 0, 0, ""},        {'E', 0, 0, 0, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(1, c.tipo) + std::to_string(c.posizione));
        double KV1 = -1;
        double KV2 = -1;
        DimensionaAnello::KvValvolaAnello(c.tipo, c.posizione, KV1, KV2);
        EXPECT_EQ(KV1, c.KV1);
        EXPECT_EQ(KV2, c.KV2);
        EXPECT_EQ(DimensionaAnello::EtichettaAnello(c.tipo, c.posizione), c.etichetta);
    }
    for (char tipo : {'C', 'D'}) EXPECT_EQ(DimensionaAnello::NumeroPosizioniTaratura(tipo), 7);
    for (char tipo : {'E', 'F', 'G'}) EXPECT_EQ(DimensionaAnello::NumeroPosizioniTaratura(tipo), 9);

    // 100 l/h: on C at position 1 KV is 2.21 alone, (10/2.21)² = 100/4.8841 = 20.474601; on E, 2.61
    // and 2.61 in series give KV² = 2.61²/2 = 3.40605, 100/3.40605 = 29.359522; × KOR 0.5
    // = 14.679761.
    EXPECT_NEAR(DimensionaAnello::PerditaValvolaAnello('C', 100, 1, 1.0), 20.474601, 5e-7);
    EXPECT_NEAR(DimensionaAnello::PerditaValvolaAnello('E', 100, 1, 0.5), 14.679761, 5e-7);
    EXPECT_EQ(DimensionaAnello::PerditaValvolaAnello('C', 100, 8, 1.0), 0);

    EXPECT_EQ(DimensionaAnello::KvMonotubo(7), 2.0);
    EXPECT_EQ(DimensionaAnello::KvMonotubo(8), 2.15);
    EXPECT_EQ(DimensionaAnello::KvMonotubo(9), 1.84);
    EXPECT_EQ(DimensionaAnello::KvMonotubo(3), 1.84);
    EXPECT_EQ(DimensionaAnello::RapportoAlimentazione(7), 1.0);
    EXPECT_EQ(DimensionaAnello::RapportoAlimentazione(8), 0.5);
    EXPECT_EQ(DimensionaAnello::RapportoAlimentazione(9), 0.35);
}

// A ring of one panel radiator P004, 300 W, valve 8, LEQ 3 m, at DPI 10000; plant 70/10.
//   Flow 3.6 × 300 / 41.86816 = 25.80 l/h, DI 10; AA = (3 + 3 + 2.5) × 364.45 = 3097.825;
//   DPTUBI = 3097.825 × 25.7953^1.79 / 10^4.83 = 15.41; emitter valve (2.57953/2.15)² = 1.44.
//   Type C: positions 1..7 (KV 2.21 .. 0.14) leave DPTOT below 0.95 × 10000, the last at
//   15.41 + (2.57953/0.14)² × 0.992427 + 1.44 = 15.41 + 336.92 + 1.44 = 353.76: position 7,
//   " 1 ". Rebalancing: Kt = 2.57953 / 15.41^(1/1.79) = 0.559774, Kv = 2.57953 /
//   sqrt(338.35) = 0.140234; X = (25.7953/0.559774)^1.79 + (25.7953/0.140234)² = 34785.56;
//   n = log10(34785.56 / 353.76) = 1.992687; Q' = 25.7953 × (10000/353.76)^(1/1.992687) =
//   137.99 l/h.
//   Type E: positions 1..9 (KV1 2.61 .. 0.35 with 2.61): at 9 KV = 0.346895, valve
//   (2.57953/0.346895)² × 0.992427 = 54.88, DPTOT = 71.72: position 9, "1.0"; Kv = 0.343737,
//   X = 6581.53, n = 1.962672, Q' = 319.23 l/h.
//   Type E balancing by flow: position 1 (KV 1.845549), DPTOT = 15.41 + 1.94 + 1.44 = 18.79;
//   Kv = 2.57953 / sqrt(3.38) = 1.403442, X = 1287.80, n = 1.836036, Q' = 787.70 l/h.
//   Every case: Ting - Tmed = 300 / (2 × 0.5 × Q' × 4.187/3.6) is at most 300 / 160.49 = 1.87,
//   below 2: Tmed = 70 - 2 = 68 and PN = 300 / (48/60)^1.30 = 300 / 0.748199 = 400.96 W.
TEST(DimensionaAnello, PresettingStopsAtSevenOnTypesCAndD) {
    Banco b(70);
    struct Caso {
        char tipo;
        bool bilanciamento;
        const char* etichetta;
        double portata;
    };
    const Caso casi[] = {
        {'C', false, " 1 ", 137.99}, {'D', false, " 1 ", 137.99}, {'E', false, "1.0", 319.23},
        {'G', false, "1.0", 319.23}, {'E', true, " A ", 787.70},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(1, c.tipo) + (c.bilanciamento ? " bilanciamento" : ""));
        RecAnello a = Anello(3);
        std::vector<DerivazioneAnello> corpi{Corpo("P004", 300, 8)};
        ASSERT_TRUE(b.Dimensiona(a, corpi, c.tipo, 10000, c.bilanciamento));
        EXPECT_EQ(a.CodiceErrore, 0);
        EXPECT_EQ(a.Diametro, 10);
        EXPECT_EQ(a.Taratura, c.etichetta);
        EXPECT_NEAR(a.Portata, c.portata, 0.005);
        EXPECT_NEAR(corpi[0].PotenzaNominale, 400.96, 0.005);
        EXPECT_EQ(corpi[0].TemperaturaIngresso, 70);
    }
}

TEST(DimensionaAnello, EmitterRulesInTheirOrder) {
    struct Caso {
        const char* nome;
        DerivazioneAnello corpo;
        std::int16_t codice;
    };
    auto con = [](DerivazioneAnello d, double TA, double potenza, std::uint8_t valvola) {
        d.TemperaturaAmbiente = TA;
        d.Potenza = potenza;
        d.Valvola = valvola;
        return d;
    };
    const DerivazioneAnello piastra = Corpo("P004", 300, 8);
    const DerivazioneAnello fanCoil = Corpo("V002", 300, 8);
    const Caso casi[] = {
        {"TA 10 passes", con(piastra, 10, 300, 8), 0},
        {"TA 26 passes", con(piastra, 26, 300, 7), 0},
        {"TA 9.9", con(piastra, 9.9, 300, 8), 104},
        {"TA 26.1", con(piastra, 26.1, 300, 8), 104},
        {"TA before load", con(fanCoil, 30, 0, 3), 104},
        {"load 0", con(piastra, 20, 0, 8), 105},
        {"load before fan coil", con(fanCoil, 20, -1, 3), 105},
        {"fan coil", con(fanCoil, 20, 300, 8), 120},
        {"fan coil before valve", con(fanCoil, 20, 300, 1), 120},
        {"valve 1", con(piastra, 20, 300, 1), 121},
        {"valve 6", con(piastra, 20, 300, 6), 121},
        {"valve 9 passes", con(piastra, 20, 300, 9), 0},
    };
    Banco b(70);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        RecAnello a = Anello(3);
        a.CodiceErrore = 7;
        // The rules stop at the first failing emitter: the one after it is not looked at.
        DerivazioneAnello dopo = Corpo("P004", 300, 1);
        dopo.CodiceErrore = 9;
        std::vector<DerivazioneAnello> corpi{Corpo("E001", 400, 9), c.corpo, dopo};
        EXPECT_FALSE(b.Dimensiona(a, corpi, 'E', 10000));
        EXPECT_EQ(corpi[1].CodiceErrore, c.codice);
        if (c.codice == 0) {
            // The third emitter's valve 1 fails it in turn.
            EXPECT_EQ(corpi[2].CodiceErrore, 121);
        } else {
            EXPECT_EQ(corpi[2].CodiceErrore, 9);
            EXPECT_EQ(a.Potenza, 400); // the load of the first emitter only
        }
        EXPECT_EQ(a.CodiceErrore, 7); // a failing emitter leaves the ring's code
        EXPECT_EQ(a.Diametro, 0);     // and the ring unsized
    }
}

// Plant 70/10; one P004 of 300 W, valve 8 on type E at DPI 10000 unless said otherwise.
TEST(DimensionaAnello, RingRulesAndFlowsThatWouldDivideByZero) {
    Banco b(70);
    struct Caso {
        const char* nome;
        double LEQ;
        std::uint8_t flag;
        double portata;   // kept when given
        std::uint16_t DI; // kept when fixed
        double potenza;
        double DPI;
        int corpi;
        std::uint8_t codice;
        std::uint16_t DIDopo;
    };
    const std::uint8_t data = RecAnello::FlagPortataForzata;
    const std::uint8_t fisso = RecAnello::FlagDiametroForzato;
    const Caso casi[] = {
        {"LEQ 1.5 passes", 1.5, 0, 0, 0, 300, 10000, 1, 0, 10},
        {"LEQ 1.49", 1.49, 0, 0, 0, 300, 10000, 1, 103, 0},
        {"given flow 0", 3, data, 0, 0, 300, 10000, 1, 110, 0},
        {"given flow below 0", 3, data, -5, 0, 300, 10000, 1, 110, 0},
        {"ring without emitters", 3, 0, 0, 0, 300, 10000, 0, 110, 0},
        {"fixed diameter 0", 3, fisso, 0, 0, 300, 10000, 1, 98, 0},
        {"fixed diameter kept", 3, fisso, 0, 14, 300, 10000, 1, 0, 14},
        // 3.6 × 7000 / 41.86816 = 601.89 l/h ≤ 650: the 16 mm pipe; 8000 W gives 687.87 > 650.
        {"largest pipe", 3, 0, 0, 0, 7000, 15000, 1, 0, 16},
        {"no pipe carries it", 3, 0, 0, 0, 8000, 15000, 1, 99, 0},
        // 601.89 l/h through 16 mm over LEQ 200 m is far above 1.03 × 300.
        {"even 16 mm too small", 200, 0, 0, 0, 7000, 300, 1, 255, 16},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        RecAnello a = Anello(c.LEQ);
        a.Flag = c.flag;
        a.Portata = c.portata;
        a.Diametro = c.DI;
        std::vector<DerivazioneAnello> corpi;
        if (c.corpi > 0) corpi.push_back(Corpo("P004", c.potenza, 8));
        EXPECT_EQ(b.Dimensiona(a, corpi, 'E', c.DPI), c.codice == 0);
        EXPECT_EQ(a.CodiceErrore, c.codice);
        EXPECT_EQ(a.Diametro, c.DIDopo);
        EXPECT_TRUE(std::isfinite(a.PerditaTotale));
        EXPECT_TRUE(std::isfinite(a.SaltoTermicoEffettivo));
        if (c.flag & data) {
            EXPECT_EQ(a.Portata, c.portata);
        }
    }
}

// Failures along the ring leave 213 on the ring and the failing emitter's code; the emitters
// before it are sized.
TEST(DimensionaAnello, EmitterFailuresAlongTheRing) {
    // Plant 28/10: a first P004 of 100 W with valve 7 warms little, Tmed = Ting - 2 = 26, just
    // the room's 26 °C: no heat can come from it, and the nominal power would divide by 0.
    {
        Banco b(28);
        RecAnello a = Anello(3);
        std::vector<DerivazioneAnello> corpi{Corpo("P004", 100, 7, 26), Corpo("P004", 100, 7)};
        corpi[1].CodiceErrore = 9;
        EXPECT_FALSE(b.Dimensiona(a, corpi, 'E', 10000));
        EXPECT_EQ(a.CodiceErrore, DimensionaAnello::ErroreAnelloIncompleto);
        EXPECT_EQ(corpi[0].CodiceErrore, DimensionaAnello::ErroreTemperaturaCorpo);
        EXPECT_EQ(corpi[0].TemperaturaIngresso, 28);
        EXPECT_EQ(corpi[0].PotenzaNominale, 0);
        EXPECT_EQ(corpi[1].CodiceErrore, 9);
        // One degree warmer, the same emitter is sized: Tmed = 27, PN = 100 / (1/60)^1.30 =
        // 100 × 60^1.30 = 100 × 204.925794 = 20492.58 W, finite.
        Banco caldo(29);
        RecAnello a2 = Anello(3);
        std::vector<DerivazioneAnello> corpi2{Corpo("P004", 100, 7, 26)};
        EXPECT_TRUE(caldo.Dimensiona(a2, corpi2, 'E', 10000));
        EXPECT_NEAR(corpi2[0].PotenzaNominale, 20492.58, 0.005);
    }
    // Plant 70/10: a sectional radiator E001 of 300 W after one of 5000 W that needs more than
    // 40 sections; and a sectional radiator rated 0 W per section.
    {
        Banco b(70);
        RecAnello a = Anello(3);
        std::vector<DerivazioneAnello> corpi{Corpo("P004", 300, 8), Corpo("E001", 5000, 8),
                                             Corpo("E001", 300, 8)};
        EXPECT_FALSE(b.Dimensiona(a, corpi, 'E', 15000));
        EXPECT_EQ(a.CodiceErrore, 213);
        EXPECT_EQ(corpi[0].CodiceErrore, 0);
        EXPECT_EQ(corpi[1].CodiceErrore, 253);
        EXPECT_EQ(corpi[1].Elementi, 0);
        EXPECT_EQ(corpi[2].TemperaturaIngresso, 0); // not reached

        RecAnello z = Anello(3);
        std::vector<DerivazioneAnello> nullo{Corpo("E001", 300, 8)};
        nullo[0].QnCorpo = 0;
        EXPECT_FALSE(b.Dimensiona(z, nullo, 'E', 10000));
        EXPECT_EQ(z.CodiceErrore, 213);
        EXPECT_EQ(nullo[0].CodiceErrore, ErroreQnCorpo);
    }
}
