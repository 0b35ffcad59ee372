/*
 * Checks how a calculation code becomes what the user sees: a message with a shown number, an
 * error caption with its hint, and the descriptive texts of an emitter and its valve. The first
 * two tests are linked, because the panel's captions and hints carry the same numbers and messages
 * that the message lookup gives for a code. The panel also depends on the plant record, which can
 * hold a recorded first error. The last test writes small archive files into a temporary folder
 * and reads emitters back by code. Each test walks tables of cases and keeps no state shared with
 * the others.
 */
#include "calc/ErroriCalcolo.h"

#include "model/CorpoCS.h"
#include "model/Impianto.h"
#include "model/Vocabolario.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The stored code and the number shown to the user can differ, so each case carries both. Code
// 1101 is shown as 303 and 1450 as 106, while 150 is shown unchanged.
TEST(ErroriCalcolo, EveryCodeHasItsMessageAndShownNumber) {
    struct Caso {
        std::uint16_t codice;
        const char* messaggio;
        std::uint16_t mostrato;
    };
    const Caso casi[] = {
        {103, "leq deve essere > 1.5 m", 103},
        {104, "TA deve essere compresa in (10..26)°C", 104},
        {105, "Potenza derivazione <=0", 105},
        {108, "Portata derivazione <=0", 108},
        {109, "Qn corpo scaldante <=0", 109},
        {110, "Portata anello <=0", 110},
        {122, "Temp. media corpo scaldante <= TA", 122},
        {150, "portata tronco<=0", 150},
        {151, "AltreLeq < 0", 151},
        {152, "kv < 0", 152},
        {160, "leq principale<0", 160},
        {161, "Pressione-h/10<=0", 161},
        {162, "Pressione<=0", 162},
        {163, "Portata complessiva<0", 163},
        {164, "Ulteriori portate<0", 164},
        {255, "Dp imposto insufficiente", 255},
        {1101, " Se Tc=\"E\" o \"F\" ===> Valv= 1 o 2 o 5 o 6", 303},
        {1102, " Se Tc=\"A\",\"B\",\"C\",\"D\",\"G\",\"H\",\"I\" ===> Valv= 1 .. 4 ", 304},
        {1103, " Quando Tc=G (Nessun collettore) al max. 2 derivazioni", 305},
        {1104, " Se Temp. mandata < 35 °C ===> tutti i corpi scaldanti = FanCoil", 306},
        {1105,
         " Per il collettore complanare [Tc=\"A\",\"H\",\"B\",\"I\"] non vale [VA=O "
         "orizzontale]",
         301},
        {1106, " Nel caso di una sola derivazione impostare Tc=G", 300},
        {1107, " Nel caso di nessun collettore ValNodo=0", 307},
        {1108, " Usare collettore da 1\" tipo B o I per derivazioni DI>=16", 308},
        {1109, " Usare collettore tipo E o F per derivazioni DI>=16", 309},
        {1110, " Se Tc=(\"A\",\"H\",\"B\",\"I\") e VA=\"B\" =====> max. 10 derivazioni", 311},
        {1200, " Collettore insufficiente; portata>limite : sdoppiare o Dec(IT)", 312},
        {1400, " TC not in [C..G]", 314},
        {1401, " TC in [E,F] e VA<>O", 302},
        {1402, " TC in [C..F] e TotAnelli=1; usare TC=G", 315},
        {1403, " TC=G e TotAnelli>1; usare TC=[C..F]", 316},
        {1450, " Dpi deve essere compreso in (300..7000) mm c.a.", 106},
        {1451, " Dpi deve essere compreso in (300..15000) mm c.a.", 107},
        {1460, " Salto termico DT deve essere > 0", 317},
        {20000, " Errore nelle derivazioni", 213},
        // Emitter missing: branch 1..11 of a manifold, emitter 1..7 of ring 1..9.
        {10001, "il corpo scaldante CS non esiste in archivio", 310},
        {10011, "il corpo scaldante CS non esiste in archivio", 310},
        {10101, "il corpo scaldante CS non esiste in archivio", 310},
        {10305, "il corpo scaldante CS non esiste in archivio", 310},
        {10907, "il corpo scaldante CS non esiste in archivio", 310},
        // No row: empty message, the code shown as it is.
        {0, "", 0},
        {98, "", 98},
        {99, "", 99},
        {101, "", 101},
        {180, "", 180},
        {253, "", 253},
        {254, "", 254},
        {310, "", 310},
        {10000, "", 10000},
        {10012, "", 10012},
        {10100, "", 10100},
        {10908, "", 10908},
        {20001, "", 20001},
    };
    for (const Caso& x : casi) {
        // The call takes the code by reference and overwrites it with the number to show, so it
        // gets a copy. The lookup further down must use x.codice again: for case 1101 the copy
        // already holds 303 by then.
        std::uint16_t codice = x.codice;
        EXPECT_EQ(TestoErroreCalcolo(codice), x.messaggio) << x.codice;
        EXPECT_EQ(codice, x.mostrato) << x.codice;
        // The lookup and the text must agree: a code is found exactly when its message is not
        // empty. A row with an empty message would break this.
        EXPECT_EQ(CercaErroreCalcolo(x.codice) != nullptr, *x.messaggio != '\0') << x.codice;
    }
    // Pins the table size, so a row added without a case here is noticed. The cases name 35 codes
    // with a message outside the emitter codes, which leaves two entries for the latter: they
    // cannot have one entry each.
    EXPECT_EQ(TabellaErroriCalcolo().size(), 37u);
}

