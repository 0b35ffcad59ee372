/*
 * Checks the configuration file TALVO.CFG and the rules of the dialog that edits its values.
 * Constructing TCONFIGURAZIONI from a TDriveTvl either rewrites the file from built-in values or,
 * with Default=0 in the settings, loads it; Salva writes the values in memory back. The settings
 * and the file must thus be on disk before the drive and the configuration are constructed, in
 * that order. The file tests compare whole files with bytes laid out here by offset, and read the
 * messages produced on the way. The DlgDefault tests need no files and call the limit and list
 * functions directly.
 */
#include "model/Configurazioni.h"

#include "AlberoLavoro.h"
#include "model/Avvisi.h"
#include "model/DriveTvl.h"

#include <gtest/gtest.h>

namespace {

// Offsets below are counted from the start of the record, so H is added to turn them into file
// offsets.
constexpr std::size_t H = 4; // the head before the record

// "TALVO.CFG" built from the defaults, byte by byte from the record's table (head 0).
std::vector<std::uint8_t> CfgPredefinito() {
    // The 4-byte head and the 1448-byte record make 1452 bytes. Starting from zeros means that
    // places not set below are expected to be zero.
    std::vector<std::uint8_t> f(1452, 0);
    PutStr(f, H + 1, "NO");
    // A text of capacity 25 takes 26 bytes with its length byte, from 330 to 355, so SistemaUnita
    // comes right after it at 356.
    PutStr(f, H + 330, "PROGETTISTA");
    PutU8(f, H + 356, 1);   // SistemaUnita
    PutU8(f, H + 360, 75);  // TMandata
    PutU8(f, H + 361, 15);  // SaltoTermico
    PutU8(f, H + 376, 'A'); // VersoAlimentazione
    PutU8(f, H + 377, 'R'); // MaterialeDerivazioni
    PutU8(f, H + 378, 8);   // DiametroMinimo
    PutU8(f, H + 379, 'H'); // TipoCollettore
    // Doubles lie at multiples of eight counted from the record, not from the file, where the head
    // shifts them by four. The gaps before some of them are left as zeros.
    PutF64(f, H + 464, 25.0);
    PutU8(f, H + 472, 1);
    PutF64(f, H + 480, 10.0);
    PutU8(f, H + 994, 24);
    PutU8(f, H + 995, 1);
    PutU8(f, H + 1104, 'R');
    PutU8(f, H + 1105, 'G');
    PutU8(f, H + 1106, 1);
    PutU8(f, H + 1107, 1);   // Bilanciamento
    PutU8(f, H + 1108, 'R'); // MaterialeTronco
    PutF64(f, H + 1112, 7.0);
    PutF64(f, H + 1128, 1000.0);
    PutF64(f, H + 1136, 2000.0);
    PutStr(f, H + 1144, "E001");
    PutF64(f, H + 1152, 2.0);
    PutF64(f, H + 1160, 10.0);
    PutU8(f, H + 1168, 1);
    PutU8(f, H + 1169, 7);
    PutF64(f, H + 1176, 20.0);
    // OpzioniStampa2D at 1184.
    const std::size_t s = H + 1184;
    PutU16(f, s + 0, 2);
    PutI32(f, s + 4, 0x808080);
    PutI32(f, s + 8, 0xFFFF00);
    // Each of these seven offsets begins a run of three one-byte values, all set to 1.
    for (std::size_t off : {16, 48, 56, 68, 76, 84, 96})
        for (std::size_t i = 0; i < 3; ++i) PutU8(f, s + off + i, 1);
    PutU16(f, s + 24, 10);
    PutF64(f, s + 32, 0.5);
    PutU16(f, s + 40, 1);
    PutU16(f, s + 42, 8);
    PutU16(f, s + 44, 3);
    PutI32(f, s + 64, 0x00FFFF);
    PutI32(f, s + 92, 0x0000FF);
    PutF64(f, s + 104, 5.0);
    PutF64(f, s + 112, 5.0);
    PutU8(f, s + 120, 2);
    PutU8(f, s + 121, 1);
    PutU8(f, s + 122, 1);
    PutU8(f, s + 123, 1);
    PutI32(f, s + 124, 0xF0FBFF);
    PutI32(f, s + 128, 0xC0C0C0);
    PutF64(f, s + 136, 1.0);
    PutU8(f, s + 144, 1);
    PutU8(f, s + 145, 1);
    // RicalcoloLeqAttivo, RicalcoloLeqRisalite.
    PutU8(f, H + 1336, 1);
    PutU8(f, H + 1337, 1);
    PutU8(f, H + 1339, 1);
    PutF64(f, H + 1344, 2.5);
    // RicalcoloLeqRisalite[1] is the double at 1352; the loading test changes it to 3.5 and reads
    // it back by index.
    PutF64(f, H + 1352, 1.0);
    PutF64(f, H + 1360, 1.0);
    PutF64(f, H + 1368, 1.0);
    // OpzioniPianta.
    for (std::size_t off : {1376, 1377, 1378, 1379, 1380, 1392, 1394, 1416, 1420, 1428})
        PutU8(f, H + off, 1);
    PutI32(f, H + 1396, 0xC0C0C0);
    PutI32(f, H + 1400, 345);
    PutI32(f, H + 1404, 345);
    PutI32(f, H + 1408, 15);
    PutI32(f, H + 1432, 2);
    // The last value ends at 1440 + 8 = 1448, which is the end of the record.
    PutF64(f, H + 1440, 1.75);
    return f;
}

// A file with every byte set to something, text length bytes kept within their capacity.
std::vector<std::uint8_t> CfgDiProva() {
    std::vector<std::uint8_t> f(1452);
    // The values repeat after 251 bytes, so a field shifted by a few bytes would not match by
    // chance.
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(i * 7 % 251);
    // Start and capacity of each text in the record. The bare pattern would give impossible
    // lengths: at 14 it yields 18 * 7 = 126 for a text that holds 25.
    const struct {
        std::size_t off, capacita;
    } testi[] = {{1, 2},     {14, 25},   {40, 25},   {66, 50},  {117, 50},  {168, 50},
                 {219, 50},  {270, 50},  {321, 8},   {330, 25}, {489, 100}, {590, 100},
                 {691, 100}, {792, 100}, {893, 100}, {1144, 4}};
    // Half the capacity is a valid length for each text, for example 12 for 25 and 1 for 2.
    for (const auto& t : testi) f[H + t.off] = static_cast<std::uint8_t>(t.capacita / 2);
    return f;
}

class Configurazioni : public ::testing::Test {
protected:
    // The message store outlives a test, so it is emptied before each one.
    void SetUp() override { PrendiAvvisi(); }
    // Turns off the rewriting at start, so that a file on disk is loaded. It has to be called
    // before TDriveTvl is constructed, which takes its settings from the folder.
    void Fisso() const { albero.ScriviTvl("[Varie]\nDefault=0\n"); }
    AlberoLavoro albero;
};

} // namespace

