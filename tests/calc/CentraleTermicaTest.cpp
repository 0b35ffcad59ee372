// The boiler room: volume change of water, expansion vessel and its class, the safety-valve
// check with its two boxes, and the whole calculation over a small plant.
#include "calc/CentraleTermica.h"
#include "ReteEsempio.h"
#include "calc/Calcolo2.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "platform/Messaggi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The pipe tables as the only global the checks read; any box not expected fails.
class Centrale : public ::testing::Test {
protected:
    Centrale() : prima_(Calcolo2) { Calcolo2 = &calcolo2_; }
    ~Centrale() override { Calcolo2 = prima_; }
    platform::ScriptedMessages messaggi{[](const std::string& m) { ADD_FAILURE() << m; }};
    DatiImpianto d;

private:
    TC_CALCOLO2 calcolo2_;
    TC_CALCOLO2* prima_;
};

const std::string kNonDisponibile = "Una valvola di sicurezza con la pressione di taratura\r"
                                    "richiesta non è disponibile.\r\r"
                                    "TARATURA (bar) DEI MODELLI DISPONIBILI\r"
                                    "2.25\r2.50\r2.70\r3.00\r3.50\r4.00\r4.50\r5.00\r5.40";

std::string Taratura(const char* pressione) {
    return std::string("Impostare la Pressione di taratura della valvola di sicurezza\r"
                       "al valore di ") +
           pressione + " bar\rper compatibilità con il bollo del vaso standard scelto.";
}

} // namespace

TEST(VariazioneVolume, RisesToAbout1PercentAt45DegreesThenSteps) {
    EXPECT_EQ(VariazioneVolume(4), 0);
    EXPECT_EQ(VariazioneVolume(-10), 0);
    EXPECT_NEAR(VariazioneVolume(45), 0.0101066, 0.0000005);
    EXPECT_NEAR(VariazioneVolume(20), 0.00177, 0.000001);
    EXPECT_EQ(VariazioneVolume(45.01), 0.035);
    EXPECT_EQ(VariazioneVolume(65), 0.035);
}

// 70/10 °C: mean 65, V = 0.035. A = 100 l, P = 3 bar, H = 10 m:
// 0.035 × (100 + 5) × (3 + 1) / (3 - 1) = 7.35 l.
TEST_F(Centrale, TheVesselFollowsTheWaterAndThePressures) {
    d.TMandata = 70;
    d.SaltoTermico = 10;
    d.AcquaTotale = 100;
    d.AltezzaIdrostatica = 10;
    d.PressioneValvola = 3;
    EXPECT_NEAR(VolumeVaso(d), 7.35, 1e-12);
    EXPECT_EQ(d.CodiceErrore, 0);
    d.PressioneValvola = 0;
    EXPECT_EQ(VolumeVaso(d), 0);
    EXPECT_EQ(d.CodiceErrore, ErroreCentralePressione);
    d.CodiceErrore = 0;
    d.PressioneValvola = 2.5;
    d.AltezzaIdrostatica = 30;
    EXPECT_EQ(VolumeVaso(d), 0);
    EXPECT_EQ(d.CodiceErrore, ErroreCentraleAltezza);
}

// Two more plants worked by hand, (A + 5 % A) × V × (P + 1) / (P − H/10):
// 45/10 °C: mean 40, V = v(40) − 1 from the polynomial = 1.00781999 − 1 = 0.00782;
//   A = 850 l, P = 4.5 bar, H = 18 m: 0.00782 × 892.5 × 5.5 / 2.7 = 14.2172 l.
// 80/20 °C: mean 70 > 45, V = 0.035; A = 600 l, P = 2.5 bar, H = 5 m:
//   0.035 × 630 × 3.5 / 2.0 = 38.5875 l.
TEST_F(Centrale, TheVesselOfTwoMorePlantsWorkedByHand) {
    const struct {
        double TM, DT, A, P, H, vaso;
    } casi[] = {{45, 10, 850, 4.5, 18, 14.2172}, {80, 20, 600, 2.5, 5, 38.5875}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.TM);
        d.TMandata = c.TM;
        d.SaltoTermico = c.DT;
        d.AcquaTotale = c.A;
        d.PressioneValvola = c.P;
        d.AltezzaIdrostatica = c.H;
        d.CodiceErrore = 0;
        EXPECT_NEAR(VolumeVaso(d), c.vaso, 0.00005);
        EXPECT_EQ(d.CodiceErrore, 0);
    }
}

