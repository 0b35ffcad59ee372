// The commands on the plants of the open job: a new plant from the gallery, copy, open and
// delete a plant, the export that leaves the current plant as it was, the manifold index dump,
// the plant items that follow the job's plant count, every plant deleted from jobs of two
// to four plants with the plant shown afterwards and the bill each plant keeps, and a bill
// open in its editor while its plant moves.

#include "Banco.h"
#include "EditorProva.h"
#include "ListeCorrenti.h"

#include "materials/Distinta.h"
#include "materials/forms/FormDistinta.h"
#include "model/DriveTvl.h"
#include "model/Impianto.h"
#include "model/SchemaBase.h"
#include "ui/DlgApriFile.h"
#include "ui/DlgSeletImpianto.h"
#include "ui/GalleriaSchemiDlg.h"
#include "ui/SalvaDlg.h"

#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

#include <map>
#include <memory>

using platform::MessageAnswer;

namespace {

// Whether the three plant items are enabled, each as expected.
void VociImpianti(Banco& b, bool attive) {
    EXPECT_EQ(b.F().Apriimpianton1->isEnabled(), attive);
    EXPECT_EQ(b.F().Cancellaimpianton1->isEnabled(), attive);
    EXPECT_EQ(b.E().btnAprimImpianto->isEnabled(), attive);
}

// The start job with plants 2 and 3 built on schematics 8 and 9; plant 1 current.
void TreImpianti(Banco& b) {
    b.AvviaFinoAlLavoro();
    for (int n : {8, 9}) {
        TC_SCHEMA s;
        ASSERT_EQ(s.Carica(1, n, 0, ""), 0);
        ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
    }
    Edificio->DatiEdificio.ContaImpianti = Impianto->NumeroImpianti();
    ASSERT_EQ(Edificio->DatiEdificio.ContaImpianti, 3);
    ASSERT_TRUE(Edificio->ApriImpianto(1));
    b.F().ImpostaVociImpianti();
}

// Where plant n's schematic lies in the job's schematic file: the plant's identity.
std::int32_t PosizioneSchema(std::uint16_t n) {
    const std::uint16_t corrente = ImpiantoCorrente;
    TC_IMPIANTO impianto;
    impianto.AssegnaFile(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
    const bool letto = impianto.Carica(n) == 0;
    ImpiantoCorrente = corrente;
    return letto ? impianto.DatiImpianto.PosizioneSCI : -2;
}

std::size_t NodiLibreria(int numero) {
    TC_SCHEMA_BASE s;
    EXPECT_EQ(s.Carica(1, numero, 0, ""), 0);
    return s.Nodi.size();
}

// The chooser's row clicked, then OK.
void ScegliImpianto(Banco& b, const char* titolo, int riga) {
    b.dialoghi.Expect<TDlgSeletImpianto>([titolo, riga](TDlgSeletImpianto& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(titolo));
        auto* item = d.OvcVirtualListbox1->item(riga);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(d.OvcVirtualListbox1->viewport(), Qt::LeftButton, {},
                          d.OvcVirtualListbox1->visualItemRect(item).center());
        d.btnOK->click();
    });
}

// A bill of one row whose description is the text given, as plant n's bill of the open job.
void ScriviDistinta(std::uint16_t n, const std::string& testo) {
    T_DISTINTA d(n, false);
    RecRigaDistinta riga = d.NuovaRiga();
    riga.Descrizione = testo;
    d.Righe = {riga};
    d.Salva();
}

// The descriptions of plant n's bill rows, joined by blanks; "-" when it has no bill file.
std::string LeggiDistinta(std::uint16_t n) {
    T_DISTINTA d(n, false);
    if (!platform::FileExists(d.File())) return "-";
    d.Carica();
    std::vector<std::string> righe;
    for (const RecRigaDistinta& r : d.Righe) righe.push_back(r.Descrizione);
    return Unisci(righe);
}

// "Cancella impianto n°..." on every plant of jobs of two to four plants, whichever plant was
// open: the plants that stay, in their new order, and the plant shown afterwards. Plant i is
// built on library schematic 6 + i and labelled by a letter, recognised by where its
// schematic lies in the job's schematic file; it has a bill holding its letter, and a plant
// that opens another bill, or none, shows it after a slash ("C/b"). The current item is
// ImpiantoCorrente, or -1 when the working window's schematic or the plant record in memory
// belongs to another plant.
struct TabellaImpianti {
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
            for (std::size_t i = 0; i < voci.size(); ++i) {
                etichette[PosizioneSchema(static_cast<std::uint16_t>(i + 1))] = voci[i];
                ScriviDistinta(static_cast<std::uint16_t>(i + 1), voci[i]);
            }
            ASSERT_TRUE(Edificio->ApriImpianto(static_cast<std::uint16_t>(corrente)));
            b->F().ImpostaVociImpianti();
        };
        l.esegui = [this](int n) {
            ScegliImpianto(*b, "Seleziona l'impianto da cancellare", n - 1);
            b->F().Cancellaimpianton1->trigger();
            EXPECT_EQ(b->dialoghi.Pending(), 0u);
        };
        l.voci = [this] {
            std::vector<std::string> v;
            for (std::uint16_t n = 1; n <= Edificio->DatiEdificio.ContaImpianti; ++n) {
                const auto e = etichette.find(PosizioneSchema(n));
                std::string voce = e == etichette.end() ? "?" : e->second;
                if (const std::string d = LeggiDistinta(n); d != voce) voce += "/" + d;
                v.push_back(voce);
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

TEST(Impianti, NewPlantFromTheGalleryBuildsThePickedSchematic) {
    Banco b;
    b.AvviaFinoAlLavoro();
    VociImpianti(b, false);
    ASSERT_TRUE(b.F().Nuovoimpianto1->isEnabled());
    b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) {
        // The plant type is the job's; the schematic editor is offered.
        EXPECT_TRUE(d.lbTipoImp->isVisibleTo(&d));
        EXPECT_EQ(d.lbTipoImp->text(), "TALVO");
        EXPECT_FALSE(d.radTalvo->isVisibleTo(&d));
        EXPECT_TRUE(d.btnCostruisci->isEnabled());
        d.TabSet->setCurrentIndex(2);
        QTest::mouseClick(d.PaintBox[3], Qt::LeftButton);
        d.btnOK->click();
    });
    b.F().Nuovoimpianto1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
    EXPECT_EQ(Impianto->NumeroImpianti(), 2);
    EXPECT_EQ(ImpiantoCorrente, 2);
    EXPECT_EQ(Schema->Nodi.size(), NodiLibreria(15));
    EXPECT_NE(PosizioneSchema(2), PosizioneSchema(1));
    EXPECT_EQ(b.F().Caption(), "[<senza nome> - 002] TALVO-5");
    VociImpianti(b, true);

    // Cancelled: nothing more.
    b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) { d.btnCancel->click(); });
    b.F().Nuovoimpianto1->trigger();
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
    EXPECT_EQ(ImpiantoCorrente, 2);
}

