// The manifolds of the plant of a new job (entry 7 of the shipped schematic library: a riser to
// a floor with one manifold, a further riser to a floor with two), with emitters from the
// shipped archives, calculated from their records by the global calculator objects as the
// recalculation does, written back and read again.
#include "calc/Calcola1.h"

#include "CollettoreEsempio.h"
#include "model/Collettore.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/LavoroAperto.h"
#include "model/SchemaCostruzione.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class CalcoloCollettoriImpianto : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        ScriviArchiviSpediti(albero / "Archivi/");
        Nomina("NUOVO");
        Edificio->Nuovo();
        Collettore->AssegnaFile();
        ImpiantoEsempio(Impianto->DatiImpianto);
        // The plant of entry 7: the generator, a riser to N2 with manifold 6, a riser on to N3
        // with manifolds 6 and 7.
        Costruttore c(schema);
        NodoSchema& piano1 = c.Ramo(c.Radice(), 0, -60);
        c.Componente(piano1, 6);
        NodoSchema& piano2 = c.Ramo(piano1, 0, -60);
        c.Componente(piano2, 6);
        c.Componente(piano2, 7);
        schema.Rinumera();
    }

    // A branch with the load, room and circuit data the user gives.
    static void Derivazione(DerivazioneCollettore& d, const char* codice, std::uint8_t valvola,
                            double LEQ, double potenza) {
        d.CodiceCorpo = codice;
        d.Valvola = valvola;
        d.Lunghezza = LEQ;
        d.TemperaturaAmbiente = 20;
        d.Potenza = potenza;
    }

    // Each component's manifold, made as the editor makes it and stored.
    void CreaCollettori() {
        int k = 0;
        for (const auto& nodo : schema.Nodi)
            for (const auto& comp : nodo->Componenti) {
                ASSERT_EQ(Collettore->NuovoCollettore(static_cast<std::uint16_t>(comp->Numero),
                                                      static_cast<std::int16_t>(nodo->Numero), 1),
                          0);
                ::DatiCollettore& t = Collettore->DatiCollettore;
                auto& derivazioni = Collettore->Derivazioni;
                switch (k++) {
                case 0:
                    RiempiCollettoreEsempio(t, derivazioni);
                    break;
                case 1: // no manifold: one panel radiator straight from the node
                    t.TipoCollettore = 'G';
                    t.VersoAlimentazione = 'A';
                    t.Dpi = 1500;
                    t.MaterialeNodo = 'R';
                    t.ValvolaNodo = 0;
                    t.LeqNodo = 3;
                    t.KvAggiuntivo = 0;
                    Derivazione(derivazioni[0], "P004", 1, 5, 600);
                    break;
                default: // type C from below, two sectional radiators
                    t.TipoCollettore = 'C';
                    t.VersoAlimentazione = 'B';
                    t.Dpi = 1800;
                    t.MaterialeNodo = 'R';
                    t.ValvolaNodo = 81;
                    t.LeqNodo = 4;
                    t.KvAggiuntivo = 0;
                    ASSERT_EQ(Collettore->AggiungiDerivazione(), 0);
                    Derivazione(derivazioni[0], "E010", 2, 7, 900);
                    Derivazione(derivazioni[1], "E025", 3, 9, 1200);
                }
                comp->RecordCollettore = Collettore->NuovoRecord();
            }
    }

    TC_SCHEMA_BASE schema;
};

} // namespace

