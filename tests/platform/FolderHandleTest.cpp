// A folder handle: opened never through a link at its own name, and what is done through it
// stays in the folder it opened, whatever is put at its path afterwards; its removals are
// counted, failed and recorded as the file layer's own.

#include "platform/FolderHandle.h"
#include "TempDir.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::FolderHandle;
namespace faults = platform::faults;

namespace {

void Scrivi(const std::string& p, const std::string& testo) {
    std::ofstream(p, std::ios::binary) << testo;
}

} // namespace

TEST(FolderHandle, OpensOnlyAFolderAtItsOwnName) {
    const TempDir t;
    fs::create_directories(t / "vera/sotto");
    fs::create_directory_symlink(t / "vera", t / "collegamento");
    fs::create_directory_symlink(t / "vera/sotto", t / "vera/sotto-collegata");
    Scrivi(t / "file", "x");

    EXPECT_FALSE(FolderHandle::Open(t / "manca"));
    EXPECT_TRUE(FolderHandle::Open(t / "vera"));
    EXPECT_TRUE(FolderHandle::Open(t / "vera/"));
    // A link above the folder is followed, as in any path; one at its name never.
    EXPECT_TRUE(FolderHandle::Open(t / "collegamento/sotto"));
    for (const char* p : {"collegamento", "collegamento/", "file"}) {
        SCOPED_TRACE(p);
        EXPECT_THROW(FolderHandle::Open(t / p), platform::IoError);
    }
    const auto vera = FolderHandle::Open(t / "vera");
    ASSERT_TRUE(vera);
    EXPECT_TRUE(vera->OpenSub("sotto"));
    EXPECT_FALSE(vera->OpenSub("manca"));
    try {
        vera->OpenSub("sotto-collegata");
        ADD_FAILURE() << "a link opened as a folder";
    } catch (const platform::IoError& e) {
        EXPECT_EQ(e.reason(), platform::ErrnoText(ELOOP));
    }
    EXPECT_THROW(vera->OpenSub("../vera"), platform::IoError);
    EXPECT_EQ(vera->KindOf("sotto"), FolderHandle::Kind::Directory);
    EXPECT_EQ(vera->KindOf("sotto-collegata"), FolderHandle::Kind::Other);
    EXPECT_EQ(vera->KindOf("manca"), FolderHandle::Kind::Missing);
    EXPECT_EQ(vera->Names(), (std::vector<std::string>{"sotto", "sotto-collegata"}));
}

// The folder renamed away and a link to another put at its name: removals and listings still
// act on the folder opened; its entry, now a link, is no folder to remove.
TEST(FolderHandle, WhatIsPutAtItsPathAfterwardsRedirectsNothing) {
    const TempDir t;
    fs::create_directories(t / "area/nuovi");
    fs::create_directories(t / "fuori");
    for (const char* n : {"a", "b"}) {
        Scrivi(t / "area/nuovi/" + n, "dell'area");
        Scrivi(t / "fuori/" + n, "fuori");
    }
    const auto area = FolderHandle::Open(t / "area");
    ASSERT_TRUE(area);
    const auto nuovi = area->OpenSub("nuovi");
    ASSERT_TRUE(nuovi);
    fs::rename(t / "area/nuovi", t / "parcheggio");
    fs::create_directory_symlink(t / "fuori", t / "area/nuovi");

    EXPECT_EQ(nuovi->Names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(nuovi->Remove("a"), 0);
    EXPECT_FALSE(fs::exists(t / "parcheggio/a"));
    EXPECT_TRUE(fs::exists(t / "fuori/a"));
    EXPECT_EQ(nuovi->Remove("../fuori/b"), EINVAL);
    EXPECT_EQ(area->RemoveDirectory("nuovi"), ENOTDIR);
    EXPECT_TRUE(fs::exists(t / "fuori/b"));
    EXPECT_EQ(area->KindOf("nuovi"), FolderHandle::Kind::Other);
    // The link goes as a link.
    EXPECT_EQ(area->Remove("nuovi"), 0);
    EXPECT_TRUE(fs::exists(t / "fuori/b"));
    EXPECT_EQ(area->Remove("nuovi"), ENOENT);
}

TEST(FolderHandle, ItsChangesAreCountedFailedAndRecorded) {
    const TempDir t;
    fs::create_directories(t / "d/sotto");
    Scrivi(t / "d/f", "x");
    const auto d = FolderHandle::Open(t / "d");
    ASSERT_TRUE(d);
    faults::Disarm();
    faults::Arm(1, faults::Mode::Fail, EIO);
    EXPECT_EQ(d->Remove("f"), EIO);
    EXPECT_TRUE(fs::exists(t / "d/f"));
    faults::Arm(1, faults::Mode::Kill);
    EXPECT_THROW(d->Sync(), platform::SimulatedKill);
    faults::Disarm();
    faults::Record(true);
    d->Sync();
    EXPECT_EQ(d->Remove("f"), 0);
    EXPECT_EQ(d->RemoveDirectory("sotto"), 0);
    const std::string base = fs::path(t / "d").lexically_normal().string();
    const std::vector<faults::Recorded> atteso = {{faults::Op::SyncDir, base, ""},
                                                  {faults::Op::Remove, base + "/f", ""},
                                                  {faults::Op::RemoveDir, base + "/sotto", ""}};
    ASSERT_EQ(faults::Recording().size(), atteso.size());
    for (std::size_t i = 0; i < atteso.size(); ++i) {
        EXPECT_EQ(faults::Recording()[i].op, atteso[i].op) << i;
        EXPECT_EQ(faults::Recording()[i].path, atteso[i].path) << i;
    }
    EXPECT_EQ(faults::Count(), 3u);
    faults::Record(false);
    faults::Disarm();
}
