// The recalculation drivers on whole plants: every manifold calculated from its record with
// the shipped archives, then the network, with results checked by hand at a few points.
#include "calc/Ricalcola.h"
#include "CollettoreAnelloEsempio.h"
#include "ReteEsempio.h"
#include "calc/CalcolaRete.h"
#include "calc/Parziali.h"
#include "model/ColAnello.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A branch with the load, room and circuit data the user gives.
void Derivazione(DerivazioneCollettore& d, const char* codice, std::uint8_t valvola, double LEQ,
                 double potenza) {
    d.CodiceCorpo = codice;
    d.Valvola = valvola;
    d.Lunghezza = LEQ;
    d.TemperaturaAmbiente = 20;
    d.Potenza = potenza;
}

// The manifolds of CalcoloCollettoriImpiantoTest.cpp on a riser N1 → N2 (10 m) carrying
// manifold 1 (the example of CollettoreEsempio.h) and a riser N2 → N3 (6 m) carrying
// manifold 2 (type G, one panel) and manifold 3 (type C, two sectional radiators). Their
// results worked there: flow 1002.71, 93.76, 244.21 l/h; node-circuit drop 3028.38, 1553.00,
// 2252.24 mm; balancing-valve kinds 4 (B), 0 (G), 3 (C).
class ImpiantoDueTubi : public ReteEsempio {
protected:
    void SetUp() override {
        ReteEsempio::SetUp();
        N2 = &Tronco(Radice(), 10);
        M1 = &Manifold(*N2, [](::DatiCollettore& t, std::vector<DerivazioneCollettore>& d) {
            RiempiCollettoreEsempio(t, d);
        });
        N3 = &Tronco(*N2, 6);
        M2 = &Manifold(*N3, [](::DatiCollettore& t, std::vector<DerivazioneCollettore>& d) {
            t.TipoCollettore = 'G';
            t.VersoAlimentazione = 'A';
            t.Dpi = 1500;
            t.MaterialeNodo = 'R';
            t.ValvolaNodo = 0;
            t.LeqNodo = 3;
            t.KvAggiuntivo = 0;
            Derivazione(d[0], "P004", 1, 5, 600);
        });
        M3 = &Manifold(*N3, [](::DatiCollettore& t, std::vector<DerivazioneCollettore>& d) {
            t.TipoCollettore = 'C';
            t.VersoAlimentazione = 'B';
            t.Dpi = 1800;
            t.MaterialeNodo = 'R';
            t.ValvolaNodo = 81;
            t.LeqNodo = 4;
            t.KvAggiuntivo = 0;
            d.resize(2);
            d[1] = d[0];
            Derivazione(d[0], "E010", 2, 7, 900);
            Derivazione(d[1], "E025", 3, 9, 1200);
        });
        Schema->Rinumera();
    }

    using Riempi = std::function<void(::DatiCollettore&, std::vector<DerivazioneCollettore>&)>;
    ComponenteSchema& Manifold(NodoSchema& nodo, const Riempi& riempi) {
        ComponenteSchema& c = costruttore->Componente(nodo);
        Collettore->NuovoCollettore(static_cast<std::uint16_t>(c.Numero),
                                    static_cast<std::int16_t>(nodo.Numero), 1);
        riempi(Collettore->DatiCollettore, Collettore->Derivazioni);
        c.RecordCollettore = Collettore->NuovoRecord();
        return c;
    }

    ::DatiCollettore Testata(const ComponenteSchema& c) {
        Collettore->Leggi(c.RecordCollettore);
        return Collettore->DatiCollettore;
    }

    NodoSchema* N2 = nullptr;
    NodoSchema* N3 = nullptr;
    ComponenteSchema* M1 = nullptr;
    ComponenteSchema* M2 = nullptr;
    ComponenteSchema* M3 = nullptr;
};

} // namespace

