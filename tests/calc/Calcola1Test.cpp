#include "calc/Calcola1.h"
#include "calc/CalcolaAnello.h"

#include "AmbienteCalcolo.h"
#include "CollettoreEsempio.h"
#include "calc/Calcolo2.h"
#include "calc/CalcoloCollettore.h"
#include "model/CollettoreBase.h"
#include "model/CorpoCS.h"
#include "model/Impianto.h"
#include "platform/TempDir.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The example manifold over the shipped archives, calculated with explicit inputs.
class Calcola1 : public ::testing::Test {
protected:
    void SetUp() override {
        ScriviArchiviSpediti(dir.path());
        ImpiantoEsempio(impianto);
        RiempiCollettoreEsempio(collettore.DatiCollettore, collettore.Derivazioni);
    }
    std::int16_t Calcola() {
        return calcola.Calcola(collettore, impianto, archivio, calcolo2, code);
    }
    DerivazioneCollettore& Derivazione(std::size_t i) { return collettore.Derivazioni.at(i); }

    TempDir dir;
    TC_CORPO_CS archivio{dir.path()};
    TC_CollettoreBase collettore;
    DatiImpianto impianto;
    TC_CALCOLO2 calcolo2;
    TC_CALCOLA1 calcola;
    std::int16_t code = -1;
};

// A manifold of the given type with branches of the given emitter letters and valves.
TC_CollettoreBase Configurazione(char tipo, char verso, std::string corpi,
                                 std::vector<std::uint8_t> valvole, std::uint8_t valvolaNodo = 0) {
    TC_CollettoreBase c;
    c.DatiCollettore.TipoCollettore = tipo;
    c.DatiCollettore.VersoAlimentazione = verso;
    c.DatiCollettore.ValvolaNodo = valvolaNodo;
    for (std::size_t i = 0; i < corpi.size(); ++i) {
        DerivazioneCollettore d;
        d.CodiceCorpo = std::string(1, corpi[i]) + "001";
        d.Valvola = valvole.at(i);
        c.Derivazioni.push_back(d);
    }
    return c;
}

} // namespace

// The working is in CollettoreEsempio.h.
TEST_F(Calcola1, ManifoldOfSeveralBranchesChangesToTheNextType) {
    collettore.DatiCollettore.CodiceErrore = 55;
    ASSERT_EQ(Calcola(), TC_CALCOLA1::Riuscito);
    EXPECT_EQ(code, 0);
    const ::DatiCollettore& t = collettore.DatiCollettore;
    EXPECT_EQ(t.CodiceErrore, 0);
    EXPECT_TRUE(calcola.ProgettoModificato);
    EXPECT_EQ(impianto.TMedia, 65);
    EXPECT_EQ(calcolo2.MaterialeCorrente(), TC_CALCOLO2::Acciaio); // the node pipe's, last

    for (std::size_t i = 0; i < std::size(kRisultatiEsempio); ++i) {
        SCOPED_TRACE("derivazione " + std::to_string(i + 1));
        const RisultatoDerivazione& r = kRisultatiEsempio[i];
        const DerivazioneCollettore& d = Derivazione(i);
        EXPECT_EQ(d.CodiceErrore, 0);
        EXPECT_EQ(d.Diametro, r.DI);
        EXPECT_EQ(d.Taratura, r.taratura);
        EXPECT_NEAR(d.Portata, r.portata, 0.005);
        EXPECT_NEAR(d.PerditaTotale, r.perditaTotale, 0.005);
        EXPECT_NEAR(d.SaltoTermicoEffettivo, r.DTE, 0.005);
        EXPECT_NEAR(d.PotenzaNominale, r.PN, 0.005);
        EXPECT_EQ(d.Elementi, r.NE);
        EXPECT_EQ(d.LunghezzaCorpo, r.LCS);
    }
    // The emitter data came from the archive, the kind letter upper-cased.
    EXPECT_EQ(Derivazione(1).CodiceCorpo, "E001");
    EXPECT_EQ(Derivazione(1).TipoCorpo, 0);
    EXPECT_EQ(Derivazione(1).SpessoreElemento, 80);
    EXPECT_EQ(Derivazione(2).TipoCorpo, 1);
    EXPECT_EQ(Derivazione(4).TipoCorpo, 2);
    EXPECT_EQ(Derivazione(4).KvCorpo, 1.2);
    EXPECT_EQ(Derivazione(4).PotenzaFrigorifera, 1500);

    EXPECT_EQ(t.TipoCollettore, 'B');
    EXPECT_EQ(t.Potenza, kPotenzaEsempio);
    EXPECT_NEAR(t.Portata, kPortataEsempio, 0.005);
    EXPECT_EQ(t.DiametroNodo, kDiametroNodoEsempio);
    EXPECT_NEAR(t.PerditaNodo, kPerditaNodoEsempio, 0.005);
    EXPECT_EQ(t.TaraturaZona, "3.5");
}

