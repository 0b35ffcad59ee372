// The element clipboard, the new drawing of an element and their undo; what an edit leaves in
// the job once saved and loaded again.

#include "PiantaInModifica.h"

#include "platform/Messaggi.h"

#include <cmath>

namespace {

class LavagnaTest : public PiantaInModifica {
protected:
    void SetUp() override {
        PiantaInModifica::SetUp();
        if (IsSkipped()) return;
        Genera();
        Apri(1);
    }
    const RecAnnullaPianta& Record() const { return lavagna.StatoPianta; }
    // The clipboard's records by their numbers, in list order.
    std::vector<int> Numeri() const {
        std::vector<int> n;
        for (const RecElementoLavagna& e : lavagna.ElementiCopiati) n.push_back(e.Numero);
        return n;
    }
    std::pair<double, double> Riferimento() {
        const TMolecolaRec* r = Molecola(100);
        return r ? std::make_pair(r->X, r->Y) : std::make_pair(-1e9, -1e9);
    }
    // The layer's geometry relative to its reference molecule.
    std::vector<double> Forma() {
        const auto [rx, ry] = Riferimento();
        std::vector<double> g = Geometria();
        std::size_t i = 0;
        for (const TMolecolaRec& m : Modello().Molecole(L())) {
            g[i] -= rx;
            g[i + 1] -= ry;
            i += 2;
            for (const TEntitaRec& e : m.Entita) i += 2 * e.Vertici.size();
        }
        return g;
    }
    static void Vicini(const std::vector<double>& a, const std::vector<double>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-6) << i;
    }
    platform::ScriptedMessages messaggi{[](const std::string& s) { ADD_FAILURE() << s; }};
};

