#pragma once
// A command stopped at every file operation it makes, in each way a disk or a program can
// fail there, for the walks of every test folder. The command runs once to count its file
// operations; then, for each way of failing and each of those operations, the starting files
// are put back, the command runs with the fault switch armed there and the test checks what
// it left. The ways: the program killed before the operation, killed with a write torn in
// half, a full disk from the operation on, an I/O error at that operation alone, and an I/O
// error from that operation through the next few (through the command's retry or rollback of
// what failed) that then goes away before the command ends, so that what the command does
// after its failure (freeing space, removing what it made) works again. Syncs to disk
// are counted but not made while a walk runs (a simulated kill loses nothing that is not on
// disk), so the thousands of runs stay quick.

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace cammino_guasti {

namespace fs = std::filesystem;

struct Guasto {
    platform::faults::Mode Modo;
    int Errore;
    const char* Nome;
    // How many operations an error that then goes away lasts.
    std::uint64_t Durata = 1;
    // The program went on after the failure (an error box), rather than being killed.
    bool Prosegue() const {
        return Modo != platform::faults::Mode::Kill && Modo != platform::faults::Mode::TornKill;
    }
};

// The ways, in the order the walks take them. The error that goes away lasts from the
// operation through the few after it: the command's failure, its cleaning up of the attempt
// and its one more try (or its rollback) fail too; whatever it does after that works.
inline const std::vector<Guasto>& Guasti() {
    using platform::faults::Mode;
    static const std::vector<Guasto> guasti = {
        {Mode::Kill, EIO, "arresto"},
        {Mode::TornKill, EIO, "scrittura a metà e arresto"},
        {Mode::FailFrom, ENOSPC, "disco pieno"},
        {Mode::Fail, EIO, "errore di lettura o scrittura"},
        {Mode::FailThenHeal, EIO, "errore per 2 operazioni, poi passa", 2},
        {Mode::FailThenHeal, EIO, "errore per 3 operazioni, poi passa", 3},
        {Mode::FailThenHeal, EIO, "errore per 5 operazioni, poi passa", 5},
    };
    return guasti;
}

// A real full disk from an operation on: what takes space fails, renames and removals still
// work. Not among the four ways every walk takes; the walks of a rollback that must happen at
// once take it.
inline const Guasto& DiscoPienoVero() {
    static const Guasto g{platform::faults::Mode::FullDisk, ENOSPC, "disco pieno, ma si rinomina"};
    return g;
}

// How the command ended: done, stopped as if killed, or with a file error.
enum class Esito { Fatto, Fermato, Errore };

inline Esito Esegui(const std::function<void()>& azione) {
    try {
        azione();
    } catch (const platform::SimulatedKill&) {
        return Esito::Fermato;
    } catch (const platform::IoError&) {
        return Esito::Errore;
    }
    return Esito::Fatto;
}

// Runs `azione` once to count its operations, then stops it at each of them in each of the
// ways: `prepara` puts back the starting state before each run (the switch disarmed), and
// `controlla` checks what the run left, with the switch disarmed again. A kill must stop the
// command at the operation armed; a failure must be reached. Returns the operations counted.
inline std::uint64_t Percorri(const std::function<void()>& prepara,
                              const std::function<void()>& azione,
                              const std::function<void(Esito, const Guasto&)>& controlla,
                              const std::vector<Guasto>& guasti = Guasti()) {
    namespace faults = platform::faults;
    struct SenzaSync {
        SenzaSync() { faults::SkipDiskSyncs(true); }
        ~SenzaSync() {
            faults::Disarm();
            faults::SkipDiskSyncs(false);
        }
    } senzaSync;
    faults::Disarm();
    prepara();
    faults::Disarm();
    azione();
    const std::uint64_t operazioni = faults::Count();
    EXPECT_GT(operazioni, 0u);
    for (const Guasto& g : guasti) {
        for (std::uint64_t k = 1; k <= operazioni; ++k) {
            SCOPED_TRACE(std::string(g.Nome) + " all'operazione " + std::to_string(k) + " di " +
                         std::to_string(operazioni));
            faults::Disarm();
            prepara();
            // The arm restarts the count: the k-th operation is the command's own k-th.
            faults::Arm(k, g.Modo, g.Errore, g.Durata);
            const Esito esito = Esegui(azione);
            const std::uint64_t contate = faults::Count();
            faults::Disarm();
            if (!g.Prosegue()) {
                EXPECT_EQ(esito, Esito::Fermato);
                EXPECT_EQ(contate, k);
            } else {
                EXPECT_GE(contate, k);
            }
            controlla(esito, g);
            if (::testing::Test::HasFatalFailure()) return operazioni;
        }
    }
    return operazioni;
}

// --- Pictures of directories ---

// Every file under the directories, by path relative to the root, with its bytes (a link as
// the two bytes "->").
using Immagine = std::map<std::string, std::vector<std::uint8_t>>;

inline Immagine Fotografa(const fs::path& radice, const std::vector<std::string>& cartelle) {
    Immagine out;
    for (const std::string& c : cartelle) {
        const fs::path dir = radice / c;
        if (!fs::exists(dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (e.is_symlink()) {
                out[fs::relative(e.path(), radice).string()] = {'-', '>'};
                continue;
            }
            if (!e.is_regular_file()) continue;
            std::ifstream f(e.path(), std::ios::binary);
            out[fs::relative(e.path(), radice).string()] =
                std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
        }
    }
    return out;
}

// The picture without the temporaries an interrupted write leaves beside its target: they are
// no part of any file, and the next save of that file removes them.
inline Immagine SenzaTemporanei(Immagine immagine) {
    std::erase_if(immagine, [](const auto& voce) {
        return platform::IsTemporaryName(fs::path(voce.first).filename().string());
    });
    return immagine;
}

// Empties the directories and writes the picture's files back.
inline void Ripristina(const fs::path& radice, const std::vector<std::string>& cartelle,
                       const Immagine& immagine) {
    for (const std::string& c : cartelle) {
        fs::create_directories(radice / c);
        for (const auto& e : fs::directory_iterator(radice / c)) fs::remove_all(e.path());
    }
    for (const auto& [nome, bytes] : immagine) {
        fs::create_directories((radice / nome).parent_path());
        std::ofstream f(radice / nome, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
}

// The directories as they are now, to put back before each run.
class Istantanea {
public:
    Istantanea(fs::path radice, std::vector<std::string> cartelle)
        : radice_(std::move(radice)), cartelle_(std::move(cartelle)),
          immagine_(Fotografa(radice_, cartelle_)) {}
    void Ripristina() const { cammino_guasti::Ripristina(radice_, cartelle_, immagine_); }
    const Immagine& Dati() const { return immagine_; }

private:
    fs::path radice_;
    std::vector<std::string> cartelle_;
    Immagine immagine_;
};

// The names of the files that differ between two pictures, for a failure's message.
inline std::string Differenze(const Immagine& a, const Immagine& b) {
    std::string out;
    for (const auto& [nome, bytes] : a) {
        const auto it = b.find(nome);
        if (it == b.end())
            out += " -" + nome;
        else if (it->second != bytes)
            out += " ~" + nome;
    }
    for (const auto& [nome, bytes] : b)
        if (!a.count(nome)) out += " +" + nome;
    return out;
}

// A save of whole files walked over the files under `dove`: after each stop they are the old
// ones or the new ones, whole (the temporaries an interrupted write leaves beside its target
// aside); when the save says it is done, the new ones. `prepara` runs once the files are put
// back, before each run.
inline void PercorriScrittura(const fs::path& radice, const std::vector<std::string>& dove,
                              const std::function<void()>& salva,
                              const std::function<void()>& prepara = {}) {
    const Immagine prima = Fotografa(radice, dove);
    const auto rimetti = [&] {
        Ripristina(radice, dove, prima);
        if (prepara) prepara();
    };
    rimetti();
    salva();
    const Immagine dopo = Fotografa(radice, dove);
    ASSERT_NE(dopo, prima) << "the save changed nothing";
    Percorri(rimetti, salva, [&](Esito esito, const Guasto&) {
        const Immagine stato = SenzaTemporanei(Fotografa(radice, dove));
        EXPECT_TRUE(stato == prima || stato == dopo)
            << Differenze(prima, stato) << " |" << Differenze(dopo, stato);
        if (esito == Esito::Fatto) EXPECT_EQ(stato, dopo);
    });
}

} // namespace cammino_guasti
