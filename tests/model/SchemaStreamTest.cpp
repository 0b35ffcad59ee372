// The schematic stream: its layout and size, renumbering, reading back, malformed streams,
// the job's .SCI file and the three ways of loading.

#include "model/AlberoLavoro.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/LibreriaSchemi.h"
#include "model/SchemaCostruzione.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using platform::Bytes;
using platform::IoError;
using Dati = std::vector<std::uint8_t>;

namespace {

// root -> A (component) -> A1 (component), root -> B (component), root -> C (component):
// the root is full, and B is its middle child and a leaf.
struct Albero {
    // The schematic owns the nodes; the pointers below only look into it. They serve while their
    // node is in the tree, so b must not be used once B has been deleted.
    TC_SCHEMA_BASE schema;
    NodoSchema* a = nullptr;
    NodoSchema* a1 = nullptr;
    NodoSchema* b = nullptr;
    NodoSchema* c = nullptr;

    Albero() {
        Costruttore k(schema);
        NodoSchema& radice = k.Radice();
        // The three branches of the root are made before the one from A, so the list reads root,
        // A, B, C, A1, while the depth-first order is root, A, A1, B, C. The numbering tests
        // depend on this difference.
        a = &k.Ramo(radice, 0, -60, 19);
        b = &k.Ramo(radice, 80, 0, 20);
        c = &k.Ramo(radice, -80, 0, 26);
        k.Componente(*a, 6);
        a1 = &k.Ramo(*a, 0, -60, 19);
        k.Componente(*a1, 7);
        k.Componente(*b, 5);
        k.Componente(*c, 6);
        // A value on the last node only, exact in binary, lets a test recognise C after a round
        // trip.
        c->PerditaCarico = 321.25;
        // Header values unlike those of a new header, so that a loader that fell back on defaults
        // would be noticed.
        schema.Intestazione.NumeroGeneratore = 3;
        schema.Intestazione.RecordImpianto = 8;
        schema.Intestazione.Tavola = 4;
    }
};

// Checks that every branch's stored node numbers are those of its two nodes, and that the
// numbers are consecutive in list order (the order of a loaded schematic).
void ControllaNumerazione(const TC_SCHEMA_BASE& s) {
    // Components count from 1, nodes and branches from 0.
    std::int32_t componente = 1;
    std::int32_t ramo = 0;
    for (std::size_t i = 0; i < s.Nodi.size(); ++i) {
        const NodoSchema& n = *s.Nodi[i];
        EXPECT_EQ(n.Numero, static_cast<std::int32_t>(i));
        EXPECT_EQ(n.IndiceLista, i);
        for (const auto& c : n.Componenti) EXPECT_EQ(c->Numero, componente++);
        for (std::size_t k = 0; k < n.Rami.size(); ++k) {
            const RamoSchema& r = *n.Rami[k];
            // Fatal, because the child is dereferenced just below. In a helper it leaves only the
            // helper, and the calling test goes on.
            ASSERT_NE(r.Figlio, nullptr);
            EXPECT_EQ(r.NodoPadre, n.Numero);
            EXPECT_EQ(r.NodoFiglio, r.Figlio->Numero);
            EXPECT_EQ(r.Figlio->Padre, &n);
            // The position among the parent's branches is stored from 1, hence k + 1.
            EXPECT_EQ(r.Figlio->IndiceIngresso, k + 1);
        }
    }
    // Branch numbers follow the depth-first walk, which for a loaded schematic is the order
    // in which the branches' children stand in the list.
    std::vector<std::int32_t> numeri(s.Nodi.size(), -1);
    for (const auto& n : s.Nodi)
        for (const auto& r : n->Rami) numeri[r->Figlio->IndiceLista] = r->Numero;
    for (std::size_t i = 1; i < numeri.size(); ++i) EXPECT_EQ(numeri[i], ramo++);
}

// Runs the call and hands back the exception, so the caller can look at its path, operation and
// reason. Another exception type passes through and fails the test.
IoError ErroreDi(const std::function<void()>& f) {
    try {
        f();
    } catch (const IoError& e) {
        return e;
    }
    // The failure is recorded without stopping, and an empty error is returned so that the
    // caller's own checks can still run.
    ADD_FAILURE() << "no IoError";
    return IoError("", "", "");
}

} // namespace

