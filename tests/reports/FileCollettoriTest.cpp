// The work file of the manifold reports: the block of a manifold line by line, and the lines
// read back.
#include "LavoroCollettori.h"
#include "model/Avvisi.h"
#include "reports/LettoreCollettori.h"

#include <gtest/gtest.h>

namespace {

// Copies n strings starting at index da. Neither bound is checked, so da + n must not exceed the
// size of v. The casts are there because iterator arithmetic takes a signed offset.
std::vector<std::string> Tratto(const std::vector<std::string>& v, std::size_t da, std::size_t n) {
    return {v.begin() + static_cast<std::ptrdiff_t>(da),
            v.begin() + static_cast<std::ptrdiff_t>(da + n)};
}

} // namespace

TEST_F(LavoroCollettori, BlockOfAStandardManifoldInSiUnits) {
    ::Impianto->DatiImpianto.Bilanciamento = 0;
    CollettoreCalcolato();
    const std::vector<std::string> b = Blocco(false);
    // 1234.5 mm c.a. / 101.972 = 12.106 kPa; 2000 / 101.972 = 19.613.
    const std::vector<std::string> atteso = {
        "°C", "W", "m", "l/h", "mm", "W", "mm", "kPa", "001", "003", " 60", "12.2", "RAME", "16.0",
        "  12.11", "C", "B", "007", "C1 Piano terra", "Componibile semplice da 3/4\"", "dal BASSO",
        "  19.61", "812", "9500", " 3",
        // Sectional radiator: element count in 2, designation after the count, less its first
        // two characters.
        "1", "Soggiorno", "20.0 1000 14.0 E001 1 86 12 1250  9  720 3.5", "14/12    ", " 9 500/80",
        // Panel radiator: stored output 460 W for 230 W required is +100 %, clamped to 99.
        "B", "Cucina", "20.0 1000 9.5 P004 6 86 10 230 99 1000 3.5", "12/10    ", "P11 300x1000",
        // Fan coil: the effective temperature drop; diameter 0 gives the size line "0".
        "3", "Bagno", "20.0 1000 7.0 V002 2 86  0 1250 7.2    0 3.5", "0", "VC-M 2"};
    // The stored 12.25 m and 7.25 degrees are exact halves at one decimal, so they are expected as
    // 12.2 and 7.2, rounded to the even digit.
    EXPECT_EQ(b, atteso);
}

TEST_F(LavoroCollettori, TechnicalUnitsUseKcalAndMillimetresOfWater) {
    // Replaces the SI units chosen in SetUp. The unit flag and the conversion factors change
    // together, so headings and values stay in step.
    Unita(0);
    CollettoreCalcolato();
    const std::vector<std::string> b = Blocco(false);
    EXPECT_EQ(Tratto(b, 0, 8), (std::vector<std::string>{"°C", "kcal/h", "m", "l/h", "mm", "kcal/h",
                                                         "mm", "mm c.a."}));
    // The mask rounds halves to even.
    EXPECT_EQ(b[14], "  1234");
    // In technical units the pressure drop stays in millimetres of water: the 2000 is printed as
    // stored, without the division by 101.972.
    EXPECT_EQ(b[21], "  2000");
    EXPECT_EQ(b[23], "8169"); // 9500 x 0.85984523 = 8168.53
    // Branch powers too: 1000 W = 859.8 kcal/h, 1250 W = 1074.8.
    EXPECT_EQ(b[27], "20.0 860 14.0 E001 1 86 12 1075  9  720 3.5");
}

