#include "platform/Files.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string Text(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

} // namespace

TEST(Paths, SeparatorsAndJoins) {
    EXPECT_EQ(NativePath("Archivi\\Sub\\A.CFG"), "Archivi/Sub/A.CFG");
    EXPECT_EQ(JoinPath("C/dir\\", "x"), "C/dir\\x");
    EXPECT_EQ(JoinPath("C/dir/", "x"), "C/dir/x");
    EXPECT_EQ(JoinPath("C/dir", "x"), "C/dir/x");
    EXPECT_EQ(JoinPath("", "x"), "x");
}

TEST(Files, OnlyAMissingFileIsMissing) {
    TempDir dir;
    EXPECT_FALSE(ReadFileIfExists(dir / "nessuno.dat").has_value());
    EXPECT_FALSE(FileExists(dir / "nessuno.dat"));
    EXPECT_THROW(ReadWholeFile(dir / "nessuno.dat"), IoError);
    // A directory in place of the file is an error, not a missing file.
    fs::create_directory(dir / "cartella");
    EXPECT_THROW(ReadFileIfExists(dir / "cartella"), IoError);
    EXPECT_THROW(BinaryFile::OpenIfExists(dir / "cartella", BinaryFile::Mode::ReadOnly), IoError);
    EXPECT_THROW(BinaryFile(dir / "cartella", BinaryFile::Mode::ReadOnly), IoError);
    EXPECT_FALSE(FileExists(dir / "cartella"));
    EXPECT_TRUE(DirectoryExists(dir / "cartella"));
    try {
        ReadWholeFile(dir / "nessuno.dat");
        FAIL();
    } catch (const IoError& e) {
        EXPECT_EQ(e.path(), dir / "nessuno.dat");
        EXPECT_EQ(e.operation(), "apertura");
        EXPECT_FALSE(e.reason().empty());
    }
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir / "job.tvl";
    WriteFileAtomic(path, std::string_view("primo contenuto"));
    WriteFileAtomic(path, std::string_view("due"));
    EXPECT_EQ(Text(ReadWholeFile(path)), "due");
    int count = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++count;
    EXPECT_EQ(count, 1);
    // A write into a missing directory fails and creates nothing.
    EXPECT_THROW(WriteFileAtomic(dir / "manca/x.tvl", std::string_view("x")), IoError);
}

TEST(Files, ExistingNamesResolveWithoutRegardToCase) {
    TempDir dir;
    fs::create_directory(dir / "Lavori");
    WriteFileAtomic(dir / "Lavori/CASA.TVL", std::string_view("x"));
    // Directory and file found whatever the case and the separator.
    EXPECT_EQ(ResolvePath(dir.path() + "lavori\\casa.tvl"), dir / "Lavori/CASA.TVL");
    EXPECT_TRUE(FileExists(dir.path() + "LAVORI\\Casa.Tvl"));
    EXPECT_EQ(Text(ReadWholeFile(dir.path() + "lavori/casa.tvl")), "x");
    // A name that does not exist keeps the spelling it was given, so it is created as such.
    EXPECT_EQ(ResolvePath(dir.path() + "lavori\\Nuovo.TVL"), dir.path() + "lavori/Nuovo.TVL");
    WriteFileAtomic(dir.path() + "Lavori\\Nuovo.TVL", std::string_view("y"));
    EXPECT_TRUE(fs::exists(dir / "Lavori/Nuovo.TVL"));
}

TEST(Files, RemoveCopyRename) {
    TempDir dir;
    WriteFileAtomic(dir / "a.txt", std::string_view("abc"));
    const auto old = fs::last_write_time(dir / "a.txt") - std::chrono::hours(48);
    fs::last_write_time(dir / "a.txt", old);
    CopyFileKeepingDate(dir / "a.txt", dir / "b.txt");
    EXPECT_EQ(Text(ReadWholeFile(dir / "b.txt")), "abc");
    EXPECT_EQ(fs::last_write_time(dir / "b.txt"), old);
    RenameFile(dir / "b.txt", dir / "c.txt");
    EXPECT_FALSE(FileExists(dir / "b.txt"));
    EXPECT_EQ(RemoveFile(dir / "c.txt"), 0);
    EXPECT_NE(RemoveFile(dir / "c.txt"), 0);
    EXPECT_THROW(CopyFileKeepingDate(dir / "manca.txt", dir / "d.txt"), IoError);
    EXPECT_THROW(RenameFile(dir / "manca.txt", dir / "d.txt"), IoError);
}

TEST(BinaryFile, RandomAccess) {
    TempDir dir;
    const std::string path = dir / "rec.dat";
    EXPECT_FALSE(BinaryFile::OpenIfExists(path, BinaryFile::Mode::ReadWrite).has_value());
    EXPECT_THROW(BinaryFile(path, BinaryFile::Mode::ReadWrite), IoError);
    {
        BinaryFile f(path, BinaryFile::Mode::CreateOrTruncate);
        f.WriteAt(4, std::vector<std::uint8_t>{1, 2, 3});
        EXPECT_EQ(f.Size(), 7u);
        EXPECT_EQ(f.ReadAt(0, 7), (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 2, 3}));
        // Reading past the end is an error, not a short record.
        EXPECT_THROW(f.ReadAt(5, 4), IoError);
        f.Truncate(5);
        EXPECT_EQ(f.Size(), 5u);
    }
    auto f = BinaryFile::OpenIfExists(path, BinaryFile::Mode::ReadOnly);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->ReadAt(4, 1), std::vector<std::uint8_t>{1});
    EXPECT_THROW(f->WriteAt(0, std::vector<std::uint8_t>{9}), IoError);
}

TEST(Files, ExecutableDirectoryEndsWithSeparator) {
    const std::string dir = ExecutableDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(DirectoryExists(dir));
}