TEST(SchemaStream, RootAloneIs315Bytes) {
    TC_SCHEMA_BASE s;
    // The builder gives the schematic its root on construction, and nothing more is needed here.
    Costruttore k(s, false);
    const Dati stream = s.ComponiStream();
    // Tag and header 265, tag and node 49, end tag 1. Fatal, since fixed positions are read below.
    ASSERT_EQ(stream.size(), 315u);
    EXPECT_EQ(s.Dimensione(), 315u);
    EXPECT_EQ(TC_SCHEMA_BASE::DimensioneStream(1, 0, 0), 315u);

    Dati atteso;
    Aggiungi(atteso, 'I', IntestazioneSchema::Nuovo().ToBytes());
    Aggiungi(atteso, 'N', NodoSchema::Nuovo(0, "N1", 0, 0)->ToBytes());
    atteso.push_back('F');
    EXPECT_EQ(stream, atteso);
    EXPECT_EQ(stream[0], 'I');
    // The node's tag follows the 1 + 264 bytes of the header; its 48-byte record then ends at 313,
    // leaving 314 for the end tag.
    EXPECT_EQ(stream[265], 'N');
    EXPECT_EQ(stream[314], 'F');
}

TEST(SchemaStream, SizeFollowsTheCountsAndTheLayout) {
    Albero t;
    const Dati stream = t.schema.ComponiStream();
    // 5 nodes, 4 components, 4 branches.
    EXPECT_EQ(stream.size(), 1 + 264 + 49 * 5 + 281 * 4 + 245 * 4 + 1u);
    EXPECT_EQ(stream.size(), TC_SCHEMA_BASE::DimensioneStream(5, 4, 4));
    EXPECT_EQ(t.schema.Dimensione(), stream.size());

    // Depth-first preorder: the root, the branch to A, A's component, the branch to A1 and
    // its component, then the branches to B and C with theirs.
    std::vector<std::uint8_t> tag;
    std::size_t pos = 0;
    // Hops from tag to tag by the size of each record. A wrong size would land inside a record,
    // and the string compared below would not come out.
    while (pos < stream.size()) {
        const std::uint8_t t0 = stream[pos];
        tag.push_back(t0);
        pos += 1 + (t0 == 'I' ? 264 : t0 == 'N' ? 48 : t0 == 'C' ? 280 : t0 == 'T' ? 244 : 0);
    }
    // After the header and the root, each of the four branches gives one TNC group: the branch,
    // the node it reaches and that node's component. A node's components come before its branches.
    EXPECT_EQ(std::string(tag.begin(), tag.end()), "INTNCTNCTNCTNCF");
}

TEST(SchemaStream, WriteReadWriteGivesTheSameBytes) {
    Albero t;
    const Dati primo = t.schema.ComponiStream();

    TC_SCHEMA_BASE letto;
    // The return value is the number of bytes consumed, here the whole stream.
    EXPECT_EQ(letto.CaricaStream(primo, "prova"), primo.size());
    EXPECT_EQ(letto.ComponiStream(), primo);

    // The tree as read: list in depth-first order, links, counts, first element.
    ASSERT_EQ(letto.Nodi.size(), 5u);
    EXPECT_EQ(letto.ContaNodi, 5);
    EXPECT_EQ(letto.ContaComponenti, 4);
    EXPECT_EQ(letto.ContaRami, 4);
    EXPECT_EQ(letto.TagPrimoElemento(), 'N');
    EXPECT_EQ(std::get<NodoSchema*>(letto.PrimoElemento), letto.Nodi[0].get());
    const NodoSchema& radice = *letto.Nodi[0];
    EXPECT_EQ(radice.Padre, nullptr);
    // The root has no incoming branch, and since positions start from 1, 0 is free to say so.
    EXPECT_EQ(radice.IndiceIngresso, 0);
    ASSERT_EQ(radice.Rami.size(), 3u);
    EXPECT_EQ(radice.Rami[0]->Figlio, letto.Nodi[1].get());
    // A1 was created last but is read third, right after its parent.
    EXPECT_EQ(letto.Nodi[2]->Padre, letto.Nodi[1].get());
    EXPECT_EQ(radice.Rami[2]->Figlio->PerditaCarico, 321.25);
    EXPECT_EQ(radice.Rami[2]->Figlio->X, -80);
    EXPECT_EQ(letto.Intestazione.NumeroGeneratore, 3);
    EXPECT_EQ(letto.Intestazione.RecordImpianto, 8);
    EXPECT_EQ(letto.Intestazione.Tavola, 4);
    // This check suits the tree as read, not the one built by hand, whose list is in creation
    // order.
    ControllaNumerazione(letto);
}

