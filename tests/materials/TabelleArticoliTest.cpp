// The article tables of the bill builder: inspection-box classes, manifold bodies,
// accessories, valves, fittings, the bypass and the labour quantity; and the rows the
// builder emits from them.
#include "materials/TabelleArticoli.h"

#include "LavoroDistinta.h"
#include "calc/Calcolo2.h"
#include "materials/CreaDistinta.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The articles of a table with a quantity above 0, as number -> quantity.
std::map<int, std::int64_t> Usati(const std::vector<VoceArticolo>& voci) {
    // Entries that repeat an article number are added together, and those with quantity zero are
    // dropped, so the expected maps below name only the articles really used and an extra one
    // makes the comparison fail.
    std::map<int, std::int64_t> m;
    for (const VoceArticolo& v : voci)
        if (v.Quantita != 0) m[v.Numero] += v.Quantita;
    return m;
}

void Conta(ContatoriDistinta& c, char tipo, int n, char verso, int quanti = 1) {
    // The counters are indexed by type, then number of outlets, then supply direction. The count
    // is assigned, not added, so a second call for the same three replaces the first.
    c.ContaCollettori[static_cast<std::size_t>(IndiceTipo(tipo))][static_cast<std::size_t>(n)]
                     [static_cast<std::size_t>(IndiceVerso(verso))] =
        static_cast<std::uint16_t>(quanti);
}

} // namespace

// The outlet counts sit on both sides of the limits where the class changes. Without a zone valve
// and fed from above ('A'), 8 outlets give class 1, 9 and 10 give class 2, and 11 give 0; fed from
// below ('B'), the same steps fall at 6, 7 and 9. Class 0 is a result of its own, distinct from
// the -1 returned where the table has no answer, so callers must not treat the two alike.
TEST(TabelleArticoli, InspectionBoxClassByTypeCodeSupplyAndOutlets) {
    struct Caso {
        char Tipo;
        int Codice;
        char Verso;
        int Uscite;
        int Classe;
    };
    const Caso casi[] = {
        // Complanar manifolds without a zone valve.
        {'A', 0, 'A', 8, 1},
        {'B', 60, 'A', 9, 2},
        {'H', 70, 'A', 10, 2},
        {'I', 80, 'A', 11, 0},
        {'A', 0, 'B', 6, 1},
        {'A', 0, 'B', 7, 2},
        {'A', 0, 'B', 8, 2},
        {'A', 0, 'B', 9, 0},
        {'A', 0, 'O', 4, -1}, // horizontal complanar manifolds have no box of the table
        // With a zone valve.
        {'B', 61, 'A', 4, 1},
        {'B', 71, 'A', 5, 2},
        {'B', 81, 'A', 8, 2},
        {'B', 81, 'A', 9, 0},
        {'I', 61, 'B', 2, 1},
        {'I', 71, 'B', 3, 2},
        {'I', 71, 'B', 6, 2},
        {'I', 71, 'B', 7, 0},
        {'A', 90, 'A', 5, 0},
        {'A', 90, 'B', 9, 0},
        {'H', 91, 'A', 9, 0},
        {'H', 91, 'B', 8, 0},
        {'H', 91, 'B', 9, 10},
        // Modular manifolds.
        {'C', 0, 'A', 5, 7},
        {'C', 0, 'A', 6, 8},
        {'D', 0, 'A', 8, 8},
        {'D', 0, 'A', 10, 9},
        {'C', 0, 'A', 11, 10},
        {'C', 0, 'B', 3, 7},
        {'C', 0, 'B', 4, 8},
        {'D', 0, 'B', 7, 9},
        {'D', 0, 'B', 9, 10},
        {'C', 0, 'O', 5, 6},
        {'C', 0, 'O', 6, 4},
        {'D', 0, 'O', 9, 4},
        {'D', 0, 'O', 10, 3},
        {'C', 71, 'A', 2, 10},
        {'D', 91, 'B', 2, 10},
        {'C', 61, 'O', 5, 4},
        {'C', 81, 'O', 6, 3},
        {'D', 90, 'A', 3, 10},
        {'D', 90, 'O', 5, 6},
        {'D', 90, 'O', 10, 4},
        {'C', 90, 'O', 11, 3},
        // Types E and F, the same for every supply direction.
        {'E', 0, 'O', 4, 6},
        {'F', 90, 'A', 5, 4},
        {'E', 60, 'B', 7, 4},
        {'F', 80, 'O', 8, 3},
        {'E', 61, 'O', 5, 4},
        {'F', 91, 'B', 6, 3},
        {'E', 71, 'A', 10, 3},
        {'F', 81, 'O', 11, 5},
        // Nothing for type G, an unknown code, or one outlet.
        {'G', 0, 'A', 4, -1},
        {'A', 55, 'A', 4, -1},
        {'C', 0, 'A', 1, -1},
    };
    for (const Caso& c : casi) {
        // The cases carry no name, so a failure is identified by its four inputs.
        SCOPED_TRACE(std::string(1, c.Tipo) + " " + std::to_string(c.Codice) + " " + c.Verso + " " +
                     std::to_string(c.Uscite));
        EXPECT_EQ(ClasseCassetta(c.Tipo, static_cast<std::uint8_t>(c.Codice), c.Verso, c.Uscite),
                  c.Classe);
    }
}