TEST(Calcola1Configurazione, RulesInTheirOrder) {
    struct Caso {
        const char* nome;
        TC_CollettoreBase collettore;
        double TM;
        std::int16_t codice; // 0: passes
    };
    const Caso casi[] = {
        {"G, two fan coils, cold plant", Configurazione('G', 'A', "VV", {1, 4}), 30, 0},
        {"G, one branch", Configurazione('G', 'O', "E", {1}), 70, 0},
        {"G, three branches", Configurazione('G', 'A', "VVV", {1, 1, 1}), 70, 1103},
        {"A, one branch", Configurazione('A', 'A', "E", {1}), 70, 1106},
        {"I, one branch, horizontal", Configurazione('I', 'O', "E", {5}), 70, 1106},
        {"A horizontal", Configurazione('A', 'O', "EE", {1, 1}), 70, 1105},
        {"I horizontal", Configurazione('I', 'O', "EE", {1, 1}), 70, 1105},
        {"C horizontal", Configurazione('C', 'O', "EE", {1, 2}), 70, 0},
        {"E from above", Configurazione('E', 'A', "EE", {1, 1}), 70, 1401},
        {"E horizontal", Configurazione('E', 'O', "EP", {5, 6}), 70, 0},
        {"F, valve 4", Configurazione('F', 'O', "EV", {1, 4}), 70, 1101},
        {"F, valve 3 before 6", Configurazione('F', 'O', "EPE", {6, 3, 5}), 70, 1101},
        {"B, valve 6", Configurazione('B', 'B', "EE", {1, 6}), 70, 1102},
        {"H, valve 5 before 4", Configurazione('H', 'A', "PE", {5, 4}), 70, 1102},
        {"G, valve 5 with three", Configurazione('G', 'A', "EEE", {5, 1, 1}), 70, 1102},
        {"below 35 with a radiator", Configurazione('C', 'A', "VP", {1, 1}), 34.9, 1104},
        {"35 with a radiator", Configurazione('C', 'A', "VP", {1, 1}), 35, 0},
        {"G with node valve", Configurazione('G', 'A', "VV", {1, 1}, 60), 70, 1107},
        {"D with node valve", Configurazione('D', 'A', "VV", {1, 1}, 60), 70, 0},
    };
    const TC_CALCOLA1 calcola;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::int16_t code = 0;
        EXPECT_EQ(calcola.VerificaConfigurazione(c.collettore, c.TM, code), c.codice == 0);
        EXPECT_EQ(code, c.codice);
    }
}

