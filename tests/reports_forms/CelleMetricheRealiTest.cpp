// Report cells with the real font metrics: a large plant's values and two-digit Kv values stand
// whole in their cells. The digits of the real fonts are wider than the test measures' average,
// so a column that holds the test's texts can still cut the real ones.
#include "reports/CelleStampate.h"
#include "reports/ImpiantoStampa.h"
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

using CelleMetricheRealiImpianto = ImpiantoStampa;

// The "##.##" cells of the plant tables hold two integer digits: a manifold's balancing Kv and a
// pipe run's own Kv of 12.35 print whole.
TEST_F(CelleMetricheRealiImpianto, TwoDigitKvInThePlantTables) {
    schema.Nodi.back()->Componenti[0]->KvRichiesto = 12.35;
    Tronchi->LeggiTronco(2);
    Tronchi->RecTronco.Kv = 12.35;
    Tronchi->ScriviTronco(2);
    Registra();
    const platform::qt::ReportQtMetrics reali;
    TformDlgStampa dlg(reali, 2);
    platform::ReportRecorder r(reali);
    dlg.ImpostaPagina(r, nullptr);
    r.Start();
    StampaImpianto(*Impianto).Stampa(r, false);
    r.Finish();
    const std::vector<RigaStampata> righe = RigheStampate(r.Document());
    ControllaBlocco(righe, {{"04", "002", "244", "2840", "17.65", "6.86", "12.35", "2.50"}});
    ControllaBlocco(righe, {{"02-03", " 6.0", "12.35", "P", " 14", " 244", "   5.02"}});
}

} // namespace
