#pragma once
// A command stopped at every file operation it makes, in each way a disk or a program can
// fail there: killed before the operation, killed with a write torn in half, a full disk from
// that operation on, and one I/O error there. Before each run the files are put back as they
// were and the fault switch's count restarts, so every operation is reached.

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace percorso_guasti {

namespace fs = std::filesystem;

// Every regular file under the directories, by path relative to the root, with its bytes.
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

// The image without the temporaries an interrupted write leaves beside its target: they are
// no part of any file, and the next save of that file removes them.
inline Immagine SenzaTemporanei(Immagine immagine) {
    std::erase_if(immagine, [](const auto& voce) {
        return platform::IsTemporaryName(fs::path(voce.first).filename().string());
    });
    return immagine;
}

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

// The names of the files that differ between two images, for a failure's message.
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

struct Modo {
    platform::faults::Mode modo;
    int errore;
    const char* nome;
};

inline const std::vector<Modo>& Modi() {
    static const std::vector<Modo> modi = {
        {platform::faults::Mode::Kill, EIO, "interrotto"},
        {platform::faults::Mode::TornKill, EIO, "scrittura a metà"},
        {platform::faults::Mode::FailFrom, ENOSPC, "disco pieno"},
        {platform::faults::Mode::Fail, EIO, "errore di I/O"},
    };
    return modi;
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

// Runs `azione` once without faults to count its operations, then stops it at each of them
// in each mode: `prepara` runs before each run (the files are already put back), and
// `controlla` after it, with the switch disarmed. Returns the operations counted.
inline std::uint64_t Percorri(const std::function<void()>& prepara,
                              const std::function<void()>& azione,
                              const std::function<void(Esito, const Modo&)>& controlla) {
    struct SenzaSync {
        SenzaSync() { platform::faults::SkipDiskSyncs(true); }
        ~SenzaSync() { platform::faults::SkipDiskSyncs(false); }
    } senzaSync;
    prepara();
    platform::faults::Disarm();
    azione();
    const std::uint64_t operazioni = platform::faults::Count();
    EXPECT_GT(operazioni, 0u);
    for (const Modo& m : Modi()) {
        for (std::uint64_t k = 1; k <= operazioni; ++k) {
            SCOPED_TRACE(std::string(m.nome) + ", operazione " + std::to_string(k) + " di " +
                         std::to_string(operazioni));
            prepara();
            // The count restarts here, so the k-th operation is the command's own k-th.
            platform::faults::Disarm();
            platform::faults::Arm(k, m.modo, m.errore);
            const Esito esito = Esegui(azione);
            platform::faults::Disarm();
            if (m.modo == platform::faults::Mode::Kill ||
                m.modo == platform::faults::Mode::TornKill)
                EXPECT_EQ(esito, Esito::Fermato);
            controlla(esito, m);
            if (::testing::Test::HasFatalFailure()) return operazioni;
        }
    }
    return operazioni;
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
    Percorri(rimetti, salva, [&](Esito esito, const Modo&) {
        const Immagine stato = SenzaTemporanei(Fotografa(radice, dove));
        EXPECT_TRUE(stato == prima || stato == dopo)
            << Differenze(prima, stato) << " |" << Differenze(dopo, stato);
        if (esito == Esito::Fatto) EXPECT_EQ(stato, dopo);
    });
}

} // namespace percorso_guasti