TEST_F(Configurazioni, BuiltInFileMatchesTheRecordTableByteForByte) {
    const TDriveTvl drive(albero.Cartella());
    // No settings text was written, so this confirms that rewriting is on when nothing is said
    // about it. The later checks rest on that.
    ASSERT_TRUE(drive.Default);
    const TCONFIGURAZIONI cfg(drive);
    EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.CFG"), CfgPredefinito());
    EXPECT_EQ(cfg.Dati.Progettista, "PROGETTISTA");
    EXPECT_EQ(cfg.Dati.SaltoTermico, 15);
    EXPECT_EQ(cfg.Dati.CodiceCorpo, "E001");
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST_F(Configurazioni, WithDefaultOnTheFileIsRewrittenAtEveryStart) {
    // The file has the right size, so it is replaced because of the Default setting and not
    // because it is damaged.
    albero.ScriviBytes("Archivi/TALVO.CFG", CfgDiProva());
    const TDriveTvl drive(albero.Cartella());
    TCONFIGURAZIONI cfg(drive);
    EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.CFG"), CfgPredefinito());

    // A change saved by the dialog lasts until the next start.
    cfg.Dati.TMandata = 60;
    cfg.Salva();
    EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.CFG")[H + 360], 60);
    // A second construction from the same drive stands for the next start: it writes the built-in
    // values again and the 60 is lost.
    const TCONFIGURAZIONI dopo(drive);
    EXPECT_EQ(dopo.Dati.TMandata, 75);
}

TEST_F(Configurazioni, WithDefaultOffTheFileIsLoadedAndSavedBackUnchanged) {
    Fisso();
    std::vector<std::uint8_t> file = CfgDiProva();
    // The head is arbitrary here, which shows that loading does not require a particular value and
    // that saving keeps it.
    PutLE(file, 0, 0xDEADBEEF, 4);
    PutU8(file, H + 361, 20);
    PutStr(file, H + 330, "ING. ROSSI");
    PutStr(file, H + 691, "terza nota");
    PutStr(file, H + 893, "seconda riga");
    PutF64(file, H + 368, -2.5);
    PutU8(file, H + 377, 'M');
    PutF64(file, H + 1352, 3.5);
    // The values the dialog limits lie within its limits.
    PutU8(file, H + 0, 1);
    PutU8(file, H + 360, 80);
    PutU8(file, H + 376, 'B');
    // The list of permitted diameters depends on the material: 12 is accepted because material M,
    // set above, offers 10 and 12.
    PutU8(file, H + 378, 12);
    PutU8(file, H + 379, 'C');
    albero.ScriviBytes("Archivi/TALVO.CFG", file);

    const TDriveTvl drive(albero.Cartella());
    TCONFIGURAZIONI cfg(drive);
    EXPECT_EQ(cfg.TestataCFG, 0xDEADBEEFu);
    EXPECT_EQ(cfg.Dati.SaltoTermico, 20);
    EXPECT_EQ(cfg.Dati.Progettista, "ING. ROSSI");
    EXPECT_EQ(cfg.Dati.Note[2], "terza nota");
    EXPECT_EQ(cfg.Dati.Presentazione[1], "seconda riga");
    EXPECT_EQ(cfg.Dati.IndiceTubi, -2.5);
    EXPECT_EQ(cfg.Dati.MaterialeDerivazioni, 'M');
    EXPECT_EQ(cfg.Dati.RicalcoloLeqRisalite[1], 3.5);
    // The 2D options are held as raw bytes, so they are compared as one slice of the file.
    EXPECT_EQ(cfg.Dati.OpzioniStampa2D.vector(),
              std::vector<std::uint8_t>(file.begin() + H + 1184, file.begin() + H + 1336));

    // The head and every byte the program does not name survive a save.
    cfg.Salva();
    EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.CFG"), file);
    EXPECT_TRUE(PrendiAvvisi().empty());
}

// Default works on the record already loaded. It resets what has a stated value, reserved bytes
// included, and leaves the other reserved bytes as the file had them.
TEST_F(Configurazioni, DefaultResetsNamedValuesAndKeepsUnlistedReservedBytes) {
    const std::vector<std::uint8_t> file = CfgDiProva();
    Fisso();
    albero.ScriviBytes("Archivi/TALVO.CFG", file);
    const TDriveTvl drive(albero.Cartella());
    TCONFIGURAZIONI cfg(drive);
    cfg.Default();
    const platform::Bytes b = cfg.Dati.ToBytes();
    EXPECT_EQ(b.U8(361), 15);
    EXPECT_EQ(b.ShortString(330, 25), "PROGETTISTA");
    EXPECT_EQ(b.U8(997), 0); // reserved with a stated value of 0
    EXPECT_EQ(b.U8(1094), 0);
    // Confirms that the file held something else at 997, since otherwise the zero found above
    // would prove nothing. The pattern gives 1001 * 7 % 251 = 230.
    EXPECT_NE(file[H + 997], 0);
    EXPECT_EQ(b.U8(6), file[H + 6]); // reserved, no stated value
    EXPECT_EQ(b.U8(1095), file[H + 1095]);
}

TEST_F(Configurazioni, AFileOfTheWrongSizeIsRebuiltWithAMessageAndKept) {
    Fisso();
    // The sizes are an empty file, the head alone, and one byte too few or too many.
    for (std::size_t size : {0u, 4u, 1451u, 1453u}) {
        std::vector<std::uint8_t> file = CfgDiProva();
        // Shorter sizes cut the pattern; for 1453 one byte of 0x55 is appended.
        file.resize(size, 0x55);
        albero.ScriviBytes("Archivi/TALVO.CFG", file);
        std::vector<std::string> avvisi;
        // The handler collects the messages in a list local to this round, so each size is checked
        // against its own.
        ImpostaGestoreAvvisi([&](const std::string& t) { avvisi.push_back(t); });
        const TCONFIGURAZIONI cfg{TDriveTvl(albero.Cartella())};
        // The handler refers to the local list, so it is removed before an assertion can leave the
        // test and destroy that list.
        ImpostaGestoreAvvisi(nullptr);

        EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.CFG"), CfgPredefinito()) << size;
        EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.CFG.bak"), file) << size;
        EXPECT_EQ(cfg.Dati.TMandata, 75);
        ASSERT_EQ(avvisi.size(), 1u) << size;
        EXPECT_NE(avvisi[0].find(std::to_string(size) + " byte invece di 1452"), std::string::npos)
            << avvisi[0];
    }
}

// With rewriting off, a missing file counts as something to report. With rewriting on, the same
// creation is silent, as the first test shows.
TEST_F(Configurazioni, AMissingFileIsCreatedWithAMessage) {
    Fisso();
    const TCONFIGURAZIONI cfg{TDriveTvl(albero.Cartella())};
    EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.CFG"), CfgPredefinito());
    const auto avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("non esiste"), std::string::npos);
}