TEST_F(LavoroCollettori, NodeValveLineWithZoneRegulatorAndBalancing) {
    struct Caso {
        std::uint8_t valvola;
        bool bilanciamento;
        double taratura;
        const char* riga;
    };
    const Caso casi[] = {
        {60, false, 0.0, " 60"},
        {61, false, 0.0, " 61   RegZona= 2.5"},
        {81, false, 4.0, " 81   RegZona= 2.5"},
        {70, true, 1.5, " 70 ;    RegBil=  1.50"},
        // 4.0 marks the most disadvantaged manifold.
        {91, true, 4.0, " 91   RegZona= 2.5 ;    RegBil= A"},
        {60, true, 12.25, " 60 ;    RegBil= 12.25"},
    };
    CollettoreCalcolato();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        ::Collettore->DatiCollettore.ValvolaNodo = c.valvola;
        ::Impianto->DatiImpianto.Bilanciamento = c.bilanciamento ? 1 : 0;
        // The block is composed anew for each case, so the valve and the flag just set are the
        // ones read.
        EXPECT_EQ(Blocco(false, 0, c.taratura)[10], c.riga);
    }
}

// A missing node pipe leaves its line in place but empty. Dropping the line would move every later
// index by one and break the reading by position.
TEST_F(LavoroCollettori, NodePipeOfLengthZeroGivesAnEmptyLine) {
    CollettoreCalcolato();
    ::Collettore->DatiCollettore.LeqNodo = 0;
    ::Collettore->DatiCollettore.DiametroNodo = 0;
    const std::vector<std::string> b = Blocco(false);
    EXPECT_EQ(b[11], "");
    EXPECT_EQ(b[13], "0.0");
}

// The percentage is stored output over required output, less one: 460 / 400 gives 15, and 460 /
// 10000 gives -95. A required output of zero or below gives 0 instead of a division.
TEST_F(LavoroCollettori, PanelOversizeIsClampedAndZeroWithoutRequiredPower) {
    struct Caso {
        double richiesta;
        const char* valore;
    };
    // Stored output of P004: 460 W.
    const Caso casi[] = {{230, "99"}, {400, "15"}, {460, "0"}, {0, "0"}, {-5, "0"}, {10000, "-95"}};
    CollettoreCalcolato();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.richiesta);
        ::Collettore->Derivazioni[1].PotenzaNominale = c.richiesta;
        const std::string riga = Blocco(false)[32];
        // The value is sought with the blank before it and the length and setting after it, so
        // that "0" cannot match the tail of a longer number.
        EXPECT_NE(riga.find(" " + std::string(c.valore) + " 1000 3.5"), std::string::npos) << riga;
    }
    // The output the calculation stored, not the archive's of today (460 W): 345 W for 230 W
    // required is +50 %.
    ::Collettore->Derivazioni[1].PotenzaNominale = 230;
    ::Collettore->Derivazioni[1].QnCorpo = 345;
    EXPECT_EQ(Blocco(false)[32], "20.0 1000 9.5 P004 6 86 10 230 50 1000 3.5");
    // The result is limited on both sides: +900 % becomes 99 here, and no output at all, -100 %,
    // becomes -99 in the next check.
    EXPECT_EQ(FileCollettori::Sovradimensionamento(1000, 100), 99);
    EXPECT_EQ(FileCollettori::Sovradimensionamento(0, 100), -99);
    EXPECT_EQ(FileCollettori::Sovradimensionamento(1000, 0), 0);
}

// An emitter the archive cannot name must not stop the report. Its designation line stays, empty,
// and the code is printed as it was typed.
TEST_F(LavoroCollettori, UnknownOrEmptyEmitterCodeGivesNoDesignationAndNoError) {
    CollettoreCalcolato();
    ::Collettore->Derivazioni[0].CodiceCorpo = "";
    ::Collettore->Derivazioni[1].CodiceCorpo = "P999";
    const std::vector<std::string> b = Blocco(false);
    EXPECT_EQ(b[29], "");
    // The oversize comes from the output the calculation stored, 460 W.
    EXPECT_EQ(b[32], "20.0 1000 9.5 P999 6 86 10 230 99 1000 3.5");
    EXPECT_EQ(b[34], "");
    // The failed lookup must not queue a message either, since the designation is only descriptive
    // text here.
    EXPECT_TRUE(PrendiAvvisi().empty());
}

