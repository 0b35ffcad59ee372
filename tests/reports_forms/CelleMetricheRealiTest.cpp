// The building report's plant summary with the real font metrics: a large plant's values stand
// whole in their cells. The digits of the real fonts are wider than the test measures' average,
// so a column that holds the test's texts can still cut the real ones.
#include "reports/CelleStampate.h"
#include "reports/Stampa.h"

#include "platform/qt/ReportQtMetrics.h"
#include "reports/StampaEdificio.h"

#include <gtest/gtest.h>

namespace {

using CelleMetricheReali = StampaProva;

// 1234567.4 W (1061536.89 kcal/h), a head of 4.36 m (42.757 kPa), 98765.4 l/h.
const std::vector<ColonnaStampata> kRiepilogo = {
    {"Co", {"", ""}, "@##", {"001", "001"}},
    {"Descrizione", {"", ""}, "", {"Condominio", "Condominio"}},
    {"potenza", {"kcal/h", "W"}, "#########", {"1061537", "1234567"}},
    {"prevalenza", {"m.c.a.", "kPa"}, "#####.#|####.##", {"4.4", "42.76"}},
    {"portata", {"l/h", "l/h"}, "#########", {"98765", "98765"}},
    {"schema", {"", ""}, "", {"", ""}},
};

TEST_F(CelleMetricheReali, BuildingSummaryOfALargePlant) {
    platform::WriteFileAtomic(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto + ".NOT",
                              std::vector<std::uint8_t>{});
    Impianti(2);
    Impianto->Carica(1);
    DatiImpianto& d = Impianto->DatiImpianto;
    d.DescrizioneImpianto = "Condominio";
    d.PotNetta = 1234567.4;
    d.PrevalenzaElettropompa = 4.36;
    d.PortataComplessiva = 98765.4;
    Impianto->ScriviRecord(0);
    const platform::qt::ReportQtMetrics reali;
    for (const std::uint8_t s : {kTecnico, kInternazionale}) {
        Edificio->DatiEdificio.SistemaUnita = s;
        ImpostaFattoriUnita(s);
        Impianto->Carica(1);
        TformDlgStampa dlg(reali, TformDlgStampa::VoceRelazione);
        platform::ReportRecorder r(reali);
        dlg.ImpostaPagina(r, nullptr);
        r.Start();
        StampaEdificio::Stampa(r, false);
        r.Finish();
        ControllaColonne(RigheStampate(r.Document()), kRiepilogo, s);
    }
}

} // namespace
