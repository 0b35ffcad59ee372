// A ring plant on the schematic of entry 2 of the shipped schematic library (a riser to a
// floor with two manifolds), in a job of ring manifolds with emitters from the shipped
// archives: every manifold made as the editor makes it, stored, read, calculated by the
// global objects as the recalculation does (the first with the calculation log on, as the
// single-element calculation runs it), written back and read again.
#include "calc/CalcolaAnello.h"

#include "CollettoreAnelloEsempio.h"
#include "CollettoreEsempio.h"
#include "LogGolden.h"
#include "calc/Parziali.h"
#include "model/ColAnello.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/LavoroAperto.h"
#include "model/SchemaCostruzione.h"
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class CalcoloAnelliImpianto : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        ScriviArchiviSpediti(albero / "Archivi/");
        Nomina("ANELLI");
        Edificio->Nuovo();
        Edificio->DatiEdificio.TipoImpianto = 1;
        ColAnello->AssegnaFile();
        ImpiantoEsempio(Impianto->DatiImpianto);
        // The plant of entry 2: the generator, a riser to N2 with manifolds 6 and 7.
        Costruttore c(schema);
        NodoSchema& piano = c.Ramo(c.Radice(), 0, -60);
        c.Componente(piano, 6);
        c.Componente(piano, 7);
        schema.Rinumera();
    }

    // Each component's ring manifold, made as the editor makes it and stored: the two-ring
    // example, then the ring of three emitters.
    void CreaCollettori() {
        int k = 0;
        for (const auto& nodo : schema.Nodi)
            for (const auto& comp : nodo->Componenti) {
                ASSERT_EQ(ColAnello->NuovoCollettore(static_cast<std::uint16_t>(comp->Numero),
                                                     static_cast<std::int16_t>(nodo->Numero), 1),
                          0);
                ASSERT_EQ(ColAnello->AggiungiDerivazione(), 0);
                ASSERT_EQ(ColAnello->AggiungiDerivazione(), 0);
                if (k++ == 0) {
                    ASSERT_EQ(ColAnello->AggiungiAnello(), 0);
                    ASSERT_EQ(ColAnello->AggiungiDerivazione(), 0);
                    RiempiColAnelloEsempio(*ColAnello);
                } else {
                    RiempiAnelloTreCorpi(*ColAnello);
                }
                comp->RecordCollettore = ColAnello->NuovoRecord();
            }
    }

    std::vector<std::int32_t> Record() const {
        std::vector<std::int32_t> record;
        for (const auto& nodo : schema.Nodi)
            for (const auto& comp : nodo->Componenti) record.push_back(comp->RecordCollettore);
        return record;
    }

    TC_SCHEMA_BASE schema;
};

} // namespace

