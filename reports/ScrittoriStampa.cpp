#include "reports/ScrittoriStampa.h"

#include "reports/StampaImpianto.h"

ScrittoriStampa ScrittoriDelProgramma() {
    ScrittoriStampa s;
    s.RiepilogoImpianto = StampaRiepilogoImpianto;
    return s;
}

ScrittoriStampa& Scrittori() {
    static ScrittoriStampa scrittori = ScrittoriDelProgramma();
    return scrittori;
}
