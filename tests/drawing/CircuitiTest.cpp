#include "drawing/Vettoriale.h"

#include "Costruttori.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

// A manifold of three branches drawn in layer 2 (current): the body 100 at (50, 40) with the
// transparent lines of the trunk and of branches 1 to 3 (between them a plain line), the
// pipes 1 to 3 and the trunk 14, the terminals 101 to 103 (a polygon each) and 114, the labels
// of branch 1 (201 and -201), two legends of circuit 2 and a plain molecule.
struct Collettore : ::testing::Test {
    TC_VETTORIALE v;
    static constexpr int L = 2;

    TMolecolaRec* Aggiungi(double x, double y, std::int32_t numero, std::uint16_t codice = 1) {
        return v.AggiungiMolecola(L, NuovaMolecola(x, y, numero, codice));
    }
    static void Entita(TMolecolaRec* m, TEntitaRec e) {
        ASSERT_NE(TC_VETTORIALE::AggiungiEntita(*m, std::move(e)), nullptr);
    }
    static TEntitaRec Doppia(std::initializer_list<std::pair<double, double>> vertici) {
        TEntitaRec e = NuovaEntita(TipoEntita::LineaDoppia, vertici);
        TC_VETTORIALE::InizializzaLineaDoppia(&e);
        return e;
    }
    TMolecolaRec* Terminale(double x, double y, std::int32_t numero) {
        TMolecolaRec* t = Aggiungi(x, y, numero);
        Entita(t, NuovaEntita(TipoEntita::Poligono, {{-7, -3}, {7, -3}, {7, 3}, {-7, 3}}));
        return t;
    }

    void SetUp() override {
        v.LivelloCorrente = L;
        v.LivelloMassimo = L;
        TMolecolaRec* corpo = Aggiungi(50, 40, 100);
        Entita(corpo, NuovaEntita(TipoEntita::LineaTrasparente, {{0, 3}, {0, 5}}));
        Entita(corpo, NuovaEntita(TipoEntita::LineaTrasparente, {{0, -3}, {0, -5}}));
        Entita(corpo, NuovaEntita(TipoEntita::Linea, {{-9, 0}, {9, 0}}));
        Entita(corpo, NuovaEntita(TipoEntita::LineaTrasparente, {{4, -3}, {4, -5}}));
        Entita(corpo, NuovaEntita(TipoEntita::LineaTrasparente, {{8, -3}, {8, -5}}));
        Entita(Aggiungi(50, 40, 1), Doppia({{0, -30}, {0, -10}}));
        Entita(Aggiungi(60, 40, 2), Doppia({{0, -30}, {0, -10}}));
        Entita(Aggiungi(50, 40, 3), Doppia({{30, -30}, {8, -10}}));
        Entita(Aggiungi(50, 40, 14), Doppia({{0, 30}, {0, 10}}));
        Terminale(50, 7, 101);
        Terminale(60, 7, 102);
        Terminale(80, 7, 103);
        Terminale(50, 73, 114);
        Aggiungi(50, 15, 201)->Colore = 5;
        Aggiungi(50, 15, -201)->Colore = 6;
        Aggiungi(70, 20, 2, 1000);
        Aggiungi(90, 20, 2, 1001);
        Aggiungi(0, 0, -1, 1002);
        Aggiungi(0, 0, -1, 5555);
        Aggiungi(0, 0, 500);
    }

