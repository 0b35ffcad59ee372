// Every printed cell of the building report's plant summary in both unit systems, from one
// hand-worked plant.
//
// Display factors: TECNICO kcal/h = W x 0.85984523, heads in m as stored; INTERNAZIONALE W as
// stored, head kPa = m / 0.101972.
#include "CelleStampate.h"
#include "Stampa.h"
#include "reports/StampaEdificio.h"

#include <gtest/gtest.h>

namespace {

class CelleEdificio : public StampaProva {
protected:
    void SetUp() override {
        StampaProva::SetUp();
        platform::WriteFileAtomic(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto + ".NOT",
                                  std::vector<std::uint8_t>{});
        Impianti(2);
        // Plant 1 is the first record written.
        Impianto->Carica(1);
        DatiImpianto& d = Impianto->DatiImpianto;
        d.DescrizioneImpianto = "Villetta";
        d.PotNetta = 123456.7;
        d.PrevalenzaElettropompa = 4.36;
        d.PortataComplessiva = 98765.4;
        Impianto->ScriviRecord(0);
        Impianto->Carica(1);
    }

    std::vector<RigaStampata> Righe(std::uint8_t sistema) {
        Edificio->DatiEdificio.SistemaUnita = sistema;
        ImpostaFattoriUnita(sistema);
        TformDlgStampa dlg(metrics, TformDlgStampa::VoceRelazione);
        platform::ReportRecorder r(metrics);
        dlg.ImpostaPagina(r, nullptr);
        r.Start();
        StampaEdificio::Stampa(r, false);
        r.Finish();
        return RigheStampate(r.Document());
    }
};

// Plant 1: 123456.7 W x 0.85984523 = 106153.65 kcal/h; head 4.36 m, / 0.101972 = 42.757 kPa;
// 98765.4 l/h.
const std::vector<ColonnaStampata> kRiepilogo = {
    {"Co", {"", ""}, "@##", {"001", "001"}},
    {"Descrizione", {"", ""}, "", {"Villetta", "Villetta"}},
    {"potenza", {"kcal/h", "W"}, "#########", {"106154", "123457"}},
    {"prevalenza", {"m.c.a.", "kPa"}, "#####.#|####.##", {"4.4", "42.76"}},
    {"portata", {"l/h", "l/h"}, "#########", {"98765", "98765"}},
    {"schema", {"", ""}, "", {"", ""}},
};

TEST_F(CelleEdificio, PlantSummary) {
    for (const std::uint8_t s : {kTecnico, kInternazionale})
        ControllaColonne(Righe(s), kRiepilogo, s);
}

} // namespace
