/*
 * Exercises the material bill at two levels: a row as an image of 312 bytes, and a file made of
 * such rows laid end to end. Helpers build the expected bytes by hand, and tests write them to
 * disk, load them with Carica, edit Righe, store them with Salva and compare the result byte for
 * byte. The outcome of Carica governs Salva: after a refused load, saving throws until a later
 * load succeeds. Warnings gather in a list that outlives a single test and is emptied by
 * PrendiAvvisi. The remaining tests cover the total, the file names, the print column widths and
 * how a bill is bound to the open job.
 */
#include "materials/Distinta.h"

#include "materials/TestiStampaDistinta.h"
#include "model/ConfigurLpt.h"
#include "model/LavoroAperto.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using ByteVec = std::vector<std::uint8_t>;
using V = std::vector<std::string>;

// A row image laid out by hand. Every byte starts with a mark, so the slack of the text
// fields and the reserved bytes at 278 and 305..311 show whether they survive.
ByteVec RigaSegnata(const std::string& codice, const std::string& descrizione1252,
                    const std::string& unita, std::uint16_t quantita, double prezzo, double tempo,
                    double percentuale, std::uint8_t tipo) {
    ByteVec b(RecRigaDistinta::Size);
    // The marks run from 0xC0 to 0xC4 and are never zero, so a byte that was cleared instead of
    // preserved shows up in a comparison.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(0xC0 + i % 5);
    // A text field is one length byte followed by its characters: the code takes 0..15 (15
    // characters at most), the description 16..271 (255) and the unit 272..275 (3).
    PutStr(b, 0, codice);
    PutStr(b, 16, descrizione1252);
    PutStr(b, 272, unita);
    PutU16(b, 276, quantita);
    PutF64(b, 280, prezzo);
    PutF64(b, 288, tempo);
    PutF64(b, 296, percentuale);
    PutU8(b, 304, tipo);
    return b;
}

// Rows follow one another with no header or separator, so a well-formed bill is a multiple of 312
// bytes long; three rows give 936.
ByteVec Unisci(std::initializer_list<ByteVec> righe) {
    ByteVec file;
    for (const ByteVec& r : righe) file.insert(file.end(), r.begin(), r.end());
    return file;
}