TEST(TabelleArticoli, ManifoldBodies) {
    // A 10-outlet brass manifold fed from above is a 6-outlet and a 4-outlet body; so is a
    // 9-outlet one fed from below. The counters the other tables read stay as counted.
    ContatoriDistinta h;
    // Both manifolds split into a 6 and a 4, so each of the two bodies is needed twice. These
    // types take one set of bodies per manifold, unlike the modular ones further down, which are
    // counted for supply and for return.
    Conta(h, 'H', 10, 'A');
    Conta(h, 'H', 9, 'B');
    EXPECT_EQ(Usati(CorpiCollettori(h, false)),
              (std::map<int, std::int64_t>{{1041, 2}, {1042, 2}}));
    // The split must stay inside CorpiCollettori. If it moved the 10-outlet manifold into the 6
    // and 4 counters, AccessoriCollettori below would choose its articles from outlet counts that
    // were never installed.
    EXPECT_EQ(h.X('H', 10, 'A'), 1);
    EXPECT_EQ(h.X('H', 6, 'A'), 0);
    EXPECT_EQ(Usati(AccessoriCollettori(h)),
              (std::map<int, std::int64_t>{{70, 2}, {80, 2}, {91, 2}})); // 80: even, 91: odd

    // A copper one of 10 outlets has a body of its own.
    ContatoriDistinta a;
    Conta(a, 'A', 10, 'A');
    // Two manifolds of 11 outlets take two bodies 42 each, which gives the 4 expected below.
    Conta(a, 'A', 11, 'B', 2);
    Conta(a, 'I', 3, 'B');
    EXPECT_EQ(Usati(CorpiCollettori(a, false)),
              (std::map<int, std::int64_t>{{44, 1}, {42, 4}, {1045, 1}}));

    // Modular manifolds: 9 outlets are three modules of 3, twice (supply and return); 10 are
    // a 2 and two 4s. E with a kind-6 branch swaps one module for one of the 1000 series;
    // plastic branches use the numbers in brackets.
    ContatoriDistinta m;
    // For C with 9 outlets, three modules for supply and three for return make 6 of article 50.
    // For D with 10, one module of 2 and two of 4, doubled in the same way, make 2 of article 52
    // and 4 of article 54.
    Conta(m, 'C', 9, 'A');
    Conta(m, 'D', 10, 'O');
    Conta(m, 'E', 5, 'O', 2);
    // One of the two E manifolds counted above has the special branch. Articles 55 and 56 would
    // each come to 4; one of each is replaced by 1055 and 1056, which leaves 3 and 1.
    m.ContaCollettoriE[5][2] = 1;
    Conta(m, 'F', 7, 'B');
    EXPECT_EQ(Usati(CorpiCollettori(m, false)), (std::map<int, std::int64_t>{{50, 6},
                                                                             {52, 2},
                                                                             {54, 4},
                                                                             {55, 3}, // 2 x 2 - 1
                                                                             {56, 3},
                                                                             {1055, 1},
                                                                             {1056, 1},
                                                                             {65, 4},
                                                                             {61, 2},
                                                                             {62, 2},
                                                                             {66, 2}}));
    // The second argument selects plastic branches. It changes numbers and not quantities: 55, 56,
    // 1055, 1056, 61 and 62 become 58, 59, 1058, 1059, 63 and 64, while 50, 52, 54, 65 and 66 stay
    // the same.
    EXPECT_EQ(Usati(CorpiCollettori(m, true)), (std::map<int, std::int64_t>{{50, 6},
                                                                            {52, 2},
                                                                            {54, 4},
                                                                            {58, 3},
                                                                            {59, 3},
                                                                            {1058, 1},
                                                                            {1059, 1},
                                                                            {65, 4},
                                                                            {63, 2},
                                                                            {64, 2},
                                                                            {66, 2}}));
}

