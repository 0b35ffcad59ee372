#include "calc/CalcolaAnello.h"

#include "CollettoreAnelloEsempio.h"
#include "CollettoreEsempio.h"
#include "calc/Calcolo2.h"
#include "calc/CalcoloCollettore.h"
#include "calc/DimensionaAnello.h"
#include "model/ColAnello.h"
#include "model/CorpoCS.h"
#include "model/Impianto.h"
#include "platform/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// The ring manifolds of CollettoreAnelloEsempio.h over the shipped archives, calculated with
// explicit inputs.
class CalcolaAnello : public ::testing::Test {
protected:
    void SetUp() override {
        ScriviArchiviSpediti(dir.path());
        ImpiantoEsempio(impianto);
        FormaColAnello(collettore, {3, 2});
        RiempiColAnelloEsempio(collettore);
    }
    std::int16_t Calcola() {
        return calcola.Calcola(collettore, impianto, archivio, calcolo2, code);
    }
    RecAnello& Anello(std::size_t a) { return collettore.Anelli.at(a); }
    DerivazioneAnello& Corpo(std::size_t a, std::size_t i) {
        return collettore.Derivazioni.at(a).at(i);
    }

    TempDir dir;
    TC_CORPO_CS archivio{dir.path()};
    TC_ColAnello collettore;
    DatiImpianto impianto;
    TC_CALCOLO2 calcolo2;
    TC_CALCOLA_ANE calcola;
    std::int16_t code = -1;
};

// A ring manifold of the given type and supply direction with rings of one emitter each.
TC_ColAnello Configurazione(char tipo, char verso, int anelli) {
    TC_ColAnello c;
    FormaColAnello(c, {1});
    for (int a = 1; a < anelli; ++a) {
        RecAnello r = c.Anelli.front();
        r.NumeroAnello = static_cast<std::uint8_t>(a + 1);
        c.Anelli.push_back(r);
        c.Derivazioni[static_cast<std::size_t>(a)].resize(1);
    }
    c.DatiColAnello.TipoCollettore = tipo;
    c.DatiColAnello.VersoAlimentazione = verso;
    return c;
}

} // namespace

// The working is in CollettoreAnelloEsempio.h.
TEST_F(CalcolaAnello, ManifoldOfTwoRingsIsSizedRingByRing) {
    collettore.DatiColAnello.CodiceErrore = 55;
    Anello(0).CodiceErrore = 7;
    ASSERT_EQ(Calcola(), TC_CALCOLA_ANE::Riuscito);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(calcola.ProgettoModificato);
    EXPECT_EQ(impianto.TMedia, 65);

    for (std::size_t a = 0; a < 2; ++a) {
        SCOPED_TRACE("anello " + std::to_string(a + 1));
        const RisultatoAnello& r = kRisultatiAnelli[a];
        const RecAnello& anello = Anello(a);
        EXPECT_EQ(anello.CodiceErrore, 0);
        EXPECT_EQ(anello.Diametro, r.DI);
        EXPECT_EQ(anello.Taratura, r.taratura);
        EXPECT_NEAR(anello.Portata, r.portata, 0.005);
        EXPECT_NEAR(anello.PerditaTubo, r.perditaTubo, 0.005);
        EXPECT_NEAR(anello.PerditaValvole, r.perditaValvole, 0.005);
        EXPECT_NEAR(anello.PerditaTotale, r.perditaTotale, 0.005);
        EXPECT_NEAR(anello.SaltoTermicoEffettivo, r.DTE, 0.005);
    }
    EXPECT_EQ(Anello(0).Potenza, 3100);
    EXPECT_EQ(Anello(1).Potenza, 1200);
    VerificaCorpi(collettore.Derivazioni[0], kCorpiAnello1);
    VerificaCorpi(collettore.Derivazioni[1], kCorpiAnello2);

    // The emitter data came from the archive, the kind letter upper-cased.
    EXPECT_EQ(Corpo(0, 1).CodiceCorpo, "P010");
    EXPECT_EQ(Corpo(0, 1).TipoCorpo, 1);
    EXPECT_EQ(Corpo(0, 1).QnCorpo, 915);
    EXPECT_EQ(Corpo(1, 1).TipoCorpo, 0);
    EXPECT_EQ(Corpo(1, 1).SpessoreElemento, 45);
    EXPECT_EQ(Corpo(1, 1).EsponenteCorpo, 1.27);

    const ::DatiColAnello& t = collettore.DatiColAnello;
    EXPECT_EQ(t.CodiceErrore, 0);
    EXPECT_EQ(t.TipoCollettore, 'C');
    EXPECT_EQ(t.Potenza, kPotenzaAnelli);
    EXPECT_NEAR(t.Portata, kPortataAnelli, 0.005);
    EXPECT_EQ(t.DiametroNodo, kDiametroNodoAnelli);
    EXPECT_NEAR(t.PerditaNodo, kPerditaNodoAnelli, 0.005);
    EXPECT_EQ(t.TaraturaZona, "1.5");
}

