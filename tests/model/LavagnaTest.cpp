// The shared blackboard: the row clipboard of the bill editor, the plan editor's clipboard of
// element drawings, and what a new blackboard holds.

#include "model/Lavagna.h"

#include "LavoroAperto.h"
#include "materials/RigaDistinta.h"

#include <gtest/gtest.h>

namespace {

// The bill editor's side: a bill's rows as the blackboard reads them.
class Distinta : public RigheDistinta {
public:
    // Code and quantity both carry the row number, so a copied row can be traced back to its place
    // in the bill.
    explicit Distinta(int righe) {
        for (int i = 1; i <= righe; ++i) {
            RecRigaDistinta r;
            r.Codice = "ART" + std::to_string(i);
            r.Quantita = static_cast<std::uint16_t>(i);
            Righe.push_back(r);
        }
    }
    std::size_t NumeroRighe() const override { return Righe.size(); }
    // Rows are numbered from 1 here. Row 0 would wrap around to a huge index, and at() throws for
    // it.
    platform::Bytes Riga(std::size_t n) const override { return Righe.at(n - 1).ToBytes(); }

    std::vector<RecRigaDistinta> Righe;
};

// Reduces the clipboard to its row numbers in the order they were copied.
std::vector<std::int32_t> Numeri(const T_LAVAGNA& l) {
    std::vector<std::int32_t> n;
    for (const RigaLavagna& r : l.RigheCopiate) n.push_back(r.Numero);
    return n;
}

} // namespace

TEST(Lavagna, ANewBlackboardHoldsNothing) {
    const T_LAVAGNA l;
    EXPECT_TRUE(l.RigheCopiate.empty());
    EXPECT_TRUE(l.ElementiCopiati.empty());
    EXPECT_EQ(l.PompaScelta, 0);
    EXPECT_EQ(l.CaldaiaScelta, 0);
    EXPECT_EQ(l.CorpoScelto, 0);
    EXPECT_TRUE(l.CodicePompaScelta.empty());
    EXPECT_EQ(l.RigaTrasferita, platform::Bytes(312));
    const RecAnnullaPianta& p = l.StatoPianta;
    EXPECT_EQ(p.TipoElemento, 3);
    EXPECT_EQ(p.IndiceVertice, -1);
    EXPECT_EQ(p.AsseSpecchio, 1);
    EXPECT_EQ(p.NumeroDerivazione, -1);
    EXPECT_EQ(p.ScalaX, 1.0);
    EXPECT_EQ(p.ScalaY, 1.0);
    EXPECT_EQ(p.Molecola, 0u);
    EXPECT_EQ(p.Livello, 0);
    EXPECT_FALSE(p.Disponibile);
}

// Ranges include both ends and are cut to the rows that exist; a row already copied is not added
// again.
TEST(Lavagna, CopiedRowsComeOnceAndOnlyFromTheBill) {
    T_LAVAGNA l;
    const Distinta d(5);
    EXPECT_TRUE(l.CopiaRighe(3, 5, d));
    EXPECT_TRUE(l.CopiaRighe(3, 5, d));
    EXPECT_EQ(Numeri(l), (std::vector<std::int32_t>{3, 4, 5}));
    // A range reaching past the bill, and one before its first row.
    EXPECT_TRUE(l.CopiaRighe(4, 9, d));
    EXPECT_TRUE(l.CopiaRighe(-2, 1, d));
    // From 4 to 9 leaves rows 4 and 5, both already there; from -2 to 1 leaves row 1, appended
    // after 5; from 7 to 6 is empty. The answer is true in each case, so it does not mean that a
    // row was added.
    EXPECT_TRUE(l.CopiaRighe(7, 6, d));
    EXPECT_EQ(Numeri(l), (std::vector<std::int32_t>{3, 4, 5, 1}));
    EXPECT_TRUE(l.RigaCopiata(4));
    EXPECT_FALSE(l.RigaCopiata(2));

    // Each item is the row's image with its number.
    const RecRigaDistinta r = RecRigaDistinta::FromBytes(l.RigheCopiate[1].Riga);
    EXPECT_EQ(r.Codice, "ART4");
    EXPECT_EQ(r.Quantita, 4);

    l.SvuotaRighe();
    EXPECT_TRUE(l.RigheCopiate.empty());
    const Distinta vuota(0);
    EXPECT_TRUE(l.CopiaRighe(1, 3, vuota));
    EXPECT_TRUE(l.RigheCopiate.empty());
}

TEST(Lavagna, DrawingElementsAreNumberedInTheOrderCopied) {
    T_LAVAGNA l;
    platform::Bytes blocco(136);
    blocco.SetI32(0, 42);
    const RecElementoLavagna& primo = l.AggiungiElementoDisegno(blocco, 2, 5);
    // Checked before the next element is added, so the test does not rely on the reference staying
    // valid while the list grows.
    EXPECT_EQ(primo.Numero, 1);
    // The same block is changed and used again: the first element must still read 42 below, so the
    // blackboard has to keep its own copy.
    blocco.SetI32(0, 43);
    l.AggiungiElementoDisegno(blocco, 3, 1);
    ASSERT_EQ(l.ElementiCopiati.size(), 2u);
    EXPECT_EQ(l.ElementiCopiati[1].Numero, 2);
    EXPECT_EQ(l.ElementiCopiati[0].DatiPosizione.I32(0), 42);
    EXPECT_EQ(l.ElementiCopiati[0].Tipo, 2);
    EXPECT_EQ(l.ElementiCopiati[0].NumeroCircuiti, 5);
    EXPECT_EQ(l.ElementiCopiati[1].DatiPosizione.I32(0), 43);
    // One byte short of the 136 a position block needs. The call must throw before adding
    // anything, so the count stays 2.
    EXPECT_THROW(l.AggiungiElementoDisegno(platform::Bytes(135), 0, 0), std::invalid_argument);
    EXPECT_EQ(l.ElementiCopiati.size(), 2u);
}

// The global blackboard exists only once the program is started, which this fixture does; the
// tests above use local ones.
class LavagnaGlobale : public LavoroAperto {};

TEST_F(LavagnaGlobale, TheBlackboardLivesFromStartUpToShutDown) {
    ASSERT_NE(LavagnaMateriali, nullptr);
    LavagnaMateriali->CorpoScelto = 1;
    LavagnaMateriali->CodiceCorpoScelto = "E012";
    // The choice made before the restart must be gone: a pointer that is not null would not prove
    // that the blackboard is a new one.
    Riavvia();
    ASSERT_NE(LavagnaMateriali, nullptr);
    EXPECT_EQ(LavagnaMateriali->CorpoScelto, 0);
    LiberaOggettiGlobali();
    EXPECT_EQ(LavagnaMateriali, nullptr);
}