TEST(TabelleArticoli, AccessoriesOfComplanarAndModularManifolds) {
    // B(2,A), I(5,A), D(4,A), C(3,O), E(6,A): worked row by row.
    ContatoriDistinta c;
    Conta(c, 'B', 2, 'A');
    Conta(c, 'I', 5, 'A');
    Conta(c, 'D', 4, 'A');
    Conta(c, 'C', 3, 'O');
    Conta(c, 'E', 6, 'A');
    EXPECT_EQ(Usati(AccessoriCollettori(c)), (std::map<int, std::int64_t>{
                                                 {72, 2},   // C(3,O)
                                                 {81, 2},   // B(2,A)
                                                 {91, 4},   // 4 x B(2,A)
                                                 {101, 4},  // I(5,A) + D(4,A)
                                                 {65, 2},   // C(3,O)
                                                 {120, 4},  // C(3,O) + E(6,A)
                                                 {82, 4},   // the same
                                                 {4000, 1}, // C(3,O)
                                             }));
}

TEST(TabelleArticoli, ValvesEquipmentAndZoneArticles) {
    ContatoriDistinta c;
    // Position 0 is zero here, and the labels of the report count from 1. Article 37, labelled
    // 1..4, is the sum of positions 1 to 4: 3 + 2 + 1 + 1 = 7.
    c.Valvole = {0, 3, 2, 1, 1, 4, 5};
    c.Valvole34 = 7;
    // The four ring counts are all different, so each quantity among 2102, 2103, 2121 and 2123
    // points back to a single counter.
    c.ValvoleAnello[7] = {1, 2};
    c.ValvoleAnello[9] = {3, 4};
    c.AnelliCD = 6;
    // 1/2" on the emitter side: 27, 29, 31 and the lockshields 37.
    EXPECT_EQ(Usati(ValvoleDerivazioni(c, true)), (std::map<int, std::int64_t>{{27, 3},
                                                                               {29, 2},
                                                                               {2028, 2 + 7},
                                                                               {31, 1},
                                                                               {2030, 1},
                                                                               {32, 5},
                                                                               {320, 7},
                                                                               {2032, 5},
                                                                               {37, 7},
                                                                               {39, 10},
                                                                               {2102, 1},
                                                                               {2103, 2},
                                                                               {2121, 3},
                                                                               {2123, 4},
                                                                               {2300, 6}}));
    // 3/8": 26, 28, 30 and 35.
    const std::map<int, std::int64_t> terzi = Usati(ValvoleDerivazioni(c, false));
    // Each count is 0 or 1, so a sum of 4 means that all four articles are present, and a sum of 0
    // that none of the other size slipped in.
    EXPECT_EQ(terzi.count(26) + terzi.count(28) + terzi.count(30) + terzi.count(35), 4u);
    EXPECT_EQ(terzi.count(27) + terzi.count(29) + terzi.count(31) + terzi.count(37), 0u);
    // Labels of the manifold report.
    std::map<int, std::string> etichette;
    // This walks the list itself and not the result of Usati, which keeps only numbers and
    // quantities and loses the labels.
    for (const VoceArticolo& v : ValvoleDerivazioni(c, true)) etichette[v.Numero] = v.Etichetta;
    EXPECT_EQ(etichette[27], "1");
    EXPECT_EQ(etichette[37], "1..4");
    EXPECT_EQ(etichette[320], "40,50");
    EXPECT_EQ(etichette[2123], "9");

    ContatoriDistinta e;
    e.Equipaggiamento[3][2] = 1; // 70 on class 2
    e.Equipaggiamento[8][2] = 2; // 91 on class 2
    e.Equipaggiamento[6][3] = 1; // 81 on class 3
    e.Equipaggiamento[7][0] = 4; // balancing valves of kind 2
    // With one manifold of type C and two of type E, articles 2200, 4001 and 4003 come to 1, 1 and
    // 2, and articles 2201, 4002 and 4004 to exactly double.
    e.ZonaTipo[static_cast<std::size_t>(IndiceTipo('C'))] = 1;
    e.ZonaTipo[static_cast<std::size_t>(IndiceTipo('E'))] = 2;
    e.ZonaComplanare[2] = 3;
    EXPECT_EQ(Usati(RaccordiEquipaggiamento(e)),
              (std::map<int, std::int64_t>{{15, 2 + 2}, // 2 x 70 + 91
                                           {19, 2},
                                           {2601, 4},
                                           {21, 2},
                                           {2200, 1},
                                           {4001, 1},
                                           {4003, 2},
                                           {2201, 2},
                                           {4002, 2},
                                           {4004, 4},
                                           {2023, 3}}));
    // The same counters serve both functions, so the zone valves are checked on the input that has
    // just given the fittings.
    EXPECT_EQ(Usati(ValvoleZonaComplanari(e)), (std::map<int, std::int64_t>{{1001, 6}, {1014, 4}}));
}