// Classes by volume (4, 8, 12, 18, 24, 35, 50, 80, ... 300 l); above 300 l the rest after the
// vessels of 300 l counts, none left being class 13.
TEST(ClasseVasoVerifica, LargeVolumesAreSplitIntoVesselsOf300Litres) {
    const struct {
        double volume;
        int classe;
    } casi[] = {{0, 1},  {4.4, 1},  {4.6, 2},  {7.35, 2}, {35, 6},   {40, 7},
                {50, 7}, {50.6, 8}, {300, 13}, {301, 1},  {600, 13}, {650, 7}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(ClasseVasoVerifica(c.volume), c.classe);
    }
}

TEST_F(Centrale, TheSetPressureIsCheckedAgainstTheVesselAndTheModels) {
    const struct {
        double vaso, P;
        std::uint16_t codice;
        std::string box; // empty: none
    } casi[] = {
        {7.35, 3.0, 0, ""}, // class 2, limit 5.4, in table
        {7.35, 6.0, ErroreValvolaSicurezzaTaratura, Taratura(" 5.40")}, // 6.0 above the limit
        {7.35, 2.6, ErroreValvolaSicurezzaTaratura, Taratura(" 2.50")},
        {40, 4.0, ErroreValvolaSicurezzaTaratura, Taratura(" 3.50")}, // class 7, limit 3.5
        {40, 3.5, 0, ""},
        {650, 4.0, ErroreValvolaSicurezzaTaratura, Taratura(" 3.50")}, // rest 50 l, class 7
        {600, 5.4, 0, ""},                                             // class 13, limit 5.4
        {7.35, 6.5, ErroreValvolaSicurezzaModello, kNonDisponibile},
        {7.35, 2.0, ErroreValvolaSicurezzaModello, kNonDisponibile},
        {7.35, 0, ErroreValvolaSicurezzaModello, kNonDisponibile},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.vaso) + " l, " + std::to_string(c.P) + " bar");
        if (!c.box.empty()) messaggi.Expect(c.box);
        d.CodiceErrore = 0;
        d.VolVaso = c.vaso;
        d.PressioneValvola = c.P;
        VerificaValvolaSicurezza(d);
        EXPECT_EQ(d.CodiceErrore, c.codice);
        EXPECT_EQ(messaggi.Pending(), 0u);
    }
}

TEST(PotenzaNetta, RaisesTheLoadByTheIncrease) {
    DatiImpianto d;
    d.PotCollettori = 10000;
    d.UltFabbisogni = 2000;
    d.Aumento = 15;
    EXPECT_NEAR(PotenzaNetta(d), 13800, 1e-9);
}

namespace {
// A lone manifold of 600 l/h at the root: main pipe DI 19, DPPRINCIPALE = 10 × 364.45 ×
// 600^1.79 / 19^4.83 = 10 × 364.45 × 93,948.7 / 1,500,997 = 228.11 mm c.a.
class CentraleImpianto : public ReteEsempio {
protected:
    void SetUp() override {
        ReteEsempio::SetUp();
        Componente(Radice(), 'A', 600, 1200);
        Schema->Rinumera();
        DatiImpianto& d = Impianto->DatiImpianto;
        d.DpPrincipale = d.PortataElettropompa = d.PrevalenzaElettropompa = -1;
    }
    const double dpPrincipale = 228.11;
};
} // namespace

