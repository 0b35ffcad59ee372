#pragma once
// A job over the shipped catalogue and archives whose print menu runs the program's own report
// bodies, for the tests of the listings.

#include "StampaMenu.h"
#include "materials/LavoroDistinta.h"
#include "model/Globali.h"
#include "reports/ScrittoriStampa.h"

class ListiniProva : public LavoroDistinta {
protected:
    void SetUp() override {
        LavoroDistinta::SetUp();
        Scrittori() = ScrittoriDelProgramma();
    }
    void TearDown() override {
        Scrittori() = {};
        DistintaCorrente = nullptr;
        LavoroDistinta::TearDown();
    }
};
