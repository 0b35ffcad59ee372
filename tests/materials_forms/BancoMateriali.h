#pragma once
// The bench of the archive and catalogue window tests: a started program over a temporary
// working tree, with scripted message boxes and dialogs and recorded help and documents. The
// tests lay out the archive and catalogue files they need.

#include "support_qt/Failures.h"

#include "model/AlberoLavoro.h"
#include "model/Avvisi.h"
#include "model/Globali.h"
#include "model/Lavagna.h"
#include "platform/Documents.h"
#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/qt/DialogRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class BancoMateriali : public ::testing::Test {
protected:
    using ByteVec = std::vector<std::uint8_t>;

    void SetUp() override {
        CreaOggettiGlobali(albero.Cartella());
        PrendiAvvisi();
    }
    void TearDown() override {
        LiberaOggettiGlobali();
        PrendiAvvisi();
        ImpiantoCorrente = 0;
    }

    // An archive file of n records of the given size, record i (from 1) made by riempi.
    void Archivio(const std::string& nome, std::size_t dimensione, int n,
                  const std::function<void(ByteVec&, int)>& riempi) {
        ByteVec file;
        for (int i = 1; i <= n; ++i) {
            ByteVec r(dimensione);
            riempi(r, i);
            file.insert(file.end(), r.begin(), r.end());
        }
        albero.ScriviBytes("Archivi/" + nome, file);
    }
    // A plain archive: each record has the description "<testo> <i>", price i and time i / 10.
    void ArchivioSemplice(const std::string& nome, bool corpi, int n, const std::string& testo) {
        Archivio(nome, corpi ? 216 : 192, n, [&](ByteVec& r, int i) {
            PutStr(r, 0, testo + " " + std::to_string(i));
            PutF64(r, corpi ? 144 : 136, i);
            PutF64(r, corpi ? 136 : 128, i / 10.0);
        });
    }
    ByteVec File(const std::string& nome) const { return albero.LeggiBytes("Archivi/" + nome); }

    AlberoLavoro albero;
    platform::ScriptedMessages messaggi{FailTest};
    platform::qt::ScriptedDialogs dialoghi{FailTest};
    platform::RecordingHelp aiuto;
    platform::RecordingDocuments documenti;
};
