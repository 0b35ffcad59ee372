#pragma once
// What a switch relies on is on disk before the step that relies on it. The file layer records
// every change it makes and every sync of a file or a directory; a run of a command is replayed
// over that recording, keeping what a power cut could still lose (the contents written to a
// file and not synced since, the entries changed in a directory and not synced since), and at
// each step of the switch (a journal written or removed, the file that decides it replaced)
// nothing may be left unsynced in the folder of the files the switch is made of (scratch files
// and settings elsewhere are no part of it). A kill walk cannot see a missing sync: this can.

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ordine_sync {

namespace fs = std::filesystem;
using platform::faults::Op;
using platform::faults::Recorded;

// A step of a switch: the operation that makes it, by the name of the file it writes (the
// rename of a whole-file write's temporary onto it; a file moved to the name is no step) or
// removes.
struct Passo {
    enum class Tipo { Scritto, Tolto };
    Tipo tipo;
    std::string nome; // the file's name, or its extension when it starts with '.'
    // How many folders above the step's own the files of the switch lie (a staging area's
    // journal relies on the job's folder): what is in that folder or below is relied on.
    int su = 0;

    // The path of the step's file, when the operation is the step.
    std::optional<fs::path> Trova(const Recorded& r) const {
        const bool scritto = tipo == Tipo::Scritto && r.op == Op::Rename &&
                             platform::IsTemporaryName(fs::path(r.path).filename().string());
        const bool tolto = tipo == Tipo::Tolto && r.op == Op::Remove;
        if (!scritto && !tolto) return std::nullopt;
        const fs::path p(scritto ? r.to : r.path);
        const std::string n = p.filename().string();
        const bool stesso = nome.front() == '.'
                                ? n.size() > nome.size() &&
                                      n.compare(n.size() - nome.size(), nome.size(), nome) == 0
                                : n == nome;
        if (!stesso) return std::nullopt;
        return p;
    }

    // The folder whose contents the step relies on.
    fs::path Cartella(const fs::path& file) const {
        fs::path c = file.parent_path();
        for (int i = 0; i < su; ++i) c = c.parent_path();
        return c;
    }
};

inline Passo Scritto(std::string nome, int su = 0) {
    return {Passo::Tipo::Scritto, std::move(nome), su};
}
inline Passo Tolto(std::string nome, int su = 0) {
    return {Passo::Tipo::Tolto, std::move(nome), su};
}

// The steps of each kind of switch the program makes, written once for every test that runs
// one. A whole file replaced is its own step; a switch with a journal writes it first, then
// replaces the files that decide it (`decisivi`, by name or extension), then removes it.
inline std::vector<Passo> FileIntero(std::string nome) {
    return {Scritto(std::move(nome))};
}
inline std::vector<Passo> ConGiornale(std::string giornale, std::vector<std::string> decisivi,
                                      int su = 0) {
    std::vector<Passo> passi{Scritto(giornale, su)};
    for (std::string& d : decisivi) passi.push_back(Scritto(std::move(d)));
    passi.push_back(Tolto(std::move(giornale), su));
    return passi;
}
// A job's files put in the place of a job's through a staging area (save as, the unnamed job
// named or kept, a new job over a taken name): its journal is written when the copies are
// staged, written again when they are in place, and removed with the area.
inline std::vector<Passo> Trasferimento() {
    return ConGiornale("giornale", {}, 1);
}
// The element drawings' switch: the records whose elements name new chains follow its journal.
inline std::vector<Passo> Disegni(std::vector<std::string> famiglie) {
    return ConGiornale(".DGE", std::move(famiglie));
}
// A plant command with the bills that follow its plants (a deletion decides by the plant
// index it replaces; a copy over a plant by the plant's record, written in place).
inline std::vector<Passo> Distinte(std::vector<std::string> decisivi = {}) {
    return ConGiornale(".DGI", std::move(decisivi));
}

// A switch and how to run it: `prepara` makes the starting files, `comando` runs the command,
// and each step listed must be met at least once.
struct Scambio {
    const char* nome;
    std::function<void()> prepara;
    std::function<void()> comando;
    std::vector<Passo> passi;
};

inline std::string Parent(const std::string& p) {
    return fs::path(p).parent_path().string();
}

// What was not on disk at each step met, one line each; and the steps never met.
inline std::vector<std::string> NonSincronizzati(const std::vector<Recorded>& registro,
                                                 const std::vector<Passo>& passi) {
    std::set<std::string> contenuti, cartelle; // not yet synced
    std::vector<std::string> difetti;
    std::vector<bool> incontrato(passi.size(), false);
    for (const Recorded& r : registro) {
        for (std::size_t i = 0; i < passi.size(); ++i) {
            const std::optional<fs::path> file = passi[i].Trova(r);
            if (!file) continue;
            incontrato[i] = true;
            const std::string radice = passi[i].Cartella(*file).string();
            const auto dentro = [&](const std::string& p) {
                return p == radice || (p.size() > radice.size() && p[radice.size()] == '/' &&
                                       p.compare(0, radice.size(), radice) == 0);
            };
            for (const std::string& c : contenuti)
                if (dentro(Parent(c)))
                    difetti.push_back(passi[i].nome + ": il contenuto di " + c + " non è su disco");
            for (const std::string& c : cartelle)
                if (dentro(c))
                    difetti.push_back(passi[i].nome + ": la cartella " + c + " non è su disco");
        }
        switch (r.op) {
        case Op::Create:
            // A temporary's own entry is never relied on: its rename is.
            if (!platform::IsTemporaryName(fs::path(r.path).filename().string()))
                cartelle.insert(Parent(r.path));
            break;
        case Op::Write:
        case Op::Truncate:
            contenuti.insert(r.path);
            break;
        case Op::SyncFile:
            contenuti.erase(r.path);
            break;
        case Op::Rename:
            cartelle.insert(Parent(r.path));
            cartelle.insert(Parent(r.to));
            if (contenuti.erase(r.path)) contenuti.insert(r.to);
            break;
        case Op::Remove:
            cartelle.insert(Parent(r.path));
            contenuti.erase(r.path);
            break;
        case Op::MakeDir:
            cartelle.insert(Parent(r.path));
            break;
        case Op::RemoveDir:
            cartelle.erase(r.path);
            cartelle.insert(Parent(r.path));
            break;
        case Op::SyncDir:
            cartelle.erase(r.path);
            break;
        }
    }
    for (std::size_t i = 0; i < passi.size(); ++i)
        if (!incontrato[i]) difetti.push_back(passi[i].nome + ": passo mai incontrato");
    return difetti;
}

// Runs each switch of the table with the file layer recording, and checks its steps.
inline void ControllaScambi(const std::vector<Scambio>& tabella) {
    namespace faults = platform::faults;
    for (const Scambio& s : tabella) {
        SCOPED_TRACE(s.nome);
        faults::Disarm();
        s.prepara();
        faults::Record(true);
        try {
            s.comando();
        } catch (...) {
            faults::Record(false);
            throw;
        }
        const std::vector<Recorded> registro = faults::Recording();
        faults::Record(false);
        const std::vector<std::string> difetti = NonSincronizzati(registro, s.passi);
        std::string elenco;
        for (const std::string& d : difetti) elenco += "\n  " + d;
        EXPECT_TRUE(difetti.empty()) << elenco;
    }
}

} // namespace ordine_sync
