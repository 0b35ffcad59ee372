/*
 * Builds TDriveTvl objects on temporary directory trees and checks what their constructor reads
 * from TALVO5.INI and TVL.INI. Two tables list the settings with their expected values, and the
 * tests for no file, missing keys, the shipped files and fully written keys all run over the same
 * rows. The later tests cover limits, colours, text lengths, directories and the move of TVL.INI
 * from the archives to the utilities. Messages collect in a store shared by all objects, and
 * PrendiAvvisi empties it, so a test that counts messages has to empty it before it builds the
 * object.
 */
#include "model/DriveTvl.h"

#include "AlberoLavoro.h"
#include "model/Avvisi.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// One numeric setting: its section and key (the member has the key's name), the value with
// the key missing from an existing "TVL.INI", the value with no "TVL.INI" at all, and a value
// written into the file with what it reads as. The ...TrasparentiDXF members hold the negation
// of their key.
struct Chiave {
    const char* sezione;
    const char* chiave;
    // Reads the member as a double, so that flags, bytes, words, colours and factors fit in one
    // table and can be compared by the same line of code.
    double (*leggi)(const TDriveTvl&);
    double iniDefault;
    double senzaFile;
    const char* scritto;
    double letto;
};

// The member name is used twice, as code and as the text of the key, so the two cannot drift
// apart. The lambda captures nothing, which is what lets it convert to the plain function pointer
// in Chiave.
#define K(sezione, membro, ini, senzaFile, scritto, letto)                                         \
    Chiave {                                                                                       \
        sezione, #membro, [](const TDriveTvl& d) { return static_cast<double>(d.membro); }, ini,   \
            senzaFile, scritto, letto                                                              \
    }

