// The network of a plant built straight into the schematic over manifold headers that hold
// the manifold results, so that every value is worked by hand from the pipe formula:
// DP = LEQ × MM × Q^1.79 / DI^4.83 with MM = 364.45 (copper, TMEDIA 65), KOR 0.992427.
#include "calc/CalcolaRete.h"
#include "ReteEsempio.h"
#include "calc/Calcola1.h"
#include "calc/CalcoloTronco.h"
#include "calc/CentraleTermica.h"
#include "calc/Parziali.h"
#include "platform/Messaggi.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

// N1 (generator) —T0, 10 m→ N2: manifold A type B (kind 4), 800 l/h, 2000 mm;
// N2 —T1, 6 m→ N3: manifold B type A (kind 3), 400 l/h, 2500 mm; manifold C type B, 300 l/h,
// 1500 mm.
//
// Runs: T1 carries 400 + 300 = 700 l/h: copper 14 (470) and 16 (550) are too small, 19 (1050)
//   fits: DI 19; DP1 = (6 + 1) × 364.45 × 700^1.79 / 19^4.83 = 210.42.
//   T0 carries 800 + 700 = 1500 l/h: DI 25 (2000); DP0 = (10 + 1) × ... = 343.70.
// Main pipe: 1500 l/h, DI 25, LEQ 10: DPPRINCIPALE = 312.46.
// Nodes: N1 312.46; N2 = 312.46 + 343.70 = 656.16; N3 = 656.16 + 210.42 = 866.58.
// Totals: A 2656.16; B 3366.58 (the disadvantaged); C 2366.58.
// DPCOLSFAV = 3366.58 - 312.46 = 3054.12; head 3366.58 mm = 3.3666 m.
// Balancing: A excess 710.42, Kv = 80 / sqrt(710.42 / 0.992427) = 2.9901; kind 4, between
//   2.1 (1.5 turns) and 3.62 (2.0): 1.5 + 0.5 × 0.8901 / 1.52 = 1.7928 turns.
//   C excess 1000, Kv = 30 / sqrt(1000 / 0.992427) = 0.9451 < 1.0: kind 3, between 0.757
//   (1.0) and 1.19 (1.5): 1.2172 turns.
//   Available pressures: N1 3054.12, N2 = 3054.12 - 343.70 = 2710.42, N3 = 2500.00.
class ReteTreCollettori : public ReteEsempio {
protected:
    void SetUp() override {
        ReteEsempio::SetUp();
        N2 = &Tronco(Radice(), 10);
        A = &Componente(*N2, 'B', 800, 2000);
        N3 = &Tronco(*N2, 6);
        B = &Componente(*N3, 'A', 400, 2500);
        C = &Componente(*N3, 'B', 300, 1500);
        Schema->Rinumera();
    }
    NodoSchema* N2 = nullptr;
    NodoSchema* N3 = nullptr;
    ComponenteSchema* A = nullptr;
    ComponenteSchema* B = nullptr;
    ComponenteSchema* C = nullptr;
};

} // namespace

