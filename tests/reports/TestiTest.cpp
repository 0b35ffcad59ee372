// Date and time masks of the footer, the header dialog's texts and the options' checks.

#include "model/ConfigurLpt.h"
#include "reports/MaschereData.h"
#include "reports/OpzioniLpt.h"
#include "reports/TestiIntestazione.h"

#include <gtest/gtest.h>

namespace {

// Date and time masks, title and memo texts and the print options are checked by comparing each
// function's result with a literal. One mask letter writes the bare number and two pad it, so
// "d-m-yy" gives 7-3-26. In either case "mm" is the month 3 in a date but the minute 5 in a time.
// Letters that are no field stay as text, like "Il" or the "d" of a time mask.
TEST(MaschereData, MonthInDatesMinuteInTimes) {
    const DataOra m{2026, 3, 7, 9, 5, 2};
    const std::pair<const char*, const char*> date[] = {{"DD/MM/yyyy", "07/03/2026"},
                                                        {"d-m-yy", "7-3-26"},
                                                        {"yyyymmdd", "20260307"},
                                                        {"mm.yyyy", "03.2026"},
                                                        {"", ""},
                                                        {"Il dd", "Il 07"}};
    for (const auto& [maschera, atteso] : date) EXPECT_EQ(FormattaData(maschera, m), atteso);
    const std::pair<const char*, const char*> ore[] = {
        {"hh:mm:ss", "09:05:02"}, {"HH.MM", "09.05"}, {"h:m", "9:5"}, {"hh:mm d", "09:05 d"}};
    for (const auto& [maschera, atteso] : ore) EXPECT_EQ(FormattaOra(maschera, m), atteso);
}

TEST(TestiIntestazione, TitlesCollapseBlanksAndKeepTwoLines) {
    // Blanks at the ends shrink to one space too; they are not trimmed away.
    EXPECT_EQ(NormalizzaTitolo("  Impianto \t\t di   riscaldamento\t"),
              " Impianto di riscaldamento ");
    EXPECT_EQ(TitoliPresentazione("Uno"), (std::array<std::string, 2>{"Uno", ""}));
    EXPECT_EQ(TitoliPresentazione("Uno\nDue  due\nTre"),
              (std::array<std::string, 2>{"Uno", "Due due"}));
    EXPECT_EQ(NormalizzaTitolo(std::string(150, 'x')).size(), 100u);
}

TEST(TestiIntestazione, MemoLinesAndCutsCountCharacters) {
    // A lone CR, a lone LF and a CR LF pair each end one line, so the pair must not become two
    // breaks.
    EXPECT_EQ(TestoMemo("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(TagliaTesto(std::string(300, 'x'), 255).size(), 255u);
    // In UTF-8 each "è" takes two bytes; a cut by bytes would keep only one of them.
    EXPECT_EQ(TagliaTesto("èèè", 2), "èè");
    EXPECT_EQ(TagliaTesto("ab", 5), "ab");
}

TEST(OpzioniLpt, CopiesAndRangeAreChecked) {
    DatiOpzioniStampa o;
    o.NumeroCopie = 1;
    o.DaPagina = 3;
    o.APagina = 2;
    // The reversed range 3 to 2 passes here because the pages are compared only once Pagine is 1.
    EXPECT_EQ(ControllaOpzioniLpt(o), "");
    o.Pagine = 1;
    EXPECT_NE(ControllaOpzioniLpt(o), "");
    o.APagina = 3;
    EXPECT_EQ(ControllaOpzioniLpt(o), "");
    o.NumeroCopie = 0;
    EXPECT_EQ(ControllaOpzioniLpt(o), "Il numero di copie deve essere almeno 1.");
}

} // namespace
