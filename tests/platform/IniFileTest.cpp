#include "platform/IniFile.h"

#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// UTF-8 here; files hold 1252, so it goes through the converter as a file would.
const char* kSettings = "; impostazioni\r\n"
                        "[Varie]\r\n"
                        "Flash = 2 \r\n"
                        "flash=9\r\n"
                        "  ; Default=0\r\n"
                        "DirCardo=C:\\Cardo\\ ; resta nel valore\r\n"
                        "\r\n"
                        "[STAMPA]\r\n"
                        "MaskData=DD/MM/yyyy\r\n"
                        "Fattore=0,7\r\n"
                        "Altro=0.25\r\n"
                        "Colore=$FF\r\n"
                        "Nome=Città\r\n"
                        "Rotto=12x\r\n"
                        "Grande=99999999999\r\n"
                        "\r\n"
                        "[varie]\r\n"
                        "Flash=5\r\n"
                        "Solo=1\r\n";

IniFile Settings() { return IniFile::FromBytes(Utf8To1252(kSettings)); }

} // namespace

TEST(IniFile, CaseFirstMatchCommentsAndTrimming) {
    const IniFile ini = Settings();
    // Sections and keys without regard to case; the first section and key that match win.
    EXPECT_EQ(ini.ReadInteger("VARIE", "FLASH", 0), 2);
    EXPECT_EQ(ini.ReadString("varie", "flash", ""), "2");
    // A key only in the second copy of a section is not seen: the first section wins.
    EXPECT_FALSE(ini.ValueExists("Varie", "Solo"));
    // A comment line is no key; a ';' inside a value is part of it.
    EXPECT_FALSE(ini.ValueExists("Varie", "Default"));
    EXPECT_EQ(ini.ReadBool("Varie", "Default", true), true);
    EXPECT_EQ(ini.ReadString("Varie", "DirCardo", "-"), "C:\\Cardo\\ ; resta nel valore");
    EXPECT_EQ(ini.ReadString("Stampa", "Nome", ""), "Città");
    EXPECT_TRUE(ini.SectionExists("stampa"));
    EXPECT_FALSE(ini.SectionExists("Pianta"));
}

TEST(IniFile, TypedReadsFallBackToTheirDefaults) {
    const IniFile ini = Settings();
    struct Case {
        const char *section, *key;
        double def, expected;
    };
    const Case floats[] = {
        {"Stampa", "Fattore", 1.0, 0.7}, // comma decimal
        {"Stampa", "Altro", 1.0, 0.25},
        {"Stampa", "Rotto", 1.5, 1.5},   // not a number
        {"Pianta", "Fattore", 0.7, 0.7}, // missing section
        {"Stampa", "Manca", 3.0, 3.0},   // missing key
    };
    for (const auto& c : floats) EXPECT_DOUBLE_EQ(ini.ReadFloat(c.section, c.key, c.def), c.expected) << c.key;
    EXPECT_EQ(ini.ReadInteger("Stampa", "Colore", 0), 255);
    EXPECT_EQ(ini.ReadInteger("Stampa", "Rotto", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Stampa", "Grande", 7), 7); // beyond 32 bits
    EXPECT_EQ(ini.ReadInteger("Stampa", "Fattore", 7), 7);
    EXPECT_EQ(ini.ReadBool("Stampa", "Rotto", false), false);
    EXPECT_EQ(ini.ReadString("Pianta", "ClrAndata", "0000FF"), "0000FF");
}

TEST(IniFile, WritingAKeyKeepsTheRestOfTheFile) {
    TempDir dir;
    const std::string path = dir / "TVL.INI";
    WriteFileAtomic(path, Utf8To1252(kSettings));
    IniFile ini(path);
    ini.WriteInteger("VARIE", "flash", 1);       // existing key: replaced in place, spelling kept
    ini.WriteString("Stampa", "Nuova", "sì");     // new key: at the end of its section
    ini.WriteFloat("Pianta", "Fattore", 0.5);     // new section: at the end of the file
    ini.Save();

    std::string expected = kSettings;
    expected.replace(expected.find("Flash = 2 "), 10, "Flash=1");
    expected.replace(expected.find("Grande=99999999999\r\n") + 20, 0, "Nuova=sì\r\n");
    expected += "\r\n[Pianta]\r\nFattore=0.5\r\n";
    const auto bytes = ReadWholeFile(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Utf8To1252(expected));

    const IniFile again(path);
    EXPECT_EQ(again.ReadInteger("Varie", "Flash", 0), 1);
    EXPECT_EQ(again.ReadString("Stampa", "Nuova", ""), "sì");
    EXPECT_DOUBLE_EQ(again.ReadFloat("pianta", "fattore", 0), 0.5);
}

TEST(IniFile, MissingFileReadsEmptyAndLinefeedFilesRead) {
    TempDir dir;
    const IniFile missing(dir / "TALVO5.INI");
    EXPECT_FALSE(missing.SectionExists("CARTELLE"));
    EXPECT_EQ(missing.ReadString("CARTELLE", "DIR_LAVORI", ""), "");

    const IniFile lf = IniFile::FromBytes("[CARTELLE]\nDIR_LAVORI=Lavori\\\n");
    EXPECT_EQ(lf.ReadString("cartelle", "dir_lavori", ""), "Lavori\\");

    IniFile fresh;
    fresh.WriteBool("Varie", "Default", false);
    EXPECT_EQ(fresh.ToBytes(), "[Varie]\r\nDefault=0\r\n");
}
