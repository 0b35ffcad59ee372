#include "materials/OperazioniDistinta.h"

#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

RecRigaDistinta Riga(const std::string& codice, std::uint16_t quantita = 0, double prezzo = 0.0,
                     std::uint8_t tipo = TipoRigaDistinta::Nuova) {
    RecRigaDistinta r;
    r.Codice = codice;
    r.Quantita = quantita;
    r.PrezzoUnitario = prezzo;
    r.Tipo = tipo;
    return r;
}

// A bill of rows "R1".."Rn" bound to a file of a temporary directory; new rows take 5 %.
class Operazioni : public ::testing::Test {
protected:
    void Righe(int n) {
        d.Righe.clear();
        for (int i = 1; i <= n; ++i) d.Righe.push_back(Riga("R" + std::to_string(i)));
    }
    std::vector<std::string> Codici() const {
        std::vector<std::string> c;
        for (const RecRigaDistinta& r : d.Righe) c.push_back(r.Codice);
        return c;
    }

    TempDir cartella;
    T_DISTINTA d{cartella / "CASA.001", 1, 5.0};
    OperazioniDistinta op{d};
    T_LAVAGNA lavagna;
};

using V = std::vector<std::string>;

TEST_F(Operazioni, InsertAppendAndDeleteKeepTheLastRow) {
    Righe(2);
    EXPECT_EQ(op.InserisciRiga(1), 1u);
    EXPECT_EQ(Codici(), (V{"R1", "", "R2"}));
    EXPECT_DOUBLE_EQ(d.Righe[1].Percentuale, 5.0);
    EXPECT_TRUE(op.Modificato);
    EXPECT_EQ(op.AccodaRiga(), 3u);
    EXPECT_EQ(d.Righe.size(), 4u);
    // Beyond the last row an insert appends.
    EXPECT_EQ(op.InserisciRiga(99), 4u);

    Righe(1);
    op.TotaleAggiornato = true;
    EXPECT_FALSE(op.CancellaRiga(0));
    EXPECT_EQ(Codici(), (V{"R1"}));
    EXPECT_TRUE(op.TotaleAggiornato);
    Righe(3);
    EXPECT_TRUE(op.CancellaRiga(1));
    EXPECT_EQ(Codici(), (V{"R1", "R3"}));
    EXPECT_FALSE(op.TotaleAggiornato);
}

TEST_F(Operazioni, CopyCutAndPasteThroughTheBlackboard) {
    // Cutting all rows of a three-row bill leaves one row.
    Righe(3);
    EXPECT_EQ(op.TagliaRighe(lavagna, {{0, 2}}), 2u);
    EXPECT_EQ(Codici(), (V{"R1"}));
    ASSERT_EQ(lavagna.RigheCopiate.size(), 3u);

    // Two rows pasted before row 5 land at rows 5 and 6 in their copied order.
    Righe(6);
    lavagna.RigheCopiate.clear();
    lavagna.RigheCopiate.push_back({});
    EXPECT_TRUE(op.CopiaRighe(lavagna, {{5, 5}, {1, 1}}));
    ASSERT_EQ(lavagna.RigheCopiate.size(), 2u); // emptied first
    EXPECT_TRUE(op.IncollaRighe(lavagna, 4));
    EXPECT_EQ(Codici(), (V{"R1", "R2", "R3", "R4", "R6", "R2", "R5", "R6"}));
    EXPECT_FALSE(op.TotaleAggiornato);

    // Cutting two separate ranges deletes the later rows first.
    Righe(5);
    EXPECT_EQ(op.TagliaRighe(lavagna, {{0, 0}, {3, 4}}), 3u);
    EXPECT_EQ(Codici(), (V{"R2", "R3"}));

    // Nothing selected, nothing copied; an empty clipboard pastes nothing.
    EXPECT_FALSE(op.CopiaRighe(lavagna, {}));
    EXPECT_FALSE(op.IncollaRighe(T_LAVAGNA(), 0));
}