void ScriviFile(const std::string& percorso, const ByteVec& bytes) {
    // Opening truncates what was there, and binary mode keeps bytes equal to a newline from being
    // translated on Windows. The stream closes on return, so the bytes are on disk before the
    // caller loads them.
    std::ofstream out(percorso, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

ByteVec LeggiFile(const std::string& percorso) {
    return platform::ReadWholeFile(percorso);
}

// Gives each test its own scratch directory and starts it with no pending warnings. Without the
// draining, a warning left by an earlier test would break the checks that expect exactly one
// warning or none.
class DistintaFile : public ::testing::Test {
protected:
    void SetUp() override { PrendiAvvisi(); }
    void TearDown() override { PrendiAvvisi(); }
    TempDir cartella;
    // Must stay declared after the directory: members are initialised in declaration order and
    // this path is built from it.
    std::string file = cartella / "CASA.012";
};

} // namespace

TEST(RigaDistinta, FieldsAtTheirOffsets) {
    // The description is Windows-1252 in the file, so the single byte 0xD8 has to come back as Ø.
    // The quantity 65535 is the top of its 16 bits and would turn negative if read as signed.
    const ByteVec b =
        RigaSegnata("TV6-001-02", "1^Collettore \xD8 3/4\"", "N.", 65535, 71.2, 0.9, -10.0, 100);
    const RecRigaDistinta r = RecRigaDistinta::FromBytes(platform::Bytes(b));
    EXPECT_EQ(r.Codice, "TV6-001-02");
    EXPECT_EQ(r.Descrizione, "1^Collettore Ø 3/4\"");
    EXPECT_EQ(r.Unita, "N.");
    EXPECT_EQ(r.Quantita, 65535);
    EXPECT_DOUBLE_EQ(r.PrezzoUnitario, 71.2);
    EXPECT_DOUBLE_EQ(r.TempoUnitario, 0.9);
    EXPECT_DOUBLE_EQ(r.Percentuale, -10.0);
    EXPECT_EQ(r.Tipo, TipoRigaDistinta::Catalogo);
    // Holds only if the row keeps the image it was read from, because the marks in the slack and
    // reserved bytes have no field of their own.
    EXPECT_EQ(r.ToBytes().vector(), b);

    // A new row starts from zeros.
    RecRigaDistinta nuova;
    nuova.Codice = "????";
    nuova.Descrizione = "DATI INCOMPLETI";
    nuova.Quantita = 1;
    nuova.PrezzoUnitario = 2.5;
    nuova.TempoUnitario = 0.5;
    nuova.Percentuale = 3.0;
    nuova.Tipo = TipoRigaDistinta::Manodopera;
    // The vector is zero-filled, so the comparison also requires zeros after each short text and
    // in the reserved bytes.
    ByteVec atteso(RecRigaDistinta::Size);
    PutStr(atteso, 0, "????");
    PutStr(atteso, 16, "DATI INCOMPLETI");
    PutU16(atteso, 276, 1);
    PutF64(atteso, 280, 2.5);
    PutF64(atteso, 288, 0.5);
    PutF64(atteso, 296, 3.0);
    PutU8(atteso, 304, 89);
    EXPECT_EQ(nuova.ToBytes().vector(), atteso);
}

TEST(RigaDistinta, DescriptionEndsAtItsFirstNul) {
    // Length 10, but a NUL after 4 characters: the text is the 4 characters, and it is
    // written back with its own length.
    ByteVec b = RigaSegnata("", "", "", 0, 0, 0, 0, 0);
    // The explicit length is needed: built from the literal alone, the string would stop at the
    // NUL and hold 4 characters instead of 10.
    PutStr(b, 16, std::string("abcd\0fghij", 10));
    RecRigaDistinta r = RecRigaDistinta::FromBytes(platform::Bytes(b));
    EXPECT_EQ(r.Descrizione, "abcd");
    EXPECT_EQ(r.ToBytes().U8(16), 4);

    // A NUL put into the text in memory ends it as well.
    r.Descrizione = std::string("xy\0z", 4);
    EXPECT_EQ(r.ToBytes().U8(16), 2);
}

TEST(RigaDistinta, LongDescriptionsFillTheFieldAndNeverOverflow) {
    RecRigaDistinta r;
    r.Unita = "m.";
    // 255 is the most a one-byte length can state, and it fills the field exactly: length at 16,
    // characters at 17..271, unit from 272.
    r.Descrizione = std::string(255, 'd');
    platform::Bytes b = r.ToBytes();
    EXPECT_EQ(b.U8(16), 255);
    EXPECT_EQ(RecRigaDistinta::FromBytes(b).Descrizione, r.Descrizione);

    // Too long a text is cut, not wrapped: 300 must store the length 255, whereas keeping just the
    // low byte would give 44.
    r.Descrizione = std::string(300, 'e');
    b = r.ToBytes();
    EXPECT_EQ(b.size(), RecRigaDistinta::Size);
    EXPECT_EQ(b.U8(16), 255);
    EXPECT_EQ(b.ShortString(272, 3), "m."); // the unit behind it is intact
    // The other two texts are cut to their own fields, 20 characters to 15 and 5 to 3. Byte 16 is
    // checked again because an overlong code would spill straight onto the description's length.
    r.Codice = std::string(20, 'c');
    r.Unita = "metri";
    b = r.ToBytes();
    EXPECT_EQ(b.ShortString(0, 15), std::string(15, 'c'));
    EXPECT_EQ(b.ShortString(272, 3), "met");
    EXPECT_EQ(b.U8(16), 255);
}

TEST_F(DistintaFile, SavedBillIsByteIdenticalToTheLoadedOne) {
    // The rows mix a heading (9), type 10 and a catalogue row (100), with one description that
    // fills its field, so an unedited load and save must reproduce different kinds of row exactly.
    const ByteVec righe = Unisci(
        {RigaSegnata("", "N°.  12 corpi scaldanti suddivisi come segue:", " ", 0, 0, 0, 0, 9),
         RigaSegnata("E001", "Radiatore in ghisa \xE0 3 colonne", "NE", 84, 12.3, 0.1, 5, 10),
         RigaSegnata("TV1-001-01", std::string(255, 'v'), "N.", 7, 9.8, 0.3, 0, 100)});
    ScriviFile(file, righe);

    T_DISTINTA d(file, 12, 0.0);
    ASSERT_TRUE(d.Carica());
    ASSERT_EQ(d.NumeroRighe(), 3u);
    EXPECT_EQ(d.Righe[0].Tipo, TipoRigaDistinta::Titolo);
    EXPECT_EQ(d.Righe[1].Descrizione, "Radiatore in ghisa à 3 colonne");
    EXPECT_EQ(d.Righe[2].Descrizione.size(), 255u);
    d.Salva();
    EXPECT_EQ(LeggiFile(file), righe);
    EXPECT_EQ(PrendiAvvisi(), V{});
}

TEST_F(DistintaFile, ShortenedDescriptionWritesItsNewLength) {
    const ByteVec riga = RigaSegnata("C", "Valvola termostatica a squadra", "N.", 2, 1, 0, 0, 0);
    ScriviFile(file, riga);
    T_DISTINTA d(file, 12, 0.0);
    ASSERT_TRUE(d.Carica());
    d.Righe[0].Descrizione = "Valvola 38";
    d.Salva();

    // Only the length and the first 10 characters change. The old text had 30 characters, at
    // 17..46, and its tail at 27..46 stays in the file beyond the new length.
    ByteVec atteso = riga;
    atteso[16] = 10;
    for (std::size_t i = 0; i < 10; ++i)
        atteso[17 + i] = static_cast<std::uint8_t>("Valvola 38"[i]);
    EXPECT_EQ(LeggiFile(file), atteso);
}

TEST_F(DistintaFile, MissingFileLoadsEmptyAndAnEmptyFileLoadsOneNewRow) {
    T_DISTINTA mancante(file, 12, 7.5);
    // A bill that does not exist yet counts as a successful load with no rows, and loading must
    // not create the file.
    EXPECT_TRUE(mancante.Carica());
    EXPECT_EQ(mancante.NumeroRighe(), 0u);
    EXPECT_FALSE(platform::FileExists(file));

    ScriviFile(file, {});
    T_DISTINTA vuota(file, 12, 7.5);
    EXPECT_TRUE(vuota.Carica());
    ASSERT_EQ(vuota.NumeroRighe(), 1u);
    const RecRigaDistinta& r = vuota.Righe[0];
    EXPECT_EQ(r.Codice, "");
    EXPECT_EQ(r.Descrizione, "");
    EXPECT_EQ(r.Unita, "");
    EXPECT_EQ(r.Quantita, 0);
    EXPECT_EQ(r.PrezzoUnitario, 0.0);
    EXPECT_EQ(r.TempoUnitario, 0.0);
    EXPECT_EQ(r.Tipo, TipoRigaDistinta::Nuova);
    // The one field of the new row that is not blank: it comes from the percentage given to the
    // constructor.
    EXPECT_EQ(r.Percentuale, 7.5);
    EXPECT_EQ(PrendiAvvisi(), V{});
}

TEST_F(DistintaFile, FileOfAnotherSizeIsRefusedAndKept) {
    // None of these is a multiple of 312: a lone byte, one byte either side of a single row, and
    // 629, which is two whole rows plus 5 bytes. The partial row rejects the file entirely, so not
    // even the two good rows are loaded.
    for (const std::size_t size : {1, 311, 313, 2 * 312 + 5}) {
        SCOPED_TRACE(size);
        ByteVec bytes(size, 0x5A);
        ScriviFile(file, bytes);
        T_DISTINTA d(file, 12, 0.0);
        EXPECT_FALSE(d.Carica());
        EXPECT_EQ(d.NumeroRighe(), 0u);
        // Taking the warnings empties the list, which is why exactly one can be expected on each
        // pass of the loop.
        const V avvisi = PrendiAvvisi();
        ASSERT_EQ(avvisi.size(), 1u);
        EXPECT_NE(avvisi[0].find("Il file della distinta " + file + " non è valido"),
                  std::string::npos)
            << avvisi[0];
        EXPECT_NE(avvisi[0].find("(" + std::to_string(size) + " byte)"), std::string::npos);

        // Saving what was not loaded would lose the file: refused, the file stays.
        d.Righe.push_back(d.NuovaRiga());
        EXPECT_THROW(d.Salva(), platform::IoError);
        EXPECT_EQ(LeggiFile(file), bytes);
    }
    // A good file loaded later into the same bill saves again.
    ScriviFile(file, RigaSegnata("A", "b", "N.", 1, 1, 0, 0, 0));
    T_DISTINTA d(file, 12, 0.0);
    ScriviFile(file, ByteVec(7));
    // Puts the bill in the refused state that the next successful load has to lift. The warning it
    // raises is not examined here and is dropped by TearDown.
    EXPECT_FALSE(d.Carica());
    ScriviFile(file, RigaSegnata("A", "b", "N.", 1, 1, 0, 0, 0));
    EXPECT_TRUE(d.Carica());
    d.Salva();
    EXPECT_EQ(LeggiFile(file), RigaSegnata("A", "b", "N.", 1, 1, 0, 0, 0));
}

TEST_F(DistintaFile, SaveReplacesTheFileWholeAndReportsFailure) {
    ScriviFile(file, Unisci({RigaSegnata("A", "a", "N.", 1, 1, 0, 0, 0),
                             RigaSegnata("B", "b", "N.", 1, 1, 0, 0, 0)}));
    T_DISTINTA d(file, 12, 0.0);
    ASSERT_TRUE(d.Carica());
    // Going from two rows to one takes the file from 624 to 312 bytes; overwriting in place
    // without truncating would leave the old second row behind.
    d.Righe.pop_back();
    d.Salva();
    EXPECT_EQ(LeggiFile(file).size(), RecRigaDistinta::Size);
    // Written through a temporary file renamed over the bill: nothing else is left behind.
    std::size_t file_nella_cartella = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(cartella.path()))
        ++file_nella_cartella;
    EXPECT_EQ(file_nella_cartella, 1u);

    // The subdirectory does not exist. Saving must report that with an exception rather than
    // create the directory or fail silently.
    T_DISTINTA altrove(cartella / "manca/CASA.012", 12, 0.0);
    altrove.Righe.push_back(altrove.NuovaRiga());
    EXPECT_THROW(altrove.Salva(), platform::IoError);
}