// The working is in CollettoreAnelloEsempio.h: the water cools by 2.83 K at each emitter,
// which takes half the ring flow.
TEST_F(CalcolaAnello, TemperatureFallsAlongARingOfThreeEmitters) {
    FormaColAnello(collettore, {3});
    RiempiAnelloTreCorpi(collettore);
    ASSERT_EQ(Calcola(), TC_CALCOLA_ANE::Riuscito);
    const RecAnello& a = Anello(0);
    EXPECT_EQ(a.CodiceErrore, 0);
    EXPECT_EQ(a.Flag, RecAnello::FlagPortataForzata);
    EXPECT_EQ(a.Diametro, 14);
    EXPECT_EQ(a.Taratura, " A ");
    EXPECT_NEAR(a.Portata, 303.57, 0.005);
    EXPECT_NEAR(a.PerditaTubo, 633.18, 0.005);
    EXPECT_NEAR(a.PerditaValvole, 866.61, 0.005);
    EXPECT_NEAR(a.PerditaTotale, 1499.79, 0.005);
    EXPECT_NEAR(a.SaltoTermicoEffettivo, 8.50, 0.005);
    VerificaCorpi(collettore.Derivazioni[0], kCorpiTreCorpi);
    // Each step of the cascade is one emitter's load over the ring flow's heat per kelvin.
    const auto& corpi = collettore.Derivazioni[0];
    const double salto = 1000 / (a.Portata * 4.187 / 3.6);
    EXPECT_NEAR(corpi[0].TemperaturaIngresso - corpi[1].TemperaturaIngresso, salto, 1e-9);
    EXPECT_NEAR(corpi[1].TemperaturaIngresso - corpi[2].TemperaturaIngresso, salto, 1e-9);

    const ::DatiColAnello& t = collettore.DatiColAnello;
    EXPECT_EQ(t.TipoCollettore, 'G');
    EXPECT_NEAR(t.Portata, 303.57, 0.005);
    EXPECT_EQ(t.DiametroNodo, 12);
    EXPECT_NEAR(t.PerditaNodo, 1934.05, 0.005);
}

TEST(CalcolaAnelloConfigurazione, RulesInTheirOrder) {
    struct Caso {
        const char* nome;
        TC_ColAnello collettore;
        std::int16_t codice; // 0: passes
    };
    const Caso casi[] = {
        {"G, one ring", Configurazione('G', 'A', 1), 0},
        {"G, two rings", Configurazione('G', 'A', 2), 1403},
        {"C, one ring", Configurazione('C', 'A', 1), 1402},
        {"C, two rings", Configurazione('C', 'B', 2), 0},
        {"D, nine rings", Configurazione('D', 'O', 9), 0},
        {"A", Configurazione('A', 'A', 2), 1400},
        {"H", Configurazione('H', 'A', 2), 1400},
        {"no type", Configurazione('\0', 'A', 2), 1400},
        {"E from above", Configurazione('E', 'A', 2), 1401},
        {"F horizontal, one ring", Configurazione('F', 'O', 1), 1402},
        {"E horizontal before one ring", Configurazione('E', 'B', 1), 1401},
        {"F horizontal", Configurazione('F', 'O', 3), 0},
    };
    const TC_CALCOLA_ANE calcola;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::int16_t code = 0;
        EXPECT_EQ(calcola.VerificaConfigurazioneAnelli(c.collettore, code), c.codice == 0);
        EXPECT_EQ(code, c.codice);
    }
}

TEST_F(CalcolaAnello, AvailablePressureAndTemperatureDropBoundTheCalculation) {
    for (double dpi : {300.0, 15000.0, 299.99, 15000.5}) {
        SCOPED_TRACE(dpi);
        RiempiColAnelloEsempio(collettore);
        collettore.DatiColAnello.Dpi = dpi;
        collettore.DatiColAnello.Portata = 123;
        const std::int16_t risultato = Calcola();
        if (dpi < 300 || dpi > 15000) {
            EXPECT_EQ(risultato, TC_CALCOLA_ANE::ErroreDati);
            EXPECT_EQ(code, 1451);
            EXPECT_EQ(collettore.DatiColAnello.CodiceErrore, 1451);
            EXPECT_EQ(collettore.DatiColAnello.Portata, 123); // nothing calculated
        } else {
            EXPECT_NE(code, 1451);
            EXPECT_NE(collettore.DatiColAnello.Portata, 123);
        }
    }

    // A design temperature drop of 0 would divide every ring flow by zero.
    RiempiColAnelloEsempio(collettore);
    impianto.SaltoTermico = 0;
    impianto.TMedia = 11;
    Anello(0).Portata = 0;
    EXPECT_EQ(Calcola(), TC_CALCOLA_ANE::ErroreDati);
    EXPECT_EQ(code, ErroreSaltoTermico);
    EXPECT_EQ(collettore.DatiColAnello.CodiceErrore, 1460);
    EXPECT_EQ(impianto.TMedia, 11);
    EXPECT_EQ(Anello(0).Portata, 0);
    EXPECT_FALSE(calcola.ProgettoModificato);
}

