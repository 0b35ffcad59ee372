// The emitter rules of "Copione.txt": parsing rule lines, matching rooms, and reading the
// file, which replaces the rules held or is refused whole with the faulty lines named.

#include "model/Copione.h"

#include "LavoroAperto.h"
#include "model/Edificio.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// The rule file of the examples: two rooms by name, one by power, one split.
const char* kCopione = "[Files]\r\n"
                       "VILLA\r\n"
                       "\r\n"
                       "[Assegnamenti]\r\n"
                       "Codice,Zona,Ambiente,Potenza,Corpo,Valvola\r\n"
                       ",,SOGGIORNO,0,E04,1\r\n"
                       ",, \"W.C.\" ,0,E03,3\r\n"
                       "\"PT01\",\"Appartamento Rossi\",CUCINA,\"500,5\",P02,2\r\n"
                       ",,,1000,V01,4\r\n"
                       "\r\n"
                       "[Sdoppia]\r\n"
                       "Codice,Zona,Ambiente,Potenza,Percentuale\r\n"
                       ",,SOGGIORNO,1400,40\r\n";

// Tests that need the rules on disk go through Scrivi. It uses one fixed path, so a second call
// replaces the earlier text and the next LeggiCopione meets the new content.
class Copione_ : public LavoroAperto {
protected:
    void Scrivi(const std::string& testo) const { albero.ScriviTesto("Util/Copione.txt", testo); }
};

} // namespace

