// The index of the placeable elements on jobs built in the test.

#include "plan/SchemaSup.h"
#include "LavoroPianta.h"
#include "calc/Calcolo2.h"
#include "calc/CollettoreEsempio.h"
#include "calc/CollettoreTubiCalcolo.h"
#include "model/CorpoCS.h"
#include "model/RandomFile.h"
#include "model/Stringhe.h"
#include "model/Vocabolario.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The tests rest on the order of the list: the generator first, then node by node the manifolds
// followed by the runs. This plant therefore gives entries 0 generator, 1 manifold of 3, 2 run, 3
// manifold of 5, 4 run.
class SchemaSupTest : public LavoroPianta {
protected:
    // Plant: generator node, a manifold of 3 branches at the root, a run to a node with a
    // manifold of 5 branches, then a run to a last node.
    void UnImpianto(std::int32_t tavolaTronco2 = 1) {
        // The sheet argument goes to the second run alone, which lets a test put exactly one
        // element on another sheet.
        Costruttore& c = NuovoSchema();
        Collettore1(c.Radice(), 3);
        NodoSchema& n1 = Tronco(c.Radice());
        Collettore1(n1, 5);
        Tronco(n1, tavolaTronco2);
        Registra();
    }
};

TEST_F(SchemaSupTest, SimboliPerNumeroDiDerivazioni) {
    UnImpianto();
    const TC_SCHEMA_SUP sup;
    // Entry n - 1 holds the symbols for n branches, first for true and then for false. From 2 to 7
    // branches the first falls from 28 to 23 while the second rises from 35 to 40; from 8 to 13
    // both rise. A single branch has one symbol for both.
    const std::vector<std::pair<int, int>> attesi = {
        {52, 52}, {28, 35}, {27, 36}, {26, 37}, {25, 38}, {24, 39}, {23, 40},
        {29, 41}, {30, 42}, {31, 43}, {32, 44}, {33, 45}, {34, 46}};
    for (std::size_t n = 1; n <= attesi.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(sup.SimboloCollettore(static_cast<int>(n), true), attesi[n - 1].first);
        EXPECT_EQ(sup.SimboloCollettore(static_cast<int>(n), false), attesi[n - 1].second);
    }
    // Counts outside 1 to 13 have no symbol and give 0; both ends of the range are tried.
    EXPECT_EQ(sup.SimboloCollettore(0, true), 0);
    EXPECT_EQ(sup.SimboloCollettore(14, false), 0);
}

TEST_F(SchemaSupTest, UnImpiantoDidascalieSenzaPrefisso) {
    UnImpianto();
    TC_SCHEMA_SUP sup;
    // A plant number of 0 takes in every plant and a sheet of -1 every sheet. Other values filter
    // the list, as the tests below show.
    sup.CreaElenco(0, -1);
    const std::string tipo = DescrizioneCollettore('C') + "  " + DescrizioneVersoAlimentazione('B');
    ASSERT_EQ(sup.Didascalie.size(), 5u);
    EXPECT_EQ(sup.Didascalie[0], "generatore");
    EXPECT_EQ(sup.Didascalie[1], "C1 " + tipo);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // run's own data free.
    EXPECT_EQ(sup.Didascalie[2].rfind("Tronco 1:  ", 0), 0u) << sup.Didascalie[2];
    EXPECT_EQ(sup.Didascalie[3], "C2 " + tipo);
    EXPECT_EQ(sup.Didascalie[4].rfind("Tronco 2:  ", 0), 0u) << sup.Didascalie[4];
    EXPECT_EQ(sup.ElementoCorrente, 0);
    EXPECT_EQ(sup.Eccedenti, 0);

    // Kinds, node ordinals, positions, branch counts, feeding runs.
    const std::vector<std::uint8_t> tipi = {2, 0, 1, 0, 1};
    // The generator stands before any node and has 0. The root's manifold and run share 1, the
    // elements of the next node share 2: a run counts with the node it leaves, not with the one it
    // reaches.
    const std::vector<std::int32_t> ordini = {0, 1, 1, 2, 2};
    for (std::int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sup.TipoElemento(i), tipi[static_cast<std::size_t>(i)]);
        EXPECT_EQ(sup.OrdineNodo(i), ordini[static_cast<std::size_t>(i)]);
        EXPECT_EQ(sup.ImpiantoElemento(i), 1);
        EXPECT_EQ(sup.Elementi[static_cast<std::size_t>(i)].Tavola, 1);
        // No drawings are generated in this fixture, and -1 marks an element without a stored
        // chain.
        EXPECT_EQ(sup.Elementi[static_cast<std::size_t>(i)].PrimoBlocco, -1);
    }
    EXPECT_EQ(sup.NumeroDerivazioniElemento(1), 3);
    EXPECT_EQ(sup.NumeroDerivazioniElemento(3), 5);
    EXPECT_EQ(sup.NumeroDerivazioniElemento(2), 0);
    // Nothing feeds the generator and it belongs to no node, so both lookups give -1 and not a
    // record number.
    EXPECT_EQ(sup.AlimentazioneElemento(0), -1);
    EXPECT_EQ(sup.NodoElemento(0), -1);
    // The root's elements are fed by the plant, the second node's by the first run.
    EXPECT_EQ(sup.AlimentazioneElemento(1), sup.Elementi[0].NumeroRecord);
    // The second manifold hangs on the node reached by the first run, so its feed is that run's
    // record. Pipe sizes can be followed upstream this way from entry to entry.
    EXPECT_EQ(sup.AlimentazioneElemento(3), sup.Elementi[2].NumeroRecord);
    EXPECT_EQ(sup.AttributiElemento(1), -1);
    // For a run this is the node at its far end, which is also the node of entry 3. A manifold
    // leads nowhere and gives -1.
    EXPECT_EQ(sup.AttributiElemento(2), sup.NodoElemento(3));
}

