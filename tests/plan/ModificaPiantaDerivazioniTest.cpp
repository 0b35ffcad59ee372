// Branches hooked by dragging their panels onto the terminals, unhooked, and the legends of an
// element; the undo of those steps, also after what they named was freed.

#include "PiantaInModifica.h"

namespace {

class DerivazioniTest : public PiantaInModifica {
protected:
    void SetUp() override {
        PiantaInModifica::SetUp();
        if (IsSkipped()) return;
        Genera();
        Apri(1);
    }
    // Drags panel b and drops it at the pixel; whether the panel showed green over it.
    bool Trascina(int b, std::pair<int, int> p, bool& verde) {
        verde = false;
        if (!modifica->InizioTrascinaPannello(b)) return false;
        verde = modifica->SopraDisegnoPannello(p.first, p.second, 0);
        const bool fatto = modifica->RilasciaPannello(p.first, p.second, 0);
        modifica->FineTrascinaPannello();
        return fatto;
    }
    const RecAnnullaPianta& Record() const { return lavagna.StatoPianta; }
};

// Panel 3 on a terminal without a branch, on the element's body, on empty space, and a
// greyed panel dragged again.
TEST_F(DerivazioniTest, PannelloTrascinatoSuiTerminali) {
    bool verde = false;
    const std::vector<std::int32_t> liberi{-1, -1, -1, -1, -1};
    ASSERT_EQ(Circuiti(), liberi);
    const std::size_t molecole = NumeroMolecole();

    EXPECT_FALSE(Trascina(3, Pixel(Molecola(100)), verde));
    EXPECT_FALSE(verde);
    EXPECT_FALSE(Trascina(3, {2, 2}, verde));
    EXPECT_FALSE(verde);
    EXPECT_EQ(Circuiti(), liberi);
    EXPECT_TRUE(ospite.grigi.empty());
    EXPECT_FALSE(modifica->Modificato);

    EXPECT_TRUE(Trascina(3, Pixel(Molecola(102)), verde));
    EXPECT_TRUE(verde);
    EXPECT_EQ(Circuiti(), (std::vector<std::int32_t>{-1, -1, 3, -1, -1}));
    EXPECT_EQ(ospite.grigi, std::set<int>{3});
    EXPECT_TRUE(modifica->DerivazioneAgganciata(3));
    EXPECT_TRUE(modifica->Modificato);
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaAggancia);
    EXPECT_EQ(Record().NumeroDerivazione, 3);
    EXPECT_GT(NumeroMolecole(), molecole - 1);

    // A greyed panel does not start a drag; a hooked terminal takes no second branch.
    EXPECT_FALSE(modifica->InizioTrascinaPannello(3));
    EXPECT_FALSE(Trascina(1, Pixel(Molecola(102)), verde));
    EXPECT_TRUE(verde);
    EXPECT_EQ(Circuiti(), (std::vector<std::int32_t>{-1, -1, 3, -1, -1}));
    // Panels beyond the element's branches do not exist.
    EXPECT_FALSE(modifica->InizioTrascinaPannello(5));
    EXPECT_FALSE(modifica->InizioTrascinaPannello(0));
}

// Hook, Undo unhooks (kind 15), Undo hooks again (kind 14); "Sgancia derivazione" itself.
TEST_F(DerivazioniTest, AgganciaSganciaERipristina) {
    Seleziona(101);
    ASSERT_TRUE(modifica->AgganciaDerivazione(2));
    modifica->Annulla();
    EXPECT_EQ(Circuiti(), (std::vector<std::int32_t>{-1, -1, -1, -1, -1}));
    EXPECT_TRUE(ospite.grigi.empty());
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaSgancia);
    modifica->Annulla();
    EXPECT_EQ(Circuiti(), (std::vector<std::int32_t>{-1, 2, -1, -1, -1}));
    EXPECT_EQ(ospite.grigi, std::set<int>{2});
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaAggancia);

    Seleziona(101);
    EXPECT_TRUE(modifica->SganciaDerivazione());
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaSgancia);
    EXPECT_EQ(Record().NumeroDerivazione, 2);
    Seleziona(101);
    EXPECT_FALSE(modifica->SganciaDerivazione());
}

// The hook builds the legends that the options name; a room label with nothing to show (the
// room has no title or no code) is not made.
TEST_F(DerivazioniTest, LegendeDelleOpzioni) {
    struct Caso {
        TOpzioniLegendeCircuito opzioni;
        const char* nome;
        const char* codice;
        std::set<std::int32_t> codici;
    };
    TOpzioniLegendeCircuito tubo;
    tubo.LegendaTubo = true;
    TOpzioniLegendeCircuito locale;
    locale.CodiceLocale = true;
    locale.NomeLocale = true;
    TOpzioniLegendeCircuito terminale;
    terminale.LegendaTerminale = true;
    terminale.Dimensione = 1;
    const Caso casi[] = {
        {locale, "  ", "", {}},
        {tubo, "", "", {CodiceLegenda::Tubo}},
        {locale, "Cucina", "3", {CodiceLegenda::CodiceLocale, CodiceLegenda::NomeLocale}},
        {terminale, "", "", {CodiceLegenda::Terminale}}};
    int b = 1;
    for (const Caso& c : casi) {
        Modello().DatiCircuiti[b].NomeLocale = c.nome;
        Modello().DatiCircuiti[b].CodiceLocale = c.codice;
        modifica->OpzioniLegende = c.opzioni;
        Seleziona(100 + b);
        ASSERT_TRUE(modifica->AgganciaDerivazione(b));
        std::set<std::int32_t> codici;
        for (const TMolecolaRec& m : Modello().Molecole(L()))
            if (m.Numero == b && m.Codice >= 1000 && m.Codice <= 1006) codici.insert(m.Codice);
        EXPECT_EQ(codici, c.codici) << "branch " << b;
        ++b;
    }
}

