// The construction editor's editing on the shipped symbols: adding elements with their
// limits, the conflict table of the special runs, the overlap test, blocks, deletions.

#include "model/Schema.h"

#include "LavoroAperto.h"
#include "SchemaCostruzione.h"
#include "SimboliSpediti.h"
#include "model/SchemaOutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

using Codici = std::vector<int>;

Codici CodiciComponenti(const NodoSchema& n) {
    Codici out;
    for (const auto& c : n.Componenti) out.push_back(c->Codice);
    return out;
}

Codici CodiciRami(const NodoSchema& n) {
    Codici out;
    for (const auto& r : n.Rami) out.push_back(r->Codice);
    return out;
}

int Conta(const TC_SCHEMA& s, int codice) {
    int n = 0;
    for (const auto& nodo : s.Nodi) {
        for (const auto& c : nodo->Componenti) n += c->Codice == codice;
        for (const auto& r : nodo->Rami) n += r->Codice == codice;
    }
    return n;
}

// Records the lines the editor's outline is asked for.
class OutlineFinto : public SchemaOutline {
public:
    const void* AggiungiComponente(const NodoSchema& nodo, std::uint8_t indice,
                                   const ComponenteSchema& componente) override {
        righe.push_back({&nodo, indice, componente.Numero});
        return &righe.back();
    }
    void SelezionaLinea(const void* linea) override { selezionate.push_back(linea); }

    struct Riga {
        const NodoSchema* nodo;
        int indice;
        int numero;
    };
    std::deque<Riga> righe;
    std::vector<const void*> selezionate;
};

class SchemaEditor : public LavoroAperto {
protected:
    void SetUp() override {
        LavoroAperto::SetUp();
        ScriviSimboliSpediti(DriveTvl->DIR_ARCHIVI);
        s.NuovoSchema();
    }
    NodoSchema& Radice() { return *s.Nodi.front(); }
    // Adds the codes at the current node, each of which must be accepted.
    void Aggiungi(std::initializer_list<int> codici) {
        for (int c : codici)
            ASSERT_TRUE(s.AggiungiOggetto(static_cast<std::uint8_t>(c))) << "codice " << c;
    }

    TC_SCHEMA s;
};

} // namespace

TEST_F(SchemaEditor, ANewSchematicHasTheGeneratorHeaderAndTheRootCurrent) {
    EXPECT_TRUE(s.ModificaNodi);
    ASSERT_EQ(s.Nodi.size(), 1u);
    const NodoSchema& r = Radice();
    EXPECT_EQ(r.Nome, "N1");
    EXPECT_EQ(r.Numero, 0);
    EXPECT_EQ(r.LinkRiservato, -1);
    EXPECT_EQ(r.Padre, nullptr);
    EXPECT_EQ(s.NodoCorrente, &r);
    EXPECT_EQ(s.TagPrimoElemento(), TC_SCHEMA_BASE::TagNodo);
    EXPECT_EQ(s.ContaNodi, 1);
    EXPECT_EQ(s.Intestazione.CodiceSimbolo, 59);
    EXPECT_EQ(s.Intestazione.RecordImpianto, -1);
    EXPECT_EQ(s.Intestazione.Simbolo.NumeroElementi, 0);
    // What the new schematic holds is written as the stream of a root alone.
    EXPECT_EQ(s.ComponiStream().size(), 315u);
    // Building a new schematic over an old one starts afresh.
    Aggiungi({6, 19});
    s.ModificaNodi = false;
    s.NodoFiglio();
    ASSERT_EQ(s.NodoCorrente, s.Nodi[1].get());
    s.AttivaModificaNodi();
    EXPECT_TRUE(s.ModificaNodi);
    EXPECT_EQ(s.NodoCorrente, &r);
    s.NuovoSchema();
    EXPECT_EQ(s.Nodi.size(), 1u);
    EXPECT_EQ(s.ContaComponenti, 0);
}

