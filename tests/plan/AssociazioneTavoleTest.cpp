// Assigning a plant's elements to sheets on jobs built in the test: the records written at
// once, the schematic's copies with ScriviSchema, and never left behind when another plant is
// shown or the work ends.

#include "plan/AssociazioneTavole.h"
#include "LavoroPianta.h"

#include "model/Collettore.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AssociazioneTest : public LavoroPianta {
protected:
    // Plant 1: generator on sheet 3; root: a manifold on sheet 2 and a run to node 1 on
    // sheet 2; node 1: a run on sheet 4. Plant 2: a generator alone.
    void SetUp() override {
        LavoroPianta::SetUp();
        Costruttore& c = NuovoSchema();
        collettore = &Collettore1(c.Radice(), 2, 2);
        NodoSchema& n1 = Tronco(c.Radice(), 2);
        Tronco(n1, 4);
        // The schematic's copies as the generation leaves them.
        schema->Intestazione.Tavola = 3;
        collettore->Tavola = 2;
        c.Radice().Rami[0]->Tavola = 2;
        n1.Rami[0]->Tavola = 4;
        recordTronco1 = c.Radice().Rami[0]->RecordTronco;
        recordTronco2 = n1.Rami[0]->RecordTronco;
        recordImpianto1 = Registra(3);
        NuovoSchema();
        Registra(1);
        ImpiantoCorrente = 7;
        CollettoreCorrente = 5;
        DerivazioneCorrente = 2;
    }

    // Plant n's schematic as .SCI holds it now.
    std::unique_ptr<TC_SCHEMA_BASE> SchemaSalvato(std::uint16_t n) {
        const std::uint16_t corrente = ImpiantoCorrente;
        TC_IMPIANTO i;
        i.AssegnaFileProgetto();
        i.Carica(n);
        ImpiantoCorrente = corrente;
        auto s = std::make_unique<TC_SCHEMA_BASE>();
        s->Carica(3, 0, i.DatiImpianto.PosizioneSCI, i.FileSCI());
        return s;
    }
    std::int32_t TavolaTronco(std::int32_t r) {
        TC_TRONCHI t;
        t.AssegnaFile();
        t.LeggiTronco(r);
        return t.RecTronco.DatiDisegno2D.Tavola;
    }
    std::int32_t TavolaImpianto(std::int32_t r) {
        TC_IMPIANTO i;
        i.AssegnaFileProgetto();
        i.LeggiRecord(r);
        return i.DatiImpianto.DatiDisegno2D.Tavola;
    }

    ComponenteSchema* collettore = nullptr;
    std::int32_t recordTronco1 = -1, recordTronco2 = -1, recordImpianto1 = -1;
};

} // namespace

TEST_F(AssociazioneTest, ReleasingTheGeneratorStoresSheetOneAndApplyWritesTheCopy) {
    AssociazioneTavole a;
    ASSERT_TRUE(a.CaricaImpianto(1));
    EXPECT_EQ(a.Etichetta().substr(0, 7), "Imp.01 ");
    // The first node is selected: the generator.
    EXPECT_EQ(a.SchemaLavoro.TipoSelezione, TC_SCHEMA_BASE::SelezioneNodo);
    a.DopoSelezione();
    EXPECT_TRUE(a.Sgancia());
    EXPECT_EQ(TavolaImpianto(recordImpianto1), 1);
    EXPECT_EQ(a.SchemaLavoro.Intestazione.Tavola, 1);
    // The record at once, the copy only with "Applica".
    EXPECT_EQ(SchemaSalvato(1)->Intestazione.Tavola, 3);
    EXPECT_TRUE(a.CopiePendenti());
    a.ScriviSchema();
    EXPECT_FALSE(a.CopiePendenti());
    EXPECT_EQ(SchemaSalvato(1)->Intestazione.Tavola, 1);
    // The program's current plant, manifold and branch are as they were.
    EXPECT_EQ(ImpiantoCorrente, 7);
    EXPECT_EQ(CollettoreCorrente, 5);
    EXPECT_EQ(DerivazioneCorrente, 2);
}

