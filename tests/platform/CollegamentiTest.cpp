// Whole-file writes onto a symbolic link replace the link and never write through it; whole
// reads of a file larger than its format allows are refused before reading.

#include "TempDir.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string Leggi(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void Scrivi(const std::string& p, const std::string& testo) {
    std::ofstream(p, std::ios::binary) << testo;
}

} // namespace

TEST(Collegamenti, EveryWholeFileWriteReplacesALinkAtItsTarget) {
    struct Caso {
        const char* nome;
        std::function<void(const std::string&)> scrivi;
    };
    TempDir dir;
    Scrivi(dir / "sorgente", "nuovo");
    const Caso casi[] = {
        {"WriteFileAtomic", [](const std::string& p) { platform::WriteFileAtomic(p, "nuovo"); }},
        {"CopyFileKeepingDate",
         [&](const std::string& p) { platform::CopyFileKeepingDate(dir / "sorgente", p); }},
        {"BinaryFile CreateOrTruncate",
         [](const std::string& p) {
             platform::BinaryFile f(p, platform::BinaryFile::Mode::CreateOrTruncate);
             f.WriteAt(0, "nuovo", 5);
         }},
    };
    for (const Caso& c : casi) {
        for (const bool pendente : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (pendente ? ", link to no file" : ", link"));
            const std::string fuori = dir / "fuori";
            fs::remove(fuori);
            if (!pendente) Scrivi(fuori, "fuori dai lavori");
            const std::string bersaglio = dir / "LAVORO.TVL";
            fs::remove(bersaglio);
            fs::create_symlink(fuori, bersaglio);
            c.scrivi(bersaglio);
            EXPECT_FALSE(fs::is_symlink(bersaglio));
            EXPECT_EQ(Leggi(bersaglio), "nuovo");
            // The file the link pointed to is untouched, and none is made there.
            EXPECT_EQ(fs::exists(fuori), !pendente);
            if (!pendente) EXPECT_EQ(Leggi(fuori), "fuori dai lavori");
        }
    }
}

TEST(Collegamenti, AFileLargerThanItsFormatIsRefusedBeforeItIsRead) {
    TempDir dir;
    const std::string p = dir / "GRANDE.TVL";
    { std::ofstream f(p, std::ios::binary); }
    // A sparse file of 3 GiB: reading it whole would take 3 GiB of memory.
    fs::resize_file(p, std::uint64_t{3} << 30);
    try {
        (void)platform::ReadWholeFileUpTo(p, 22184);
        FAIL() << "read";
    } catch (const platform::IoError& e) {
        EXPECT_NE(e.reason().find("troppo grande"), std::string::npos) << e.reason();
    }
    EXPECT_THROW((void)platform::ReadFileIfExistsUpTo(p, 100), platform::IoError);
    EXPECT_FALSE(platform::ReadFileIfExistsUpTo(dir / "manca", 100).has_value());
    fs::resize_file(p, 100);
    EXPECT_EQ(platform::ReadWholeFileUpTo(p, 100).size(), 100u);
}

TEST(Collegamenti, TemporaryNamesAreRecognised) {
    EXPECT_TRUE(platform::IsTemporaryName("A.TVL.tmp123-4-56"));
    EXPECT_FALSE(platform::IsTemporaryName("A.TVL"));
    EXPECT_FALSE(platform::IsTemporaryName("A.tmp"));
    EXPECT_FALSE(platform::IsTemporaryName("A.TVL.tmpx1"));
}
