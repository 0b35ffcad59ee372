/*
 * Checks the record image and the six archive files that TC_ALTROMAT reads and writes, against
 * bytes laid out by hand. The builders below fill one image for each kind of record, and Unisci
 * joins images into a file. The fixture puts those files in a temporary tree, where a code such as
 * "TU05" selects the archive by its letters and the record by its number. Tests without the
 * fixture need no files. In the others, messages collect in a shared list that PrendiAvvisi hands
 * over and empties, so each check of it covers what was raised since the previous one.
 */
#include "model/AltroMat.h"

#include "AlberoLavoro.h"
#include "model/Avvisi.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The messages up to their reason: the fixed text the user sees first.
std::vector<std::string> Testate(std::vector<std::string> avvisi) {
    // A message without a colon is kept whole, since find then gives npos and substr takes
    // everything.
    for (std::string& a : avvisi) a = a.substr(0, a.find(':'));
    return avvisi;
}

using Bytes = std::vector<std::uint8_t>;
using V = std::vector<std::string>;

// A record image filled with marks, so bytes no field covers show whether they survive.
Bytes Segnato() {
    // The marks run from 0xB0 to 0xB4 and are never zero, so a stray write of zeros shows up as
    // well as a stray value.
    Bytes b(RecAltroMat::Size);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(0xB0 + i % 5);
    return b;
}

// A pipe image: 152 holds the inner diameter, 160 a short text and 184 the mass. PutStr writes
// only the length byte and the characters, so the rest of each text field keeps its marks and a
// reader that ignores the length would return them.
Bytes Tubo(const std::string& descrizione, std::uint8_t materiale, double di,
           const std::string& designazione, double massa) {
    Bytes b = Segnato();
    PutStr(b, 0, descrizione);
    PutF64(b, 128, 0.25); // time
    PutF64(b, 136, 5.70); // price
    PutU8(b, 145, materiale);
    PutF64(b, 152, di);
    PutStr(b, 160, designazione);
    PutF64(b, 184, massa);
    return b;
}

// An insulation image has the pipe's layout up to 160, but 152 means the outer diameter and 160
// the thickness and conductivity text. The bytes at 184 stay marked, as this kind has no mass
// here.
Bytes Isolamento(const std::string& descrizione, std::uint8_t materiale, double de,
                 const std::string& testo) {
    Bytes b = Segnato();
    PutStr(b, 0, descrizione);
    PutF64(b, 128, 0.09);
    PutF64(b, 136, 2.90);
    PutU8(b, 145, materiale);
    PutF64(b, 152, de);
    PutStr(b, 160, testo);
    return b;
}

// In a boiler image the bytes from 160 hold a real number where pipes hold text, so the meaning of
// an offset depends on the archive the record came from. The value at 168 is a whole number of
// tenths.
Bytes Caldaia(const std::string& descrizione, double pn) {
    Bytes b = Segnato();
    PutStr(b, 0, descrizione);
    PutF64(b, 128, 6.0);
    PutF64(b, 136, 1850.0);
    PutF64(b, 152, 3.0); // water
    PutF64(b, 160, pn);  // rated power
    PutU16(b, 168, 138); // 13.8 l/min
    PutF64(b, 176, 3.5); // equivalent length
    return b;
}

// A pump uses the boiler's offsets and types with other meanings. Only the description and the
// flow vary between the pumps, so a test that must tell one pump from another has to look at one
// of those two.
Bytes Pompa(const std::string& descrizione, double portata) {
    Bytes b = Segnato();
    PutStr(b, 0, descrizione);
    PutF64(b, 128, 1.5);
    PutF64(b, 136, 310.0);
    PutF64(b, 152, portata);
    PutF64(b, 160, 6.0); // head
    PutU16(b, 168, 230); // voltage
    PutF64(b, 176, 0.06);
    return b;
}