// The form is one letter and three digits: short numbers get leading zeros, text that is no number
// counts as 0, and digits beyond the third are cut.
TEST_F(LavoroCollettori, NormalisedEmitterCode) {
    EXPECT_EQ(FileCollettori::CodiceNormalizzato("E12"), "E012");
    EXPECT_EQ(FileCollettori::CodiceNormalizzato("P004"), "P004");
    EXPECT_EQ(FileCollettori::CodiceNormalizzato("Vxx"), "V000");
    EXPECT_EQ(FileCollettori::CodiceNormalizzato("E12345"), "E123");
}

// The same diameter of 16 gives a different label for each material, padded with blanks to nine
// characters. The unknown letter X gets the label of R.
TEST_F(LavoroCollettori, SizeLabelsFollowTheBranchMaterialAndLeaveTheTablesAsTheyWere) {
    struct Caso {
        char materiale;
        const char* etichetta;
    };
    const Caso casi[] = {
        {'R', "18/16    "}, {'P', "22/16    "}, {'M', "20x2     "}, {'X', "18/16    "}};
    CollettoreCalcolato();
    // Sets a material that none of the cases uses, so the check after the loop shows whether
    // composing a block left the shared tables on another one.
    Calcolo2->ImpostaMateriale('A');
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.materiale);
        ::Impianto->DatiImpianto.MaterialeDerivazioni = c.materiale;
        ::Collettore->Derivazioni[0].Diametro = 16;
        EXPECT_EQ(Blocco(false)[28], c.etichetta);
    }
    EXPECT_EQ(Calcolo2->MaterialeCorrente(), TC_CALCOLO2::Acciaio);
    EXPECT_EQ(CollettoreTubiCalcolo::Tabella('A'), 1);
    // A letter without a table of its own falls back to table 0.
    EXPECT_EQ(CollettoreTubiCalcolo::Tabella('Z'), 0);
}

TEST_F(LavoroCollettori, MaterialLinesEndWithTheMarkOnlyWithTheList) {
    CollettoreCalcolato();
    const std::vector<std::string> senza = Blocco(false);
    // 25 manifold lines and three branches of five lines, with nothing after them when the list is
    // off.
    EXPECT_EQ(senza.size(), 25u + 15u);
    EXPECT_EQ(std::count(senza.begin(), senza.end(), "$"), 0);

    const std::vector<std::string> con = Blocco(true);
    ASSERT_GT(con.size(), 40u);
    EXPECT_EQ(con.back(), "$");
    // Besides the 40 block lines and the closing mark, the list must divide into articles of four
    // lines: callout, code, description and quantity.
    EXPECT_EQ((con.size() - 41) % 4, 0u);
    // The first article: 9 elements of the sectional radiator, no callout.
    EXPECT_EQ(Tratto(con, 40, 4),
              (std::vector<std::string>{"", "E001",
                                        "Radiatore in alluminio pressofuso, elemento interasse "
                                        "500 mm, profondità 80 mm",
                                        "    9 el."}));
    // A valve row: its callout before the "^" of the catalogue description.
    const auto it = std::find(con.begin() + 40, con.end(), "TV1-001-02");
    ASSERT_NE(it, con.end());
    // The neighbours of the code follow that order of four: the callout is one line before it and
    // the quantity two lines after.
    EXPECT_EQ(*(it - 1), "1");
    EXPECT_EQ(*(it + 2), "    1 ");
}