TEST_F(SchemaSupTest, DueImpiantiDidascalieConPrefisso) {
    UnImpianto();
    Costruttore& c = NuovoSchema();
    Collettore1(c.Radice(), 2);
    Registra();
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, -1);
    ASSERT_EQ(sup.Didascalie.size(), 7u);
    // The plant prefix goes on every caption once the job has more than one plant, including those
    // of the first plant that had none in the test above.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(sup.Didascalie[i].rfind("Imp.1 ", 0), 0u);
    EXPECT_EQ(sup.Didascalie[5], "Imp.2 generatore");
    EXPECT_EQ(sup.Didascalie[6].rfind("Imp.2 C1 ", 0), 0u) << sup.Didascalie[6];
    EXPECT_EQ(sup.ImpiantoElemento(6), 2);
    // Node ordinals run on across plants; the generator gets the count before its nodes.
    EXPECT_EQ(sup.OrdineNodo(5), 3);
    // The first plant has three nodes, and its last one counts although it holds no elements. The
    // second generator thus gets 3 and its root 4.
    EXPECT_EQ(sup.OrdineNodo(6), 4);

    // The prefix depends on the plants in the job, not on those in the list: filtered down to
    // plant 2, the captions keep it.
    sup.CreaElenco(2, -1);
    ASSERT_EQ(sup.Didascalie.size(), 2u);
    EXPECT_EQ(sup.Didascalie[0], "Imp.2 generatore");
}

TEST_F(SchemaSupTest, FiltroPerTavola) {
    UnImpianto(/*tavolaTronco2=*/2);
    TC_SCHEMA_SUP sup;
    // The sheet filter looks at each element by itself, so the second run is listed without its
    // generator or the run that feeds it. Sheets 2 and 1 give 1 and 4 entries, together the 5 of
    // the unfiltered list.
    sup.CreaElenco(0, 2);
    ASSERT_EQ(sup.Didascalie.size(), 1u);
    EXPECT_EQ(sup.TipoElemento(0), RecElementoSchema::Tronco);
    EXPECT_EQ(sup.Elementi[0].Tavola, 2);
    sup.CreaElenco(0, 1);
    EXPECT_EQ(sup.Didascalie.size(), 4u);
    sup.CreaElenco(0, -1);
    EXPECT_EQ(sup.Didascalie.size(), 5u);
}

TEST_F(SchemaSupTest, ElencoVuotoNessunElementoCorrente) {
    UnImpianto();
    TC_SCHEMA_SUP sup;
    // A full list is made first so that the second call has something to clear. Without that,
    // entries left over from an earlier list would go unnoticed.
    sup.CreaElenco(0, -1);
    sup.CreaElenco(0, 7);
    EXPECT_TRUE(sup.Didascalie.empty());
    EXPECT_TRUE(sup.Elementi.empty());
    EXPECT_EQ(sup.ElementoCorrente, -1);
    // The real kinds are 0, 1 and 2, so 3 tells the caller that no element is current. Selecting
    // an index in the empty list throws.
    EXPECT_EQ(sup.TipoElementoCorrente(), 3);
    EXPECT_THROW(sup.SelezionaElemento(0), std::out_of_range);
}