TEST_F(Calcola1, AvailablePressureAndTemperatureDropBoundTheCalculation) {
    for (double dpi : {300.0, 7000.0, 299.99, 7000.01}) {
        SCOPED_TRACE(dpi);
        RiempiCollettoreEsempio(collettore.DatiCollettore, collettore.Derivazioni);
        collettore.DatiCollettore.Dpi = dpi;
        collettore.DatiCollettore.Portata = 123;
        const bool fuori = dpi < 300 || dpi > 7000;
        const std::int16_t risultato = Calcola();
        if (fuori) {
            EXPECT_EQ(risultato, TC_CALCOLA1::ErroreDati);
            EXPECT_EQ(code, 1450);
            EXPECT_EQ(collettore.DatiCollettore.CodiceErrore, 1450);
            EXPECT_EQ(collettore.DatiCollettore.Portata, 123); // nothing calculated
        } else {
            EXPECT_NE(code, 1450);
        }
    }

    // A design temperature drop of 0 (or below) would divide every design flow by zero.
    for (double dt : {0.0, -5.0}) {
        RiempiCollettoreEsempio(collettore.DatiCollettore, collettore.Derivazioni);
        impianto.SaltoTermico = dt;
        impianto.TMedia = 11;
        EXPECT_EQ(Calcola(), TC_CALCOLA1::ErroreDati) << dt;
        EXPECT_EQ(code, ErroreSaltoTermico);
        EXPECT_EQ(collettore.DatiCollettore.CodiceErrore, 1460);
        EXPECT_EQ(impianto.TMedia, 11);
        EXPECT_EQ(Derivazione(0).Portata, 0);
        EXPECT_FALSE(calcola.ProgettoModificato);
    }
}

TEST_F(Calcola1, MissingEmitterStopsAtItsBranch) {
    Derivazione(2).CodiceCorpo = "P999";
    EXPECT_EQ(Calcola(), 10003);
    EXPECT_EQ(code, 10003);
    EXPECT_EQ(collettore.DatiCollettore.CodiceErrore, 10003);
    EXPECT_EQ(Derivazione(2).CodiceErrore, 310);
    EXPECT_EQ(Derivazione(0).QnCorpo, 1185); // loaded
    EXPECT_EQ(Derivazione(1).QnCorpo, 121);
    EXPECT_EQ(Derivazione(3).QnCorpo, 0); // not reached
    EXPECT_EQ(Derivazione(0).Portata, 0); // nothing sized
    EXPECT_FALSE(calcola.ProgettoModificato);

    std::uint8_t n = 0;
    Derivazione(2).CodiceCorpo = "X001";
    EXPECT_FALSE(calcola.LeggiCorpiScaldanti(collettore, archivio, n));
    EXPECT_EQ(n, 3);
}

// Branches 2 and 4 break a rule; 1, 3 and 5 are sized as in the example and added up:
// 2400 + 2000 + 2350 = 6750 W; 211.80 + 201.70 + 250 = 663.50 l/h. The node pipe is not
// reached.
TEST_F(Calcola1, FailingBranchesLeaveTheOthersSized) {
    Derivazione(1).TemperaturaAmbiente = 30;
    Derivazione(3).Lunghezza = 1;
    collettore.DatiCollettore.PerditaNodo = 777;
    EXPECT_EQ(Calcola(), TC_CALCOLA1::ErroreDati);
    EXPECT_EQ(code, 20000);
    const ::DatiCollettore& t = collettore.DatiCollettore;
    EXPECT_EQ(t.CodiceErrore, 20000);
    EXPECT_EQ(Derivazione(1).CodiceErrore, 104);
    EXPECT_EQ(Derivazione(3).CodiceErrore, 103);
    for (std::size_t i : {0u, 2u, 4u}) {
        EXPECT_EQ(Derivazione(i).CodiceErrore, 0) << i;
        EXPECT_NEAR(Derivazione(i).Portata, kRisultatiEsempio[i].portata, 0.005) << i;
    }
    EXPECT_EQ(t.Potenza, 6750);
    EXPECT_NEAR(t.Portata, 663.50, 0.005);
    EXPECT_EQ(t.TipoCollettore, 'A');
    EXPECT_EQ(t.PerditaNodo, 777);
    EXPECT_FALSE(calcola.ProgettoModificato);
}

