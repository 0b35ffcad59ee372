// The plan editor's drags on a sheet of two plants built by hand: which molecules of which
// element layers move for each drag, with the linked-nodes and move-only-the-active-plant
// switches; the downstream walk of a pipe run.
//
// Plant 1 (record 0): N0 holds manifold M0 and the runs T1 (record 5) to N1 and T3 (record 2)
// to N3; N1 holds M1 and T2 (record 0, the plant's record number) to N2, which holds M2; N3
// holds M3. Plant 2 (record 1): N0' holds M4.

#include "LavoroPianta.h"

#include "drawing/PaintVettoriale.h"
#include "plan/SchemaSup.h"
#include "plan/Trascinamento.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

using Tipo = std::uint8_t;
constexpr Tipo kC = RecElementoSchema::Collettore;
constexpr Tipo kT = RecElementoSchema::Tronco;
constexpr Tipo kG = RecElementoSchema::Generatore;
constexpr Tipo kNessuno = 3;

// The sheet's entries, in index order; their layers are 1..10.
enum Layer { G1 = 1, M0, T1, T3, M1, T2, M2, M3, G2, M4 };

RecElementoSchema Voce(Tipo tipo, std::int32_t record, std::int16_t impianto, std::int32_t ordine,
                       std::int32_t alimentazione, Tipo tipoAlimentazione, std::int32_t attributi,
                       std::int32_t nodo) {
    RecElementoSchema e;
    e.Tipo = tipo;
    e.NumeroRecord = record;
    e.Impianto = impianto;
    e.OrdineNodo = ordine;
    e.Alimentazione = alimentazione;
    e.TipoAlimentazione = tipoAlimentazione;
    e.Attributi = attributi;
    e.Nodo = nodo;
    e.NumeroDerivazioni = tipo == kC ? 2 : 0;
    return e;
}

std::vector<RecElementoSchema> Elenco() {
    return {Voce(kG, 0, 1, 0, -1, kNessuno, 0, -1), Voce(kC, 0, 1, 1, 0, kG, -1, 0),
            Voce(kT, 5, 1, 1, 0, kG, 1, 0),         Voce(kT, 2, 1, 1, 0, kG, 3, 0),
            Voce(kC, 1, 1, 2, 5, kT, -1, 1),        Voce(kT, 0, 1, 2, 5, kT, 2, 1),
            Voce(kC, 2, 1, 3, 0, kT, -1, 2),        Voce(kC, 3, 1, 4, 2, kT, -1, 3),
            Voce(kG, 1, 2, 4, -1, kNessuno, 0, -1), Voce(kC, 4, 2, 5, 1, kG, -1, 0)};
}

// A moved molecule: its layer and number.
using Mossa = std::pair<int, std::int32_t>;
constexpr std::int32_t kMolecole[] = {100, 114, 7};

class Trascinamento : public LavoroPianta {
protected:
    void SetUp() override {
        LavoroPianta::SetUp();
        Prepara();
    }

    // A fresh sheet: the index, the schematic and the drawing.
    void Prepara() {
        trascina.reset();
        indice = std::make_unique<TC_SCHEMA_SUP>();
        indice->Elementi = Elenco();
        indice->Didascalie.assign(indice->Elementi.size(), "x");
        // The schematic of plant 1, as the index holds it for the active element's plant.
        Costruttore c(indice->SchemaLavoro);
        NodoSchema& n0 = c.Radice();
        c.Componente(n0).RecordCollettore = 0;
        NodoSchema& n1 = c.Ramo(n0, 0, -60);
        n0.Rami.back()->RecordTronco = 5;
        c.Componente(n1).RecordCollettore = 1;
        NodoSchema& n2 = c.Ramo(n1, 0, -60);
        n1.Rami.back()->RecordTronco = 0;
        c.Componente(n2).RecordCollettore = 2;
        NodoSchema& n3 = c.Ramo(n0, 60, 0);
        n0.Rami.back()->RecordTronco = 2;
        c.Componente(n3).RecordCollettore = 3;

        TC_VETTORIALE& v = controllo.Modello();
        v.Azzera();
        for (int l = 1; l <= M4; ++l) {
            for (std::int32_t n : kMolecole) {
                TMolecolaRec m;
                TC_VETTORIALE::InizializzaMolecola(1, n, 100.0 * l + n, 10.0 * l, m);
                v.AggiungiMolecola(l, std::move(m));
            }
        }
        v.LivelloMassimo = M4;
        controllo.FScalaX = controllo.FScalaY = 1;
        trascina = std::make_unique<TrascinamentoPianta>(controllo, *indice);
        for (int l = 1; l <= M4; ++l) trascina->LegaElemento(l);
    }