    void Lega(int circuiti = 4) {
        v.ImpostaCircuiti(circuiti, 100, 114);
        v.AssociaDerivazioni(circuiti, L);
    }
    TMolecolaRec* M(std::int32_t numero) { return v.CercaMolecola(numero, L); }
    TAssociazioneRec& Voce(int j) { return v.Associazioni[L].Voci[j]; }
    TMolecolaRec* Corpo() { return M(100); }
    TEntitaRec* Trasparente(int k) {
        int i = 0;
        for (TEntitaRec& e : Corpo()->Entita)
            if (e.Tipo == TipoEntita::LineaTrasparente && ++i == k) return &e;
        return nullptr;
    }
    // Circuits: 1 radiator, 2 fan coil (its labels by connection code 1), 3 panel.
    void DatiCircuiti() {
        v.DatiCircuiti[1].CodiceCorpo = "E12";
        v.DatiCircuiti[1].CodiceAttacco = 2;
        v.DatiCircuiti[2].CodiceCorpo = "V03";
        v.DatiCircuiti[2].CodiceAttacco = 1;
        v.DatiCircuiti[3].CodiceCorpo = "P01";
    }
    TBloccoAssegnazioni Blocco(std::vector<std::int32_t> circuiti) {
        TBloccoAssegnazioni b;
        for (int j = 1; j <= 14; ++j) {
            b.Coppie[j].NumeroTubo = j == 1 ? 14 : j - 1;
            b.Coppie[j].Circuito = j <= static_cast<int>(circuiti.size()) ? circuiti[j - 1] : -1;
        }
        b.ValoreMemorizzato = 3;
        b.ScostamentoPernoX = 1.5;
        b.ScostamentoPernoY = -2.5;
        return b;
    }
};

} // namespace

TEST_F(Collettore, ImpostaCircuitiRegistersTheSlotsOfTheCurrentLayer) {
    v.ImpostaCircuiti(3, 100, 114);
    EXPECT_EQ(v.NumeroCircuiti, 3);
    EXPECT_EQ(v.SlotCircuiti[0].Terminale, M(114));
    EXPECT_EQ(v.SlotCircuiti[0].Fine, M(14));
    EXPECT_EQ(v.SlotCircuiti[2].Terminale, M(102));
    EXPECT_EQ(v.SlotCircuiti[2].Fine, M(2));
    for (int k = 3; k <= 13; ++k) {
        EXPECT_EQ(v.SlotCircuiti[k].Terminale, nullptr) << k;
        EXPECT_EQ(v.SlotCircuiti[k].Fine, nullptr) << k;
    }
    // 114 is registered as the trunk's terminal but keeps the second reference's role.
    EXPECT_EQ(M(114)->Ruolo, RuoloMolecola::SecondoRiferimento);
    EXPECT_EQ(M(101)->Ruolo, RuoloMolecola::Terminale);
    EXPECT_EQ(M(103)->Ruolo, RuoloMolecola::Semplice);
    EXPECT_EQ(M(1)->Ruolo, RuoloMolecola::FineCircuito);
    EXPECT_EQ(M(100)->Ruolo, RuoloMolecola::Collettore);
    EXPECT_EQ(v.EstensioniLivelli[L].Riferimento, M(100));
    EXPECT_EQ(v.EstensioniLivelli[L].NumeroCircuiti, 3);
    EXPECT_EQ(v.NumeroCollettore, 100);
    EXPECT_EQ(v.NumeroSecondoRiferimento, 114);
    EXPECT_EQ(v.CercaCircuito(2), M(102));
    EXPECT_EQ(v.CercaCircuito(3), nullptr);
    EXPECT_EQ(v.CercaFineCircuito(114), M(14));

    // Counts are taken in 0..14.
    v.ImpostaCircuiti(20, 100, 114);
    EXPECT_EQ(v.NumeroCircuiti, 14);
    v.ImpostaCircuiti(-3, 100, 114);
    EXPECT_EQ(v.NumeroCircuiti, 0);
    EXPECT_EQ(v.CercaCircuito(14), nullptr);
}

