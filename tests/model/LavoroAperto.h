#pragma once
// A started program over a temporary working tree, for the tests of the job and its plants:
// the global objects exist, and the job can be named and bound like the main window does.

#include "AlberoLavoro.h"
#include "model/Avvisi.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LavoroAperto : public ::testing::Test {
protected:
    void SetUp() override {
        CreaOggettiGlobali(albero.Cartella());
        PrendiAvvisi();
    }
    void TearDown() override {
        LiberaOggettiGlobali();
        PrendiAvvisi();
        ImpiantoCorrente = 0;
        CollettoreCorrente = 0;
        DerivazioneCorrente = 0;
        AnelloCorrente = 0;
        FattorePotenza = FattorePressione = FattorePrevalenza = 0.0;
    }

    // Names the job and binds its file and its plant files.
    void Nomina(const std::string& nome, const std::string& estensione = ".TVL") {
        Edificio->NomeProgetto = nome;
        Edificio->EstensioneProgetto = estensione;
        Edificio->AssegnaFileLavoro();
        Impianto->AssegnaFileProgetto();
    }

    // Shuts the program down and starts it again: nothing survives but the files.
    void Riavvia() {
        LiberaOggettiGlobali();
        CreaOggettiGlobali(albero.Cartella());
    }

    // Starts the program again and opens the job as the open command does, as after a stop;
    // what opening said goes to `avvisi`. False when the job did not open.
    bool RiapriLavoro(const std::string& nome) {
        Riavvia();
        Nomina(nome);
        Edificio->AssegnaFile();
        PrendiAvvisi();
        const bool aperto = Edificio->Carica(1);
        avvisi = PrendiAvvisi();
        return aperto;
    }

    AlberoLavoro albero;
    std::vector<std::string> avvisi;
};