// Manifold 1 is the example of CollettoreEsempio.h.
//
// Manifold 2, type G, DPI 1500: P004 (Qn 460, n 1.30, LEQRAD 2.5), valve 1, LEQ 5, 600 W.
//   Flow 3.6 × 600 / 41.86816 = 51.59 l/h, DI 10. AA = (5 + 3 + 2.5) × 364.45 = 3826.725;
//   position 1: DPTOT 74.27; the positions climb to 9 (460.78 < 1425): label "1.0".
//   Rebalanced: Q' = 93.76 l/h, DPTOT 1496.45; DTE = 3.6 × 600 / (4.186816 × 93.76) = 5.50;
//   PN = 600 / ((70 - 2.75 - 20)/50)^1.30 = 645.81 W.
//   No limit for G. Node pipe, copper from 12 mm (330 ≥ 93.76): DI 12; LEQ = 3 + 4 = 7;
//   DPTUBO = 7 × 364.45 × 93.76^1.79 / 12^4.83 = 2551.15 × 3388.06 / 163096.79 = 53.00; no
//   valve; DPTO_NODO = 53.00 + 1500 = 1553.00.
// Manifold 3, type C from below, DPI 1800:
//   E010 (Qn 49, n 1.27, 45 mm), valve 2, LEQ 7, 900 W: 77.39 l/h, DI 10; position 9 gives
//   1175.27 < 1710: label "1.0"; Q' = 96.00 l/h, DPTOT 1798.20, DTE 8.06, PN 1001.37 W,
//   NE = round(20.44 + 0.3) = 21, LCS = 21 × 45 = 945 mm.
//   E025 (Qn 104, n 1.30, 60 mm), valve 3, LEQ 9, 1200 W: 103.18 l/h, DI 10; position 9 gives
//   1883.34 > 1800, back to 8: label "1.5"; Q' = 148.21 l/h, DPTOT 1794.16, DTE 6.96,
//   PN 1318.02 W, NE = round(12.67 + 0.3) = 13, LCS = 13 × 60 = 780 mm.
//   PORTATA_CT = 96.00 + 148.21 = 244.21 l/h ≤ 930: type C stays. POTENZA_CT = 2100 W.
//   Node pipe, copper: DI 12; LEQ 8; DPTUBO = 8 × 364.45 × 244.21^1.79 / 12^4.83 = 336.04;
//   valve 81 on C: KV = sqrt(1 / (2/3.5² + 1/5.5²)) = 2.256910, (24.421/2.256910)² × 0.992427 =
//   116.20; zone label: u = round(100 × 244.21 / (10 × sqrt(1800))) = 58, "1.0";
//   DPTO_NODO = 336.04 + 116.20 + 1800 = 2252.24.
TEST_F(CalcoloCollettoriImpianto, EveryManifoldIsCalculatedFromItsRecordAndWrittenBack) {
    CreaCollettori();
    ASSERT_EQ(Collettore->Derivazioni.size(), 2u);

    // The recalculation: each manifold read, calculated and stored at its record.
    for (const auto& nodo : schema.Nodi)
        for (const auto& comp : nodo->Componenti) {
            SCOPED_TRACE("componente " + std::to_string(comp->Numero));
            Collettore->Leggi(comp->RecordCollettore);
            CollettoreCorrente = static_cast<std::uint16_t>(comp->Numero);
            TC_CALCOLA1 calcola;
            std::int16_t code = -1;
            EXPECT_EQ(calcola.Calcola(code), 0);
            EXPECT_EQ(code, 0);
            EXPECT_TRUE(calcola.ProgettoModificato);
            Collettore->Scrivi(comp->RecordCollettore);
        }
    EXPECT_EQ(Impianto->DatiImpianto.TMedia, 65);

    std::vector<std::int32_t> record;
    for (const auto& nodo : schema.Nodi)
        for (const auto& comp : nodo->Componenti) record.push_back(comp->RecordCollettore);
    ASSERT_EQ(record.size(), 3u);

    // Manifold 1.
    Collettore->Leggi(record[0]);
    {
        const ::DatiCollettore& t = Collettore->DatiCollettore;
        EXPECT_EQ(t.CodiceErrore, 0);
        EXPECT_EQ(t.TipoCollettore, 'B');
        EXPECT_EQ(t.Potenza, kPotenzaEsempio);
        EXPECT_NEAR(t.Portata, kPortataEsempio, 0.005);
        EXPECT_EQ(t.DiametroNodo, kDiametroNodoEsempio);
        EXPECT_NEAR(t.PerditaNodo, kPerditaNodoEsempio, 0.005);
        EXPECT_EQ(t.TaraturaZona, "3.5");
        ASSERT_EQ(Collettore->Derivazioni.size(), std::size(kRisultatiEsempio));
        for (std::size_t i = 0; i < std::size(kRisultatiEsempio); ++i) {
            SCOPED_TRACE("derivazione " + std::to_string(i + 1));
            const RisultatoDerivazione& r = kRisultatiEsempio[i];
            const DerivazioneCollettore& d = Collettore->Derivazioni[i];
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
        // The network reads the node drop and flow through the manifold's accessors.
        double portata = 0;
        std::uint8_t tipoValvola = 0;
        EXPECT_NEAR(Collettore->LeggiDatiCollettore(record[0], portata, tipoValvola),
                    kPerditaNodoEsempio, 0.005);
        EXPECT_NEAR(portata, kPortataEsempio, 0.005);
        EXPECT_EQ(tipoValvola, 4); // type B
    }

    // Manifold 2.
    Collettore->Leggi(record[1]);
    {
        const ::DatiCollettore& t = Collettore->DatiCollettore;
        EXPECT_EQ(t.CodiceErrore, 0);
        EXPECT_EQ(t.TipoCollettore, 'G');
        EXPECT_EQ(t.Potenza, 600);
        EXPECT_NEAR(t.Portata, 93.76, 0.005);
        EXPECT_EQ(t.DiametroNodo, 12);
        EXPECT_NEAR(t.PerditaNodo, 1553.00, 0.005);
        const DerivazioneCollettore& d = Collettore->Derivazioni.at(0);
        EXPECT_EQ(d.CodiceErrore, 0);
        EXPECT_EQ(d.Diametro, 10);
        EXPECT_EQ(d.Taratura, "1.0");
        EXPECT_NEAR(d.Portata, 93.76, 0.005);
        EXPECT_NEAR(d.PerditaTotale, 1496.45, 0.005);
        EXPECT_NEAR(d.SaltoTermicoEffettivo, 5.50, 0.005);
        EXPECT_NEAR(d.PotenzaNominale, 645.81, 0.005);
        EXPECT_EQ(d.LunghezzaCorpo, 1000);
    }

    // Manifold 3.
    Collettore->Leggi(record[2]);
    {
        const ::DatiCollettore& t = Collettore->DatiCollettore;
        EXPECT_EQ(t.CodiceErrore, 0);
        EXPECT_EQ(t.TipoCollettore, 'C');
        EXPECT_EQ(t.Potenza, 2100);
        EXPECT_NEAR(t.Portata, 244.21, 0.005);
        EXPECT_EQ(t.DiametroNodo, 12);
        EXPECT_NEAR(t.PerditaNodo, 2252.24, 0.005);
        EXPECT_EQ(t.TaraturaZona, "1.0");
        struct Atteso {
            const char* taratura;
            double portata;
            double perditaTotale;
            double DTE;
            double PN;
            std::uint8_t NE;
            std::uint16_t LCS;
        };
        const Atteso attesi[] = {{"1.0", 96.00, 1798.20, 8.06, 1001.37, 21, 945},
                                 {"1.5", 148.21, 1794.16, 6.96, 1318.02, 13, 780}};
        ASSERT_EQ(Collettore->Derivazioni.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE("derivazione " + std::to_string(i + 1));
            const DerivazioneCollettore& d = Collettore->Derivazioni[i];
            EXPECT_EQ(d.CodiceErrore, 0);
            EXPECT_EQ(d.Diametro, 10);
            EXPECT_EQ(d.Taratura, attesi[i].taratura);
            EXPECT_NEAR(d.Portata, attesi[i].portata, 0.005);
            EXPECT_NEAR(d.PerditaTotale, attesi[i].perditaTotale, 0.005);
            EXPECT_NEAR(d.SaltoTermicoEffettivo, attesi[i].DTE, 0.005);
            EXPECT_NEAR(d.PotenzaNominale, attesi[i].PN, 0.005);
            EXPECT_EQ(d.Elementi, attesi[i].NE);
            EXPECT_EQ(d.LunghezzaCorpo, attesi[i].LCS);
        }
    }
    EXPECT_TRUE(PrendiAvvisi().empty());
}
