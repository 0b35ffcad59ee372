// The working window's schematic: the walk over the elements, the hit tests and clicks,
// scrolling, the growth test, the record links and the current plant's schematic.

#include "model/Schema.h"

#include "LavoroAperto.h"
#include "SchemaCostruzione.h"
#include "model/SchemaOutline.h"
#include "platform/Files.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// The selection as (list index of the node or -1, kind, component index, branch index).
using Sel = std::tuple<int, int, int, int>;

Sel Selezione(const TC_SCHEMA& s) {
    return {s.NodoSelezionato ? s.NodoSelezionato->IndiceLista : -1, s.TipoSelezione,
            s.IndiceComponente, s.IndiceRamo};
}

Sel Precedente(const TC_SCHEMA& s) {
    return {s.NodoSelezionatoPrecedente ? s.NodoSelezionatoPrecedente->IndiceLista : -1,
            s.TipoSelezionePrecedente, s.IndiceComponentePrecedente, s.IndiceRamoPrecedente};
}

// How many symbols are marked selected, and whether the generator is one of them.
int Selezionati(const TC_SCHEMA& s) {
    int n = s.Intestazione.Simbolo.Selezionato;
    for (const auto& nodo : s.Nodi) {
        for (const auto& c : nodo->Componenti) n += c->Simbolo.Selezionato;
        for (const auto& r : nodo->Rami) n += r->Simbolo.Selezionato;
    }
    return n;
}

// Node 0: a manifold, a run up to node 1 (empty), a run right to node 2. Node 2: two
// manifolds and a run up to node 3 (empty, the last of the list).
struct Percorso {
    TC_SCHEMA s;
    int ridisegni = 0;
    Percorso() {
        Costruttore k(s);
        NodoSchema& n0 = k.Radice();
        k.Componente(n0, 6);
        k.Ramo(n0, 0, -60);
        NodoSchema& n2 = k.Ramo(n0, 80, 0);
        k.Componente(n2, 6);
        k.Componente(n2, 7);
        k.Ramo(n2, 0, -60);
        s.Rinumera();
        s.Ridisegno = [this] { ++ridisegni; };
    }
};

} // namespace

TEST(SchemaCammino, ForwardThenBackwardOverEmptyNodesAndBothEnds) {
    Percorso p;
    TC_SCHEMA& s = p.s;
    s.SelezionaInizio();
    EXPECT_EQ(Selezione(s), Sel(0, 1, 0, 0));
    EXPECT_EQ(s.Intestazione.Simbolo.Selezionato, 1);

    const std::vector<Sel> avanti = {
        {0, 2, 1, 0}, {0, 3, 1, 1}, {0, 3, 1, 2}, // node 1 has nothing: passed over
        {2, 2, 1, 0}, {2, 2, 2, 0}, {2, 3, 2, 1},
    };
    for (const Sel& atteso : avanti) {
        const Sel prima = Selezione(s);
        const int ridisegni = p.ridisegni;
        ASSERT_TRUE(s.SelezionaSuccessivo());
        EXPECT_EQ(Selezione(s), atteso);
        EXPECT_EQ(Precedente(s), prima);
        EXPECT_EQ(s.NodoCorrente, s.NodoSelezionato);
        EXPECT_EQ(Selezionati(s), 1);
        EXPECT_EQ(p.ridisegni, ridisegni + 1);
    }
    // Past the last element only the empty node 3 is left: the branch stays selected.
    const int ridisegni = p.ridisegni;
    EXPECT_FALSE(s.SelezionaSuccessivo());
    EXPECT_EQ(Selezione(s), avanti.back());
    EXPECT_EQ(p.ridisegni, ridisegni);
    EXPECT_TRUE(s.SelezioneValida());

    const std::vector<Sel> indietro = {
        {2, 2, 2, 0}, {2, 2, 1, 0}, {0, 3, 1, 2}, {0, 3, 1, 1}, {0, 2, 1, 0},
    };
    for (const Sel& atteso : indietro) {
        s.SelezionaPrecedente();
        EXPECT_EQ(Selezione(s), atteso);
        EXPECT_EQ(Selezionati(s), 1);
    }
    // Before the first element: the generator.
    s.SelezionaPrecedente();
    EXPECT_EQ(Selezione(s), Sel(0, 1, 0, 0));
    EXPECT_EQ(s.Intestazione.Simbolo.Selezionato, 1);
    EXPECT_EQ(Selezionati(s), 1);
}

