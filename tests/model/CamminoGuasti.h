#pragma once
// A walk of the file layer's fault switch over one command. The command runs once to count
// its file operations; then, for each way of failing and each of those operations, the
// starting files are put back, the command runs with the switch armed there, and the test
// checks what it left. The ways: the program killed before the operation, killed with a write
// torn in half, a full disk from the operation on, an I/O error at that operation alone.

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

struct Guasto {
    platform::faults::Mode Modo;
    int Errore;
    const char* Nome;
    // The program went on after the failure (an error box), rather than being killed.
    bool Prosegue() const {
        return Modo == platform::faults::Mode::Fail || Modo == platform::faults::Mode::FailFrom;
    }
};

inline const std::vector<Guasto>& ModiGuasto() {
    using platform::faults::Mode;
    static const std::vector<Guasto> modi = {
        {Mode::Kill, EIO, "arresto"},
        {Mode::TornKill, EIO, "scrittura a metà e arresto"},
        {Mode::FailFrom, ENOSPC, "disco pieno"},
        {Mode::Fail, EIO, "errore di lettura o scrittura"},
    };
    return modi;
}

// The regular files of a directory, to put back as they were (files added since go).
class IstantaneaCartella {
public:
    explicit IstantaneaCartella(std::filesystem::path cartella) : cartella_(std::move(cartella)) {
        for (const auto& f : std::filesystem::directory_iterator(cartella_)) {
            if (!f.is_regular_file()) continue;
            std::ifstream in(f.path(), std::ios::binary);
            file_[f.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>()};
        }
    }
    void Ripristina() const {
        for (const auto& f : std::filesystem::directory_iterator(cartella_))
            std::filesystem::remove_all(f.path());
        for (const auto& [nome, dati] : file_)
            std::ofstream(cartella_ / nome, std::ios::binary) << dati;
    }

private:
    std::filesystem::path cartella_;
    std::map<std::string, std::string> file_;
};

// prepara puts back the starting state and starts the program on it; comando is the command
// (a kill stops it, a failure ends it with IoError or is absorbed by it); controlla checks
// the files it left. Returns the command's number of operations.
inline std::uint64_t PercorriGuasti(const std::function<void()>& prepara,
                                    const std::function<void()>& comando,
                                    const std::function<void(const Guasto&)>& controlla) {
    namespace faults = platform::faults;
    faults::Disarm();
    prepara();
    faults::Disarm();
    comando();
    const std::uint64_t operazioni = faults::Count();
    EXPECT_GT(operazioni, 0u);
    for (const Guasto& g : ModiGuasto()) {
        for (std::uint64_t k = 1; k <= operazioni; ++k) {
            SCOPED_TRACE(std::string(g.Nome) + " all'operazione " + std::to_string(k) + " di " +
                         std::to_string(operazioni));
            faults::Disarm();
            prepara();
            faults::Arm(k, g.Modo, g.Errore);
            bool fermato = false;
            try {
                comando();
            } catch (const platform::SimulatedKill&) {
                fermato = true;
            } catch (const platform::IoError&) {
                fermato = true;
            }
            const std::uint64_t contate = faults::Count();
            faults::Disarm();
            // The command reached the operation; a kill stops it there.
            if (!g.Prosegue()) {
                EXPECT_TRUE(fermato);
                EXPECT_EQ(contate, k);
            } else {
                EXPECT_GE(contate, k);
            }
            controlla(g);
            if (::testing::Test::HasFatalFailure()) return operazioni;
        }
    }
    return operazioni;
}
