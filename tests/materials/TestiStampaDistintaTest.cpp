/*
 * Checks the strings a printed bill of materials is made of: title and subtitle, money amounts,
 * row cells and the optional total line. The tests pass plain values or row records to free
 * functions and compare the returned text, so spacing, separators and signs count. The rows test
 * sends the same records through TestiRigheDistinta twice, with costs and with the cost cells
 * blank, to show which cells the switch touches.
 */
#include "materials/TestiStampaDistinta.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Sets the fields these tests depend on; whatever else RecRigaDistinta holds, such as
// TempoUnitario, keeps its default value.
RecRigaDistinta Riga(const std::string& codice, const std::string& descrizione,
                     const std::string& unita, std::uint16_t quantita, double prezzo,
                     double percentuale, std::uint8_t tipo) {
    RecRigaDistinta r;
    r.Codice = codice;
    r.Descrizione = descrizione;
    r.Unita = unita;
    r.Quantita = quantita;
    r.PrezzoUnitario = prezzo;
    r.Percentuale = percentuale;
    r.Tipo = tipo;
    return r;
}

} // namespace

TEST(TestiStampaDistinta, HeaderNamesThePlantOrTheGlobalBill) {
    EXPECT_STREQ(TitoloStampaDistinta, "DISTINTA DEI MATERIALI E DELLE OPERE");
    // The plant number is padded with zeros to three digits, and 0 selects the bill for the whole
    // project instead of a plant.
    EXPECT_EQ(SottotitoloStampaDistinta(12), "Impianto n. 012");
    EXPECT_EQ(SottotitoloStampaDistinta(1), "Impianto n. 001");
    EXPECT_EQ(SottotitoloStampaDistinta(0), "Globale");
}

TEST(TestiStampaDistinta, CurrencyHasTwoDecimalsAndThousandsDots) {
    // The minus sign goes before the euro sign, and a value that is not finite prints as zero so
    // that no "nan" or "inf" reaches the paper.
    const std::pair<double, const char*> casi[] = {
        {0.0, "€ 0,00"},
        {30.0, "€ 30,00"},
        {1234.5, "€ 1.234,50"},
        {1234567.891, "€ 1.234.567,89"},
        {-3.0, "-€ 3,00"},
        {-0.001, "€ 0,00"}, // rounds to zero: no sign
        {std::numeric_limits<double>::quiet_NaN(), "€ 0,00"},
        {std::numeric_limits<double>::infinity(), "€ 0,00"},
    };
    // Streaming the number names the failing case, since the loop shares one line for them.
    for (const auto& [valore, testo] : casi) EXPECT_EQ(TestoValuta(valore), testo) << valore;
}

TEST(TestiStampaDistinta, RowsAreNumberedPastHeadingsAndPrintTheirAmountWithoutPercentage) {
    // Type 9 marks the headings here. They sit first and fourth, so the numbered rows at indexes
    // 1, 2 and 4 must come out as 1, 2 and 3 with no gap.
    const std::vector<RecRigaDistinta> righe = {
        Riga("", "N°.   2 corpi scaldanti suddivisi come segue:", " ", 0, 0, 0, 9),
        Riga("E001", "Radiatore", "NE", 24, 12.5, 0, 10),
        Riga("TV1-001-01", "1^Valvola", "N.", 3, 10.0, -10.0, 100),
        Riga("", "Impianto del piano terra", "", 0, 0, 0, 9),
        Riga("", "Manodopera", "h.", 4, 30.0, 0, 89),
    };
    const std::vector<TestiRigaDistinta> t = TestiRigheDistinta(righe, false);
    // Stops the test on a wrong size, because the checks below index the vector directly.
    ASSERT_EQ(t.size(), 5u);

    // A heading row: text only, no number, quantity or costs, and no number used up.
    EXPECT_TRUE(t[0].Titolo);
    EXPECT_EQ(t[0].Numero, "");
    EXPECT_EQ(t[0].Quantita, "");
    EXPECT_EQ(t[0].CostoUnitario, "");
    EXPECT_EQ(t[0].Totale, "");
    EXPECT_EQ(t[0].Descrizione, righe[0].Descrizione);

    EXPECT_FALSE(t[1].Titolo);
    EXPECT_EQ(t[1].Numero, "  1");
    EXPECT_EQ(t[1].Codice, "E001");
    EXPECT_EQ(t[1].Unita, "NE");
    // Quantities are right-aligned in five characters and row numbers in three, which keeps the
    // printed columns straight.
    EXPECT_EQ(t[1].Quantita, "   24");
    EXPECT_EQ(t[1].CostoUnitario, "€ 12,50");
    // 24 x 12.50 = 300.00.
    EXPECT_EQ(t[1].Totale, "€ 300,00");

    // 3 x 10.00 with -10 %: the row prints 30.00; the grand total counts 27.00.
    EXPECT_EQ(t[2].Numero, "  2");
    EXPECT_EQ(t[2].Totale, "€ 30,00");
    EXPECT_TRUE(t[3].Titolo);
    EXPECT_EQ(t[4].Numero, "  3");

    // With CelleCostoVuote the cost cells stay empty; numbers and quantities stay.
    const std::vector<TestiRigaDistinta> vuote = TestiRigheDistinta(righe, true);
    EXPECT_EQ(vuote[1].Numero, "  1");
    EXPECT_EQ(vuote[1].Quantita, "   24");
    EXPECT_EQ(vuote[1].CostoUnitario, "");
    EXPECT_EQ(vuote[1].Totale, "");
}

TEST(TestiStampaDistinta, TotalLineDependsOnTheTwoSwitches) {
    struct Caso {
        bool costoTotaleGenerale, celleCostoVuote;
        bool riga;
        const char* valore;
    };
    // Only a total with its value makes a line: an empty "Totale =" cell is not printed.
    const Caso casi[] = {
        {true, false, true, "€ 27,00"},
        {true, true, false, ""},
        {false, false, false, ""},
        {false, true, false, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.costoTotaleGenerale) + std::to_string(c.celleCostoVuote));
        const auto t = TestiTotaleStampaDistinta(27.0, c.costoTotaleGenerale, c.celleCostoVuote);
        // Presence is an assertion because the code below dereferences the optional; a case that
        // expects no line ends at the continue.
        ASSERT_EQ(t.has_value(), c.riga);
        if (!t) continue;
        EXPECT_EQ(t->Etichetta, "Totale =");
        EXPECT_EQ(t->Valore, c.valore);
    }
}