// T1 carries 93.76 + 244.21 = 337.97 l/h: copper 12 (330) is too small, DI 14 (470);
//   DP1 = 7 × 364.45 × 337.97^1.79 / 14^4.83 = 249.82.
// T0 carries 1002.71 + 337.97 = 1340.68 l/h: DI 25 (2000); DP0 = 11 × ... / 25^4.83 = 281.12.
// Main pipe 1340.68 l/h, DI 25, 10 m: DPPRINCIPALE 255.56.
// Totals: M1 = 255.56 + 281.12 + 3028.38 = 3565.06 (disadvantaged); M2 = 255.56 + 281.12 +
//   249.82 + 1553.00 = 2339.51; M3 = 3038.75.
// DPCOLSFAV = 3565.06 - 255.56 = 3309.50; head 3.5651 m; pump 1.34068 m³/h.
// M2 (type G): excess 1225.56, Kv = 9.376 / sqrt(1225.56 / 0.992427) = 0.2668, no valve:
//   0 turns. M3: excess 526.32, Kv = 24.421 / sqrt(526.32 / 0.992427) = 1.0604, kind 3
//   between 0.757 (1.0) and 1.19 (1.5): 1.3504 turns.
TEST_F(ImpiantoDueTubi, RicalcolaTuttoCalculatesTheWholePlant) {
    LogParziali->Attiva();
    EXPECT_EQ(RicalcolaTutto(), 0);
    EXPECT_TRUE(LogParziali->Attivo()); // suspended while it ran, then restored
    EXPECT_EQ(CalcoloDerivazioni, nullptr);

    EXPECT_EQ(Testata(*M1).CodiceErrore, 0);
    EXPECT_NEAR(Testata(*M1).PerditaNodo, kPerditaNodoEsempio, 0.005);
    const RecTronco t1 = LeggiTronco(*N2->Rami[0]);
    const RecTronco t0 = LeggiTronco(*Radice().Rami[0]);
    EXPECT_NEAR(t1.PortataTronco, 337.97, 0.01);
    EXPECT_EQ(t1.DITronco, 14);
    EXPECT_NEAR(t1.DpTronco, 249.82, 0.02);
    EXPECT_NEAR(t0.PortataTronco, 1340.68, 0.01);
    EXPECT_EQ(t0.DITronco, 25);
    EXPECT_NEAR(t0.DpTronco, 281.12, 0.02);

    const DatiImpianto d = PiantaSalvata();
    EXPECT_TRUE(SenzaErrore(d));
    EXPECT_EQ(d.CodiceErrore, 0);
    EXPECT_EQ(d.PotCollettori, 10150 + 600 + 2100);
    EXPECT_NEAR(d.PortataComplessiva, 1340.68, 0.01);
    EXPECT_NEAR(d.PortataElettropompa, 1.34068, 0.00001);
    EXPECT_NEAR(d.DpPrincipale, 255.56, 0.02);
    EXPECT_NEAR(d.DpColSfav, 3309.50, 0.05);
    EXPECT_NEAR(d.PrevalenzaElettropompa, 3.56506, 0.0001);

    EXPECT_DOUBLE_EQ(M1->PortataPreregolazione, 4.0);
    EXPECT_NEAR(M1->PerditaTotale, kPerditaNodoEsempio, 0.005);
    EXPECT_NEAR(M2->PerditaCircuito, 1225.56, 0.05);
    EXPECT_NEAR(M2->KvRichiesto, 0.2668, 0.0001);
    EXPECT_EQ(M2->PortataPreregolazione, 0);
    EXPECT_EQ(M2->TipoValvola, 0);
    EXPECT_NEAR(M3->PerditaCircuito, 526.32, 0.05);
    EXPECT_NEAR(M3->KvRichiesto, 1.0604, 0.0001);
    EXPECT_NEAR(M3->PortataPreregolazione, 1.3504, 0.0002);
    EXPECT_EQ(M3->TipoValvola, 3);
}

// With automatic balancing the node valves become balancing valves: 61 → 91, 0 → 90, 81 → 91.
TEST_F(ImpiantoDueTubi, AutomaticBalancingTurnsTheNodeValvesIntoBalancingValves) {
    Impianto->DatiImpianto.Bilanciamento = 1;
    RicalcolaTutto();
    EXPECT_EQ(Testata(*M1).ValvolaNodo, 91);
    EXPECT_EQ(Testata(*M2).ValvolaNodo, 90);
    EXPECT_EQ(Testata(*M3).ValvolaNodo, 91);
}

