#pragma once
// Temporaries as a write of the program leaves them when it is killed before its rename: by
// this process, by a process that has ended since, or by one still running.

#include "platform/Files.h"

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace temporanei_lasciati {

inline std::set<std::string> Nomi(const std::filesystem::path& dir) {
    std::set<std::string> nomi;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        nomi.insert(e.path().filename().string());
    return nomi;
}

// Writes `path` whole and stops as if killed once its temporary is written, before the rename;
// the temporary's name, empty when none was left.
inline std::string LasciaTemporaneo(const std::string& path) {
    namespace faults = platform::faults;
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    const std::set<std::string> prima = Nomi(dir);
    // The third operation of the write: the temporary is made and written, not yet synced.
    faults::Arm(3, faults::Mode::Kill);
    try {
        platform::WriteFileAtomic(path, std::string_view("scritto a metà"));
    } catch (const platform::SimulatedKill&) {
    }
    faults::Disarm();
    for (const std::string& n : Nomi(dir))
        if (!prima.count(n)) return n;
    return {};
}

// A child process that leaves the temporary of a killed write of `path`, then waits until it
// is ended: until then its temporary is one of a running process.
class Scrittore {
public:
    explicit Scrittore(const std::string& path) {
        int nome[2], fine[2];
        if (::pipe(nome) != 0 || ::pipe(fine) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(nome[0]);
            ::close(fine[1]);
            const std::string n = LasciaTemporaneo(path);
            (void)!::write(nome[1], n.data(), n.size());
            ::close(nome[1]);
            char c;
            while (::read(fine[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(nome[1]);
        ::close(fine[0]);
        fine_ = fine[1];
        char buffer[512];
        for (ssize_t n; (n = ::read(nome[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            nome_.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(nome[0]);
    }
    ~Scrittore() { Termina(); }
    Scrittore(const Scrittore&) = delete;
    Scrittore& operator=(const Scrittore&) = delete;

    // The name of the temporary it left.
    const std::string& Nome() const { return nome_; }
    // Ends the process and waits for it: its temporary is then one of an ended process.
    void Termina() {
        if (fine_ >= 0) ::close(fine_);
        fine_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int fine_ = -1;
    std::string nome_;
};

// The temporary of a killed write of `path` by a process that has ended.
inline std::string LasciatoDaUnProcessoFinito(const std::string& path) {
    Scrittore s(path);
    s.Termina();
    return s.Nome();
}

} // namespace temporanei_lasciati