TEST(Distinta, TotalAddsEveryRowWithItsPercentage) {
    struct Riga {
        std::uint16_t quantita;
        double prezzo, percentuale;
        std::uint8_t tipo;
    };
    struct Caso {
        std::vector<Riga> righe;
        double totale;
    };
    // Each row adds quantity × price × (1 + percentage / 100). In the fourth case 3 × 10 × 0.9 =
    // 27, 2 × 12.5 × 1.2 = 30 and 1 × 4 = 4, which makes 61.
    const Caso casi[] = {
        {{}, 0.0},
        {{{3, 10.0, -10.0, 100}}, 27.0}, // a discount
        {{{2, 12.5, 20.0, 20}}, 30.0},   // a surcharge
        {{{3, 10.0, -10.0, 100}, {2, 12.5, 20.0, 20}, {1, 4.0, 0.0, 0}}, 61.0},
        {{{0, 0.0, 15.0, 9}, {4, 2.5, 0.0, 89}}, 10.0}, // a heading row adds nothing
        {{{65535, 1.0, 0.0, 0}}, 65535.0},              // the largest quantity
    };
    for (const Caso& c : casi) {
        // The path can be empty because the total is computed from Righe alone; nothing is loaded
        // or saved.
        T_DISTINTA d("", 0, 0.0);
        for (const Riga& r : c.righe) {
            RecRigaDistinta riga;
            riga.Quantita = r.quantita;
            riga.PrezzoUnitario = r.prezzo;
            riga.Percentuale = r.percentuale;
            riga.Tipo = r.tipo;
            d.Righe.push_back(riga);
        }
        EXPECT_DOUBLE_EQ(d.Totale(), c.totale);
    }
}