TEST_F(SchemaSupTest, OltreCentoElementiSiContano) {
    // 1 generator + 34 nodes of 2 manifolds and a run each: 103 matching elements.
    Costruttore& c = NuovoSchema();
    // The pointer moves to the node that each new run creates, so the 34 steps build one long
    // chain and not 34 runs from the root.
    NodoSchema* n = &c.Radice();
    for (int i = 0; i < 34; ++i) {
        Collettore1(*n, 1);
        Collettore1(*n, 1);
        n = &Tronco(*n);
    }
    Registra();
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, -1);
    EXPECT_EQ(sup.Elementi.size(), 100u);
    EXPECT_EQ(sup.Didascalie.size(), 100u);
    // The list stops at 100 entries and counts what it left out: 1 + 34 * 3 = 103 elements, 3 in
    // excess. The extra elements are no error.
    EXPECT_EQ(sup.Eccedenti, 1 + 34 * 3 - 100);
    sup.CreaElenco(0, -1);
    EXPECT_EQ(sup.Eccedenti, 3) << "the count starts again with each list";
}

TEST_F(SchemaSupTest, MonotuboSenzaCollettori) {
    UnImpianto();
    // With this plant type the two manifolds are left out even though their records exist. The
    // generator and both runs remain, 3 entries out of 5.
    Edificio->DatiEdificio.TipoImpianto = 1;
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, -1);
    ASSERT_EQ(sup.Elementi.size(), 3u);
    EXPECT_EQ(sup.TipoElemento(0), RecElementoSchema::Generatore);
    EXPECT_EQ(sup.TipoElemento(1), RecElementoSchema::Tronco);
    EXPECT_EQ(sup.TipoElemento(2), RecElementoSchema::Tronco);
}

TEST_F(SchemaSupTest, GlobaliLasciateComeErano) {
    UnImpianto();
    Costruttore& c = NuovoSchema();
    Collettore1(c.Radice(), 2);
    Registra();
    // The globals are set after the plants are built and to values that do not fit the selected
    // element, which is the manifold of plant 2. If the index worked through them, one of the last
    // three checks would fail.
    ImpiantoCorrente = 1;
    CollettoreCorrente = 9;
    DerivazioneCorrente = 4;
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, -1);
    EXPECT_EQ(sup.SelezionaElemento(6), RecElementoSchema::Collettore);
    // The selected element's records are loaded into the index's own working objects, which is how
    // it can leave the current plant and manifold alone.
    EXPECT_EQ(sup.CollettoreLavoro.DatiCollettore.NumeroDerivazioni, 2);
    EXPECT_EQ(sup.ImpiantoLavoro.DatiImpianto.NumeroImpianto, 2);
    EXPECT_EQ(ImpiantoCorrente, 1);
    EXPECT_EQ(CollettoreCorrente, 9);
    EXPECT_EQ(DerivazioneCorrente, 4);
}

