#pragma once
// What a switch relies on is on disk before the step that relies on it. The file layer records
// every change it makes and every sync of a file or a directory; a run of a command is replayed
// over that recording, keeping what a power cut could still lose (the contents written to a
// file and not synced since, the entries changed in a directory and not synced since), and at
// each step of the switch (a journal written or removed, the file that decides it replaced)
// nothing may be left unsynced. A kill walk cannot see a missing sync: this can.

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ordine_sync {

namespace fs = std::filesystem;
using platform::faults::Op;
using platform::faults::Recorded;

// A step of a switch: the operation that makes it, by the name of the file it writes (the
// rename of a whole-file write onto it) or removes.
struct Passo {
    enum class Tipo { Scritto, Tolto };
    Tipo tipo;
    std::string nome; // the file's name, or its extension when it starts with '.'

    bool Trova(const Recorded& r) const {
        const bool scritto = tipo == Tipo::Scritto && r.op == Op::Rename;
        const bool tolto = tipo == Tipo::Tolto && r.op == Op::Remove;
        if (!scritto && !tolto) return false;
        const fs::path p(scritto ? r.to : r.path);
        const std::string n = p.filename().string();
        if (nome.front() == '.')
            return n.size() > nome.size() &&
                   n.compare(n.size() - nome.size(), nome.size(), nome) == 0;
        return n == nome;
    }
};

inline Passo Scritto(std::string nome) {
    return {Passo::Tipo::Scritto, std::move(nome)};
}
inline Passo Tolto(std::string nome) {
    return {Passo::Tipo::Tolto, std::move(nome)};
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
            if (!passi[i].Trova(r)) continue;
            incontrato[i] = true;
            // The step's own file: a whole-file write's temporary is synced before its rename.
            std::set<std::string> aperti = contenuti;
            for (const std::string& c : aperti)
                difetti.push_back(passi[i].nome + ": il contenuto di " + c + " non è su disco");
            for (const std::string& c : cartelle)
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