TEST(SchemaStream, DeletingAMiddleNodeRenumbersTheTree) {
    Albero t;
    // Number the tree once, then take out B (the root's middle child).
    t.schema.Rinumera();
    // Numbers follow the depth-first walk, so C is 4 although it stands at index 3 in the list.
    EXPECT_EQ(t.c->Numero, 4);
    // The leaf goes together with its component and its incoming branch, so each of the three
    // counts drops by one.
    t.schema.EliminaFoglia(*t.b);
    EXPECT_EQ(t.schema.ContaNodi, 4);
    EXPECT_EQ(t.schema.ContaComponenti, 3);
    EXPECT_EQ(t.schema.ContaRami, 3);
    EXPECT_EQ(t.c->IndiceIngresso, 2); // moved down one place at the root
    EXPECT_EQ(t.c->IndiceLista, 2);    // the list keeps creation order: root, A, C, A1

    // Composing renumbers first. Until this call C still carries the old number 4, so numbers must
    // not be relied on between an edit and the next renumbering.
    const Dati stream = t.schema.ComponiStream();
    EXPECT_EQ(stream.size(), TC_SCHEMA_BASE::DimensioneStream(4, 3, 3));
    EXPECT_EQ(t.c->Numero, 3);
    // With B gone the walk meets the branches to A, A1 and C as 0, 1 and 2. C's component becomes
    // 3 for a different reason: components start from 1.
    EXPECT_EQ(t.schema.Nodi[0]->Rami[1]->Numero, 2);
    EXPECT_EQ(t.schema.Nodi[0]->Rami[1]->NodoFiglio, 3);
    EXPECT_EQ(t.c->Componenti[0]->Numero, 3);

    TC_SCHEMA_BASE letto;
    letto.CaricaStream(stream, "prova");
    ControllaNumerazione(letto);
    EXPECT_EQ(letto.ComponiStream(), stream);
}

TEST(SchemaStream, TreeBuildingRefusesMisuse) {
    Albero t;
    TC_SCHEMA_BASE altro;
    Costruttore k(altro);
    // The root, a node with branches, a node of another schematic.
    EXPECT_THROW(t.schema.EliminaFoglia(*t.schema.Nodi[0]), std::logic_error);
    EXPECT_THROW(t.schema.EliminaFoglia(*t.a), std::logic_error);
    EXPECT_THROW(t.schema.EliminaFoglia(k.Radice()), std::logic_error);
    // A schematic has one root, and this one already has it.
    EXPECT_THROW(t.schema.AggiungiRadice(NodoSchema::Nuovo(0, "N", 0, 0)), std::logic_error);
    // The root holds three branches: full.
    EXPECT_THROW(t.schema.AggiungiComponente(
                     *t.schema.Nodi[0], ComponenteSchema::Nuovo(6, 5, "5", SimboloCollettore())),
                 std::logic_error);
    // A refused call leaves the counters as they were.
    EXPECT_EQ(t.schema.ContaComponenti, 4);
}

TEST(SchemaStream, FullNodeIsRefused) {
    TC_SCHEMA_BASE s;
    Costruttore k(s);
    k.Componente(k.Radice(), 1);
    k.Componente(k.Radice(), 2);
    k.Ramo(k.Radice(), 0, -60);
    // Two components and one branch already make three elements, so neither a component nor a
    // branch fits any more.
    EXPECT_THROW(k.Componente(k.Radice(), 3), std::logic_error);
    EXPECT_THROW(k.Ramo(k.Radice(), 80, 0, 20), std::logic_error);
    EXPECT_EQ(s.ContaComponenti, 2);
    // The refused branch must not leave its child node behind in the list: only the root and the
    // one accepted child remain.
    EXPECT_EQ(s.Nodi.size(), 2u);
}