TEST_F(SchemaEditor, AddedElementsTakeTheirNumbersNamesAndNodes) {
    OutlineFinto outline;
    s.OutlineCT = &outline;
    Aggiungi({6, 19});
    const NodoSchema& r = Radice();
    ASSERT_EQ(r.Componenti.size(), 1u);
    const ComponenteSchema& c = *r.Componenti[0];
    EXPECT_EQ(c.Codice, 6);
    EXPECT_EQ(c.Numero, 1);
    EXPECT_EQ(c.Nome, "1");
    EXPECT_EQ(c.RecordCollettore, -1);
    EXPECT_EQ(c.Tavola, 1);
    // Placed at scale 1 on the node at (0, 0): the body's corner (54, 9).
    EXPECT_EQ(c.Simbolo.PuntiSchermo[3], (PuntoSimbolo{54, 9}));
    ASSERT_EQ(outline.righe.size(), 1u);
    EXPECT_EQ(outline.righe[0].nodo, &r);
    EXPECT_EQ(outline.righe[0].indice, 1);
    EXPECT_EQ(c.LinkOutline, &outline.righe[0]);

    ASSERT_EQ(r.Rami.size(), 1u);
    const RamoSchema& t = *r.Rami[0];
    EXPECT_EQ(t.Codice, 19);
    EXPECT_EQ(t.Numero, 0);
    EXPECT_EQ(t.Nome, "T1");
    EXPECT_EQ(t.RecordTronco, -1);
    EXPECT_EQ(t.NodoPadre, 0);
    EXPECT_EQ(t.NodoFiglio, 1);
    ASSERT_EQ(s.Nodi.size(), 2u);
    const NodoSchema& n = *s.Nodi[1];
    EXPECT_EQ(t.Figlio, &n);
    // Run 19 rises 60: the child lies at the second-table entry of its last point.
    EXPECT_EQ(n.X, 0);
    EXPECT_EQ(n.Y, -60);
    EXPECT_EQ(n.Nome, "N2");
    EXPECT_EQ(n.Numero, 1);
    EXPECT_EQ(n.IndiceLista, 1);
    EXPECT_EQ(n.LinkRiservato, -1);
    EXPECT_EQ(n.Padre, &r);
    EXPECT_EQ(n.IndiceIngresso, 1);
    EXPECT_EQ(s.ContaComponenti, 1);
    EXPECT_EQ(s.ContaRami, 1);
    EXPECT_EQ(s.ContaNodi, 2);
    EXPECT_TRUE(s.FlagModificato);
    // The current node stays where it was until the editor moves on.
    EXPECT_EQ(s.NodoCorrente, &r);
    s.NodoFiglio();
    EXPECT_EQ(s.NodoCorrente, &n);
    Aggiungi({7});
    EXPECT_EQ(n.Componenti[0]->Numero, 2);
    EXPECT_EQ(n.Componenti[0]->Nome, "2");
}

TEST_F(SchemaEditor, ElementsAreRefusedOnAFullNodeForARepeatedCodeAndOutsideTheCodes) {
    // Without a current node nothing is added.
    TC_SCHEMA vuoto;
    EXPECT_FALSE(vuoto.AggiungiOggetto(6));

    for (int codice : {0, 59, 60, 255})
        EXPECT_FALSE(s.AggiungiOggetto(static_cast<std::uint8_t>(codice))) << codice;
    // The same manifold twice: the second is refused; another code beside it is not.
    Aggiungi({5});
    EXPECT_FALSE(s.AggiungiOggetto(5));
    Aggiungi({6});
    // The same run twice.
    Aggiungi({19});
    EXPECT_EQ(Radice().NumeroElementi(), 3u);
    // One component and two branches, or any three elements: nothing more.
    TC_SCHEMA pieno;
    pieno.NuovoSchema();
    ASSERT_TRUE(pieno.AggiungiOggetto(6));
    ASSERT_TRUE(pieno.AggiungiOggetto(19));
    ASSERT_TRUE(pieno.AggiungiOggetto(26));
    for (int codice = 1; codice <= 58; ++codice) {
        EXPECT_FALSE(pieno.AggiungiOggetto(static_cast<std::uint8_t>(codice))) << codice;
        EXPECT_FALSE(s.AggiungiOggetto(static_cast<std::uint8_t>(codice))) << codice;
    }
    EXPECT_EQ(pieno.ContaComponenti, 1);
    EXPECT_EQ(pieno.ContaRami, 2);
    EXPECT_EQ(pieno.ContaNodi, 3);

    TC_SCHEMA doppio;
    doppio.NuovoSchema();
    ASSERT_TRUE(doppio.AggiungiOggetto(19));
    EXPECT_FALSE(doppio.AggiungiOggetto(19));
}

