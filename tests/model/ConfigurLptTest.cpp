/*
 * Checks the print settings file TALVO.PRN, from its built-in bytes to loading, saving and
 * rebuilding it. A test first puts the settings text, and where needed a PRN file, into a
 * temporary tree, then constructs TCONFIGURLPT from a TDriveTvl on that folder, which writes or
 * loads the file at once. Files must therefore be in place before the object is built. Expected
 * contents are assembled here from explicit offsets, independently of the record types, which have
 * their own round-trip tests at the end. Messages gather in a store shared between tests and are
 * taken out of it when read.
 */
#include "model/ConfigurLpt.h"

#include "AlberoLavoro.h"
#include "model/Avvisi.h"
#include "model/DriveTvl.h"

#include <gtest/gtest.h>

namespace {

// Block 1 takes 880 bytes and block 2 takes 848, so block 3 starts at 1728 and has the remaining
// 3273 bytes of the 5001.
constexpr std::size_t B2 = 880;       // block 2
constexpr std::size_t B3 = 880 + 848; // block 3
// File offset of font entry n. The entries are 268 bytes each and follow a 4-byte integer, so
// Font(8) is 1728 + 4 + 2144 = 3876. Valid for n from 0 to 9.
constexpr std::size_t Font(std::size_t n) {
    return B3 + 4 + 268 * n;
}

// "TALVO.PRN" built from the defaults, byte by byte from the three block tables.
std::vector<std::uint8_t> PrnPredefinito() {
    // The buffer starts as zeros, so an offset not set below is expected to be zero in the written
    // file.
    std::vector<std::uint8_t> f(5001, 0);
    PutStr(f, 0, "Default");
    // A text of capacity 255 takes 256 bytes with its length byte, which puts the first integer at
    // 256. The four margins follow in the order MargineSx, MargineTop, MargineBot, MargineDx.
    PutI32(f, 256, 150);
    PutI32(f, 260, 30);
    PutI32(f, 264, 45);
    PutI32(f, 268, 0);
    PutStr(f, 276, "Intestazione ...");
    for (std::size_t off : {792, 794, 795, 796, 797, 798, 800, 808, 872, 873, 877, 878})
        PutU8(f, off, 1);
    PutF64(f, 816, 82.0);
    PutF64(f, 824, 355.0);
    PutF64(f, 840, 115.0);
    PutF64(f, 848, 137.0);
    PutF64(f, 856, 310.0);
    PutF64(f, 864, 335.0);

    for (std::size_t off : {0, 2, 3, 4, 5, 7, 8}) PutU8(f, B2 + off, 1);
    PutI32(f, B2 + 10, 1);
    PutI32(f, B2 + 14, 1);
    PutI32(f, B2 + 18, 1);
    PutI32(f, B2 + 22, 2);
    PutI32(f, B2 + 26, 10);
    PutI32(f, B2 + 30, 240);
    PutStr(f, B2 + 34, "Progetto:");
    PutU8(f, B2 + 546, 1);
    // The block is packed: this double follows the single byte at 546 without padding, so it lies
    // at an odd offset.
    PutF64(f, B2 + 547, 14.0);
    PutF64(f, B2 + 555, 1.0);
    PutF64(f, B2 + 563, 18.0);
    PutF64(f, B2 + 571, 6.0);
    PutI32(f, B2 + 579, 1);
    PutI32(f, B2 + 583, 1);
    PutI32(f, B2 + 587, 1);

    PutI32(f, B3 + 0, 1);
    const int dimensioni[10] = {10, 10, 10, 10, 8, 8, 6, 8, 8, 8};
    for (std::size_t n = 0; n < 10; ++n) {
        PutStr(f, Font(n), "Arial");
        // Within an entry the name fills 256 bytes, then come the size at 256, the colour at 260
        // and four one-byte style flags from 264. Of these flags just Grassetto is set, for
        // entries 7 and 8.
        PutI32(f, Font(n) + 256, dimensioni[n]);
        PutU8(f, Font(n) + 264, n == 7 || n == 8 ? 1 : 0);
    }
    PutU8(f, B3 + 2952, 2);
    PutI32(f, B3 + 2953, 0xFFFFFF);
    PutU8(f, B3 + 2957, 1);
    PutI32(f, B3 + 2958, 0xFFFFFF);
    PutU8(f, B3 + 2962, 1);
    PutI32(f, B3 + 3228, 400);
    PutI32(f, B3 + 3232, 200);
    PutI32(f, B3 + 3236, 1);
    PutU8(f, B3 + 3240, 1);
    PutI32(f, B3 + 3261, 0xFFFFFF);
    PutI32(f, B3 + 3265, 0xC0C0C0);
    PutU8(f, B3 + 3269, 10);
    return f;
}

// A file with every byte set to something (all its texts have capacity 255, so any length
// byte is valid).
std::vector<std::uint8_t> PrnDiProva() {
    std::vector<std::uint8_t> f(5001);
    // The pattern repeats after 253 bytes, because 13 and 253 share no factor. A field read or
    // written a few bytes off its place therefore meets different values.
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(i * 13 % 253);
    return f;
}

class ConfigurLpt : public ::testing::Test {
protected:
    // Discards messages left by an earlier test, so that a test counts its own.
    void SetUp() override { PrendiAvvisi(); }
    AlberoLavoro albero;
};

} // namespace