TEST(Copione, RuleLinesAreParsedOrRefusedWithTheirReason) {
    // One table serves both parsers: sdoppia picks the parser, and atteso holds either the joined
    // fields of an accepted line or the reason of a refused one.
    struct Caso {
        std::string riga;
        bool sdoppia;
        std::string atteso; // the rule's fields joined by '|', or the reason
    };
    // Works for both rule types because they share the first four fields. The requires test picks
    // the tail at compile time, so the type without CodiceCorpo still compiles.
    const auto testo = [](const auto& r) {
        std::ostringstream s;
        s << r.CodiceZona << "|" << r.NomeZona << "|" << r.NomeAmbiente << "|" << r.Soglia;
        // Valore is cast to int because a one-byte integer would be streamed as a character, not
        // as digits.
        if constexpr (requires { r.CodiceCorpo; })
            s << "|" << r.CodiceCorpo << "|" << int(r.Valore);
        else
            s << "|" << r.Percentuale;
        return s.str();
    };
    // Numbers may use a decimal comma if quoted, since a bare comma separates fields: "500,5"
    // becomes 500.5. The value field is reduced modulo 256, so 258 gives 2 and -1 gives 255. A
    // seventh field is ignored, while a missing one refuses the line. An empty threshold counts as
    // 0, but an empty percentage is refused, as are its limits 0 and 100.
    const Caso casi[] = {
        {",,SOGGIORNO,0,E04,1", false, "||SOGGIORNO|0|E04|1"},
        // Quoted fields are unquoted and trimmed, also when a blank comes before the quote.
        {" \"PT01\" , \" Zona A \",\"W.C.\",\"500,5\",\"E03\",\" 3 \"", false,
         "PT01|Zona A|W.C.|500.5|E03|3"},
        {"\"a\"\"b\",,,0,E1,1", false, "a\"b|||0|E1|1"},
        // Texts are cut to their fields; the value keeps its low byte; empty numbers are 0.
        {"ABCDEF," + std::string(60, 'z') + ",X,,E0123,258", false,
         "ABCD|" + std::string(50, 'z') + "|X|0|E012|2"},
        {",,X,0,E01,-1", false, "||X|0|E01|255"},
        {",,X,0,E01,1,in più", false, "||X|0|E01|1"},
        {",,SOGGIORNO,1400,40", true, "||SOGGIORNO|1400|40"},
        {",,SOGGIORNO,1400,\"37,5\"", true, "||SOGGIORNO|1400|37.5"},
        // Malformed lines.
        {",,SOGGIORNO,0,E04", false, "la regola ha 5 campi, ne servono 6"},
        {"SOGGIORNO", false, "la regola ha 1 campo, ne servono 6"},
        {",,SOGGIORNO,0", true, "la regola ha 4 campi, ne servono 5"},
        {",,X,mille,E01,1", false, "la soglia \"mille\" non è un numero"},
        {",,X,0,E01,1.5", false, "il valore \"1.5\" non è un numero intero"},
        {",,X,0,", true, "la percentuale \"\" non è un numero tra 0 e 100"},
        {",,X,0,100", true, "la percentuale \"100\" non è un numero tra 0 e 100"},
        {",,X,0,-10", true, "la percentuale \"-10\" non è un numero tra 0 e 100"},
        {",,X,0,metà", true, "la percentuale \"metà\" non è un numero tra 0 e 100"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        std::string errore;
        // The reason is compared when the parser returns no rule, so a line wrongly accepted shows
        // its fields in the failure, and a line wrongly refused shows its reason.
        if (c.sdoppia) {
            const auto r = LeggiRegolaSdoppia(c.riga, errore);
            EXPECT_EQ(r ? testo(*r) : errore, c.atteso);
        } else {
            const auto r = LeggiRegolaAssegnamento(c.riga, errore);
            EXPECT_EQ(r ? testo(*r) : errore, c.atteso);
        }
    }
}

TEST(Copione, TheFirstRuleThatAppliesGivesTheEmitter) {
    const Copione c = LeggiTestoCopione(kCopione);
    // Stops here on a parse error, because the lookups below depend on the four rules being
    // present in file order.
    ASSERT_TRUE(c.Errori.empty());
    ASSERT_EQ(c.Assegnamenti.size(), 4u);
    struct Caso {
        const char* codiceZona;
        const char* nomeZona;
        const char* ambiente;
        double potenza;
        const char* corpo; // empty: no rule applies
    };
    // Order decides when several rules fit: SOGGIORNO at 1500 W satisfies both the first rule and
    // the last one, which asks for more than 1000 W, and gets E04 from the first. CUCINA at 600 W
    // in PT02 fails the third rule by its zone code and the fourth by its threshold, so nothing
    // applies.
    const Caso casi[] = {
        {"PT01", "Appartamento Rossi", "SOGGIORNO", 1500, "E04"},
        {"", "", "SOGGIORNO", 10, "E04"},
        {"", "", "W.C.", 300, "E03"},
        // Names compare with their case.
        {"", "", "Soggiorno", 300, ""},
        // The threshold: strictly above 500.5.
        {"PT01", "Appartamento Rossi", "CUCINA", 600, "P02"},
        {"PT01", "Appartamento Rossi", "CUCINA", 500.5, ""},
        {"PT02", "Appartamento Rossi", "CUCINA", 600, ""},
        // A rule of empty texts with a threshold applies to every room above it.
        {"PT02", "Altro", "CUCINA", 1000.5, "V01"},
        {"PT02", "Altro", "CAMERA", 1000, ""},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::string(k.ambiente) + " " + std::to_string(k.potenza));
        const RegolaAssegnamento* r =
            CercaRegola(c.Assegnamenti, k.codiceZona, k.nomeZona, k.ambiente, k.potenza);
        // CercaRegola returns null when no rule fits; that is turned into an empty string so both
        // outcomes compare with the same column.
        EXPECT_EQ(r ? r->CodiceCorpo : std::string(), k.corpo);
    }
    // A power of 0 still matches, so a threshold of 0 means that power is not tested, not that it
    // must be above 0. Rooms without a computed load therefore get their emitter by name.
    const RegolaAssegnamento* wc = CercaRegola(c.Assegnamenti, "", "", "W.C.", 0);
    ASSERT_NE(wc, nullptr);
    EXPECT_EQ(wc->Valore, 3);

    // The split rule: above 1400 W only.
    ASSERT_EQ(c.Sdoppia.size(), 1u);
    // Split rules go through the same lookup with the same strict comparison: 1400 is not above
    // 1400, 1500 is.
    EXPECT_EQ(CercaRegola(c.Sdoppia, "", "", "SOGGIORNO", 1400), nullptr);
    const RegolaSdoppia* s = CercaRegola(c.Sdoppia, "", "", "SOGGIORNO", 1500);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Percentuale, 40.0);

    // A rule of empty texts and no threshold never applies, and does not hide the next one.
    const Copione vuota =
        LeggiTestoCopione("[Assegnamenti]\nintestazione\n,,,0,E09,9\n,,,100,E08,8\n");
    // Both lines are kept by the parser; the first is passed over at lookup time, not dropped at
    // reading time.
    ASSERT_EQ(vuota.Assegnamenti.size(), 2u);
    // At 50 W the second rule fails too, as its threshold is 100; at 150 W it is reached past the
    // first one and gives E08.
    EXPECT_EQ(CercaRegola(vuota.Assegnamenti, "", "", "X", 50), nullptr);
    EXPECT_EQ(CercaRegola(vuota.Assegnamenti, "", "", "X", 150)->CodiceCorpo, "E08");
}