// A 4-branch manifold, turned and with branch 2 hooked, copied and pasted onto the other
// 4-branch manifold: the target takes its drawing and hook and keeps its reference, and its
// state before the paste goes behind the copy in the clipboard. Undo brings that state to the
// clipboard's head and pastes it; Undo again brings the copy back to the head and pastes it.
TEST_F(LavagnaTest, CollettoreIncollatoSuUnAltro) {
    ASSERT_TRUE(modifica->RuotaElemento(90));
    Seleziona(101);
    ASSERT_TRUE(modifica->AgganciaDerivazione(2));
    const auto formaSorgente = Forma();
    const auto circuitiSorgente = Circuiti();
    ASSERT_TRUE(modifica->CopiaElementoNellaLavagna());
    EXPECT_EQ(Numeri(), (std::vector<int>{1}));
    EXPECT_TRUE(platform::FileExists(DriveTvl->DIR_TEMP + "elemento1.tmp"));

    Attiva(2);
    const auto posto = Riferimento();
    const auto formaBersaglio = Forma();
    const auto circuitiBersaglio = Circuiti();
    ASSERT_TRUE(modifica->IncollaDallaLavagna());
    EXPECT_EQ(Riferimento(), posto);
    Vicini(Forma(), formaSorgente);
    EXPECT_EQ(Circuiti(), circuitiSorgente);
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaIncolla);
    EXPECT_EQ(Numeri(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(platform::FileExists(DriveTvl->DIR_TEMP + "elemento2.tmp"));

    modifica->Annulla();
    EXPECT_EQ(Riferimento(), posto);
    Vicini(Forma(), formaBersaglio);
    EXPECT_EQ(Circuiti(), circuitiBersaglio);
    EXPECT_EQ(Numeri(), (std::vector<int>{2, 1}));
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaIncolla);
    modifica->Annulla();
    Vicini(Forma(), formaSorgente);
    EXPECT_EQ(Circuiti(), circuitiSorgente);
    EXPECT_EQ(Numeri(), (std::vector<int>{1, 2}));
    modifica->Annulla();
    Vicini(Forma(), formaBersaglio);
    EXPECT_EQ(Numeri(), (std::vector<int>{2, 1}));

    // The head is now the target's own former drawing: a paste changes nothing visible and
    // appends the present state as record 3.
    ASSERT_TRUE(modifica->IncollaDallaLavagna());
    Vicini(Forma(), formaBersaglio);
    EXPECT_EQ(Circuiti(), circuitiBersaglio);
    EXPECT_EQ(Numeri(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(Riferimento(), posto);
    // Its undo pastes record 3, the same drawing, and takes it to the head.
    modifica->Annulla();
    Vicini(Forma(), formaBersaglio);
    EXPECT_EQ(Numeri(), (std::vector<int>{3, 2, 1}));
}

TEST_F(LavagnaTest, BersaglioDiAltreDerivazioni) {
    ASSERT_TRUE(modifica->CopiaElementoNellaLavagna());
    Attiva(4);
    Seleziona(101);
    ASSERT_TRUE(modifica->AgganciaDerivazione(1));
    const auto geometria = Geometria();
    messaggi.Expect("Non c'è corrispondenza tra l'elemento nella lavagna e\rl'elemento attivo");
    EXPECT_FALSE(modifica->IncollaDallaLavagna());
    EXPECT_EQ(Geometria(), geometria);
    // The target's state was appended all the same; a paste that did not happen records no
    // step, so the hook stays the one to undo.
    EXPECT_EQ(Numeri(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaAggancia);
    // A pipe run is no manifold.
    Attiva(3);
    messaggi.Expect("Non c'è corrispondenza tra l'elemento nella lavagna e\rl'elemento attivo");
    EXPECT_FALSE(modifica->IncollaDallaLavagna());
}

TEST_F(LavagnaTest, IncollaSenzaElementoOSenzaCopia) {
    // With an empty clipboard the element's own state is appended first and pasted: nothing
    // visible changes and nothing is said.
    const auto geometria = Geometria();
    EXPECT_TRUE(modifica->IncollaDallaLavagna());
    Vicini(Geometria(), geometria);
    EXPECT_EQ(Numeri(), (std::vector<int>{1}));
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaIncolla);
    // A sheet without elements.
    Modello().LivelloCorrente = 0;
    indice->ElementoCorrente = -1;
    messaggi.Expect("ATTENZIONE: Selezionare un elemento della Tavola\rprima di incollare!");
    EXPECT_FALSE(modifica->IncollaDallaLavagna());
    EXPECT_FALSE(modifica->CopiaElementoNellaLavagna());
}

// After an activation (a sheet change activates an element) the undo does nothing.
TEST_F(LavagnaTest, AnnullaDopoUnCambioDiTavola) {
    ASSERT_TRUE(modifica->RuotaElemento(90));
    Attiva(1);
    const auto geometria = Geometria();
    modifica->Annulla();
    EXPECT_EQ(Geometria(), geometria);
    ASSERT_TRUE(modifica->SpecchiaElemento(1));
    EXPECT_TRUE(modifica->AnnullaDisponibile());
}

// "Nuovo schema elemento" on a manifold: the clipboard emptied and given the old drawing, the
// rake chosen, the drawing new where the old reference stood, branches free. Undo pastes the
// old drawing back in place and keeps the new one at the clipboard's head; Undo again the
// new one.
TEST_F(LavagnaTest, NuovoSchemaDelCollettore) {
    Seleziona(102);
    ASSERT_TRUE(modifica->AgganciaDerivazione(1));
    // An earlier copy of another element: the new schema replaces it.
    Attiva(2);
    ASSERT_TRUE(modifica->CopiaElementoNellaLavagna());
    ASSERT_TRUE(modifica->CopiaElemento());
    Attiva(1);
    Modello().Associazioni[L()].ScostamentoPernoX = 5;
    const auto posto = Riferimento();
    const auto vecchia = Forma();
    const auto vecchiCircuiti = Circuiti();
    ospite.scelta = 2;
    ASSERT_TRUE(modifica->NuovoSchemaElemento());
    ASSERT_EQ(ospite.richieste.size(), 1u);
    EXPECT_EQ(ospite.richieste[0], (std::vector<int>{4, indice->SimboloCollettore(4, true),
                                                     indice->SimboloCollettore(4, false)}));
    EXPECT_EQ(Riferimento(), posto);
    EXPECT_EQ(Circuiti(), (std::vector<std::int32_t>{-1, -1, -1, -1, -1}));
    EXPECT_NE(Modello().CercaMolecolaCodice(L(), CodiceLegenda::Collettore, -1), nullptr);
    EXPECT_EQ(Modello().Associazioni[L()].ScostamentoPernoX, 0);
    EXPECT_TRUE(ospite.grigi.empty());
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaNuovoSchema);
    EXPECT_EQ(Numeri(), (std::vector<int>{1}));
    EXPECT_EQ(lavagna.ElementiCopiati[0].Tipo, RecElementoSchema::Collettore);
    // The legend frames are rebuilt when the drawing is bound again: the molecules' places
    // are compared.
    const auto nuova = Posizioni();
    EXPECT_NE(nuova.size(), 0u);

    modifica->Annulla();
    Vicini(Forma(), vecchia);
    EXPECT_EQ(Circuiti(), vecchiCircuiti);
    EXPECT_EQ(ospite.grigi, std::set<int>{});
    EXPECT_GT(ospite.aggiornamenti, 0);
    EXPECT_EQ(Numeri(), (std::vector<int>{2, 1}));
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaNuovoSchema);
    modifica->Annulla();
    EXPECT_EQ(Posizioni(), nuova);
    EXPECT_EQ(Riferimento(), posto);
    EXPECT_EQ(Numeri(), (std::vector<int>{3, 2, 1}));
    // "Incolla" now pastes the head, the old drawing.
    ASSERT_TRUE(modifica->IncollaDallaLavagna());
    Vicini(Forma(), vecchia);
    EXPECT_EQ(Circuiti(), vecchiCircuiti);
}