TEST(Impianti, NewPlantBuiltInTheSchematicEditor) {
    Banco b;
    b.AvviaFinoAlLavoro();
    b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) {
        d.TabSet->setCurrentIndex(2);
        QTest::mouseClick(d.PaintBox[3], Qt::LeftButton);
        d.btnCostruisci->click();
    });
    b.F().Nuovoimpianto1->trigger();
    QApplication::processEvents();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    TFormImpianto* e = Editor(b);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(b.F().EditorSchemaAperto);
    // The editor holds the picked library schematic; the job gets its plant at "Genera".
    EXPECT_EQ(e->SchemaImp->Nodi.size(), NodiLibreria(15));
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
}

TEST(Impianti, CopyOfAOnePlantJobNeedsNoChooser) {
    Banco b;
    b.AvviaFinoAlLavoro();
    const std::size_t nodi = Schema->Nodi.size();
    // No dialog is scripted: one would fail the test.
    b.F().Nuovoimpiantocopiato1->trigger();
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
    EXPECT_EQ(ImpiantoCorrente, 2);
    EXPECT_EQ(Schema->Nodi.size(), nodi);
    VociImpianti(b, true);

    // With two plants the chooser asks the source and the destination.
    b.dialoghi.Expect<TDlgSeletImpianto>([](TDlgSeletImpianto& d) {
        EXPECT_EQ(d.windowTitle(), "Seleziona l'impianto da copiare");
        EXPECT_TRUE(d.radDestCopia->isVisibleTo(&d));
        d.OvcVirtualListbox1->setCurrentRow(0);
        d.radNuovo->click();
        d.btnOK->click();
    });
    b.F().Nuovoimpiantocopiato1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 3);
    EXPECT_EQ(ImpiantoCorrente, 3);

    // Cancelled: nothing copied.
    b.dialoghi.Expect<TDlgSeletImpianto>([](TDlgSeletImpianto& d) { d.btnCancel->click(); });
    b.F().Nuovoimpiantocopiato1->trigger();
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 3);
}

