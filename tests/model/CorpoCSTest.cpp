/*
 * Checks the emitter archives at three levels: the byte layout of a record, the split of a code
 * into kind and number, and the reads, writes and listings made through the archive object on
 * files in a temporary tree. Expected bytes are placed by hand at fixed offsets, so they don't
 * depend on the record's own writer. Test records derive their values from their number, which
 * shows at once which one a read returned. The code's letter picks the file and its number, from
 * 1, the position in it. Messages pile up until PrendiAvvisi takes them, so each check must
 * collect its own.
 */
#include "model/CorpoCS.h"

#include "AlberoLavoro.h"
#include "model/AltroMat.h"
#include "model/Avvisi.h"
#include "model/CorpoCSArchivi.h"
#include "model/Globali.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// The messages up to their reason: the fixed text the user sees first.
std::vector<std::string> Testate(std::vector<std::string> avvisi) {
    // A message without a colon stays whole, because find then returns npos and substr takes the
    // full text.
    for (std::string& a : avvisi) a = a.substr(0, a.find(':'));
    return avvisi;
}

using Bytes = std::vector<std::uint8_t>;

// A hand-made emitter record: every field at its offset, and the reserved bytes and the bytes
// after each text filled with marks that must survive.
Bytes RecordAMano(const std::string& descrizione, double qn, std::uint16_t spessore) {
    Bytes b(RecCorpoCS::Size, 0);
    // The marks run from A0 to A6 in a cycle of 7. As 7 doesn't divide 8, a field moved by 8 bytes
    // lands on different marks and the comparison fails.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(0xA0 + i % 7);
    PutStr(b, 0, descrizione);
    PutF64(b, 128, 0.33);  // water
    PutF64(b, 136, 0.10);  // time
    PutF64(b, 144, 11.20); // price
    PutStr(b, 152, "AL 500/80");
    PutF64(b, 168, qn);
    PutF64(b, 176, 1.33); // exponent
    PutF64(b, 184, 2.0);  // connection length
    PutU16(b, 194, spessore);
    PutF64(b, 200, 900.0); // cooling output
    PutF64(b, 208, 0.9);   // Kv
    return b;
}

// Record n of a test archive: its fields carry the number, so a read shows which one it got.
Bytes RecordNumerato(char lettera, int n) {
    // Output and thickness grow with the number: record 12 has 1200 W and 120 mm, record 3 has 300
    // W and 30 mm. The other fields are equal in all records, so they can't tell one from another.
    return RecordAMano(std::string(1, lettera) + " numero " + std::to_string(n), 100.0 * n,
                       static_cast<std::uint16_t>(10 * n));
}

// Joins the records without header or separator, numbered from 1, so record n starts at (n - 1) *
// Size.
Bytes File(char lettera, int records) {
    Bytes file;
    for (int n = 1; n <= records; ++n) {
        const Bytes r = RecordNumerato(lettera, n);
        file.insert(file.end(), r.begin(), r.end());
    }
    return file;
}

// Archives of 12 sectional radiators, 6 panel radiators and 2 fan coils.
class CorpoCSTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops messages left by an earlier test, since the tests here compare the exact list.
        PrendiAvvisi();
        ScriviArchivi(albero);
    }
    static void ScriviArchivi(const AlberoLavoro& a) {
        a.ScriviBytes("Archivi/CORPISCA.ELE", File('E', 12));
        a.ScriviBytes("Archivi/CORPISCA.PIA", File('P', 6));
        a.ScriviBytes("Archivi/CORPISCA.VEN", File('V', 2));
    }
    Bytes Leggi(const std::string& nome) const { return albero.LeggiBytes("Archivi/" + nome); }

    // Declared before corpi, whose constructor takes a path inside this tree.
    AlberoLavoro albero;
    TC_CORPO_CS corpi{albero / "Archivi/"};
};

} // namespace

TEST(RecCorpoCS, FieldsAreReadAtTheirOffsetsAndTheImageSurvivesAWrite) {
    const Bytes mano = RecordAMano("Radiatore in alluminio", 121.0, 80);
    const RecCorpoCS r = RecCorpoCS::FromBytes(platform::Bytes(mano));
    EXPECT_EQ(r.Descrizione, "Radiatore in alluminio");
    EXPECT_EQ(r.Acqua, 0.33);
    EXPECT_EQ(r.Tempo, 0.10);
    EXPECT_EQ(r.Prezzo, 11.20);
    EXPECT_EQ(r.Sigla, "AL 500/80");
    EXPECT_EQ(r.Qn, 121.0);
    EXPECT_EQ(r.Esponente, 1.33);
    EXPECT_EQ(r.Leq, 2.0);
    EXPECT_EQ(r.SpessoreLunghezza, 80);
    EXPECT_EQ(r.Qf, 900.0);
    EXPECT_EQ(r.Kv, 0.9);
    // Reserved bytes (192-193, 196-199) and the bytes after the texts come back as read.
    EXPECT_EQ(r.ToBytes().vector(), mano);
}