TEST_F(ReteTreCollettori, RunsAreSizedFromTheFlowsBelowThemAndTheCircuitsAreBalanced) {
    EXPECT_EQ(CalcolaRete(), 0);
    const DatiImpianto& d = Impianto->DatiImpianto;

    const RecTronco t0 = LeggiTronco(*Radice().Rami[0]);
    const RecTronco t1 = LeggiTronco(*N2->Rami[0]);
    EXPECT_EQ(t1.CodiceErroreTronco, 0);
    EXPECT_DOUBLE_EQ(t1.PortataTronco, 700);
    EXPECT_EQ(t1.DITronco, 19);
    EXPECT_NEAR(t1.DpTronco, 210.42, 0.005);
    EXPECT_EQ(t0.CodiceErroreTronco, 0);
    EXPECT_DOUBLE_EQ(t0.PortataTronco, 1500); // includes T1's new flow: T1 came first
    EXPECT_EQ(t0.DITronco, 25);
    EXPECT_NEAR(t0.DpTronco, 343.70, 0.005);

    EXPECT_EQ(d.CodiceErrore, 0);
    EXPECT_TRUE(SenzaErrore(d));
    EXPECT_DOUBLE_EQ(d.PortataComplessiva, 1500);
    EXPECT_EQ(d.DIPrincipale, 25);
    EXPECT_NEAR(d.DpPrincipale, 312.46, 0.005);
    EXPECT_NEAR(d.DpColSfav, 3054.12, 0.005);
    EXPECT_NEAR(d.PrevalenzaElettropompa, 3.36658, 0.00001);
    EXPECT_DOUBLE_EQ(d.PortataElettropompa, 1.5);

    struct Atteso {
        const char* nome;
        const ComponenteSchema* c;
        double propria, eccesso, kv, giri;
        std::uint8_t tipo;
    };
    const Atteso attesi[] = {
        {"A", A, 2000, 710.42, 2.9901, 1.7928, 4},
        {"B", B, 2500, 0, 0, 4.0, 3},
        {"C", C, 1500, 1000, 0.9451, 1.2172, 3},
    };
    for (const Atteso& a : attesi) {
        SCOPED_TRACE(a.nome);
        EXPECT_NEAR(a.c->PerditaTotale, a.propria, 0.005);
        EXPECT_NEAR(a.c->PerditaCircuito, a.eccesso, 0.005);
        EXPECT_NEAR(a.c->KvRichiesto, a.kv, 0.00005);
        EXPECT_NEAR(a.c->PortataPreregolazione, a.giri, 0.00005);
        EXPECT_EQ(a.c->TipoValvola, a.tipo);
    }
    EXPECT_NEAR(Radice().PerditaCarico, 3054.12, 0.005);
    EXPECT_NEAR(N2->PerditaCarico, 2710.42, 0.005);
    EXPECT_NEAR(N3->PerditaCarico, 2500.00, 0.005);

    // Stored: the plant record and the schematic in the job's .SCI.
    const DatiImpianto salvata = PiantaSalvata();
    EXPECT_NEAR(salvata.DpColSfav, 3054.12, 0.005);
    TC_SCHEMA_BASE letto;
    ASSERT_EQ(letto.Carica(3, 0, 0, Impianto->FileSCI()), 0);
    ASSERT_EQ(letto.Nodi.size(), 3u);
    EXPECT_NEAR(letto.Nodi[2]->Componenti[0]->PortataPreregolazione, 4.0, 1e-12);
    EXPECT_NEAR(letto.Nodi[2]->Componenti[1]->KvRichiesto, 0.9451, 0.00005);
}

// A second network, worked by hand on other inputs: a circuit on the generator's node, the
// disadvantaged circuit one run away, and presettings that step the valve kind down.
// N1 (generator): manifold P type F (kind 5), 900 l/h, 1000 mm; N1 —T0, 5 m→ N2: manifold Q
// type A (kind 3), 100 l/h, 4000 mm; manifold R type C (kind 3), 200 l/h, 200 mm.
// T0: 300 l/h, copper 12 (330): DP0 = (5 + 1) × 364.45 × 300^1.79 / 12^4.83
//   = 2186.7 × 27,167.34 / 163,096.79 = 364.24.
// Main pipe: 1200 l/h, copper 25 (19 carries only 1050): DPPRINCIPALE = 10 × 364.45 ×
//   1200^1.79 / 25^4.83 = 3644.5 × 324,888.57 / 5,650,023.34 = 209.57.
// Totals: P 209.57 + 1000 = 1209.57; Q 209.57 + 364.24 + 4000 = 4573.81 (the disadvantaged);
//   R 209.57 + 364.24 + 200 = 773.81. DPCOLSFAV = 4573.81 - 209.57 = 4364.24; head 4.5738 m.
// P: excess 3364.24, Kv = 90 / sqrt(3364.24 / 0.992427) = 1.5458 < 2.0: kind 5 becomes 4;
//   between 1.03 (1.0 turns) and 2.1 (1.5): 1.0 + 0.5 × 0.5158 / 1.07 = 1.2410 turns.
// R: excess 3800, Kv = 20 / sqrt(3800 / 0.992427) = 0.3232 < 0.5: kind 3 becomes 2;
//   between 0.314 (1.5) and 0.571 (2.0): 1.5 + 0.5 × 0.0092 / 0.257 = 1.5179 turns.
// Available pressures: N1 4364.24, N2 = 4364.24 - 364.24 = 4000.00.
class ReteDueNodi : public ReteEsempio {};

