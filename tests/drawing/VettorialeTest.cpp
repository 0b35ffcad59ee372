/*
 * Checks the vector drawing model: its starting values, what it accepts into a molecule, its
 * searches, layer visibility and the freeing of what it holds. Layers own molecules, molecules own
 * entities and entities own vertices, while the selection, circuit slots and associations point
 * into that tree without owning anything. Many tests therefore remove one level of the tree and
 * check that the pointers into it become null while the others stay. They compare raw addresses
 * after further insertions, so adding a molecule or an entity must not move the existing ones. The
 * rest covers conversions and geometry, mostly at the edges of their ranges.
 */
#include "drawing/Vettoriale.h"

#include "Costruttori.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

using namespace platform;

TEST(Vettoriale, StartsEmptyWithTheLayerTableAndDefaults) {
    TC_VETTORIALE v;
    EXPECT_EQ(v.NomeArchivio, "<SenzaNome>");
    EXPECT_EQ(v.ArchivioInutilizzabile, 1);
    EXPECT_EQ(v.NomeFileTemp, "layer.tmp");
    EXPECT_EQ(v.Indice[1], -1);
    EXPECT_EQ(v.Indice[1000], -1);
    EXPECT_EQ(v.SlotUsati, 1);
    EXPECT_EQ(v.FileEArchivio, 1);

    // The table is indexed by layer number from -1 to 100, so -1 is a real entry with its own
    // name, while the numbered entries checked here are named after their number.
    EXPECT_EQ(v.TabellaLivelli[-1], (TLivelloRec{"BLOCCHI", 256, 0, "CONTINUOUS"}));
    EXPECT_EQ(v.TabellaLivelli[0], (TLivelloRec{"0", 256, 0, "CONTINUOUS"}));
    EXPECT_EQ(v.TabellaLivelli[100], (TLivelloRec{"100", 256, 0, "CONTINUOUS"}));
    for (int l = -1; l <= 100; ++l) EXPECT_TRUE(v.Molecole(l).empty());
    EXPECT_EQ(v.LivelloMassimo, 0);
    EXPECT_EQ(v.LivelloCorrente, 0);
    EXPECT_EQ(v.EstensioniLivelli[5].Flag, 1);
    EXPECT_EQ(v.EstensioniLivelli[5].Riferimento, nullptr);

    const TLivelloRec schema[] = {
        {"Tal5-TuboAndata", 1, 0, "CONTINUOUS"},      {"Tal5-TuboRitorno", 5, 0, "CONTINUOUS"},
        {"Tal5-RiquadriLegende", 9, 0, "CONTINUOUS"}, {"Tal5-TestoTerminali", 2, 0, "CONTINUOUS"},
        {"Tal5-TestoLegende", 3, 0, "CONTINUOUS"},    {"Tal5-Terminali", 3, 0, "CONTINUOUS"},
        {"Tal5-Collettore", 9, 0, "CONTINUOUS"},      {"Tal5-Caldaia", 8, 0, "CONTINUOUS"},
        {"Tal5-Valvole", 4, 0, "CONTINUOUS"},
    };
    // LivelliSchema is read from 1 and the local array from 0, hence the n - 1.
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(v.LivelliSchema[n], schema[n - 1]) << n;

    // The numbering is rotated: slot 0 carries 14 and slot 13 carries 13. In both slots the
    // terminal number is the end number plus 100, as in 114 and 14.
    EXPECT_EQ(v.SlotCircuiti[0].NumeroTerminale, 114);
    EXPECT_EQ(v.SlotCircuiti[0].NumeroFine, 14);
    EXPECT_EQ(v.SlotCircuiti[13].NumeroTerminale, 113);
    EXPECT_EQ(v.SlotCircuiti[13].NumeroFine, 13);
    EXPECT_EQ(v.Associazioni[7].NumeroElemento, -1);
    // Voci is read from 1, so entry 1 matches slot 0 with pipe 14, and entry 14 matches slot 13
    // with pipe 13. A shift by one between the two tables would pair the wrong circuits.
    EXPECT_EQ(v.Associazioni[7].Voci[1].NumeroTubo, 14);
    EXPECT_EQ(v.Associazioni[7].Voci[14].NumeroTubo, 13);
    EXPECT_EQ(v.Associazioni[7].Voci[3].NumeroCircuito, -1);

    EXPECT_EQ(v.ColoreAttenuato, clSilver);
    EXPECT_EQ(v.CircuitoEvidenziato, -1);
    EXPECT_EQ(v.MostraLivelloZero, 1);
    EXPECT_EQ(v.NodiCollegati, 1);
    EXPECT_EQ(v.CurveArrotondate, 1);
    EXPECT_EQ(v.TuboRigido, 1);
    EXPECT_EQ(v.DiagonaliVentilconvettori, 1);
    EXPECT_EQ(v.ScalaSalvataggioX, 1.0);
    EXPECT_EQ(v.RigaBlocco, 1);
    EXPECT_EQ(v.ColonnaBlocco, 1);
    EXPECT_EQ(v.PrimoPunto, 1);
    EXPECT_EQ(v.NumeroDisegno, 1);
    EXPECT_FALSE(v.LavagnaPiena());
}