TEST(SchemaCammino, ANodeSelectionWalksToTheLastNodeAndAnElementStays) {
    Percorso p;
    TC_SCHEMA& s = p.s;
    // The node 2 as a node, its cursor past its elements: the walk ends on node 3.
    s.Seleziona(true, s.Nodi[2].get(), 0, 1);
    EXPECT_FALSE(s.SelezionaSuccessivo());
    EXPECT_EQ(Selezione(s), Sel(3, 1, 0, 0));
    EXPECT_EQ(s.NodoCorrente, s.Nodi[3].get());

    // A root alone: nothing to walk to.
    TC_SCHEMA radice;
    Costruttore k(radice);
    radice.SelezionaInizio();
    EXPECT_FALSE(radice.SelezionaSuccessivo());
    EXPECT_EQ(Selezione(radice), Sel(0, 1, 0, 0));
    radice.SelezionaFine();
    EXPECT_EQ(Selezione(radice), Sel(0, 1, 0, 0));
    EXPECT_TRUE(radice.SelezioneValida());
}

TEST(SchemaCammino, FromTheClickedGeneratorTheWalkStartsAtTheFirstElement) {
    Percorso p;
    TC_SCHEMA& s = p.s;
    s.Seleziona(true, nullptr, 0, 0);
    ASSERT_TRUE(s.SelezionaSuccessivo());
    EXPECT_EQ(Selezione(s), Sel(0, 2, 1, 0));
    s.Seleziona(true, nullptr, 0, 0);
    s.SelezionaPrecedente();
    EXPECT_EQ(Selezione(s), Sel(0, 1, 0, 0));
    s.Seleziona(true, nullptr, 0, 0);
    s.SelezionaFine();
    EXPECT_EQ(Selezione(s), Sel(3, 1, 0, 0));
}

TEST(SchemaCammino, TheEndIsTheLastElement) {
    Percorso p;
    TC_SCHEMA& s = p.s;
    // The last node has no element: a selected element moves to the last one of the list.
    s.SelezionaInizio();
    s.SelezionaSuccessivo();
    s.SelezionaFine();
    EXPECT_EQ(Selezione(s), Sel(2, 3, 2, 1));
    EXPECT_EQ(Selezionati(s), 1);
    // A node selection moves to the last node, without repainting.
    s.SelezionaInizio();
    const int ridisegni = p.ridisegni;
    s.SelezionaFine();
    EXPECT_EQ(Selezione(s), Sel(3, 1, 0, 0));
    EXPECT_EQ(p.ridisegni, ridisegni);

    // A last node with two manifolds: the second, the cursors at the node's counts.
    TC_SCHEMA due;
    Costruttore k(due);
    k.Componente(k.Radice());
    NodoSchema& n1 = k.Ramo(k.Radice(), 0, -60);
    k.Componente(n1, 6);
    k.Componente(n1, 7);
    due.SelezionaInizio();
    due.SelezionaFine();
    EXPECT_EQ(Selezione(due), Sel(1, 2, 2, 0));
    EXPECT_EQ(n1.Componenti[1]->Simbolo.Selezionato, 1);
    due.SelezionaPrecedente();
    EXPECT_EQ(Selezione(due), Sel(1, 2, 1, 0));
}

