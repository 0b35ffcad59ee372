// Whole-file writes onto a symbolic link replace the link and never write through it; whole
// reads of a file larger than its format allows are refused before reading.

#include "../TemporaneiLasciati.h"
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

// A name with a second hard link (a backup made with links): every write, whole or in place,
// gives the name a file of its own and leaves the other link's file as it was.
TEST(Collegamenti, NoWriteReachesTheOtherHardLinksOfAFile) {
    using platform::BinaryFile;
    struct Caso {
        const char* nome;
        std::function<void(const std::string&)> scrivi;
        const char* atteso;
    };
    TempDir dir;
    fs::create_directories(dir / "Lavori");
    fs::create_directories(dir / "Copia");
    Scrivi(dir / "sorgente", "nuovo");
    const auto inPosto = [](BinaryFile f) { f.WriteAt(1, "XY", 2); };
    const Caso casi[] = {
        {"WriteFileAtomic", [](const std::string& p) { platform::WriteFileAtomic(p, "nuovo"); },
         "nuovo"},
        {"CopyFileKeepingDate",
         [&](const std::string& p) { platform::CopyFileKeepingDate(dir / "sorgente", p); },
         "nuovo"},
        {"BinaryFile CreateOrTruncate",
         [](const std::string& p) {
             BinaryFile f(p, BinaryFile::Mode::CreateOrTruncate);
             f.WriteAt(0, "nuovo", 5);
         },
         "nuovo"},
        {"BinaryFile ReadWrite",
         [&](const std::string& p) { inPosto(BinaryFile(p, BinaryFile::Mode::ReadWrite)); },
         "vXYchio"},
        {"OpenIfExists ReadWrite",
         [&](const std::string& p) {
             inPosto(std::move(*BinaryFile::OpenIfExists(p, BinaryFile::Mode::ReadWrite)));
         },
         "vXYchio"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::string file = dir / "Lavori/LAVORO.IMP";
        const std::string copia = dir / "Copia/LAVORO.IMP";
        fs::remove(file);
        fs::remove(copia);
        Scrivi(file, "vecchio");
        fs::create_hard_link(file, copia);
        c.scrivi(file);
        EXPECT_EQ(Leggi(file), c.atteso);
        EXPECT_EQ(Leggi(copia), "vecchio");
        EXPECT_EQ(fs::hard_link_count(file), 1u);
        EXPECT_EQ(fs::hard_link_count(copia), 1u);
    }
    // A linked file that cannot get a copy of its own (read-only, so not replaced) is refused
    // with the reason, and the link keeps its file.
    const std::string file = dir / "Lavori/SOLA.IMP";
    Scrivi(file, "vecchio");
    fs::create_hard_link(file, dir / "Copia/SOLA.IMP");
    fs::permissions(file, fs::perms::owner_read);
    try {
        BinaryFile f(file, BinaryFile::Mode::ReadWrite);
        f.WriteAt(0, "X", 1);
        ADD_FAILURE() << "scritto";
    } catch (const platform::IoError& e) {
        EXPECT_NE(e.reason().find("sola lettura"), std::string::npos) << e.reason();
    }
    EXPECT_EQ(Leggi(dir / "Copia/SOLA.IMP"), "vecchio");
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
    TempDir dir;
    const std::string lasciato = temporanei_lasciati::LasciaTemporaneo(dir / "A.TVL");
    EXPECT_NE(lasciato.find("A.TVL.talvo~"), std::string::npos) << lasciato;
    EXPECT_TRUE(platform::IsTemporaryName(lasciato));
    EXPECT_FALSE(platform::IsTemporaryName("A.TVL.talvo~1-2-3-00000000"));
    // The earlier release's are recognised as well (they are never removed).
    EXPECT_TRUE(platform::IsTemporaryName("A.TVL.tmp123-4-56"));
    EXPECT_FALSE(platform::IsTemporaryName("A.TVL"));
    EXPECT_FALSE(platform::IsTemporaryName("A.tmp"));
    EXPECT_FALSE(platform::IsTemporaryName("A.TVL.tmpx1"));
}
