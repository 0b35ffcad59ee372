#pragma once
// The plants of the open job as the working window opens them, one by one, for the walks that
// check an interrupted command: each plant's record, schematic, manifold and pipe-run records,
// plan drawings and the bill its number opens as bytes, so that a job can be compared whole with
// the one before or after the command; and the check that no two plants share a record, a schematic
// place or a piece of a drawing. Standard manifolds only.

#include "model/Avvisi.h"
#include "model/Collettore.h"
#include "model/DistinteImpianti.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/RandomFile.h"
#include "model/Schema.h"
#include "model/Tronchi.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct StatoImpianto {
    using Dati = std::vector<std::uint8_t>;
    std::uint16_t Numero = 0;
    bool Aperto = false;
    // What a user sees of it.
    Dati Record;
    Dati Schema;
    std::vector<Dati> Collettori;
    std::vector<Dati> Tronchi;
    std::vector<Dati> Disegni;
    std::optional<Dati> Distinta; // the bill file of its number, when there is one
    // What it uses.
    std::int32_t RecordImpianto = -1;
    std::int32_t PosizioneSCI = -1;
    std::int32_t LunghezzaSCI = 0;
    std::vector<std::int32_t> RecordCollettori;
    std::vector<std::int32_t> RecordTronchi;
    std::vector<std::int32_t> PezziDisegni; // chain records of its drawings

    bool operator==(const StatoImpianto& o) const {
        return Numero == o.Numero && Aperto == o.Aperto && Record == o.Record &&
               Schema == o.Schema && Collettori == o.Collettori && Tronchi == o.Tronchi &&
               Disegni == o.Disegni && Distinta == o.Distinta;
    }
};

// A drawing's bytes and chain records; nothing for -1.
inline void LeggiDisegno(TC_RANDOM_FILE& store, std::int32_t primo, std::int32_t ultimo,
                         StatoImpianto& s) {
    if (primo == -1 || ultimo == -1) return;
    std::vector<std::uint8_t> dati;
    store.LeggiDati(primo, ultimo, dati);
    s.Disegni.push_back(std::move(dati));
    for (std::int32_t r = primo; r != -1;) {
        std::int32_t handle = 0, successivo = -1;
        std::uint16_t lunghezza = 0;
        store.LeggiRecordIDF(r, handle, successivo, lunghezza);
        s.PezziDisegni.push_back(r);
        r = successivo;
    }
}

// Opens every plant of the job; one that does not open must be told once. The job must be
// loaded.
inline std::vector<StatoImpianto> StatoImpianti() {
    std::vector<StatoImpianto> stati;
    const std::vector<std::uint16_t> indice = Impianto->Famiglia().LeggiIndice();
    const bool conDisegni = platform::FileExists(Edificio->BaseLavoro() + ".IDF");
    for (std::uint16_t n = 1; n <= Edificio->DatiEdificio.ContaImpianti; ++n) {
        StatoImpianto s;
        s.Numero = n;
        PrendiAvvisi();
        s.Aperto = Edificio->ApriImpianto(n);
        const std::vector<std::string> avvisi = PrendiAvvisi();
        if (!s.Aperto) {
            EXPECT_EQ(avvisi.size(), 1u) << "impianto " << n;
            stati.push_back(std::move(s));
            continue;
        }
        EXPECT_TRUE(avvisi.empty()) << "impianto " << n;
        s.Distinta = platform::ReadFileIfExists(FileDistinta(Edificio->BaseLavoro(), n));
        const DatiImpianto& d = Impianto->DatiImpianto;
        s.Record = d.ToBytes().vector();
        s.Schema = Schema->ComponiStream();
        s.RecordImpianto = n <= indice.size() ? indice[n - 1u] : -1;
        s.PosizioneSCI = d.PosizioneSCI;
        s.LunghezzaSCI = d.LunghezzaSCI;
        std::optional<TC_RANDOM_FILE> store;
        if (conDisegni) store.emplace(Edificio->BaseLavoro());
        if (store)
            LeggiDisegno(*store, d.DatiDisegno2D.PrimoBlocco, d.DatiDisegno2D.UltimoBlocco, s);
        for (const auto& nodo : Schema->Nodi) {
            for (const auto& c : nodo->Componenti) {
                if (c->RecordCollettore < 0) continue;
                s.RecordCollettori.push_back(c->RecordCollettore);
                s.Collettori.push_back(
                    Collettore->Famiglia().LeggiRecord(c->RecordCollettore).vector());
                TC_Collettore k;
                k.AssegnaFile();
                k.Leggi(c->RecordCollettore);
                if (store)
                    LeggiDisegno(*store, k.DatiCollettore.PrimoBlocco,
                                 k.DatiCollettore.UltimoBlocco, s);
            }
            for (const auto& r : nodo->Rami) {
                if (r->RecordTronco < 0) continue;
                s.RecordTronchi.push_back(r->RecordTronco);
                s.Tronchi.push_back(Tronchi->Famiglia().LeggiRecord(r->RecordTronco).vector());
                const RecTronco t = RecTronco::FromBytes(platform::Bytes(s.Tronchi.back()));
                if (store)
                    LeggiDisegno(*store, t.DatiDisegno2D.PrimoBlocco, t.DatiDisegno2D.UltimoBlocco,
                                 s);
            }
        }
        stati.push_back(std::move(s));
    }
    return stati;
}

// No two plants share a plant record, a manifold, a pipe run, a schematic place or a piece of
// a drawing, and no piece of a drawing is on the block store's free list.
inline void NessunaCondivisione(const std::vector<StatoImpianto>& stati) {
    std::map<std::int32_t, std::uint16_t> record, collettori, tronchi, pezzi;
    std::vector<std::pair<std::int64_t, std::int64_t>> posti;
    for (const StatoImpianto& s : stati) {
        if (!s.Aperto) continue;
        SCOPED_TRACE("impianto " + std::to_string(s.Numero));
        EXPECT_TRUE(record.emplace(s.RecordImpianto, s.Numero).second) << s.RecordImpianto;
        for (std::int32_t c : s.RecordCollettori)
            EXPECT_TRUE(collettori.emplace(c, s.Numero).second) << "collettore " << c;
        for (std::int32_t t : s.RecordTronchi)
            EXPECT_TRUE(tronchi.emplace(t, s.Numero).second) << "tronco " << t;
        for (std::int32_t p : s.PezziDisegni)
            EXPECT_TRUE(pezzi.emplace(p, s.Numero).second) << "pezzo di disegno " << p;
        const std::int64_t da = s.PosizioneSCI, a = da + std::max(1, s.LunghezzaSCI);
        for (const auto& [pda, pa] : posti) EXPECT_TRUE(a <= pda || da >= pa) << "schema a " << da;
        posti.emplace_back(da, a);
    }
    if (pezzi.empty()) return;
    TC_RANDOM_FILE store(Edificio->BaseLavoro());
    for (std::int32_t r : store.RecordLiberi()) EXPECT_EQ(pezzi.count(r), 0u) << "libero " << r;
}