// "Sgancia tutte le derivazioni" after a hook: every panel back, every branch free, and the
// undo of the hook finds nothing to unhook.
TEST_F(DerivazioniTest, SganciaTutteDopoUnAggancio) {
    DriveTvl->SganciaTesto = true;
    Seleziona(103);
    ASSERT_TRUE(modifica->AgganciaDerivazione(4));
    Seleziona(102);
    ASSERT_TRUE(modifica->AgganciaDerivazione(1));
    modifica->SganciaTutteDerivazioni();
    EXPECT_EQ(Circuiti(), (std::vector<std::int32_t>{-1, -1, -1, -1, -1}));
    EXPECT_TRUE(ospite.grigi.empty());
    const auto geometria = Geometria();
    modifica->Annulla();
    EXPECT_EQ(Geometria(), geometria);
    EXPECT_EQ(Circuiti(), (std::vector<std::int32_t>{-1, -1, -1, -1, -1}));
}

// A rotation recorded with a legend selected, then the legend deleted: the undo finds nothing
// and does nothing.
TEST_F(DerivazioniTest, LegendaCancellataDopoUnaRotazione) {
    TMolecolaRec* legenda = Modello().CercaMolecolaCodice(L(), CodiceLegenda::Collettore, -1);
    ASSERT_NE(legenda, nullptr);
    Modello().AnnullaSelezione();
    Modello().MolecolaSelezionata = legenda;
    ASSERT_TRUE(modifica->RuotaElemento(90));
    ASSERT_TRUE(modifica->CancellaLegenda());
    EXPECT_EQ(Modello().CercaMolecolaCodice(L(), CodiceLegenda::Collettore, -1), nullptr);
    EXPECT_EQ(Modello().MolecolaSelezionata, nullptr);
    const auto geometria = Geometria();
    modifica->Annulla();
    EXPECT_EQ(Geometria(), geometria);
    EXPECT_FALSE(modifica->AnnullaDisponibile());
    // Nothing selected: "Cancella legenda" deletes nothing.
    EXPECT_FALSE(modifica->CancellaLegenda());
}

// The element label toggle on a manifold: with only its manifold legend it adds the node
// legends; with both it removes both; the undo toggles again.
TEST_F(DerivazioniTest, EtichetteInEntrambiISensi) {
    auto presenti = [this] {
        return std::vector<bool>{
            Modello().CercaMolecolaCodice(L(), CodiceLegenda::Collettore, -1) != nullptr,
            Modello().CercaMolecolaCodice(L(), CodiceLegenda::Nodo, -1) != nullptr,
            Modello().CercaMolecolaCodice(L(), CodiceLegenda::TuboNodo, -1) != nullptr};
    };
    ASSERT_EQ(presenti(), (std::vector<bool>{true, false, false}));
    ASSERT_TRUE(modifica->EtichettaElemento());
    EXPECT_EQ(presenti(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Record().TipoAnnulla, ModificaPianta::AnnullaEtichette);
    ASSERT_TRUE(modifica->EtichettaElemento());
    EXPECT_EQ(presenti(), (std::vector<bool>{false, false, false}));
    modifica->Annulla();
    EXPECT_EQ(presenti(), (std::vector<bool>{true, true, true}));
    // Only the node legends: the manifold legend is added.
    Modello().CancellaLegendaCollettore();
    ASSERT_TRUE(modifica->EtichettaElemento());
    EXPECT_EQ(presenti(), (std::vector<bool>{true, true, true}));
    // A pipe run toggles its own legend.
    Attiva(3);
    const bool prima = Modello().CercaMolecolaCodice(L(), CodiceLegenda::Tronco, -1) != nullptr;
    ASSERT_TRUE(modifica->EtichettaElemento());
    EXPECT_NE(Modello().CercaMolecolaCodice(L(), CodiceLegenda::Tronco, -1) != nullptr, prima);
}

TEST_F(DerivazioniTest, TestoNuovo) {
    const std::size_t n = NumeroMolecole();
    ASSERT_TRUE(modifica->InserisciTesto(300, 300));
    ASSERT_EQ(NumeroMolecole(), n + 1);
    const TMolecolaRec& t = Modello().Molecole(L()).back();
    EXPECT_EQ(t.Codice, CodiceLegenda::TestoLibero);
    EXPECT_EQ(t.Ruolo, RuoloMolecola::TestoLibero);
    EXPECT_FALSE(modifica->AnnullaDisponibile());
}

} // namespace