TEST(Calcola1Portata, LimitOfEachTypeAndTheNextSize) {
    struct Caso {
        char tipo;
        double IT;
        double portata;
        char tipoDopo;
        double portataDopo;
        std::int16_t codice;
    };
    const Caso casi[] = {
        {'A', 0, 930, 'A', 930, 0},   // a flow equal to the limit passes
        {'A', 0, 1000, 'B', 1000, 0}, // 930 < 1000 ≤ 1780
        {'A', 0, 2000, 'A', 0, 1200}, // above the next size too
        {'C', 0, 1780, 'D', 1780, 0},   {'H', 0, 1500, 'I', 1500, 0},
        {'E', 0, 1800, 'F', 1800, 0}, // 1780 < 1800 ≤ 3300
        {'E', 0, 3400, 'E', 0, 1200},   {'B', 0, 1781, 'B', 0, 1200},
        {'D', 0, 1780, 'D', 1780, 0},   {'I', 2, 1500, 'I', 0, 1200},  // 1780 × 0.8 = 1424
        {'F', 1, 2970, 'F', 2970, 0},                                  // 3300 × 0.9
        {'F', 1, 2971, 'F', 0, 1200},   {'A', -1, 1023, 'A', 1023, 0}, // 930 × 1.1
        {'G', 0, 99999, 'G', 99999, 0},                                // no manifold, no limit
        {'Z', 0, 99999, 'Z', 99999, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(1, c.tipo) + " " + std::to_string(c.portata));
        ::DatiCollettore t;
        t.TipoCollettore = c.tipo;
        t.Portata = c.portata;
        std::int16_t code = 0;
        VerificaPortataCollettore(t, c.IT, code);
        EXPECT_EQ(t.TipoCollettore, c.tipoDopo);
        EXPECT_EQ(t.Portata, c.portataDopo);
        EXPECT_EQ(code, c.codice);
    }
    EXPECT_EQ(PortataMaxCollettore('A', 0), 930);
    EXPECT_EQ(PortataMaxCollettore('I', 0), 1780);
    EXPECT_NEAR(PortataMaxCollettore('F', 1), 2970, 1e-9);
    EXPECT_EQ(PortataMaxCollettore('G', 0), 0);
    EXPECT_EQ(PortataMaxCollettore('J', 0), 0);
}

// With IT 4 (factor 0.6) the example's branches take larger pipes and carry 1091.03 l/h, above
// type A's 558 and type B's 1068: the manifold fails with 1200 and its flow becomes 0.
// The codes after which a manifold's records still hold the results of an earlier
// calculation (stopped before any branch or ring was sized), against those that come once the
// branches or rings were sized, for both kinds of manifold.
TEST(Calcola1Risultati, CodesThatStopTheCalculationBeforeTheBranches) {
    using S = TC_CALCOLA1;
    using A = TC_CALCOLA_ANE;
    const std::pair<std::int16_t, bool> casi[] = {
        {0, false},
        {S::CorpoMancante + 1, true},
        {S::CorpoMancante + 11, true},
        {A::CorpoMancante + 100 * 9 + 7, true},
        {S::ErroreValvoleEF, true},
        {S::ErroreUnicaDerivazione, true},
        {S::ErroreValvolaNodoG, true},
        {S::ErroreVersoEF, true},
        {A::ErroreTipo, true},
        {A::ErroreAnelliG, true},
        {S::ErroreDpi, true},
        {A::ErroreDpi, true},
        {ErroreSaltoTermico, true},
        // After the branches: a failing branch, the flow limit, the node pipe, polyethylene.
        {S::ErroreDerivazioni, false},
        {ErrorePortataCollettore, false},
        {TC_CALCOLO2::ErroreTuboInsufficiente, false},
        {S::ErroreDiametriPolietilene, false},
    };
    for (const auto& [codice, fermato] : casi)
        EXPECT_EQ(CalcoloFermatoPrimaDeiRisultati(codice), fermato) << codice;
}

TEST_F(Calcola1, FlowAboveTheNextSizeFails) {
    impianto.IndiceTubi = 4;
    collettore.DatiCollettore.PerditaNodo = 777;
    EXPECT_EQ(Calcola(), TC_CALCOLA1::ErrorePortata);
    EXPECT_EQ(code, 1200);
    EXPECT_EQ(collettore.DatiCollettore.CodiceErrore, 1200);
    EXPECT_EQ(collettore.DatiCollettore.Portata, 0);
    EXPECT_EQ(collettore.DatiCollettore.TipoCollettore, 'A');
    EXPECT_EQ(collettore.DatiCollettore.PerditaNodo, 777);
    EXPECT_EQ(Derivazione(0).Diametro, 14);
    EXPECT_FALSE(calcola.ProgettoModificato);
}

