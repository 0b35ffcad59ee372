// The ids of molecules, entities and vertices: given once, found in their layer while the
// element lives, never written to the drawing files.

#include "Costruttori.h"

#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <set>

TEST(IdDisegno, OgniElementoHaUnIdTuttoSuo) {
    TC_VETTORIALE v;
    TMolecolaRec* m = v.AggiungiMolecola(2, NuovaMolecola(10, 20, 7));
    TEntitaRec* e = TC_VETTORIALE::AggiungiEntita(
        *m, NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {10, 0}, {10, 10}}));
    ASSERT_NE(e, nullptr);
    TMolecolaRec* altra = v.AggiungiMolecola(3, NuovaMolecola(0, 0));
    std::set<std::uint64_t> ids{m->Id, e->Id, altra->Id};
    for (const TVerticeRec& p : e->Vertici) ids.insert(p.Id);
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_EQ(ids.count(0), 0u);

    EXPECT_EQ(v.CercaMolecolaId(m->Id, 2), m);
    EXPECT_EQ(v.CercaEntitaId(e->Id, 2), e);
    TVerticeRec* secondo = &*std::next(e->Vertici.begin());
    EXPECT_EQ(v.CercaVerticeId(secondo->Id, 2), secondo);
    // Only in their own layer; id 0 and layers outside the model find nothing.
    EXPECT_EQ(v.CercaMolecolaId(m->Id, 3), nullptr);
    EXPECT_EQ(v.CercaMolecolaId(0, 2), nullptr);
    EXPECT_EQ(v.CercaEntitaId(e->Id, 101), nullptr);
    EXPECT_EQ(v.CercaVerticeId(secondo->Id, -2), nullptr);

    // Once freed, the ids find nothing, while what is left keeps its own.
    const std::uint64_t idVertice = secondo->Id, idEntita = e->Id, idMolecola = m->Id;
    e->Vertici.erase(std::next(e->Vertici.begin()));
    EXPECT_EQ(v.CercaVerticeId(idVertice, 2), nullptr);
    EXPECT_EQ(v.CercaEntitaId(idEntita, 2), e);
    v.SvuotaLivello(2);
    EXPECT_EQ(v.CercaEntitaId(idEntita, 2), nullptr);
    EXPECT_EQ(v.CercaMolecolaId(idMolecola, 2), nullptr);
    EXPECT_EQ(v.CercaMolecolaId(altra->Id, 3), altra);
}

// A drawing written and read back has new ids, and the same bytes as before.
TEST(IdDisegno, IFileNonLiPortano) {
    TempDir dir;
    TC_VETTORIALE v;
    v.NomeFileTemp = dir / "layer.tmp";
    TMolecolaRec* m = v.AggiungiMolecola(1, NuovaMolecola(10, 20, 7));
    TC_VETTORIALE::AggiungiEntita(*m, NuovaEntita(TipoEntita::Linea, {{0, 0}, {10, 0}}));
    const auto dati = v.CodificaDisegno(1);
    v.SalvaDisegnoTemp(1);
    TC_VETTORIALE w;
    w.NomeFileTemp = v.NomeFileTemp;
    w.RicaricaDisegnoTemp(1);
    ASSERT_EQ(w.Molecole(1).size(), 1u);
    const TMolecolaRec& letta = w.Molecole(1).front();
    EXPECT_NE(letta.Id, m->Id);
    EXPECT_EQ(w.CercaMolecolaId(m->Id, 1), nullptr);
    EXPECT_NE(letta.Entita.front().Id, m->Entita.front().Id);
    EXPECT_EQ(w.CodificaDisegno(1), dati);
}