TEST(SchemaStream, StrayBytesBeforeTheFirstTagAreSkipped) {
    Albero t;
    const Dati stream = t.schema.ComponiStream();
    // None of the five bytes is a tag. Skipping applies only here: after the header an unknown
    // byte is an error.
    Dati sporco = {0x00, 0x41, 0xFF, 0x0D, 0x0A};
    sporco.insert(sporco.end(), stream.begin(), stream.end());
    TC_SCHEMA_BASE letto;
    // The skipped bytes count as consumed, so the result is a position in the input and not the
    // length of the schematic.
    EXPECT_EQ(letto.CaricaStream(sporco, "prova"), sporco.size());
    EXPECT_EQ(letto.ComponiStream(), stream);
}

TEST(SchemaStream, ReadingStopsAtTheEnd) {
    Albero t;
    const Dati stream = t.schema.ComponiStream();
    Dati seguito = stream;
    // The X would be refused if it were read, so the load succeeds only by stopping at the end
    // tag.
    seguito.insert(seguito.end(), {'X', 'N', 0});
    TC_SCHEMA_BASE letto;
    EXPECT_EQ(letto.CaricaStream(seguito, "prova"), stream.size());
}

TEST(SchemaStream, EveryTruncationIsRefusedAndNothingChanges) {
    Albero t;
    const Dati stream = t.schema.ComponiStream();
    TC_SCHEMA_BASE letto;
    Costruttore k(letto);
    // The schematic is given contents first, because damage to an empty one could go unseen.
    k.Componente(k.Radice(), 3);
    const Dati prima = letto.ComponiStream();
    // Runs from the empty stream to the one that lacks only its end tag, so cuts fall inside
    // records as well as between them.
    for (std::size_t n = 0; n < stream.size(); ++n) {
        const IoError e =
            ErroreDi([&] { letto.CaricaStream(std::span(stream.data(), n), "LAVORO.SCI"); });
        EXPECT_EQ(e.path(), "LAVORO.SCI");
        // Fatal, so that one fault does not repeat for thousands of lengths; the message gives the
        // length at which it appeared.
        ASSERT_NE(e.reason().find("schema troncato"), std::string::npos) << n << ": " << e.reason();
    }
    EXPECT_EQ(letto.ComponiStream(), prima);
}