const std::vector<Chiave>& Chiavi() {
    // Built once, on the first call. A new setting needs a written value that reads differently
    // from its default with the key missing, or the test of the sections could not tell it from an
    // unread key. FigureTrasparentiDXF shows the negation: its key written as 0 makes the member
    // 1. The two DXF text factors cover both decimal signs, 1,25 and 0.5.
    static const std::vector<Chiave> chiavi{
        K("Varie", EmulazioneDosInvio, 1, 1, "0", 0),
        K("Varie", Flash, 0, 1, "2", 2),
        K("Varie", Default, 1, 1, "0", 0),
        K("Varie", ToolParzialiDer, 1, 0, "0", 0),
        K("Varie", CtrlIndici, 0, 0, "1", 1),
        K("Varie", DelDisegnoPianta, 0, 0, "1", 1),
        K("Varie", DlgApri2, 0, 0, "1", 1),
        K("Stampa", fattoreScalaLpt, 300, 300, "600", 600),
        K("Stampa", margsxFascicola, 200, 200, "-5", -5),
        K("Stampa", margsxNotFascicola, 150, 150, "151", 151),
        K("Stampa", inteV1, 10, 10, "11", 11),
        K("Stampa", inteV3, 10, 10, "12", 12),
        K("Stampa", incHLine, 20, 20, "21", 21),
        K("Stampa", ofsMarg, 12, 12, "13", 13),
        K("Stampa", incTitolo, 50, 50, "51", 51),
        K("Stampa", menoLinee, 1, 1, "2", 2),
        K("Stampa", ofsMargTesto, 10, 10, "14", 14),
        K("Stampa", lptAneNewPageElenco, 15, 15, "16", 16),
        K("Stampa", lptCTDecPerRetino, 2, 2, "3", 3),
        K("Stampa", lptAneNewPageCSAnelli, 12, 12, "13", 13),
        K("Stampa", lptLineeSeparazioneTabellaDisegnoAnello, 1, 1, "0", 0),
        K("Stampa", lptAltezzaLineaCT, 48, 48, "255", 255),
        K("Stampa", lptHLineaTabNodi, 45, 45, "46", 46),
        K("Stampa", lptSizeNodoSchema, 8, 8, "9", 9),
        K("Stampa", lptPREDecPerRetino, 6, 6, "7", 7),
        K("Stampa", lptInizioPRE, 300, 300, "10000", 10000),
        K("Stampa", lptAltezzaLineaRiepIMP, 350, 350, "351", 351),
        K("Stampa", lptMenoLineeRiepIMP, 1, 1, "2", 2),
        K("Stampa", lptLineePerSaltoInizialeRiepIMP, 60, 60, "61", 61),
        K("Stampa", lptMargineDx, 0, 0, "1", 1),
        K("Stampa", lptMargineBot, 45, 45, "46", 46),
        K("Stampa", lptMargineTop, 30, 30, "31", 31),
        K("Stampa", FontNoteSize, 10, 0, "12", 12),
        K("Stampa", InitNote2Pag, 0, 0, "1", 1),
        K("Schema", MinSizeFont, 3, 3, "4", 4),
        K("Schema", bloccoSche_NrColonne, 2, 2, "3", 3),
        K("Schema", bloccoSche_NrRigheCT, 6, 6, "7", 7),
        K("Schema", bloccoSche_VersoCT, 0, 0, "1", 1),
        K("Schema", bloccoSche_LatoCT, 0, 0, "1", 1),
        K("Schema", bloccoSche_InizioTRO, 1, 1, "2", 2),
        K("Schema", bloccoSche_AggancioTRO, 1, 1, "2", 2),
        K("Schema", bloccoSche_AnteprimaIstantanea, 1, 1, "0", 0),
        K("Schema", VersoAscensori, 1, 1, "0", 0),
        K("Schema", LeggiCardoTurbo, 0, 0, "1", 1),
        K("Distinta", CelleCostoVuote, 0, 0, "1", 1),
        K("Pianta", lptCT_MrgTop, 200, 200, "201", 201),
        K("Pianta", lptCT_MrgRiduciTop, 50, 50, "51", 51),
        K("Pianta", lptCT_MrgBot, 100, 100, "101", 101),
        K("Pianta", lptCT_MrgEstendiBot, 50, 50, "52", 52),
        K("Pianta", lptCT_MrgFuoriDx, 200, 200, "202", 202),
        K("Pianta", lptCT_MrgFuoriFondo, 500, 500, "501", 501),
        K("Pianta", lptCT_EstendiSx, 0, 0, "1", 1),
        K("Pianta", lptCT_EstendiDx, 0, 0, "1", 1),
        K("Pianta", FattoreDXF_TextAltezza, 0.7, 0.7, "1,25", 1.25),
        K("Pianta", FattoreDXF_TextLarghezza, 0.7, 0.7, "0.5", 0.5),
        K("Pianta", FigureTrasparentiDXF, 0, 0, "0", 1),
        K("Pianta", CaldaieTrasparentiDXF, 0, 0, "0", 1),
        K("Pianta", TerminaliTrasparentiDXF, 0, 0, "0", 1),
        K("Pianta", CollettoriTrasparentiDXF, 1, 0, "1", 0),
        K("Pianta", ValvoleTrasparentiDXF, 1, 0, "1", 0),
        K("Pianta", LegendeTrasparentiDXF, 1, 0, "1", 0),
        K("Pianta", ClrAndataDXF, 1, 1, "7", 7),
        K("Pianta", ClrRitornoDXF, 5, 5, "6", 6),
        K("Pianta", ClrRiquadroLegendeDXF, 255, 9, "10", 10),
        K("Pianta", ClrTestoTerminaliDXF, 6, 2, "11", 11),
        K("Pianta", ClrTestoLegendeDXF, 250, 3, "12", 12),
        K("Pianta", ClrTerminaliDXF, 6, 6, "13", 13),
        K("Pianta", ClrCollettoreDXF, 2, 9, "14", 14),
        K("Pianta", ClrCaldaiaDXF, 8, 8, "15", 15),
        K("Pianta", ClrValvoleDXF, 4, 4, "16", 16),
        K("Pianta", ClrAndata, 0x0000FF, 0x0000FF, "00FF00", 0x00FF00),
        K("Pianta", ClrRitorno, 0xFFFF00, 0xFFFF00, "abcdef", 0xABCDEF),
        K("Pianta", DisegnoDiagonaliVentil, 1, 1, "0", 0),
        K("Pianta", DlgSetText, 0, 0, "1", 1),
        K("Pianta", DlgSetRect, 0, 0, "1", 1),
        K("Pianta", SganciaTesto, 0, 0, "1", 1),
    };
    return chiavi;
}

#undef K

// The text settings, with the same columns.
struct ChiaveTesto {
    const char* sezione;
    const char* chiave;
    // All the text settings are plain strings of the same type, so a pointer to member is enough
    // here and no reading function is needed.
    std::string TDriveTvl::*membro;
    const char* iniDefault;
    const char* senzaFile;
    // Also the expected result, since these texts are read back unchanged. A new one must fit the
    // capacity of its member or it would come back cut.
    const char* scritto;
};