// The working is in CollettoreAnelloEsempio.h.
TEST_F(CalcoloAnelliImpianto, EveryRingIsCalculatedFromItsRecordAndWrittenBack) {
    CreaCollettori();
    const std::vector<std::int32_t> record = Record();
    ASSERT_EQ(record.size(), 2u);

    // The recalculation: each manifold read, calculated and stored at its record; the first
    // with the log on.
    bool primo = true;
    for (const auto& nodo : schema.Nodi)
        for (const auto& comp : nodo->Componenti) {
            SCOPED_TRACE("componente " + std::to_string(comp->Numero));
            Edificio->CaricaCollettore(comp->RecordCollettore);
            CollettoreCorrente = static_cast<std::uint16_t>(comp->Numero);
            if (primo) {
                ASSERT_EQ(comp->Numero, 1);
                LogParziali->Attiva();
                LogParziali->Apri();
            }
            TC_CALCOLA_ANE calcola;
            std::int16_t code = -1;
            EXPECT_EQ(calcola.Calcola(code), 0);
            EXPECT_EQ(code, 0);
            EXPECT_TRUE(calcola.ProgettoModificato);
            if (primo) {
                LogParziali->Chiudi();
                LogParziali->Disattiva();
                primo = false;
            }
            ColAnello->SalvaCollettore(comp->RecordCollettore);
        }
    EXPECT_EQ(Impianto->DatiImpianto.TMedia, 65);

    // The log of the first manifold is the golden one.
    ConfrontaConGolden(platform::ReadWholeFile(LogParziali->NomeFile()), "anelli.txt");

    // Manifold 1, ring by ring.
    ColAnello->CaricaCollettore(record[0]);
    {
        const ::DatiColAnello& t = ColAnello->DatiColAnello;
        EXPECT_EQ(t.CodiceErrore, 0);
        EXPECT_EQ(t.TipoCollettore, 'C');
        EXPECT_EQ(t.Potenza, kPotenzaAnelli);
        EXPECT_NEAR(t.Portata, kPortataAnelli, 0.005);
        EXPECT_EQ(t.DiametroNodo, kDiametroNodoAnelli);
        EXPECT_NEAR(t.PerditaNodo, kPerditaNodoAnelli, 0.005);
        EXPECT_EQ(t.TaraturaZona, "1.5");
        ASSERT_EQ(ColAnello->Anelli.size(), 2u);
        for (std::size_t a = 0; a < 2; ++a) {
            SCOPED_TRACE("anello " + std::to_string(a + 1));
            const RisultatoAnello& r = kRisultatiAnelli[a];
            const RecAnello& anello = ColAnello->Anelli[a];
            EXPECT_EQ(anello.CodiceErrore, 0);
            EXPECT_EQ(anello.Diametro, r.DI);
            EXPECT_EQ(anello.Taratura, r.taratura);
            EXPECT_NEAR(anello.Portata, r.portata, 0.005);
            EXPECT_NEAR(anello.PerditaTubo, r.perditaTubo, 0.005);
            EXPECT_NEAR(anello.PerditaValvole, r.perditaValvole, 0.005);
            EXPECT_NEAR(anello.PerditaTotale, r.perditaTotale, 0.005);
            EXPECT_NEAR(anello.SaltoTermicoEffettivo, r.DTE, 0.005);
        }
        VerificaCorpi(ColAnello->Derivazioni[0], kCorpiAnello1);
        VerificaCorpi(ColAnello->Derivazioni[1], kCorpiAnello2);

        // The network reads the node drop and flow through the manifold's accessors.
        double portata = 0;
        std::uint8_t tipoValvola = 0;
        EXPECT_NEAR(ColAnello->LeggiDatiCollettore(record[0], portata, tipoValvola),
                    kPerditaNodoAnelli, 0.005);
        EXPECT_NEAR(portata, kPortataAnelli, 0.005);
        EXPECT_EQ(tipoValvola, 3); // type C
    }

    // Manifold 2: one ring on type G.
    ColAnello->CaricaCollettore(record[1]);
    {
        const ::DatiColAnello& t = ColAnello->DatiColAnello;
        EXPECT_EQ(t.CodiceErrore, 0);
        EXPECT_EQ(t.TipoCollettore, 'G');
        EXPECT_EQ(t.Potenza, 3000);
        EXPECT_NEAR(t.Portata, 303.57, 0.005);
        EXPECT_EQ(t.DiametroNodo, 12);
        EXPECT_NEAR(t.PerditaNodo, 1934.05, 0.005);
        ASSERT_EQ(ColAnello->Anelli.size(), 1u);
        const RecAnello& a = ColAnello->Anelli[0];
        EXPECT_EQ(a.CodiceErrore, 0);
        EXPECT_EQ(a.Diametro, 14);
        EXPECT_EQ(a.Taratura, " A ");
        EXPECT_NEAR(a.Portata, 303.57, 0.005);
        EXPECT_NEAR(a.PerditaTotale, 1499.79, 0.005);
        VerificaCorpi(ColAnello->Derivazioni[0], kCorpiTreCorpi);
    }
    EXPECT_TRUE(PrendiAvvisi().empty());
}
