/*
 * Builds the table of report bodies by letting the report modules fill in their own entries. The
 * table is made on the first request and then shared, so a change made through the returned
 * reference stays in force.
 */
#include "reports/ScrittoriStampa.h"

#include "reports/StampaDisegniCollettori.h"
#include "reports/StampaDistintaMateriali.h"
#include "reports/StampaEdificio.h"
#include "reports/StampaImpianto.h"
#include "reports/StampaListini.h"
#include "reports/StampaTavolePianta.h"

ScrittoriStampa ScrittoriDelProgramma() {
    ScrittoriStampa s;
    s.RiepilogoImpianto = StampaRiepilogoImpianto;
    StampaListini::Registra(s);
    StampaDistintaMateriali::Registra(s);
    StampaEdificio::Registra(s);
    StampaTavole::Registra(s);
    DisegniCollettori::Registra(s);
    return s;
}

ScrittoriStampa& Scrittori() {
    static ScrittoriStampa scrittori = ScrittoriDelProgramma();
    return scrittori;
}