TEST(RecCorpoCS, ANewRecordWritesEachFieldAtItsOffsetOverZeros) {
    RecCorpoCS r;
    r.Descrizione = "Piastra";
    r.Acqua = 5.8;
    r.Tempo = 1.3;
    r.Prezzo = 133.5;
    r.Sigla = "P22 600x1000";
    r.Qn = 1650.0;
    r.Esponente = 1.33;
    r.Leq = 2.5;
    r.SpessoreLunghezza = 1000;
    r.Qf = 0.0;
    r.Kv = 0.0;

    // Qf and Kv are 0, and a zero double is eight zero bytes, so offsets 200 to 215 need no write.
    // The bytes around the texts must be zero too, as a new record has no earlier image.
    Bytes atteso(RecCorpoCS::Size, 0);
    PutStr(atteso, 0, "Piastra");
    PutF64(atteso, 128, 5.8);
    PutF64(atteso, 136, 1.3);
    PutF64(atteso, 144, 133.5);
    PutStr(atteso, 152, "P22 600x1000");
    PutF64(atteso, 168, 1650.0);
    PutF64(atteso, 176, 1.33);
    PutF64(atteso, 184, 2.5);
    PutU16(atteso, 194, 1000);
    EXPECT_EQ(r.ToBytes().vector(), atteso);
}

TEST(RecCorpoCS, TextsAreCutToTheirCapacityAndLengthBytesClamped) {
    RecCorpoCS r;
    r.Descrizione = std::string(200, 'x');
    r.Sigla = "designazione troppo lunga";
    const platform::Bytes b = r.ToBytes();
    // The first byte of a text is its length, so 127 characters fill bytes 0 to 127 and end just
    // before the water content at 128. The designation likewise takes 152 to 167.
    EXPECT_EQ(b.U8(0), 127);
    EXPECT_EQ(b.U8(152), 15);
    EXPECT_EQ(b.U8(168), 0); // the designation did not spill into the rated output

    Bytes mano(RecCorpoCS::Size, 'y');
    // A damaged length byte must not carry the read past its field into the numbers that follow;
    // the excess is ignored and the text ends at its capacity.
    mano[0] = 250;   // beyond 127
    mano[152] = 200; // beyond 15
    const RecCorpoCS letto = RecCorpoCS::FromBytes(platform::Bytes(mano));
    EXPECT_EQ(letto.Descrizione, std::string(127, 'y'));
    EXPECT_EQ(letto.Sigla, std::string(15, 'y'));
    // One byte short: the Kv at 208 takes eight bytes and ends at 216, so an incomplete image is
    // refused, not read in part.
    EXPECT_THROW(RecCorpoCS::FromBytes(platform::Bytes(Bytes(215))), std::invalid_argument);
}

TEST(CorpoCSCodice, TakesTheKindFromTheLetterAndTheNumberFromCharactersTwoToFour) {
    struct Caso {
        const char* codice;
        int tipo;
        std::int64_t numero;
    };
    // Kind and number are found separately: X001 has no kind but still gives 1, and Eab has a kind
    // but number 0. E0123 gives 12 because the fifth character is dropped. For É001 the digits are
    // still 001, so positions count characters, not UTF-8 bytes.
    const Caso casi[] = {
        {"E001", 0, 1},  {"e012", 0, 12},  {"P007", 1, 7}, {"v2", 2, 2},
        {"E0", 0, 0},    {"E", 0, 0},      {"Eab", 0, 0},  {"X001", -1, 1},
        {"", -1, 0},     {"E0123", 0, 12}, // only the first 4 characters count
        {"É001", -1, 1},                   // an accented letter is no kind
    };
    for (const Caso& c : casi) {
        const TC_CORPO_CS::Codice r = TC_CORPO_CS::AnalizzaCodice(c.codice);
        EXPECT_EQ(r.Tipo, c.tipo) << c.codice;
        EXPECT_EQ(r.Numero, c.numero) << c.codice;
    }
}