const std::vector<ChiaveTesto>& ChiaviTesto() {
    static const std::vector<ChiaveTesto> chiavi{
        {"Varie", "DirCardo", &TDriveTvl::DirCardo, "-", "", "C:\\Altro\\"},
        {"Stampa", "MaskData", &TDriveTvl::MaskData, "DD/MM/yyyy", "DD/MM/yyyy", "yyyy-MM-dd"},
        {"Stampa", "MaskTime", &TDriveTvl::MaskTime, "hh:mm:ss", "hh:mm:ss", "hh.mm"},
        {"Stampa", "MaskPagDi", &TDriveTvl::MaskPagDi, "/", "/", "di"},
        {"Stampa", "StrPag", &TDriveTvl::StrPag, "pag. ", "pag. ", "Pagina"},
        {"Stampa", "FontNoteName", &TDriveTvl::FontNoteName, "Courier", "", "Arial"},
    };
    return chiavi;
}

} // namespace

// Some settings differ between no file and a file without the key, so the two cases have separate
// columns: ToolParzialiDer is 0 here and 1 once any TVL.INI exists.
TEST(DriveTvl, WithoutTvlIniEverySettingTakesItsBuiltInValue) {
    AlberoLavoro albero;
    // Discards messages left by earlier tests, so that the final check speaks for this object
    // alone: a missing TVL.INI is a normal state and is not reported.
    PrendiAvvisi();
    const TDriveTvl d(albero.Cartella());
    for (const Chiave& k : Chiavi()) EXPECT_EQ(k.leggi(d), k.senzaFile) << k.chiave;
    for (const ChiaveTesto& k : ChiaviTesto()) EXPECT_EQ(d.*k.membro, k.senzaFile) << k.chiave;
    // Collectors are transparent, so not opaque; the sibling jobs sit with the jobs.
    EXPECT_FALSE(d.CollettoriTrasparentiDXF);
    EXPECT_EQ(d.DIR_LAVORI_CARDO, d.DIR_LAVORI);
    EXPECT_TRUE(PrendiAvvisi().empty());
}

// A section header is enough to make the file count as present. That alone switches the settings
// to their other defaults and moves the sibling jobs from the jobs directory to Cardo.
TEST(DriveTvl, MissingKeysTakeTheirIniDefaults) {
    AlberoLavoro albero;
    albero.ScriviTvl("; nothing set\r\n[Varie]\r\n");
    const TDriveTvl d(albero.Cartella());
    for (const Chiave& k : Chiavi()) EXPECT_EQ(k.leggi(d), k.iniDefault) << k.chiave;
    for (const ChiaveTesto& k : ChiaviTesto()) EXPECT_EQ(d.*k.membro, k.iniDefault) << k.chiave;
    EXPECT_EQ(d.DIR_LAVORI_CARDO, albero.Cartella() + "Cardo\\");
}

TEST(DriveTvl, TheShippedFilesGiveTheIniDefaults) {
    TempDir cartella;
    const std::string dati = std::string(TALVO_SOURCE_DIR) + "/data/";
    // copy_file does not create directories and throws when the target one is absent, so Util has
    // to exist before TVL.INI is copied.
    std::filesystem::create_directories(cartella / "Util");
    std::filesystem::copy_file(dati + "TALVO5.INI", cartella / "TALVO5.INI");
    std::filesystem::copy_file(dati + "Util/TVL.INI", cartella / "Util/TVL.INI");
    const TDriveTvl d(cartella.path());
    // All but Default: the shipped file keeps the configurations the user stored.
    for (const Chiave& k : Chiavi()) {
        // The view makes this a comparison of the characters; comparing the two char pointers
        // directly would compare addresses.
        if (std::string_view(k.chiave) != "Default") {
            EXPECT_EQ(k.leggi(d), k.iniDefault) << k.chiave;
        }
    }
    EXPECT_FALSE(d.Default);
    for (const ChiaveTesto& k : ChiaviTesto()) EXPECT_EQ(d.*k.membro, k.iniDefault) << k.chiave;
    // The pairs point into d and copy nothing, so d must outlive the array. Each expected path is
    // the executable's directory with the relative text added as it stands, backslash included.
    const std::pair<const std::string*, const char*> cartelle[] = {
        {&d.DIR_ARCHIVI, "Archivi\\"}, {&d.DIR_UTIL, "Util\\"}, {&d.DIR_LAVORI, "Lavori\\"},
        {&d.DIR_DXF, "Dxf\\"},         {&d.DIR_TEMP, "Temp\\"}, {&d.DIR_LAVORI_CARDO, "Cardo\\"},
    };
    for (const auto& [valore, relativo] : cartelle) EXPECT_EQ(*valore, cartella.path() + relativo);
}