TEST(SchemaStream, MalformedStreamsAreRefusedWithTheirReason) {
    const Bytes intestazione = IntestazioneSchema::Nuovo().ToBytes();
    const Bytes nodo = NodoSchema::Nuovo(0, "N1", 0, 0)->ToBytes();
    const Bytes componente = ComponenteSchema::Nuovo(6, 1, "1", SimboloCollettore())->ToBytes();
    // A valid branch record apart from the parent number, which is written directly because no
    // tree is there to number it.
    auto ramo = [](std::uint16_t padre) {
        auto r = RamoSchema::Nuovo(19, 0, "T1", SimboloTronco(0, -60));
        r->NodoPadre = padre;
        return r->ToBytes();
    };
    SimboloLibreria troppi = SimboloCollettore();
    // One more than the five elements a symbol has room for; the rest of the component is in
    // order.
    troppi.NumeroElementi = 6;
    const Bytes componenteRotto = ComponenteSchema::Nuovo(6, 1, "1", troppi)->ToBytes();

    // Each case appends its own bytes to an empty stream and names a fragment of the expected
    // reason, which need not be the whole message.
    struct Caso {
        const char* nome;
        std::function<void(Dati&)> componi;
        const char* motivo;
    };
    const std::vector<Caso> casi = {
        {"unknown tag",
         [&](Dati& d) {
             Aggiungi(d, 'I', intestazione);
             Aggiungi(d, 'N', nodo);
             // X is character 88, and the reason prints the tag as a number.
             d.push_back('X');
         },
         "marcatore sconosciuto 88"},
        {"parent out of range",
         [&](Dati& d) {
             Aggiungi(d, 'I', intestazione);
             Aggiungi(d, 'N', nodo);
             // Only node 0 has been read at this point. Node 1 would be the branch's own child,
             // and a parent must come before the branches that leave it.
             Aggiungi(d, 'T', ramo(1));
             Aggiungi(d, 'N', nodo);
             d.push_back('F');
         },
         "parte dal nodo 1, che non esiste"},
        {"four elements on a node",
         [&](Dati& d) {
             Aggiungi(d, 'I', intestazione);
             Aggiungi(d, 'N', nodo);
             for (int i = 0; i < 3; ++i) Aggiungi(d, 'C', componente);
             // The branch is the fourth element after three components, which shows that the
             // loader adds the two kinds together.
             Aggiungi(d, 'T', ramo(0));
             Aggiungi(d, 'N', nodo);
             d.push_back('F');
         },
         "il nodo 0 ha più di 3 elementi"},
        {"four components on a node",
         [&](Dati& d) {
             Aggiungi(d, 'I', intestazione);
             Aggiungi(d, 'N', nodo);
             for (int i = 0; i < 4; ++i) Aggiungi(d, 'C', componente);
             d.push_back('F');
         },
         "il nodo 0 ha più di 3 elementi"},
        {"node without a branch",
         [&](Dati& d) {
             Aggiungi(d, 'I', intestazione);
             Aggiungi(d, 'N', nodo);
             // Only the first node may come without a branch.
             Aggiungi(d, 'N', nodo);
             d.push_back('F');
         },
         "nodo senza un tronco"},
        {"two nodes on one branch",
         [&](Dati& d) {
             Aggiungi(d, 'I', intestazione);
             Aggiungi(d, 'N', nodo);
             Aggiungi(d, 'T', ramo(0));
             Aggiungi(d, 'N', nodo);
             // The branch was used up by the node before, so this one has nothing to hang from.
             Aggiungi(d, 'N', nodo);
             d.push_back('F');
         },
         "nodo senza un tronco"},
        {"branch without a node",
         [&](Dati& d) {
             Aggiungi(d, 'I', intestazione);
             Aggiungi(d, 'N', nodo);
             Aggiungi(d, 'T', ramo(0));
             // The end tag arrives while the branch is still waiting for its node.
             d.push_back('F');
         },
         "tronco senza nodo di arrivo"},
        {"no header first",
         [&](Dati& d) {
             // N is a known tag, so it is not skipped as a stray byte before the header.
             Aggiungi(d, 'N', nodo);
             d.push_back('F');
         },
         "non comincia con l'intestazione"},
        {"header twice",
         [&](Dati& d) {
             Aggiungi(d, 'I', intestazione);
             Aggiungi(d, 'I', intestazione);
             Aggiungi(d, 'N', nodo);
             d.push_back('F');
         },
         "intestazione ripetuta"},
        {"component before a node",
         [&](Dati& d) {
             Aggiungi(d, 'I', intestazione);
             Aggiungi(d, 'C', componente);
             d.push_back('F');
         },
         "componente prima di ogni nodo"},
        {"no nodes",
         [&](Dati& d) {
             Aggiungi(d, 'I', intestazione);
             d.push_back('F');
         },
         "schema senza nodi"},
        {"symbol of six elements",
         [&](Dati& d) {
             Aggiungi(d, 'I', intestazione);
             Aggiungi(d, 'N', nodo);
             // The symbol's counts are checked on loading, so a damaged one is refused before any
             // drawing code could follow them.
             Aggiungi(d, 'C', componenteRotto);
             d.push_back('F');
         },
         "simbolo del componente non è valido"},
    };

    // One schematic goes through all the cases, and its single component makes a partial load
    // visible.
    TC_SCHEMA_BASE s;
    Costruttore k(s);
    k.Componente(k.Radice());
    const Dati prima = s.ComponiStream();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Dati d;
        c.componi(d);
        const IoError e = ErroreDi([&] { s.CaricaStream(d, "SCHEMA.SCI"); });
        EXPECT_EQ(e.operation(), "lettura");
        EXPECT_NE(e.reason().find(c.motivo), std::string::npos) << e.reason();
        // The reason gives the place of the fault as a byte position along with its cause.
        EXPECT_NE(e.reason().find("schema non valido al byte"), std::string::npos) << e.reason();
        // No partial tree: the schematic keeps what it held.
        EXPECT_EQ(s.ComponiStream(), prima);
        EXPECT_EQ(s.ContaComponenti, 1);
    }
}