// A record with nothing but description, time and price; everything from 144 on stays marked.
Bytes Semplice(const std::string& descrizione) {
    Bytes b = Segnato();
    PutStr(b, 0, descrizione);
    PutF64(b, 128, 2.0);
    PutF64(b, 136, 90.0);
    return b;
}

// The records follow each other with no header or separator, so record n, counted from 1, starts
// at byte (n - 1) * RecAltroMat::Size.
Bytes Unisci(const std::vector<Bytes>& records) {
    Bytes file;
    for (const Bytes& r : records) file.insert(file.end(), r.begin(), r.end());
    return file;
}

// The archives are written in SetUp, after altri has been built with their directory. Record
// numbers in the tests depend on the order of the records here, so adding or moving one changes
// which code finds it.
class AltroMatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops messages left by an earlier test, which would otherwise be counted in this one.
        PrendiAvvisi();
        std::vector<Bytes> tubi;
        // Four filler pipes with inner diameters 8, 10, 12 and 14 put "Rame 12x1" at number 5 and
        // the steel pipe at number 6.
        for (int n = 1; n <= 4; ++n)
            tubi.push_back(Tubo("Tubo " + std::to_string(n), 0, 6.0 + 2 * n, "", 0.2));
        tubi.push_back(Tubo("Rame 12x1", 0, 10.0, "12x1", 0.309));
        tubi.push_back(Tubo("nero 1/2\"", 1, 16.0, "1/2\"", 1.22));
        albero.ScriviBytes("Archivi/ALTRIMAT.TU", Unisci(tubi));
        albero.ScriviBytes("Archivi/ALTRIMAT.IS",
                           Unisci({Isolamento("Guaina", 1, 22.0, "9-0.04"),
                                   Isolamento("Coppella", 0, 108.0, "60-0.04")}));
        albero.ScriviBytes("Archivi/ALTRIMAT.CA", Unisci({Caldaia("Caldaia murale", 24000.0)}));
        albero.ScriviBytes("Archivi/ALTRIMAT.PO",
                           Unisci({Pompa("Circolatore 25-40", 2.0), Pompa("Circolatore 25-60", 3.0),
                                   Pompa("Circolatore 32-60", 4.0)}));
        albero.ScriviBytes("Archivi/ALTRIMAT.OP", Unisci({Semplice("Prova di tenuta")}));
        // The file exists but holds no record: VA001 can't be read, yet it can be saved as the
        // first one.
        albero.ScriviBytes("Archivi/ALTRIMAT.VA", Bytes());
    }
    Bytes Leggi(const std::string& nome) const { return albero.LeggiBytes("Archivi/" + nome); }

    // Must stay declared before altri, whose initializer takes its path from the tree.
    AlberoLavoro albero;
    TC_ALTROMAT altri{albero / "Archivi/"};
};

} // namespace

TEST(RecAltroMat, EachArchivesFieldsAreReadAtTheirOffsets) {
    const RecAltroMat tubo =
        RecAltroMat::FromBytes(platform::Bytes(Tubo("Rame 12x1", 0, 10.0, "12x1", 0.309)));
    EXPECT_EQ(tubo.Descrizione(), "Rame 12x1");
    EXPECT_EQ(tubo.Tempo(), 0.25);
    EXPECT_EQ(tubo.Prezzo(), 5.70);
    EXPECT_EQ(tubo.Materiale(), 0);
    EXPECT_EQ(tubo.DiametroInterno(), 10.0);
    EXPECT_EQ(tubo.Designazione(), "12x1");
    EXPECT_EQ(tubo.Massa(), 0.309);

    const RecAltroMat iso =
        RecAltroMat::FromBytes(platform::Bytes(Isolamento("Guaina", 1, 22.0, "9-0.04")));
    EXPECT_EQ(iso.Materiale(), 1);
    EXPECT_EQ(iso.DiametroEsterno(), 22.0);
    EXPECT_EQ(iso.SpessoreConducibilita(), "9-0.04");

    const RecAltroMat ca = RecAltroMat::FromBytes(platform::Bytes(Caldaia("Caldaia", 24000.0)));
    EXPECT_EQ(ca.Acqua(), 3.0);
    EXPECT_EQ(ca.PotenzaNominale(), 24000.0);
    EXPECT_EQ(ca.ProduzioneACS(), 138);
    EXPECT_EQ(ca.LeqGeneratore(), 3.5);

    const RecAltroMat po = RecAltroMat::FromBytes(platform::Bytes(Pompa("Pompa", 2.0)));
    EXPECT_EQ(po.Portata(), 2.0);
    EXPECT_EQ(po.Prevalenza(), 6.0);
    EXPECT_EQ(po.Tensione(), 230);
    EXPECT_EQ(po.PotenzaAssorbita(), 0.06);

    // The mass at 184 takes the eight bytes up to 191, so an image of 191 bytes lacks its last one
    // and is refused.
    EXPECT_THROW(RecAltroMat::FromBytes(platform::Bytes(Bytes(191))), std::invalid_argument);
}