// 1000 l/h through a steel node pipe of 6 m on type A, DPI 2000, TMEDIA 65, KOR 0.992427:
//   DI: 16 mm (450), 22 (930), 28 (1780): 28. LEQ = 6 + 4 = 10 whatever the valve.
//   DPTUBO = 10 × 1.3 × 364.45 × 1000^1.79 / 28^4.83 = 4737.85 × 234422.88 / 9767272.21 =
//   113.71.
//   Valve 60 (two butterflies of Kv 10): KV = sqrt(1/(2/10²)) = 7.071068, (100/7.071068)² =
//   200, × KOR = 198.49. Additional Kv 5: (100/5)² = 400.
//   DPTO_NODO = 113.71 + 198.49 + 400 + 2000 = 2712.20; with valve 70 (no drop) 2513.71.
//   A fixed 36 mm pipe: 4737.85 × 234422.88 / 36^4.83 = 33.78, DPTO_NODO 2433.78.
TEST(Calcola1Nodo, NodePipeDropAndItsDiameter) {
    TC_CALCOLO2 calcolo2;
    DatiImpianto impianto;
    ImpiantoEsempio(impianto);
    const ValoriCalcolo valori = CalcolaValoriCalcolo(impianto, calcolo2);
    struct Caso {
        std::uint8_t valvola;
        std::uint8_t flagNodo;
        double diametroPrima;
        double diametro;
        double perdita;
    };
    const Caso casi[] = {
        {60, 0, 0, 28, 2712.20},  {70, 0, 0, 28, 2513.71},
        {0, 0, 36, 28, 2513.71},  // not fixed: the sizing's diameter
        {60, 2, 22, 28, 2712.20}, // fixed but smaller: the sizing's
        {70, 2, 36, 36, 2433.78}, // fixed and larger: kept
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.valvola) + " " + std::to_string(c.diametroPrima));
        ::DatiCollettore t;
        t.TipoCollettore = 'A';
        t.Dpi = 2000;
        t.Portata = 1000;
        t.LeqNodo = 6;
        t.MaterialeNodo = 'A';
        t.ValvolaNodo = c.valvola;
        t.KvAggiuntivo = 5;
        t.FlagNodo = c.flagNodo;
        t.DiametroNodo = c.diametroPrima;
        t.CodiceErrore = 9;
        std::int16_t code = 9;
        ASSERT_TRUE(CalcolaTuboNodo(t, valori, false, calcolo2, code));
        EXPECT_EQ(code, 0);
        EXPECT_EQ(t.DiametroNodo, c.diametro);
        EXPECT_NEAR(t.PerditaNodo, c.perdita, 0.005);
    }
}

// Type F, horizontal, four fan coils given 600 l/h each (copper 16 mm, valve 1) at DPI 7000:
// the manifold carries 2400 l/h, within F's 3300, but the multilayer node pipe ends at 26 mm
// (2050 l/h). The sizing's 99 stays in the header and the calculation fails; the node drop of
// an earlier calculation is not passed on as a result.
TEST_F(Calcola1, NodePipeThatCannotBeSizedIsReported) {
    ::DatiCollettore& t = collettore.DatiCollettore;
    collettore.Derivazioni.resize(4);
    for (DerivazioneCollettore& d : collettore.Derivazioni) {
        d = DerivazioneCollettore{};
        d.Flag = 1 | DerivazioneCollettore::FlagPortataForzata;
        d.CodiceCorpo = "V002";
        d.Valvola = 1;
        d.Lunghezza = 2;
        d.TemperaturaAmbiente = 20;
        d.Potenza = 2350;
        d.Portata = 600;
    }
    t.TipoCollettore = 'F';
    t.VersoAlimentazione = 'O';
    t.Dpi = 7000;
    t.MaterialeNodo = 'M';
    t.ValvolaNodo = 0;
    t.KvAggiuntivo = 0;
    t.PerditaNodo = 777;
    t.DiametroNodo = 20;

    EXPECT_EQ(Calcola(), TC_CALCOLA1::ErrorePortata);
    EXPECT_EQ(code, 99);
    EXPECT_EQ(t.CodiceErrore, 99);
    EXPECT_EQ(t.Portata, 2400);
    EXPECT_EQ(t.DiametroNodo, 0);
    EXPECT_EQ(t.PerditaNodo, 777);
    EXPECT_FALSE(calcola.ProgettoModificato);

    // A diameter the user fixed stays.
    t.FlagNodo = TestataCollettore::FlagDiametroForzato;
    t.DiametroNodo = 20;
    EXPECT_EQ(Calcola(), TC_CALCOLA1::ErrorePortata);
    EXPECT_EQ(t.CodiceErrore, 99);
    EXPECT_EQ(t.DiametroNodo, 20);
}