TEST(SchemaCammino, SelectionKindsAndTheNodeList) {
    Percorso p;
    TC_SCHEMA& s = p.s;
    NodoSchema* n2 = s.Nodi[2].get();
    // The last rule wins: the node flag over the component over the branch.
    EXPECT_TRUE(s.Seleziona(true, n2, 1, 1));
    EXPECT_EQ(s.TipoSelezione, TC_SCHEMA_BASE::SelezioneNodo);
    EXPECT_FALSE(s.Seleziona(false, n2, 1, 1));
    EXPECT_EQ(s.TipoSelezione, TC_SCHEMA_BASE::SelezioneComponente);
    s.Seleziona(false, n2, 0, 1);
    EXPECT_EQ(s.TipoSelezione, TC_SCHEMA_BASE::SelezioneRamo);
    EXPECT_EQ(s.NodoCorrente, n2);

    // The current node steps through the list and stops at its ends.
    s.NodoCorrente = s.Nodi[0].get();
    s.NodoPrecedente();
    EXPECT_EQ(s.NodoCorrente, s.Nodi[0].get());
    for (int i = 0; i < 5; ++i) s.NodoSuccessivo();
    EXPECT_EQ(s.NodoCorrente, s.Nodi[3].get());
    s.NodoPrecedente();
    EXPECT_EQ(s.NodoCorrente, s.Nodi[2].get());

    // Clicking a manifold line of the outline selects it, with outline sync on.
    s.SelezionaComponente(*n2, 2);
    EXPECT_EQ(Selezione(s), Sel(2, 2, 2, 0));
    EXPECT_EQ(n2->Componenti[1]->Simbolo.Selezionato, 1);
    s.SelezionaComponente(*n2, 3);
    EXPECT_EQ(Selezione(s), Sel(2, 2, 2, 0));
    s.SincronizzaOutline = false;
    s.SelezionaComponente(*n2, 1);
    EXPECT_EQ(Selezione(s), Sel(2, 2, 2, 0));
}

// --- Hit tests ---

namespace {

class OutlineLinee : public SchemaOutline {
public:
    const void* AggiungiComponente(const NodoSchema&, std::uint8_t,
                                   const ComponenteSchema&) override {
        return nullptr;
    }
    void SelezionaLinea(const void* linea) override { selezionate.push_back(linea); }
    std::vector<const void*> selezionate;
};

// Overlapping symbols, in schematic units:
//   generator        line (0, 0) - (0, 10), box (-10, 10) - (10, 30)
//   root manifold    line (0, 0) - (0, -20), box (-5, 15) - (5, 25), over the generator's
//   root run         (0, 0) - (0, -60), to node 1
//   node 1 manifold  line (0, -60) - (0, -30), down along the run; box (20, -70) - (40, -50)
struct Sovrapposti {
    TC_SCHEMA s;
    platform::RecordingCanvas tela{{400, 400}};
    OutlineLinee outline;
    int lineaRadice = 0; // stands for the root manifold's outline line
    int ridisegni = 0;
    Sovrapposti() {
        Costruttore k(s);
        ComponenteSchema& c0 = k.Componente(k.Radice());
        c0.Simbolo = Simbolo({{0, 0}, {0, -20}, {-5, 15}, {5, 25}},
                             {{SimboloLibreria::Linea, 1, 2}, {SimboloLibreria::Rettangolo, 3, 4}});
        c0.LinkOutline = &lineaRadice;
        NodoSchema& n1 = k.Ramo(k.Radice(), 0, -60);
        ComponenteSchema& c1 = k.Componente(n1);
        c1.Simbolo = Simbolo({{0, 0}, {0, 30}, {20, -10}, {40, 10}},
                             {{SimboloLibreria::Linea, 1, 2}, {SimboloLibreria::Rettangolo, 3, 4}});
        s.Rinumera();
        s.OutlineCT = &outline;
        s.DisegnaSu(400, 400, tela);
        s.SelezionaInizio();
        s.Ridisegno = [this] { ++ridisegni; };
    }
    // At scale 1 in a box this large a schematic point is the screen point plus the offsets.
    bool Muovi(int x, int y) { return s.EvidenziaPunto(x + s.OffsetX, y + s.OffsetY); }
    SimboloLibreria& Generatore() { return s.Intestazione.Simbolo; }
    SimboloLibreria& Collettore(int nodo) { return s.Nodi[nodo]->Componenti[0]->Simbolo; }
    SimboloLibreria& Ramo() { return s.Nodi[0]->Rami[0]->Simbolo; }
    // The highlighted symbols by name.
    std::vector<std::string> Evidenziati() {
        std::vector<std::string> out;
        if (Generatore().Evidenziato) out.push_back("generatore");
        if (Collettore(0).Evidenziato) out.push_back("collettore 0");
        if (Ramo().Evidenziato) out.push_back("tronco");
        if (Collettore(1).Evidenziato) out.push_back("collettore 1");
        return out;
    }
};

using Nomi = std::vector<std::string>;

} // namespace

