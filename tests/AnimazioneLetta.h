#pragma once
// The three files of the plan editor's animation export read back field by field, at the
// offsets written here once, against the drawing model that was exported:
// - "VetAnimazione.emy": 101 records of 768 bytes, layer l at 768 l; each field of the layer's
//   associations at its offset, and every reference resolved in the layer's drawing as the
//   store holds it (a molecule by its position in the layer, an entity by its position among
//   the stored entities of its molecule; 0 for none and for a target in another layer);
// - "VetSeekAni.emy": 8 (n + 1) bytes, record 0 the element count and the last record of the
//   last chain, then one (first, last) pair per element layer;
// - the store "Animazione": each pair's chain holds exactly the bytes of that layer's drawing.

#include "drawing/FileDisegno.h"
#include "drawing/Vettoriale.h"
#include "model/RandomFile.h"
#include "platform/Bytes.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <list>
#include <string>
#include <vector>

namespace animazione_letta {

inline constexpr std::size_t kRecord = 768;
inline constexpr int kLivelli = 101;
inline constexpr std::size_t kTestata = 40;
inline constexpr std::size_t kVoce = 52;

// The pairs of the seek file, from element 1.
inline std::vector<CatenaRDF> Coppie(const std::string& dirUtil) {
    const platform::Bytes s(platform::ReadWholeFile(dirUtil + "VetSeekAni.emy"));
    std::vector<CatenaRDF> c;
    for (std::size_t off = 8; off + 8 <= s.size(); off += 8)
        c.push_back({s.I32(off), s.I32(off + 4)});
    return c;
}

// The stored bytes of a chain of the animation store.
inline std::vector<std::uint8_t> Catena(const std::string& dirUtil, CatenaRDF c) {
    TC_RANDOM_FILE store(dirUtil + "Animazione");
    std::vector<std::uint8_t> dati;
    EXPECT_EQ(store.LeggiDati(c.Primo, c.Ultimo, dati), 0);
    return dati;
}

namespace detalle {

template <typename T> const T* Elemento(const std::list<T>& lista, std::int32_t posizione) {
    if (posizione < 1) return nullptr;
    std::int32_t k = 0;
    for (const T& t : lista)
        if (++k == posizione) return &t;
    return nullptr;
}

// The molecule of the layer that holds the entity.
inline const TMolecolaRec* Contenitore(const std::list<TMolecolaRec>& livello,
                                       const TEntitaRec* e) {
    for (const TMolecolaRec& m : livello)
        for (const TEntitaRec& x : m.Entita)
            if (&x == e) return &m;
    return nullptr;
}

inline std::int32_t PosizioneMolecola(const std::list<TMolecolaRec>& livello,
                                      const TMolecolaRec* m) {
    std::int32_t k = 0;
    for (const TMolecolaRec& x : livello) {
        ++k;
        if (&x == m) return k;
    }
    return 0;
}

} // namespace detalle

// Checks the three files against the model's layers 0..100 and its element layers 1..n.
// Returns the number of references that named something, so a caller can see the check was
// not empty.
inline int ControllaAnimazione(const TC_VETTORIALE& v, int elementi, const std::string& dirUtil) {
    const platform::Bytes ass(platform::ReadWholeFile(dirUtil + "VetAnimazione.emy"));
    const platform::Bytes seek(platform::ReadWholeFile(dirUtil + "VetSeekAni.emy"));
    EXPECT_EQ(ass.size(), kLivelli * kRecord);
    EXPECT_EQ(seek.size(), 8u * static_cast<std::size_t>(elementi + 1));
    if (ass.size() != kLivelli * kRecord || seek.size() != 8u * (elementi + 1)) return 0;

    // Record 0, then each layer's chain: exactly the layer's drawing.
    EXPECT_EQ(seek.I32(0), elementi);
    EXPECT_EQ(seek.I32(4),
              elementi == 0 ? -1 : seek.I32(8 * static_cast<std::size_t>(elementi) + 4));
    std::vector<std::list<TMolecolaRec>> letti(kLivelli);
    for (int i = 1; i <= elementi; ++i) {
        const CatenaRDF c{seek.I32(8 * static_cast<std::size_t>(i)),
                          seek.I32(8 * static_cast<std::size_t>(i) + 4)};
        const std::vector<std::uint8_t> dati = Catena(dirUtil, c);
        EXPECT_EQ(dati, v.CodificaDisegno(i)) << "livello " << i;
        DisegnoLetto d = LeggiDisegno(dati, 0, i, "Animazione");
        letti[static_cast<std::size_t>(i)] = std::move(d.Livelli[i]);
    }

    int nominati = 0;
    for (int l = 0; l < kLivelli; ++l) {
        SCOPED_TRACE("livello " + std::to_string(l));
        const std::size_t base = kRecord * static_cast<std::size_t>(l);
        const TAssociazioniLivelloRec& a = v.Associazioni[l];
        const std::list<TMolecolaRec>& modello = v.Molecole(l);
        // Layers with a chain are resolved in what the chain holds; the others in the model.
        const std::list<TMolecolaRec>& disegno =
            l >= 1 && l <= elementi ? letti[static_cast<std::size_t>(l)] : modello;
        const auto molecola = [&](std::size_t off, const TMolecolaRec* m, const char* campo) {
            const std::int32_t k = ass.I32(base + off);
            // None, or a molecule of another layer (the model-wide circuit slots bind the
            // terminals of the active element only): nothing the layer's drawing holds.
            if (!m || detalle::PosizioneMolecola(modello, m) == 0) {
                EXPECT_EQ(k, 0) << campo;
                return;
            }
            ++nominati;
            EXPECT_EQ(k, detalle::PosizioneMolecola(modello, m)) << campo;
            const TMolecolaRec* letta = detalle::Elemento(disegno, k);
            ASSERT_NE(letta, nullptr) << campo << " " << k;
            EXPECT_EQ(letta->Numero, m->Numero) << campo;
            EXPECT_EQ(letta->Codice, m->Codice) << campo;
            EXPECT_EQ(letta->X, m->X) << campo;
            EXPECT_EQ(letta->Y, m->Y) << campo;
        };
        const auto entita = [&](std::size_t off, const TEntitaRec* e, const char* campo) {
            const std::int32_t k = ass.I32(base + off);
            const TMolecolaRec* m = e ? detalle::Contenitore(modello, e) : nullptr;
            if (!m) {
                EXPECT_EQ(k, 0) << campo;
                return;
            }
            ++nominati;
            const TMolecolaRec* letta =
                detalle::Elemento(disegno, detalle::PosizioneMolecola(modello, m));
            ASSERT_NE(letta, nullptr) << campo;
            const TEntitaRec* x = detalle::Elemento(letta->Entita, k);
            ASSERT_NE(x, nullptr) << campo << " " << k;
            EXPECT_EQ(x->Tag, e->Tag) << campo;
            EXPECT_EQ(x->Tipo, e->Tipo) << campo;
            EXPECT_EQ(x->Testo, e->Testo) << campo;
            EXPECT_EQ(x->Vertici.size(), e->Vertici.size()) << campo;
        };

        EXPECT_EQ(ass.I32(base + 0), a.NumeroElemento);
        molecola(4, a.LegendaPrincipale, "legenda principale");
        molecola(8, a.SecondaLegenda, "seconda legenda");
        molecola(12, a.TerzaLegenda, "terza legenda");
        EXPECT_EQ(ass.I32(base + 16), a.NumeroCircuiti);
        EXPECT_EQ(ass.I16(base + 20), a.ValoreMemorizzato);
        EXPECT_EQ(ass.U16(base + 22), 0);
        EXPECT_EQ(ass.F64(base + 24), a.ScostamentoPernoX);
        EXPECT_EQ(ass.F64(base + 32), a.ScostamentoPernoY);
        for (int j = 1; j <= 14; ++j) {
            SCOPED_TRACE("voce " + std::to_string(j));
            const TAssociazioneRec& w = a.Voci[j];
            const std::size_t o = kTestata + kVoce * static_cast<std::size_t>(j - 1);
            EXPECT_EQ(ass.I32(base + o + 0), w.NumeroTubo);
            molecola(o + 4, w.Tubo, "tubo");
            entita(o + 8, w.Attacco, "attacco");
            molecola(o + 12, w.Terminale, "terminale");
            entita(o + 16, w.TestoNumero, "testo del numero");
            entita(o + 20, w.Diagonali, "diagonali");
            molecola(o + 24, w.LegendaTerminale, "legenda del terminale");
            molecola(o + 28, w.LegendaTubo, "legenda del tubo");
            molecola(o + 32, w.EtichettaNomeLocale, "nome del locale");
            molecola(o + 36, w.EtichettaCodiceLocale, "codice del locale");
            EXPECT_EQ(ass.I32(base + o + 40), w.NumeroCircuito);
            molecola(o + 44, w.PrimaEtichetta, "prima etichetta");
            molecola(o + 48, w.SecondaEtichetta, "seconda etichetta");
        }
    }
    return nominati;
}

} // namespace animazione_letta