TEST_F(Collettore, AssociaDerivazioniBindsPipesConnectionsTerminalsAndLabels) {
    Lega();
    EXPECT_EQ(v.Associazioni[L].NumeroCircuiti, 4);
    EXPECT_EQ(Voce(1).Tubo, M(14));
    EXPECT_EQ(Voce(1).Attacco, Trasparente(1));
    EXPECT_EQ(Voce(1).Terminale, M(114));
    for (int j = 2; j <= 4; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(Voce(j).Tubo, M(j - 1));
        EXPECT_EQ(Voce(j).Attacco, Trasparente(j));
        EXPECT_EQ(Voce(j).Terminale, M(100 + j - 1));
    }
    EXPECT_EQ(Voce(2).PrimaEtichetta, M(201));
    EXPECT_EQ(Voce(2).SecondaEtichetta, M(-201));
    EXPECT_EQ(M(201)->Ruolo, RuoloMolecola::EtichettaCircuito);
    EXPECT_EQ(Voce(3).PrimaEtichetta, nullptr);
    EXPECT_EQ(Voce(5).Tubo, nullptr);
    EXPECT_EQ(v.CercaAssociazione(3, L), Trasparente(4));
    EXPECT_EQ(v.CercaAttacco(5, L), nullptr);
    EXPECT_EQ(v.CercaAttacco(0, L), nullptr);

    // Binding fewer circuits drops the pipes and connections of the others.
    Lega(2);
    EXPECT_EQ(Voce(3).Tubo, nullptr);
    EXPECT_EQ(Voce(3).Attacco, nullptr);
    EXPECT_EQ(v.CercaAssociazione(2, L), nullptr);
    // Layers outside 0..100 are left alone.
    v.AssociaDerivazioni(4, -1);
    v.AssociaDerivazioni(4, 101);
    EXPECT_EQ(v.CercaAttacco(1, -1), nullptr);
}

TEST_F(Collettore, AssociaSchemaBindsTheCircuitsOfTheBlock) {
    DatiCircuiti();
    Lega();
    v.AssociaSchema(TC_VETTORIALE::kSchemaCollettore, Blocco({-1, 2, -1, 0}));
    EXPECT_EQ(Voce(1).NumeroCircuito, -1);
    EXPECT_EQ(Voce(2).NumeroCircuito, 2);
    EXPECT_EQ(Voce(4).NumeroCircuito, -1); // 0 means none
    // Circuit 2 finds its legends by code and number.
    EXPECT_EQ(Voce(2).LegendaTerminale, v.CercaMolecolaCodice(L, 1000, 2));
    EXPECT_EQ(Voce(2).LegendaTubo, v.CercaMolecolaCodice(L, 1001, 2));
    EXPECT_EQ(Voce(2).LegendaTerminale->Ruolo, RuoloMolecola::Legenda);
    EXPECT_EQ(Voce(2).EtichettaNomeLocale, nullptr);
    // A fan coil: its terminal gets the cross, and connection code 1 shows the second label.
    EXPECT_NE(Voce(2).Diagonali, nullptr);
    EXPECT_EQ(Voce(2).Diagonali, TC_VETTORIALE::CercaEntita(M(101), 1234));
    EXPECT_LT(M(201)->Colore, 0);
    EXPECT_GT(M(-201)->Colore, 0);
    EXPECT_EQ(v.Associazioni[L].LegendaPrincipale, v.CercaMolecolaCodice(L, 1002, -1));
    EXPECT_EQ(v.Associazioni[L].ValoreMemorizzato, 3);
    EXPECT_EQ(v.Associazioni[L].ScostamentoPernoX, 1.5);
    EXPECT_EQ(v.Associazioni[L].ScostamentoPernoY, -2.5);
    EXPECT_EQ(v.CercaMolecolaCodice(L, 5555, -1)->Ruolo, RuoloMolecola::TestoIncorniciato);

    // A circuit of -1, 0 or beyond the 13 circuits clears what the entry held.
    for (std::int32_t nessuno : {-1, 0, 14, 99}) {
        SCOPED_TRACE(nessuno);
        v.AssociaSchema(TC_VETTORIALE::kSchemaCollettore, Blocco({-1, nessuno}));
        EXPECT_EQ(Voce(2).NumeroCircuito, -1);
        EXPECT_EQ(Voce(2).Diagonali, nullptr);
        EXPECT_EQ(Voce(2).LegendaTerminale, nullptr);
        EXPECT_EQ(Voce(2).LegendaTubo, nullptr);
        v.AssociaSchema(TC_VETTORIALE::kSchemaCollettore, Blocco({-1, 2}));
    }
    // The other modes take only the stored value and the pivot.
    TBloccoAssegnazioni altro = Blocco({5, 5, 5});
    altro.ScostamentoPernoX = 9;
    v.AssociaSchema(TC_VETTORIALE::kSchemaTronco, altro);
    EXPECT_EQ(Voce(1).NumeroCircuito, -1);
    EXPECT_EQ(Voce(2).NumeroCircuito, 2);
    EXPECT_EQ(v.Associazioni[L].ScostamentoPernoX, 9);
}