TEST(SchemaStream, OutlineLinkIsZeroOnLoadAndOnFile) {
    TC_SCHEMA_BASE s;
    Costruttore k(s);
    ComponenteSchema& c = k.Componente(k.Radice());
    int riga = 0;
    c.LinkOutline = &riga;
    Dati stream = s.ComponiStream();
    // The component's link field: tag I + header, tag N + node, tag C, then offset 8.
    const std::size_t campo = 1 + 264 + 1 + 48 + 1 + 8;
    EXPECT_EQ(Bytes(stream).I32(campo), 0);
    // A link as an older run might have left it in memory. Unlike reserved bytes it is neither
    // followed nor kept: it loads as null and goes out as 0.
    PutI32(stream, campo, 0x7654321);
    TC_SCHEMA_BASE letto;
    letto.CaricaStream(stream, "prova");
    EXPECT_EQ(letto.Nodi[0]->Componenti[0]->LinkOutline, nullptr);
    EXPECT_EQ(Bytes(letto.ComponiStream()).I32(campo), 0);
}

TEST(SchemaStream, LengthForThePlantRecordDoesNotWrap) {
    // The length is kept in a signed 16-bit field and is held at 32767 instead of wrapping. 65851
    // is 65536 + 315, so plain truncation would give 315, a believable but false length; 32768
    // would turn negative.
    const std::vector<std::pair<std::int64_t, std::int16_t>> casi = {
        {0, 0}, {315, 315}, {32767, 32767}, {32768, 32767}, {65851, 32767}, {-5, 0}};
    for (const auto& [lunghezza, attesa] : casi)
        EXPECT_EQ(TC_SCHEMA_BASE::LunghezzaRegistrabile(lunghezza), attesa) << lunghezza;

    // A real schematic past 32767 bytes: 40 floors of three manifolds.
    TC_SCHEMA_BASE s;
    Costruttore k(s);
    NodoSchema* nodo = &k.Radice();
    // Each turn fills a node with two components and a branch and adds 2 * 281 + 245 + 49 = 856
    // bytes. Forty turns and the 315 bytes of the root alone make 34555.
    for (int i = 0; i < 40; ++i) {
        k.Componente(*nodo, 5);
        k.Componente(*nodo, 6);
        nodo = &k.Ramo(*nodo, 0, -60);
    }
    EXPECT_GT(s.Dimensione(), 32767u);
    EXPECT_EQ(TC_SCHEMA_BASE::LunghezzaRegistrabile(static_cast<std::int64_t>(s.Dimensione())),
              32767);
}

TEST(SchemaStream, WritingWithoutARootIsAMisuse) {
    TC_SCHEMA_BASE s;
    EXPECT_THROW(s.ComponiStream(), std::logic_error);
    // Saving without a name writes to the file opened beforehand, so here both the root and the
    // file are lacking.
    EXPECT_THROW(s.Salva(), std::logic_error); // no file open either
}

TEST(SchemaFile, JobFileIsCreatedAppendedAndRewrittenInPlace) {
    TempDir dir;
    const std::string sci = dir / "LAVORO.SCI";
    Albero t;
    TC_SCHEMA_BASE radice;
    Costruttore k(radice);
    // The two streams are 2615 and 315 bytes long, so the small one can later be laid over the
    // start of the large one.
    const Dati grande = t.schema.ComponiStream();
    const Dati piccolo = radice.ComponiStream();

    // Missing: a rewrite at any place, 0 included, is refused and creates nothing.
    for (const std::int32_t offset : {0, 999}) {
        const IoError mancante = ErroreDi([&] { t.schema.ApriFileSchema(sci, offset); });
        EXPECT_NE(mancante.reason().find("manca il file degli schemi"), std::string::npos);
        EXPECT_FALSE(t.schema.FileSchemaAperto());
        EXPECT_FALSE(std::filesystem::exists(sci));
    }

    // Missing: an addition creates it and starts at 0.
    EXPECT_EQ(t.schema.ApriFileSchemaInCoda(sci), 0);
    EXPECT_TRUE(t.schema.FileSchemaAperto());
    EXPECT_EQ(t.schema.PosizioneFileSchema(), 0u);
    t.schema.Salva();
    // Saving moves the file position on by the length written.
    EXPECT_EQ(t.schema.PosizioneFileSchema(), grande.size());
    // Closed before the other schematic opens the same file, so that its end is measured with
    // these bytes in place.
    t.schema.ChiudiFileSchema();
    EXPECT_FALSE(t.schema.FileSchemaAperto());

    // Appended at the end.
    EXPECT_EQ(radice.ApriFileSchemaInCoda(sci), static_cast<std::int32_t>(grande.size()));
    radice.Salva();
    radice.ChiudiFileSchema();
    Dati atteso = grande;
    atteso.insert(atteso.end(), piccolo.begin(), piccolo.end());
    EXPECT_EQ(platform::ReadWholeFile(sci), atteso);

    // Rewritten in place at the start: the file keeps its size, the rest stays.
    radice.ApriFileSchema(sci, 0);
    radice.Salva();
    radice.ChiudiFileSchema();
    Dati inPosto = atteso;
    std::copy(piccolo.begin(), piccolo.end(), inPosto.begin());
    EXPECT_EQ(platform::ReadWholeFile(sci), inPosto);

    // An offset past the end of an existing file is refused.
    const IoError e = ErroreDi([&] { radice.ApriFileSchema(sci, 1 << 20); });
    EXPECT_EQ(e.operation(), "apertura");
    EXPECT_FALSE(radice.FileSchemaAperto());
}