TEST_F(Configurazioni, AnUnreadableFileIsNeverOverwritten) {
    Fisso();
    // A directory with the file's name exists but cannot be read as a file. The built-in values
    // then serve in memory and the directory has to remain, unlike a file of the wrong size, which
    // is replaced.
    std::filesystem::create_directories(albero / "Archivi/TALVO.CFG");
    const TCONFIGURAZIONI cfg{TDriveTvl(albero.Cartella())};
    EXPECT_EQ(cfg.Dati.TMandata, 75);
    EXPECT_TRUE(std::filesystem::is_directory(albero / "Archivi/TALVO.CFG"));
    const auto avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("non può essere letto"), std::string::npos);
}

TEST(DlgDefault, TemperatureAndIndexLimitsAreThoseOfTheLabels) {
    // Each row pairs a check with a value at or just beyond a limit. The ranges are 5 to 90, 4 to
    // 30 and -10 to 6, ends included. 4.6 passes as a temperature, which fits rounding to a whole
    // number first, while 6.01 fails as an index, so that one is compared unrounded.
    const struct {
        bool (*valido)(double);
        double valore;
        bool atteso;
    } casi[] = {
        {TMandataValida, 4, false},        {TMandataValida, 5, true},
        {TMandataValida, 90, true},        {TMandataValida, 91, false},
        {TMandataValida, 4.6, true},       {SaltoTermicoValido, 0, false},
        {SaltoTermicoValido, 3, false},    {SaltoTermicoValido, 4, true},
        {SaltoTermicoValido, 30, true},    {SaltoTermicoValido, 31, false},
        {IndiceTubiValido, -10, true},     {IndiceTubiValido, 6, true},
        {IndiceTubiValido, 5.99, true},    {IndiceTubiValido, 6.01, false},
        {IndiceTubiValido, -10.01, false}, {IndiceTubiValido, 0, true},
    };
    for (const auto& c : casi) EXPECT_EQ(c.valido(c.valore), c.atteso) << c.valore;
}