// Each key is written under the section named in its row with a value that differs from its
// default. If the constructor looked in another section, it would find no key and return the
// default, and the row would fail.
TEST(DriveTvl, EveryKeyIsReadFromItsSection) {
    AlberoLavoro albero;
    // Rows of one section are gathered first, so that each section gets a single header even
    // though the two tables share sections such as Varie and Stampa.
    std::map<std::string, std::string> sezioni;
    for (const Chiave& k : Chiavi())
        sezioni[k.sezione] += std::string(k.chiave) + "=" + k.scritto + "\r\n";
    for (const ChiaveTesto& k : ChiaviTesto())
        sezioni[k.sezione] += std::string(k.chiave) + "=" + k.scritto + "\r\n";
    std::string testo;
    for (const auto& [sezione, righe] : sezioni) testo += "[" + sezione + "]\r\n" + righe;
    albero.ScriviTvl(testo);

    const TDriveTvl d(albero.Cartella());
    for (const Chiave& k : Chiavi()) EXPECT_EQ(k.leggi(d), k.letto) << k.chiave;
    for (const ChiaveTesto& k : ChiaviTesto()) EXPECT_EQ(d.*k.membro, k.scritto) << k.chiave;
}

// Bytes accept 0..255 and words 0..10000. Anything else, including text that is no number, gives
// the default for a missing key and not the nearest limit, so Flash=300 becomes 0 and not 255.
TEST(DriveTvl, ByteAndWordSettingsOutOfRangeTakeTheirIniDefault) {
    struct Caso {
        const char* riga;
        double (*leggi)(const TDriveTvl&);
        double atteso;
    };
    auto flash = [](const TDriveTvl& d) { return double(d.Flash); };
    auto inizio = [](const TDriveTvl& d) { return double(d.lptInizioPRE); };
    auto top = [](const TDriveTvl& d) { return double(d.lptMargineTop); };
    const Caso casi[] = {
        {"[Varie]\nFlash=300", flash, 0},
        {"[Varie]\nFlash=-1", flash, 0},
        {"[Varie]\nFlash=256", flash, 0},
        {"[Varie]\nFlash=255", flash, 255},
        {"[Varie]\nFlash=abc", flash, 0},
        {"[Stampa]\nlptInizioPRE=10001", inizio, 300},
        {"[Stampa]\nlptInizioPRE=10000", inizio, 10000},
        {"[Stampa]\nlptInizioPRE=0", inizio, 0},
        {"[Stampa]\nlptInizioPRE=-1", inizio, 300},
        {"[Stampa]\nlptMargineTop=-5", top, 30},
        {"[Stampa]\nlptMargineTop=99999999999", top, 30},
    };
    for (const Caso& c : casi) {
        // A new tree for each row keeps the lines apart. The text written has no final line break,
        // so the last line of a file must be read without one.
        AlberoLavoro albero;
        albero.ScriviTvl(c.riga);
        EXPECT_EQ(c.leggi(TDriveTvl(albero.Cartella())), c.atteso) << c.riga;
    }
    // The second argument is the fallback. 7 lies inside both ranges and is neither limit, so a
    // result cut to 0, 255 or 10000 could not pass for it.
    EXPECT_EQ(TDriveTvl::LimitaByte(255, 7), 255);
    EXPECT_EQ(TDriveTvl::LimitaByte(256, 7), 7);
    EXPECT_EQ(TDriveTvl::LimitaByte(-1, 7), 7);
    EXPECT_EQ(TDriveTvl::LimitaWord(10000, 7), 10000);
    EXPECT_EQ(TDriveTvl::LimitaWord(10001, 7), 7);
    EXPECT_EQ(TDriveTvl::LimitaWord(-1, 7), 7);
}

// A colour that cannot be read has other fallbacks than a missing key: ClrAndata gives 0 where a
// missing key gives 0x0000FF, and ClrRitorno gives 32768 where it gives 0xFFFF00. An empty value
// counts as unreadable and not as missing, and a $ prefix is not accepted as hexadecimal.
TEST(DriveTvl, ColoursThatDoNotReadAsHexadecimalTakeTheirFallbacks) {
    AlberoLavoro albero;
    albero.ScriviTvl("[Pianta]\nClrAndata=XYZ\nClrRitorno=XYZ\n");
    const TDriveTvl d(albero.Cartella());
    EXPECT_EQ(d.ClrAndata, 0);
    EXPECT_EQ(d.ClrRitorno, 32768);

    AlberoLavoro vuoti;
    vuoti.ScriviTvl("[Pianta]\nClrAndata=\nClrRitorno=$FF\n");
    const TDriveTvl v(vuoti.Cartella());
    EXPECT_EQ(v.ClrAndata, 0);
    EXPECT_EQ(v.ClrRitorno, 32768);
}