TEST(BloccoAssegnazioni, BytesAsTheTableLaysThemOut) {
    platform::Bytes immagine(TBloccoAssegnazioni::Size);
    for (int j = 1; j <= 14; ++j) {
        immagine.SetI32(8 * (j - 1), 100 + j);
        immagine.SetI32(8 * (j - 1) + 4, j == 3 ? 0 : -j);
    }
    immagine.SetI16(112, -2);
    for (std::size_t i = 114; i < 120; ++i) immagine.SetU8(i, static_cast<std::uint8_t>(i));
    immagine.SetF64(120, 12.5);
    immagine.SetF64(128, -0.25);
    const TBloccoAssegnazioni b = TBloccoAssegnazioni::FromBytes(immagine);
    EXPECT_EQ(b.Coppie[1], (TBloccoAssegnazioni::Coppia{101, -1}));
    EXPECT_EQ(b.Coppie[3], (TBloccoAssegnazioni::Coppia{103, 0}));
    EXPECT_EQ(b.Coppie[14], (TBloccoAssegnazioni::Coppia{114, -14}));
    EXPECT_EQ(b.ValoreMemorizzato, -2);
    EXPECT_EQ(b.ScostamentoPernoX, 12.5);
    EXPECT_EQ(b.ScostamentoPernoY, -0.25);
    // The filler survives.
    EXPECT_EQ(b.ToBytes(), immagine);

    TBloccoAssegnazioni nuovo;
    nuovo.Coppie[2] = {1, 7};
    const platform::Bytes scritti = nuovo.ToBytes();
    EXPECT_EQ(scritti.I32(8), 1);
    EXPECT_EQ(scritti.I32(12), 7);
    EXPECT_EQ(scritti.I32(0), -1);
    EXPECT_EQ(scritti.U8(115), 0);
    EXPECT_THROW(TBloccoAssegnazioni::FromBytes(platform::Bytes(135)), std::invalid_argument);
}

TEST_F(Collettore, AssegnaCircuitoNumbersTheTerminal) {
    DatiCircuiti();
    Lega();
    EXPECT_TRUE(v.CircuitoSenzaNumero(M(102)));
    ASSERT_TRUE(v.AssegnaCircuito(M(102), 3));
    EXPECT_FALSE(v.CircuitoSenzaNumero(M(102)));
    EXPECT_EQ(Voce(3).NumeroCircuito, 3);
    const TEntitaRec* testo = Voce(3).TestoNumero;
    ASSERT_NE(testo, nullptr);
    EXPECT_EQ(testo, TC_VETTORIALE::CercaEntita(M(102), 999));
    EXPECT_EQ(testo->Tipo, TipoEntita::TestoFont);
    EXPECT_EQ(testo->Testo, "3");
    EXPECT_EQ(testo->X, 0); // the centre of the outline
    EXPECT_EQ(testo->Y, 0);
    EXPECT_EQ(*testo->Font, (FontEntita{"Arial", 4, clBlack}));
    EXPECT_EQ(Voce(3).Diagonali, nullptr); // a panel has no cross

    // A fan coil gets its cross through the outline's vertices 1, 3, 2, 4.
    ASSERT_TRUE(v.AssegnaCircuito(M(101), 2));
    ASSERT_NE(Voce(2).Diagonali, nullptr);
    std::vector<std::pair<double, double>> croce;
    for (const TVerticeRec& p : Voce(2).Diagonali->Vertici) croce.emplace_back(p.X, p.Y);
    EXPECT_EQ(croce, (std::vector<std::pair<double, double>>{{-7, -3}, {7, 3}, {7, -3}, {-7, 3}}));
    EXPECT_LT(M(201)->Colore, 0);

    // No circuit, or a molecule that is no entry's terminal: nothing happens.
    const std::size_t entita = M(103)->Entita.size();
    for (std::int32_t n : {0, -1, 14}) EXPECT_FALSE(v.AssegnaCircuito(M(103), n)) << n;
    EXPECT_EQ(M(103)->Entita.size(), entita);
    EXPECT_FALSE(v.AssegnaCircuito(M(500), 1));
    EXPECT_FALSE(v.AssegnaCircuito(nullptr, 1));
    EXPECT_FALSE(v.CircuitoSenzaNumero(M(500)));
}