// Polyethylene branches on type C at DPI 7000: a fan coil given 600 l/h takes the 16 mm pipe
// (650), which this type does not take. The flow of 1480.21 l/h moves the manifold to type D,
// the node pipe is sized, and the calculation fails with 1109.
TEST_F(Calcola1, SixteenMillimetrePolyethyleneOnTypeC) {
    impianto.MaterialeDerivazioni = 'P';
    collettore.DatiCollettore.TipoCollettore = 'C';
    collettore.DatiCollettore.Dpi = 7000;
    Derivazione(4).Portata = 600;
    EXPECT_EQ(Calcola(), TC_CALCOLA1::ErroreDiametri);
    EXPECT_EQ(code, 1109);
    EXPECT_EQ(collettore.DatiCollettore.CodiceErrore, 1109);
    EXPECT_EQ(collettore.DatiCollettore.TipoCollettore, 'D');
    EXPECT_EQ(Derivazione(4).Diametro, 16);
    EXPECT_GT(collettore.DatiCollettore.PerditaNodo, 0); // the node pipe was calculated
    EXPECT_FALSE(calcola.ProgettoModificato);

    // On type E the same branches pass the check.
    RiempiCollettoreEsempio(collettore.DatiCollettore, collettore.Derivazioni);
    collettore.DatiCollettore.TipoCollettore = 'E';
    collettore.DatiCollettore.VersoAlimentazione = 'O';
    collettore.DatiCollettore.Dpi = 7000;
    Derivazione(2).Valvola = 1; // E takes no valve 3
    Derivazione(4).Valvola = 1;
    Derivazione(4).Portata = 600;
    EXPECT_EQ(Calcola(), TC_CALCOLA1::Riuscito);
    EXPECT_TRUE(calcola.ProgettoModificato);
}

TEST(Calcola1Valori, MeanTemperatureAndPipeFactors) {
    struct Caso {
        double TM;
        double DT;
        char materiale;
        double TMEDIA;
        double MM;
        double KOR; // √(1 − TMEDIA²/280000), worked out for each TMEDIA
        std::uint8_t materialeDopo;
    };
    // KOR: 24 °C √(1 − 576/280000) = √0.99794286 = 0.9989708990;
    // 15 °C √(1 − 225/280000) = √0.99919643 = 0.9995981335;
    // 50 °C √(1 − 2500/280000) = √0.99107143 = 0.9955257046;
    // 50.01 °C √(1 − 2501.0001/280000) = √0.99106786 = 0.9955239107;
    // 65 °C √(1 − 4225/280000) = √0.98491071 = 0.9924266796.
    const Caso casi[] = {
        {19, 10, 'R', 24, 499.21 - 2.67 * 17, 0.9989708990,
         TC_CALCOLO2::Rame}, // a cooling plant: TM + DT/2
        {20, 10, 'R', 15, 499.21 - 2.67 * 8, 0.9995981335, TC_CALCOLO2::Rame},
        {60, 20, 'R', 50, 384.4, 0.9955257046, TC_CALCOLO2::Rame}, // 499.21 - 2.67 × 43
        {60, 19.98, 'R', 50.01, 238.1 + 1.33 * 109.99, 0.9955239107, TC_CALCOLO2::Rame},
        {70, 10, 'P', 65, 0.965 * 364.45, 0.9924266796, TC_CALCOLO2::Polietilene},
        {70, 10, 'M', 65, 0.965 * 364.45, 0.9924266796, TC_CALCOLO2::Multistrato},
        // Any other letter leaves the current material (steel here) and its factor 1.3.
        {70, 10, 'X', 65, 1.3 * 364.45, 0.9924266796, TC_CALCOLO2::Acciaio},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.TM) + " " + c.materiale);
        TC_CALCOLO2 calcolo2;
        calcolo2.ImpostaMateriale('A');
        DatiImpianto d;
        d.TMandata = c.TM;
        d.SaltoTermico = c.DT;
        d.MaterialeDerivazioni = c.materiale;
        const ValoriCalcolo v = CalcolaValoriCalcolo(d, calcolo2);
        EXPECT_NEAR(v.TMEDIA, c.TMEDIA, 1e-12);
        EXPECT_EQ(d.TMedia, v.TMEDIA);
        EXPECT_EQ(v.COR, 1);
        EXPECT_NEAR(v.MM, c.MM, 1e-9);
        EXPECT_NEAR(v.KOR, c.KOR, 1e-9);
        EXPECT_EQ(calcolo2.MaterialeCorrente(), c.materialeDopo);
    }
}