TEST_F(SchemaEditor, SpecialRunsFollowTheirConflictTable) {
    struct Caso {
        int entrata;  // code of the run that leads into the node; 0 none (the root)
        Codici prima; // elements added at the node first
        int codice;   // the special run tried
        bool accolto;
    };
    const Caso casi[] = {
        // Components of the node.
        {0, {2}, 55, false},
        {0, {6}, 55, false},
        {0, {9}, 55, false},
        {0, {1}, 55, true},
        {0, {1}, 56, false},
        {0, {5}, 56, false},
        {0, {10}, 56, false},
        {0, {3}, 57, false},
        {0, {16}, 57, false},
        {0, {4}, 58, false},
        {0, {18}, 58, false},
        {0, {3}, 58, true},
        // Branches of the node.
        {0, {20}, 55, false},
        {0, {19}, 55, true},
        {0, {26}, 56, false},
        {0, {19}, 57, false},
        {0, {25}, 58, false},
        // The run that leads into the node, whatever the geometry.
        {26, {}, 55, false},
        {56, {}, 55, false},
        {19, {}, 55, true},
        {20, {}, 56, false},
        {55, {}, 56, false},
        {23, {}, 57, false},
        {58, {}, 57, false},
        {19, {}, 58, false},
        {57, {}, 58, false},
        {25, {}, 58, true},
    };
    for (const Caso& k : casi) {
        s.NuovoSchema();
        if (k.entrata) {
            Aggiungi({k.entrata});
            s.NodoFiglio();
        }
        for (int c : k.prima) Aggiungi({c});
        EXPECT_EQ(s.AggiungiOggetto(static_cast<std::uint8_t>(k.codice)), k.accolto)
            << "entrata " << k.entrata << ", codice " << k.codice;
    }
}

TEST_F(SchemaEditor, ASymbolOverlappingTheDrawingIsRefusedAndASpecialRunIsNotTested) {
    // A manifold on a horizontal run: its body lies across the pipe.
    Aggiungi({20});
    EXPECT_FALSE(s.AggiungiOggetto(6));
    EXPECT_TRUE(Radice().Componenti.empty());
    // The manifold on the other side is free.
    Aggiungi({5});
    // A special run across the same pipe passes: the conflict table alone decides.
    s.NuovoSchema();
    Aggiungi({20});
    Aggiungi({56});
    s.NodoFiglio();
    EXPECT_EQ(s.NodoCorrente->X, -80);
}

// --- The overlap test on hand-made symbols ---

namespace {

// The drawn schematic: at the root a run to (dx, dy), or a manifold (a line to (10, 0) and a
// box from (10, -5) to (30, 5)).
struct Disegnato {
    TC_SCHEMA s;
    explicit Disegnato(int dx, int dy, std::uint8_t codice = 19) {
        Costruttore k(s, false);
        k.Ramo(k.Radice(), dx, dy, codice);
        Posiziona();
    }
    Disegnato() {
        Costruttore k(s, false);
        k.Componente(k.Radice());
        Posiziona();
    }
    void Posiziona() {
        s.LarghezzaBox = s.AltezzaBox = 100000;
        s.CalcolaScala(0, 1.0);
    }
    bool Sovrapposto(SimboloLibreria c) const {
        s.PosizionaSimbolo(c, 0, 0);
        return s.SimboloSovrapposto(c);
    }
};

SimboloLibreria Linea(PuntoSimbolo a, PuntoSimbolo b, std::uint8_t tipo = SimboloLibreria::Linea) {
    return Simbolo({a, b}, {{tipo, 1, 2}});
}

SimboloLibreria Rettangolo(PuntoSimbolo a, PuntoSimbolo b) {
    return Simbolo({a, b}, {{SimboloLibreria::Rettangolo, 1, 2}});
}

} // namespace