TEST(Copione, SectionsEndAtAnEmptyLineAndTheirFirstLineIsTheHeader) {
    struct Caso {
        const char* caso;
        std::string testo;
        std::size_t assegnamenti;
        std::size_t sdoppia;
    };
    // Without a column header the first rule is lost: of A and B, B alone is counted. A line of
    // three blanks closes a section just as an empty one does, so B after it is not read. Section
    // names compare with their case.
    const Caso casi[] = {
        {"the example", kCopione, 4, 1},
        // The line after the section header is taken as the column header.
        {"rule right after the header", "[Assegnamenti]\n,,A,0,E1,1\n,,B,0,E2,2\n", 1, 0},
        {"a blank line ends the section", "[Assegnamenti]\nh\n,,A,0,E1,1\n   \n,,B,0,E2,2\n", 1, 0},
        {"no final line break", "[Assegnamenti]\nh\n,,A,0,E1,1", 1, 0},
        // "[Sdoppia]" is looked for after "[Assegnamenti]" only.
        {"splits first", "[Sdoppia]\nh\n,,A,0,50\n\n[Assegnamenti]\nh\n,,A,0,E1,1\n", 1, 0},
        {"no assignments", "[Sdoppia]\nh\n,,A,0,50\n", 0, 0},
        {"headers with other case", "[assegnamenti]\nh\n,,A,0,E1,1\n", 0, 0},
        {"empty file", "", 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const Copione k = LeggiTestoCopione(c.testo);
        // A missing or unrecognised section is not an error; it leaves its list empty.
        EXPECT_TRUE(k.Errori.empty());
        EXPECT_EQ(k.Assegnamenti.size(), c.assegnamenti);
        EXPECT_EQ(k.Sdoppia.size(), c.sdoppia);
    }
    // Rules must stay in file order, since the lookup takes the first that fits.
    const Copione k = LeggiTestoCopione("[Assegnamenti]\nh\n,,A,0,E1,1\n,,B,0,E2,2\n");
    EXPECT_EQ(k.Assegnamenti[0].NomeAmbiente, "A");
    EXPECT_EQ(k.Assegnamenti[1].NomeAmbiente, "B");
}

TEST_F(Copione_, ReadingTheFileReplacesTheRules) {
    Scrivi(kCopione);
    // Read twice on purpose: if the second read added to the lists instead of replacing them,
    // there would be 8 assignments and 2 splits.
    ASSERT_TRUE(Edificio->LeggiCopione());
    ASSERT_TRUE(Edificio->LeggiCopione());
    EXPECT_EQ(Edificio->RegoleAssegnamento.size(), 4u);
    EXPECT_EQ(Edificio->RegoleSdoppia.size(), 1u);

    // The starting "-" tells an untouched output from one that was set to an empty text.
    std::string corpo = "-";
    std::uint8_t valore = 0;
    EXPECT_TRUE(Edificio->CercaAssegnamento("", "", "SOGGIORNO", 900, corpo, valore));
    EXPECT_EQ(corpo, "E04");
    EXPECT_EQ(valore, 1);
    corpo = "-";
    // On a miss the caller's variables keep what they held, so callers can preload a default.
    EXPECT_FALSE(Edificio->CercaAssegnamento("", "", "Soggiorno", 900, corpo, valore));
    EXPECT_EQ(corpo, "-");
    // -1 can't come from a rule, as percentages lie strictly between 0 and 100.
    double p = -1.0;
    EXPECT_TRUE(Edificio->CercaSdoppia("", "", "SOGGIORNO", 1500, p));
    EXPECT_EQ(p, 40.0);

    // The file in Windows-1252: a room name with an accented letter.
    Scrivi("[Assegnamenti]\nh\n,,ENTRATA \xC0,0,E05,2\n");
    // Byte C0 is À in Windows-1252 and reaches the rule as the À of this source. This file has no
    // split section, so the split rule of the first read must disappear as well.
    ASSERT_TRUE(Edificio->LeggiCopione());
    ASSERT_EQ(Edificio->RegoleAssegnamento.size(), 1u);
    EXPECT_EQ(Edificio->RegoleAssegnamento[0].NomeAmbiente, "ENTRATA À");
    EXPECT_TRUE(Edificio->RegoleSdoppia.empty());
    EXPECT_TRUE(PrendiAvvisi().empty());

    // Lines appended one by one keep their order after the file's.
    EXPECT_TRUE(Edificio->AggiungiAssegnamento(",,CAMERA,0,P01,4"));
    // The append calls take a single line without section or header and parse it under the same
    // rules as the file.
    EXPECT_TRUE(Edificio->AggiungiSdoppia(",,CAMERA,0,30"));
    EXPECT_EQ(Edificio->RegoleAssegnamento.back().CodiceCorpo, "P01");
    EXPECT_EQ(Edificio->RegoleSdoppia.back().Percentuale, 30.0);
    // A refused line returns false, leaves its reason in the messages and adds nothing.
    EXPECT_FALSE(Edificio->AggiungiAssegnamento(",,CAMERA"));
    EXPECT_FALSE(Edificio->AggiungiSdoppia(",,CAMERA,0,0"));
    EXPECT_EQ(PrendiAvvisi(),
              (std::vector<std::string>{
                  "Regola di assegnamento non valida: la regola ha 3 campi, ne servono 6.",
                  "Regola di sdoppiamento non valida: la percentuale \"0\" non è un numero tra 0 "
                  "e 100."}));
    // One assignment from the file plus CAMERA make 2; the refused line is not counted.
    EXPECT_EQ(Edificio->RegoleAssegnamento.size(), 2u);
}

TEST_F(Copione_, AFileWithMalformedLinesIsRefusedWholeAndTheRulesStay) {
    Scrivi(kCopione);
    // Loads a good set first, so that the checks below can tell rules left in place from rules
    // cleared by the failed read.
    ASSERT_TRUE(Edificio->LeggiCopione());
    Scrivi("[Assegnamenti]\n"
           "h\n"
           ",,A,0,E1,1\n"
           ",,B,0\n"
           ",,C,tanto,E3,3\n"
           "\n"
           "[Sdoppia]\n"
           "h\n"
           ",,A,0,200\n");
    EXPECT_FALSE(Edificio->LeggiCopione());
    EXPECT_EQ(PrendiAvvisi(),
              std::vector<std::string>{"Le regole del file " + DriveTvl->DIR_UTIL +
                                       "Copione.txt non sono state lette:\r"
                                       "riga 4: la regola ha 4 campi, ne servono 6;\r"
                                       "riga 5: la soglia \"tanto\" non è un numero;\r"
                                       "riga 9: la percentuale \"200\" non è un numero tra 0 e "
                                       "100.\r"
                                       "Le regole in uso non sono cambiate."});
    EXPECT_EQ(Edificio->RegoleAssegnamento.size(), 4u);
    EXPECT_EQ(Edificio->RegoleSdoppia.size(), 1u);

    // A missing file is an I/O error, and the rules stay too.
    std::filesystem::remove(albero / "Util/Copione.txt");
    // Malformed content returns false with a message, but a file that can't be opened raises an
    // exception; callers must handle both.
    EXPECT_THROW(Edificio->LeggiCopione(), platform::IoError);
    EXPECT_EQ(Edificio->RegoleAssegnamento.size(), 4u);
}