// The file receives the built-in margins 30, 45 and 0, while the object in memory takes 7, 6 and 5
// from the settings. MargineSx has no setting here and stays 150.
TEST_F(ConfigurLpt, BuiltInFileMatchesTheBlockTablesAndMarginsComeFromSettings) {
    albero.ScriviTvl("[Stampa]\nlptMargineDx=5\nlptMargineBot=6\nlptMargineTop=7\n");
    const TCONFIGURLPT lpt{TDriveTvl(albero.Cartella())};
    EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.PRN"), PrnPredefinito());
    EXPECT_EQ(lpt.StampaGenerali.MargineDx, 5);
    EXPECT_EQ(lpt.StampaGenerali.MargineBot, 6);
    EXPECT_EQ(lpt.StampaGenerali.MargineTop, 7);
    EXPECT_EQ(lpt.StampaGenerali.MargineSx, 150);
    EXPECT_EQ(lpt.FontLinee.Font[DatiFontLinee::FontNodiSchema].Grassetto, 1);
    EXPECT_EQ(lpt.FontLinee.Font[6].Dimensione, 6);
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST_F(ConfigurLpt, WithDefaultOffTheFileIsLoadedAndOnlyTheMarginsChangeOnSave) {
    albero.ScriviTvl("[Varie]\nDefault=0\n[Stampa]\nlptMargineDx=5\n");
    // The patterned file gets recognisable values at the fields to be checked; the rest of the
    // pattern reveals whether a save disturbs other bytes.
    std::vector<std::uint8_t> file = PrnDiProva();
    PutI32(file, 260, 11);
    PutI32(file, 264, 12);
    PutI32(file, 268, 13);
    PutStr(file, 276, "Studio Termotecnico");
    PutI32(file, B2 + 22, 9);
    PutStr(file, B2 + 34, "Lavoro:");
    PutStr(file, Font(8), "Liberation Sans");
    PutI32(file, Font(8) + 256, 13);
    PutI32(file, Font(8) + 260, 0x123456);
    // The style flags alternate 1, 0, 1, 0, so two neighbours read in the wrong order would show.
    PutU8(file, Font(8) + 264, 1);
    PutU8(file, Font(8) + 265, 0);
    PutU8(file, Font(8) + 266, 1);
    PutU8(file, Font(8) + 267, 0);
    PutI32(file, B3 + 2692, 0x00FF00);
    albero.ScriviBytes("Archivi/TALVO.PRN", file);

    TCONFIGURLPT lpt{TDriveTvl(albero.Cartella())};
    EXPECT_EQ(lpt.StampaGenerali.MargineDx, 5);
    // The settings do not give these two margins, so the defaults 45 and 30 apply and the 12 and
    // 11 in the file are passed over.
    EXPECT_EQ(lpt.StampaGenerali.MargineBot, 45);
    EXPECT_EQ(lpt.StampaGenerali.MargineTop, 30);
    EXPECT_EQ(lpt.StampaGenerali.Intestazione, "Studio Termotecnico");
    EXPECT_EQ(lpt.OpzioniStampa.APagina, 9);
    EXPECT_EQ(lpt.OpzioniStampa.TestoEtichettaProgetto, "Lavoro:");
    const FontStampa& nodi = lpt.FontLinee.Font[8];
    EXPECT_EQ(nodi.Nome, "Liberation Sans");
    EXPECT_EQ(nodi.Dimensione, 13);
    EXPECT_EQ(nodi.Colore, 0x123456);
    EXPECT_EQ(nodi.Grassetto, 1);
    EXPECT_EQ(nodi.Corsivo, 0);
    EXPECT_EQ(nodi.Sottolineato, 1);
    EXPECT_EQ(nodi.Barrato, 0);
    EXPECT_EQ(lpt.FontLinee.ColoreTabella, 0x00FF00);
    // Loading does not write.
    EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.PRN"), file);

    // Saving writes the margins held in memory, so the expected file changes at three integers and
    // keeps its pattern elsewhere.
    lpt.Salva();
    PutI32(file, 260, 30);
    PutI32(file, 264, 45);
    PutI32(file, 268, 5);
    EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.PRN"), file);
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST_F(ConfigurLpt, AFileOfTheWrongSizeIsRebuiltWithAMessageAndKept) {
    albero.ScriviTvl("[Varie]\nDefault=0\n");
    // The sizes cover an empty file, one that ends exactly with block 1, and one byte too few or
    // too many. Each round also has to replace the .bak left by the round before.
    for (std::size_t size : {0u, 880u, 5000u, 5002u}) {
        std::vector<std::uint8_t> file = PrnDiProva();
        // Shorter sizes cut the pattern; for 5002 one byte of 0x55 is added.
        file.resize(size, 0x55);
        albero.ScriviBytes("Archivi/TALVO.PRN", file);
        const TCONFIGURLPT lpt{TDriveTvl(albero.Cartella())};
        EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.PRN"), PrnPredefinito()) << size;
        EXPECT_EQ(albero.LeggiBytes("Archivi/TALVO.PRN.bak"), file) << size;
        EXPECT_EQ(lpt.FontLinee.Font[0].Nome, "Arial");
        const auto avvisi = PrendiAvvisi();
        ASSERT_EQ(avvisi.size(), 1u) << size;
        EXPECT_NE(avvisi[0].find(std::to_string(size) + " byte invece di 5001"), std::string::npos)
            << avvisi[0];
    }
}

TEST(FontStampaRecord, FieldsSitAtTheirOffsets) {
    // The filler 0xEE differs from the values set below, so bytes that the record fails to carry
    // through are noticed.
    std::vector<std::uint8_t> bytes(268, 0xEE);
    PutStr(bytes, 0, "Courier New");
    PutI32(bytes, 256, 9);
    PutI32(bytes, 260, 0x0000FF);
    PutU8(bytes, 264, 0);
    PutU8(bytes, 265, 1);
    PutU8(bytes, 266, 0);
    PutU8(bytes, 267, 1);
    FontStampa f = FontStampa::FromBytes(platform::Bytes(bytes));
    EXPECT_EQ(f.Nome, "Courier New");
    EXPECT_EQ(f.Dimensione, 9);
    EXPECT_EQ(f.Colore, 0x0000FF);
    EXPECT_EQ(f.Corsivo, 1);
    EXPECT_EQ(f.Barrato, 1);
    // Bytes after the name's text keep what the record held.
    EXPECT_EQ(f.ToBytes().vector(), bytes);
    f.Dimensione = 11;
    PutI32(bytes, 256, 11);
    EXPECT_EQ(f.ToBytes().vector(), bytes);
}

TEST(FontLineeRecord, PageFurnitureValuesSitAtTheirOffsets) {
    std::vector<std::uint8_t> bytes(DatiFontLinee::Size, 0xEE);
    for (std::size_t i = 0; i < DatiFontLinee::NumeroFont; ++i) PutStr(bytes, 4 + 268 * i, "Arial");
    // This text fills 2696 to 2951, length byte included, so the one-byte ScalaLogo follows
    // directly at 2952.
    PutStr(bytes, 2696, "logo.bmp");
    PutStr(bytes, 2963, "immagini");
    PutU8(bytes, 2952, 3);
    PutI32(bytes, 2953, 0x00C0C0C0);
    PutU8(bytes, 2957, 0);
    PutI32(bytes, 2958, 0x000000FF);
    PutU8(bytes, 2962, 1);
    PutI32(bytes, 3236, 2);
    PutI32(bytes, 3240, 0x7F7F7F00); // only the low byte is the value
    DatiFontLinee f = DatiFontLinee::FromBytes(platform::Bytes(bytes));
    EXPECT_EQ(f.ScalaLogo, 3);
    EXPECT_EQ(f.ColorePennelloIntestazione, 0xC0C0C0);
    EXPECT_EQ(f.StilePennelloIntestazione, 0);
    EXPECT_EQ(f.ColorePennelloCornice, 0xFF);
    EXPECT_EQ(f.StilePennelloCornice, 1);
    EXPECT_EQ(f.TipoCornice, 2);
    EXPECT_EQ(f.SfondoDietro, 0);
    EXPECT_EQ(f.ToBytes().vector(), bytes);
    f.SfondoDietro = 1;
    // Changing the value must alter the byte at 3240 alone. The three 0x7F bytes after it belong
    // to no named value and have to survive.
    PutU8(bytes, 3240, 1);
    EXPECT_EQ(f.ToBytes().vector(), bytes);

    std::vector<std::uint8_t> opzioni(DatiOpzioniStampa::Size, 0);
    PutU8(opzioni, 591, 1);
    DatiOpzioniStampa o = DatiOpzioniStampa::FromBytes(platform::Bytes(opzioni));
    EXPECT_EQ(o.ImmagineSfondo, 1);
    o.ImmagineSfondo = 0;
    EXPECT_EQ(o.ToBytes().U8(591), 0);
}
