// From a sibling job to a plant: each structure of the fixtures imported, its zones and rooms
// hung on the manifolds of a schematic of the shipped library, emitters and splits by the
// rules of "Copione.txt", the plant built, and its records read back after a restart.

#include "ImpiantoDaSchema.h"
#include "SchemiSpediti.h"
#include "model/DriveTvl.h"
#include "model/Impianto.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

namespace {

// The checks below repeat these rules by hand: E004 for SOGGIORNO, valve 3 for W.C., and a split
// above 1400 with 40 percent on the first branch. Change the rule and its check together.
const char* kCopione = "[Assegnamenti]\r\n"
                       "Codice,Zona,Ambiente,Potenza,Corpo,Valvola\r\n"
                       ",,SOGGIORNO,0,E004,1\r\n"
                       ",,\"W.C.\",0,E003,3\r\n"
                       "PT01,,CUCINA,0,P002,2\r\n"
                       ",,,1800,V001,4\r\n"
                       "\r\n"
                       "[Sdoppia]\r\n"
                       "Codice,Zona,Ambiente,Potenza,Percentuale\r\n"
                       ",,SOGGIORNO,1400,40\r\n";

struct Caso {
    const char* lavoro;
    // 0 builds standard manifolds with branches directly on them; the other value used, 1, builds
    // manifolds with rings.
    std::uint8_t tipoImpianto;
};

class CardoImpianto : public LavoroImpianti, public ::testing::WithParamInterface<Caso> {
protected:
    // The order matters: the base class prepares the job first, and the script must be on disk
    // before LeggiCopione reads it. A fatal failure here makes GoogleTest skip the test body.
    void SetUp() override {
        LavoroImpianti::SetUp();
        ScriviLibrerieSpedite(DriveTvl->DIR_ARCHIVI);
        platform::WriteFileAtomic(DriveTvl->DIR_UTIL + "Copione.txt", std::string(kCopione));
        ASSERT_TRUE(Edificio->LeggiCopione());
        const std::string fixture = std::string(TALVO_FIXTURES_DIR) + "/cardo/" + GetParam().lavoro;
        // The four files share the job's name and differ only in extension, so a new structure
        // needs all of them in the fixtures.
        for (const char* ext : {".CRD", ".PIA", ".APA", ".AMB"})
            platform::WriteFileAtomic(DriveTvl->DIR_LAVORI_CARDO + GetParam().lavoro + ext,
                                      platform::ReadWholeFile(fixture + ext));
        // The importer and the plant builder get no type argument in the test; it is set on the
        // job record beforehand.
        Edificio->DatiEdificio.TipoImpianto = GetParam().tipoImpianto;
    }
};

// The rooms lines directly under a line.
std::vector<std::size_t> Sotto(const OutlineAmbienti& o, std::size_t linea) {
    std::vector<std::size_t> r;
    for (std::size_t i = linea + 1; i < o.NumeroLinee() && o[i].Livello > o[linea].Livello; ++i)
        if (o[i].Padre == &o[linea]) r.push_back(i);
    return r;
}

} // namespace