TEST_F(CorpoCSTest, ALowerCaseCodeReadsItsRecord) {
    // Leggi leaves the record in corpi.Record, and the getters by code do their own read, so a
    // later getter can change what Record holds.
    ASSERT_TRUE(corpi.Leggi("e012"));
    EXPECT_EQ(corpi.Record.Descrizione, "E numero 12");
    EXPECT_EQ(corpi.Qn("e012"), 1200.0);
    EXPECT_EQ(corpi.Descrizione("P006"), "P numero 6");
    EXPECT_EQ(corpi.Sigla("V002"), "AL 500/80");
    EXPECT_EQ(corpi.GetAcqua("V001"), 0.33);
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST_F(CorpoCSTest, GettersByNumberReadTheRecordOfTheirKind) {
    // Getters by number supply the letter of their own kind: 2 reads E002 here, with thickness 20,
    // while LunghezzaPiastra(3) reads P003.
    EXPECT_EQ(corpi.SpessoreElemento(2), 20);
    EXPECT_EQ(corpi.Record.Descrizione, "E numero 2");
    EXPECT_EQ(corpi.EsponenteElemento(12), 1.33);
    EXPECT_EQ(corpi.LeqElemento(1), 2.0);
    EXPECT_EQ(corpi.LunghezzaPiastra(3), 30);
    EXPECT_EQ(corpi.Record.Descrizione, "P numero 3");
    EXPECT_EQ(corpi.EsponentePiastra(6), 1.33);
    EXPECT_EQ(corpi.LeqPiastra(6), 2.0);
    EXPECT_EQ(corpi.KvVentilconvettore(2), 0.9);
    EXPECT_EQ(corpi.Record.Descrizione, "V numero 2");
    EXPECT_EQ(corpi.PotenzaFrigorifera(1), 900.0);
    EXPECT_TRUE(PrendiAvvisi().empty());

    // A number that names no record gives the message and zeros.
    EXPECT_EQ(corpi.LunghezzaPiastra(7), 0);
    EXPECT_EQ(corpi.SpessoreElemento(0), 0);
    EXPECT_EQ(corpi.KvVentilconvettore(1000), 0.0); // "@##" cannot hold it
    // One message for each of the three calls: past the end, number 0, and a number of more than
    // three digits.
    EXPECT_EQ(Testate(PrendiAvvisi()), std::vector<std::string>(3, "Errore interno LEGGI CS"));
}

TEST_F(CorpoCSTest, EsisteChecksKindNumberAndRangeAndUpperCasesTheCallersLetter) {
    struct Caso {
        const char* codice;
        bool esiste;
        const char* dopo;
    };
    // The letter is raised even when the code is refused, as with p-01, which comes back as P-01.
    // The limits follow the files of the fixture: 12, 6 and 2 records.
    const Caso casi[] = {
        {"E001", true, "E001"},  {"e012", true, "E012"},  {"E013", false, "E013"},
        {"P006", true, "P006"},  {"P007", false, "P007"}, {"v002", true, "V002"},
        {"X001", false, "X001"}, {"E0", false, "E0"},     {"E", false, "E"},
        {"Eab", false, "Eab"},   {"", false, ""},         {"p-01", false, "P-01"},
    };
    for (const Caso& c : casi) {
        std::string codice = c.codice;
        EXPECT_EQ(corpi.Esiste(codice), c.esiste) << c.codice;
        EXPECT_EQ(codice, c.dopo) << c.codice;
    }
    EXPECT_EQ(corpi.NumeroRecord(0), 12);
    EXPECT_EQ(corpi.NumeroRecord(1), 6);
    EXPECT_EQ(corpi.NumeroRecord(2), 2);
    // An unknown kind has 0 records and raises nothing here, unlike CaricaArchivio, which throws
    // for it.
    EXPECT_EQ(corpi.NumeroRecord(3), 0);
    // Esiste answers false without a message, so it suits the check of a code still being typed.
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST_F(CorpoCSTest, ACodeThatNamesNoRecordGivesTheMessageAndNoEarlierData) {
    for (const char* codice : {"E0", "E", "P007", "X001", "", "E-1"}) {
        // A good record is read first, so that data left over from it would show up after the
        // failed read.
        ASSERT_TRUE(corpi.Leggi("E005"));
        EXPECT_FALSE(corpi.Leggi(codice)) << codice;
        EXPECT_EQ(Testate(PrendiAvvisi()), std::vector<std::string>{"Errore interno LEGGI CS"})
            << codice;
        EXPECT_EQ(corpi.Record.ToBytes().vector(), Bytes(RecCorpoCS::Size, 0)) << codice;

        ASSERT_TRUE(corpi.Leggi("E005"));
        EXPECT_EQ(corpi.Qn(codice), 0.0) << codice;
        EXPECT_EQ(corpi.Descrizione(codice), "") << codice;
        // Each getter reads on its own, so the two calls above leave two messages.
        EXPECT_EQ(PrendiAvvisi().size(), 2u) << codice;
    }
}

// The message of a code without a record names the code and the archive file.
TEST_F(CorpoCSTest, TheMessageOfAMissingRecordNamesTheCodeAndTheFile) {
    EXPECT_FALSE(corpi.Leggi("P007"));
    const std::vector<std::string> avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi[0], "Errore interno LEGGI CS: il codice \"P007\" non ha un record nel file " +
                             platform::NativePath(albero / "Archivi/CORPISCA.PIA") +
                             " (ne contiene 6)");
    // An unknown letter leads to no file, so this message can name the code alone.
    EXPECT_FALSE(corpi.Leggi("X001"));
    EXPECT_EQ(PrendiAvvisi(), std::vector<std::string>{"Errore interno LEGGI CS: il codice "
                                                       "\"X001\" non è un codice dell'archivio"});
}

TEST_F(CorpoCSTest, SalvaWritesOverARecordOrAppendsOne) {
    const Bytes prima = Leggi("CORPISCA.PIA");
    const RecCorpoCS nuovo = RecCorpoCS::FromBytes(platform::Bytes(RecordNumerato('Z', 99)));

    corpi.Record = nuovo;
    // The lower-case letter is accepted for writing too. Record 3 starts at 2 * Size, and the
    // records on either side must keep their bytes.
    ASSERT_TRUE(corpi.Salva("p003"));
    Bytes atteso = prima;
    std::copy(nuovo.Image.vector().begin(), nuovo.Image.vector().end(),
              atteso.begin() + 2 * RecCorpoCS::Size);
    EXPECT_EQ(Leggi("CORPISCA.PIA"), atteso);

    ASSERT_TRUE(corpi.Salva("P007")); // one past the last: appended
    // The file held 6 records, so number 7 makes it grow by exactly one.
    atteso.insert(atteso.end(), nuovo.Image.vector().begin(), nuovo.Image.vector().end());
    EXPECT_EQ(Leggi("CORPISCA.PIA"), atteso);
    EXPECT_TRUE(PrendiAvvisi().empty());

    // A gap, number 0 or an unknown kind: the message, and the file stays as it was.
    for (const char* codice : {"P009", "P0", "P", "X001"}) {
        EXPECT_FALSE(corpi.Salva(codice)) << codice;
        EXPECT_EQ(Testate(PrendiAvvisi()), std::vector<std::string>{"Errore interno SALVA CS"})
            << codice;
    }
    EXPECT_EQ(Leggi("CORPISCA.PIA"), atteso);
    EXPECT_EQ(Leggi("CORPISCA.ELE"), File('E', 12));
}

TEST_F(CorpoCSTest, CaricaArchivioReadsTheWholeFileInOrderAndIgnoresATrailingPart) {
    Bytes file = File('P', 3);
    // The 100 extra bytes are less than a record of 216: 3 * 216 + 100 is 748, which still holds 3
    // whole records.
    file.resize(file.size() + 100, 0xEE); // an interrupted append
    albero.ScriviBytes("Archivi/CORPISCA.PIA", file);

    corpi.CaricaArchivio(1);
    ASSERT_EQ(corpi.Lista.size(), 3u);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(corpi.Lista[n - 1].ToBytes().vector(), RecordNumerato('P', n));
    EXPECT_EQ(corpi.NumeroRecord(1), 3);
    std::string codice = "P004";
    // The partial record is not addressable either: count, list and existence check agree.
    EXPECT_FALSE(corpi.Esiste(codice));

    corpi.CaricaArchivio(2);
    // The second load replaces the list, otherwise it would hold 5 records.
    EXPECT_EQ(corpi.Lista.size(), 2u);
    EXPECT_THROW(corpi.CaricaArchivio(3), std::out_of_range);
}

TEST_F(CorpoCSTest, AMissingOrUnreadableArchiveRaisesTheIoError) {
    std::filesystem::remove(albero / "Archivi/CORPISCA.VEN");
    EXPECT_THROW(corpi.Leggi("V001"), platform::IoError);
    // The record is emptied even when the read ends in an exception, so a caller that catches it
    // can't go on with older data.
    EXPECT_EQ(corpi.Record.ToBytes().vector(), Bytes(RecCorpoCS::Size, 0));
    // Writing record 1 of an absent archive is an error, not a way to start one.
    EXPECT_THROW(corpi.Salva("V001"), platform::IoError);
    EXPECT_THROW(corpi.NumeroRecord(2), platform::IoError);
    EXPECT_THROW(corpi.CaricaArchivio(2), platform::IoError);
    EXPECT_THROW(corpi.ElencoArchivi(), platform::IoError);
    EXPECT_FALSE(albero.Esiste("Archivi/CORPISCA.VEN")); // nothing was created

    // A directory in place of the file is not an archive of records.
    std::filesystem::create_directory(albero / "Archivi/CORPISCA.VEN");
    std::string codice = "V001";
    EXPECT_THROW(corpi.Esiste(codice), platform::IoError);
    EXPECT_THROW(corpi.Leggi("V001"), platform::IoError);
    // Failures of the file travel by exception alone; the messages are kept for codes that name no
    // record.
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST(CorpoCSGlobale, TheArchiveOfStartUpUsesDirArchiviAndLoadingEmptiesTheOtherList) {
    AlberoLavoro albero;
    CreaOggettiGlobali(albero.Cartella());
    // Frees the global objects also when an ASSERT leaves the test early. It is declared after
    // albero, so it runs first, while their folder still exists.
    struct Chiusura {
        ~Chiusura() { LiberaOggettiGlobali(); }
    } chiusura;
    albero.ScriviBytes("Archivi/CORPISCA.ELE", File('E', 4));
    // Zero-filled records are enough, as only their number is looked at.
    albero.ScriviBytes("Archivi/ALTRIMAT.TU", Bytes(3 * RecAltroMat::Size, 0));
    ASSERT_NE(CorpoCS, nullptr);
    ASSERT_NE(AltroMat, nullptr);
    EXPECT_TRUE(CorpoCS->Lista.empty());
    EXPECT_TRUE(AltroMat->Lista.empty());

    AltroMat->CaricaArchivio(0);
    EXPECT_EQ(AltroMat->Lista.size(), 3u);
    CorpoCS->CaricaArchivio(0);
    EXPECT_EQ(CorpoCS->Lista.size(), 4u);
    // The two global archives don't hold their lists at the same time: loading either one empties
    // the other, so keep a copy of what is needed from one before loading the other.
    EXPECT_TRUE(AltroMat->Lista.empty());
    AltroMat->CaricaArchivio(0);
    EXPECT_TRUE(CorpoCS->Lista.empty());
    // Reading by code goes on working after the list has been emptied, as it doesn't depend on it.
    EXPECT_EQ(CorpoCS->Qn("E004"), 400.0);
}

TEST_F(CorpoCSTest, TheListingHasTheThreeArchivesWithTheirColumnsAndRows) {
    RecCorpoCS v;
    v.Descrizione = "Ventilconvettore";
    v.Qn = 2350;
    v.Qf = 1500;
    v.Kv = 1.2;
    v.Acqua = 0.6;
    v.Tempo = 2.5;
    v.Prezzo = 430;
    // Replaces the two fan coils of the fixture with this single one, hence one row below.
    albero.ScriviBytes("Archivi/CORPISCA.VEN", v.ToBytes().vector());

    const std::vector<ElencoArchivio> elenco = corpi.ElencoArchivi();
    ASSERT_EQ(elenco.size(), 3u);
    EXPECT_EQ(elenco[0].Titolo, "ARCHIVIO RADIATORI AD ELEMENTI");
    EXPECT_EQ(elenco[1].Titolo, "ARCHIVIO RADIATORI A PIASTRA");
    EXPECT_EQ(elenco[2].Titolo, "ARCHIVIO VENTILCONVETTORI");
    using V = std::vector<std::string>;
    EXPECT_EQ(elenco[0].TitoliColonne, (V{"Qn (W)", "n", "leq (m)", "spessore (mm)", "acqua (l)",
                                          "tempi (ore)", "prezzo (€)"}));
    EXPECT_EQ(elenco[1].TitoliColonne,
              (V{"Qn (W)", "n", "leq (m)", "lcs (mm)", "acqua (l)", "tempi (ore)", "prezzo (€)"}));
    EXPECT_EQ(elenco[2].TitoliColonne,
              (V{"Qn (W)", "Qf (W)", "kv", "", "acqua (l)", "tempi (ore)", "prezzo (€)"}));
    ASSERT_EQ(elenco[0].Righe.size(), 12u);
    ASSERT_EQ(elenco[1].Righe.size(), 6u);
    ASSERT_EQ(elenco[2].Righe.size(), 1u);

    const RigaElencoArchivio& e12 = elenco[0].Righe[11];
    // The listed code is the file extension, the number in three digits and blanks up to nine
    // characters; it is not the code E012 that the readers take.
    EXPECT_EQ(e12.Codice, "ELE012   ");
    EXPECT_EQ(e12.Descrizione, "E numero 12");
    // Values arrive already formatted, right-aligned to the width of their column: 1200 in six
    // characters, the price with two decimals in twelve.
    EXPECT_EQ(e12.Valori,
              (V{"  1200", " 1.33", " 2.00", "  120", "   0.33", "   0.10", "       11.20"}));
    EXPECT_EQ(elenco[1].Righe[2].Codice, "PIA003   ");
    EXPECT_EQ(elenco[1].Righe[2].Valori[3], "   30");

    const RigaElencoArchivio& v1 = elenco[2].Righe[0];
    EXPECT_EQ(v1.Codice, "VEN001   ");
    // Fan coils leave the fourth column empty, in title and value, so the three listings keep
    // seven columns and the last three line up.
    EXPECT_EQ(v1.Valori,
              (V{"  2350", "  1500", "  1.20", "", "   0.60", "   2.50", "      430.00"}));
}

TEST_F(CorpoCSTest, ArchivesInMemoryReadAsTheFilesAndSeeWrites) {
    // While this object lives, archives are read from copies in memory. It stays alive to the end
    // of the test, so the reads, writes and counts below all pass through them.
    ArchiviInMemoria copie;
    {
        // The end of this inner scope must not drop the copies, which belong to the outer one.
        ArchiviInMemoria interna; // nested scopes share the outer one's copies
        ASSERT_TRUE(corpi.Leggi("E003"));
        EXPECT_EQ(corpi.Record.Qn, 300.0);
    }
    // Bad codes give the same messages and an empty record as without the scope.
    EXPECT_FALSE(corpi.Leggi("E013"));
    EXPECT_EQ(corpi.Record.Qn, 0.0);
    EXPECT_FALSE(corpi.Leggi("X001"));
    EXPECT_EQ(Testate(PrendiAvvisi()), std::vector<std::string>(2, "Errore interno LEGGI CS"));
    EXPECT_EQ(corpi.NumeroRecord(1), 6);

    // A record written under the scope is read back, and the file holds what an unscoped
    // write puts there.
    ASSERT_TRUE(corpi.Leggi("P002"));
    // Changes one field of a record just read; its other bytes must come back unchanged in the
    // file.
    corpi.Record.Qn = 777.0;
    ASSERT_TRUE(corpi.Salva("P002"));
    corpi.Record = RecCorpoCS::FromBytes(platform::Bytes(RecordNumerato('P', 7)));
    ASSERT_TRUE(corpi.Salva("P007"));
    // The append has to update the copy as well as the file, or the count would stay at 6 and P007
    // would not be found.
    EXPECT_EQ(corpi.NumeroRecord(1), 7);
    EXPECT_EQ(corpi.Qn("P002"), 777.0);
    EXPECT_EQ(corpi.Qn("P007"), 700.0);
    EXPECT_EQ(corpi.ElencoArchivi()[1].Righe.size(), 7u);

    // Starts from seven regular records, then puts 777 at offset 168 of the second one, which
    // begins at one Size from the start.
    Bytes atteso = File('P', 7);
    Bytes secondo = RecordNumerato('P', 2);
    PutF64(secondo, 168, 777.0);
    std::copy(secondo.begin(), secondo.end(), atteso.begin() + RecCorpoCS::Size);
    EXPECT_EQ(Leggi("CORPISCA.PIA"), atteso);
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST_F(CorpoCSTest, ArchivesInMemoryStillRaiseForAMissingFile) {
    ArchiviInMemoria copie;
    // Removed after the scope has begun: the copy is made when an archive is first used, not at
    // the start, so the missing file is still noticed.
    std::filesystem::remove(albero / "Archivi/CORPISCA.VEN");
    EXPECT_THROW(corpi.NumeroRecord(2), platform::IoError);
    EXPECT_THROW(corpi.Leggi("V001"), platform::IoError);
}