    void Attiva(int livello) {
        indice->ElementoCorrente = livello - 1;
        trascina->LegaElemento(livello);
    }

    std::map<Mossa, std::pair<double, double>> Posizioni() {
        std::map<Mossa, std::pair<double, double>> p;
        TC_VETTORIALE& v = controllo.Modello();
        for (int l = 1; l <= M4; ++l)
            for (std::int32_t n : kMolecole) {
                const TMolecolaRec* m = v.CercaMolecola(n, l);
                p[{l, n}] = {m->X, m->Y};
            }
        return p;
    }

    // The molecules that moved, each by (10, 5) or not at all.
    std::set<Mossa> Mosse(const std::map<Mossa, std::pair<double, double>>& prima) {
        std::set<Mossa> mosse;
        for (const auto& [chiave, dopo] : Posizioni()) {
            const auto& p = prima.at(chiave);
            if (dopo == p) continue;
            EXPECT_DOUBLE_EQ(dopo.first - p.first, 10) << chiave.first << "/" << chiave.second;
            EXPECT_DOUBLE_EQ(dopo.second - p.second, 5) << chiave.first << "/" << chiave.second;
            mosse.insert(chiave);
        }
        return mosse;
    }

    std::set<Mossa> Tutte(std::initializer_list<int> livelli) {
        std::set<Mossa> s;
        for (int l : livelli)
            for (std::int32_t n : kMolecole) s.insert({l, n});
        return s;
    }

    TPaintVettoriale controllo;
    std::unique_ptr<TC_SCHEMA_SUP> indice;
    std::unique_ptr<TrascinamentoPianta> trascina;
};

} // namespace

TEST_F(Trascinamento, SchemaAndElementDrags) {
    struct Caso {
        const char* nome;
        std::uint8_t strumento;
        bool collegati;
        bool soloAttivo;
        int attivo;
        std::set<Mossa> attese;
    };
    const std::vector<Caso> casi = {
        // A manifold stretches its trunk: its molecule 114 stays.
        {"manifold, linked", 8, true, false, M0, {{M0, 100}, {M0, 7}}},
        // The generator keeps its molecule 100.
        {"generator, linked", 8, true, false, G1, {{G1, 114}, {G1, 7}}},
        // A pipe run takes what lies downstream of it on the sheet and keeps its 114; its
        // sibling T3 and T3's manifold stay.
        {"pipe run, linked", 8, true, false, T1,
         [&] {
             auto s = Tutte({M1, T2, M2});
             s.insert({{T1, 100}, {T1, 7}});
             return s;
         }()},
        {"pipe run, not linked", 8, false, false, T1, Tutte({T1})},
        {"manifold, not linked", 8, false, false, M0, Tutte({M0})},
        // The schema: every element layer, or only the active element's plant.
        {"schema, all plants", 1, true, false, M4, Tutte({G1, M0, T1, T3, M1, T2, M2, M3, G2, M4})},
        {"schema, active plant only", 1, true, true, M4, Tutte({G2, M4})},
        {"schema, active plant 1 only", 1, true, true, T2, Tutte({G1, M0, T1, T3, M1, T2, M2, M3})},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Prepara();
        controllo.Modello().NodiCollegati = c.collegati ? 1 : 0;
        trascina->MuoviSoloAttivo = c.soloAttivo;
        Attiva(c.attivo);
        const auto prima = Posizioni();
        trascina->UltimoX = trascina->UltimoY = 0;
        trascina->Modificato = false;
        trascina->TrascinaMovimento(true, c.strumento, 10, 5);
        EXPECT_EQ(Mosse(prima), c.attese);
        EXPECT_TRUE(trascina->Modificato);
        EXPECT_EQ(trascina->UltimoX, 10);
        EXPECT_TRUE(controllo.FPanMosso);
        // The active element stays current and bound.
        EXPECT_EQ(controllo.Modello().LivelloCorrente, c.attivo);
    }
    // Without the drag mark nothing moves.
    Attiva(M0);
    const auto prima = Posizioni();
    trascina->TrascinaMovimento(false, 1, 10, 5);
    EXPECT_TRUE(Mosse(prima).empty());
}

