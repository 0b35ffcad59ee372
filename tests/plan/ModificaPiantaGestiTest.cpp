// The drags recorded at the release: only what the press started, replayed backwards and
// forwards through the window's own drag steps.

#include "PiantaInModifica.h"

namespace {

class OspiteSegni : public OspiteProva {
public:
    explicit OspiteSegni(TPaintVettoriale*& paint) : paint_(paint) {}
    void TrascinaSelezione(int x, int y) override {
        OspiteProva::TrascinaSelezione(x, y);
        const TC_VETTORIALE& v = paint_->Modello();
        segni.push_back({paint_->FTrascinaVertice ? 1 : 0, paint_->FTrascinaMolecola ? 1 : 0});
        selezione.push_back(v.MolecolaSelezionata);
    }
    std::vector<std::vector<int>> segni;
    std::vector<const TMolecolaRec*> selezione;

private:
    TPaintVettoriale*& paint_;
};

class GestiTest : public PiantaInModifica {
protected:
    void SetUp() override {
        PiantaInModifica::SetUp();
        if (IsSkipped()) return;
        Genera();
        Apri(1);
        modifica = std::make_unique<ModificaPianta>(*paint, *indice, lavagna, segnato);
        grezzo = paint.get();
    }
    const RecAnnullaPianta& Record() const { return lavagna.StatoPianta; }
    TPaintVettoriale* grezzo = nullptr;
    OspiteSegni segnato{grezzo};
};

TEST_F(GestiTest, TrascinamentoDelloSchemaAvantiEIndietro) {
    paint->FScalaX = paint->FScalaY = 2.5;
    const GestoPianta g = modifica->InizioGesto(true, 1, 10, 20);
    paint->FScalaX = paint->FScalaY = 3;
    modifica->FineGesto(g, 50, 70);
    ASSERT_TRUE(modifica->AnnullaDisponibile());
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaSchema);
    EXPECT_EQ(Record().ScalaX, 3);
    paint->FScalaX = paint->FScalaY = 7;
    modifica->Annulla();
    modifica->Annulla();
    EXPECT_EQ(segnato.passi,
              (std::vector<std::vector<int>>{{1, 1, 50, 70, 10, 20}, {1, 1, 10, 20, 50, 70}}));
    EXPECT_EQ(paint->FScalaX, 7);
    // Tool 8 records kind 2.
    modifica->FineGesto(modifica->InizioGesto(true, 8, 0, 0), 5, 5);
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaElemento);
    EXPECT_EQ(Record().Strumento, 8);
}

// A click on empty space, a pan or a zoom records nothing: after an activation the record
// stays unavailable; after a drag it keeps that drag.
TEST_F(GestiTest, UnClicSulVuotoNonRegistra) {
    modifica->FineGesto(modifica->InizioGesto(true, 1, 10, 20), 50, 70);
    modifica->FineGesto(modifica->InizioGesto(false, 0, 300, 300), 300, 300);
    EXPECT_EQ(Record().FineX, 50);
    Attiva(1);
    modifica->FineGesto(modifica->InizioGesto(false, 0, 300, 300), 300, 300);
    modifica->FineGesto(modifica->InizioGesto(false, 2, 0, 0), 40, 40);
    EXPECT_FALSE(modifica->AnnullaDisponibile());
    modifica->Annulla();
    EXPECT_TRUE(segnato.passi.empty());
}

// A drag released where it was pressed (a click on a selected vertex or symbol, a Shift+click)
// moved nothing: the record keeps the step before it, which "Annulla" then undoes.
TEST_F(GestiTest, TrascinamentoFermoNonSostituisceIlRecord) {
    ASSERT_TRUE(modifica->RuotaElemento(90));
    TMolecolaRec* legenda = Modello().CercaMolecolaCodice(L(), CodiceLegenda::Collettore, -1);
    ASSERT_NE(legenda, nullptr);
    Modello().MolecolaSelezionata = legenda;
    for (const bool vertice : {true, false}) {
        paint->FTrascinaVertice = vertice;
        paint->FTrascinaMolecola = !vertice;
        const GestoPianta g = modifica->InizioGesto(false, 0, 200, 150);
        ASSERT_EQ(g.Tipo, ModificaPianta::AnnullaSelezione);
        modifica->FineGesto(g, 200, 150);
    }
    paint->FTrascinaVertice = paint->FTrascinaMolecola = false;
    modifica->FineGesto(modifica->InizioGesto(true, 1, 40, 40), 40, 40);
    ASSERT_TRUE(modifica->AnnullaDisponibile());
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaRuotaElemento);
    modifica->Annulla();
    EXPECT_TRUE(segnato.passi.empty());
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaRuotaElemento);
    EXPECT_DOUBLE_EQ(Record().Angolo, 90);
}

// Shift+left in tool 0 drags the whole schema: it is replayed as a schema drag.
TEST_F(GestiTest, MaiuscoloSinistroNelloStrumentoZero) {
    const GestoPianta g = modifica->InizioGesto(true, 0, 1, 2);
    EXPECT_EQ(g.Tipo, ModificaPianta::AnnullaSchema);
    modifica->FineGesto(g, 3, 4);
    modifica->Annulla();
    ASSERT_EQ(segnato.passi.size(), 1u);
    EXPECT_EQ(segnato.passi[0], (std::vector<int>{1, 0, 3, 4, 1, 2}));
    EXPECT_TRUE(segnato.segni.empty());
}

// A molecule dragged in tool 0: the undo restores the marks and the selection for the step;
// once the molecule is gone the undo does nothing.
TEST_F(GestiTest, TrascinamentoDiSelezione) {
    TMolecolaRec* legenda = Modello().CercaMolecolaCodice(L(), CodiceLegenda::Collettore, -1);
    ASSERT_NE(legenda, nullptr);
    Modello().MolecolaSelezionata = legenda;
    paint->FTrascinaMolecola = true;
    GestoPianta g = modifica->InizioGesto(false, 0, 100, 100);
    ASSERT_EQ(g.Tipo, ModificaPianta::AnnullaSelezione);
    modifica->PassoGesto(g);
    paint->FTrascinaMolecola = false;
    modifica->FineGesto(g, 120, 90);
    Modello().AnnullaSelezione();
    modifica->Annulla();
    ASSERT_EQ(segnato.segni.size(), 1u);
    EXPECT_EQ(segnato.segni[0], (std::vector<int>{0, 1}));
    EXPECT_EQ(segnato.selezione[0], legenda);
    EXPECT_EQ(segnato.passi[0], (std::vector<int>{-1, 0, 120, 90, 100, 100}));
    EXPECT_FALSE(paint->FTrascinaMolecola);
    Modello().MolecolaSelezionata = legenda;
    ASSERT_TRUE(modifica->CancellaLegenda());
    modifica->Annulla();
    EXPECT_EQ(segnato.passi.size(), 1u);
    EXPECT_FALSE(modifica->AnnullaDisponibile());
}

} // namespace
