#pragma once
// A named job whose plants are built in the test: each plant a schematic stored in the job's
// .SCI file, with manifold and pipe-run records, for the plan drawings' tests.

#include "model/Collettore.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/LavoroAperto.h"
#include "model/RandomFile.h"
#include "model/Schema.h"
#include "model/SchemaCostruzione.h"
#include "model/Tronchi.h"
#include "plan/SchemaSup.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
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

    // No two sheets (the removed ones too) or plan elements of any plant share a record or a
    // block of the job's block store, each chain ends at its last record, and none of theirs
    // is on the free list or shares a block with a free record.
    void NessunaCatenaCondivisa() {
        std::vector<std::pair<std::string, CatenaRDF>> catene;
        for (const TavolaCAD& t : Edificio->DatiEdificio.Tavole)
            catene.push_back({t.Nome, {t.PrimoBlocco, t.UltimoBlocco}});
        TC_SCHEMA_SUP sup;
        sup.CreaElenco(0, -1);
        for (std::size_t i = 0; i < sup.Elementi.size(); ++i)
            catene.push_back({"elemento " + std::to_string(i) + " (" + sup.Didascalie[i] + ")",
                              {sup.Elementi[i].PrimoBlocco, sup.Elementi[i].UltimoBlocco}});
        TC_RANDOM_FILE store(Edificio->BaseLavoro());
        std::map<std::int32_t, std::string> record, blocchi;
        for (const auto& [nome, c] : catene) {
            std::int32_t r = c.Primo, ultimo = -1;
            for (int passi = 0; r != -1 && passi < 100000; ++passi) {
                std::int32_t handle = 0, successivo = -1;
                std::uint16_t lunghezza = 0;
                store.LeggiRecordIDF(r, handle, successivo, lunghezza);
                EXPECT_TRUE(record.emplace(r, nome).second) << nome << ", record " << r;
                EXPECT_TRUE(blocchi.emplace(handle, nome).second) << nome << ", blocco " << handle;
                ultimo = r;
                r = successivo;
            }
            EXPECT_EQ(ultimo, c.Ultimo) << nome;
        }
        for (const std::int32_t r : store.RecordLiberi()) {
            EXPECT_EQ(record.count(r), 0u) << "record libero " << r << " di " << record[r];
            std::int32_t handle = 0, successivo = -1;
            std::uint16_t lunghezza = 0;
            store.LeggiRecordIDF(r, handle, successivo, lunghezza);
            if (handle >= 0) EXPECT_EQ(blocchi.count(handle), 0u) << "blocco libero " << handle;
        }
    }

    std::unique_ptr<TC_SCHEMA_BASE> schema;
    std::unique_ptr<Costruttore> costruttore;
    std::uint16_t impianto = 1;
};