TEST_F(Trascinamento, ConnectionMoleculeDrags) {
    struct Caso {
        const char* nome;
        int attivo;
        std::int32_t molecola;
        bool collegati;
        std::set<Mossa> attese;
    };
    const std::vector<Caso> casi = {
        // The runs at the same node take their 114, the generator its 100 (its schema goes
        // along, the 114 stays). T2, whose record number is the plant's, is not the run that
        // feeds N0 and stays.
        {"114 of a manifold at the first node",
         M0,
         114,
         true,
         {{M0, 114}, {T1, 114}, {T3, 114}, {G1, 100}, {G1, 7}}},
        // The run feeding N1 brings its end; the other run at N1 its 114.
        {"114 of a manifold fed by a run",
         M1,
         114,
         true,
         {{M1, 114}, {T2, 114}, {T1, 100}, {T1, 7}}},
        // The run with the plant's record number feeds N2: it follows, the generator does not.
        {"114 of a manifold fed by the run numbered as the plant",
         M2,
         114,
         true,
         {{M2, 114}, {T2, 100}, {T2, 7}}},
        // A run's 100 brings the elements at the node it leads to.
        {"100 of a pipe run", T1, 100, true, {{T1, 100}, {T1, 7}, {M1, 114}, {T2, 114}}},
        // Plant 2: its generator follows; nothing of plant 1.
        {"114 of a manifold of plant 2", M4, 114, true, {{M4, 114}, {G2, 100}, {G2, 7}}},
        // The generator of plant 2 shares M3's node ordinal but belongs to another plant: it
        // is not moved.
        {"another plant not moved", M3, 114, true, {{M3, 114}, {T3, 100}, {T3, 7}}},
        {"linked nodes off", M0, 114, false, {{M0, 114}}},
        // A manifold's reference molecule drags its own schema only.
        {"100 of a manifold", M0, 100, true, {{M0, 100}, {M0, 7}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Prepara();
        TC_VETTORIALE& v = controllo.Modello();
        v.NodiCollegati = c.collegati ? 1 : 0;
        Attiva(c.attivo);
        TMolecolaRec* selezionata = v.CercaMolecola(c.molecola, c.attivo);
        v.MolecolaSelezionata = selezionata;
        controllo.FTrascinaMolecola = true;
        const auto prima = Posizioni();
        trascina->UltimoX = trascina->UltimoY = 0;
        trascina->TrascinaSelezione(10, 5);
        EXPECT_EQ(Mosse(prima), c.attese);
        // The dragged element is current again with its molecule selected.
        EXPECT_EQ(v.LivelloCorrente, c.attivo);
        EXPECT_EQ(v.MolecolaSelezionata, selezionata);
        EXPECT_EQ(trascina->UltimoX, 10);
        EXPECT_EQ(trascina->UltimoY, 5);
    }
}

TEST_F(Trascinamento, LinkedElementsRules) {
    const auto elenco = Elenco();
    // Dragging M0's second reference: the runs at N0 and the generator, with the molecule
    // each moves; G2 (plant 2) is not linked.
    EXPECT_EQ(ElementiCollegati(elenco, M0 - 1, RuoloMolecola::SecondoRiferimento),
              (std::vector<ElementoCollegato>{{G1, 100, true}, {T1, 114, true}, {T3, 114, true}}));
    // M3's node ordinal is also plant 2's generator's: linked, not moved.
    EXPECT_EQ(ElementiCollegati(elenco, M3 - 1, RuoloMolecola::SecondoRiferimento),
              (std::vector<ElementoCollegato>{{T3, 100, true}, {G2, 114, false}}));
    // The reference molecule: the elements at the node the run leads to.
    EXPECT_EQ(ElementiCollegati(elenco, T1 - 1, RuoloMolecola::Collettore),
              (std::vector<ElementoCollegato>{{M1, 114, true}, {T2, 114, true}}));
    // Outside the list: nothing.
    EXPECT_TRUE(ElementiCollegati(elenco, 10, RuoloMolecola::Collettore).empty());
    EXPECT_TRUE(ElementiCollegati(elenco, -1, RuoloMolecola::Collettore).empty());
}

TEST_F(Trascinamento, DownstreamWalk) {
    const TC_SCHEMA_BASE& s = indice->SchemaLavoro;
    EXPECT_EQ(RamoAValle(s, 5), (std::vector<ElementoAValle>{{5, kT}, {1, kC}, {0, kT}, {2, kC}}));
    EXPECT_EQ(RamoAValle(s, 0), (std::vector<ElementoAValle>{{0, kT}, {2, kC}}));
    EXPECT_EQ(RamoAValle(s, 2), (std::vector<ElementoAValle>{{2, kT}, {3, kC}}));
    EXPECT_TRUE(RamoAValle(s, 99).empty());
    EXPECT_TRUE(RamoAValle(s, -1).empty());
}

TEST_F(Trascinamento, DownstreamElementsOffTheSheetAreSkipped) {
    // M1 and T2 are not on this sheet: the others downstream still move.
    auto& el = indice->Elementi;
    el[M1 - 1].NumeroRecord = 40;
    el[T2 - 1].NumeroRecord = 41;
    controllo.Modello().NodiCollegati = 1;
    Attiva(T1);
    const auto prima = Posizioni();
    trascina->UltimoX = trascina->UltimoY = 0;
    trascina->TrascinaMovimento(true, 8, 10, 5);
    auto attese = Tutte({M2});
    attese.insert({{T1, 100}, {T1, 7}});
    EXPECT_EQ(Mosse(prima), attese);
}

TEST_F(Trascinamento, PipeVertexDrags) {
    // Branch 1 of M0: its pipe (molecule 1, a double line) and its terminal (molecule 101).
    const auto prepara = [this] {
        Prepara();
        TC_VETTORIALE& v = controllo.Modello();
        TMolecolaRec tubo;
        TC_VETTORIALE::InizializzaMolecola(1, 1, 200, 20, tubo);
        TEntitaRec linea;
        TC_VETTORIALE::InizializzaEntita(0, TipoEntita::LineaDoppia, 0, 0, linea);
        TMolecolaRec* m = v.AggiungiMolecola(M0, std::move(tubo));
        TEntitaRec* e = TC_VETTORIALE::AggiungiEntita(*m, std::move(linea));
        for (double x : {0.0, 5.0, 10.0}) TC_VETTORIALE::AggiungiVertice(*e, x, 0);
        TMolecolaRec terminale;
        TC_VETTORIALE::InizializzaMolecola(1, 101, 230, 20, terminale);
        v.AggiungiMolecola(M0, std::move(terminale));
        Attiva(M0);
        v.MolecolaSelezionata = m;
        v.EntitaSelezionata = e;
        controllo.FTrascinaVertice = true;
        trascina->UltimoX = trascina->UltimoY = 0;
        return e;
    };
    TC_VETTORIALE& v = controllo.Modello();
    // Linked nodes: the first vertex of a pipe drags its terminal instead.
    {
        TEntitaRec* e = prepara();
        v.NodiCollegati = 1;
        v.VerticeSelezionato = &e->Vertici.front();
        trascina->TrascinaSelezione(10, 5);
        EXPECT_FALSE(controllo.FTrascinaVertice);
        EXPECT_TRUE(controllo.FTrascinaMolecola);
        ASSERT_NE(v.MolecolaSelezionata, nullptr);
        EXPECT_EQ(v.MolecolaSelezionata->Numero, 101);
        EXPECT_DOUBLE_EQ(e->Vertici.front().X, 0);
        EXPECT_TRUE(trascina->Modificato);
    }
    // Another vertex moves to the mouse; nothing else moves.
    {
        TEntitaRec* e = prepara();
        v.NodiCollegati = 1;
        v.VerticeSelezionato = &*std::next(e->Vertici.begin());
        const auto prima = Posizioni();
        trascina->TrascinaSelezione(300, 40);
        EXPECT_TRUE(controllo.FTrascinaVertice);
        EXPECT_NE(std::next(e->Vertici.begin())->X, 5);
        EXPECT_TRUE(Mosse(prima).empty());
        EXPECT_EQ(trascina->UltimoX, 300);
    }
    // Linked nodes off: even the first vertex moves itself.
    {
        TEntitaRec* e = prepara();
        v.NodiCollegati = 0;
        v.VerticeSelezionato = &e->Vertici.front();
        trascina->TrascinaSelezione(300, 40);
        EXPECT_TRUE(controllo.FTrascinaVertice);
        EXPECT_NE(e->Vertici.front().X, 0);
    }
    // Without a selected entity nothing happens.
    {
        prepara();
        v.NodiCollegati = 1;
        v.EntitaSelezionata = nullptr;
        trascina->Modificato = false;
        trascina->TrascinaSelezione(300, 40);
        EXPECT_FALSE(trascina->Modificato);
    }
}