TEST_F(Collettore, DetachingTakesOutTextsAndCrossAndDeletesTheLegends) {
    DatiCircuiti();
    Lega();
    v.AssociaSchema(TC_VETTORIALE::kSchemaCollettore, Blocco({-1, 2}));
    ASSERT_TRUE(v.AssegnaCircuito(M(102), 3));
    Voce(2).TestoNumero =
        TC_VETTORIALE::AggiungiEntita(*M(101), NuovaEntita(TipoEntita::Testo, {}, 0, 0, 999));
    v.MolecolaSelezionata = M(101);
    v.EntitaSelezionata = Voce(2).Diagonali;
    v.VerticeSelezionato = &Voce(2).Diagonali->Vertici.back();
    M(101)->Maniglie.push_back(
        {0, 0, nullptr, nullptr, nullptr, nullptr, 0, &Voce(2).Diagonali->Vertici.front()});
    std::int32_t n = 0;
    ASSERT_TRUE(v.SganciaDerivazione(n));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Voce(2).NumeroCircuito, -1);
    EXPECT_EQ(Voce(2).TestoNumero, nullptr);
    EXPECT_EQ(Voce(2).Diagonali, nullptr);
    EXPECT_EQ(v.EntitaSelezionata, nullptr);
    EXPECT_EQ(v.VerticeSelezionato, nullptr);
    EXPECT_TRUE(M(101)->Maniglie.empty());
    EXPECT_EQ(TC_VETTORIALE::CercaEntita(M(101), 999), nullptr);
    EXPECT_EQ(TC_VETTORIALE::CercaEntita(M(101), 1234), nullptr);
    EXPECT_EQ(M(101)->Entita.size(), 1u);
    EXPECT_EQ(v.CercaMolecolaCodice(L, 1000, 2), nullptr);
    EXPECT_EQ(v.CercaMolecolaCodice(L, 1001, 2), nullptr);
    // Once detached there is nothing more to detach.
    EXPECT_FALSE(v.SganciaDerivazione(n));
    EXPECT_EQ(n, -1);
    v.MolecolaSelezionata = M(100);
    EXPECT_FALSE(v.SganciaDerivazione(n));

    // Detaching all: circuit 3 goes too, and with `tutte` the plain and legend molecules.
    v.SganciaTutteDerivazioni(true);
    EXPECT_EQ(Voce(3).NumeroCircuito, -1);
    EXPECT_EQ(TC_VETTORIALE::CercaEntita(M(102), 999), nullptr);
    EXPECT_EQ(M(500), nullptr);
    EXPECT_EQ(v.CercaMolecolaCodice(L, 1002, -1), nullptr);
    EXPECT_NE(M(1), nullptr);   // circuit end
    EXPECT_NE(M(101), nullptr); // terminal
    EXPECT_NE(M(201), nullptr); // label
    EXPECT_EQ(v.Associazioni[L].LegendaPrincipale, nullptr);
    // Entries outside 1..14 are ignored.
    v.SganciaSlot(0);
    v.SganciaSlot(15);
}

