#include "model/Stringhe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(Stringhe, SubstringsCountCharactersAndClampPositions) {
    EXPECT_EQ(StrSinistra("città!", 5), "città");
    EXPECT_EQ(StrSinistra("abc", 10), "abc");
    EXPECT_EQ(StrSinistra("abc", 0), "");
    EXPECT_EQ(StrSinistra("abc", -3), "");

    EXPECT_EQ(StrCopia("perché no", 5, 3), "hé ");
    EXPECT_EQ(StrCopia("abcdef", 0, 2), "ab");
    EXPECT_EQ(StrCopia("abcdef", -5, 2), "ab");
    EXPECT_EQ(StrCopia("abcdef", 5, 10), "ef");
    EXPECT_EQ(StrCopia("abcdef", 6, 1), "f");
    EXPECT_EQ(StrCopia("abcdef", 7, 1), "");
    EXPECT_EQ(StrCopia("abcdef", 2, -1), "");
    EXPECT_EQ(StrCopia("", 1, 1), "");

    EXPECT_EQ(StrSinistraN("àbc", 2), "àb");
    EXPECT_EQ(StrSinistraN("abc", 0), "");
    EXPECT_EQ(StrSinistraN("", 3), "");

    EXPECT_EQ(StrDaPosizione("abcdè", 4), "dè");
    EXPECT_EQ(StrDaPosizione("abcdè", 5), "è");
    EXPECT_EQ(StrDaPosizione("abcdè", 6), "");
    EXPECT_EQ(StrDaPosizione("abcdè", 0), "");
    EXPECT_EQ(StrDaPosizione("abcdè", -1), "");
    EXPECT_EQ(StrDaPosizione("", 1), "");
}

TEST(Stringhe, Trims) {
    const std::string ctrl = std::string("\0\t \r\n", 5);
    EXPECT_EQ(TrimCtrlSinistra(ctrl + "a b" + ctrl), "a b" + ctrl);
    EXPECT_EQ(TrimCtrlDestra(ctrl + "a b" + ctrl), ctrl + "a b");
    EXPECT_EQ(TrimCtrlSinistra(ctrl), "");
    EXPECT_EQ(TrimCtrlDestra(""), "");
    // Characters above 32 are not trimmed, accented letters included.
    EXPECT_EQ(TrimCtrlDestra(" è "), " è");

    EXPECT_EQ(TrimSpazi("  a b  "), "a b");
    EXPECT_EQ(TrimSpazi("\t a \t"), "\t a \t");
    EXPECT_EQ(TrimSpazi("    "), "");
    EXPECT_EQ(TrimSpazi(""), "");
}

TEST(Stringhe, CharacterSets) {
    EXPECT_EQ(StrTraduci("a.b,c", ".,", ",."), "a,b.c");
    EXPECT_EQ(StrTraduci("perché", "éè", "ee"), "perche");
    // The first occurrence in from decides.
    EXPECT_EQ(StrTraduci("aab", "aa", "xy"), "xxb");
    EXPECT_EQ(StrTraduci("abc", "ab", "x"), "abc");
    EXPECT_EQ(StrTraduci("", "a", "b"), "");

    EXPECT_EQ(StrTogliCaratteri("a-b_c-à", "-_à"), "abc");
    EXPECT_EQ(StrTogliCaratteri("abc", ""), "abc");

    EXPECT_TRUE(CarInInsieme("abè", U'è'));
    EXPECT_FALSE(CarInInsieme("abè", U'e'));
    EXPECT_FALSE(CarInInsieme("", U'a'));

    int pos = -1;
    EXPECT_TRUE(PosCarattere("città.tvl", U'.', pos));
    EXPECT_EQ(pos, 6);
    EXPECT_FALSE(PosCarattere("città", U'x', pos));
    EXPECT_EQ(pos, 0);
    EXPECT_FALSE(PosCarattere("", U'x', pos));
    EXPECT_EQ(pos, 0);
}