TEST(SchemaSovrapposizione, LinesBoxesAndTheAnchor) {
    const Disegnato verticale(0, -60);   // drawn line (0, 0) - (0, -60)
    const Disegnato orizzontale(80, 0);  // drawn line (0, 0) - (80, 0)
    const Disegnato collettore;          // drawn box (10, -5) - (30, 5)
    const Disegnato speciale(80, 0, 55); // a special run, never tested against
    struct Caso {
        const char* cosa;
        const Disegnato& disegnato;
        SimboloLibreria candidato;
        bool atteso;
    };
    const Caso casi[] = {
        {"vertical lines sharing a stretch", verticale, Linea({0, -30}, {0, -50}), true},
        {"a riser going on from the far end", verticale, Linea({0, -60}, {0, -100}), false},
        {"the drawn line strictly inside", verticale, Linea({0, 10}, {0, -70}), true},
        {"a line leaving along the drawn one from its end", verticale, Linea({0, 0}, {0, -30}),
         false},
        {"a horizontal line crossing it", verticale, Linea({-10, -30}, {10, -30}), true},
        {"a horizontal line from its end", verticale, Linea({0, -60}, {40, -60}), false},
        {"a parallel line beside it", verticale, Linea({5, -30}, {5, -50}), false},
        {"horizontal lines sharing a stretch", orizzontale, Linea({40, 0}, {120, 0}), true},
        {"a run going on from the far end", orizzontale, Linea({80, 0}, {160, 0}), false},
        {"a vertical line crossing it", orizzontale, Linea({40, 10}, {40, -10}), true},
        {"a vertical line from its end", orizzontale, Linea({80, 0}, {80, -60}), false},
        {"a box the drawn line runs through", orizzontale, Rettangolo({20, -10}, {40, 10}), true},
        {"a box holding an end of the drawn line", orizzontale, Rettangolo({70, -5}, {90, 5}),
         true},
        {"a box off the line", orizzontale, Rettangolo({20, 5}, {40, 20}), false},
        {"a line ending in the drawn box", collettore, Linea({20, -20}, {20, 0}), true},
        {"a line through the drawn box", collettore, Linea({20, -20}, {20, 20}), true},
        {"a line beside the drawn box", collettore, Linea({40, -20}, {40, 20}), false},
        {"a box with a corner in the drawn box", collettore, Rettangolo({25, 0}, {50, 20}), true},
        {"a box crossing the drawn box", collettore, Rettangolo({15, -20}, {25, 20}), true},
        {"a box apart", collettore, Rettangolo({40, -5}, {60, 5}), false},
        {"a free line never hits", collettore,
         Linea({20, -20}, {20, 20}, SimboloLibreria::LineaLibera), false},
        {"a special run is not in the drawing", speciale, Linea({40, 0}, {120, 0}), false},
    };
    for (const Caso& k : casi) EXPECT_EQ(k.disegnato.Sovrapposto(k.candidato), k.atteso) << k.cosa;
}

// --- Blocks ---

TEST_F(SchemaEditor, ABlockColumnPutsTheTypesManifoldsOnItsFloors) {
    struct Caso {
        int tipo, lato, righe;
        std::vector<Codici> piani; // the components of each new node, from the current one
        bool intero;
    };
    const Caso casi[] = {
        {0, 0, 3, {{6}, {6, 7}}, true},
        {0, 0, 1, {{6}}, true},
        {0, 1, 2, {{2, 16}}, true},
        {1, 2, 4, {{10}, {10}, {10, 13}}, true},
        {2, 1, 2, {{1, 2}, {1, 2}}, true},
        {2, 0, 1, {{5, 6}}, true},
        {0, 0, 0, {{}}, false},
        {3, 0, 2, {{}}, false},
        {0, 3, 2, {{}}, false},
    };
    for (const Caso& k : casi) {
        s.NuovoSchema();
        EXPECT_EQ(s.InserisciBloccoTipo(static_cast<std::uint8_t>(k.tipo),
                                        static_cast<std::uint8_t>(k.lato), k.righe),
                  k.intero);
        ASSERT_EQ(s.Nodi.size(), k.piani.size()) << k.tipo << k.lato << k.righe;
        for (std::size_t i = 0; i < k.piani.size(); ++i) {
            EXPECT_EQ(CodiciComponenti(*s.Nodi[i]), k.piani[i]) << k.tipo << k.lato << k.righe;
            // A riser joins each floor to the next.
            EXPECT_EQ(CodiciRami(*s.Nodi[i]), i + 1 < k.piani.size() ? Codici{19} : Codici{});
        }
        // The column ends on its top floor.
        EXPECT_EQ(s.NodoCorrente, s.Nodi.back().get());
    }
}

