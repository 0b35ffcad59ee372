#include "platform/qt/InstanceLock.h"

#include "EntroIlTempo.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::qt::InstanceLock;
using namespace std::chrono_literals;

namespace {

std::string Leggi(const std::string& percorso) {
    std::ifstream in(percorso, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Scrivi(const std::string& percorso, const std::string& testo) {
    std::ofstream(percorso, std::ios::binary) << testo;
}

} // namespace

// A second copy on the same tree finds the lock taken; a lock left by a copy that died is
// taken over; a directory that does not exist gives no lock and is not created.
TEST(InstanceLock, OneCopyPerTreeAndStaleLocksAreTakenOver) {
    TempDir dir;
    {
        InstanceLock prima(dir.path());
        ASSERT_EQ(prima.TryLock(), InstanceLock::Result::Taken);
        InstanceLock seconda(dir.path());
        EXPECT_EQ(seconda.TryLock(), InstanceLock::Result::AlreadyRunning);
        EXPECT_TRUE(std::filesystem::exists(prima.Path()));
    }
    // Released at the end of the first copy.
    EXPECT_FALSE(std::filesystem::exists(dir / InstanceLock::FileName));

    // A copy killed while holding the lock leaves it behind.
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        auto* blocco = new InstanceLock(dir.path()); // never released: the process dies
        ::_exit(blocco->TryLock() == InstanceLock::Result::Taken ? 0 : 1);
    }
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    ASSERT_TRUE(std::filesystem::exists(dir / InstanceLock::FileName));
    InstanceLock dopo(dir.path());
    EXPECT_EQ(dopo.TryLock(), InstanceLock::Result::Taken);
    EXPECT_EQ(dopo.Refusal(InstanceLock::Result::Taken), "");

    InstanceLock altrove(dir / "manca/");
    EXPECT_EQ(altrove.TryLock(), InstanceLock::Result::Unavailable);
    EXPECT_EQ(altrove.Refusal(InstanceLock::Result::Unavailable), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "manca"));
}