// Since the file is read by line position, a break inside a text would shift everything below it.
// Each break character becomes one blank, so CR LF leaves two blanks and a lone LF leaves one.
TEST_F(LavoroCollettori, LineBreaksInTextsStayOnTheirLine) {
    CollettoreCalcolato();
    ::Collettore->DatiCollettore.Descrizione = "Piano\r\nterra";
    ::Collettore->Derivazioni[0].Descrizione = "Sog\ngiorno";
    ::Collettore->Derivazioni[0].Potenza = 123456789; // wider than any field
    const std::vector<std::string> b = Blocco(false);
    ASSERT_EQ(b.size(), 40u);
    EXPECT_EQ(b[18], "C1 Piano  terra");
    EXPECT_EQ(b[26], "Sog giorno");

    LettoreCollettori lettore(b);
    const BloccoCollettore letto = lettore.Leggi(false);
    EXPECT_EQ(letto.CodiceDescrizione, "C1 Piano  terra");
    ASSERT_EQ(letto.Derivazioni.size(), 3u);
    const DerivazioneStampa& d = letto.Derivazioni[0];
    // The nine-digit power overflows its column, yet it and the values after it come back intact,
    // so the reader cannot be cutting the line at fixed columns.
    EXPECT_EQ(d.Potenza, 123456789);
    EXPECT_EQ(d.CodiceCorpo, "E001");
    EXPECT_EQ(d.Valvola, 1);
    EXPECT_EQ(d.Terzo, 9);
    EXPECT_EQ(d.LunghezzaCorpo, 720);
    EXPECT_EQ(d.Taratura, "3.5");
    EXPECT_EQ(d.Sigla, " 9 500/80");
    EXPECT_EQ(letto.Derivazioni[2].Descrizione, "Bagno");
    // The third number depends on the emitter: elements for the sectional radiator, temperature
    // drop for the fan coil. What comes back is the printed 7.2, not the stored 7.25.
    EXPECT_EQ(letto.Derivazioni[2].Terzo, 7.2);
    EXPECT_EQ(letto.Tipo, 'C');
    EXPECT_EQ(letto.Verso, 'B');
}

TEST_F(LavoroCollettori, FileIsWindows1252WithCrLfAndReadsBackWithItsMaterials) {
    CollettoreCalcolato();
    const CollettoreTubiCalcolo tubi(*Calcolo2);
    TC_CREADST generatore;
    // The list is made through this global pointer, which must be set before the blocks are
    // written. It is cleared below because the generator lives only as long as this test.
    GeneratoreDistinta = &generatore;
    FileCollettori file(tubi, true);
    file.ScriviCollettore(7, 0, 0.0);
    ::Collettore->Derivazioni[0].Taratura = "   ";
    // A second block goes into the same object, with a setting of three blanks, to show that
    // blocks follow one another in one file.
    file.ScriviCollettore(8, 0, 0.0);
    GeneratoreDistinta = nullptr;
    const std::string percorso = FileCollettori::Percorso();
    EXPECT_EQ(percorso, DriveTvl->DIR_UTIL + "temptvl.lpt");
    file.Salva(percorso);

    const std::vector<std::uint8_t> byte = platform::ReadWholeFile(percorso);
    ASSERT_GE(byte.size(), 5u);
    EXPECT_EQ(byte[0], 0xB0); // the degree sign, one byte
    EXPECT_EQ(byte[1], 'C');
    EXPECT_EQ(byte[2], '\r');
    EXPECT_EQ(byte[3], '\n');

    LettoreCollettori lettore(percorso);
    // The argument must match the way the file was written: with true the reader also consumes the
    // list up to its mark, which leaves it at the start of the next block.
    const BloccoCollettore a = lettore.Leggi(true);
    const BloccoCollettore b = lettore.Leggi(true);
    EXPECT_EQ(a.Numero, "007");
    EXPECT_EQ(b.Numero, "008");
    EXPECT_EQ(a.Unita[0], "°C");
    EXPECT_EQ(a.Materiali.size(), b.Materiali.size());
    ASSERT_FALSE(a.Materiali.empty());
    EXPECT_EQ(a.Materiali[0].Quantita, "    9 el.");
    // The setting ends its line, and its blanks must survive although blanks also separate the
    // numbers before it.
    EXPECT_EQ(b.Derivazioni[0].Taratura, "   ");
    // Reading beyond the last block throws instead of returning an empty one.
    EXPECT_THROW(lettore.Leggi(true), platform::IoError);
}