TEST(SchemaFile, NamedFileHoldsTheStreamAlone) {
    TempDir dir;
    Albero t;
    // Saving by name opens no job file first and puts the stream at the start of the file.
    t.schema.Salva(dir / "esportato.sch");
    EXPECT_EQ(platform::ReadWholeFile(dir / "esportato.sch"), t.schema.ComponiStream());
}

TEST(SchemaFile, ModeThreeReadsAFileAtAnOffset) {
    TempDir dir;
    Albero t;
    const Dati stream = t.schema.ComponiStream();
    Dati file(37, 'N'); // another plant's bytes before it: tags, but not read from
    file.insert(file.end(), stream.begin(), stream.end());
    platform::WriteFileAtomic(dir / "ALTRO.SCI", file);

    TC_SCHEMA_BASE s;
    // Scales and selection are moved off their defaults so that the reset done by a successful
    // load can be seen.
    s.ScalaX = s.ScalaY = s.FattoreZoom = 3.0;
    s.TipoSelezione = TC_SCHEMA_BASE::SelezioneRamo;
    // Mode 3 takes the offset and the path from its arguments; the second argument, the library
    // entry, plays no part.
    EXPECT_EQ(s.Carica(3, 0, 37, dir / "ALTRO.SCI"), 0);
    EXPECT_EQ(s.ComponiStream(), stream);
    EXPECT_EQ(s.TipoSelezione, TC_SCHEMA_BASE::SelezioneNodo);
    EXPECT_EQ(s.NodoSelezionato, nullptr);
    EXPECT_EQ(s.ScalaX, 1.0);
    EXPECT_EQ(s.ScalaY, 1.0);
    EXPECT_EQ(s.FattoreZoom, 1.0);
    // These three stored counts must match the tree just loaded.
    EXPECT_EQ(s.ComponentiMemorizzati, 4);
    EXPECT_EQ(s.RamiMemorizzati, 4);
    EXPECT_EQ(s.NodiMemorizzati, 5);

    // A missing file: 1 and nothing read.
    TC_SCHEMA_BASE vuoto;
    // A file that is not there is an ordinary outcome reported by the return value, whereas the
    // bad offsets and cut streams below throw.
    EXPECT_EQ(vuoto.Carica(3, 0, 0, dir / "MANCA.SCI"), 1);
    EXPECT_TRUE(vuoto.Nodi.empty());

    // Offsets outside the file, and a stream cut short by the end of the file.
    for (std::int32_t offset : {-1, static_cast<std::int32_t>(file.size())}) {
        const IoError e = ErroreDi([&] { s.Carica(3, 0, offset, dir / "ALTRO.SCI"); });
        EXPECT_NE(e.reason().find("fuori dal file"), std::string::npos);
    }
    platform::WriteFileAtomic(dir / "CORTO.SCI", Dati(stream.begin(), stream.end() - 1));
    const IoError e = ErroreDi([&] { s.Carica(3, 0, 0, dir / "CORTO.SCI"); });
    EXPECT_NE(e.reason().find("schema troncato"), std::string::npos);
    // Three failed loads later the schematic still holds what the first one read.
    EXPECT_EQ(s.ComponiStream(), stream);
}

