/*
 * Checks the functions that turn stored codes and letters into the Italian texts for manifolds,
 * supply directions, valves and pipe materials, along with name validation, unit texts and small
 * numeric helpers. Each test calls them with plain values and keeps no state, so the order of the
 * tests does not matter. The longer ones loop over a table and use SCOPED_TRACE to say which row
 * failed. Codes and letters without a description must give an empty text, not an error, so
 * callers can show the result directly.
 */
#include "model/Vocabolario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(Vocabolario, DescrizioneCodiceAtTheEndsOfEachGroup) {
    struct Case {
        std::int32_t code;
        std::string text;
    };
    // The rows bracket each group with its last code and the one after it, such as 1002 and 1003.
    // The third group also has a gap: 1209 to 1212 are empty although 1213 and 1214 have texts.
    const std::vector<Case> cases = {
        {999, ""},
        {1000, "ACCIAIO"},
        {1001, "POLIETILENE"},
        {1002, "RAME"},
        {1003, ""},
        {1099, ""},
        {1100, "Complanare da 3/4\" (RAME)"},
        {1105, "Componibile semplice regolabile da 1\" 1/4"},
        {1106, "Nessun collettore; inserire non più di 2 derivazioni"},
        {1108, "Complanare da 1\" (OTTONE)"},
        {1109, "Nessun collettore; inserire non più di 1 anello"},
        {1110, ""},
        {1199, ""},
        {1200, "Valvola termostatizzabile a semplice regolazione + detentore"},
        {1208, "Valvola termostatica"},
        {1209, ""},
        {1212, ""},
        {1213, "Valvola elettrotermica per FANCOIL da 3/4\"+ detentore"},
        {1214,
         "Valvola elettrotermica per FANCOIL da 3/4\" (detentore incorporato nel collettore)"},
        {1215, ""},
        {0, ""},
        {-1000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(DescrizioneCodice(c.code), c.text);
    }
}

TEST(Vocabolario, ManifoldTypesAndSupplyDirections) {
    // The letter is an offset from code 1100: 'A' gives 1100 and 'I', eight letters on, gives
    // 1108. '@' and 'a' check that neither the character before 'A' nor lower case is accepted.
    EXPECT_EQ(DescrizioneCollettore(U'A'), "Complanare da 3/4\" (RAME)");
    EXPECT_EQ(DescrizioneCollettore(U'B'), "Complanare da 1\" (RAME)");
    EXPECT_EQ(DescrizioneCollettore(U'I'), "Complanare da 1\" (OTTONE)");
    // The ring text (1109) is reached by code only.
    EXPECT_EQ(DescrizioneCollettore(U'J'), "");
    EXPECT_EQ(DescrizioneCollettore(U'@'), "");
    EXPECT_EQ(DescrizioneCollettore(U'a'), "");
    EXPECT_EQ(DescrizioneCollettore(0), "");

    EXPECT_EQ(DescrizioneVersoAlimentazione(U'A'), "dall'ALTO");
    EXPECT_EQ(DescrizioneVersoAlimentazione(U'B'), "dal BASSO");
    EXPECT_EQ(DescrizioneVersoAlimentazione(U'O'), "ORIZZONTALE");
    EXPECT_EQ(DescrizioneVersoAlimentazione(U'a'), "");
    EXPECT_EQ(DescrizioneVersoAlimentazione(U'C'), "");
}

