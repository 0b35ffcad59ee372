// Every schematic the gallery offers, built as a new job of either plant type, calculates with
// the shipped data once the rooms are entered as the README and the help say: a second branch
// on every two-pipe manifold, a second ring on every ring manifold, and their powers.

#include "Banco.h"

#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/Configurazioni.h"
#include "model/Impianto.h"

#include <QWidget>

#include <string>

namespace {

// The rooms entered on every manifold of the plant just built, either way the help gives:
// a second branch (two-pipe) or ring (rings) with the powers, or the one branch or ring with
// its power on type G, which the manifold type dialog gives no node valves (on two-pipe
// manifolds with the plant's automatic balancing off, which would give them balancing
// valves). False when a manifold refused them.
bool StanzeInserite(bool anelli, bool tipoG) {
    for (const auto& n : Schema->Nodi)
        for (const auto& c : n->Componenti) {
            const std::int32_t k = c->RecordCollettore;
            if (anelli) {
                TC_ColAnello col;
                col.AssegnaFile();
                col.CaricaCollettore(k);
                if (tipoG) {
                    col.DatiColAnello.TipoCollettore = 'G';
                    col.DatiColAnello.ValvolaNodo = 0;
                } else if (col.AggiungiAnello() != 0) {
                    return false;
                } else {
                    col.Derivazioni.at(1).at(0).Potenza = 800;
                }
                col.Derivazioni.at(0).at(0).Potenza = 1200;
                col.SalvaCollettore(k);
            } else {
                TC_Collettore col;
                col.AssegnaFile();
                col.Leggi(k);
                if (tipoG) {
                    col.DatiCollettore.TipoCollettore = 'G';
                    col.DatiCollettore.ValvolaNodo = 0;
                } else if (col.AggiungiDerivazione() != 0) {
                    return false;
                } else {
                    col.Derivazioni.at(1).Potenza = 800;
                }
                col.Derivazioni.at(0).Potenza = 1200;
                col.Scrivi(k);
            }
        }
    return true;
}

// The first manifold the recalculation left in error, as "C<number> E <code>".
std::string ErroriCollettori(bool anelli) {
    std::string errori;
    for (const auto& n : Schema->Nodi)
        for (const auto& c : n->Componenti) {
            std::int16_t codice = 0;
            if (anelli) {
                TC_ColAnello col;
                col.AssegnaFile();
                col.CaricaCollettore(c->RecordCollettore);
                codice = col.DatiColAnello.CodiceErrore;
            } else {
                TC_Collettore col;
                col.AssegnaFile();
                col.Leggi(c->RecordCollettore);
                codice = col.DatiCollettore.CodiceErrore;
            }
            if (codice != 0)
                errori += " C" + std::to_string(c->Numero) + " E " + std::to_string(codice);
        }
    return errori;
}

} // namespace

TEST(GalleriaCalcolo, EveryGallerySchematicCalculatesOnceTheRoomsAreEntered) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    for (const bool anelli : {false, true})
        for (const bool tipoG : {false, true})
            for (int n = 1; n <= 30; ++n) {
                const std::string caso = std::string(anelli ? "monotubo" : "talvo") +
                                         (tipoG ? ", type G" : ", two") + ", schematic " +
                                         std::to_string(n);
                SCOPED_TRACE(caso);
                // The gallery's plant type and picked schematic, as its OK builds them.
                Configurazioni->Dati.TipoImpianto = anelli ? 1 : 0;
                b.F().CreaProgetto(n, {},
                                   "G" + std::to_string(anelli) + std::to_string(tipoG) + "_" +
                                       std::to_string(n),
                                   0);
                b.F().Aggiorna();
                ASSERT_EQ(Edificio->DatiEdificio.TipoImpianto, anelli ? 1 : 0);
                ASSERT_TRUE(StanzeInserite(anelli, tipoG));
                if (tipoG && !anelli) {
                    Impianto->DatiImpianto.Bilanciamento = 0;
                    Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
                }
                e.Ricalcolatutto1->trigger();
                EXPECT_EQ(ErroriCollettori(anelli), "");
                EXPECT_EQ(Impianto->DatiImpianto.CodiceErrore, 0);
                EXPECT_FALSE(e.panErrore->isVisibleTo(e.nbk2));
                EXPECT_GT(Impianto->DatiImpianto.PortataComplessiva, 0.0);
            }
}