TEST(Impianti, DeletingPlantTwoOfThreeRenumbersAndShowsPlantOne) {
    Banco b;
    TreImpianti(b);
    VociImpianti(b, true);
    const std::int32_t terzo = PosizioneSchema(3);
    const std::int32_t primo = PosizioneSchema(1);

    b.dialoghi.Expect<TDlgSeletImpianto>([](TDlgSeletImpianto& d) { d.btnCancel->click(); });
    b.F().Cancellaimpianton1->trigger();
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 3);

    ScegliImpianto(b, "Seleziona l'impianto da cancellare", 1);
    b.F().Cancellaimpianton1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
    EXPECT_EQ(ImpiantoCorrente, 1);
    EXPECT_EQ(PosizioneSchema(1), primo);
    EXPECT_EQ(PosizioneSchema(2), terzo);
    EXPECT_EQ(Schema->Nodi.size(), NodiLibreria(7));
    VociImpianti(b, true);

    // Down to one plant the items close.
    ScegliImpianto(b, "Seleziona l'impianto da cancellare", 1);
    b.F().Cancellaimpianton1->trigger();
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
    VociImpianti(b, false);
    EXPECT_EQ(b.F().Caption(), "[<senza nome>] TALVO-5");
    // The only plant is never deleted: no chooser.
    b.F().Cancellaimpianton1Click();
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
}

// The bill editor open on a plant that moves leaves first, its changed rows saved under the
// number they were read from, so that they move with the plant: a deletion takes the bill of
// plant 3 to plant 2, and a copy over the current plant takes that plant's bill away.
TEST(Impianti, AnOpenBillIsSavedBeforeItsPlantMoves) {
    Banco b;
    TreImpianti(b);
    for (std::uint16_t n = 1; n <= 3; ++n) ScriviDistinta(n, std::string(1, 'a' + (n - 1)));
    const auto modifica = [&b](std::uint16_t n) {
        b.F().ApriDistinta(n, 0);
        auto* d = qobject_cast<TFormDistinta*>(b.F().FormDistinta.data());
        ASSERT_NE(d, nullptr);
        d->AccodaRiga1->trigger();
        d->Distinta()->Righe.back().Descrizione = "nuova";
    };

    modifica(3);
    ScegliImpianto(b, "Seleziona l'impianto da cancellare", 1);
    b.messaggi.Expect("Vuoi salvare le modifiche?", MessageAnswer::Yes);
    b.F().Cancellaimpianton1->trigger();
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    EXPECT_FALSE(b.F().DistintaAperta);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
    EXPECT_EQ(LeggiDistinta(1), "a");
    EXPECT_EQ(LeggiDistinta(2), "c nuova");
    EXPECT_EQ(LeggiDistinta(3), "-");

    // Plant 2 current, its bill open and changed, plant 1 copied over it.
    ScegliImpianto(b, "Seleziona l'impianto da aprire", 1);
    b.F().Apriimpianton1->trigger();
    ASSERT_EQ(ImpiantoCorrente, 2);
    modifica(2);
    b.dialoghi.Expect<TDlgSeletImpianto>([](TDlgSeletImpianto& d) {
        d.OvcVirtualListbox1->setCurrentRow(0);
        d.radCorrente->click();
        d.btnOK->click();
    });
    b.messaggi.Expect("Vuoi salvare le modifiche?", MessageAnswer::Yes);
    b.F().Nuovoimpiantocopiato1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    EXPECT_FALSE(b.F().DistintaAperta);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
    EXPECT_EQ(LeggiDistinta(1), "a");
    EXPECT_EQ(LeggiDistinta(2), "-");
}