TEST(Distinta, BillFileNamesCarryThePlantNumberInThreeDigits) {
    // The directory is put in front exactly as given, so it must already end with its separator.
    // The number is padded with zeros: 12 becomes 012 and 7 becomes 007.
    EXPECT_EQ(NomeFileDistinta("L\\", "CASA", 12), "L\\CASA.012");
    EXPECT_EQ(NomeFileDistinta("L\\", "CASA", 0), "L\\CASA.000");
    EXPECT_EQ(NomeFileDistinta("/lavori/", "Villa Rossi", 7), "/lavori/Villa Rossi.007");
    EXPECT_EQ(NomeFileDistinta("", "CASA", 999), "CASA.999");
    // An empty name, a dot name, or one containing a slash, backslash or colon would not denote a
    // plain file inside the given directory, so it is refused with an exception.
    for (const char* nome : {"", ".", "..", "a/b", "a\\b", "C:CASA"}) {
        SCOPED_TRACE(nome);
        EXPECT_THROW(NomeFileDistinta("L\\", nome, 1), platform::IoError);
    }
}

TEST(Distinta, ColumnWidthsFollowTheirSwitches) {
    DatiStampaGenerali s;
    // Six stored widths serve seven columns, since the description (column 2) takes its width from
    // the image. Later columns are therefore shifted by one: column 3 uses the third value, 115,
    // and column 5 the fifth, 300.
    s.ColonneDistinta = {82.0, 355.0, 115.0, 120.0, 300.0, 310.0};
    s.Image.SetF64(832, 1500.0); // the description's width, stored back by the print
    s.ColonnaNumeroRiga = 1;
    s.ColonnaCodice = 0;
    s.ColonnaCostoUnitario = 1;
    s.ColonnaCostoTotale = 0;
    // The zeros at 1 and 6 are the code and total cost columns, switched off above although their
    // stored widths are 355 and 310.
    const double attese[] = {82.0, 0.0, 1500.0, 115.0, 120.0, 300.0, 0.0};
    for (int c = 0; c < T_DISTINTA::NumeroColonne; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(T_DISTINTA::LarghezzaColonna(s, c), attese[c]);
    }
    // An index outside 0..6 yields a width of zero instead of reading past the stored widths.
    EXPECT_EQ(T_DISTINTA::LarghezzaColonna(s, 7), 0.0);
    EXPECT_EQ(T_DISTINTA::LarghezzaColonna(s, -1), 0.0);
}

