// "Cancella impianto n°..." on every plant of jobs of two to four plants, whichever plant was
// open: the plants that stay, in their new order, and the plant shown afterwards.
//
// Plant i of a case is built on library schematic 6 + i and labelled by a letter; a plant is
// recognised by where its schematic lies in the job's schematic file. The current item is
// ImpiantoCorrente, or -1 when the working window's schematic, the plant record in memory or
// the frame's caption belongs to another plant.

#include "Banco.h"

#include "ListeCorrenti.h"
#include "model/DriveTvl.h"
#include "model/Impianto.h"
#include "ui/DlgSeletImpianto.h"

#include <QListWidget>
#include <QPushButton>

#include <cstdio>
#include <map>

namespace {

// Where plant n's schematic lies in the job's schematic file; -2 when it cannot be read.
std::int32_t PosizioneSchema(std::uint16_t n) {
    const std::uint16_t corrente = ImpiantoCorrente;
    TC_IMPIANTO impianto;
    impianto.AssegnaFile(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
    const bool letto = impianto.Carica(n) == 0;
    ImpiantoCorrente = corrente;
    return letto ? impianto.DatiImpianto.PosizioneSCI : -2;
}

struct Impianti {
    std::unique_ptr<Banco> b;
    std::map<std::int32_t, std::string> etichette; // by schematic position

    AdattatoreLista<int> Adattatore() {
        AdattatoreLista<int> l;
        l.prepara = [this](const std::vector<std::string>& voci, int corrente) {
            b.reset();
            b = std::make_unique<Banco>();
            b->AvviaFinoAlLavoro();
            for (std::size_t i = 1; i < voci.size(); ++i) {
                TC_SCHEMA s;
                ASSERT_EQ(s.Carica(1, static_cast<int>(7 + i), 0, ""), 0);
                ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
            }
            Edificio->DatiEdificio.ContaImpianti = Impianto->NumeroImpianti();
            etichette.clear();
            for (std::size_t i = 0; i < voci.size(); ++i)
                etichette[PosizioneSchema(static_cast<std::uint16_t>(i + 1))] = voci[i];
            ASSERT_TRUE(Edificio->ApriImpianto(static_cast<std::uint16_t>(corrente)));
            b->F().ImpostaVociImpianti();
        };
        l.esegui = [this](int n) {
            b->dialoghi.Expect<TDlgSeletImpianto>([n](TDlgSeletImpianto& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Seleziona l'impianto da cancellare"));
                auto* item = d.OvcVirtualListbox1->item(n - 1);
                ASSERT_NE(item, nullptr);
                QTest::mouseClick(d.OvcVirtualListbox1->viewport(), Qt::LeftButton, {},
                                  d.OvcVirtualListbox1->visualItemRect(item).center());
                d.btnOK->click();
            });
            b->F().Cancellaimpianton1->trigger();
            EXPECT_EQ(b->dialoghi.Pending(), 0u);
        };
        l.voci = [this] {
            std::vector<std::string> v;
            for (std::uint16_t n = 1; n <= Edificio->DatiEdificio.ContaImpianti; ++n) {
                const auto e = etichette.find(PosizioneSchema(n));
                v.push_back(e == etichette.end() ? "?" : e->second);
            }
            if (Impianto->NumeroImpianti() != Edificio->DatiEdificio.ContaImpianti)
                v.push_back("#");
            return Unisci(v);
        };
        l.corrente = [] {
            const std::uint16_t n = ImpiantoCorrente;
            const std::int32_t posizione = PosizioneSchema(n);
            if (Impianto->DatiImpianto.PosizioneSCI != posizione) return -1;
            TC_IMPIANTO letto;
            letto.AssegnaFile(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
            letto.LeggiRecord(Schema->Intestazione.RecordImpianto);
            if (letto.DatiImpianto.PosizioneSCI != posizione) return -1;
            return static_cast<int>(n);
        };
        l.nome = [](int n) { return "delete plant " + std::to_string(n); };
        return l;
    }
};

} // namespace

TEST(ListeImpianti, PlantOneIsShownAfterEveryDeletion) {
    Impianti i;
    ControllaListe(i.Adattatore(), std::vector<CasoLista<int>>{
                                       {"A B", 1, 1, "B", 1},
                                       {"A B", 2, 1, "B", 1},
                                       {"A B", 1, 2, "A", 1},
                                       {"A B", 2, 2, "A", 1},
                                       {"A B C", 1, 1, "B C", 1},
                                       {"A B C", 3, 1, "B C", 1},
                                       {"A B C", 1, 2, "A C", 1},
                                       {"A B C", 2, 2, "A C", 1},
                                       {"A B C", 3, 2, "A C", 1},
                                       {"A B C", 2, 3, "A B", 1},
                                       {"A B C", 3, 3, "A B", 1},
                                       {"A B C D", 4, 2, "A C D", 1},
                                       {"A B C D", 2, 3, "A B D", 1},
                                   });
}

TEST(ListeImpianti, TheCaptionNamesTheShownPlant) {
    Impianti i;
    ControllaListe(i.Adattatore(), std::vector<CasoLista<int>>{{"A B C", 3, 1, "B C", 1}});
    EXPECT_EQ(i.b->F().Caption(), "[<senza nome> - 001] TALVO-5");
    ControllaListe(i.Adattatore(), std::vector<CasoLista<int>>{{"A B", 2, 1, "B", 1}});
    EXPECT_EQ(i.b->F().Caption(), "[<senza nome>] TALVO-5");
}