// Whatever no running copy holds at the lock's name is taken over at once: the start neither
// waits on it nor is stopped by it, and what the name pointed to or shared stays as it was.
TEST(InstanceLock, NothingFoundAtTheLockNameHangsOrStopsTheStart) {
    struct Caso {
        const char* nome;
        std::function<void(const TempDir&)> prepara;
        std::function<void(const TempDir&)> controlla = [](const TempDir&) {};
    };
    const std::string blocco = InstanceLock::FileName;
    const std::string offerta = "Offerta cliente.txt";
    const auto offertaIntatta = [&](const TempDir& d) {
        EXPECT_EQ(Leggi(d / offerta), "il file dell'utente");
    };
    const Caso casi[] = {
        {"una pipe", [&](const TempDir& d) { ASSERT_EQ(::mkfifo((d / blocco).c_str(), 0644), 0); }},
        {"un file vuoto (una copia uccisa mentre lo creava)",
         [&](const TempDir& d) { Scrivi(d / blocco, ""); }},
        {"un collegamento che non porta a niente",
         [&](const TempDir& d) { std::filesystem::create_symlink(d / "manca", d / blocco); }},
        {"un collegamento a un file dell'utente",
         [&](const TempDir& d) {
             Scrivi(d / offerta, "il file dell'utente");
             std::filesystem::create_symlink(d / offerta, d / blocco);
         },
         offertaIntatta},
        {"un secondo nome di un file dell'utente",
         [&](const TempDir& d) {
             Scrivi(d / offerta, "il file dell'utente");
             std::filesystem::create_hard_link(d / offerta, d / blocco);
         },
         offertaIntatta},
        // Process 1 runs here too: only the kernel's lock tells that nobody holds it.
        {"il blocco di una copia su un altro computer",
         [&](const TempDir& d) { Scrivi(d / blocco, "1\ntalvo\naltro-computer\n"); }},
        {"un blocco di sola lettura ripristinato da una copia di sicurezza",
         [&](const TempDir& d) {
             Scrivi(d / blocco, "1\ntalvo\naltro-computer\n");
             ::chmod((d / blocco).c_str(), 0444);
         }},
        {"una pipe accanto a un blocco rimasto, al nome di servizio del vecchio blocco",
         [&](const TempDir& d) {
             char computer[256] = {};
             ::gethostname(computer, sizeof computer - 1);
             Scrivi(d / blocco, "999999999\ntalvo\n" + std::string(computer) + "\n");
             ASSERT_EQ(::mkfifo((d / (blocco + ".rmlock")).c_str(), 0644), 0);
         },
         [&](const TempDir& d) {
             struct stat st {};
             EXPECT_EQ(::lstat((d / (blocco + ".rmlock")).c_str(), &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "not the program's: left alone";
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempDir dir;
        c.prepara(dir);
        const int esito = EntroIlTempo(
            [&] {
                InstanceLock l(dir.path());
                if (l.TryLock() != InstanceLock::Result::Taken) return 1;
                // A file of the lock's own, which tells who holds it.
                struct stat st {};
                if (::lstat(l.Path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
                    return 2;
                const std::string testo = Leggi(l.Path());
                if (testo.rfind(std::to_string(::getpid()) + "\n", 0) != 0 &&
                    (st.st_mode & 0200) != 0)
                    return 3;
                return 0;
            },
            5s);
        EXPECT_EQ(esito, 0) << "-1: the start hung; 1: refused; 2, 3: not a lock file of its own";
        c.controlla(dir);
        // The lock of the copy that ended is taken over in its turn.
        InstanceLock dopo(dir.path());
        EXPECT_EQ(dopo.TryLock(), InstanceLock::Result::Taken);
    }
}

// A folder at the lock's name is nobody's lock but may hold anything: it is left alone and
// the start is refused at once with a message naming it.
TEST(InstanceLock, AFolderAtTheLockNameIsNamedAndLeftAlone) {
    TempDir dir;
    const std::string cartella = dir / InstanceLock::FileName;
    std::filesystem::create_directory(cartella);
    Scrivi(cartella + "/nota.txt", "dentro");
    const int esito = EntroIlTempo(
        [&] {
            InstanceLock l(dir.path());
            const InstanceLock::Result r = l.TryLock();
            if (r != InstanceLock::Result::NotAFile) return 1;
            const std::string testo = l.Refusal(r);
            return testo.find("\"" + cartella + "\" c'è una cartella") != std::string::npos &&
                           testo.find("Togliere \"" + cartella + "\"") != std::string::npos
                       ? 0
                       : 2;
        },
        5s);
    EXPECT_EQ(esito, 0);
    EXPECT_EQ(Leggi(cartella + "/nota.txt"), "dentro");
}

// A copy that really runs (another process holding the lock) still keeps a second one out,
// also when its lock file has a second name, and the message says which process it is; once
// it ends, the next start runs.
TEST(InstanceLock, ARunningCopyKeepsASecondOneOutAndIsNamed) {
    TempDir dir;
    int pronto[2], fine[2];
    ASSERT_EQ(::pipe(pronto), 0);
    ASSERT_EQ(::pipe(fine), 0);
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        ::close(pronto[0]);
        ::close(fine[1]);
        {
            InstanceLock l(dir.path());
            const char preso = l.TryLock() == InstanceLock::Result::Taken ? 'T' : 'N';
            [[maybe_unused]] ssize_t n = ::write(pronto[1], &preso, 1);
            char c;
            n = ::read(fine[0], &c, 1); // until the test is done with it
        }
        ::_exit(0);
    }
    ::close(pronto[1]);
    ::close(fine[0]);
    char preso = 0;
    ASSERT_EQ(::read(pronto[0], &preso, 1), 1);
    ASSERT_EQ(preso, 'T');
    // A backup made with hard links while it runs gives its lock file a second name.
    std::filesystem::create_directory(dir / "copia");
    std::filesystem::create_hard_link(dir / InstanceLock::FileName,
                                      dir / ("copia/" + std::string(InstanceLock::FileName)));

    const int esito = EntroIlTempo(
        [&] {
            InstanceLock l(dir.path());
            const InstanceLock::Result r = l.TryLock();
            if (r != InstanceLock::Result::AlreadyRunning) return 1;
            const std::string testo = l.Refusal(r);
            return testo.find("Il programma è già in esecuzione su questa cartella di lavoro (" +
                              dir.path() + "), nel processo " + std::to_string(figlio)) == 0
                       ? 0
                       : 2;
        },
        5s);
    EXPECT_EQ(esito, 0);

    ::close(fine[1]);
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    ::close(pronto[0]);
    // Its end released the lock and removed its file.
    EXPECT_FALSE(std::filesystem::exists(dir / InstanceLock::FileName));
    InstanceLock dopo(dir.path());
    EXPECT_EQ(dopo.TryLock(), InstanceLock::Result::Taken);
}