// Manifolds 2 and 3 without their available pressure fail (DPI below 300): only the first in
// node-list order is recorded, the network is not calculated (the runs keep their flow of 0)
// and the plant record is written.
TEST_F(ImpiantoDueTubi, FailingManifoldsSkipTheNetwork) {
    for (ComponenteSchema* c : {M2, M3}) {
        Collettore->Leggi(c->RecordCollettore);
        Collettore->DatiCollettore.Dpi = 100;
        Collettore->Scrivi(c->RecordCollettore);
    }
    EXPECT_EQ(CalcolaCollettori(), 1);
    AzzeraErroreSegnala(Impianto->DatiImpianto);
    RicalcolaTutto();
    EXPECT_NE(Testata(*M2).CodiceErrore, 0);
    EXPECT_NE(Testata(*M3).CodiceErrore, 0);
    const DatiImpianto d = PiantaSalvata();
    EXPECT_EQ(d.TipoErrore, 'C');
    EXPECT_EQ(d.NumeroErrore, std::to_string(M2->Numero));
    EXPECT_EQ(LeggiTronco(*Radice().Rami[0]).PortataTronco, 0);
}

// 10 per cent on every manifold: every branch power × 1.1, each manifold recalculated and
// stored, then the network (the runs carry flow).
TEST_F(ImpiantoDueTubi, RicalcolaAumentoPotenzaRaisesEveryManifold) {
    EXPECT_EQ(RicalcolaAumentoPotenza(false, 10), 0);
    EXPECT_FALSE(LogParziali->Attivo());
    Collettore->Leggi(M3->RecordCollettore);
    EXPECT_NEAR(Collettore->Derivazioni[0].Potenza, 990, 1e-9);
    EXPECT_NEAR(Collettore->Derivazioni[1].Potenza, 1320, 1e-9);
    EXPECT_EQ(Collettore->DatiCollettore.CodiceErrore, 0);
    EXPECT_NEAR(PiantaSalvata().PotCollettori, (10150 + 600 + 2100) * 1.1, 1e-6);
    EXPECT_GT(LeggiTronco(*Radice().Rami[0]).PortataTronco, 1340.68);
}

// The single manifold on the page: raised and stored at the selected component's record.
TEST_F(ImpiantoDueTubi, RicalcolaAumentoPotenzaOnTheShownManifold) {
    Collettore->Leggi(M2->RecordCollettore);
    Schema->Seleziona(false, N3, 1, 0);
    RicalcolaAumentoPotenza(true, 50);
    EXPECT_NEAR(Testata(*M2).Potenza, 900, 1e-9);
    EXPECT_EQ(Testata(*M3).Potenza, 0); // never calculated
}

// A manifold that fails under the increase leaves the network alone and is recorded, as in
// the whole recalculation.
TEST_F(ImpiantoDueTubi, RicalcolaAumentoPotenzaStopsOnAFailedManifold) {
    Collettore->Leggi(M1->RecordCollettore);
    Collettore->DatiCollettore.Dpi = 100;
    Collettore->Scrivi(M1->RecordCollettore);
    RicalcolaAumentoPotenza(false, 10);
    EXPECT_NE(Testata(*M1).CodiceErrore, 0);
    const DatiImpianto d = PiantaSalvata();
    EXPECT_EQ(d.TipoErrore, 'C');
    EXPECT_EQ(d.NumeroErrore, std::to_string(M1->Numero));
    EXPECT_EQ(LeggiTronco(*Radice().Rami[0]).PortataTronco, 0);
}

TEST(ValvolaNodoConBilanciamento, EveryCodeBecomesABalancingValve) {
    const struct {
        std::uint8_t da, a;
    } casi[] = {{0, 90},  {60, 90}, {70, 90}, {80, 90}, {90, 90}, {61, 91},
                {71, 91}, {81, 91}, {91, 91}, {5, 91},  {255, 91}};
    for (const auto& c : casi) {
        std::uint8_t codice = c.da;
        ValvolaNodoConBilanciamento(codice);
        EXPECT_EQ(codice, c.a) << int(c.da);
    }
}