// A cancelled schema choice keeps the drawing; the copy and the undo step made before the
// dialog stay, and that undo changes nothing.
TEST_F(LavagnaTest, SceltaAnnullataTieneLaCopiaEIlPasso) {
    ASSERT_TRUE(modifica->RuotaElemento(90));
    const auto geometria = Geometria();
    ospite.scelta = 0;
    EXPECT_FALSE(modifica->NuovoSchemaElemento());
    EXPECT_EQ(Geometria(), geometria);
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaNuovoSchema);
    EXPECT_EQ(Numeri(), (std::vector<int>{1}));
    modifica->Annulla();
    Vicini(Geometria(), geometria);
}

// A pipe run and a generator take their linked-layout symbol, with their legend, where their
// reference stood.
TEST_F(LavagnaTest, NuovoSchemaDelTroncoEDelGeneratore) {
    for (int e : {3, 0}) {
        SCOPED_TRACE(e);
        Attiva(e);
        ASSERT_TRUE(modifica->RuotaElemento(45));
        const auto posto = Riferimento();
        ASSERT_TRUE(modifica->NuovoSchemaElemento());
        EXPECT_TRUE(ospite.richieste.empty());
        EXPECT_EQ(Riferimento(), posto);
        const std::int32_t legenda = e == 3 ? CodiceLegenda::Tronco : CodiceLegenda::Generatore;
        EXPECT_NE(Modello().CercaMolecolaCodice(L(), legenda, -1), nullptr);
        EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaNuovoSchema);
    }
}

// A missing gallery is named and the element keeps its drawing.
TEST_F(LavagnaTest, NuovoSchemaSenzaGalleria) {
    std::filesystem::remove(albero / "Archivi/GalleriaSimboli.brn");
    const auto geometria = Geometria();
    EXPECT_THROW(modifica->NuovoSchemaElemento(), platform::IoError);
    EXPECT_EQ(Geometria(), geometria);
    // The copy made before the drawing changed stays; its undo pastes the same drawing.
    EXPECT_EQ(Numeri(), (std::vector<int>{1}));
    modifica->Annulla();
    Vicini(Geometria(), geometria);
    // So does a clipboard whose file is gone.
    ASSERT_TRUE(modifica->CopiaElementoNellaLavagna());
    Attiva(2);
    const auto bersaglio = Geometria();
    std::filesystem::remove(platform::ResolvePath(DriveTvl->DIR_TEMP + "elemento1.tmp"));
    EXPECT_THROW(modifica->IncollaDallaLavagna(), platform::IoError);
    EXPECT_EQ(Geometria(), bersaglio);
    EXPECT_FALSE(modifica->AnnullaDisponibile());
}

// Each edit, saved and loaded again, keeps its molecules and circuit links.
TEST_F(LavagnaTest, SalvatoERicaricato) {
    Seleziona(101);
    ASSERT_TRUE(modifica->AgganciaDerivazione(3));
    ASSERT_TRUE(modifica->RuotaElemento(90));
    ASSERT_TRUE(modifica->CopiaElementoNellaLavagna());
    Attiva(2);
    ASSERT_TRUE(modifica->IncollaDallaLavagna());
    Seleziona(104);
    ASSERT_TRUE(modifica->AgganciaDerivazione(4));
    ASSERT_TRUE(modifica->EtichettaElemento());
    Attiva(4);
    ospite.scelta = 2;
    ASSERT_TRUE(modifica->NuovoSchemaElemento());
    Seleziona(102);
    ASSERT_TRUE(modifica->AgganciaDerivazione(1));
    struct Stato {
        std::vector<std::pair<double, double>> posizioni;
        std::vector<std::int32_t> circuiti;
    };
    std::vector<Stato> prima;
    for (int e = 0; e < 5; ++e) {
        Attiva(e);
        prima.push_back({Posizioni(), Circuiti()});
    }
    Salva();
    Apri(0);
    for (int e = 0; e < 5; ++e) {
        SCOPED_TRACE(e);
        Attiva(e);
        EXPECT_EQ(Circuiti(), prima[e].circuiti);
        ASSERT_EQ(Posizioni().size(), prima[e].posizioni.size());
        for (std::size_t i = 0; i < prima[e].posizioni.size(); ++i) {
            EXPECT_NEAR(Posizioni()[i].first, prima[e].posizioni[i].first, 1e-6);
            EXPECT_NEAR(Posizioni()[i].second, prima[e].posizioni[i].second, 1e-6);
        }
    }
    // The manifold records hold the links.
    TC_CollettoreBase col;
    col.AssegnaFile();
    col.Leggi(indice->Elementi[2].NumeroRecord);
    std::vector<std::int32_t> collegati;
    for (int k = 1; k <= 5; ++k)
        collegati.push_back(col.DatiCollettore.CollegamentiCircuiti[2 * (k - 1) + 1]);
    EXPECT_EQ(collegati, prima[2].circuiti);
}

} // namespace