TEST(DlgDefault, DiameterListsAndSelectionAgree) {
    EXPECT_EQ(DiametriMateriale(0), (std::vector<std::uint8_t>{8, 10, 12}));
    EXPECT_EQ(DiametriMateriale(1), (std::vector<std::uint8_t>{8, 10}));
    EXPECT_EQ(DiametriMateriale(2), (std::vector<std::uint8_t>{10, 12}));

    // Rows whose diameter is not in the list show the fallback. Material 0 goes to its first item,
    // so 14 becomes 8; materials 1 and 2 go to their second, so 12 becomes 10 and 8 becomes 12.
    const struct {
        int materiale;
        std::uint8_t diametro;
        int indice;
        std::uint8_t salvato; // what OK stores back for that item
    } casi[] = {
        {0, 8, 0, 8},   {0, 10, 1, 10}, {0, 12, 2, 12}, {0, 14, 0, 8},
        {1, 8, 0, 8},   {1, 10, 1, 10}, {1, 12, 1, 10}, // polyethylene has no 12
        {2, 10, 0, 10}, {2, 12, 1, 12}, {2, 8, 1, 12},
    };
    for (const auto& c : casi) {
        const int indice = IndiceDiametro(c.materiale, c.diametro);
        EXPECT_EQ(indice, c.indice) << c.materiale << " " << int(c.diametro);
        // The index must point into the list even for a diameter the material does not have.
        EXPECT_LT(indice, static_cast<int>(DiametriMateriale(c.materiale).size()));
        EXPECT_EQ(DiametroDaIndice(c.materiale, indice), c.salvato);
    }
    // Indices outside the list take the nearest end: 2 is past the two items of material 1 and
    // gives 10, and -1 gives the first item.
    EXPECT_EQ(DiametroDaIndice(1, 2), 10);
    EXPECT_EQ(DiametroDaIndice(0, -1), 8);
}