// The member keeps the raw 0 when there is no TVL.INI, and DimensioneFontNote replaces it with 10.
// Code that sets a font should ask the method, as the member alone may hold 0.
TEST(DriveTvl, NotesFontSizeIsNeverGivenAsZero) {
    AlberoLavoro albero;
    const TDriveTvl senzaFile(albero.Cartella());
    EXPECT_EQ(senzaFile.FontNoteSize, 0);
    EXPECT_EQ(senzaFile.DimensioneFontNote(), 10);

    // Settings are read once, in the constructor. The file written now does not reach the first
    // object, so a second one is built to see the 14.
    albero.ScriviTvl("[Stampa]\nFontNoteSize=14\n");
    const TDriveTvl letto(albero.Cartella());
    EXPECT_EQ(letto.FontNoteSize, 14);
    EXPECT_EQ(letto.DimensioneFontNote(), 14);
}

// The limit counts characters and not bytes of the converted text: 16 characters are cut to 12,
// ending at l, although the accented one takes two bytes in UTF-8. The literal is split after the
// escape because the letters b to f are hexadecimal digits and would be taken as part of it.
TEST(DriveTvl, TextsAreCutToTheirCapacity) {
    AlberoLavoro albero;
    // The file holds Windows-1252: 0xE0 is 'à', one character.
    albero.ScriviTvl("[Stampa]\nMaskData=\xE0"
                     "bcdefghijklmnop\nFontNoteName=" +
                     std::string(45, 'x') + "\n");
    const TDriveTvl d(albero.Cartella());
    EXPECT_EQ(d.MaskData, "àbcdefghijkl");
    EXPECT_EQ(d.FontNoteName, std::string(40, 'x'));
}

// A dash means the built-in Cardo directory. A drive letter or a leading slash marks a path that
// is used as written, and anything else hangs from the executable's directory, not from the jobs
// directory.
TEST(DriveTvl, DirCardoReplacesTheSiblingJobsDirectoryUnlessDash) {
    const struct {
        const char* riga;
        std::string atteso; // relative to the tree
        bool assoluto;
    } casi[] = {
        {"DirCardo=-", "Cardo\\", false},
        {"DirCardo=C:\\Altro\\", "C:\\Altro\\", true},
        {"DirCardo=/srv/cardo/", "/srv/cardo/", true},
        {"DirCardo=Altro\\", "Altro\\", false},
    };
    for (const auto& c : casi) {
        AlberoLavoro albero;
        albero.ScriviTvl(std::string("[Varie]\n") + c.riga + "\n");
        const TDriveTvl d(albero.Cartella());
        EXPECT_EQ(d.DIR_LAVORI_CARDO, c.assoluto ? c.atteso : albero.Cartella() + c.atteso)
            << c.riga;
    }
}