TEST(Vettoriale, RecordsStartWithTheirInitialValues) {
    TMolecolaRec m = NuovaMolecola(3, 4, 7, 1002);
    EXPECT_EQ(m.XCopia, 3);
    EXPECT_EQ(m.YCopia, 4);
    EXPECT_EQ(m.Numero, 7);
    EXPECT_EQ(m.Codice, 1002);
    EXPECT_EQ(m.Colore, 256);
    EXPECT_EQ(m.Visibile, 1);
    EXPECT_EQ(m.Ruolo, 0);

    struct Caso {
        std::int16_t tipo;
        bool penna, pennello, font;
    };
    // The type alone decides which drawing object a new entity gets. Three text types get a font,
    // pen and brush types get their own object, and a plain line gets none.
    const Caso casi[] = {
        {TipoEntita::Penna, true, false, false},     {TipoEntita::Brush, false, true, false},
        {TipoEntita::TestoFont, false, false, true}, {TipoEntita::Font, false, false, true},
        {TipoEntita::Testo, false, false, true},     {TipoEntita::Linea, false, false, false}};
    for (const Caso& c : casi) {
        const TEntitaRec e = NuovaEntita(c.tipo, {}, 1.5, 2.5, 9);
        EXPECT_EQ(e.Penna.has_value(), c.penna) << c.tipo;
        EXPECT_EQ(e.Pennello.has_value(), c.pennello) << c.tipo;
        EXPECT_EQ(e.Font.has_value(), c.font) << c.tipo;
        EXPECT_EQ(e.Tag, 9);
        EXPECT_EQ(e.XCopia, 1.5);
        EXPECT_EQ(e.YCopia, 2.5);
    }
    // A new pen entity must hold a usable pen straight away, since AggiungiEntita refuses one
    // without it.
    TEntitaRec e = NuovaEntita(TipoEntita::Penna);
    EXPECT_EQ(*e.Penna, (Pen{clBlack, 1, PenStyle::Solid, PenMode::Copy}));

    TEntitaRec doppia = NuovaEntita(TipoEntita::LineaDoppia);
    TC_VETTORIALE::InizializzaLineaDoppia(&doppia);
    EXPECT_EQ(doppia.Parametro, 1.0);
    EXPECT_EQ(doppia.FlagLineaDoppia, 1);
    EXPECT_EQ(doppia.Linea1.Larghezza, 1);
    EXPECT_EQ(doppia.Linea2.Colore, 0);
    TEntitaRec spline = NuovaEntita(TipoEntita::BSpline);
    // InizializzaParametro works on the entity in place and gives a B-spline 3.0, where the double
    // line above has 1.0 in the same field.
    TC_VETTORIALE::InizializzaParametro(&spline);
    EXPECT_EQ(spline.Parametro, 3.0);

    TInserzioneBloccoRec ins;
    // A value other than the default is set first, so that the check on Righe proves the call
    // overwrites old content and does not merely rely on a new record.
    ins.Righe = 9;
    TC_VETTORIALE::InizializzaInserzione(ins);
    EXPECT_EQ(ins.BloccoIndice, -1);
    EXPECT_EQ(ins.Scala, 1.0);
    EXPECT_EQ(ins.Righe, 1);
    EXPECT_EQ(ins.Colonne, 1);
}