TEST(TabelleArticoli, EmitterEndAndConnectionFittings) {
    TC_CALCOLO2 t;
    // Sets one counter of the pipe of material m and size s. The values differ within each
    // material, so that a quantity can be traced to the counter it came from.
    const auto metti = [&t](int m, int s, int quale, int n) {
        t.Tubo(m, s).Contatori[static_cast<std::size_t>(quale)] = static_cast<std::int16_t>(n);
    };
    metti(TC_CALCOLO2::Rame, 2, 1, 1);
    metti(TC_CALCOLO2::Rame, 6, 1, 2);
    metti(TC_CALCOLO2::Rame, 6, 3, 3);
    metti(TC_CALCOLO2::Rame, 3, 4, 4);
    metti(TC_CALCOLO2::Rame, 5, 4, 5);
    metti(TC_CALCOLO2::Rame, 8, 4, 6);
    EXPECT_EQ(Usati(RaccordiCorpi(t, 'R', 1)),
              (std::map<int, std::int64_t>{{204, 2}, {206, 10}, {501, 4}}));
    // The last argument chooses the family of fittings and leaves the quantities alone: 204
    // becomes 604 or 6040, and 206 becomes 608 or 6080. Article 501 is common to all three.
    EXPECT_EQ(Usati(RaccordiCorpi(t, 'R', 0)),
              (std::map<int, std::int64_t>{{604, 2}, {608, 10}, {501, 4}}));
    EXPECT_EQ(Usati(RaccordiCorpi(t, 'R', 2)),
              (std::map<int, std::int64_t>{{6040, 2}, {6080, 10}, {501, 4}}));
    // A material letter other than those of the tables gives no fittings, even though the copper
    // counters are filled.
    EXPECT_TRUE(Usati(RaccordiCorpi(t, 'A', 1)).empty());
    // Two fittings go to each connection counted at position 4: sizes 3, 5 and 8 hold 4, 5 and 6,
    // and give 8, 10 and 12. With rings, the same counters give one piece of each article instead.
    EXPECT_EQ(Usati(RaccordiCollettori(t, false)),
              (std::map<int, std::int64_t>{{1031, 8}, {1033, 10}, {1036, 12}}));
    // Rings: 2402/2702 and, as the table has them, 2403/2703 from the size-5 pipes.
    EXPECT_EQ(Usati(RaccordiCollettori(t, true)),
              (std::map<int, std::int64_t>{
                  {2400, 4}, {2700, 4}, {2402, 5}, {2702, 5}, {2403, 5}, {2703, 5}}));

    // The copper counters are still set, so this also shows that only the pipes of the requested
    // material are read. Each end counts twice: 1, 2 and 3 give 2, 4 and 6.
    metti(TC_CALCOLO2::Polietilene, 1, 1, 1);
    metti(TC_CALCOLO2::Polietilene, 3, 3, 2);
    metti(TC_CALCOLO2::Polietilene, 4, 2, 3);
    EXPECT_EQ(Usati(RaccordiCorpi(t, 'P', 1)),
              (std::map<int, std::int64_t>{{700, 2}, {702, 4}, {706, 6}}));
    metti(TC_CALCOLO2::Multistrato, 2, 1, 1);
    // Size 2 has both counter 1 and counter 2 set, and they lead to different articles, 901 and
    // 904; the article depends on the counter as well as on the size.
    metti(TC_CALCOLO2::Multistrato, 2, 2, 2);
    metti(TC_CALCOLO2::Multistrato, 3, 2, 3);
    EXPECT_EQ(Usati(RaccordiCorpi(t, 'M', 1)),
              (std::map<int, std::int64_t>{{901, 2}, {904, 4}, {903, 6}}));
}