TEST(SchemaEvidenzia, TheFirstElementUnderThePointWins) {
    struct Caso {
        int x, y;
        Nomi atteso;
    };
    const Caso casi[] = {
        {0, 20, {"generatore"}},    // the generator over every other element
        {0, -10, {"collettore 0"}}, // a component over a branch of its node
        {0, -45, {"tronco"}},       // an earlier node over a later one
        {0, -25, {"tronco"}},       {30, -60, {"collettore 1"}}, {0, 5, {"generatore"}},
    };
    for (const Caso& k : casi) {
        Sovrapposti t;
        EXPECT_TRUE(t.Muovi(k.x, k.y)) << k.x << ", " << k.y;
        EXPECT_EQ(t.Evidenziati(), k.atteso) << k.x << ", " << k.y;
        EXPECT_EQ(t.ridisegni, 1);
    }
    Sovrapposti t;
    EXPECT_FALSE(t.Muovi(200, 200));
    EXPECT_EQ(t.Evidenziati(), Nomi{});
}

TEST(SchemaEvidenzia, OverlappingSymbolsNeverTakeTurns) {
    Sovrapposti t;
    // Over the run and node 1's manifold: the run, and then nothing changes however often the
    // mouse moves there.
    EXPECT_TRUE(t.Muovi(0, -45));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(t.Muovi(0, -45));
        EXPECT_FALSE(t.Muovi(0, -44));
        EXPECT_EQ(t.Evidenziati(), Nomi{"tronco"});
    }
    EXPECT_EQ(t.ridisegni, 1);
    // Over node 1's manifold alone, then back over both: the run again.
    EXPECT_TRUE(t.Muovi(30, -60));
    EXPECT_EQ(t.Evidenziati(), Nomi{"collettore 1"});
    EXPECT_TRUE(t.Muovi(0, -45));
    EXPECT_EQ(t.Evidenziati(), Nomi{"tronco"});
    // The generator over the root manifold.
    EXPECT_TRUE(t.Muovi(0, 20));
    EXPECT_FALSE(t.Muovi(0, 20));
    EXPECT_EQ(t.Evidenziati(), Nomi{"generatore"});
}

TEST(SchemaEvidenzia, LockedHitTestsAndNodeEditing) {
    Sovrapposti t;
    t.s.HitTestBloccati = true;
    EXPECT_FALSE(t.Muovi(30, -60));
    EXPECT_FALSE(t.s.EvidenziaNodo(t.s.OffsetX, t.s.OffsetY - 60));
    EXPECT_EQ(t.Evidenziati(), Nomi{});
    t.s.HitTestBloccati = false;

    // In node-editing mode the mouse finds nodes, within 3 pixels, and a click makes the
    // highlighted node current.
    t.s.ModificaNodi = true;
    EXPECT_TRUE(t.Muovi(3, -57));
    EXPECT_EQ(t.s.NodoEvidenziato, t.s.Nodi[1].get());
    EXPECT_FALSE(t.Muovi(4, -60));
    EXPECT_EQ(t.Evidenziati(), Nomi{});
    EXPECT_TRUE(t.s.SelezionaEvidenziato());
    EXPECT_EQ(t.s.NodoCorrente, t.s.Nodi[1].get());
}

