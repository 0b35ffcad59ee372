// Every printed cell of the building report's plant summary in both unit systems, from one
// hand-worked plant.
//
// Display factors: TECNICO kcal/h = W x 0.85984523, heads in m as stored; INTERNAZIONALE W as
// stored, head kPa = m / 0.101972.
#include "CelleStampate.h"
#include "PostiEstremi.h"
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
        Impianti(kRecordMisurati);
        Valori(0);
    }

    // Plant k + 1 (record k, as the plants were written) holds the wide values of the
    // hand-worked row, the others small ones.
    static void Valori(std::size_t largo) {
        for (std::uint16_t i = 1; i <= kRecordMisurati; ++i) {
            Impianto->Carica(i);
            DatiImpianto& d = Impianto->DatiImpianto;
            const bool grande = i == largo + 1;
            d.DescrizioneImpianto = grande ? "Villetta" : "Box";
            d.PotNetta = grande ? 123456789.4 : 1000;
            d.PrevalenzaElettropompa = grande ? 123.456 : 1;
            d.PortataComplessiva = grande ? 987654321.2 : 100;
            Impianto->ScriviRecord(i - 1);
        }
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

// The value columns are sized from every plant: the wide plant first, in the middle or last
// prints its values whole under their titles.
TEST_F(CelleEdificio, PlantSummarySizedFromEveryPlant) {
    for (const PostoEstremo& posto : kPostiEstremi) {
        SCOPED_TRACE(posto.nome);
        Valori(posto.indice);
        const std::string co = "00" + std::to_string(posto.indice + 1);
        const std::vector<ColonnaStampata> riga =
            ConRiga(kRiepilogo, {co, "Villetta", "106153731", "123.5", "987654321", ""},
                    {co, "Villetta", "123456789", "1210.69", "987654321", ""});
        for (const std::uint8_t s : {kTecnico, kInternazionale})
            ControllaColonne(Righe(s), riga, s);
    }
}

} // namespace