TEST(TabelleArticoli, BypassByPumpFlowAndLabourInWholeHours) {
    // Each limit belongs to the smaller bypass: 1750 still takes 950, 3500 takes 951 and 7000
    // takes 952, while anything just above moves on to the next. A flow of zero takes the
    // smallest.
    const std::pair<double, int> bypass[] = {{0, 950},    {1750, 950}, {1750.1, 951}, {2000, 951},
                                             {3500, 951}, {7000, 952}, {7001, 953}};
    for (const auto& [portata, articolo] : bypass)
        EXPECT_EQ(ArticoloBypass(portata), articolo) << portata;

    // A started hour is billed whole, so 2.3 gives 3 and 0.05 gives 1, but zero and exact hours
    // are not raised.
    const std::pair<double, std::uint32_t> ore[] = {
        {0.0, 0},
        {2.0, 2},
        {3.0, 3},
        {2.3, 3},
        {0.05, 1},
        {57.79, 58},
        // A sum of decimal times that should be whole is not billed an hour more.
        {0.1 + 0.2 + 0.7 + 1.0, 2}};
    for (const auto& [h, q] : ore) EXPECT_EQ(TC_CREADST::OreManodopera(h), q) << h;
}

namespace {

// Adds nothing to the fixture; it gives the tests below a suite name of their own while they keep
// the set-up of LavoroDistinta.
class RigheDistinta : public LavoroDistinta {};

} // namespace

TEST_F(RigheDistinta, PipeMetresRoundHalfToEvenAndTextRowsStartEmpty) {
    TC_CREADST g;
    g.ImpiantoLavoro.DatiImpianto.MaterialeDerivazioni = 'R';
    // The values under test are set after this call, so nothing that it resets can undo them.
    g.Azzera();
    g.SoloTermostatiche = false; // no bypass row
    Calcolo2->Tubo(TC_CALCOLO2::Rame, 3).Lunghezza = 12.4;
    // This half and the next go opposite ways: 12.5 becomes 12 and 13.5 becomes 14, each to its
    // even neighbour. Plain rounding up would give 13 for the first.
    Calcolo2->Tubo(TC_CALCOLO2::Rame, 4).Lunghezza = 12.5;
    Calcolo2->Tubo(TC_CALCOLO2::Rame, 5).Lunghezza = 13.5;
    Calcolo2->Tubo(TC_CALCOLO2::Rame, 6).Lunghezza = 0.4; // rounds to nothing
    g.Cassette[10] = 2;
    g.DatiIncompleti = true;
    g.EmettiRighe(false, 0.0);

    // Comparing the whole list checks the order of the rows too, and that the 0.4 metre pipe
    // leaves no row at all instead of one with quantity zero.
    std::vector<std::pair<std::string, int>> righe;
    for (const RecRigaDistinta& r : g.Righe) righe.emplace_back(r.Codice, r.Quantita);
    EXPECT_EQ(righe, (std::vector<std::pair<std::string, int>>{
                         {"", 2}, {"TU03", 12}, {"TU04", 12}, {"TU05", 14}, {"????", 1}}));
    // The box row follows the priced rows of the catalogue, and takes nothing of them.
    const RecRigaDistinta& cassetta = g.Righe.front();
    EXPECT_EQ(cassetta.Descrizione, "Cassetta di ispezione gruppo di distribuzione");
    EXPECT_EQ(cassetta.PrezzoUnitario, 0.0);
    // The box has no price but does have a working time, so its two pieces still add one hour to
    // the total below.
    EXPECT_EQ(cassetta.TempoUnitario, 0.5);
    EXPECT_EQ(cassetta.Percentuale, 0.0);
    EXPECT_EQ(cassetta.Tipo, TipoRigaDistinta::Nuova);
    // 2 x 0.5 + 12 x 0.20 + 12 x 0.22 + 14 x 0.23 = 9.26 h.
    EXPECT_NEAR(g.Ore, 9.26, 1e-9);
}