TEST_F(SchemaEditor, ABlockHasOneColumnOfManifoldsPerColumnAskedAndComesBackToItsNode) {
    struct Caso {
        int colonne, tipo, righe, disposizione, inizio, lato;
        int montanti; // runs 19 of the block
    };
    const Caso casi[] = {
        {1, 0, 3, 0, 1, 0, 2}, {1, 2, 1, 0, 0, 1, 0},         {2, 0, 1, 0, 1, 0, 2},
        {3, 0, 2, 1, 1, 0, 3}, {4, 1, 3, 0, 0, 2, 3 + 4 * 1}, {2, 0, 1, 2, 1, 0, 1},
        {3, 0, 1, 2, 0, 0, 1}, {4, 0, 2, 2, 1, 0, 3},         {4, 2, 1, 2, 1, 1, 3},
        {7, 0, 1, 2, 0, 0, 5}, {7, 2, 2, 2, 1, 2, 6 + 7},
    };
    for (const Caso& k : casi) {
        s.NuovoSchema();
        NodoSchema* const prima = s.NodoCorrente;
        s.InserisciBlocco(k.colonne, static_cast<std::uint8_t>(k.tipo), k.righe,
                          static_cast<std::uint8_t>(k.disposizione),
                          static_cast<std::uint8_t>(k.inizio), static_cast<std::uint8_t>(k.lato));
        const int perColonna = k.tipo == 2 ? 2 * k.righe : k.righe;
        EXPECT_EQ(s.ContaComponenti, k.colonne * perColonna)
            << k.colonne << " colonne, disposizione " << k.disposizione << ", tipo " << k.tipo;
        EXPECT_EQ(Conta(s, 19), k.montanti) << k.colonne << " " << k.disposizione;
        if (k.colonne >= 2) {
            EXPECT_EQ(s.NodoCorrente, prima);
        }
        EXPECT_FALSE(s.HitTestBloccati);
        EXPECT_FALSE(s.DisegnoSospeso);
    }
}

TEST_F(SchemaEditor, ABlockStopsAtTheFirstRefusalWhereItStood) {
    // A full root: the first riser of the block is refused and nothing is added.
    Aggiungi({6, 19, 26});
    s.InserisciBlocco(3, 0, 2, 0, 1, 0);
    EXPECT_EQ(s.ContaComponenti, 1);
    EXPECT_EQ(s.NodoCorrente, &Radice());
    // Nothing for no rows or no columns.
    s.NuovoSchema();
    s.InserisciBlocco(0, 0, 2, 0, 1, 0);
    s.InserisciBlocco(2, 0, 0, 0, 1, 0);
    EXPECT_EQ(s.Nodi.size(), 1u);
}

// --- Deleting ---

TEST_F(SchemaEditor, OnlyALeafOtherThanTheRootIsDeleted) {
    // The only node, the root.
    s.CancellaNodo();
    EXPECT_EQ(s.Nodi.size(), 1u);
    Aggiungi({19});
    s.CancellaNodo();
    EXPECT_EQ(s.Nodi.size(), 2u);
    // A node with a branch.
    s.NodoFiglio();
    Aggiungi({19});
    s.CancellaNodo();
    EXPECT_EQ(s.Nodi.size(), 3u);
    // A leaf with its components goes with them and the run that leads to it.
    s.NodoFiglio();
    Aggiungi({6, 7});
    s.FlagModificato = false;
    s.CancellaNodo();
    EXPECT_EQ(s.Nodi.size(), 2u);
    EXPECT_EQ(s.ContaComponenti, 0);
    EXPECT_EQ(s.ContaRami, 1);
    EXPECT_TRUE(s.FlagModificato);
    EXPECT_EQ(s.NodoCorrente, &Radice());
    EXPECT_EQ(s.NodoSelezionato, &Radice());
    EXPECT_EQ(s.TipoSelezione, TC_SCHEMA_BASE::SelezioneNodo);
    EXPECT_FALSE(s.HitTestBloccati);
    EXPECT_TRUE(s.SelezioneValida());
}