// Adds nothing to the open-job fixture; it only gives these tests a suite name of their own.
class DistintaDelLavoro : public LavoroAperto {};

TEST_F(DistintaDelLavoro, BindsThePlantsBillOrThePersonalList) {
    Nomina("CASA");
    Edificio->DatiEdificio.MaggiorazioneDistinta = 5.0;

    T_DISTINTA impianto(12, false);
    EXPECT_EQ(impianto.File(), DriveTvl->DIR_LAVORI + "CASA.012");
    EXPECT_EQ(impianto.NumeroImpianto, 12);
    T_DISTINTA globale(0, false);
    EXPECT_EQ(globale.File(), DriveTvl->DIR_LAVORI + "CASA.000");
    // The personal flag wins over the plant number: the 12 is dropped, the number becomes 0 and
    // the file lies in the archives directory, independent of the job's name.
    T_DISTINTA personale(12, true);
    EXPECT_EQ(personale.File(), DriveTvl->DIR_ARCHIVI + "DISTINTA.PER");
    EXPECT_EQ(personale.NumeroImpianto, 0);

    // New rows take the job's percentage as it is when they are made.
    EXPECT_EQ(impianto.NuovaRiga().Percentuale, 5.0);
    // Changed after the bills were built, to show that they read the job's percentage at each
    // NuovaRiga and do not hold the 5.0 from construction.
    Edificio->DatiEdificio.MaggiorazioneDistinta = -2.0;
    EXPECT_EQ(impianto.NuovaRiga().Percentuale, -2.0);
    EXPECT_EQ(personale.NuovaRiga().Percentuale, -2.0);

    // The bill reaches the jobs directory the settings name.
    impianto.Righe.push_back(impianto.NuovaRiga());
    impianto.Salva();
    // Reads through the test tree's own path rather than File(), so a bill saved in the wrong
    // place cannot pass.
    EXPECT_EQ(albero.LeggiBytes("Lavori/CASA.012").size(), RecRigaDistinta::Size);
    T_DISTINTA riletta(12, false);
    ASSERT_TRUE(riletta.Carica());
    EXPECT_EQ(riletta.Righe[0].Percentuale, -2.0);
}