TEST_P(CardoImpianto, TheImportedRoomsBecomeAPlantThatLoadsBack) {
    // Owns the room data that the expected lists point into, so it must outlive them and keep its
    // rooms until the checks are done.
    OutlineAmbienti stm;
    TC_LEGGI_CARDO lettore;
    lettore.NomeLavoro = GetParam().lavoro;
    ASSERT_TRUE(lettore.Leggi(false, stm));
    EXPECT_NE(Edificio->DatiEdificio.Committente, "");

    TC_SCHEMA s;
    ASSERT_EQ(s.Carica(1, 7, 0, {}), 0); // a new job's plant: three manifolds on two floors
    OutlineCollettori ct;
    s.RiempiOutlineCT(&ct, &stm);
    // The three expected lists and the loops over manifolds below rest on this count.
    ASSERT_EQ(s.ContaComponenti, 3);

    // What each manifold should get: the rooms hung on it, ring by ring.
    std::vector<std::vector<std::vector<const NodoAmbiente*>>> attesi(3);
    // Collects the rooms directly under a line as plain pointers, in outline order, which is the
    // order the branches are checked in.
    const auto ambienti = [&](std::size_t linea) {
        std::vector<const NodoAmbiente*> a;
        for (const std::size_t r : Sotto(stm, linea)) a.push_back(stm[r].Dati.get());
        return a;
    };
    std::vector<std::size_t> cime;
    for (std::size_t i = 0; i < stm.NumeroLinee(); ++i)
        if (stm[i].Livello == 0) cime.push_back(i);
    if (GetParam().tipoImpianto == 0) {
        // Each zone that holds rooms on a manifold of its own, as "link all" does.
        std::vector<std::size_t> zone;
        // A line counts as a zone when it is not a room itself and its first child is one. Only
        // the first child is looked at, so a floor holding apartments is passed over and its
        // apartments are taken.
        for (std::size_t i = 0; i < stm.NumeroLinee(); ++i)
            if (stm[i].Dati->Tipo != NodoAmbiente::Ambiente && !Sotto(stm, i).empty() &&
                stm[Sotto(stm, i)[0]].Dati->Tipo == NodoAmbiente::Ambiente)
                zone.push_back(i);
        // One manifold per zone: a fourth zone would index past the expected lists.
        ASSERT_LE(zone.size(), 3u);
        for (std::size_t z = 0; z < zone.size(); ++z) {
            // Manifolds are numbered from 1, the zone list from 0.
            AgganciaZona(ct, LineaC(ct, static_cast<int>(z + 1)), stm, zone[z]);
            attesi[z].push_back(ambienti(zone[z]));
        }
    } else {
        // Each floor on a manifold, each of its apartments on a ring.
        ASSERT_LE(cime.size(), 3u);
        for (std::size_t p = 0; p < cime.size(); ++p) {
            const int c = static_cast<int>(p + 1);
            const std::vector<std::size_t> figli = Sotto(stm, cime[p]);
            // A floor with rooms directly under it has no apartments to spread, so all its rooms
            // go on the manifold's first ring, the line just after the manifold's own.
            if (stm[figli[0]].Dati->Tipo == NodoAmbiente::Ambiente) {
                for (const std::size_t r : figli) AgganciaAmbiente(ct, LineaC(ct, c) + 1, r);
                attesi[p].push_back(ambienti(cime[p]));
                continue;
            }
            for (std::size_t a = 0; a < figli.size(); ++a) {
                // The manifold already has one ring, which the first apartment takes; each later
                // one adds its own. Three apartments thus add two rings.
                const std::size_t anello =
                    a == 0 ? LineaC(ct, c) + 1 : AggiungiAnello(ct, LineaC(ct, c));
                AgganciaZona(ct, anello, stm, figli[a]);
                attesi[p].push_back(ambienti(figli[a]));
            }
        }
    }
    ASSERT_EQ(s.CostruisciImpianto(&ct, &stm, false), 0);
    EXPECT_TRUE(PrendiAvvisi().empty());

    // The manifolds in schematic order, as built.
    std::vector<const ComponenteSchema*> componenti;
    // Flattens the components in node order, so that index m here is manifold m + 1 in the
    // outline. The pointers belong to the schematic s.
    for (const auto& n : s.Nodi)
        for (const auto& c : n->Componenti) componenti.push_back(c.get());
    std::vector<platform::Bytes> costruiti;
    for (std::size_t m = 0; m < 3; ++m) {
        SCOPED_TRACE("C" + std::to_string(m + 1));
        if (GetParam().tipoImpianto == 0) {
            const TC_Collettore k = Collettore_(*componenti[m]);
            // Kept as bytes for the comparison after the restart, in the same order as the
            // components.
            costruiti.push_back(k.ComponiRecord());
            // With fewer zones than manifolds, some manifolds have no list at all and are checked
            // against an empty one.
            const std::vector<const NodoAmbiente*> stanze =
                attesi[m].empty() ? std::vector<const NodoAmbiente*>{} : attesi[m][0];
            // Every room in order, a split one on two branches; the load all there.
            std::size_t d = 0;
            double totale = 0.0;
            for (const NodoAmbiente* a : stanze) {
                ASSERT_LT(d, k.Derivazioni.size());
                const bool sdoppia = a->Nome == "SOGGIORNO" && a->Potenza > 1400.0;
                // The inner loop also advances d, so a split room uses up two branches and the
                // next room starts after both.
                for (int parte = 0; parte < (sdoppia ? 2 : 1); ++parte, ++d) {
                    const DerivazioneCollettore& b = k.Derivazioni[d];
                    EXPECT_EQ(b.Descrizione, a->Nome);
                    EXPECT_EQ(b.TemperaturaAmbiente, a->Temperatura);
                    // Both halves carry the number of the first branch: with d at 2 the label is
                    // "3a", then d is 3 and parte 1, which gives 3 again and "3b". An unsplit room
                    // shows the first two characters of its short code.
                    EXPECT_EQ(b.Etichetta, sdoppia ? std::to_string(d + 1 - parte) + "ab"[parte]
                                                   : a->CodiceBreve.substr(0, 2));
                    if (a->Nome == "SOGGIORNO") {
                        EXPECT_EQ(b.CodiceCorpo, "E004");
                    }
                    if (a->Nome == "W.C.") {
                        EXPECT_EQ(b.Valvola, 3);
                    }
                    totale += b.Potenza;
                }
                if (sdoppia) {
                    // By now d has moved past both halves, so d - 2 is the first. A load of 2000
                    // puts 800 there, and the total below leaves 1200 for the second.
                    EXPECT_EQ(k.Derivazioni[d - 2].Potenza, a->Potenza * 40 / 100);
                }
            }
            // A manifold with no rooms still has one branch.
            EXPECT_EQ(k.Derivazioni.size(), std::max<std::size_t>(d, 1));
            double carico = 0.0;
            for (const NodoAmbiente* a : stanze) carico += a->Potenza;
            // Adding up two halves can round differently from the whole load, so this comparison
            // allows a few units in the last place.
            EXPECT_DOUBLE_EQ(totale, carico);
        } else {
            const TC_ColAnello k = ColAnello_(*componenti[m]);
            costruiti.push_back(k.ComponiRecord());
            ASSERT_EQ(k.Anelli.size(), std::max<std::size_t>(attesi[m].size(), 1));
            for (std::size_t a = 0; a < attesi[m].size(); ++a) {
                // Rooms on rings are not split: each keeps one branch with its full load, even a
                // SOGGIORNO above 1400.
                ASSERT_EQ(k.Derivazioni[a].size(), attesi[m][a].size());
                for (std::size_t d = 0; d < attesi[m][a].size(); ++d) {
                    EXPECT_EQ(k.Derivazioni[a][d].Descrizione, attesi[m][a][d]->Nome);
                    EXPECT_EQ(k.Derivazioni[a][d].Potenza, attesi[m][a][d]->Potenza);
                }
            }
        }
    }

    // After a restart the job opens on the plant, and every record reads back the same.
    const std::vector<std::uint8_t> schema = s.ComponiStream();
    Riavvia();
    Nomina("IMPIANTI");
    Edificio->AssegnaFile();
    ASSERT_TRUE(Edificio->Carica(1));
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
    EXPECT_EQ(Schema->ComponiStream(), schema);
    std::size_t m = 0;
    for (const auto& n : Schema->Nodi)
        for (const auto& c : n->Componenti) {
            // Loads one record at a time into the shared Collettore or ColAnello, so each must be
            // compared before the next load.
            Edificio->CaricaCollettore(c->RecordCollettore);
            // GoogleTest evaluates each argument once, so m++ moves on by exactly one record per
            // component. The nodes must come back in the order they were built in.
            EXPECT_EQ(GetParam().tipoImpianto == 0 ? Collettore->ComponiRecord()
                                                   : ColAnello->ComponiRecord(),
                      costruiti[m++]);
        }
    for (const auto& n : Schema->Nodi)
        for (const auto& r : n->Rami) {
            // RecordTronco says which record to load and Numero is what it should contain, so a
            // branch pointing at another's record fails here.
            Edificio->CaricaTronco(r->RecordTronco);
            EXPECT_EQ(Tronchi->RecTronco.NumeroTronco, r->Numero);
        }
    EXPECT_TRUE(PrendiAvvisi().empty());
}

INSTANTIATE_TEST_SUITE_P(Strutture, CardoImpianto,
                         ::testing::Values(Caso{"VILLA", 0}, Caso{"NEGOZI", 0},
                                           Caso{"MONOLOCALE", 0}, Caso{"VILLA", 1},
                                           Caso{"NEGOZI", 1}, Caso{"MONOLOCALE", 1}),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             // GoogleTest needs unique test names made of letters, digits and
                             // underscores; the suffix separates the two runs of one structure, as
                             // in VILLA_BiTubo and VILLA_Anelli.
                             return std::string(i.param.lavoro) +
                                    (i.param.tipoImpianto == 0 ? "_BiTubo" : "_Anelli");
                         });