TEST_F(Collettore, ATerminalDragSwapsTheCircuitsOfTwoEntries) {
    Lega();
    v.AssociaSchema(TC_VETTORIALE::kSchemaCollettore, Blocco({-1, 5, 6, 7}));
    // Dragged from entry 2 (terminal 101) to entry 4 (the terminal found there at the end).
    v.MolecolaSelezionata = M(101);
    v.InizioSpostaTerminale();
    EXPECT_EQ(v.TrascinamentoTerminaleAttivo, 1);
    EXPECT_EQ(v.VoceAssociazionePrima, 2);
    v.MolecolaSelezionata = M(103);
    v.FineSpostaTerminale();
    EXPECT_EQ(Voce(2).NumeroCircuito, 7);
    EXPECT_EQ(Voce(4).NumeroCircuito, 5);
    EXPECT_EQ(v.TrascinamentoTerminaleAttivo, 0);
    EXPECT_EQ(v.TrascinamentoTerminaleAvviato, 0);

    // Ending on the same entry changes nothing.
    v.MolecolaSelezionata = M(102);
    v.InizioSpostaTerminale();
    v.FineSpostaTerminale();
    EXPECT_EQ(Voce(3).NumeroCircuito, 6);

    // A drag that did not start on a terminal swaps nothing, whatever it ends on.
    v.MolecolaSelezionata = M(500);
    v.InizioSpostaTerminale();
    EXPECT_EQ(v.TrascinamentoTerminaleAvviato, 1);
    EXPECT_EQ(v.TrascinamentoTerminaleAttivo, 0);
    v.MolecolaSelezionata = M(101);
    v.FineSpostaTerminale();
    EXPECT_EQ(Voce(2).NumeroCircuito, 7);
    EXPECT_EQ(Voce(3).NumeroCircuito, 6);

    // Entries outside 1..14 are never swapped.
    v.VoceAssociazionePrima = 0;
    v.VoceAssociazioneDopo = 2;
    v.ScambiaCircuiti();
    EXPECT_EQ(Voce(2).NumeroCircuito, 7);
}

TEST_F(Collettore, LabelsFollowTheConnectionCode) {
    Lega();
    struct Caso {
        std::uint8_t codice;
        bool prima;
        bool seconda;
    };
    for (const Caso& c :
         {Caso{1, false, true}, Caso{2, true, false}, Caso{3, true, false}, Caso{4, true, false},
          Caso{40, true, false}, Caso{0, false, false}, Caso{5, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.codice));
        v.DatiCircuiti[4].CodiceAttacco = c.codice;
        v.MostraEtichetteCircuito(M(201), M(-201), 4);
        EXPECT_EQ(M(201)->Colore, c.prima ? 5 : -5);
        EXPECT_EQ(M(-201)->Colore, c.seconda ? 6 : -6);
    }
    // Without a circuit or without both labels nothing changes.
    v.DatiCircuiti[4].CodiceAttacco = 1;
    for (std::int32_t n : {-1, 0, 14}) v.MostraEtichetteCircuito(M(201), M(-201), n);
    v.MostraEtichetteCircuito(M(201), nullptr, 4);
    EXPECT_EQ(M(201)->Colore, -5);
    EXPECT_EQ(M(-201)->Colore, -6);
}

