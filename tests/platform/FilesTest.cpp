#include "platform/Files.h"

#include "../EntroIlTempo.h"
#include "../TemporaneiLasciati.h"
#include "TempDir.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string Text(const std::vector<std::uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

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

namespace {

std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

} // namespace

// Leftovers of interrupted saves of the file are removed after a successful save; other
// files, the leftovers of other files and the temporaries of other running processes stay, and
// so do a user's files whose names only look like temporaries (a date after ".tmp", the
// earlier release's form).
TEST(Files, AtomicWriteRemovesOnlyItsOwnLeftoverTemporaries) {
    using namespace temporanei_lasciati;
    TempDir dir;
    const std::vector<std::string> utente = {
        "Copione.txt.tmp2025-01-31", "Copione.txt.tmp123456", "Copione.txt.tmp999999999-3-5",
        "Copione.txt.tmpx",          "Copione.txt.bak",       "Copione.txt.tmp"};
    for (const std::string& n : utente) WriteFileAtomic(dir / n, std::string_view("dell'utente"));
    const std::string finito = LasciatoDaUnProcessoFinito(dir / "Copione.txt");
    const std::string mio = LasciaTemporaneo(dir / "Copione.txt");
    const std::string altro = LasciatoDaUnProcessoFinito(dir / "Altro.txt");
    Scrittore inCorso(dir / "Copione.txt");
    for (const std::string& n : {finito, mio, altro, inCorso.Nome()}) ASSERT_FALSE(n.empty());
    WriteFileAtomic(dir / "Copione.txt", std::string_view("nuovo"));
    std::set<std::string> restano(utente.begin(), utente.end());
    restano.insert({"Copione.txt", altro, inCorso.Nome()});
    EXPECT_EQ(Names(dir.path()), restano);
    for (const std::string& n : utente) EXPECT_EQ(Text(ReadWholeFile(dir / n)), "dell'utente");
}

// A temporary name already taken is retried with another; a file the user made read-only is
// not replaced; the reasons are Italian.
TEST(Files, AtomicWriteRetriesATakenNameAndRefusesAReadOnlyFile) {
    TempDir dir;
    const std::string path = dir / "job.tvl";
    faults::Arm(1, faults::Mode::Fail, EEXIST);
    WriteFileAtomic(path, std::string_view("uno"));
    faults::Disarm();
    EXPECT_EQ(Text(ReadWholeFile(path)), "uno");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"job.tvl"});

    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    try {
        WriteFileAtomic(path, std::string_view("due"));
        FAIL() << "un file di sola lettura è stato sostituito";
    } catch (const IoError& e) {
        EXPECT_NE(e.reason().find("sola lettura"), std::string::npos) << e.reason();
    }
    EXPECT_EQ(Text(ReadWholeFile(path)), "uno");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"job.tvl"});

    for (const auto& [err, text] : std::vector<std::pair<int, std::string>>{
             {ENOSPC, "il disco è pieno"},
             {EACCES, "accesso negato: mancano i permessi"},
             {EROFS, "il disco è di sola lettura"},
             {EISDIR, "è una cartella, non un file"},
             {ENOTDIR, "una parte del percorso non è una cartella"},
             {EEXIST, "il file esiste già"},
             {EIO, "errore di lettura o scrittura del disco"},
             {ENAMETOOLONG, "il nome del file è troppo lungo"}})
        EXPECT_EQ(ErrnoText(err), text);
    EXPECT_EQ(ErrnoText(EPIPE), std::string(std::strerror(EPIPE)));
    const IoError e("Lavori\\A.TVL", "scrittura", "x");
    EXPECT_EQ(std::string(e.what()), "scrittura Lavori/A.TVL: x");
}