TEST(Stringhe, InsertAndDeleteCharacter) {
    EXPECT_EQ(InserisciCarattere("città", U'!', 1), "!città");
    EXPECT_EQ(InserisciCarattere("città", U'!', 5), "citt!à");
    EXPECT_EQ(InserisciCarattere("città", U'!', 6), "città!");
    EXPECT_EQ(InserisciCarattere("città", U'!', 99), "città!");
    EXPECT_EQ(InserisciCarattere("città", U'!', 0), "!città");
    EXPECT_EQ(InserisciCarattere("", U'€', 1), "€");

    EXPECT_EQ(CancellaCarattere("città", 5), "citt");
    EXPECT_EQ(CancellaCarattere("città", 1), "ittà");
    EXPECT_EQ(CancellaCarattere("città", 0), "città");
    EXPECT_EQ(CancellaCarattere("città", 6), "città");
    EXPECT_EQ(CancellaCarattere("", 1), "");
}

TEST(Stringhe, LettersAndCase) {
    EXPECT_TRUE(IsLettera(U'a'));
    EXPECT_TRUE(IsLettera(U'Z'));
    EXPECT_TRUE(IsLettera(U'è'));
    EXPECT_FALSE(IsLettera(U'1'));
    EXPECT_FALSE(IsLettera(U'€'));
    EXPECT_FALSE(IsLettera(U'\u4E00')); // not in 1252

    EXPECT_EQ(MaiuscoloCarattere(U'a'), U'A');
    EXPECT_EQ(MaiuscoloCarattere(U'z'), U'Z');
    EXPECT_EQ(MaiuscoloCarattere(U'A'), U'A');
    EXPECT_EQ(MaiuscoloCarattere(U'à'), U'à');
    EXPECT_EQ(MaiuscoloCarattere(U'{'), U'{');
    EXPECT_EQ(MinuscoloCarattere(U'A'), U'a');
    EXPECT_EQ(MinuscoloCarattere(U'Z'), U'z');
    EXPECT_EQ(MinuscoloCarattere(U'À'), U'À');
    EXPECT_EQ(MinuscoloCarattere(U'@'), U'@');
}

TEST(Stringhe, StrPulisciFlags) {
    struct Case {
        std::string text;
        int flags;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a b 'c d'", 1 + 16, "ab'c d'"},
        {"a b 'c d'", 1, "ab'cd'"},
        {"a\tb \"c\td\" e", 1 + 16, "ab\"c\td\"e"},
        {"a 'b c", 1 + 16, "a'b c"}, // an unclosed quote runs to the end
        // The other kind of quote inside a quote neither closes nor opens anything.
        {"x \"it's ok\" y", 1 + 16, "x\"it's ok\"y"},
        {"  \tab  ", 2, "ab  "},
        {"  \tab \t", 4, "  \tab"},
        {"  'a b'  ", 2 + 4 + 16, "'a b'"},
        {"a   b", 8, "a b"},
        {"a \t \tb  c", 8, "a b c"},
        {"a  'x   y'  b", 8 + 16, "a 'x   y' b"},
        {"a  'x   y'  b", 8, "a 'x y' b"},
        {"  a   b  ", 2 + 4 + 8, "a b"},
        {"città", 32, "CITTà"},
        {"abc 'def' \"gh\" i", 32 + 16, "ABC 'def' \"gh\" I"},
        {"ÀBC 'X'", 64, "Àbc 'x'"},
        {"AbC", 32 + 64, "abc"}, // lower case comes after upper case
        {std::string("a\nb\rc\0d\te\x0B\x0C", 12), 128, "abcd\te"},
        {"'a\nb'\nc", 128 + 16, "'a\nb'c"},
        {"a b", 0, "a b"},
        {"", 255, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\" flags " << c.flags);
        EXPECT_EQ(StrPulisci(c.text, c.flags), c.expected);
    }
}