TEST(SchemaEvidenzia, AClickSelectsTheHighlightedElement) {
    Sovrapposti t;
    TC_SCHEMA& s = t.s;
    // Nothing highlighted: nothing selected.
    EXPECT_FALSE(s.SelezionaEvidenziato());

    // A manifold: kind 2, its outline line shown.
    t.Muovi(0, -10);
    EXPECT_TRUE(s.SelezionaEvidenziato());
    EXPECT_EQ(Selezione(s), Sel(0, 2, 1, 0));
    EXPECT_EQ(t.Collettore(0).Selezionato, 1);
    EXPECT_EQ(t.Collettore(0).Evidenziato, 0);
    EXPECT_EQ(t.outline.selezionate, std::vector<const void*>{&t.lineaRadice});
    // Highlighted again and clicked: it is selected already.
    t.Muovi(0, -12);
    t.Muovi(0, -10);
    EXPECT_FALSE(s.SelezionaEvidenziato());

    // A run: kind 3; only its symbol is selected.
    t.Muovi(0, -45);
    EXPECT_TRUE(s.SelezionaEvidenziato());
    EXPECT_EQ(Selezione(s), Sel(0, 3, 0, 1));
    EXPECT_EQ(Selezionati(s), 1);
    EXPECT_EQ(t.Ramo().Selezionato, 1);

    // The generator: kind 1 with no node; then the walk goes on from the start.
    t.Muovi(0, 20);
    EXPECT_TRUE(s.SelezionaEvidenziato());
    EXPECT_EQ(Selezione(s), Sel(-1, 1, 0, 0));
    EXPECT_EQ(s.NodoCorrente, nullptr);
    EXPECT_EQ(t.Generatore().Selezionato, 1);
    EXPECT_TRUE(s.SelezioneValida());
    t.Muovi(0, 21);
    EXPECT_FALSE(s.SelezionaEvidenziato());
    ASSERT_TRUE(s.SelezionaSuccessivo());
    EXPECT_EQ(Selezione(s), Sel(0, 2, 1, 0));
}

// --- Scrolling ---

TEST(SchemaScorrimento, TheOffsetFollowsTheScrollBarInTheSetDirection) {
    Percorso p;
    TC_SCHEMA& s = p.s;
    s.ScorriVerticale(10);
    s.ScorriOrizzontale(-4);
    EXPECT_EQ(s.OffsetY, 10);
    EXPECT_EQ(s.OffsetX, -4);
    EXPECT_EQ(p.ridisegni, 2);
    // The same position again: nothing.
    s.ScorriVerticale(10);
    EXPECT_EQ(p.ridisegni, 2);
    s.ScorriVerticale(4);
    EXPECT_EQ(s.OffsetY, 4);
    EXPECT_EQ(s.PosizioneVerticale, 4);

    // With VersoAscensori 0 the drawing moves the other way.
    AlberoLavoro albero;
    albero.ScriviTvl("[Schema]\r\nVersoAscensori=0\r\n");
    TDriveTvl drive(albero.Cartella());
    TDriveTvl* const prima = DriveTvl;
    DriveTvl = &drive;
    s.ScorriVerticale(14);
    s.ScorriOrizzontale(0);
    DriveTvl = prima;
    EXPECT_EQ(s.OffsetY, -6);
    EXPECT_EQ(s.OffsetX, -8);
}

// --- Storing ---

namespace {

class SchemaLavoro : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        Nomina("VILLA");
    }
};

} // namespace

TEST_F(SchemaLavoro, TheSchematicOnlyShrunkIsRewrittenInPlaceWhenItFits) {
    TC_SCHEMA s;
    Costruttore k(s);
    k.Componente(k.Radice());
    const auto dimensione = static_cast<std::int16_t>(s.Dimensione());
    DatiImpianto& d = Impianto->DatiImpianto;
    d.PosizioneSCI = 0;
    d.LunghezzaSCI = 30000;
    s.ComponentiMemorizzati = 2;
    s.RamiMemorizzati = 3;
    s.NodiMemorizzati = 4;
    struct Caso {
        int componenti, rami, nodi;
        bool atteso;
    };
    const Caso casi[] = {
        {2, 3, 4, true},                   // all equal
        {2, 2, 4, false},                  // one shrank
        {1, 2, 3, false}, {3, 2, 4, true}, // one grew
        {2, 3, 5, true},
    };
    for (const Caso& c : casi) {
        s.ContaComponenti = static_cast<std::uint16_t>(c.componenti);
        s.ContaRami = static_cast<std::uint16_t>(c.rami);
        s.ContaNodi = static_cast<std::uint16_t>(c.nodi);
        EXPECT_EQ(s.Modificato(), c.atteso) << c.componenti << c.rami << c.nodi;
    }
    // Shrunk, but larger than the plant's copy in .SCI (the counts were taken from another
    // schematic): appended, never written past that copy.
    s.ContaComponenti = 1;
    s.ContaRami = 3;
    s.ContaNodi = 4;
    d.LunghezzaSCI = dimensione;
    EXPECT_TRUE(s.EntraNelPostoSCI());
    EXPECT_FALSE(s.Modificato());
    d.LunghezzaSCI = static_cast<std::int16_t>(dimensione - 1);
    EXPECT_FALSE(s.EntraNelPostoSCI());
    EXPECT_TRUE(s.Modificato());
    // No place at all: a plant without a schematic, or a length not known.
    d.LunghezzaSCI = 30000;
    d.PosizioneSCI = -1;
    EXPECT_TRUE(s.Modificato());
    d.PosizioneSCI = 0;
    d.LunghezzaSCI = -5;
    EXPECT_TRUE(s.Modificato());
}