TEST_F(Operazioni, APickedRowStartsNewAndTheLabourRowTakesItsWholeHours) {
    struct Caso {
        double ore;
        std::uint16_t manodopera;
    };
    // The builder's rounding: whole hours stay, any part of an hour counts as one.
    for (const Caso& c : {Caso{1.2, 12}, Caso{1.0, 11}, Caso{0.0, 10}, Caso{2.01, 13}}) {
        d.Righe = {Riga("A"), Riga("ORE", 10, 30.0, TipoRigaDistinta::Manodopera), Riga("B")};
        // The transfer row still holds what an earlier pick or the builder left in it.
        RecRigaDistinta t = Riga("TU001", 1, 7.5, TipoRigaDistinta::CatalogoEditor);
        t.Descrizione = "Raccordo";
        t.Unita = "N.";
        t.TempoUnitario = c.ore;
        t.Percentuale = 77.0;
        platform::Bytes b = t.ToBytes();
        b.vector()[278] = 0xAB;
        b.vector()[306] = 0xCD;
        op.TotaleAggiornato = true;
        EXPECT_FALSE(op.InserisciRigaScelta(2, b));
        ASSERT_EQ(Codici(), (V{"A", "ORE", "TU001", "B"})) << c.ore;
        EXPECT_EQ(d.Righe[1].Quantita, c.manodopera) << c.ore;
        const RecRigaDistinta& r = d.Righe[2];
        EXPECT_EQ(r.Descrizione, "Raccordo");
        EXPECT_EQ(r.Unita, "N.");
        EXPECT_EQ(r.Quantita, 1);
        EXPECT_DOUBLE_EQ(r.PrezzoUnitario, 7.5);
        EXPECT_DOUBLE_EQ(r.TempoUnitario, c.ore);
        EXPECT_EQ(r.Tipo, TipoRigaDistinta::CatalogoEditor);
        // The other fields are those of a new row.
        EXPECT_DOUBLE_EQ(r.Percentuale, 5.0);
        EXPECT_EQ(r.ToBytes().vector()[278], 0);
        EXPECT_EQ(r.ToBytes().vector()[306], 0);
        EXPECT_FALSE(op.TotaleAggiornato);
    }

    // Hours that would take the labour row past 65535 refuse the pick.
    d.Righe = {Riga("ORE", 65535, 30.0, TipoRigaDistinta::Manodopera)};
    RecRigaDistinta t = Riga("X", 1);
    t.TempoUnitario = 0.5;
    op.Modificato = false;
    const auto errore = op.InserisciRigaScelta(0, t.ToBytes());
    ASSERT_TRUE(errore);
    EXPECT_NE(errore->find("65536"), std::string::npos);
    EXPECT_EQ(Codici(), (V{"ORE"}));
    EXPECT_EQ(d.Righe[0].Quantita, 65535);
    EXPECT_FALSE(op.Modificato);

    // Without a labour row the hours go nowhere.
    d.Righe = {Riga("A")};
    EXPECT_FALSE(op.InserisciRigaScelta(0, t.ToBytes()));
    EXPECT_EQ(Codici(), (V{"X", "A"}));
}

TEST_F(Operazioni, MultiplierScalesQuantitiesOnceAndRefusesWhatWouldWrap) {
    d.Righe = {Riga("A", 2, 1.0), Riga("B", 5, 1.0)};
    op.TotaleAggiornato = false;
    EXPECT_FALSE(op.Moltiplica(3.7));
    ASSERT_EQ(d.Righe.size(), 3u);
    EXPECT_EQ(d.Righe[0].Descrizione, "N.   3  impianti identici:");
    EXPECT_EQ(d.Righe[0].Quantita, 0);
    EXPECT_EQ(d.Righe[0].Tipo, TipoRigaDistinta::Nuova);
    EXPECT_EQ(d.Righe[1].Quantita, 6);
    EXPECT_EQ(d.Righe[2].Quantita, 15);
    EXPECT_TRUE(op.MoltiplicatoreUsato);
    EXPECT_TRUE(op.TotaleAggiornato);
    EXPECT_EQ(OperazioniDistinta::TestoMoltiplicatore(120), "N. 120  impianti identici:");

    // 40000 x 2 would wrap, a multiplier below 1 would zero every quantity: both refused.
    for (double m : {2.0, 0.5, 0.0, -3.0}) {
        d.Righe = {Riga("A", 40000, 1.0), Riga("B", 5, 1.0)};
        OperazioniDistinta altra(d);
        ASSERT_TRUE(altra.Moltiplica(m)) << m;
        EXPECT_EQ(d.Righe.size(), 2u);
        EXPECT_EQ(d.Righe[0].Quantita, 40000);
        EXPECT_EQ(d.Righe[1].Quantita, 5);
        EXPECT_FALSE(altra.MoltiplicatoreUsato);
        EXPECT_FALSE(altra.Modificato);
    }
}