// AggiungiEntita is the gate that keeps incomplete entities out of the model, so code that later
// reads fixed vertex positions can rely on them being there. A refusal returns null and leaves the
// molecule unchanged.
TEST(Vettoriale, EntitiesLackingWhatTheirTypeReadsAreRefused) {
    struct Caso {
        const char* nome;
        std::int16_t tipo;
        int vertici;
        bool accettata;
    };
    // The number is a count of vertices, and the need depends on the type: a line passes with 2, a
    // chord fails with 3, and an arc by angles fails with 2 but passes with 3. Polygons and double
    // lines may be empty, and a point needs no vertex at all.
    const Caso casi[] = {
        {"arco con un punto", TipoEntita::Arco, 1, false},
        {"arco completo", TipoEntita::Arco, 4, true},
        {"corda con tre punti", TipoEntita::Corda, 3, false},
        {"linea senza punti", TipoEntita::Linea, 0, false},
        {"linea completa", TipoEntita::Linea, 2, true},
        {"cerchio senza centro", TipoEntita::Cerchio, 1, false},
        {"rettangolo con un angolo", TipoEntita::Rettangolo, 1, false},
        {"ellisse", TipoEntita::Ellisse, 2, true},
        {"linea trasparente", TipoEntita::LineaTrasparente, 1, false},
        {"arco per angoli senza angoli", TipoEntita::ArcoAngoli, 2, false},
        {"arco per angoli", TipoEntita::ArcoAngoli2, 3, true},
        {"poligono vuoto", TipoEntita::Poligono, 0, true},
        {"linea doppia vuota", TipoEntita::LineaDoppia, 0, true},
        {"punto", TipoEntita::Punto, 0, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TMolecolaRec m;
        TEntitaRec e = NuovaEntita(c.tipo);
        for (int i = 0; i < c.vertici; ++i) TC_VETTORIALE::AggiungiVertice(e, i, i);
        TEntitaRec* aggiunta = TC_VETTORIALE::AggiungiEntita(m, std::move(e));
        EXPECT_EQ(aggiunta != nullptr, c.accettata);
        // The size is checked as well as the pointer, since a refused entity must not stay behind
        // in the list.
        EXPECT_EQ(m.Entita.size(), c.accettata ? 1u : 0u);
    }
    // Drawing-state entities need their object, inserts their record.
    TMolecolaRec m;
    TEntitaRec senzaPenna = NuovaEntita(TipoEntita::Penna);
    // NuovaEntita supplies the pen by itself, so it has to be taken away to build the incomplete
    // case.
    senzaPenna.Penna.reset();
    EXPECT_EQ(TC_VETTORIALE::AggiungiEntita(m, std::move(senzaPenna)), nullptr);
    TEntitaRec senzaFont = NuovaEntita(TipoEntita::Testo);
    senzaFont.Font.reset();
    EXPECT_EQ(TC_VETTORIALE::AggiungiEntita(m, std::move(senzaFont)), nullptr);
    // NuovaEntita gives an insert no block record, so it is refused; NuovaInserzione builds one
    // that is complete.
    EXPECT_EQ(TC_VETTORIALE::AggiungiEntita(m, NuovaEntita(TipoEntita::Inserisci)), nullptr);
    EXPECT_NE(TC_VETTORIALE::AggiungiEntita(m, NuovaInserzione(0, 0, 0)), nullptr);
}

TEST(Vettoriale, Palette) {
    const std::pair<std::int32_t, Color> palette[] = {
        {0, 0xB3FFFF},  {1, 0x000080},  {2, 0x008000},  {3, 0x008080},
        {4, 0x800000},  {5, 0x800080},  {6, 0x808000},  {7, 0x808080},
        {8, 0xC0C0C0},  {9, 0x0000FF},  {10, 0x00FF00}, {11, 0xFF0000},
        {12, 0xFF00FF}, {13, 0xFFFF00}, {14, 0x00FFFF}, {-2, 0xFFFFFF},
    };
    // Each pair is checked in both directions, so no two indices may share a colour. Index -2 is
    // the one negative entry, which is why its neighbours -1 and -3 are tested as outside the
    // palette.
    for (const auto& [indice, colore] : palette) {
        EXPECT_EQ(TC_VET_BASE::ColoreDaIndice(indice), colore) << indice;
        EXPECT_EQ(TC_VETTORIALE::IndiceDaColore(colore), indice) << indice;
    }
    EXPECT_EQ(TC_VETTORIALE::IndiceDaColore(0xC0C0C0), 8);
    EXPECT_EQ(TC_VETTORIALE::IndiceDaColore(0x123456), -1);
    // Black is the fallback for an unknown index but not a palette entry, so the round trip is not
    // reversible there: index 15 gives black, and black gives -1.
    EXPECT_EQ(TC_VETTORIALE::IndiceDaColore(clBlack), -1);
    for (std::int32_t fuori : {-1, 15, -3, 256})
        EXPECT_EQ(TC_VET_BASE::ColoreDaIndice(fuori), clBlack);
}

TEST(Vettoriale, PenAndBrushOrdinals) {
    EXPECT_EQ(TC_VET_BASE::ModoPenna(14), PenMode::Xor);
    EXPECT_EQ(TC_VET_BASE::ModoPenna(4), PenMode::Copy);
    EXPECT_EQ(TC_VET_BASE::ModoPenna(15), PenMode::NotXor);
    EXPECT_EQ(TC_VET_BASE::StilePenna(4), PenStyle::DashDotDot);
    EXPECT_EQ(TC_VET_BASE::StilePenna(6), PenStyle::InsideFrame);
    EXPECT_EQ(TC_VET_BASE::StileBrush(1), BrushStyle::Clear);
    EXPECT_EQ(TC_VET_BASE::StileBrush(7), BrushStyle::DiagCross);
    // Ordinals outside the enumerations, as a damaged file may hold, give the defaults.
    for (std::int64_t fuori : {-1LL, 16LL, 1LL << 40}) {
        EXPECT_EQ(TC_VET_BASE::ModoPenna(fuori), PenMode::Copy);
        EXPECT_EQ(TC_VET_BASE::StilePenna(fuori), PenStyle::Solid);
        EXPECT_EQ(TC_VET_BASE::StileBrush(fuori), BrushStyle::Solid);
    }
    // These are the first ordinals past the end: the last pen style is 6 and the last brush style
    // is 7. The pen modes run further, up to 15.
    EXPECT_EQ(TC_VET_BASE::StilePenna(7), PenStyle::Solid);
    EXPECT_EQ(TC_VET_BASE::StileBrush(8), BrushStyle::Solid);
    EXPECT_EQ(TC_VETTORIALE::ModoPennaIndice(PenMode::Xor), 14.0);
    EXPECT_EQ(TC_VETTORIALE::StilePennaIndice(PenStyle::Dot), 2.0);
}

TEST(Vettoriale, Searches) {
    TC_VETTORIALE v;
    TMolecolaRec* a = v.AggiungiMolecola(2, NuovaMolecola(0, 0, 14, 1000));
    TMolecolaRec* b = v.AggiungiMolecola(2, NuovaMolecola(0, 0, 7, 1000));
    TMolecolaRec* c = v.AggiungiMolecola(2, NuovaMolecola(0, 0, 7, 1001));
    // Both b and c have number 7 on layer 2, and the one added first wins. The same holds for code
    // 1000 below, shared by a and b.
    EXPECT_EQ(v.CercaMolecola(7, 2), b);
    EXPECT_EQ(v.CercaMolecola(7, 3), nullptr);
    EXPECT_EQ(v.CercaMolecola(99, 2), nullptr);
    EXPECT_EQ(v.CercaMolecolaPerCodice(1000, 2), a);
    EXPECT_EQ(v.CercaMolecolaPerCodice(1001, 2), c);
    // The arguments here are layer, code and number, while CercaMolecola takes the number first
    // and the layer second. All are integers, so the compiler will not notice a swap.
    EXPECT_EQ(v.CercaMolecolaCodice(2, 1001, 7), c);
    // Number 14 and code 1001 both exist on the layer, but in different molecules, and a match
    // needs both in the same one.
    EXPECT_EQ(v.CercaMolecolaCodice(2, 1001, 14), nullptr);
    // Layers outside -1..100 hold nothing and take nothing.
    EXPECT_EQ(v.CercaMolecola(7, 101), nullptr);
    EXPECT_EQ(v.CercaMolecolaPerCodice(1000, -2), nullptr);
    EXPECT_EQ(v.AggiungiMolecola(101, NuovaMolecola(0, 0)), nullptr);
    // Direct access to a bad layer throws, unlike the searches and the insertion above, which
    // return null. Code holding an unverified layer number must expect either behaviour.
    EXPECT_THROW(v.Molecole(-2), std::out_of_range);

    TEntitaRec* e1 =
        TC_VETTORIALE::AggiungiEntita(*a, NuovaEntita(TipoEntita::Punto, {}, 0, 0, 999));
    TC_VETTORIALE::AggiungiEntita(*a, NuovaEntita(TipoEntita::Punto, {}, 0, 0, 999));
    // Two entities carry tag 999, and the search returns the first.
    EXPECT_EQ(TC_VETTORIALE::CercaEntita(a, 999), e1);
    EXPECT_EQ(TC_VETTORIALE::CercaEntita(a, 1234), nullptr);
    EXPECT_EQ(TC_VETTORIALE::CercaEntita(nullptr, 999), nullptr);
}

// A model with a selection and circuit references into two molecules of layer 1.
class Riferimenti : public testing::Test {
protected:
    // The references fall into two groups, one leading into terminale and one into corpo, so a
    // test can remove the first and see that the second is untouched.
    void SetUp() override {
        v.LivelloMassimo = 2;
        v.LivelloCorrente = 1;
        corpo = v.AggiungiMolecola(1, NuovaMolecola(0, 0, 100));
        terminale = v.AggiungiMolecola(1, NuovaMolecola(10, 0, 101));
        attacco = TC_VETTORIALE::AggiungiEntita(
            *corpo, NuovaEntita(TipoEntita::LineaTrasparente, {{1, 1}, {2, 2}}));
        testo = TC_VETTORIALE::AggiungiEntita(*terminale,
                                              NuovaEntita(TipoEntita::Testo, {}, 0, 0, 999));
        linea = TC_VETTORIALE::AggiungiEntita(*terminale,
                                              NuovaEntita(TipoEntita::Linea, {{0, 0}, {1, 1}}));

        v.MolecolaSelezionata = terminale;
        v.EntitaSelezionata = linea;
        // This points to a vertex inside an entity inside a molecule, so it must be cleared when
        // any of the three is freed.
        v.VerticeSelezionato = &linea->Vertici.front();
        v.EstensioniLivelli[1].Riferimento = corpo;
        v.SlotCircuiti[1].Terminale = terminale;
        v.SlotCircuiti[1].Fine = corpo;
        auto& voce = v.Associazioni[1].Voci[2];
        voce.Tubo = corpo;
        voce.Attacco = attacco;
        voce.Terminale = terminale;
        voce.TestoNumero = testo;
        // Circuit and element numbers are plain data and not pointers, so they are expected to
        // outlive the molecules.
        voce.NumeroCircuito = 5;
        v.Associazioni[1].LegendaPrincipale = terminale;
        v.Associazioni[1].NumeroElemento = 3;
    }

    TC_VETTORIALE v;
    TMolecolaRec* corpo = nullptr;
    TMolecolaRec* terminale = nullptr;
    TEntitaRec* attacco = nullptr;
    TEntitaRec* testo = nullptr;
    TEntitaRec* linea = nullptr;
};

TEST_F(Riferimenti, DeletingAMoleculeClearsEveryReferenceToIt) {
    // CancellaMolecola takes the pointer by reference and nulls it, so a copy is passed. The
    // fixture's own terminale, testo and linea dangle afterwards and must not be dereferenced.
    TMolecolaRec* daCancellare = terminale;
    EXPECT_TRUE(v.CancellaMolecola(daCancellare));
    EXPECT_EQ(daCancellare, nullptr);
    EXPECT_EQ(v.Molecole(1).size(), 1u);
    EXPECT_EQ(&v.Molecole(1).front(), corpo);
    // Everything that pointed into the terminal is gone; what points at the body stays.
    EXPECT_EQ(v.MolecolaSelezionata, nullptr);
    EXPECT_EQ(v.EntitaSelezionata, nullptr);
    EXPECT_EQ(v.VerticeSelezionato, nullptr);
    EXPECT_EQ(v.SlotCircuiti[1].Terminale, nullptr);
    EXPECT_EQ(v.Associazioni[1].LegendaPrincipale, nullptr);
    const auto& voce = v.Associazioni[1].Voci[2];
    // The entry is cleared field by field: the terminal and its text go, while the pipe and its
    // attachment, which belong to the other molecule, remain in the same entry.
    EXPECT_EQ(voce.Terminale, nullptr);
    EXPECT_EQ(voce.TestoNumero, nullptr);
    EXPECT_EQ(voce.Tubo, corpo);
    EXPECT_EQ(voce.Attacco, attacco);
    EXPECT_EQ(v.SlotCircuiti[1].Fine, corpo);
    EXPECT_EQ(v.EstensioniLivelli[1].Riferimento, corpo);
    // Nothing to delete: still true.
    TMolecolaRec* nessuna = nullptr;
    EXPECT_TRUE(v.CancellaMolecola(nessuna));
}

TEST_F(Riferimenti, AMoleculeOfAnotherLayerIsRemovedFromItsOwnLayer) {
    TMolecolaRec* altra = v.AggiungiMolecola(2, NuovaMolecola(0, 0, 5));
    v.MolecolaSelezionata = altra;
    // The current layer is 1 and the molecule lives on 2. The call names no layer, so the deletion
    // has to find the owner itself and not assume the current one.
    v.CancellaMolecola(altra);
    EXPECT_TRUE(v.Molecole(2).empty());
    EXPECT_EQ(v.Molecole(1).size(), 2u);
    EXPECT_EQ(v.MolecolaSelezionata, nullptr);
}

TEST_F(Riferimenti, FreeingContentsClearsReferencesIntoThem) {
    // LiberaMolecola frees the vertices but keeps the entities.
    terminale->Maniglie.push_back(
        {0, 0, nullptr, nullptr, nullptr, nullptr, 0, &linea->Vertici.front()});
    // The handle just added points at a vertex of linea, so the handles must go together with the
    // vertices or they would dangle.
    v.LiberaMolecola(terminale);
    EXPECT_EQ(terminale->Entita.size(), 2u);
    EXPECT_TRUE(linea->Vertici.empty());
    // The font is freed with the vertices, so the text entity that remains is an empty shell until
    // it is filled again.
    EXPECT_FALSE(testo->Font.has_value());
    EXPECT_TRUE(terminale->Maniglie.empty());
    EXPECT_EQ(v.VerticeSelezionato, nullptr);
    // Only the vertex selection is lost, because the selected entity and its molecule still exist
    // at the same addresses.
    EXPECT_EQ(v.EntitaSelezionata, linea);
    EXPECT_EQ(v.MolecolaSelezionata, terminale);
    // LiberaLivello frees the entities but keeps the molecules.
    v.LiberaLivello(1);
    EXPECT_EQ(v.Molecole(1).size(), 2u);
    EXPECT_TRUE(corpo->Entita.empty());
    EXPECT_EQ(v.EntitaSelezionata, nullptr);
    EXPECT_EQ(v.Associazioni[1].Voci[2].Attacco, nullptr);
    EXPECT_EQ(v.Associazioni[1].Voci[2].Tubo, corpo);
    EXPECT_EQ(v.MolecolaSelezionata, terminale);
    // A null molecule is accepted and nothing happens.
    v.LiberaMolecola(nullptr);
}

TEST_F(Riferimenti, EmptyingLayersClearsReferencesIntoThem) {
    TMolecolaRec* zero = v.AggiungiMolecola(0, NuovaMolecola(0, 0, 1));
    v.EstensioniLivelli[0].Riferimento = zero;
    // Unlike LiberaLivello, this removes the molecules too, so references to the molecules
    // themselves are cleared. The reference to the one on layer 0 has to survive.
    v.SvuotaLivello(1);
    EXPECT_TRUE(v.Molecole(1).empty());
    EXPECT_EQ(v.EstensioniLivelli[1].Riferimento, nullptr);
    EXPECT_EQ(v.Associazioni[1].Voci[2].Tubo, nullptr);
    EXPECT_EQ(v.MolecolaSelezionata, nullptr);
    EXPECT_EQ(v.EstensioniLivelli[0].Riferimento, zero);
    v.SvuotaLivello(300); // ignored

    // SvuotaLivelliAlti empties 1 to the highest and keeps 0 and -1.
    v.AggiungiMolecola(2, NuovaMolecola(0, 0));
    v.AggiungiMolecola(-1, NuovaMolecola(0, 0));
    // The highest layer is 2 here, so layers 1 and 2 are emptied.
    v.SvuotaLivelliAlti();
    EXPECT_TRUE(v.Molecole(2).empty());
    EXPECT_EQ(v.Molecole(0).size(), 1u);
    // The molecules left on the kept layers are enough for the drawing to count as not empty.
    EXPECT_TRUE(v.LavagnaPiena());
}

TEST_F(Riferimenti, AzzeraEmptiesEveryLayerAndKeepsTheTablesAndCircuitData) {
    v.NascondiLivello(1);
    v.TabellaLivelli[2].Nome = "Collettore C1";
    v.AggiungiMolecola(50, NuovaMolecola(0, 0)); // above the highest layer
    v.NumeroDisegno = 4;
    v.PosizioneFine = 300;
    v.PrimoPunto = 0;
    v.Estensioni.Larghezza = 10;
    // Azzera has to reach layer 50 even though LivelloMassimo is 2; stopping at the highest layer
    // would leave that molecule behind.
    v.Azzera();
    for (int l = -1; l <= 100; ++l) EXPECT_TRUE(v.Molecole(l).empty()) << l;
    EXPECT_EQ(v.LivelloMassimo, 2);
    EXPECT_EQ(v.LivelloCorrente, 0);
    EXPECT_EQ(v.NumeroDisegno, 1);
    EXPECT_EQ(v.PosizioneFine, 0);
    EXPECT_EQ(v.PrimoPunto, 1);
    EXPECT_EQ(v.Estensioni.Larghezza, 0);
    // Hiding negated the default colour 256. The sign is still there, so a hidden layer stays
    // hidden after the drawing is emptied.
    EXPECT_EQ(v.TabellaLivelli[1].Colore, -256);
    EXPECT_EQ(v.TabellaLivelli[2].Nome, "Collettore C1");
    EXPECT_EQ(v.Associazioni[1].NumeroElemento, 3);
    // The circuit number survives while the pipe pointer in the same entry becomes null, since the
    // molecule it pointed at is gone.
    EXPECT_EQ(v.Associazioni[1].Voci[2].NumeroCircuito, 5);
    EXPECT_EQ(v.Associazioni[1].Voci[2].Tubo, nullptr);
    EXPECT_EQ(v.SlotCircuiti[1].Terminale, nullptr);
    EXPECT_EQ(v.MolecolaSelezionata, nullptr);
}

TEST(Vettoriale, IsolationMode) {
    TC_VETTORIALE v;
    v.LivelloMassimo = 3;
    v.NascondiLivello(2);
    v.TabellaLivelli[3].Colore = 5;
    // The string has one digit per layer starting at -1, so the second digit is layer 0. In 11101
    // the fourth digit is 0, which is the hidden layer 2.
    auto visibili = [&] {
        std::string s;
        for (int l = -1; l <= 3; ++l) s += v.LivelloVisibile(l) ? '1' : '0';
        return s;
    };
    EXPECT_EQ(visibili(), "11101");

    // Outside isolation mode nothing changes.
    v.MostraSoloLivello(1);
    v.SelezionaLivello(1);
    EXPECT_EQ(visibili(), "11101");

    // The table is saved before isolation starts, because isolating rewrites the colour signs and
    // RipristinaTabellaLivelli needs the earlier ones to bring layer 2 back as hidden.
    v.SalvaTabellaLivelli();
    v.AttivaIsolamento();
    // Showing a single layer hides even layers -1 and 0, whatever the layer 0 option says.
    // SelezionaLivello below does follow that option.
    v.MostraSoloLivello(2);
    EXPECT_EQ(visibili(), "00010");
    v.SelezionaLivello(3); // then layer 0 by the show-layer-0 option
    EXPECT_EQ(visibili(), "01001");
    v.MostraLivelloZero = 0;
    v.SelezionaLivello(1);
    EXPECT_EQ(visibili(), "00100");
    // Colours survive hiding.
    EXPECT_EQ(v.TabellaLivelli[3].Colore, -5);

    v.RipristinaTabellaLivelli();
    EXPECT_EQ(v.ModoIsolamento, 0);
    EXPECT_EQ(visibili(), "11101");
    EXPECT_EQ(v.TabellaLivelli[3].Colore, 5);

    v.AttivaIsolamento();
    v.MostraSoloLivello(3);
    v.MostraLivelloZero = 1;
    // This also leaves isolation, but without going back to the saved table: layer 2, hidden
    // before, is now visible.
    v.MostraTuttiLivelli();
    EXPECT_EQ(v.ModoIsolamento, 0);
    EXPECT_EQ(visibili(), "11111");
    v.MostraLivelloZero = 0;
    // The call works outside isolation too, and with the option off it hides layer 0 while showing
    // the rest.
    v.MostraTuttiLivelli();
    EXPECT_EQ(visibili(), "10111");
}

TEST(Vettoriale, ShowingAndHidingColoursNeverOverflow) {
    // The smallest 32-bit integer has no positive counterpart, and negating it is undefined
    // behaviour in C++. Showing it therefore gives 2147483647 instead of 2147483648, and hiding it
    // leaves it alone because it is already negative.
    constexpr std::int32_t minimo = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(ColoreMostrato(minimo), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ColoreNascosto(minimo), minimo);
    EXPECT_EQ(ColoreNascosto(std::numeric_limits<std::int32_t>::max()),
              -std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ColoreMostrato(-7), 7);
    EXPECT_EQ(ColoreNascosto(7), -7);
    TC_VETTORIALE v;
    v.TabellaLivelli[0].Colore = minimo;
    v.MostraTuttiLivelli();
    EXPECT_TRUE(v.LivelloVisibile(0));
}

TEST(Vettoriale, TextRolesAndSelection) {
    TC_VETTORIALE v;
    v.LivelloCorrente = 4;
    TMolecolaRec* incorniciato = v.AggiungiMolecola(4, NuovaMolecola(0, 0, 0, 5555));
    TMolecolaRec* libero = v.AggiungiMolecola(4, NuovaMolecola(0, 0, 0, 5556));
    // The first and the last legend code, as a stored drawing brings them back without roles.
    TMolecolaRec* terminale = v.AggiungiMolecola(4, NuovaMolecola(0, 0, 1, 1000));
    TMolecolaRec* tronco = v.AggiungiMolecola(4, NuovaMolecola(0, 0, -1, 1009));
    TMolecolaRec* altro = v.AggiungiMolecola(4, NuovaMolecola(0, 0, 0, 1010));
    TMolecolaRec* altroLivello = v.AggiungiMolecola(5, NuovaMolecola(0, 0, 0, 5555));
    // Roles are worked out again from the codes, on the current layer only: 5555 and 5556 give the
    // two kinds of text, and 1000 to 1009 are legends. Code 1010 lies just past the range and gets
    // no role, and the 5555 on layer 5 is not touched.
    v.AssegnaRuoliTestiLegende();
    EXPECT_EQ(incorniciato->Ruolo, RuoloMolecola::TestoIncorniciato);
    EXPECT_EQ(libero->Ruolo, RuoloMolecola::TestoLibero);
    EXPECT_EQ(terminale->Ruolo, RuoloMolecola::Legenda);
    EXPECT_EQ(tronco->Ruolo, RuoloMolecola::Legenda);
    EXPECT_EQ(altro->Ruolo, 0);
    EXPECT_EQ(altroLivello->Ruolo, 0);

    v.MolecolaSelezionata = altro;
    v.AnnullaSelezione();
    EXPECT_EQ(v.MolecolaSelezionata, nullptr);
}

TEST(Vettoriale, ScaleAndHitTests) {
    TC_VETTORIALE v;
    v.Estensioni.Larghezza = 200;
    v.Estensioni.Altezza = 50;
    // The width gives 400 / 200 = 2, and at that scale the height is 100, which fits in 300. With
    // only 50 available it does not fit, so 50 / 50 = 1 applies.
    EXPECT_DOUBLE_EQ(CalcolaScalaAdatta(v, 400, 300), 2.0);
    EXPECT_DOUBLE_EQ(CalcolaScalaAdatta(v, 400, 50), 1.0); // too high at 2: height rules
    v.Estensioni.Larghezza = 0;
    // A drawing without width must not lead to a division by zero; the scale is 1 here.
    EXPECT_DOUBLE_EQ(CalcolaScalaAdatta(v, 400, 50), 1.0);

    TVerticeRec a, b;
    a.XSchermo = 10;
    a.YSchermo = 20;
    b.XSchermo = 30;
    b.YSchermo = 5;
    double mx = -1, my = -1;
    // The offset of 100 moves the end points to (110, 120) and (130, 105). The point (120, 110) is
    // not exactly on the line but lies within the rectangle they span. The midpoint comes back
    // without the offset, as (20, 12.5).
    EXPECT_TRUE(PuntoSuSegmento(120, 110, 100, 100, &a, &b, mx, my));
    EXPECT_DOUBLE_EQ(mx, 20);
    EXPECT_DOUBLE_EQ(my, 12.5);
    EXPECT_TRUE(PuntoSuSegmento(130, 105, 100, 100, &a, &b, mx, my)); // on the border
    EXPECT_FALSE(PuntoSuSegmento(131, 105, 100, 100, &a, &b, mx, my));
    EXPECT_FALSE(PuntoSuSegmento(120, 110, 100, 100, nullptr, &b, mx, my));
    // The outputs are written even on failure: mx held 20 from the earlier calls and is reset to 0
    // when an end point is null.
    EXPECT_EQ(mx, 0);
    EXPECT_FALSE(PuntoSuSegmento(120, 110, 100, 100, &a, nullptr, mx, my));
}

namespace {

// The destructor raises the caller's flag, which makes the release visible from outside. The class
// keeps a reference, so the flag has to outlive the window.
class FinestraFinta : public FinestraAttesa {
public:
    explicit FinestraFinta(bool& liberata) : liberata_(liberata) {}
    ~FinestraFinta() override { liberata_ = true; }

private:
    bool& liberata_;
};

} // namespace

TEST(Vettoriale, TheModelFreesTheWaitWindow) {
    bool liberata = false;
    {
        // The inner scope ends the model's life before the check, while the flag, declared
        // outside, is still there to be read.
        TC_VETTORIALE v;
        v.FinestraStampa = std::make_unique<FinestraFinta>(liberata);
    }
    EXPECT_TRUE(liberata);
}

TEST(Vettoriale, BuildsAndFreesTwoHundredThousandEntities) {
    // Run under the sanitizer build, this shows that the model frees everything it holds.
    auto v = std::make_unique<TC_VETTORIALE>();
    v->LivelloMassimo = 10;
    std::size_t entita = 0;
    // Each layer can take 1000 molecules of 20 entities, so the limit of 200000 is reached at the
    // end of layer 9 and layer 10 stays empty.
    for (int l = 0; l <= 10; ++l) {
        for (int m = 0; m < 1000 && entita < 200000; ++m) {
            TMolecolaRec* molecola = v->AggiungiMolecola(l, NuovaMolecola(m, l, m));
            for (int e = 0; e < 20 && entita < 200000; ++e, ++entita) {
                // The four types cover different contents to free: a font, a plain vertex list, a
                // pen and a circle.
                const std::int16_t tipo = e % 4 == 0   ? TipoEntita::Testo
                                          : e % 4 == 1 ? TipoEntita::Polilinea
                                          : e % 4 == 2 ? TipoEntita::Penna
                                                       : TipoEntita::Cerchio;
                // Three vertices satisfy the types used here. For e = 0 all three coincide and the
                // entity is still accepted, because the count matters and not the shape.
                TEntitaRec nuova = NuovaEntita(tipo, {{e, 0}, {0, e}, {e, e}});
                nuova.Testo = "Testo di prova";
                ASSERT_NE(TC_VETTORIALE::AggiungiEntita(*molecola, std::move(nuova)), nullptr);
            }
        }
    }
    EXPECT_EQ(entita, 200000u);
    // The selection points into layer 5, so emptying that layer in bulk must clear it just as
    // deleting one molecule does.
    v->MolecolaSelezionata = &v->Molecole(5).back();
    EXPECT_FALSE(v->CalcolaEstensioni(0, -1));
    v->SvuotaLivello(5);
    EXPECT_EQ(v->MolecolaSelezionata, nullptr);
    v->Azzera();
    // Refilling after Azzera shows that the model can be used again, and gives the destructor
    // something to free.
    for (int l = 0; l <= 10; ++l) v->AggiungiMolecola(l, NuovaMolecola(0, 0));
    v.reset(); // the destructor frees what is left
}
