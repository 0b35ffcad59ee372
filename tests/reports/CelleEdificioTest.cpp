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
        d.PotNetta = 123456789.4;
        d.PrevalenzaElettropompa = 123.456;
        d.PortataComplessiva = 987654321.2;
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

// Plant 1, its values filling the masks of their cells, so that a mask one place short shows
// stars, and no cell may cut them: 123456789.4 W x 0.85984523 = 106153731.1 kcal/h; head
// 123.456 m, / 0.101972 = 1210.685 kPa; 987654321.2 l/h.
const std::vector<ColonnaStampata> kRiepilogo = {
    {"Co", {"", ""}, "@##", {"001", "001"}},
    {"Descrizione", {"", ""}, "", {"Villetta", "Villetta"}},
    {"potenza", {"kcal/h", "W"}, "#########", {"106153731", "123456789"}},
    {"prevalenza", {"m.c.a.", "kPa"}, "#####.#|####.##", {"123.5", "1210.69"}},
    {"portata", {"l/h", "l/h"}, "#########", {"987654321", "987654321"}},
    {"schema", {"", ""}, "", {"", ""}},
};

TEST_F(CelleEdificio, PlantSummary) {
    for (const std::uint8_t s : {kTecnico, kInternazionale})
        ControllaColonne(Righe(s), kRiepilogo, s);
}

} // namespace