// The box about the set pressure is an advice: the main-pipe drop, the pump and the network
// are still calculated, and the plant's error is "i" 180.
TEST_F(CentraleImpianto, TheSafetyValveAdviceLeavesNothingStale) {
    DatiImpianto& d = Impianto->DatiImpianto;
    d.PressioneValvola = 2.6;
    messaggi.Expect(Taratura(" 2.50"));
    CalcolaRete();
    EXPECT_EQ(d.CodiceErrore, ErroreValvolaSicurezzaTaratura);
    EXPECT_EQ(d.TipoErrore, 'i');
    EXPECT_EQ(d.NumeroErrore, "180");
    EXPECT_EQ(d.DIPrincipale, 19);
    EXPECT_NEAR(d.DpPrincipale, dpPrincipale, 0.005);
    EXPECT_DOUBLE_EQ(d.PortataElettropompa, 0.6);
    EXPECT_NEAR(d.PrevalenzaElettropompa, (dpPrincipale + 1200) / 1000, 5e-6);
}

// P = 0: the vessel gives 162, then the box of the models replaces it with 181.
TEST_F(CentraleImpianto, NoSetPressureEndsWithNoModel) {
    DatiImpianto& d = Impianto->DatiImpianto;
    d.PressioneValvola = 0;
    messaggi.Expect(kNonDisponibile);
    bool totali = true;
    CalcolaCentrale(totali);
    EXPECT_EQ(d.CodiceErrore, ErroreValvolaSicurezzaModello);
    EXPECT_EQ(d.VolVaso, 0);
    EXPECT_NEAR(d.DpPrincipale, dpPrincipale, 0.005);
}

// No main pipe large enough (20000 + 600 l/h on copper): the pipe error stays the plant's code
// although the valve box still comes after it; no drop is computed for a pipe of 0 mm.
TEST_F(CentraleImpianto, APipeErrorIsNotMaskedByTheValveAdvice) {
    DatiImpianto& d = Impianto->DatiImpianto;
    d.UltPortata = 20000;
    d.PressioneValvola = 2.6;
    messaggi.Expect(Taratura(" 2.50"));
    bool totali = true;
    CalcolaCentrale(totali);
    EXPECT_EQ(d.CodiceErrore, TC_CALCOLO2::ErroreTuboInsufficiente);
    EXPECT_EQ(d.DIPrincipale, 0);
    EXPECT_EQ(d.DpPrincipale, -1);
    EXPECT_TRUE(totali);
}

// A negative main-pipe length is refused before it gives a negative water content.
TEST_F(CentraleImpianto, ANegativeMainPipeLengthIsRefused) {
    DatiImpianto& d = Impianto->DatiImpianto;
    d.LeqPrincipale = -3;
    d.AcquaTotale = 77;
    bool totali = true;
    CalcolaCentrale(totali);
    EXPECT_EQ(d.CodiceErrore, ErroreCentraleLeq);
    EXPECT_EQ(d.AcquaTotale, 77);
    EXPECT_GE(d.AcquaTubi, 0);
    EXPECT_EQ(d.DpPrincipale, -1);
}

namespace {
class CentraleVuota : public ReteEsempio {};
} // namespace

// No manifolds, no further flow: all totals 0, the copper main pipe at its starting size of
// 12 mm with no drop; the pump head is the further losses.
TEST_F(CentraleVuota, APlantWithoutManifoldsHasZeroTotals) {
    DatiImpianto& d = Impianto->DatiImpianto;
    d.UltPerdite = 250;
    Schema->Rinumera();
    bool totali = true;
    CalcolaCentrale(totali);
    EXPECT_FALSE(totali);
    EXPECT_EQ(d.CodiceErrore, 0);
    EXPECT_EQ(d.PotCollettori, 0);
    EXPECT_EQ(d.PortataComplessiva, 0);
    EXPECT_EQ(d.AcquaCorpi, 0);
    EXPECT_EQ(d.DIPrincipale, 12);
    EXPECT_EQ(d.DpPrincipale, 0);
    EXPECT_EQ(d.PortataElettropompa, 0);
    EXPECT_DOUBLE_EQ(d.PrevalenzaElettropompa, 0.25);
    // The main pipe's water alone: π × 0.012² / 4 × 10 m³ = 1.131 l.
    EXPECT_NEAR(d.AcquaTotale, 1.131, 0.0005);
}
