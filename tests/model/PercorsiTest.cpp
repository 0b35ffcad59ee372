/*
 * Table-driven checks of the routines that split and complete Windows-style paths, plus one check
 * of file deletion on the real disk. The routines that turn one string into another share one loop
 * over input and expected pairs; the extension position, which returns a flag and a number, has a
 * loop of its own. Backslash and colon both end the directory part, and accented letters appear in
 * the tables because positions and lengths count characters.
 */
#include "model/Percorsi.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct PathCase {
    std::string path;
    std::string expected;
};

// Takes a plain function pointer, so one loop serves each string routine. A mismatch is not fatal:
// the remaining cases still run, and the trace tells which path failed.
void ExpectAll(std::string (*routine)(std::string_view), const std::vector<PathCase>& cases) {
    for (const PathCase& c : cases) {
        SCOPED_TRACE("path \"" + c.path + "\"");
        EXPECT_EQ(routine(c.path), c.expected);
    }
}

TEST(Percorsi, NomeFileDaPercorso) {
    ExpectAll(NomeFileDaPercorso, {
                                      {"C:\\ABC\\X.TVL", "X.TVL"},
                                      {"C:X.TVL", "X.TVL"},
                                      {"X.TVL", "X.TVL"},
                                      {"C:\\ABC\\", ""},
                                      {"\\\\srv\\dati\\città.tvl", "città.tvl"},
                                      {"", ""},
                                  });
}

// Positions start at 1 and refer to the last dot: NOME.TAR.GZ gives 9. In Città.tvl the à counts
// as one character, giving 6. A dot inside a directory name does not count.
TEST(Percorsi, PosizioneEstensione) {
    struct Case {
        std::string name;
        bool found;
        int pos;
    };
    const std::vector<Case> cases = {
        {"NOME.TAR.GZ", true, 9},    {"Città.tvl", true, 6}, {".TVL", true, 1}, {"NOME.", true, 5},
        {"C:\\A.B\\NOME", false, 0}, {"NOME", false, 0},     {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name \"" + c.name + "\"");
        // Starting from -1 shows that the routine itself writes 0 when there is no extension.
        int pos = -1;
        EXPECT_EQ(PosizioneEstensione(c.name, pos), c.found);
        EXPECT_EQ(pos, c.pos);
    }
}

TEST(Percorsi, NomeFileSenzaEstensione) {
    ExpectAll(NomeFileSenzaEstensione, {
                                           {"C:\\DATI\\Casa.TVL", "Casa"},
                                           {"C:\\A.B\\NOME", "NOME"},
                                           {"NOME.TAR.GZ", "NOME.TAR"},
                                           {"D:Città.tvl", "Città"},
                                           {"C:\\DATI\\.tvl", ""},
                                           {"", ""},
                                       });
}

// A final dot and no dot both give an empty string; only PosizioneEstensione tells them apart.
TEST(Percorsi, EstensioneFile) {
    ExpectAll(EstensioneFile, {
                                  {"C:\\A.B\\NOME", ""},
                                  {"NOME.TAR.GZ", "GZ"},
                                  {"C:\\DATI\\Città.tvl", "tvl"},
                                  {"NOME.", ""},
                                  {"NOME", ""},
                                  {"", ""},
                              });
}

TEST(Percorsi, PercorsoDaNomeFile) {
    ExpectAll(PercorsoDaNomeFile, {
                                      {"C:\\ABC\\X.TVL", "C:\\ABC"},
                                      {"C:\\X.TVL", "C:\\"},
                                      {"C:X.TVL", "C:"},
                                      {"C:\\ABC\\", "C:\\ABC"},
                                      {"\\X.TVL", "\\"},
                                      {":X.TVL", ":"},
                                      {"\\\\srv\\dati\\x.tvl", "\\\\srv\\dati"},
                                      {"Città\\è.tvl", "Città"},
                                      {"X.TVL", ""},
                                      {"", ""},
                                  });
}

// Two characters gain a backslash only when the second is a colon: ab stays as it is, è: does not.
TEST(Percorsi, AggiungiBarra) {
    ExpectAll(AggiungiBarra, {
                                 {"C:", "C:\\"},
                                 {"C:\\DATI", "C:\\DATI\\"},
                                 {"C:\\DATI\\", "C:\\DATI\\"},
                                 {"C:\\", "C:\\"},
                                 {"ab", "ab"},
                                 {"a", "a"},
                                 {"", ""},
                                 {"è:", "è:\\"},
                                 {"Città", "Città\\"},
                             });
}

TEST(Percorsi, CancellaFileReportsTheOutcome) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("talvo_percorsi_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "lavoro.tvl").string();
    // The temporary stream closes at the end of this statement, so the file is written and
    // released before deletion.
    std::ofstream(file) << "x";
    ASSERT_TRUE(std::filesystem::exists(file));

    EXPECT_EQ(CancellaFile(file), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    // The file is already gone, so a repeated deletion must report failure.
    EXPECT_NE(CancellaFile(file), 0);
    EXPECT_NE(CancellaFile((dir / "mai esistito.tvl").string()), 0);

    std::filesystem::remove_all(dir);
}

} // namespace
