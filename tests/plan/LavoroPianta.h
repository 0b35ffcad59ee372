#pragma once
// A named job whose plants are built in the test: each plant a schematic stored in the job's
// .SCI file, with manifold and pipe-run records, for the plan drawings' tests.

#include "model/Collettore.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/LavoroAperto.h"
#include "model/Schema.h"
#include "model/SchemaCostruzione.h"
#include "model/Tronchi.h"
#include "platform/Files.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LavoroPianta : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        Nomina("PIANTA");
        Collettore->AssegnaFile();
        Tronchi->AssegnaFile();
    }

    // A new plant's schematic, built on schema.
    Costruttore& NuovoSchema() {
        schema = std::make_unique<TC_SCHEMA_BASE>();
        costruttore = std::make_unique<Costruttore>(*schema);
        return *costruttore;
    }

    // A manifold of n branches at the node, type 'C' fed from below, on sheet tavola.
    ComponenteSchema& Collettore1(NodoSchema& nodo, int derivazioni, std::int32_t tavola = 1) {
        ComponenteSchema& c = costruttore->Componente(nodo);
        Collettore->NuovoCollettore(static_cast<std::uint16_t>(c.Numero),
                                    static_cast<std::int16_t>(nodo.Numero), impianto);
        Collettore->DatiCollettore.TipoCollettore = 'C';
        Collettore->DatiCollettore.VersoAlimentazione = 'B';
        while (static_cast<int>(Collettore->Derivazioni.size()) < derivazioni)
            Collettore->AggiungiDerivazione();
        Collettore->DatiCollettore.NumeroDerivazioni = static_cast<std::uint8_t>(derivazioni);
        Collettore->DatiCollettore.Tavola = tavola;
        c.RecordCollettore = Collettore->NuovoRecord();
        return c;
    }

    // A pipe run from the node to a new node, on sheet tavola; returns the new node.
    NodoSchema& Tronco(NodoSchema& padre, std::int32_t tavola = 1) {
        NodoSchema& figlio = costruttore->Ramo(padre, 0, -60);
        RecTronco t;
        Tronchi->TroncoPredefinito(t);
        t.NumeroTronco = static_cast<std::uint8_t>(schema->ContaRami);
        t.MaterialeTronco = 'R';
        t.DatiDisegno2D.Tavola = tavola;
        Tronchi->RecTronco = t;
        padre.Rami.back()->RecordTronco = Tronchi->NuovoRecord();
        return figlio;
    }

    // Appends the schematic to the job's .SCI and stores it as the next plant; its record.
    std::int32_t Registra(std::int32_t tavolaGeneratore = 1) {
        const std::string sci = Edificio->BaseLavoro() + ".SCI";
        std::vector<std::uint8_t> file;
        if (platform::FileExists(sci)) file = platform::ReadWholeFile(sci);
        const auto posizione = static_cast<std::int32_t>(file.size());
        DatiImpianto d;
        Impianto->DatiDefault(impianto, d);
        d.NumeroImpianto = impianto;
        d.PosizioneSCI = posizione;
        d.DatiDisegno2D.Tavola = tavolaGeneratore;
        Impianto->DatiImpianto = d;
        const std::int32_t record = Impianto->NuovoRecord();
        schema->Intestazione.RecordImpianto = record;
        const std::vector<std::uint8_t> stream = schema->ComponiStream();
        file.insert(file.end(), stream.begin(), stream.end());
        platform::WriteFileAtomic(sci, file);
        Impianto->DatiImpianto.LunghezzaSCI = static_cast<std::int16_t>(stream.size());
        Impianto->ScriviRecord(record);
        Edificio->DatiEdificio.ContaImpianti = impianto;
        Impianto->AssegnaFileProgetto();
        ++impianto;
        return record;
    }

    std::unique_ptr<TC_SCHEMA_BASE> schema;
    std::unique_ptr<Costruttore> costruttore;
    std::uint16_t impianto = 1;
};