TEST(RecAltroMat, SettersWriteOnlyTheirBytes) {
    // Each setter over a marked image: the expected image is the marked one with the field
    // written by hand.
    struct Caso {
        const char* nome;
        void (*scrivi)(RecAltroMat&);
        // Applied to a second marked image, which the setter's result must equal byte for byte.
        // "Guaina" may change seven bytes, the length and six characters, and the marks after it
        // must survive.
        void (*atteso)(Bytes&);
    };
    const Caso casi[] = {
        {"descrizione", [](RecAltroMat& r) { r.SetDescrizione("Guaina"); },
         [](Bytes& b) { PutStr(b, 0, "Guaina"); }},
        {"tempo", [](RecAltroMat& r) { r.SetTempo(1.5); }, [](Bytes& b) { PutF64(b, 128, 1.5); }},
        {"prezzo", [](RecAltroMat& r) { r.SetPrezzo(9.9); }, [](Bytes& b) { PutF64(b, 136, 9.9); }},
        {"materiale", [](RecAltroMat& r) { r.SetMateriale(3); },
         [](Bytes& b) { PutU8(b, 145, 3); }},
        {"152", [](RecAltroMat& r) { r.SetPortata(2.5); }, [](Bytes& b) { PutF64(b, 152, 2.5); }},
        {"160 reale", [](RecAltroMat& r) { r.SetPotenzaNominale(35000); },
         [](Bytes& b) { PutF64(b, 160, 35000); }},
        {"160 testo", [](RecAltroMat& r) { r.SetDesignazione("22x1.5"); },
         [](Bytes& b) { PutStr(b, 160, "22x1.5"); }},
        {"168", [](RecAltroMat& r) { r.SetTensione(400); }, [](Bytes& b) { PutU16(b, 168, 400); }},
        {"176", [](RecAltroMat& r) { r.SetLeqGeneratore(4.0); },
         [](Bytes& b) { PutF64(b, 176, 4.0); }},
        {"184", [](RecAltroMat& r) { r.SetMassa(0.5); }, [](Bytes& b) { PutF64(b, 184, 0.5); }},
    };
    for (const Caso& c : casi) {
        // Each case starts from a fresh image, so that one setter's bytes can't hide what another
        // writes.
        RecAltroMat r = RecAltroMat::FromBytes(platform::Bytes(Segnato()));
        c.scrivi(r);
        Bytes atteso = Segnato();
        c.atteso(atteso);
        EXPECT_EQ(r.ToBytes().vector(), atteso) << c.nome;
    }

    // The 7-character text does not spill into the field at 168.
    RecAltroMat r;
    r.SetSpessoreConducibilita("13-0.040 W/mK");
    // The length byte at 160 and seven characters fill 160 to 167. The 13 characters given are
    // therefore cut to "13-0.04", and the number at 168 stays zero.
    EXPECT_EQ(r.Image.U8(160), 7);
    EXPECT_EQ(r.SpessoreConducibilita(), "13-0.04");
    EXPECT_EQ(r.ProduzioneACS(), 0);
}