// The layer's placement and the drawing's new chain go into each record together, at the
// switch; the entries take them from the records afterwards, and a new list reads them back.
TEST_F(SchemaSupTest, PosizioneEDisegnoSalvatiNeiRecord) {
    UnImpianto();
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, -1);
    DatiPosizione livello;
    // The pairs count from 1 here, while the manifold record keeps them flat from 0: pair k lies
    // in slots 2k - 2 and 2k - 1. So slot 0 holds 101, slot 5 holds 3 and slot 7 the -1 of pair 4.
    for (int k = 1; k <= 14; ++k) livello.Coppie[k] = {100 + k, k <= 3 ? k : -1};
    livello.ValoreMemorizzato = 77;
    livello.ScostamentoPernoX = 12.5;
    livello.ScostamentoPernoY = -40.25;
    TC_RANDOM_FILE store(Edificio->BaseLavoro());
    std::vector<CatenaRDF> catene;
    {
        // CambioDisegni collects new drawings and record changes and applies them at Concludi. The
        // block ends its life before the results are read through other objects.
        CambioDisegni cambio(store, Edificio->DatiEdificio);
        for (std::int32_t n : {0, 1, 2}) {
            const std::string file = albero / ("Temp/disegno" + std::to_string(n) + ".tmp");
            // Each drawing has its own length and fill byte, from 1500 bytes of 0x30 to 1700 of
            // 0x32, so a chain given to the wrong element or cut short cannot match.
            platform::WriteFileAtomic(file, std::vector<std::uint8_t>(1500 + 100 * n, 0x30 + n));
            catene.push_back(cambio.Memorizza(file));
            sup.RegistraElemento(n, livello, catene.back(), cambio);
            // Nothing is written, nor the entry changed, before the switch.
            EXPECT_EQ(sup.Elementi[static_cast<std::size_t>(n)].PrimoBlocco, -1);
        }
        // A second index reads the records from the files, which shows that the files too are
        // unchanged before the switch, and not just the entries in memory.
        TC_SCHEMA_SUP prima;
        prima.CreaElenco(0, -1);
        for (std::int32_t n : {0, 1, 2})
            EXPECT_EQ(prima.Elementi[static_cast<std::size_t>(n)].PrimoBlocco, -1);
        cambio.Concludi();
    }
    // The entries do not follow the switch by themselves. Until this call they still hold the old
    // chain ends, so it must come after Concludi.
    sup.RileggiDisegni();
    for (std::int32_t n : {0, 1, 2}) {
        SCOPED_TRACE(n);
        const RecElementoSchema& e = sup.Elementi[static_cast<std::size_t>(n)];
        EXPECT_EQ(e.PrimoBlocco, catene[static_cast<std::size_t>(n)].Primo);
        EXPECT_EQ(e.UltimoBlocco, catene[static_cast<std::size_t>(n)].Ultimo);
        EXPECT_EQ(e.Posizione2D.ValoreMemorizzato, 77);
        EXPECT_EQ(e.Posizione2D.ScostamentoPernoY, -40.25);
        std::vector<std::uint8_t> disegno;
        ASSERT_EQ(store.LeggiDati(e.PrimoBlocco, e.UltimoBlocco, disegno), 0);
        EXPECT_EQ(disegno, std::vector<std::uint8_t>(1500 + 100 * n, 0x30 + n));
    }
    // Read back through fresh objects: the manifold's pairs and every record's offsets.
    TC_CollettoreBase col;
    col.AssegnaFile();
    col.Leggi(sup.Elementi[1].NumeroRecord);
    EXPECT_EQ(col.DatiCollettore.CollegamentiCircuiti[0], 101);
    EXPECT_EQ(col.DatiCollettore.CollegamentiCircuiti[5], 3);
    EXPECT_EQ(col.DatiCollettore.CollegamentiCircuiti[7], -1);
    EXPECT_EQ(col.DatiCollettore.ScostamentoPernoX, 12.5);
    EXPECT_EQ(col.DatiCollettore.PrimoBlocco, catene[1].Primo);
    // Saving a placement must keep the rest of the manifold's record, its branches included.
    EXPECT_EQ(col.Derivazioni.size(), 3u);
    TC_TRONCHI tr;
    tr.AssegnaFile();
    tr.LeggiTronco(sup.Elementi[2].NumeroRecord);
    // The run's drawing data is checked at fixed byte positions, so a field moved within the
    // record fails here even if writing and reading still agree with each other.
    const platform::Bytes b = tr.RecTronco.DatiDisegno2D.ToBytes();
    EXPECT_EQ(b.I32(4), catene[2].Primo);
    EXPECT_EQ(b.I32(8), catene[2].Ultimo);
    EXPECT_EQ(b.I16(56), 77);
    EXPECT_EQ(b.F64(64), 12.5);
    EXPECT_EQ(b.F64(72), -40.25);
    TC_IMPIANTO imp;
    imp.AssegnaFileProgetto();
    imp.LeggiRecord(sup.Elementi[0].NumeroRecord);
    EXPECT_EQ(imp.DatiImpianto.DatiDisegno2D.ValoreMemorizzato, 77);
    EXPECT_EQ(imp.DatiImpianto.DatiDisegno2D.ScostamentoPernoX, 12.5);
    EXPECT_EQ(imp.DatiImpianto.DatiDisegno2D.PrimoBlocco, catene[0].Primo);
    // A new list reads the placement and the chains back from the records.
    TC_SCHEMA_SUP letto;
    letto.CreaElenco(0, -1);
    EXPECT_EQ(letto.Elementi[1].Posizione2D.Coppie[2], (TBloccoAssegnazioni::Coppia{102, 2}));
    EXPECT_EQ(letto.Elementi[2].Posizione2D.ScostamentoPernoX, 12.5);
    for (std::int32_t n : {0, 1, 2})
        EXPECT_EQ(letto.Elementi[static_cast<std::size_t>(n)].UltimoBlocco,
                  catene[static_cast<std::size_t>(n)].Ultimo);
    // Entry 3 was not registered, so the switch must leave its record without a drawing.
    EXPECT_EQ(letto.Elementi[3].PrimoBlocco, -1);
}