TEST(DlgDefault, ChoicesMapToTheStoredLetters) {
    EXPECT_EQ(VociTipoImpianto(), (std::vector<std::string>{"talvo", "monotubo"}));
    EXPECT_EQ(VociMaterialeDerivazioni(),
              (std::vector<std::string>{"RAME", "POLIETILENE", "MULTISTRATO"}));
    EXPECT_EQ(VociVersoAlimentazione(),
              (std::vector<std::string>{"dall'ALTO", "dal BASSO", "ORIZZONTALE"}));

    const std::pair<char, int> materiali[] = {{'R', 0}, {'P', 1}, {'M', 2}};
    // Letter and index are checked in both directions, so a choice saved from the dialog selects
    // the same item when reopened.
    for (auto [lettera, indice] : materiali) {
        EXPECT_EQ(IndiceMaterialeDerivazioni(lettera), indice);
        EXPECT_EQ(MaterialeDerivazioniDaIndice(indice), lettera);
    }
    EXPECT_EQ(IndiceMaterialeDerivazioni('X'), 0);

    const std::pair<char, int> versi[] = {{'A', 0}, {'B', 1}, {'O', 2}};
    for (auto [lettera, indice] : versi) {
        EXPECT_EQ(IndiceVersoAlimentazione(lettera), indice);
        EXPECT_EQ(VersoAlimentazioneDaIndice(indice), lettera);
    }
    // An unknown direction selects the last item here, whereas an unknown material selects the
    // first. Loading a file follows another rule and turns 'Z' into 'A'.
    EXPECT_EQ(IndiceVersoAlimentazione('Z'), 2);

    for (int i = 0; i < NumeroTipiCollettore; ++i) {
        // The manifold types are consecutive letters from 'A', so the index is the distance from
        // it.
        EXPECT_EQ(TipoCollettoreDaIndice(i), 'A' + i);
        EXPECT_EQ(IndiceTipoCollettore(static_cast<char>('A' + i)), i);
    }
    // Letters that are no manifold type select an item that exists.
    EXPECT_EQ(IndiceTipoCollettore('\0'), 0);
    EXPECT_EQ(IndiceTipoCollettore('Z'), 8);
    EXPECT_EQ(TipoCollettoreDaIndice(-1), 'A');
}

// A file of the right size with values outside the dialog's limits: each such value takes its
// built-in value, one message names the file and the values; values within the limits stay.
TEST_F(Configurazioni, ValuesOutsideTheDialogsLimitsTakeTheirBuiltInValues) {
    Fisso();
    // Starting from the built-in file keeps the untouched fields within their limits, so the
    // message can concern just the values changed below.
    std::vector<std::uint8_t> file = CfgPredefinito();
    PutU8(file, H + 0, 7);       // plant type
    PutU8(file, H + 360, 80);    // flow temperature: within 5..90, kept
    PutU8(file, H + 361, 113);   // drop
    PutF64(file, H + 368, 12.0); // pipe index
    PutU8(file, H + 376, 'Z');   // feed direction
    PutU8(file, H + 377, 'P');   // polyethylene: kept
    // The diameter is judged against the material in the same file. It becomes the built-in 8, not
    // the 10 that the dialog's own selection would give for this pair.
    PutU8(file, H + 378, 12);    // polyethylene has 8 and 10 only
    PutU8(file, H + 379, 'K');   // manifold type
    albero.ScriviBytes("Archivi/TALVO.CFG", file);
    const TDriveTvl drive(albero.Cartella());
    const TCONFIGURAZIONI cfg(drive);
    EXPECT_EQ(cfg.Dati.TipoImpianto, 0);
    EXPECT_EQ(cfg.Dati.TMandata, 80);
    EXPECT_EQ(cfg.Dati.SaltoTermico, 15);
    EXPECT_EQ(cfg.Dati.IndiceTubi, 0.0);
    EXPECT_EQ(cfg.Dati.VersoAlimentazione, 'A');
    EXPECT_EQ(cfg.Dati.MaterialeDerivazioni, 'P');
    EXPECT_EQ(cfg.Dati.DiametroMinimo, 8);
    EXPECT_EQ(cfg.Dati.TipoCollettore, 'H');
    const std::vector<std::string> avvisi = PrendiAvvisi();
    // Six values are replaced but they share one message.
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("TALVO.CFG"), std::string::npos) << avvisi[0];
    EXPECT_NE(avvisi[0].find("salto termico"), std::string::npos) << avvisi[0];
    // A value that was kept must not be named, so the text is expected to be absent.
    EXPECT_EQ(avvisi[0].find("temperatura di mandata"), std::string::npos) << avvisi[0];
    // The file itself is left as it is.
    EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.CFG"), file);

    // A drop of 0 and a temperature of 0 are out of the limits too.
    PutU8(file, H + 360, 0);
    PutU8(file, H + 361, 0);
    albero.ScriviBytes("Archivi/TALVO.CFG", file);
    const TCONFIGURAZIONI zero(drive);
    EXPECT_EQ(zero.Dati.TMandata, 75);
    EXPECT_EQ(zero.Dati.SaltoTermico, 15);
}
