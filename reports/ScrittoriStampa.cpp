#include "reports/ScrittoriStampa.h"

#include "reports/StampaDistintaMateriali.h"
#include "reports/StampaEdificio.h"
#include "reports/StampaImpianto.h"
#include "reports/StampaListini.h"

ScrittoriStampa ScrittoriDelProgramma() {
    ScrittoriStampa s;
    s.RiepilogoImpianto = StampaRiepilogoImpianto;
    StampaListini::Registra(s);
    StampaDistintaMateriali::Registra(s);
    StampaEdificio::Registra(s);
    return s;
}

ScrittoriStampa& Scrittori() {
    static ScrittoriStampa scrittori = ScrittoriDelProgramma();
    return scrittori;
}