TEST_F(SchemaSupTest, CercaElementoECollegamentoTronco) {
    UnImpianto();
    TC_SCHEMA_SUP sup;
    sup.CreaElenco(0, -1);
    // The starting value is one the search does not give, so the checks show that pos is really
    // set. It counts from 1: entry 4 gives 5, and 0 means not found.
    std::int32_t pos = -5;
    const RecElementoSchema* e = sup.CercaElemento(sup.Elementi[4].NumeroRecord, 1, pos);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(pos, 5);
    // A copy of the entry makes the record number occur twice. The search must then return the
    // last match, at position 6.
    sup.Elementi.push_back(sup.Elementi[4]);
    EXPECT_EQ(sup.CercaElemento(sup.Elementi[4].NumeroRecord, 1, pos), &sup.Elementi.back());
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(sup.CercaElemento(9999, 1, pos), nullptr);
    EXPECT_EQ(pos, 0);

    sup.SelezionaElemento(4);
    // For an unknown record both outputs stay as they were, so a caller must set them beforehand.
    // For the current run they become its node and 1, as it is the first run leaving that node.
    std::int32_t nodo = -7, indice = -7;
    sup.CollegamentoTronco(9999, nodo, indice);
    EXPECT_EQ(nodo, -7);
    EXPECT_EQ(indice, -7);
    sup.CollegamentoTroncoCorrente(nodo, indice);
    EXPECT_EQ(nodo, sup.NodoElemento(4));
    EXPECT_EQ(indice, 1);
}

TEST(SchemaSupCodice, NumeroDaCodice) {
    // The leading letter is dropped and the digits are read as a number, so E012 gives 12. A code
    // without digits, or an empty one, gives 0 and no error.
    EXPECT_EQ(TC_SCHEMA_SUP::NumeroDaCodice("E012"), 12);
    EXPECT_EQ(TC_SCHEMA_SUP::NumeroDaCodice("V2"), 2);
    EXPECT_EQ(TC_SCHEMA_SUP::NumeroDaCodice("P"), 0);
    EXPECT_EQ(TC_SCHEMA_SUP::NumeroDaCodice(""), 0);
}

} // namespace

namespace {

// The legend data of each kind of element, from the records of the element's own plant.
class DatiSimboloTest : public SchemaSupTest {
protected:
    // The list is created before the records are filled in. The tests therefore depend on the
    // legend being made from the records as they are later, not from values kept when the list was
    // built.
    void SetUp() override {
        SchemaSupTest::SetUp();
        ScriviArchiviSpediti(albero / "Archivi/");
        UnImpianto();
        sup = std::make_unique<TC_SCHEMA_SUP>();
        sup->CreaElenco(0, -1);
        // The first manifold: a sectional radiator, a fan coil and a panel, sized pipes.
        col.AssegnaFile();
        col.Leggi(sup->Elementi[1].NumeroRecord);
        const char* codici[] = {"E003", "V002", "P011"};
        for (std::size_t i = 0; i < 3; ++i) {
            DerivazioneCollettore& d = col.Derivazioni[i];
            // The first letter of the code selects how a body is shown: E, V and P each take their
            // own path in the checks below. The other fields are filled alike, so differences in
            // the legend come from the kind.
            d.CodiceCorpo = codici[i];
            d.Elementi = 12;
            d.PotenzaNominale = 1500 + 100.0 * static_cast<double>(i);
            d.LunghezzaCorpo = 960;
            d.Portata = 80 + static_cast<double>(i);
            // The third branch is left without a pipe size to cover the legend of a pipe not yet
            // sized.
            d.Diametro = i == 2 ? 0 : 14;
            d.Taratura = " 4 ";
            d.Descrizione = "Locale " + std::to_string(i + 1);
            d.Etichetta = std::to_string(i + 1);
            d.Valvola = static_cast<std::uint8_t>(i + 2);
        }
        col.DatiCollettore.Portata = 350.5;
        col.DatiCollettore.Dpi = 1000;
        col.DatiCollettore.DiametroNodo = 16;
        col.Scrivi(sup->Elementi[1].NumeroRecord);
        // The plant's branches are multilayer; the pipe tables are on steel.
        TC_IMPIANTO imp;
        imp.AssegnaFileProgetto();
        imp.LeggiRecord(sup->Elementi[0].NumeroRecord);
        imp.DatiImpianto.MaterialeDerivazioni = 'M';
        imp.DatiImpianto.TMandata = 70;
        imp.DatiImpianto.CodiceGeneratore = "CALD24";
        imp.ScriviRecord(sup->Elementi[0].NumeroRecord);
        // The global tables are set to a material other than the branches' one. Naming a branch
        // pipe needs the 'M' table, and GlobaliFermi checks that 'A' is current again afterwards.
        Calcolo2->ImpostaMateriale('A');
        ImpiantoCorrente = 7;
        CollettoreCorrente = 9;
        DerivazioneCorrente = 4;
    }