TEST(Stringhe, FormattaNumeroMasks) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string mask;
        double x;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // Widths and blank fill.
        {"###.##", 3.14159, "  3.14"},
        {"###.##", -3.14159, " -3.14"},
        {"###", 0, "  0"},
        {"###", -0.0, "  0"},
        {"###", 123, "123"},
        {"###", -12, "-12"},
        // Zero and '*' fills.
        {"@#", 5, "05"},
        {"@##.#", 3.25, "003.2"},
        {"*###", 42, "**42"},
        {"*@##", 42, "**42"}, // '@' does not replace a '*' fill
        // A negative number keeps its sign with a zero or '*' fill.
        {"@##", -5, "-05"},
        {"@##", -50, "-50"},
        {"*###", -5, "-**5"},
        {"@##", -500, "***"},
        // Sign positions.
        {"-###", -5, "-  5"},
        {"-###", 5, "   5"},
        {"+###", 5, "+  5"},
        {"+###", -5, "-  5"},
        {"-@##", -5, "-005"},
        {"###-", -5, "  5-"},
        {"###-", 5, "  5 "},
        {"###+", 5, "  5+"},
        {"##.#-", -1.25, " 1.2-"}, // the trailing sign is not a decimal
        {"@#.##+", 3.5, "03.50+"},
        // Separators.
        {"#,###.##", 1234.5, "1,234.50"},
        {"#.###,##", 1234.5, "1.234,50"},
        {"# ###,##", 1234.5, "1 234,50"},
        {"#,###,###", 1234567, "1,234,567"},
        {"#,###,###", 1234.6, "    1,235"},
        {"#,###,###", 999, "      999"},
        {"###,###.#", -12345.67, "-12,345.7"},
        // Currency: in front of the digits, and no zero fill.
        {"€###", 5, "  €5"},
        {"€@##", 5, "  €5"},
        {"€###", -5, " -€5"},
        {"€#", 5, "€5"},
        {"€#", 12, "**"},
        {"€ #,###.##", 1234.5, " €1,234.50"},
        // Text around the field.
        {"Tot. ####", 12, "Tot.   12"},
        {"L. ###,## al m", 12.5, "L.  12,50 al m"},
        {"(###)", 7, "(  7)"},
        {"###.", 7, "  7."}, // a separator last in the mask is not part of the field
        {"## ab", 7, " 7 ab"},
        // Halves go to the even digit; 1.005 is stored just below the half.
        {"#", 0.5, "0"},
        {"#", 1.5, "2"},
        {"#", 2.5, "2"},
        {"##", -2.5, "-2"},
        {"##", 3.5, " 4"},
        {"#.##", 0.125, "0.12"},
        {"#.##", 0.375, "0.38"},
        {"#.##", 1.005, "1.00"},
        {"#.#", 0.96, "1.0"},
        // Overflow: '*' in every digit position, separators stay, signs show the sign.
        {"@#", 123, "**"},
        {"####.#", 12345, "****.*"},
        {"#,###", 12345, "*,***"},
        {"-##", -123, "-**"},
        {"+##", 123, "+**"},
        {"##.##-", -123.4, "**.**-"},
        {"###", 999.5, "***"},
        {"Tot. ###", 1e300, "Tot. ***"},
        {"#,###", -1e308, "*,***"},
        {"###", nan, "***"},
        {"-##.#", -inf, "-**.*"},
        {"+##", inf, "+**"},
        // No field.
        {"", 5, ""},
        {"Nessun campo", 5, "Nessun campo"},
        {"a.b, c", 5, "a.b, c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask \"" << c.mask << "\" x " << c.x);
        EXPECT_EQ(FormattaNumero(c.mask, c.x), c.expected);
    }
}

TEST(Stringhe, FormattaNumeroLongFields) {
    // A field far wider than any double still gives every digit.
    const std::string mask = std::string(320, '#') + ".##";
    const std::string s = FormattaNumero(mask, 1e308);
    ASSERT_EQ(s.size(), 323u);
    EXPECT_EQ(s.substr(0, 11), "           ");
    EXPECT_EQ(s.substr(11, 3), "100");
    EXPECT_EQ(s.substr(320), ".00");
}