// The fault switch: the Nth operation fails once, from there on, or for a few operations
// and then no more, with the chosen error.
TEST(Files, FaultSwitchFailsTheChosenOperation) {
    TempDir dir;
    faults::Arm(2, faults::Mode::FailFrom, ENOSPC);
    // Operation 1 creates the temporary, 2 writes it.
    EXPECT_THROW(WriteFileAtomic(dir / "a", std::string_view("a")), IoError);
    EXPECT_THROW(WriteFileAtomic(dir / "a", std::string_view("a")), IoError);
    EXPECT_EQ(faults::Count(), 3u);
    faults::Disarm();
    EXPECT_TRUE(Names(dir.path()).empty()); // the temporary is removed on failure
    // Operations 2 and 3 fail: the write, then the next try's creation; the third try works.
    faults::Arm(2, faults::Mode::FailThenHeal, EIO, 2);
    EXPECT_THROW(WriteFileAtomic(dir / "a", std::string_view("a")), IoError);
    try {
        WriteFileAtomic(dir / "a", std::string_view("a"));
        ADD_FAILURE() << "the error lasts two operations";
    } catch (const IoError& e) {
        EXPECT_EQ(e.reason(), "errore di lettura o scrittura del disco");
    }
    EXPECT_EQ(faults::Count(), 3u);
    WriteFileAtomic(dir / "a", std::string_view("a"));
    faults::Disarm();
    EXPECT_EQ(Text(ReadWholeFile(dir / "a")), "a");
    RemoveFile(dir / "a");
    faults::Arm(1, faults::Mode::Kill);
    EXPECT_THROW(WriteFileAtomic(dir / "b", std::string_view("b")), SimulatedKill);
    EXPECT_THROW(RemoveFile(dir / "b"), SimulatedKill); // a killed program does nothing more
    faults::Disarm();
    EXPECT_TRUE(Names(dir.path()).empty());
}

namespace {

fs::perms Permessi(const std::string& path) {
    return fs::status(path).permissions();
}

} // namespace

// A save keeps the permission bits of the file it replaces, whatever the process's umask.
TEST(Files, AtomicWriteKeepsThePermissionsOfTheReplacedFile) {
    TempDir dir;
    const std::string path = dir / "job.tvl";
    using P = fs::perms;
    for (const P permessi : {P::owner_read | P::owner_write,
                             P::owner_read | P::owner_write | P::group_read | P::group_write,
                             P::owner_all | P::group_read | P::others_read}) {
        SCOPED_TRACE(static_cast<int>(permessi));
        WriteFileAtomic(path, std::string_view("prima"));
        fs::permissions(path, permessi, fs::perm_options::replace);
        WriteFileAtomic(path, std::string_view("dopo"));
        EXPECT_EQ(Text(ReadWholeFile(path)), "dopo");
        EXPECT_EQ(Permessi(path), permessi);
    }
}

// The save fails at each of its steps in turn: creating the temporary (1), writing it (2),
// syncing it (3), renaming it over the file (4). Each time the old file keeps its bytes and its
// permissions, the failure reaches the caller, and no temporary is left behind.
TEST(Files, AtomicWriteThatFailsLeavesTheOriginalIntact) {
    TempDir dir;
    const std::string path = dir / "job.tvl";
    const auto privato = fs::perms::owner_read | fs::perms::owner_write;
    for (std::uint64_t passo = 1; passo <= 4; ++passo) {
        SCOPED_TRACE(passo);
        WriteFileAtomic(path, std::string_view("originale"));
        fs::permissions(path, privato, fs::perm_options::replace);
        faults::Disarm();
        faults::Arm(passo, faults::Mode::Fail, ENOSPC);
        EXPECT_THROW(WriteFileAtomic(path, std::string_view("nuovo contenuto")), IoError);
        EXPECT_EQ(faults::Count(), passo);
        faults::Disarm();
        EXPECT_EQ(Text(ReadWholeFile(path)), "originale");
        EXPECT_EQ(Permessi(path), privato);
        EXPECT_EQ(Names(dir.path()), std::set<std::string>{"job.tvl"});
    }
}

// A save killed half-way through its write leaves the old file whole; the temporary left
// behind holds a private file's data only for its owner.
TEST(Files, AnInterruptedAtomicWriteExposesNothing) {
    TempDir dir;
    const std::string path = dir / "job.tvl";
    WriteFileAtomic(path, std::string_view("originale"));
    const auto privato = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(path, privato, fs::perm_options::replace);
    faults::Disarm();
    faults::Arm(2, faults::Mode::TornKill);
    EXPECT_THROW(WriteFileAtomic(path, std::string_view("dati riservati")), SimulatedKill);
    faults::Disarm();
    EXPECT_EQ(Text(ReadWholeFile(path)), "originale");
    const std::set<std::string> nomi = Names(dir.path());
    ASSERT_EQ(nomi.size(), 2u);
    for (const std::string& nome : nomi) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(Permessi(dir / nome) & (fs::perms::group_all | fs::perms::others_all),
                  fs::perms::none);
    }
}