// Section and key names are matched whatever their case, as the lower-case header and dir_archivi
// show, and separators stay as typed, so DIR_UTIL keeps its forward slash.
TEST(DriveTvl, DirectoriesAreReadFromTalvo5IniBesideTheExecutable) {
    AlberoLavoro albero;
    PrendiAvvisi();
    // Relative values hang from the executable's directory; absolute ones stay as written;
    // a missing or empty key is the built-in directory beside the executable, never the
    // current directory, and the file is named in a message.
    albero.ScriviTesto("TALVO5.INI", "[cartelle]\r\n"
                                     "dir_archivi=Archivi\\\r\n"
                                     "DIR_UTIL=Util/\r\n"
                                     "DIR_LAVORI=/var/lavori/\r\n"
                                     "DIR_DXF=D:\\DXF\\\r\n"
                                     "DIR_TEMP=\r\n");
    const TDriveTvl d(albero.Cartella());
    EXPECT_EQ(d.CartellaEseguibile, albero.Cartella());
    EXPECT_EQ(d.DIR_ARCHIVI, albero.Cartella() + "Archivi\\");
    EXPECT_EQ(d.DIR_UTIL, albero.Cartella() + "Util/");
    EXPECT_EQ(d.DIR_LAVORI, "/var/lavori/");
    EXPECT_EQ(d.DIR_DXF, "D:\\DXF\\");
    EXPECT_EQ(d.DIR_TEMP, albero.Cartella() + "Temp\\");
    EXPECT_EQ(d.DIR_LAVORI_CARDO, "/var/lavori/"); // no TVL.INI: the jobs directory
    // However many directories are not given, one message covers the file. Taking it also empties
    // the store, so the count for the next object starts from zero.
    std::vector<std::string> avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("TALVO5.INI\" non indica tutte le cartelle"), std::string::npos)
        << avvisi[0];

    // The executable's directory may be given without its final separator.
    TempDir vuota;
    std::string senzaBarra = vuota.path();
    // Removes the separator that the temporary path ends with. The constructor has to add it
    // again, or the names joined to it would run into the directory's own name.
    senzaBarra.pop_back();
    const TDriveTvl nessuno(senzaBarra);
    EXPECT_EQ(nessuno.CartellaEseguibile, vuota.path());
    EXPECT_EQ(nessuno.DIR_ARCHIVI, vuota.path() + "Archivi\\");
    EXPECT_EQ(nessuno.DIR_UTIL, vuota.path() + "Util\\");
    avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("TALVO5.INI\" manca"), std::string::npos) << avvisi[0];

    // The shipped file gives every directory: nothing to say.
    albero.ScriviTesto("TALVO5.INI", "[CARTELLE]\r\nDIR_ARCHIVI=A\\\r\nDIR_UTIL=U\\\r\n"
                                     "DIR_LAVORI=L\\\r\nDIR_DXF=D\\\r\nDIR_TEMP=T\\\r\n"
                                     "DIR_LAVORI_CARDO=C\\\r\n");
    const TDriveTvl completo(albero.Cartella());
    EXPECT_EQ(completo.DIR_LAVORI, albero.Cartella() + "L\\");
    EXPECT_TRUE(PrendiAvvisi().empty());
}

// Building the object changes the disk: TVL.INI is moved out of the archives first and read from
// its new place in the same run. The bytes must arrive unchanged, so the settings in it are
// carried over whole.
TEST(DriveTvl, TvlIniLeftInTheArchivesMovesToTheUtilities) {
    AlberoLavoro albero;
    albero.ScriviTesto("Archivi/TVL.INI", "[Varie]\nFlash=2\n");
    const TDriveTvl d(albero.Cartella());
    EXPECT_EQ(d.Flash, 2);
    EXPECT_FALSE(albero.Esiste("Archivi/TVL.INI"));
    ASSERT_TRUE(albero.Esiste("Util/TVL.INI"));
    const auto spostato = albero.LeggiBytes("Util/TVL.INI");
    EXPECT_EQ(std::string(spostato.begin(), spostato.end()), "[Varie]\nFlash=2\n");
}

TEST(DriveTvl, TvlIniInTheUtilitiesWinsAndTheArchivesCopyStays) {
    AlberoLavoro albero;
    albero.ScriviTesto("Archivi/TVL.INI", "[Varie]\nFlash=2\n");
    albero.ScriviTesto("Util/tvl.ini", "[Varie]\nFlash=0\n"); // found whatever its case
    // Flash tells which file was read: 0 agrees with the copy in the utilities, 2 would come from
    // the archives, and 1 would mean that no file was found.
    const TDriveTvl d(albero.Cartella());
    EXPECT_EQ(d.Flash, 0);
    EXPECT_TRUE(albero.Esiste("Archivi/TVL.INI"));
}

TEST(DriveTvl, AFailedMoveKeepsTheArchivesCopyAndSaysSo) {
    AlberoLavoro albero;
    // Without the target directory the move cannot succeed, which is the simplest way to force the
    // failure.
    std::filesystem::remove_all(albero / "Util");
    albero.ScriviTesto("Archivi/TVL.INI", "[Varie]\nFlash=2\n");
    PrendiAvvisi();
    const TDriveTvl d(albero.Cartella());
    EXPECT_TRUE(albero.Esiste("Archivi/TVL.INI"));
    // 1 is the value for no file at all. The copy left in the archives holds 2 and is therefore
    // not read in place; the settings stay built-in until the move works, and the single message
    // is the only sign of it.
    EXPECT_EQ(d.Flash, 1); // built-in values
    const auto avvisi = PrendiAvvisi();
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("TVL.INI"), std::string::npos);
}