// On page mode 3 a recorded first error takes precedence over the page's own code. This needs both
// the flag SegnalaErrori and a recorded letter; when either is missing, the page's own code
// decides, and 0 hides the panel.
TEST(ErroriCalcolo, ErrorPanelOfAnElementAndOfThePlant) {
    DatiImpianto senza;
    senza.TipoErrore = ' ';
    DatiImpianto tronco4; // the run of branch 4 failed first in a recalculation
    tronco4.TipoErrore = 'T';
    tronco4.NumeroErrore = "4";
    tronco4.SegnalaErrori = 1;
    // Copied from the record above so that the flag alone differs: a changed outcome on page 3 can
    // then come from nothing else.
    DatiImpianto nascosto = tronco4; // the same after a single-element calculation
    nascosto.SegnalaErrori = 0;
    DatiImpianto lungo = tronco4;
    lungo.TipoErrore = 'C';
    lungo.NumeroErrore = "12345678901";
    DatiImpianto nuovo; // a zeroed record: no letter recorded
    nuovo.SegnalaErrori = 1;

    const std::string dpi = "| Dpi deve essere compreso in (300..7000) mm c.a.";
    struct Caso {
        std::int16_t codice;
        std::int16_t modo;
        const DatiImpianto* impianto;
        bool visibile;
        const char* didascalia;
        // The hint starts with a bar even when there is no message, and also when the panel is
        // hidden, so an empty hint is "|" and not an empty string.
        std::string suggerimento;
        // Defaulted to technical units, so that just the rows testing SI have to name it.
        std::uint8_t sistema = 0; // 1: SI units
    };
    // The SI limits are rounded inwards: 300 mm c.a. × 9.80665 / 1000 = 2.942 kPa becomes 2.95,
    // and 7000 gives 68.647, cut to 68.64. A value typed at a displayed limit therefore still lies
    // inside the range in mm. Rounding to nearest would show 2.94 and 68.65, both just outside.
    const Caso casi[] = {
        {1450, 0, &senza, true, " E : 106", dpi},
        // The Dpi range in the unit the field shows: kPa in SI, within the calculation's range.
        {1450, 0, &senza, true, " E : 106", "| Dpi deve essere compreso in (2.95..68.64) kPa", 1},
        {1451, 1, &senza, true, " E : 107", "| Dpi deve essere compreso in (2.95..147.09) kPa", 1},
        {1451, 1, &senza, true, " E : 107", "| Dpi deve essere compreso in (300..15000) mm c.a."},
        {10305, 1, &senza, true, " E : 310", "|il corpo scaldante CS non esiste in archivio", 1},
        {10305, 1, &senza, true, " E : 310", "|il corpo scaldante CS non esiste in archivio"},
        {99, 2, &senza, true, " E : 99", "|"},
        {0, 0, &senza, false, "", "|"},
        {0, 3, &senza, false, "", "|"},
        {-5, 2, &senza, true, " E : -5", "|"},
        // The generator page shows the recorded first error while its flag is set.
        {0, 3, &tronco4, true, " E : T4", "|"},
        {181, 3, &tronco4, true, " E : T4", "|"},
        {0, 3, &nascosto, false, "", "|"},
        {163, 3, &nascosto, true, " E : 163", "|Portata complessiva<0"},
        // Other pages show their own code only.
        {0, 0, &tronco4, false, "", "|"},
        {150, 2, &tronco4, true, " E : 150", "|portata tronco<=0"},
        // " E : " + "C" + "12345678901" cut to 15 characters.
        {0, 3, &lungo, true, " E : C123456789", "|"},
        {0, 3, &nuovo, false, "", "|"},
    };
    for (const Caso& x : casi) {
        SCOPED_TRACE(std::to_string(x.codice) + " modo " + std::to_string(x.modo) + " sistema " +
                     std::to_string(x.sistema));
        const PannelloErrore p = PannelloErroreCalcolo(x.codice, x.modo, *x.impianto, x.sistema);
        EXPECT_EQ(p.Visibile, x.visibile);
        EXPECT_EQ(p.Didascalia, x.didascalia);
        EXPECT_EQ(p.Suggerimento, x.suggerimento);
    }
}