TEST_F(ReteDueNodi, ASecondNetworkBalancedByHandStepsValveKindsDown) {
    ComponenteSchema& P = Componente(Radice(), 'F', 900, 1000);
    NodoSchema& N2 = Tronco(Radice(), 5);
    ComponenteSchema& Q = Componente(N2, 'A', 100, 4000);
    ComponenteSchema& R = Componente(N2, 'C', 200, 200);
    Schema->Rinumera();
    EXPECT_EQ(CalcolaRete(), 0);
    const DatiImpianto& d = Impianto->DatiImpianto;

    const RecTronco t0 = LeggiTronco(*Radice().Rami[0]);
    EXPECT_DOUBLE_EQ(t0.PortataTronco, 300);
    EXPECT_EQ(t0.DITronco, 12);
    EXPECT_NEAR(t0.DpTronco, 364.24, 0.005);
    EXPECT_DOUBLE_EQ(d.PortataComplessiva, 1200);
    EXPECT_EQ(d.DIPrincipale, 25);
    EXPECT_NEAR(d.DpPrincipale, 209.57, 0.005);
    EXPECT_NEAR(d.DpColSfav, 4364.24, 0.005);
    EXPECT_NEAR(d.PrevalenzaElettropompa, 4.5738, 0.00005);
    EXPECT_DOUBLE_EQ(d.PortataElettropompa, 1.2);

    struct Atteso {
        const char* nome;
        const ComponenteSchema* c;
        double propria, eccesso, kv, giri;
        std::uint8_t tipo;
    };
    const Atteso attesi[] = {
        {"P", &P, 1000, 3364.24, 1.5458, 1.2410, 4},
        {"Q", &Q, 4000, 0, 0, 4.0, 3},
        {"R", &R, 200, 3800, 0.3232, 1.5179, 2},
    };
    for (const Atteso& a : attesi) {
        SCOPED_TRACE(a.nome);
        EXPECT_NEAR(a.c->PerditaTotale, a.propria, 0.005);
        EXPECT_NEAR(a.c->PerditaCircuito, a.eccesso, 0.005);
        EXPECT_NEAR(a.c->KvRichiesto, a.kv, 0.00005);
        EXPECT_NEAR(a.c->PortataPreregolazione, a.giri, 0.00005);
        EXPECT_EQ(a.c->TipoValvola, a.tipo);
    }
    EXPECT_NEAR(Radice().PerditaCarico, 4364.24, 0.005);
    EXPECT_NEAR(N2.PerditaCarico, 4000.00, 0.005);
}

// With automatic balancing B's open valve (kind 3, Kv 5.7) adds (40/5.7)² = 49.25 mm to its
// own drop and to the maximum: 3415.82. A's excess 759.66, Kv 2.8915, 1.7604 turns; C's excess
// 1049.25, Kv 0.9226 (kind 3), 1.1913 turns; DPCOLSFAV 3103.37.
TEST_F(ReteTreCollettori, AutomaticBalancingAddsTheOpenValveOfTheDisadvantagedCircuit) {
    Impianto->DatiImpianto.Bilanciamento = 1;
    CalcolaRete();
    EXPECT_NEAR(Impianto->DatiImpianto.DpColSfav, 3103.37, 0.005);
    EXPECT_NEAR(B->PerditaTotale, 2549.25, 0.005);
    EXPECT_NEAR(B->PerditaCircuito, 0, 1e-9);
    EXPECT_DOUBLE_EQ(B->PortataPreregolazione, 4.0);
    EXPECT_NEAR(A->PerditaCircuito, 759.66, 0.005);
    EXPECT_NEAR(A->KvRichiesto, 2.8915, 0.00005);
    EXPECT_NEAR(A->PortataPreregolazione, 1.7604, 0.00005);
    EXPECT_NEAR(C->PerditaCircuito, 1049.25, 0.005);
    EXPECT_NEAR(C->KvRichiesto, 0.9226, 0.00005);
    EXPECT_NEAR(C->PortataPreregolazione, 1.1913, 0.00005);
}