TEST_F(Collettore, VisibilityByModeAssociationModeAndTrunk) {
    Lega();
    auto nascondiTutto = [&] {
        for (TMolecolaRec& m : v.Molecole(L)) m.Colore = -std::abs(m.Colore);
    };
    auto visibile = [&](std::int32_t numero) { return M(numero)->Colore >= 0; };

    // Association mode 1: the molecules 100 to 114 are left, the others shown; the trunk and
    // its end end hidden while the trunk is not shown.
    v.ImpostaOpzioniAssociazione(1, 0, 0, 0, clSilver, 1, 1);
    nascondiTutto();
    v.ImpostaVisibilita(0);
    EXPECT_EQ(v.ModoVisibilita, 0);
    EXPECT_FALSE(visibile(100));
    EXPECT_FALSE(visibile(101));
    EXPECT_TRUE(visibile(1));
    EXPECT_TRUE(visibile(500));
    EXPECT_FALSE(visibile(14));
    EXPECT_FALSE(visibile(114));

    // Association mode 0: all but the body. Mode 2 without dimming hides, with it shows.
    v.ImpostaOpzioniAssociazione(0, 1, 0, 0, clSilver, 1, 1);
    v.ImpostaVisibilita(0);
    EXPECT_FALSE(visibile(100));
    EXPECT_TRUE(visibile(101));
    EXPECT_TRUE(visibile(114));
    v.ImpostaVisibilita(2);
    EXPECT_FALSE(visibile(101));
    EXPECT_FALSE(visibile(14));
    v.ImpostaOpzioniAssociazione(0, 0, 0, 1, clGray, 1, 1);
    EXPECT_EQ(v.ColoreAttenuato, clGray);
    v.ImpostaVisibilita(2);
    EXPECT_TRUE(visibile(101));
    EXPECT_FALSE(visibile(14));
    // Modes 1 and 3 leave the molecules, but not the trunk.
    v.ImpostaOpzioniAssociazione(0, 1, 0, 0, clSilver, 1, 1);
    nascondiTutto();
    M(14)->Colore = 3;
    v.ImpostaVisibilita(3);
    EXPECT_FALSE(visibile(101));
    EXPECT_TRUE(visibile(14));
}

TEST_F(Collettore, HighlightingACircuit) {
    DatiCircuiti();
    Lega();
    v.AssociaSchema(TC_VETTORIALE::kSchemaCollettore, Blocco({-1, 2, 3}));
    v.ImpostaOpzioniAssociazione(0, 1, 0, 0, clSilver, 1, 1);
    v.EvidenziaCircuito(); // nothing selected: nothing happens
    EXPECT_EQ(v.CircuitoEvidenziato, -1);

    v.MolecolaSelezionata = M(101);
    v.EvidenziaCircuito();
    EXPECT_EQ(v.ModoVisibilita, 3);
    EXPECT_EQ(v.CircuitoEvidenziato, 2);
    EXPECT_GE(M(101)->Colore, 0);
    EXPECT_GE(M(1)->Colore, 0);
    EXPECT_GE(v.CercaMolecolaCodice(L, 1000, 2)->Colore, 0);
    EXPECT_GE(v.CercaMolecolaCodice(L, 1002, -1)->Colore, 0);
    EXPECT_LT(M(2)->Colore, 0);
    EXPECT_LT(M(102)->Colore, 0);
    EXPECT_LT(M(500)->Colore, 0);

    // The trunk end highlights entry 1; a molecule that is no terminal highlights nothing.
    v.MolecolaSelezionata = M(114);
    v.EvidenziaCircuito();
    EXPECT_EQ(v.CircuitoEvidenziato, 1);
    EXPECT_GE(M(14)->Colore, 0);
    v.MolecolaSelezionata = M(500);
    v.EvidenziaCircuito();
    EXPECT_EQ(v.CircuitoEvidenziato, -1);
    EXPECT_GE(M(500)->Colore, 0);
}