namespace {

// The ring plant of CalcoloAnelliImpiantoTest.cpp: a riser N1 → N2 (8 m) carrying the
// two-ring example (type C, 412.28 l/h, node-circuit drop 3014.20) and the ring of three
// emitters (type G, 303.57 l/h, 1934.05).
class ImpiantoAnelli : public ReteEsempio {
protected:
    void SetUp() override {
        ReteEsempio::SetUp();
        Edificio->DatiEdificio.TipoImpianto = 1;
        ColAnello->AssegnaFile();
        N2 = &Tronco(Radice(), 8);
        for (int k = 0; k < 2; ++k) {
            ComponenteSchema& c = costruttore->Componente(*N2);
            ASSERT_EQ(ColAnello->NuovoCollettore(static_cast<std::uint16_t>(c.Numero),
                                                 static_cast<std::int16_t>(N2->Numero), 1),
                      0);
            ASSERT_EQ(ColAnello->AggiungiDerivazione(), 0);
            ASSERT_EQ(ColAnello->AggiungiDerivazione(), 0);
            if (k == 0) {
                ASSERT_EQ(ColAnello->AggiungiAnello(), 0);
                ASSERT_EQ(ColAnello->AggiungiDerivazione(), 0);
                RiempiColAnelloEsempio(*ColAnello);
            } else {
                RiempiAnelloTreCorpi(*ColAnello);
            }
            c.RecordCollettore = ColAnello->NuovoRecord();
            (k == 0 ? R1 : R2) = &c;
        }
        Schema->Rinumera();
    }
    NodoSchema* N2 = nullptr;
    ComponenteSchema* R1 = nullptr;
    ComponenteSchema* R2 = nullptr;
};

} // namespace

// T0 carries 412.28 + 303.57 = 715.85 l/h: copper 19 (1050); DP0 = 9 × 364.45 × 715.85^1.79 /
//   19^4.83 = 281.60. Main pipe: DI 19, DPPRINCIPALE = 10 × ... = 312.89.
// Totals: R1 = 312.89 + 281.60 + 3014.20 = 3608.69 (disadvantaged); R2 = 2528.54.
// DPCOLSFAV = 3295.80. R2 (type G, no valve): excess 1080.15, Kv = 30.357 / sqrt(1080.15 /
//   0.992427) = 0.9202, 0 turns.
TEST_F(ImpiantoAnelli, RicalcolaTuttoCalculatesARingPlant) {
    RicalcolaTutto();
    EXPECT_EQ(CalcoloAnelli, nullptr);
    ColAnello->CaricaCollettore(R1->RecordCollettore);
    EXPECT_EQ(ColAnello->DatiColAnello.CodiceErrore, 0);
    EXPECT_NEAR(ColAnello->DatiColAnello.PerditaNodo, kPerditaNodoAnelli, 0.005);
    const RecTronco t0 = LeggiTronco(*Radice().Rami[0]);
    EXPECT_NEAR(t0.PortataTronco, 715.85, 0.01);
    EXPECT_EQ(t0.DITronco, 19);
    EXPECT_NEAR(t0.DpTronco, 281.60, 0.02);
    const DatiImpianto d = PiantaSalvata();
    EXPECT_TRUE(SenzaErrore(d));
    EXPECT_EQ(d.CodiceErrore, 0);
    EXPECT_EQ(d.PotCollettori, kPotenzaAnelli + 3000);
    EXPECT_NEAR(d.DpPrincipale, 312.89, 0.02);
    EXPECT_NEAR(d.DpColSfav, 3295.80, 0.05);
    EXPECT_DOUBLE_EQ(R1->PortataPreregolazione, 4.0);
    EXPECT_NEAR(R2->PerditaCircuito, 1080.15, 0.05);
    EXPECT_NEAR(R2->KvRichiesto, 0.9202, 0.0001);
    EXPECT_EQ(R2->PortataPreregolazione, 0);
    // The water: the emitters of both manifolds count (all sectional radiators and panels).
    EXPECT_GT(d.AcquaCorpi, 0);
    EXPECT_NEAR(d.AcquaTotale,
                d.AcquaCaldaia + d.AcquaTubi + d.AcquaCorpi + d.AcquaUlteriore +
                    Impianto->AcquaTronchi,
                1e-9);
}