// The log follows the calculation and changes nothing in it.
TEST_F(Calcola1, LogWritesTheStepsWithoutChangingTheResults) {
    ASSERT_EQ(Calcola(), 0);
    const auto senzaLog = collettore.ComponiRecord();

    AmbienteCalcolo ambiente;
    ambiente.ApriLog();
    RiempiCollettoreEsempio(collettore.DatiCollettore, collettore.Derivazioni);
    ASSERT_EQ(Calcola(), 0);
    EXPECT_EQ(collettore.ComponiRecord(), senzaLog);
    const auto righe = ambiente.RigheLog();

    auto contiene = [&](const std::string& riga) {
        return std::find(righe.begin(), righe.end(), riga) != righe.end();
    };
    ASSERT_FALSE(righe.empty());
    EXPECT_EQ(righe.front(), " VISCOSITA' =   1");
    for (const char* riga : {
             " CALORE_SPECIFICO = 4.186816",
             " Temp. mandata TM =  7.0E+0001 °C",
             " Salto termico DT =  1.0E+0001 K",
             " I_CALC2.TIPO_TUBO = Rame",
             " Temp. media TMEDIA = TM-DT/2 =  7.0E+0001 - 1.0E+0001/ 2 = 65.00",
             "    = 364.450",
             "     = 0.992",
             " Indice scelta Tubo             IT =  0.0E+0000",
             " Diametro min. interno tubo  DI_CT =  10 mm",
             " Tipo collettore                TC = A",
             " Dpi a monte collettore        DPI = 2500.00 mm c.a.",
             "--- TABELLA TUBI RAME -----",
             "    3           10      208",
             "    6           16      650",
             "---------------------------------",
             "  1  1  Locale 1",
             " Potenza derivazione   POTENZA_DE = 2400.00  W",
             " Temp. ambiente                TA = 18.0 °C",
             "            = 206.36 l/h",
             " di derivazione   DI = 10",
             " AA = (LEQ+3+LEQRAD)*MM = variabile di comodo",
             " Incrementa(I_TAB_VALV) =  7",
             " Decrementa(I_TAB_VALV) =  8",
             " Regolazione valvola = 2.0",
             " Ricalcolo        PORTATA_DE = 211.80",
             "Portata Input= 250.00 l/h",
             " DPTOT = DPTOT+sqr(PORTATA_DE/10/Kfancoil) =",
             "    = 17 ; numero di elementi",
             "     = 1360 mm  ; lunghezza corpo scaldante",
             " POTENZA_CT = 10150.00 W       ; potenza collettore",
             " PORTATA_CT = 1002.71 l/h ; portata collettore",
             " Provo con il successivo collettore B",
             " PORTATA_CT < MAX_PORTATA(succ(TC),IT) ",
             " 1002.71 < 1780.00 Quindi  TC = B",
             " CALCOLO \"DI\" TUBO NODO---->COLLETTORE",
             " di nodo-->collettore  DI = 28.00",
             " posizione di taratura = 3.5",
             " somma dp del kvnodo",
         })
        EXPECT_TRUE(contiene(riga)) << riga;
    EXPECT_EQ(righe.back(), "           = 3028.38 mm.c.a.");
}