TEST_F(SchemaEditor, DeletingTheMiddleChildKeepsTheOtherTwoInOrder) {
    Aggiungi({19, 20, 26});
    NodoSchema* su = s.Nodi[1].get();
    NodoSchema* sinistra = s.Nodi[3].get();
    s.NodoCorrente = s.Nodi[2].get();
    s.CancellaNodo();
    EXPECT_EQ(CodiciRami(Radice()), (Codici{19, 26}));
    ASSERT_EQ(s.Nodi.size(), 3u);
    EXPECT_EQ(s.Nodi[1].get(), su);
    EXPECT_EQ(s.Nodi[2].get(), sinistra);
    EXPECT_EQ(su->IndiceIngresso, 1);
    EXPECT_EQ(sinistra->IndiceIngresso, 2);
    EXPECT_EQ(sinistra->IndiceLista, 2);
    // Renumbered: nodes 0..2, branches 0 and 1 joining them.
    EXPECT_EQ(sinistra->Numero, 2);
    EXPECT_EQ(Radice().Rami[1]->Numero, 1);
    EXPECT_EQ(Radice().Rami[1]->NodoFiglio, 2);
    EXPECT_EQ(s.ContaRami, 2);
    EXPECT_EQ(s.ContaNodi, 3);
}

TEST_F(SchemaEditor, DeletingTheSelectedBranchOrItsNodeLeavesNoSelectionOnIt) {
    Aggiungi({19, 20, 26});
    // The walk selects the root's branch 2, then branch 3; branch 2's node is deleted.
    s.SelezionaInizio();
    ASSERT_TRUE(s.SelezionaSuccessivo());
    ASSERT_TRUE(s.SelezionaSuccessivo());
    ASSERT_TRUE(s.SelezionaSuccessivo());
    ASSERT_EQ(s.IndiceRamo, 3);
    ASSERT_EQ(s.IndiceRamoPrecedente, 2);
    s.NodoCorrente = s.Nodi[2].get();
    s.CancellaNodo();
    EXPECT_TRUE(s.SelezioneValida());
    EXPECT_EQ(s.TipoSelezione, TC_SCHEMA_BASE::SelezioneNodo);
    // The branch that was selected before (now branch 2) is the previous selection.
    EXPECT_EQ(s.TipoSelezionePrecedente, TC_SCHEMA_BASE::SelezioneRamo);
    EXPECT_EQ(s.IndiceRamoPrecedente, 2);
    EXPECT_EQ(Radice().Rami[1]->Codice, 26);
}

TEST_F(SchemaEditor, DeletingAComponentMovesTheLaterOnesDown) {
    Aggiungi({5, 6});
    NodoSchema& r = Radice();
    // Kind 1 deletes nothing and leaves the schematic unmodified.
    s.SelezionaInizio();
    s.FlagModificato = false;
    s.CancellaComponente();
    EXPECT_EQ(r.Componenti.size(), 2u);
    EXPECT_FALSE(s.FlagModificato);

    // The second of two: the first stays selected.
    s.SelezionaFine();
    ASSERT_EQ(s.IndiceComponente, 2);
    s.CancellaComponente();
    EXPECT_EQ(CodiciComponenti(r), (Codici{5}));
    EXPECT_EQ(s.ContaComponenti, 1);
    EXPECT_EQ(s.TipoSelezione, TC_SCHEMA_BASE::SelezioneComponente);
    EXPECT_EQ(s.IndiceComponente, 1);
    EXPECT_TRUE(s.FlagModificato);

    // The first: no component is left to point at, so the node is selected.
    Aggiungi({6});
    s.SelezionaInizio();
    s.SelezionaSuccessivo();
    ASSERT_EQ(s.IndiceComponente, 1);
    s.CancellaComponente();
    EXPECT_EQ(CodiciComponenti(r), (Codici{6}));
    EXPECT_EQ(s.TipoSelezione, TC_SCHEMA_BASE::SelezioneNodo);
    EXPECT_EQ(s.IndiceComponente, 0);
    EXPECT_EQ(s.NodoSelezionato, &r);
    EXPECT_TRUE(s.SelezioneValida());
    // The next command walks on from the node.
    EXPECT_TRUE(s.SelezionaSuccessivo());
    EXPECT_EQ(s.IndiceComponente, 1);
}
