#pragma once
// A started program with a new job whose plant is built straight into the working window's
// schematic: manifold records with the header results the manifold calculation leaves (flow,
// node-circuit drop, type) and copper pipe runs, so that the network can be calculated and
// checked by hand without calculating the manifolds.

#include "CollettoreEsempio.h"
#include "calc/CalcolaRete.h"
#include "model/Collettore.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/LavoroAperto.h"
#include "model/Schema.h"
#include "model/SchemaCostruzione.h"
#include "model/Tronchi.h"
#include "platform/Messaggi.h"

#include <cstdint>
#include <memory>
#include <string>

class ReteEsempio : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        ScriviArchiviSpediti(albero / "Archivi/");
        Nomina("RETE");
        Edificio->Nuovo();
        Collettore->AssegnaFile();
        Tronchi->AssegnaFile();
        // 70/10 °C, TMEDIA 65: MM = 364.45 for copper, KOR 0.992427. Copper main pipe of
        // 10 m, no boiler code (no water, no further length), P 3 bar, H 10 m.
        DatiImpianto& d = Impianto->DatiImpianto;
        ImpiantoEsempio(d);
        d.TMedia = 65;
        d.MaterialePrincipale = 'R';
        d.LeqPrincipale = 10;
        d.PressioneValvola = 3;
        d.AltezzaIdrostatica = 10;
        // The plant's place at the start of its job's schematic file, which exists.
        d.PosizioneSCI = 0;
        albero.ScriviBytes("Lavori/RETE.SCI", {});
        AzzeraErroreSegnala(d);
        costruttore = std::make_unique<Costruttore>(*Schema);
        Schema->Intestazione.RecordImpianto = Impianto->NuovoRecord();
    }

    NodoSchema& Radice() { return costruttore->Radice(); }

    // A component at the node with its manifold record: type, flow and node-circuit drop.
    ComponenteSchema& Componente(NodoSchema& nodo, char tipo, double portata, double perdita) {
        ComponenteSchema& c = costruttore->Componente(nodo);
        Collettore->NuovoCollettore(static_cast<std::uint16_t>(c.Numero),
                                    static_cast<std::int16_t>(nodo.Numero), 1);
        Collettore->DatiCollettore.TipoCollettore = tipo;
        Collettore->DatiCollettore.Portata = portata;
        Collettore->DatiCollettore.PerditaNodo = perdita;
        c.RecordCollettore = Collettore->NuovoRecord();
        return c;
    }

    // A copper pipe run of the given Leq from the node to a new node; returns the new node.
    NodoSchema& Tronco(NodoSchema& padre, double leq) {
        NodoSchema& figlio = costruttore->Ramo(padre, 0, -60);
        RecTronco t;
        Tronchi->TroncoPredefinito(t);
        t.Leq = leq;
        t.AltreLeq = 0;
        t.Kv = 0;
        t.MaterialeTronco = 'R';
        Tronchi->RecTronco = t;
        figlio.Padre->Rami.back()->RecordTronco = Tronchi->NuovoRecord();
        return figlio;
    }

    RecTronco LeggiTronco(const RamoSchema& r) {
        Tronchi->LeggiTronco(r.RecordTronco);
        return Tronchi->RecTronco;
    }

    // The stored plant record and schematic, read back from their files.
    DatiImpianto PiantaSalvata() {
        TC_IMPIANTO letto;
        letto.AssegnaFileProgetto();
        EXPECT_EQ(letto.LeggiRecord(Schema->Intestazione.RecordImpianto), 0);
        return letto.DatiImpianto;
    }

    std::unique_ptr<Costruttore> costruttore;
    // Any box the calculation shows unexpectedly fails the test.
    platform::ScriptedMessages messaggi{[](const std::string& m) { ADD_FAILURE() << m; }};
};