// A quantity of exactly 65535 is reached by the multiplier and by the labour row; one more
// is refused and leaves the bill as it was.
TEST_F(Operazioni, QuantitiesReach65535AndNoFurther) {
    const struct {
        std::uint16_t quantita;
        double moltiplicatore;
        bool rifiutato;
        std::uint16_t dopo;
    } molt[] = {{21845, 3, false, 65535},
                {13107, 5, false, 65535},
                {32768, 2, true, 32768},
                {21846, 3, true, 21846}};
    for (const auto& c : molt) {
        SCOPED_TRACE(std::to_string(c.quantita) + " x " + std::to_string(c.moltiplicatore));
        d.Righe = {Riga("A", c.quantita, 1.0)};
        OperazioniDistinta altra(d);
        EXPECT_EQ(altra.Moltiplica(c.moltiplicatore).has_value(), c.rifiutato);
        EXPECT_EQ(d.Righe.back().Quantita, c.dopo);
    }

    // The labour row at 65534 takes one more hour; at 65535 it refuses it.
    for (const std::uint16_t ore : {std::uint16_t{65534}, std::uint16_t{65535}}) {
        SCOPED_TRACE(ore);
        d.Righe = {Riga("ORE", ore, 30.0, TipoRigaDistinta::Manodopera)};
        RecRigaDistinta t = Riga("X", 1);
        t.TempoUnitario = 1.0;
        const auto errore = op.InserisciRigaScelta(0, t.ToBytes());
        EXPECT_EQ(errore.has_value(), ore == 65535);
        EXPECT_EQ(d.Righe.back().Quantita, 65535);
        EXPECT_EQ(d.Righe.size(), ore == 65535 ? 1u : 2u);
    }
}

TEST_F(Operazioni, NegativePercentageLowersTheTotal) {
    d.Righe = {Riga("A", 3, 10.0)};
    op.ApplicaPercentuale(-10.0);
    EXPECT_DOUBLE_EQ(d.Righe[0].Percentuale, -10.0);
    EXPECT_DOUBLE_EQ(d.PercentualeCorrente, -10.0);
    EXPECT_NEAR(op.Calcola(), 27.0, 1e-9);
    EXPECT_TRUE(op.TotaleAggiornato);
}

TEST_F(Operazioni, TypedQuantitiesAreCheckedAndSaved) {
    Righe(2);
    op.TotaleAggiornato = true;
    for (double q : {99999.0, 65536.0, -1.0}) {
        EXPECT_TRUE(op.ImpostaQuantita(0, q)) << q;
        EXPECT_EQ(d.Righe[0].Quantita, 0);
        EXPECT_TRUE(op.TotaleAggiornato);
    }
    EXPECT_FALSE(op.ImpostaQuantita(0, 65535));
    EXPECT_EQ(d.Righe[0].Quantita, 65535);
    EXPECT_FALSE(op.TotaleAggiornato);
    op.ImpostaDescrizione(1, std::string(300, 'x'));
    EXPECT_EQ(d.Righe[1].Descrizione.size(), 254u);
    op.ImpostaCodice(1, "12345678901234567890");
    EXPECT_EQ(d.Righe[1].Codice, "123456789012345");

    op.Salva();
    EXPECT_FALSE(op.Modificato);
    T_DISTINTA letta(d.File(), 1, 0.0);
    ASSERT_TRUE(letta.Carica());
    ASSERT_EQ(letta.Righe.size(), 2u);
    EXPECT_EQ(letta.Righe[0].Quantita, 65535);
    EXPECT_EQ(letta.Righe[1].Descrizione, std::string(254, 'x'));
}

} // namespace