TEST_F(CalcolaAnello, MissingEmitterGivesItsRingAndPosition) {
    FormaColAnello(collettore, {3, 2, 2});
    RiempiColAnelloEsempio(collettore);
    collettore.Derivazioni[2] = collettore.Derivazioni[1];
    Corpo(2, 1).CodiceCorpo = "E999";
    Corpo(2, 1).CodiceErrore = 5;
    EXPECT_EQ(Calcola(), 10302);
    EXPECT_EQ(code, 10302);
    EXPECT_EQ(collettore.DatiColAnello.CodiceErrore, 10302);
    EXPECT_EQ(Corpo(2, 1).CodiceErrore, 5); // its own code is not set
    EXPECT_EQ(Corpo(0, 0).QnCorpo, 121);    // loaded
    EXPECT_EQ(Corpo(2, 0).QnCorpo, 460);
    EXPECT_EQ(Anello(0).Portata, 0); // nothing sized
    EXPECT_FALSE(calcola.ProgettoModificato);

    std::uint8_t derivazione = 0;
    std::uint8_t anello = 0;
    Corpo(2, 1).CodiceCorpo = "E010";
    Corpo(0, 2).CodiceCorpo = "X001";
    EXPECT_FALSE(calcola.LeggiCorpiScaldanti(collettore, archivio, derivazione, anello));
    EXPECT_EQ(anello, 1);
    EXPECT_EQ(derivazione, 3);
    Corpo(0, 2).CodiceCorpo = "E003";
    EXPECT_TRUE(calcola.LeggiCorpiScaldanti(collettore, archivio, derivazione, anello));
}

// Ring 1 takes a fan coil at its second emitter and is abandoned there; ring 2 is sized as in
// the example and alone makes the manifold's power and flow: 1200 W, 144.19 l/h.
TEST_F(CalcolaAnello, FailingRingLeavesItsCodeAndTheNextRingIsSized) {
    Corpo(0, 1).CodiceCorpo = "V002";
    Anello(0).CodiceErrore = 7;
    Corpo(0, 2).CodiceErrore = 9;
    collettore.DatiColAnello.PerditaNodo = 777;
    EXPECT_EQ(Calcola(), TC_CALCOLA_ANE::ErroreDati);
    EXPECT_EQ(code, 20000);
    EXPECT_EQ(collettore.DatiColAnello.CodiceErrore, 20000);
    EXPECT_EQ(Corpo(0, 1).CodiceErrore, DimensionaAnello::ErroreFanCoil);
    EXPECT_EQ(Anello(0).CodiceErrore, 7);   // a first-pass failure leaves the ring's code
    EXPECT_EQ(Corpo(0, 2).CodiceErrore, 9); // not reached
    EXPECT_EQ(Anello(0).Potenza, 1200);     // the load summed before the failure

    EXPECT_EQ(Anello(1).CodiceErrore, 0);
    EXPECT_NEAR(Anello(1).Portata, 144.19, 0.005);
    VerificaCorpi(collettore.Derivazioni[1], kCorpiAnello2);
    EXPECT_EQ(collettore.DatiColAnello.Potenza, 1200);
    EXPECT_NEAR(collettore.DatiColAnello.Portata, 144.19, 0.005);
    EXPECT_EQ(collettore.DatiColAnello.PerditaNodo, 777); // the node pipe is not reached
    EXPECT_FALSE(calcola.ProgettoModificato);

    // A failure along the ring, after the ring itself is sized, leaves 213 on the ring:
    // E010 (49 W per section) taking 2500 W needs more than 40 sections.
    RiempiColAnelloEsempio(collettore);
    Corpo(1, 1).Potenza = 2500;
    EXPECT_EQ(Calcola(), TC_CALCOLA_ANE::ErroreDati);
    EXPECT_EQ(Anello(0).CodiceErrore, 0);
    EXPECT_EQ(Anello(1).CodiceErrore, DimensionaAnello::ErroreAnelloIncompleto);
    EXPECT_EQ(Corpo(1, 1).CodiceErrore, 253);
    EXPECT_EQ(Corpo(1, 1).Elementi, 0);
    EXPECT_EQ(Corpo(1, 0).CodiceErrore, 0);
    EXPECT_EQ(collettore.DatiColAnello.Potenza, 3100);
}

// Both rings given 600 l/h: after the rebalancing the manifold carries more than the 930 l/h
// of type C and no more than the 1780 of type D, and becomes type D.
TEST_F(CalcolaAnello, FlowAboveTheLimitMovesToTheNextSize) {
    for (RecAnello& a : collettore.Anelli) {
        a.Flag = RecAnello::FlagPortataForzata;
        a.Portata = 600;
    }
    collettore.DatiColAnello.Dpi = 15000;
    ASSERT_EQ(Calcola(), TC_CALCOLA_ANE::Riuscito);
    const ::DatiColAnello& t = collettore.DatiColAnello;
    EXPECT_EQ(t.TipoCollettore, 'D');
    EXPECT_GT(t.Portata, 930);
    EXPECT_LE(t.Portata, 1780);
    EXPECT_EQ(t.Portata, Anello(0).Portata + Anello(1).Portata);
}