// The texts a manifold's page, report and export share: type G has no manifold, hence the
// ring text on a ring job and no supply direction on either kind of job.
TEST(Vocabolario, ManifoldTypeAndDirectionAsThePageShowsThem) {
    struct Case {
        char32_t tipo;
        bool anelli;
        char32_t verso;
        const char* testo;
        const char* testoVerso;
    };
    // The ring flag changes the text for type G only: 'E' on a ring job keeps its usual
    // description. The direction is likewise dropped for G alone, so 'J' has no type text but
    // still shows its direction.
    const Case cases[] = {
        {U'G', true, U'B', "Nessun collettore; inserire non più di 1 anello", ""},
        {U'G', false, U'B', "Nessun collettore; inserire non più di 2 derivazioni", ""},
        {U'G', true, U'A', "Nessun collettore; inserire non più di 1 anello", ""},
        {U'E', true, U'B', "Componibile semplice regolabile da 1\"", "dal BASSO"},
        {U'C', false, U'O', "Componibile semplice da 3/4\"", "ORIZZONTALE"},
        {U'A', false, U'A', "Complanare da 3/4\" (RAME)", "dall'ALTO"},
        {U'J', true, U'A', "", "dall'ALTO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.tipo)) + (c.anelli ? " anelli" : ""));
        EXPECT_EQ(DescrizioneTipoCollettore(c.tipo, c.anelli), c.testo);
        EXPECT_EQ(DescrizioneVersoCollettore(c.tipo, c.verso), c.testoVerso);
    }
}

TEST(Vocabolario, DescrizioneValvola) {
    struct Case {
        std::int16_t code;
        std::string text;
    };
    // The cases follow the decimal digits: a leading 6, 7, 8 or 9 picks the kind, and a 1 after it
    // adds the zone valve. So 711 reads like 71, 62 is a plain "farfalla", and 9 alone is a kind
    // without a zone. Code 0 has its own text, while negative codes give none. The last two rows
    // are the limits of the 16-bit code.
    const std::vector<Case> cases = {
        {0, "nessuna"},
        {60, "farfalla"},
        {61, "farfalla + zona"},
        {70, "intercettazione"},
        {71, "intercettazione + zona"},
        {711, "intercettazione + zona"},
        {80, "detentori di regolazione"},
        {81, "detentori di regolazione + zona"},
        {90, "bilanciamento"},
        {91, "bilanciamento + zona"},
        {9, "bilanciamento"},
        {62, "farfalla"},
        {5, ""},
        {51, ""}, // no kind, so no zone valve either
        {-61, ""},
        {32767, ""},
        {-32768, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(DescrizioneValvola(c.code), c.text);
    }
}

TEST(Vocabolario, PipeMaterials) {
    struct Case {
        char32_t letter;
        int index;
        std::string name;
    };
    // Multistrato has a name but no index, so -1 does not by itself mean an unknown letter; only
    // the name tells 'M' from 'X'.
    const std::vector<Case> cases = {
        {U'A', 0, "ACCIAIO"},
        {U'R', 1, "RAME"},
        {U'P', 2, "POLIETILENE"},
        {U'M', -1, "MULTISTRATO"},
        {U'a', -1, ""},
        {U'X', -1, ""},
        {0, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.letter));
        EXPECT_EQ(IndiceMateriale(c.letter), c.index);
        EXPECT_EQ(NomeMateriale(c.letter), c.name);
    }
    EXPECT_EQ(LetteraMateriale(-2), 0);
    // Index -1 gives 'A', so going from letter to index and back does not restore every letter:
    // 'M' becomes -1 and then 'A'. Below -1 and above 2 the result is 0.
    EXPECT_EQ(LetteraMateriale(-1), U'A');
    EXPECT_EQ(LetteraMateriale(0), U'A');
    EXPECT_EQ(LetteraMateriale(1), U'R');
    EXPECT_EQ(LetteraMateriale(2), U'P');
    EXPECT_EQ(LetteraMateriale(3), 0);
}

TEST(Vocabolario, UnitSystemTexts) {
    // Only 1 selects kPa and two decimals. Any other value tried here, negative included, falls
    // back to whole numbers or to "mm c.a.".
    EXPECT_EQ(MascheraNumero(1), "#########.##");
    EXPECT_EQ(MascheraNumero(0), "###########");
    EXPECT_EQ(MascheraNumero(2), "###########");
    EXPECT_EQ(UnitaPressione(1), "kPa");
    EXPECT_EQ(UnitaPressione(0), "mm c.a.");
    EXPECT_EQ(UnitaPressione(-1), "mm c.a.");
}

TEST(Vocabolario, NomeValido) {
    struct Case {
        std::string name;
        bool valid;
    };
    // Blanks around a name are accepted, but a name of blanks alone is not. The euro sign passes
    // while U+0081 fails, so the limit is not simply a highest code point. The name with a zero
    // byte is built with an explicit length of 3, since the literal would otherwise end at the
    // zero.
    const std::vector<Case> cases = {
        {"Casa Rossi", true}, {"Città 2024", true}, {" x ", true},
        {"€uro", true},       {"", false},          {"   ", false},
        {"a*b", false},       {"a?b", false},       {"a.b", false},
        {"..", false},        {"a/b", false},       {"a\\b", false},
        {"C:x", false},       {"a\tb", false},      {std::string("a\0b", 3), false},
        {"a\x7F", false},     {"a\u0081", false}, // a code point the job files cannot hold
        {"a\u4E00", false},                       // ditto
        {"a\xFF", false},                         // malformed UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name \"" + c.name + "\"");
        EXPECT_EQ(NomeValido(c.name), c.valid);
    }
}

TEST(Vocabolario, NumericHelpers) {
    // The exponent comes first and the base second: Potenza(2, 3) is 3 squared, 9. A base of 0
    // gives 0 even for exponents 0 and -1, where std::pow would give 1 and infinity. A negative
    // base gives NaN even with a whole exponent.
    EXPECT_EQ(Potenza(0, 0), 0);
    EXPECT_EQ(Potenza(-1, 0), 0);
    EXPECT_DOUBLE_EQ(Potenza(2, 3), 9);
    EXPECT_DOUBLE_EQ(Potenza(0.5, 4), 2);
    EXPECT_DOUBLE_EQ(Potenza(1.75, 1), 1);
    EXPECT_DOUBLE_EQ(Potenza(-2, 2), 0.25);
    EXPECT_TRUE(std::isnan(Potenza(2, -3)));

    // The arguments are the two values, their two positions and the position wanted: 10 + (20 -
    // 10) * (1 - 0) / (2 - 0) = 15. Positions outside the range extrapolate, so 4 gives 30, and
    // the ends may come in descending order. Equal positions return the first value, which avoids
    // dividing by zero.
    EXPECT_DOUBLE_EQ(Interpola(10, 20, 0, 2, 1), 15);
    EXPECT_DOUBLE_EQ(Interpola(10, 20, 0, 2, 4), 30);
    EXPECT_DOUBLE_EQ(Interpola(10, 20, 2, 0, 0), 20);
    EXPECT_DOUBLE_EQ(Interpola(10, 20, 1, 1, 5), 10);

    EXPECT_EQ(Segno(true), 1);
    EXPECT_EQ(Segno(false), -1);

    // The two corners may be given in either order and the edges count as inside, so even a
    // rectangle of zero width contains the points on its line.
    EXPECT_TRUE(PuntoInRettangolo(1, 1, 0, 0, 2, 2));
    EXPECT_TRUE(PuntoInRettangolo(1, 1, 2, 2, 0, 0));
    EXPECT_TRUE(PuntoInRettangolo(0, 2, 0, 0, 2, 2));
    EXPECT_TRUE(PuntoInRettangolo(2, 1, 2, 0, 2, 5)); // a degenerate rectangle
    EXPECT_FALSE(PuntoInRettangolo(2.001, 1, 0, 0, 2, 2));
    EXPECT_FALSE(PuntoInRettangolo(1, -0.5, 0, 0, 2, 2));

    // The assignment compiles only if the procedure takes no arguments and returns nothing, as a
    // callback of this type must.
    void (*callback)() = ProceduraVuota;
    callback();
}

} // namespace