TEST_F(AssociazioneTest, APipeRunOfASelectedNodeWritesThatRunsRecordAlone) {
    const std::string tro = Edificio->BaseLavoro() + ".TRO";
    const auto prima = platform::ReadWholeFile(tro);
    AssociazioneTavole a;
    ASSERT_TRUE(a.CaricaImpianto(1));
    NodoSchema* n1 = a.SchemaLavoro.Nodi[1].get();
    a.SchemaLavoro.Seleziona(false, n1, 0, 1);
    a.DopoSelezione();
    EXPECT_TRUE(a.AssegnaTavola(6));
    EXPECT_EQ(TavolaTronco(recordTronco2), 6);
    EXPECT_EQ(TavolaTronco(recordTronco1), 2);
    EXPECT_EQ(TavolaImpianto(recordImpianto1), 3);
    EXPECT_EQ(n1->Rami[0]->Tavola, 6);
    // Only the record's sheet field changed in the file.
    const auto dopo = platform::ReadWholeFile(tro);
    ASSERT_EQ(dopo.size(), prima.size());
    std::size_t diversi = 0;
    for (std::size_t i = 0; i < dopo.size(); ++i) diversi += dopo[i] != prima[i];
    EXPECT_GE(diversi, 1u);
    EXPECT_LE(diversi, 4u);

    // Assigned without a click on it: its own record is read, not the one read last.
    NodoSchema* radice = a.SchemaLavoro.Nodi[0].get();
    a.SchemaLavoro.Seleziona(false, radice, 0, 1);
    EXPECT_TRUE(a.AssegnaTavola(5));
    EXPECT_EQ(TavolaTronco(recordTronco1), 5);
    EXPECT_EQ(TavolaTronco(recordTronco2), 6);
}

TEST_F(AssociazioneTest, ANodeAloneMovesTheGeneratorAndAManifoldItsRecord) {
    AssociazioneTavole a;
    ASSERT_TRUE(a.CaricaImpianto(1));
    NodoSchema* n1 = a.SchemaLavoro.Nodi[1].get();
    a.SchemaLavoro.Seleziona(true, n1, 0, 0);
    a.DopoSelezione();
    EXPECT_TRUE(a.AssegnaTavola(9));
    EXPECT_EQ(TavolaImpianto(recordImpianto1), 9);

    NodoSchema* radice = a.SchemaLavoro.Nodi[0].get();
    a.SchemaLavoro.Seleziona(false, radice, 1, 0);
    EXPECT_TRUE(a.AssegnaTavola(8));
    Collettore->Leggi(radice->Componenti[0]->RecordCollettore);
    EXPECT_EQ(Collettore->DatiCollettore.Tavola, 8);
    EXPECT_EQ(radice->Componenti[0]->Tavola, 8);
}

TEST_F(AssociazioneTest, ShowingAnotherPlantOrEndingFirstWritesThePendingCopies) {
    {
        AssociazioneTavole a;
        ASSERT_TRUE(a.CaricaImpianto(1));
        a.SchemaLavoro.Seleziona(false, a.SchemaLavoro.Nodi[0].get(), 0, 1);
        a.DopoSelezione();
        ASSERT_TRUE(a.AssegnaTavola(7));
        ASSERT_TRUE(a.CaricaImpianto(2));
        EXPECT_FALSE(a.CopiePendenti());
        EXPECT_EQ(SchemaSalvato(1)->Nodi[0]->Rami[0]->Tavola, 7);
        EXPECT_EQ(a.Impianto(), 2);
        // The generator of plant 2, left pending when the work ends.
        a.DopoSelezione();
        ASSERT_TRUE(a.AssegnaTavola(4));
        EXPECT_EQ(SchemaSalvato(2)->Intestazione.Tavola, 1);
    }
    EXPECT_EQ(SchemaSalvato(2)->Intestazione.Tavola, 4);
    // Plant 1's schematic is still whole beside it.
    EXPECT_EQ(SchemaSalvato(1)->Nodi.size(), 3u);
}

TEST_F(AssociazioneTest, APlantThatCannotBeLoadedKeepsThePlantShown) {
    AssociazioneTavole a;
    ASSERT_TRUE(a.CaricaImpianto(1));
    EXPECT_FALSE(a.CaricaImpianto(9));
    EXPECT_EQ(a.Impianto(), 1);
    EXPECT_EQ(a.SchemaLavoro.Nodi.size(), 3u);
}