TEST(AltroMatCodice, TakesTheArchiveFromTheLettersAndTheNumberFromCharactersThreeToFive) {
    struct Caso {
        const char* codice;
        int tipo;
        std::int64_t numero;
    };
    // Archive and number are found independently: "XX001" names no archive (-1) but still gives 1.
    // A missing or unreadable number gives 0, which is no record's number. In "TU0051" characters
    // three to five are "005", so the sixth is ignored and the result is 5.
    const Caso casi[] = {
        {"TU05", 0, 5},   {"TU005", 0, 5}, {"TU5", 0, 5},    {"IS43", 1, 43},  {"CA001", 2, 1},
        {"ca001", 2, 1},  {"PO003", 3, 3}, {"OP1", 4, 1},    {"VA012", 5, 12}, {"TU0", 0, 0},
        {"TU", 0, 0},     {"TUx", 0, 0},   {"XX001", -1, 1}, {"T", -1, 0},     {"", -1, 0},
        {"TU0051", 0, 5}, {"int.", -1, 0}, // the code of a boiler's built-in pump names no archive
    };
    for (const Caso& c : casi) {
        const TC_ALTROMAT::Codice r = TC_ALTROMAT::AnalizzaCodice(c.codice);
        EXPECT_EQ(r.Tipo, c.tipo) << c.codice;
        EXPECT_EQ(r.Numero, c.numero) << c.codice;
    }
}

TEST_F(AltroMatTest, TheThreeSpellingsOfANumberReadTheSameRecord) {
    for (const char* codice : {"TU05", "TU005", "TU5", "tu5"}) {
        ASSERT_TRUE(altri.Leggi(codice)) << codice;
        EXPECT_EQ(altri.Record.Descrizione(), "Rame 12x1") << codice;
    }
    EXPECT_TRUE(PrendiAvvisi().empty());
}