TEST(Impianti, OpenPlantFromTheMenuAndTheWorkingWindowButton) {
    Banco b;
    TreImpianti(b);
    ScegliImpianto(b, "Seleziona l'impianto da aprire", 2);
    b.E().btnAprimImpianto->click();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(ImpiantoCorrente, 3);
    EXPECT_EQ(Schema->Nodi.size(), NodiLibreria(9));
    EXPECT_EQ(b.F().Caption(), "[<senza nome> - 003] TALVO-5");

    ScegliImpianto(b, "Seleziona l'impianto da aprire", 1);
    b.F().Apriimpianton1->trigger();
    EXPECT_EQ(ImpiantoCorrente, 2);

    b.dialoghi.Expect<TDlgSeletImpianto>([](TDlgSeletImpianto& d) { d.btnCancel->click(); });
    b.F().Apriimpianton1->trigger();
    EXPECT_EQ(ImpiantoCorrente, 2);
    EXPECT_EQ(Schema->Nodi.size(), NodiLibreria(8));
}

TEST(Impianti, ExportLeavesTheCurrentPlantCurrent) {
    Banco b;
    TreImpianti(b);
    ScegliImpianto(b, "Seleziona l'impianto da aprire", 1);
    b.F().Apriimpianton1->trigger();
    ASSERT_EQ(ImpiantoCorrente, 2);
    const std::string domanda = "CREAZIONE di un file testo LAVORI\\" + Edificio->NomeProgetto +
                                ".EXP\rcontenente i dati di tutti i collettori:\ri dati "
                                "tabellari sono separati dal tab chr(9).";
    b.messaggi.Expect(domanda, MessageAnswer::Ok);
    b.F().Esporta1->trigger();
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    EXPECT_TRUE(platform::FileExists(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto + ".exp"));
    EXPECT_EQ(ImpiantoCorrente, 2);
    EXPECT_EQ(Schema->Nodi.size(), NodiLibreria(8));
}

TEST(Impianti, IndexDumpOnlyWithTheSettingAndStandardManifolds) {
    struct Case {
        const char* name;
        const char* varie;
        std::uint8_t tipoImpianto;
        bool visibile;
        bool scritto;
    };
    const Case cases[] = {
        {"setting off", "Flash=0", 0, false, false},
        {"standard manifolds", "Flash=0\r\nCtrlIndici=1", 0, true, true},
        {"ring manifolds", "Flash=0\r\nCtrlIndici=1", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b(c.varie);
        b.AvviaFinoAlLavoro();
        EXPECT_EQ(b.F().ControllaIndici1->isVisible(), c.visibile);
        if (!c.visibile) continue;
        ASSERT_TRUE(b.F().ControllaIndici1->isEnabled());
        Edificio->DatiEdificio.TipoImpianto = c.tipoImpianto;
        b.F().ControllaIndici1->trigger();
        EXPECT_EQ(platform::FileExists(DriveTvl->DIR_TEMP + "DbgCollett.txt"), c.scritto);
    }
}

TEST(Impianti, PlantItemsFollowTheJobOnNewAndOpen) {
    Banco b;
    b.AvviaFinoAlLavoro();
    b.F().Nuovoimpiantocopiato1->trigger();
    ASSERT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
    b.dialoghi.Expect<TSalvaDlg>([](TSalvaDlg& d) {
        d.EditNuovo->setText(QStringLiteral("DUE"));
        d.btnOK->click();
    });
    b.F().Salva1->trigger();
    ASSERT_EQ(Edificio->NomeProgetto, "DUE");

    b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) { d.btnOK->click(); });
    b.F().Nuovo1->trigger();
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
    VociImpianti(b, false);

    b.dialoghi.Expect<TDlgApriFile>([&b](TDlgApriFile& d) {
        const QString file = QString::fromStdString(b.Lavori("DUE.TVL"));
        for (int i = 0; i < 250 && !d.Modello->index(file).isValid(); ++i) QTest::qWait(20);
        d.StShellListView1->setCurrentIndex(d.Modello->index(file));
        d.OKBtn->click();
    });
    b.F().Apri1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(Edificio->NomeProgetto, "DUE");
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
    VociImpianti(b, true);
}

TEST(ListeImpianti, PlantOneIsShownAfterEveryDeletion) {
    TabellaImpianti i;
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
    TabellaImpianti i;
    ControllaListe(i.Adattatore(), std::vector<CasoLista<int>>{{"A B C", 3, 1, "B C", 1}});
    EXPECT_EQ(i.b->F().Caption(), "[<senza nome> - 001] TALVO-5");
    ControllaListe(i.Adattatore(), std::vector<CasoLista<int>>{{"A B", 2, 1, "B", 1}});
    EXPECT_EQ(i.b->F().Caption(), "[<senza nome>] TALVO-5");
}