TEST(Stringhe, RealeInStringa) {
    struct Case {
        int n;
        double x;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {3, 2.5, "2.5"},
        {3, 2.0, "2"},
        {3, 0, "0"},
        {3, 0.9996, "1"},
        {3, -0.9996, "-1"},
        {3, 1234.5, "1234"},    // the fraction is at most a thousandth of the whole part
        {3, 1234.9999, "1235"}, // ... but one close to the next whole number still rounds up
        {3, 12.3456, "12.346"},
        {3, -2.25, "-2.25"},
        {3, 0.125, "0.125"},
        {3, 0.0004, "0"},
        {3, 123456789, "123456789"},
        {1, 0.25, "0.2"},
        {2, 3.14159, "3.14"},
        {0, 2.5, "2.5"}, // decimals below 1 count as 1
        {3, std::numeric_limits<double>::quiet_NaN(), "*******************.***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " x " << c.x);
        EXPECT_EQ(RealeInStringa(c.n, c.x), c.expected);
        if (c.n == 3) {
            EXPECT_EQ(RealeInStringa3(c.x), c.expected);
        }
    }
}

TEST(Stringhe, SeparaCampi) {
    struct Case {
        std::string line;
        std::string delimiters;
        char32_t quote;
        bool keepEmpty;
        std::vector<std::string> fields;
    };
    const std::vector<Case> cases = {
        {"A,,B", ",", U'"', true, {"A", "", "B"}},
        {"A,,B", ",", U'"', false, {"A", "B"}},
        {"\"x,y\",z", ",", U'"', true, {"x,y", "z"}},
        {"A,", ",", U'"', true, {"A", ""}},
        {"A,", ",", U'"', false, {"A"}},
        {",", ",", U'"', true, {"", ""}},
        {",", ",", U'"', false, {}},
        // A blank before a quote makes the field unquoted: its quotes stay, but they still
        // protect the delimiter.
        {" \"x,y\",z", ",", U'"', false, {" \"x,y\"", "z"}},
        {"ab\"c,d\"e,f", ",", U'"', false, {"ab\"c,d\"e", "f"}},
        // Text after a closing quote makes the field unquoted.
        {"\"a\"b,c", ",", U'"', false, {"\"a\"b", "c"}},
        {"\"a\"\"b\",c", ",", U'"', false, {"\"a\"\"b\"", "c"}},
        // Empty quoted fields follow keep-empty, at the end too.
        {"\"\",B", ",", U'"', true, {"", "B"}},
        {"\"\",B", ",", U'"', false, {"B"}},
        {"A,\"\"", ",", U'"', true, {"A", ""}},
        {"A,\"\"", ",", U'"', false, {"A"}},
        // The line ends inside a quote or right after one.
        {"A,\"b,c", ",", U'"', false, {"A", "b,c"}},
        {"A,\"", ",", U'"', true, {"A", ""}},
        {"A,\"", ",", U'"', false, {"A"}},
        {"A,\"b\"", ",", U'"', false, {"A", "b"}},
        // Several delimiters, other quote characters, no quoting.
        {"a;b\tc", ";\t", U'"', false, {"a", "b", "c"}},
        {"'a;b';c", ";", U'\'', false, {"a;b", "c"}},
        {"\"a,b\"", ",", 0, false, {"\"a", "b\""}},
        {"città;perché", ";", U'"', false, {"città", "perché"}},
        {"€|à", "|", U'à', true, {"€", ""}},
        // No fields.
        {"", ",", U'"', true, {}},
        {"A,B", "", U'"', true, {}},
        {"A,B", ",\"", U'"', true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line \"" << c.line << "\" keep " << c.keepEmpty);
        std::vector<std::string> list = {"old"};
        EXPECT_EQ(SeparaCampi(c.line, c.delimiters, c.quote, list, c.keepEmpty),
                  static_cast<int>(c.fields.size()));
        EXPECT_EQ(list, c.fields);
    }
}

} // namespace