    // Called after each CompilaDatiSimbolo. The numbers 7, 9 and 4 match nothing in this job, so a
    // value taken from the globals, or left in them, would show up.
    void GlobaliFermi() const {
        EXPECT_EQ(ImpiantoCorrente, 7);
        EXPECT_EQ(CollettoreCorrente, 9);
        EXPECT_EQ(DerivazioneCorrente, 4);
        EXPECT_EQ(Calcolo2->MaterialeCorrente(), TC_CALCOLO2::IndiceMaterialeTubo('A'));
    }

    std::unique_ptr<TC_SCHEMA_SUP> sup;
    TC_CollettoreBase col;
    TC_VETTORIALE v;
};

TEST_F(DatiSimboloTest, CollettoreConLeSueDerivazioni) {
    ASSERT_EQ(sup->SelezionaElemento(1), RecElementoSchema::Collettore);
    // Another body is made current in the shared archive object. Compiling the legend looks up
    // three other bodies and must leave this one in place.
    CorpoCS->Leggi("P016");
    const std::string corrente = CorpoCS->Record.Descrizione;
    sup->CompilaDatiSimbolo(v);
    GlobaliFermi();
    EXPECT_EQ(CorpoCS->Record.Descrizione, corrente);

    EXPECT_EQ(v.Associazioni[0].NumeroElemento, 1);
    EXPECT_EQ(v.DatiLegenda.PrimoValore, 350.5);
    // The node diameter is text padded to three places, so 16 becomes a space followed by 16.
    EXPECT_EQ(v.DatiLegenda.TestoBreve, " 16");
    EXPECT_EQ(v.DatiLegenda.Descrizione, StrSinistra(DescrizioneCollettore('C'), 20));
    TC_CORPO_CS archivio;
    const std::string sigla = archivio.Sigla("E003");
    ASSERT_GT(sigla.size(), 4u);
    // The name is the number of elements followed by the archive name without its first two and
    // last two characters, cut to 20. A name of 10 characters gives 12 and its middle 6. The
    // assertion above keeps the length from going below zero.
    EXPECT_EQ(v.DatiCircuiti[1].NomeCorpo,
              StrSinistra("12" + sigla.substr(2, sigla.size() - 4), 20));
    EXPECT_EQ(v.DatiCircuiti[1].Potenza, 1500);
    EXPECT_EQ(v.DatiCircuiti[1].Dimensione, 960);
    const CollettoreTubiCalcolo tubi(*Calcolo2);
    EXPECT_EQ(v.DatiCircuiti[1].DiametroTubo, StrSinistra(tubi.NomeTubo('M', 14), 10));
    EXPECT_EQ(v.DatiCircuiti[1].Regolazione, " 4 ");
    EXPECT_EQ(v.DatiCircuiti[1].NomeLocale, "Locale 1");
    EXPECT_EQ(v.DatiCircuiti[1].CodiceLocale, "1");
    EXPECT_EQ(v.DatiCircuiti[1].CodiceAttacco, 2);
    // A fan coil shows the archive's heating output with water of 35 °C or more.
    EXPECT_EQ(v.DatiCircuiti[2].NomeCorpo, StrSinistra(archivio.Sigla("V002"), 20));
    EXPECT_EQ(v.DatiCircuiti[2].Potenza, archivio.Qn("V002"));
    // The record has a body length of 960 here as well, but it is shown for the sectional radiator
    // and left at 0 for the fan coil.
    EXPECT_EQ(v.DatiCircuiti[2].Dimensione, 0);
    EXPECT_EQ(v.DatiCircuiti[3].NomeCorpo, StrSinistra(archivio.Sigla("P011"), 20));
    // A pipe without a size shows as plain 0 and is not looked up as a name. Circuit 4 has no
    // branch behind it and stays empty.
    EXPECT_EQ(v.DatiCircuiti[3].DiametroTubo, "0");
    EXPECT_EQ(v.DatiCircuiti[4].CodiceCorpo, "");
}

TEST_F(DatiSimboloTest, VentilconvettoreInRaffrescamento) {
    TC_IMPIANTO imp;
    imp.AssegnaFileProgetto();
    imp.LeggiRecord(sup->Elementi[0].NumeroRecord);
    // Supply water at 7 °C is below the 35 °C limit, so the fan coil must show its cooling output.
    // The list already exists, so this also shows that the plant record is read again.
    imp.DatiImpianto.TMandata = 7;
    imp.ScriviRecord(sup->Elementi[0].NumeroRecord);
    sup->SelezionaElemento(1);
    sup->CompilaDatiSimbolo(v);
    TC_CORPO_CS archivio;
    EXPECT_EQ(v.DatiCircuiti[2].Potenza, archivio.PotenzaFrigorifera(2));
    // If the two outputs were equal in the archive, the check above could not tell cooling from
    // heating.
    EXPECT_NE(archivio.PotenzaFrigorifera(2), archivio.Qn("V002"));
    GlobaliFermi();
}

TEST_F(DatiSimboloTest, TroncoEGeneratore) {
    struct Caso {
        std::uint8_t sistema;
        double secondo;
        const char* unita;
    };
    // The stored pressure drop stays 1000 in both cases and is converted for display only: 1000 mm
    // c.a. with system 0, 1000 / 101.972 or about 9.81 kPa with system 1. The unit in the mask has
    // to change with it.
    for (const Caso& c : {Caso{0, 1000, "mm c.a."}, Caso{1, 1000 / 101.972, "kPa"}}) {
        SCOPED_TRACE(c.unita);
        Edificio->DatiEdificio.SistemaUnita = c.sistema;
        TC_TRONCHI tr;
        tr.AssegnaFile();
        tr.LeggiTronco(sup->Elementi[2].NumeroRecord);
        tr.RecTronco.PortataTronco = 640.4;
        tr.RecTronco.DpTronco = 1000;
        tr.RecTronco.DITronco = 20;
        tr.ScriviTronco(sup->Elementi[2].NumeroRecord);
        ASSERT_EQ(sup->SelezionaElemento(2), RecElementoSchema::Tronco);
        // The node number is set before the call because compiling the legend must leave it alone;
        // it is checked again at the end of the run's part.
        v.DatiLegenda.NumeroNodo = 5;
        sup->CompilaDatiSimbolo(v);
        GlobaliFermi();
        // The run joins the root (node 0) to node 1.
        EXPECT_EQ(v.DatiLegenda.Descrizione, "0:1");
        EXPECT_EQ(v.DatiLegenda.PrimoValore, 640.4);
        EXPECT_DOUBLE_EQ(v.DatiLegenda.SecondoValore, c.secondo);
        EXPECT_NE(v.DatiLegenda.Maschera.find(c.unita), std::string::npos);
        EXPECT_EQ(v.DatiLegenda.TestoBreve, " 20");
        EXPECT_EQ(v.DatiLegenda.NumeroNodo, 5);

        ASSERT_EQ(sup->SelezionaElemento(0), RecElementoSchema::Generatore);
        sup->CompilaDatiSimbolo(v);
        GlobaliFermi();
        // The generator is described by its code. The same legend was filled for the run just
        // before, so the old text must be replaced.
        EXPECT_EQ(v.DatiLegenda.Descrizione, "CALD24");
    }
}

} // namespace