TEST_F(ReteTreCollettori, TheLogChangesNoResult) {
    CalcolaRete();
    const platform::Bytes spento = Impianto->DatiImpianto.ToBytes();
    const std::vector<std::uint8_t> schemaSpento = Schema->ComponiStream();
    LogParziali->Attiva();
    LogParziali->Apri();
    CalcolaRete();
    LogParziali->Chiudi();
    LogParziali->Disattiva();
    EXPECT_EQ(Impianto->DatiImpianto.ToBytes().vector(), spento.vector());
    EXPECT_EQ(Schema->ComponiStream(), schemaSpento);
    const auto testo = platform::ReadWholeFile(LogParziali->NomeFile());
    const std::string log(testo.begin(), testo.end());
    EXPECT_NE(log.find(" Prevalenza elettropompa = DPCOLSFAV+DPPRINCIPALE+ULTPERDITE"),
              std::string::npos);
}

// A fourth run from N1 to a node with nothing on it carries no flow: code 150, recorded as
// "T" with its branch number (3). The network stops there: the components keep what they
// held, and only the plant record, with the error, is stored.
TEST_F(ReteTreCollettori, AFailedRunStopsTheNetworkWithItsError) {
    NodoSchema& vuoto = Tronco(Radice(), 5);
    Schema->Rinumera();
    A->PortataPreregolazione = -7;
    Impianto->DatiImpianto.DpColSfav = -7;
    CalcolaRete();
    const RamoSchema& r = *vuoto.Padre->Rami.back();
    EXPECT_EQ(LeggiTronco(r).CodiceErroreTronco, ErroreTroncoPortata);
    // The other runs were still calculated.
    EXPECT_EQ(LeggiTronco(*N2->Rami[0]).CodiceErroreTronco, 0);
    EXPECT_DOUBLE_EQ(LeggiTronco(*Radice().Rami[0]).PortataTronco, 1500);
    const DatiImpianto& d = Impianto->DatiImpianto;
    EXPECT_EQ(d.TipoErrore, 'T');
    EXPECT_EQ(d.NumeroErrore, std::to_string(r.Numero));
    EXPECT_EQ(A->PortataPreregolazione, -7);
    EXPECT_EQ(d.DpColSfav, -7);
    EXPECT_EQ(PiantaSalvata().TipoErrore, 'T');
}

// A manifold whose last calculation stopped (its Dpi refused) still holds the flow of the
// calculation before: the network does not build on it. It stops before the runs with the
// manifold as the plant's error, and the runs and totals stay as they were.
TEST_F(ReteTreCollettori, AManifoldWhoseCalculationStoppedStopsTheNetwork) {
    Collettore->Leggi(B->RecordCollettore);
    Collettore->DatiCollettore.CodiceErrore = TC_CALCOLA1::ErroreDpi;
    Collettore->Scrivi(B->RecordCollettore);
    Impianto->DatiImpianto.PortataComplessiva = -7;
    A->PortataPreregolazione = -7;
    CalcolaRete();
    const DatiImpianto& d = Impianto->DatiImpianto;
    EXPECT_EQ(d.TipoErrore, 'C');
    EXPECT_EQ(d.NumeroErrore, std::to_string(B->Numero));
    EXPECT_TRUE(RisultatiReteSuperati(d));
    EXPECT_TRUE(RisultatiTronchiSuperati(d));
    EXPECT_EQ(d.PortataComplessiva, -7);
    EXPECT_EQ(A->PortataPreregolazione, -7);
    EXPECT_EQ(LeggiTronco(*N2->Rami[0]).PortataTronco, 0.0); // never calculated
    EXPECT_EQ(PiantaSalvata().TipoErrore, 'C');

    // Calculated again without error: the network runs.
    Collettore->Leggi(B->RecordCollettore);
    Collettore->DatiCollettore.CodiceErrore = 0;
    Collettore->Scrivi(B->RecordCollettore);
    AzzeraErrore(Impianto->DatiImpianto);
    CalcolaRete();
    EXPECT_TRUE(SenzaErrore(d));
    EXPECT_FALSE(RisultatiReteSuperati(d));
    EXPECT_DOUBLE_EQ(d.PortataComplessiva, 1500);
}