TEST_F(SchemaLavoro, ModeTwoReadsTheSchematicOfTheCurrentPlant) {
    TC_SCHEMA s;
    Costruttore k(s);
    k.Componente(k.Ramo(k.Radice(), 0, -60));
    const std::vector<std::uint8_t> stream = s.ComponiStream();
    std::vector<std::uint8_t> file(100, 0x55);
    file.insert(file.end(), stream.begin(), stream.end());
    platform::WriteFileAtomic(DriveTvl->DIR_LAVORI + "VILLA.SCI", file);
    Impianto->AssegnaFileProgetto();
    Impianto->DatiImpianto.PosizioneSCI = 100;

    TC_SCHEMA letto;
    ASSERT_EQ(letto.Carica(2, 0, 0, ""), 0);
    EXPECT_EQ(letto.ComponiStream(), stream);
    Impianto->DatiImpianto.PosizioneSCI = -1;
    EXPECT_THROW(letto.Carica(2, 0, 0, ""), platform::IoError);
    EXPECT_EQ(letto.ComponiStream(), stream);
}

TEST_F(SchemaLavoro, OpeningTheSchematicFileSeeksIntoItAndNeverCreatesIt) {
    TC_SCHEMA s;
    Costruttore k(s);
    Impianto->AssegnaFileProgetto();
    EXPECT_THROW(s.ApriFileSCI(0), platform::IoError); // missing: nothing to rewrite
    EXPECT_FALSE(albero.Esiste("Lavori/VILLA.SCI"));
    EXPECT_EQ(s.ApriFileSchemaInCoda(Impianto->FileSCI()), 0); // an addition creates it
    s.Salva();
    s.ChiudiFileSchema();
    EXPECT_EQ(albero.LeggiBytes("Lavori/VILLA.SCI").size(), 315u);
    s.ApriFileSCI(315);
    s.Salva();
    s.ChiudiFileSchema();
    EXPECT_EQ(albero.LeggiBytes("Lavori/VILLA.SCI").size(), 630u);
    EXPECT_THROW(s.ApriFileSCI(631), platform::IoError);
}

TEST(SchemaRiferimenti, AnImportedSchematicLosesItsRecordLinks) {
    Percorso p;
    TC_SCHEMA& s = p.s;
    int linea = 0;
    for (auto& n : s.Nodi) {
        for (auto& c : n->Componenti) {
            c->RecordCollettore = 7;
            c->LinkOutline = &linea;
        }
        for (auto& r : n->Rami) r->RecordTronco = 9;
    }
    s.AzzeraRiferimenti();
    for (const auto& n : s.Nodi) {
        for (const auto& c : n->Componenti) {
            EXPECT_EQ(c->RecordCollettore, -1);
            EXPECT_EQ(c->LinkOutline, nullptr);
        }
        for (const auto& r : n->Rami) EXPECT_EQ(r->RecordTronco, -1);
    }
}

TEST(SchemaStato, ANewSchematicShowsLabelsAndStates) {
    TC_SCHEMA s;
    EXPECT_TRUE(s.Etichette);
    EXPECT_TRUE(s.ColoriStato);
    EXPECT_TRUE(s.SincronizzaOutline);
    EXPECT_FALSE(s.FlagModificato);
    EXPECT_EQ(s.OutlineCT, nullptr);
    EXPECT_EQ(s.TipoSelezione, TC_SCHEMA_BASE::SelezioneNessuna);
}