TEST_F(Collettore, TheFanCoilCrossIsMadeOnceAndTakenOutForOtherEmitters) {
    DatiCircuiti();
    Lega();
    v.AggiornaDiagonali(M(102), 2);
    v.AggiornaDiagonali(M(102), 2);
    int croci = 0;
    for (const TEntitaRec& e : M(102)->Entita) croci += e.Tag == 1234;
    EXPECT_EQ(croci, 1);
    v.AggiornaDiagonali(M(102), 3);
    EXPECT_EQ(TC_VETTORIALE::CercaEntita(M(102), 1234), nullptr);
    // Without the option, or without four polygon vertices, there is no cross.
    v.DiagonaliVentilconvettori = 0;
    EXPECT_EQ(v.CreaDiagonali(M(102), 1234), nullptr);
    v.DiagonaliVentilconvettori = 1;
    EXPECT_EQ(v.CreaDiagonali(M(500), 1234), nullptr);
    EXPECT_EQ(v.CreaDiagonali(nullptr, 1234), nullptr);
}

TEST_F(Collettore, LunghezzaTuboMeasuresUpToTheConnection) {
    Lega();
    double lunghezza = -1;
    // Pipe 1 at the body's position: 20 units of line and 7 to the connection (0, -3).
    ASSERT_TRUE(v.LunghezzaTubo(M(1), lunghezza, 0));
    EXPECT_NEAR(lunghezza, 27 * 0.1, 1e-12);
    // Pipe 2 sits 10 units right of the body: its connection (4, -3) is at (-6, -3) from it.
    ASSERT_TRUE(v.LunghezzaTubo(M(2), lunghezza, 1.25));
    EXPECT_NEAR(lunghezza, (20 + std::hypot(6, 7)) * 0.1 + 1.25, 1e-12);
    // The trunk: 20 units of line and 7 to its connection (0, 3).
    ASSERT_TRUE(v.LunghezzaTubo(M(14), lunghezza, 0));
    EXPECT_NEAR(lunghezza, 2.7, 1e-12);

    EXPECT_FALSE(v.LunghezzaTubo(M(101), lunghezza, 3)); // no double line
    EXPECT_EQ(lunghezza, 0);
    EXPECT_FALSE(v.LunghezzaTubo(nullptr, lunghezza, 3));
    // Without the layer's reference molecule there is nothing to measure from.
    v.LivelloCorrente = 3;
    EXPECT_FALSE(v.LunghezzaTubo(M(1), lunghezza, 0));
    EXPECT_EQ(lunghezza, 0);
}

TEST(Circuiti, CentreAndPolygonVertices) {
    TMolecolaRec m = NuovaMolecola(0, 0);
    double x = 1, y = 1;
    TC_VETTORIALE::CentroMolecola(&m, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(TC_VETTORIALE::VerticePoligono(1, &m, x, y));
    m.Entita.push_back(NuovaEntita(TipoEntita::Linea, {{9, 9}, {10, 10}}));
    m.Entita.push_back(NuovaEntita(TipoEntita::Rettangolo, {{2, 2}, {6, 4}}));
    m.Entita.push_back(NuovaEntita(TipoEntita::Poligono, {{0, 0}, {8, 0}, {8, 6}}));
    m.Entita.push_back(NuovaEntita(TipoEntita::Poligono, {{20, 20}}));
    TC_VETTORIALE::CentroMolecola(&m, x, y);
    EXPECT_EQ(x, 4); // the rectangle comes first
    EXPECT_EQ(y, 3);
    m.Entita.erase(std::next(m.Entita.begin()));
    TC_VETTORIALE::CentroMolecola(&m, x, y);
    EXPECT_EQ(x, 4); // vertices 1 and 3 of the polygon
    EXPECT_EQ(y, 3);
    // Vertices count on over the polygons, skipping other entities.
    ASSERT_TRUE(TC_VETTORIALE::VerticePoligono(4, &m, x, y));
    EXPECT_EQ(x, 20);
    EXPECT_FALSE(TC_VETTORIALE::VerticePoligono(5, &m, x, y));
    EXPECT_FALSE(TC_VETTORIALE::VerticePoligono(0, &m, x, y));
    TC_VETTORIALE::CentroMolecola(nullptr, x, y);
    EXPECT_EQ(x, 0);
}