TEST(SchemaFile, ModeTwoReadsTheCurrentPlantsSchematic) {
    TempDir dir;
    Albero t;
    const Dati stream = t.schema.ComponiStream();
    Dati file(100, 0);
    file.insert(file.end(), stream.begin(), stream.end());
    platform::WriteFileAtomic(dir / "LAVORO.SCI", file);

    TC_SCHEMA_BASE s;
    // The hook is static and so shared by all schematics; clearing it first makes the test
    // independent of what ran before.
    TC_SCHEMA_BASE::SchemaImpiantoCorrente = nullptr;
    EXPECT_THROW(s.Carica(2, 0, 0, ""), IoError);
    TC_SCHEMA_BASE::SchemaImpiantoCorrente = [&] {
        return TC_SCHEMA_BASE::PosizioneSchema{dir / "LAVORO.SCI", 100};
    };
    // The path and the offset both come from the hook, so the arguments for them are left empty.
    EXPECT_EQ(s.Carica(2, 0, 0, ""), 0);
    EXPECT_EQ(s.ComponiStream(), stream);
    // A plant without a schematic holds -1.
    TC_SCHEMA_BASE::SchemaImpiantoCorrente = [&] {
        return TC_SCHEMA_BASE::PosizioneSchema{dir / "LAVORO.SCI", -1};
    };
    EXPECT_THROW(s.Carica(2, 0, 0, ""), IoError);
    // The lambda refers to this test's local folder, so it must not stay in the static hook once
    // the test has ended.
    TC_SCHEMA_BASE::SchemaImpiantoCorrente = nullptr;
}

TEST(SchemaFile, ModeOneReadsALibraryEntry) {
    AlberoLavoro albero;
    TDriveTvl drive(albero.Cartella());
    // The global is pointed at a local drive for this test and put back at the end; otherwise
    // later code would follow a pointer to a destroyed object.
    TDriveTvl* const prima = DriveTvl;
    DriveTvl = &drive;

    Albero t;
    TC_SCHEMA_BASE radice;
    Costruttore k(radice);
    const Dati uno = radice.ComponiStream();
    const Dati due = t.schema.ComponiStream();
    // The third schematic is empty and takes no bytes, only a -1 in the head.
    const Dati libreria = LibreriaSchemi::Componi({uno, due, {}});
    // The head: entry 1 right after it, entry 2 after entry 1, the others empty.
    EXPECT_EQ(Bytes(libreria).I32(0), 144);
    // 144 + 315 = 459.
    EXPECT_EQ(Bytes(libreria).I32(4), static_cast<std::int32_t>(144 + uno.size()));
    for (int voce = 3; voce <= 36; ++voce) EXPECT_EQ(Bytes(libreria).I32((voce - 1) * 4), -1);
    EXPECT_EQ(libreria.size(), 144 + uno.size() + due.size());
    albero.ScriviBytes("Archivi/Schemi.lbs", libreria);

    TC_SCHEMA_BASE s;
    // Entries are numbered from 1. The second is read before the first, so the result cannot come
    // from simply reading what follows the head.
    EXPECT_EQ(s.Carica(1, 2, 0, ""), 0);
    EXPECT_EQ(s.ComponiStream(), due);
    EXPECT_EQ(s.Carica(1, 1, 0, ""), 0);
    EXPECT_EQ(s.ComponiStream(), uno);
    // 0 and 37 fall outside the 36 entries, while 3 is a legal entry that is empty.
    for (int voce : {0, 3, 37}) {
        const IoError e = ErroreDi([&] { s.Carica(1, voce, 0, ""); });
        EXPECT_NE(e.path().find("Schemi.lbs"), std::string::npos);
        EXPECT_FALSE(e.reason().empty());
    }
    EXPECT_EQ(s.ComponiStream(), uno);

    // A library cut inside its head.
    albero.ScriviBytes("Archivi/Schemi.lbs", Dati(libreria.begin(), libreria.begin() + 100));
    EXPECT_THROW(s.Carica(1, 1, 0, ""), IoError);
    DriveTvl = prima;
}