// The flow of 4.0 proves that PO003 reached the third pump; the head is 6.0 in all three pumps, so
// it checks only the field.
TEST_F(AltroMatTest, GettersReadBoilerAndPumpFields) {
    EXPECT_EQ(altri.PotenzaNominale("CA001"), 24000.0);
    EXPECT_EQ(altri.AcquaCaldaia("ca001"), 3.0);
    EXPECT_EQ(altri.LeqGeneratore("CA001"), 3.5);
    EXPECT_EQ(altri.PortataPompa("PO003"), 4.0);
    EXPECT_EQ(altri.PrevalenzaPompa("PO002"), 6.0);
    EXPECT_EQ(altri.Descrizione("OP001"), "Prova di tenuta");
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST_F(AltroMatTest, ACodeThatNamesNoRecordGivesTheMessageAndNoEarlierData) {
    for (const char* codice : {"CA0", "CA", "CA002", "XX001", "int.", "", "VA001"}) {
        // A good record is loaded first, so the zeroed record expected below shows that a failed
        // read clears the old data. The codes cover number zero, no number, one past the end,
        // unknown letters, an empty code and an empty archive.
        ASSERT_TRUE(altri.Leggi("CA001"));
        EXPECT_FALSE(altri.Leggi(codice)) << codice;
        EXPECT_EQ(Testate(PrendiAvvisi()), V{"Errore interno LEGGI ALTRIMAT"}) << codice;
        EXPECT_EQ(altri.Record.ToBytes().vector(), Bytes(RecAltroMat::Size, 0)) << codice;

        ASSERT_TRUE(altri.Leggi("CA001"));
        // With the boiler loaded again, a getter that ignored the failed read would return 24000
        // here.
        EXPECT_EQ(altri.PotenzaNominale(codice), 0.0) << codice;
        EXPECT_EQ(altri.Descrizione(codice), "") << codice;
        // One message for each of the two getter calls.
        EXPECT_EQ(PrendiAvvisi().size(), 2u) << codice;
    }
}

// Esiste answers without a message and without touching the current record.
TEST_F(AltroMatTest, EsisteTellsCodesThatNameARecord) {
    // Loaded so that the last check can tell whether any Esiste call replaced the current record.
    ASSERT_TRUE(altri.Leggi("PO002"));
    for (const char* codice : {"CA001", "ca1", "PO003", "TU06"})
        EXPECT_TRUE(altri.Esiste(codice)) << codice;
    for (const char* codice : {"CA0", "CA", "CA002", "XX001", "int.", "", "VA001", "PO004"})
        EXPECT_FALSE(altri.Esiste(codice)) << codice;
    // A missing archive is answered with false here, whereas Leggi raises IoError for it.
    std::filesystem::remove(albero / "Archivi/ALTRIMAT.OP");
    EXPECT_FALSE(altri.Esiste("OP001"));
    EXPECT_TRUE(PrendiAvvisi().empty());
    EXPECT_EQ(altri.Record.Descrizione(), "Circolatore 25-60");
}

TEST_F(AltroMatTest, DescrizioneEstesaBuildsTheBillTextWithTimeAndPrice) {
    struct Caso {
        const char* codice;
        int massimo;
        const char* testo;
        double tempo;
        double prezzo;
    };
    // A pipe's text is "T", the TestoTubo text for its material, a space and the description. In
    // the insulation text the diameter is padded to four characters, giving "  22" and " 108". The
    // limit cuts the text only: 12 leaves "Tubo di rame" and 0 leaves nothing, while time and
    // price are still set.
    const Caso casi[] = {
        {"TU05", 100, "Tubo di rame Rame 12x1", 0.25, 5.70},
        {"TU006", 100, "Tubo di acciaio nero 1/2\"", 0.25, 5.70},
        {"IS01", 100, "Guaina per tubo di acciaio (de=  22) ; (spess.-cond.: 9-0.04)", 0.09, 2.90},
        {"IS02", 100, "Coppella per tubo di rame (de= 108) ; (spess.-cond.: 60-0.04)", 0.09, 2.90},
        {"CA001", 100, "Caldaia murale", 6.0, 1850.0},
        {"OP1", 100, "Prova di tenuta", 2.0, 90.0},
        {"TU05", 12, "Tubo di rame", 0.25, 5.70},
        {"IS01", 0, "", 0.09, 2.90},
        // The letter picks the text as the code spells it: a lower-case code is a plain one.
        {"is01", 100, "Guaina", 0.09, 2.90},
    };
    for (const Caso& c : casi) {
        // The starting values match no expected result, so an output the call left alone would
        // fail.
        std::string testo = "vecchio";
        double tempo = -1, prezzo = -1;
        altri.DescrizioneEstesa(c.codice, testo, tempo, prezzo, c.massimo);
        EXPECT_EQ(testo, c.testo) << c.codice;
        EXPECT_EQ(tempo, c.tempo) << c.codice;
        EXPECT_EQ(prezzo, c.prezzo) << c.codice;
    }
    EXPECT_TRUE(PrendiAvvisi().empty());

    // An unknown material gives no pipe text; a code that names no record gives nothing.
    altri.Record = RecAltroMat::FromBytes(platform::Bytes(Tubo("Tubo X", 9, 10.0, "", 0)));
    ASSERT_TRUE(altri.Salva("TU1"));
    std::string testo = "vecchio";
    double tempo = -1, prezzo = -1;
    altri.DescrizioneEstesa("TU1", testo, tempo, prezzo, 100);
    // TestoTubo is empty for material 9, so only the "T", the space and the description remain.
    EXPECT_EQ(testo, "T Tubo X");
    // The archive holds six pipes, so 7 is one past the end; the outputs are cleared rather than
    // left from TU1.
    altri.DescrizioneEstesa("TU7", testo, tempo, prezzo, 100);
    EXPECT_EQ(testo, "");
    EXPECT_EQ(tempo, 0.0);
    EXPECT_EQ(prezzo, 0.0);
    EXPECT_EQ(Testate(PrendiAvvisi()), V{"Errore interno LEGGI ALTRIMAT"});
}

// Salva stores the current Record under the code. A number within the archive overwrites, the
// number just after the last appends, and any other is refused with a message.
TEST_F(AltroMatTest, SalvaWritesOverARecordOrAppendsOneAndRefusesTheRest) {
    const Bytes prima = Leggi("ALTRIMAT.PO");
    altri.Record = RecAltroMat::FromBytes(platform::Bytes(Pompa("Nuova", 9.0)));
    const Bytes nuovo = altri.Record.Image.vector();

    ASSERT_TRUE(altri.Salva("PO02"));
    Bytes atteso = prima;
    // PO02 is the second record, so exactly the bytes from Size to 2 * Size change.
    std::copy(nuovo.begin(), nuovo.end(), atteso.begin() + RecAltroMat::Size);
    EXPECT_EQ(Leggi("ALTRIMAT.PO"), atteso);
    // The file has three pumps, so number 4 is the next free one and the file grows by one record.
    ASSERT_TRUE(altri.Salva("PO4"));
    atteso.insert(atteso.end(), nuovo.begin(), nuovo.end());
    EXPECT_EQ(Leggi("ALTRIMAT.PO"), atteso);
    ASSERT_TRUE(altri.Salva("VA001")); // the first record of an empty archive
    EXPECT_EQ(Leggi("ALTRIMAT.VA"), nuovo);
    EXPECT_TRUE(PrendiAvvisi().empty());

    // With four pumps now in the file, 5 would append but 6 would leave a gap.
    for (const char* codice : {"PO006", "PO0", "XX001"}) {
        EXPECT_FALSE(altri.Salva(codice)) << codice;
        EXPECT_EQ(Testate(PrendiAvvisi()), V{"Errore interno SALVA ALTRIMAT"}) << codice;
    }
    // The refused saves must leave the file exactly as it was.
    EXPECT_EQ(Leggi("ALTRIMAT.PO"), atteso);
}

TEST_F(AltroMatTest, CaricaArchivioReadsEveryRecordAndMissingFilesRaise) {
    altri.CaricaArchivio(0);
    ASSERT_EQ(altri.Lista.size(), 6u);
    // Lista counts from 0, so index 4 is the record that the code TU005 names.
    EXPECT_EQ(altri.Lista[4].Descrizione(), "Rame 12x1");
    // Loading the empty archive must also discard the six pipes loaded before it.
    altri.CaricaArchivio(5);
    EXPECT_TRUE(altri.Lista.empty());
    EXPECT_THROW(altri.CaricaArchivio(6), std::out_of_range);

    // A missing file is raised as an exception, unlike a wrong code, which gives a message and a
    // result of false.
    std::filesystem::remove(albero / "Archivi/ALTRIMAT.CA");
    EXPECT_THROW(altri.CaricaArchivio(2), platform::IoError);
    EXPECT_THROW(altri.Leggi("CA001"), platform::IoError);
    EXPECT_THROW(altri.Salva("CA001"), platform::IoError);
    // The failed save must not create the archive.
    EXPECT_FALSE(albero.Esiste("Archivi/ALTRIMAT.CA"));
}

TEST(AltroMatTesti, MaterialNamesPipeTextsAndKinds) {
    const std::pair<int, const char*> nomi[] = {
        {0, "RAME"}, {1, "ACCIAIO"}, {2, "POLIETILENE"}, {3, "MULTISTRATO"}, {4, ""}, {-1, ""}};
    for (const auto& [m, nome] : nomi) EXPECT_EQ(TC_ALTROMAT::NomeMateriale(m), nome) << m;
    // The texts lack their first letter, because DescrizioneEstesa puts the letter in front.
    const std::pair<int, const char*> tubi[] = {{0, "ubo di rame"},
                                                {1, "ubo di acciaio"},
                                                {2, "ubo di polietilene"},
                                                {3, "ubo multistrato"},
                                                {4, ""}};
    for (const auto& [m, testo] : tubi) EXPECT_EQ(TestoTubo(m), testo) << m;
    // Numbers outside 0 to 5 fall back to archive 0, the pipes.
    const std::pair<int, int> tipi[] = {{0, 0}, {1, 1}, {5, 5}, {6, 0}, {7, 0}, {-1, 0}};
    for (const auto& [n, tipo] : tipi) EXPECT_EQ(TC_ALTROMAT::TipoArchivio(n), tipo) << n;
    EXPECT_EQ(TC_ALTROMAT::TipoMateriale(2), 2);
}

TEST_F(AltroMatTest, TheListingHasTheSixArchivesWithTheirColumnsAndRows) {
    const std::vector<ElencoArchivio> elenco = altri.ElencoArchivi();
    ASSERT_EQ(elenco.size(), 6u);
    const V titoli{"ARCHIVIO TUBI",  "ARCHIVIO ISOLAMENTI", "ARCHIVIO CALDAIE",
                   "ARCHIVIO POMPE", "ARCHIVIO OPERE",      "ARCHIVIO VARI"};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(elenco[i].Titolo, titoli[i]);

    // Time and price are the last two of the seven columns in every archive; an unused column
    // keeps an empty heading, so the positions stay the same.
    const std::string t = "tempi (ore)", p = "prezzo (€)";
    EXPECT_EQ(elenco[0].TitoliColonne, (V{"f-Diam.", "", "di (mm)", "massa (kg)", "", t, p}));
    EXPECT_EQ(elenco[1].TitoliColonne, (V{"Spess-Cond.", "", "de (mm)", "", "", t, p}));
    EXPECT_EQ(elenco[2].TitoliColonne, (V{"Pn (W)", "acqua (l)", "ACS (l/min.)", "", "", t, p}));
    EXPECT_EQ(elenco[3].TitoliColonne,
              (V{"portata (l/h)", "prev. (m c.a.)", "alim. (V)", "pot. (kW)", "", t, p}));
    EXPECT_EQ(elenco[4].TitoliColonne, (V{"", "", "", "", "", t, p}));
    EXPECT_EQ(elenco[5].TitoliColonne, elenco[4].TitoliColonne);

    ASSERT_EQ(elenco[0].Righe.size(), 6u);
    EXPECT_EQ(elenco[0].Righe[4].Codice, "TU005");
    EXPECT_EQ(elenco[0].Righe[4].Descrizione, "Rame 12x1");
    // Values are padded to a fixed width for each column, and the spaces count in the comparison.
    // The mass 0.309 is shown with one decimal as "    0.3".
    EXPECT_EQ(elenco[0].Righe[4].Valori,
              (V{"12x1", "", " 10.0", "    0.3", "", "   0.25", "        5.70"}));
    EXPECT_EQ(elenco[1].Righe[0].Codice, "IS001");
    EXPECT_EQ(elenco[1].Righe[0].Valori,
              (V{"9-0.04", "", " 22.0", "", "", "   0.09", "        2.90"}));
    // The stored 138 tenths are shown as 13.8.
    EXPECT_EQ(elenco[2].Righe[0].Valori,
              (V{" 24000", "     3", "    13.8", "", "", "   6.00", "     1850.00"}));
    EXPECT_EQ(elenco[3].Righe[2].Codice, "PO003");
    EXPECT_EQ(elenco[3].Righe[2].Valori,
              (V{"   4.0", "   6.0", " 230", "  0.06", "", "   1.50", "      310.00"}));
    EXPECT_EQ(elenco[4].Righe[0].Valori, (V{"", "", "", "", "", "   2.00", "       90.00"}));
    // An empty archive still has its title and headings, with no rows.
    EXPECT_TRUE(elenco[5].Righe.empty());
}