// Processes forked from one another save the same file side by side without ever sharing a
// temporary name.
TEST(Files, AtomicWritesOfForkedProcessesNeverCollide) {
    TempDir dir;
    const std::string path = dir / "job.tvl";
    WriteFileAtomic(path, std::string_view("inizio"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    bool ok = true;
    for (int i = 0; i < 200; ++i) {
        try {
            WriteFileAtomic(path, std::string(1000, child == 0 ? 'f' : 'p'));
        } catch (...) {
            ok = false;
        }
    }
    if (child == 0) ::_exit(ok ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string last = Text(ReadWholeFile(path));
    EXPECT_TRUE(last == std::string(1000, 'f') || last == std::string(1000, 'p'));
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

// A pipe, or a link to one, where a file is read or written: every way of opening refuses it
// with a message at once, where an open that waited for a writer would hang for ever.
TEST(Files, APipeOrADeviceIsRefusedAtOnceByEveryOpen) {
    TempDir dir;
    const std::string fifo = dir / "LAVORO.TVL";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink(fifo, dir / "LAVORO.IMP");
    using platform::BinaryFile;
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> aperture = {
        {"ReadFileIfExists", [](const std::string& p) { platform::ReadFileIfExists(p); }},
        {"ReadWholeFileUpTo", [](const std::string& p) { platform::ReadWholeFileUpTo(p, 100); }},
        {"lettura", [](const std::string& p) { BinaryFile f(p, BinaryFile::Mode::ReadOnly); }},
        {"lettura e scrittura",
         [](const std::string& p) { BinaryFile f(p, BinaryFile::Mode::ReadWrite); }},
        {"lettura se c'è",
         [](const std::string& p) { BinaryFile::OpenIfExists(p, BinaryFile::Mode::ReadOnly); }},
        {"scrittura se c'è",
         [](const std::string& p) { BinaryFile::OpenIfExists(p, BinaryFile::Mode::ReadWrite); }},
        {"copia", [&](const std::string& p) { platform::CopyFileKeepingDate(p, dir / "COPIA"); }},
        // Last: a link at a file made anew is replaced, so only the pipe itself is refused.
        {"creazione",
         [](const std::string& p) { BinaryFile f(p, BinaryFile::Mode::CreateOrTruncate); }},
    };
    for (const std::string& nome : {std::string("LAVORO.TVL"), std::string("LAVORO.IMP")})
        for (const auto& [come, apri] : aperture) {
            SCOPED_TRACE(nome + ", " + come);
            const int esito = EntroIlTempo(
                [&] {
                    try {
                        apri(dir / nome);
                    } catch (const platform::IoError& e) {
                        return std::string(e.reason()).find("non è un file normale") !=
                                       std::string::npos
                                   ? 0
                                   : 2;
                    }
                    return 1;
                },
                std::chrono::seconds(5));
            const bool sostituito = nome == "LAVORO.IMP" && std::string(come) == "creazione";
            EXPECT_EQ(esito, sostituito ? 1 : 0)
                << "-1: bloccato; 1: nessun errore; 2: un altro errore";
        }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "LAVORO.IMP")));
}

// A file written in place through a link at its name: the link is replaced by a copy of the
// file it names, which the write changes; the file outside stays as it was.
TEST(Files, AnInPlaceWriteReplacesALinkAndNeverWritesThroughIt) {
    TempDir dir;
    std::filesystem::create_directories(dir / "Lavori");
    std::filesystem::create_directories(dir / "Altrove");
    using platform::BinaryFile;
    const std::vector<std::pair<const char*, std::function<BinaryFile(const std::string&)>>>
        aperture = {
            {"apertura",
             [](const std::string& p) { return BinaryFile(p, BinaryFile::Mode::ReadWrite); }},
            {"apertura se c'è",
             [](const std::string& p) {
                 return std::move(*BinaryFile::OpenIfExists(p, BinaryFile::Mode::ReadWrite));
             }},
        };
    for (const auto& [come, apri] : aperture) {
        SCOPED_TRACE(come);
        platform::WriteFileAtomic(dir / "Altrove/esterno.IMP", std::string_view("abcdef"));
        std::filesystem::remove(dir / "Lavori/CASA.IMP");
        std::filesystem::create_symlink(dir / "Altrove/esterno.IMP", dir / "Lavori/CASA.IMP");
        {
            BinaryFile f = apri(dir / "Lavori/CASA.IMP");
            f.WriteAt(1, std::vector<std::uint8_t>{'X', 'Y'});
        }
        EXPECT_FALSE(std::filesystem::is_symlink(dir / "Lavori/CASA.IMP"));
        EXPECT_EQ(platform::ReadWholeFile(dir / "Lavori/CASA.IMP"),
                  (std::vector<std::uint8_t>{'a', 'X', 'Y', 'd', 'e', 'f'}));
        EXPECT_EQ(platform::ReadWholeFile(dir / "Altrove/esterno.IMP"),
                  (std::vector<std::uint8_t>{'a', 'b', 'c', 'd', 'e', 'f'}));
    }
    // A dangling link is no file to write in place: missing, and nothing is made outside.
    std::filesystem::remove(dir / "Lavori/CASA.IMP");
    std::filesystem::create_symlink(dir / "Altrove/manca.IMP", dir / "Lavori/CASA.IMP");
    EXPECT_FALSE(BinaryFile::OpenIfExists(dir / "Lavori/CASA.IMP", BinaryFile::Mode::ReadWrite));
    EXPECT_FALSE(std::filesystem::exists(dir / "Altrove/manca.IMP"));
}

// The temporaries a killed write left are removed by the next start once their writer is gone;
// those of a running process stay. Every other file stays: a user's names that look like
// temporaries (dates, the earlier release's form), the mark with a check that does not agree,
// and a directory or a link with a temporary's name.
TEST(Files, StaleTemporariesGoAndOnlyThey) {
    using namespace temporanei_lasciati;
    TempDir dir;
    const std::string finito = LasciatoDaUnProcessoFinito(dir / "CASA.TVL");
    const std::string mio = LasciaTemporaneo(dir / "CASA.IMP");
    Scrittore inCorso(dir / "CASA.SCI");
    const std::string cartella = LasciatoDaUnProcessoFinito(dir / "CARTELLA");
    const std::string link = LasciatoDaUnProcessoFinito(dir / "LINK");
    for (const std::string& n : {finito, mio, inCorso.Nome(), cartella, link})
        ASSERT_FALSE(n.empty());
    fs::remove(dir / cartella);
    fs::create_directory(dir / cartella);
    fs::remove(dir / link);
    std::ofstream(dir / "fuori") << "x";
    fs::create_symlink(dir / "fuori", dir / link);
    // The last digit of the check changed.
    std::string alterato = finito;
    alterato.back() = alterato.back() == '0' ? '1' : '0';
    const std::string pid =
        finito.substr(finito.find('~') + 1, finito.find('-') - finito.find('~') - 1);
    const std::vector<std::string> utente = {
        "Offerta.tmp2026-12-18",
        "Listino prezzi.tmp2026-12-18",
        "Copione.txt.tmp2025-01-31",
        "CASA.TVL.tmp" + pid + "-1-123456", // the earlier release's form
        "CASA.TVL.tmp123",
        "CASA.TVL.talvo~" + pid + "-1-2-00000000",
        "CASA.TVL.talvo~" + pid + "-1-2",
        alterato,
        "CASA.TVL",
    };
    for (const std::string& n : utente) std::ofstream(dir / n) << "dell'utente";
    EXPECT_EQ(RemoveStaleTemporaries(dir.path()), 2u);
    EXPECT_FALSE(fs::exists(dir / finito));
    EXPECT_FALSE(fs::exists(dir / mio));
    EXPECT_TRUE(fs::exists(dir / inCorso.Nome()));
    for (const std::string& n : utente) EXPECT_TRUE(fs::exists(dir / n)) << n;
    EXPECT_TRUE(fs::is_directory(dir / cartella));
    EXPECT_TRUE(fs::is_symlink(dir / link));
    EXPECT_TRUE(fs::exists(dir / "fuori"));
    // Once its writer has ended, the running process's temporary goes too.
    inCorso.Termina();
    EXPECT_EQ(RemoveStaleTemporaries(dir.path()), 1u);
    EXPECT_FALSE(fs::exists(dir / inCorso.Nome()));
    for (const std::string& n : utente) EXPECT_TRUE(fs::exists(dir / n)) << n;
}