TEST(SegnalaErrore, OnlyTheFirstErrorIsRecorded) {
    DatiImpianto d;
    AzzeraErroreSegnala(d);
    EXPECT_EQ(d.SegnalaErrori, 1);
    SegnalaErrore(d, 'C', 12);
    SegnalaErrore(d, 'T', 3);
    EXPECT_EQ(d.TipoErrore, 'C');
    EXPECT_EQ(d.NumeroErrore, "12");
    NonSegnalaSeSenzaErrori(d);
    EXPECT_EQ(d.SegnalaErrori, 1);
    AzzeraErrore(d);
    EXPECT_EQ(d.TipoErrore, ' ');
    EXPECT_EQ(d.NumeroErrore, "");
    EXPECT_EQ(d.SegnalaErrori, 0);
    AzzeraErroreSegnala(d);
    NonSegnalaSeSenzaErrori(d);
    EXPECT_EQ(d.SegnalaErrori, 0);
}

namespace {
class ReteSingola : public ReteEsempio {};
} // namespace

// Two manifolds of equal totals at N2: the first in component order is the disadvantaged one;
// the other has no excess, so no Kv and 0 turns.
TEST_F(ReteSingola, OfEqualTotalsTheFirstIsTheDisadvantaged) {
    NodoSchema& n2 = Tronco(Radice(), 4);
    ComponenteSchema& primo = Componente(n2, 'B', 500, 1800);
    ComponenteSchema& secondo = Componente(n2, 'B', 500, 1800);
    Schema->Rinumera();
    CalcolaRete();
    EXPECT_DOUBLE_EQ(primo.PortataPreregolazione, 4.0);
    EXPECT_DOUBLE_EQ(secondo.PerditaCircuito, 0);
    EXPECT_DOUBLE_EQ(secondo.KvRichiesto, 0);
    EXPECT_DOUBLE_EQ(secondo.PortataPreregolazione, 0);
}

// A lone manifold at the root: no balancing. Main pipe 600 l/h: copper 19 (1050);
// DPPRINCIPALE = 10 × 364.45 × 600^1.79 / 19^4.83 = 10 × 364.45 × 93,948.7 / 1,500,997
// = 228.11. Its total = 228.11 + 1200; DPCOLSFAV = 1200; no Kv of an earlier calculation stays.
TEST_F(ReteSingola, ALoneManifoldIsNotBalancedAndKeepsNoStaleKv) {
    ComponenteSchema& c = Componente(Radice(), 'A', 600, 1200);
    Schema->Rinumera();
    c.KvRichiesto = 3.3;
    CalcolaRete();
    const DatiImpianto& d = Impianto->DatiImpianto;
    EXPECT_NEAR(d.DpPrincipale, 228.11, 0.005);
    EXPECT_NEAR(d.DpColSfav, 1200, 1e-9);
    EXPECT_NEAR(c.PerditaTotale, d.DpPrincipale + 1200, 1e-9);
    EXPECT_DOUBLE_EQ(c.PerditaCircuito, 1200);
    EXPECT_DOUBLE_EQ(c.PortataPreregolazione, 4.0);
    EXPECT_DOUBLE_EQ(c.KvRichiesto, 0);
    EXPECT_NEAR(Radice().PerditaCarico, d.DpPrincipale, 1e-9);
}

// A manifold with no flow and no drop yet, and no main-pipe drop: no circuit exceeds 0, so
// there is no disadvantaged circuit and its drop is 0, not a negative figure.
TEST_F(ReteSingola, WithoutACircuitAboveZeroThereIsNoDisadvantagedDrop) {
    ComponenteSchema& c = Componente(Radice(), 'A', 0, 0);
    Schema->Rinumera();
    Impianto->DatiImpianto.DpColSfav = 55;
    CalcolaRete();
    const DatiImpianto& d = Impianto->DatiImpianto;
    EXPECT_DOUBLE_EQ(d.DpPrincipale, 0);
    EXPECT_DOUBLE_EQ(d.DpColSfav, 0);
    EXPECT_DOUBLE_EQ(c.PortataPreregolazione, 0); // the manifold's flow
}