TEST(ErroriCalcolo, EmitterPanelTexts) {
    TempDir dir;
    // Writes the records back to back with no header, so a record's position in the file is its
    // number in the emitter code: the second one in the .ELE file is E002.
    auto scrivi = [&](const char* file, std::vector<RecCorpoCS> record) {
        std::vector<std::uint8_t> bytes;
        for (const RecCorpoCS& r : record) {
            const auto b = r.ToBytes().vector();
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        platform::WriteFileAtomic(dir / file, bytes);
    };
    // The repeated blanks in the description are deliberate, as the text must come out with single
    // ones. The rated values also test the formatting: Qn is shown with one decimal and the
    // exponent with two, so 1.3 reads "1.30".
    RecCorpoCS elemento;
    elemento.Descrizione = "Radiatore  in   ghisa";
    elemento.Qn = 120.5;
    elemento.Esponente = 1.3;
    RecCorpoCS piastra;
    piastra.Descrizione = "Piastra doppia";
    piastra.Qn = 1500;
    piastra.Esponente = 1.33;
    RecCorpoCS ventil;
    ventil.Descrizione = "Ventilconvettore";
    ventil.Qn = 2500;
    // A fan coil shows its cooling output in place of the exponent, hence Qf is set here and
    // Esponente is not.
    ventil.Qf = 1800;
    scrivi("CORPISCA.ELE", {elemento, elemento});
    // One panel and one fan coil, against two sectional radiators, make P002, v009 and E003
    // numbers past the end of their files.
    scrivi("CORPISCA.PIA", {piastra});
    scrivi("CORPISCA.VEN", {ventil});
    TC_CORPO_CS archivio(dir.path());

    // Runs of blanks become one; description and rated data are split by a carriage return.
    TestiCorpoScaldante t = DescriviCorpoScaldante(archivio, "e002", 1, false, 'A');
    EXPECT_EQ(t.Testo, "Radiatore in ghisa\rQn (W) = 120.5 ; n = 1.30");
    // The lower-case letter of "e002" still finds the record, and the code comes back in upper
    // case.
    EXPECT_EQ(t.Codice, "E002");
    EXPECT_EQ(t.CodiceValvola, "1");
    EXPECT_EQ(t.DescrizioneValvola, DescrizioneCodice(1200));

    t = DescriviCorpoScaldante(archivio, "P001", 6, false, 'F');
    EXPECT_EQ(t.Testo, "Piastra doppia\rQn (W) = 1500.0 ; n = 1.33");
    EXPECT_EQ(t.DescrizioneValvola, DescrizioneCodice(1205));

    t = DescriviCorpoScaldante(archivio, "V001", 40, false, 'B');
    EXPECT_EQ(t.Testo, "Ventilconvettore\rQn (W) = 2500.0 ; Pot. frigor. (W) = 1800");
    EXPECT_EQ(t.CodiceValvola, "40");
    EXPECT_EQ(t.DescrizioneValvola, DescrizioneCodice(1213));

    // Codes that name no record; the code keeps its upper-cased letter.
    for (const char* codice : {"E999", "E003", "P002", "X001", "v009"}) {
        t = DescriviCorpoScaldante(archivio, codice, 1, false, 'A');
        EXPECT_EQ(t.Testo, "Nuovo da costruire") << codice;
        EXPECT_EQ(t.Codice[0], std::toupper(codice[0])) << codice;
    }
    EXPECT_EQ(DescriviCorpoScaldante(archivio, "", 1, false, 'A').Testo, "Nuovo da costruire");
    // Only the first four characters count: "E0015" is E001.
    t = DescriviCorpoScaldante(archivio, "E0015", 1, false, 'A');
    EXPECT_EQ(t.Codice, "E001");
    EXPECT_EQ(t.Testo, "Radiatore in ghisa\rQn (W) = 120.5 ; n = 1.30");

    // Valve texts by manifold kind; 0 = none.
    struct Valvola {
        bool anelli;
        char tipo;
        std::uint8_t codice;
        std::int32_t testo;
    };
    // The same valve code can have a text on one kind of manifold and none on another: 50 gives
    // 1214 on F but nothing on A, and 1 gives 1200 on C without rings but nothing with them. The
    // texts of valves 1 to 9 are numbered 1199 plus the code, so 6 gives 1205; 40 and 50 break
    // that pattern with 1213 and 1214.
    const Valvola valvole[] = {
        {true, 'C', 7, 1206},  {true, 'C', 8, 1207},  {true, 'G', 9, 1208},
        {true, 'C', 1, 0},     {false, 'A', 1, 1200}, {false, 'B', 2, 1201},
        {false, 'C', 3, 1202}, {false, 'G', 4, 1203}, {false, 'I', 40, 1213},
        {false, 'A', 5, 0},    {false, 'A', 50, 0},   {false, 'E', 1, 1200},
        {false, 'E', 2, 1201}, {false, 'F', 5, 1204}, {false, 'F', 50, 1214},
        {false, 'E', 6, 1205}, {false, 'E', 3, 0},    {false, 'F', 40, 0},
    };
    for (const Valvola& v : valvole) {
        SCOPED_TRACE(std::string(1, v.tipo) + " " + std::to_string(v.codice));
        // The emitter stays E001 throughout, so differences in the valve text come from the ring
        // flag, manifold type and valve code alone.
        t = DescriviCorpoScaldante(archivio, "E001", v.codice, v.anelli, v.tipo);
        EXPECT_EQ(t.DescrizioneValvola, v.testo ? DescrizioneCodice(v.testo) : "");
        // The valve code is returned even where it has no description for that manifold.
        EXPECT_EQ(t.CodiceValvola, std::to_string(v.codice));
    }
    // The valve code text holds at most two characters.
    EXPECT_EQ(DescriviCorpoScaldante(archivio, "E001", 255, false, 'A').CodiceValvola, "25");
}
