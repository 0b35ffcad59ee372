// The paths from a sibling program's job to the plants of a job, driven through the menus and
// the real dialogs: the open dialog in its sibling-job modes, the gallery's build button, the
// schematic editor with both outlines and "aggancia tutto", the batch with its rule file, the
// new plant from a sibling job, the start menu's third link, "<-- Cardo", and the cancels.

#include "EditorProva.h"

#include "model/Collettore.h"
#include "model/DriveTvl.h"
#include "model/Impianto.h"
#include "ui/DlgApriFile.h"
#include "ui/FormDlgPartenza.h"
#include "ui/GalleriaSchemiDlg.h"
#include "ui/SalvaDlg.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>
#include <set>

using platform::MessageAnswer;

namespace {

constexpr const char* kTurbo = "Flash=0\r\n[Schema]\r\nLeggiCardoTurbo=1";

// tests/fixtures/cardo copied into the sibling-job directory of the working tree.
void CopiaCommesse(Banco& b) {
    const std::string cartella = b.albero / "Cardo/";
    std::filesystem::create_directories(cartella);
    for (const auto& f :
         std::filesystem::directory_iterator(std::string(TALVO_FIXTURES_DIR) + "/cardo"))
        std::filesystem::copy_file(f.path(), cartella + f.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
}

QString Cardo(Banco& b) {
    return QDir(QString::fromStdString(b.albero / "Cardo")).absolutePath();
}

// The open dialog, in sibling mode from the start or switched to it by "<-- Cardo": the
// sibling job picked in the list and confirmed, or the dialog cancelled (empty name).
void ScegliCommessa(Banco& b, const char* commessa, bool conCardo = false) {
    b.dialoghi.Expect<TDlgApriFile>([&b, commessa, conCardo](TDlgApriFile& d) {
        if (conCardo) {
            ASSERT_EQ(d.Modo, 0);
            ASSERT_TRUE(d.btnCardo->isVisibleTo(&d));
            d.btnCardo->click();
        }
        ASSERT_EQ(d.Modo, 1);
        EXPECT_EQ(d.windowTitle(), "Lettura dati da CARDO");
        if (!*commessa) {
            d.CancelBtn->click();
            return;
        }
        for (int i = 0; i < 250 && d.Modello->rowCount(d.StShellListView1->rootIndex()) < 3; ++i)
            QTest::qWait(20);
        ASSERT_EQ(d.Modello->rowCount(d.StShellListView1->rootIndex()), 3);
        d.StShellListView1->setCurrentIndex(
            d.Modello->index(Cardo(b) + "/" + QString::fromUtf8(commessa) + ".CRD"));
        EXPECT_EQ(d.nbk->currentWidget(), d.PaginaCardo);
        d.OKBtn->click();
        EXPECT_FALSE(d.isVisible());
    });
}

// The gallery in its sibling-job mode: "&Costruisci" (the automatic reading accepted when the
// setting offers it), or Cancel.
void Costruisci(Banco& b, bool annulla = false) {
    b.dialoghi.Expect<TGalleriaSchemiDlg>([annulla](TGalleriaSchemiDlg& d) {
        EXPECT_FALSE(d.btnOK->isVisibleTo(&d));
        if (annulla) {
            d.btnCancel->click();
            return;
        }
        d.btnCostruisci->click();
    });
    if (!annulla && DriveTvl->LeggiCardoTurbo)
        b.messaggi.Expect("Vuoi attivare la lettura automatica?", MessageAnswer::Yes);
}

// The rule file's memo confirmed as written.
void MemoConfermato(Banco& b) {
    b.dialoghi.Expect([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "OvcMemoDialog1");
        auto* memo = d.findChild<QPlainTextEdit*>();
        ASSERT_NE(memo, nullptr);
        EXPECT_TRUE(memo->toPlainText().startsWith("[Files]\n3\nMONOLOCALE\nNEGOZI\nVILLA\n"));
        QStringList bottoni;
        for (const QPushButton* p : d.findChildren<QPushButton*>()) bottoni << p->text();
        bottoni.sort();
        EXPECT_EQ(bottoni, QStringList({"Annulla", "OK"}));
        d.accept();
    });
}

std::string Descrizione(std::uint16_t n) {
    const std::uint16_t corrente = ImpiantoCorrente;
    TC_IMPIANTO i;
    i.AssegnaFileProgetto();
    EXPECT_EQ(i.Carica(n), 0);
    ImpiantoCorrente = corrente;
    return i.DatiImpianto.DescrizioneImpianto;
}

// The names of the rooms of the editor's sibling-job outline.
std::multiset<std::string> Ambienti(const TFormImpianto& e) {
    std::multiset<std::string> nomi;
    for (std::size_t i = 0; i < e.DatiCRD.NumeroLinee(); ++i)
        if (e.DatiCRD[i].Dati && e.DatiCRD[i].Dati->Tipo == NodoAmbiente::Ambiente)
            nomi.insert(e.DatiCRD[i].Dati->Nome);
    return nomi;
}

// The branch descriptions of every manifold of the working schematic, as stored.
std::multiset<std::string> Derivazioni() {
    std::multiset<std::string> nomi;
    for (const auto& n : Schema->Nodi)
        for (const auto& c : n->Componenti) {
            TC_Collettore k;
            k.AssegnaFile();
            k.Leggi(c->RecordCollettore);
            for (const DerivazioneCollettore& d : k.Derivazioni) nomi.insert(d.Descrizione);
        }
    return nomi;
}

void VociImpianti(Banco& b, bool attive) {
    EXPECT_EQ(b.F().Apriimpianton1->isEnabled(), attive);
    EXPECT_EQ(b.F().Cancellaimpianton1->isEnabled(), attive);
    EXPECT_EQ(b.E().btnAprimImpianto->isEnabled(), attive);
}

// The editor open on a sibling job, with both outlines filled and shown: link all, then
// "Genera". Returns the rooms the outline held.
std::multiset<std::string> AgganciaEGenera(Banco& b) {
    QApplication::processEvents();
    TFormImpianto* e = Editor(b);
    if (!e) {
        ADD_FAILURE() << "editor not open";
        return {};
    }
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->ModoAmbienti, 1);
    EXPECT_GT(e->OutLineCT->model()->rowCount(), 0);
    EXPECT_GT(e->OutLineCRD->model()->rowCount(), 0);
    EXPECT_TRUE(e->OutLineCRD->isVisible());
    const std::multiset<std::string> ambienti = Ambienti(*e);
    EXPECT_FALSE(ambienti.empty());
    e->btnAgganciaTutto->click();
    b.messaggi.Expect("Lo schema è stato costruito.");
    e->btnGeneraSchema->click();
    QApplication::processEvents();
    EXPECT_EQ(Editor(b), nullptr);
    EXPECT_FALSE(b.F().EditorSchemaAperto);
    EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
    return ambienti;
}

// The job's files in the jobs directory, by name.
std::set<std::string> FileLavori(Banco& b) {
    std::set<std::string> nomi;
    for (const auto& f : std::filesystem::directory_iterator(b.albero / "Lavori"))
        nomi.insert(f.path().filename().string());
    return nomi;
}

} // namespace

TEST(MenuCommessa, NewJobFromASiblingJobLinksItsRoomsInTheEditor) {
    Banco b;
    b.AvviaFinoAlLavoro();
    CopiaCommesse(b);
    ScegliCommessa(b, "VILLA");
    Costruisci(b);
    b.F().NuovoLeggiCARDO1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(Edificio->NomeProgetto, "VILLA");
    EXPECT_EQ(b.F().windowTitle(), "[VILLA] TALVO-5");
    EXPECT_EQ(QDir(QString::fromStdString(DriveTvl->DIR_LAVORI_CARDO)).absolutePath(), Cardo(b));
    const std::multiset<std::string> ambienti = AgganciaEGenera(b);
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    EXPECT_TRUE(b.EsisteLavoro("VILLA.TVL"));
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
    // Every room of the sibling job is a branch of a manifold.
    const std::multiset<std::string> derivazioni = Derivazioni();
    for (const std::string& a : ambienti) EXPECT_EQ(derivazioni.count(a), ambienti.count(a)) << a;
    EXPECT_EQ(Edificio->DatiEdificio.Committente, "Mario Rossi");
    EXPECT_EQ(b.F().windowTitle(), "[VILLA] TALVO-5");
    VociImpianti(b, false);
    // The working window shows the new plant drawn for its own size, as it is drawn again
    // when the plant is reopened.
    const double scala = Schema->ScalaX;
    b.F().RicaricaSchema();
    EXPECT_DOUBLE_EQ(Schema->ScalaX, scala);
}

TEST(MenuCommessa, TheBatchBuildsOnePlantPerSiblingJob) {
    Banco b(kTurbo);
    b.AvviaFinoAlLavoro();
    CopiaCommesse(b);
    ScegliCommessa(b, "VILLA");
    Costruisci(b);
    MemoConfermato(b);
    // Two of the jobs have fewer zones than the schematic's manifolds: told once, at the end.
    b.messaggi.ExpectContaining("Creazione automatica degli impianti:");
    b.F().NuovoLeggiCARDO1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    EXPECT_EQ(Edificio->NomeProgetto, "VILLA");
    EXPECT_TRUE(b.EsisteLavoro("VILLA.TVL"));
    ASSERT_EQ(Edificio->DatiEdificio.ContaImpianti, 3);
    EXPECT_EQ(Descrizione(1), "MONOLOCALE");
    EXPECT_EQ(Descrizione(2), "NEGOZI");
    EXPECT_EQ(Descrizione(3), "VILLA");
    EXPECT_EQ(b.F().FormImpianto, nullptr);
    EXPECT_FALSE(b.F().EditorSchemaAperto);
    EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
    // The working window on the job's last plant, the plant items by count.
    EXPECT_EQ(ImpiantoCorrente, 3);
    EXPECT_EQ(b.F().windowTitle(), "[VILLA - 003] TALVO-5");
    VociImpianti(b, true);
    EXPECT_FALSE(Derivazioni().empty());
}

TEST(MenuCommessa, ANewPlantFromASiblingJobInTheOpenJob) {
    struct Case {
        const char* name;
        bool lettura; // the gallery's automatic reading accepted: the plant built at once
    };
    for (const Case c : {Case{"in the editor", false}, Case{"built at once", true}}) {
        SCOPED_TRACE(c.name);
        Banco b(c.lettura ? kTurbo : "Flash=0");
        b.AvviaFinoAlLavoro();
        CopiaCommesse(b);
        // A job of the sibling job's name is no obstacle: the plant goes into the open job.
        b.albero.ScriviBytes("Lavori/VILLA.TVL", std::vector<std::uint8_t>(3, 1));
        const std::string lavoro = Edificio->NomeProgetto;
        ScegliCommessa(b, "VILLA");
        Costruisci(b);
        b.F().CreanuovoimpiantoLeggidatiCARDO101->trigger();
        EXPECT_EQ(b.dialoghi.Pending(), 0u);
        if (!c.lettura) AgganciaEGenera(b);
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        EXPECT_EQ(Edificio->NomeProgetto, lavoro);
        EXPECT_EQ(Edificio->ModoProgetto, TC_Edificio::ModoSenzaNome);
        ASSERT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
        EXPECT_EQ(ImpiantoCorrente, 2);
        if (c.lettura) {
            EXPECT_EQ(Descrizione(2), "VILLA");
        }
        EXPECT_TRUE(Derivazioni().count("SOGGIORNO") > 0);
        EXPECT_EQ(b.F().windowTitle().left(14), "[<senza nome> ");
        VociImpianti(b, true);
        // The job of that name was not touched.
        EXPECT_EQ(b.albero.LeggiBytes("Lavori/VILLA.TVL").size(), 3u);
    }
}

TEST(MenuCommessa, TheStartMenusThirdLinkAndTheOpenDialogsCardoButton) {
    struct Case {
        const char* name;
        bool partenza; // the start menu's link, else "&Apri" then "<-- Cardo"
    };
    for (const Case c : {Case{"start menu", true}, Case{"open dialog", false}}) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.Avvia();
        b.FineSplash();
        CopiaCommesse(b);
        if (c.partenza) {
            b.dialoghi.Expect<TFormDlgPartenza>([](TFormDlgPartenza& dlg) {
                EXPECT_TRUE(dlg.OvcURL3->isEnabled());
                QTest::mouseClick(dlg.OvcURL3, Qt::LeftButton);
            });
            ScegliCommessa(b, "VILLA");
            Costruisci(b);
            b.orologio.Advance(1000);
        } else {
            b.RispondiPartenza();
            ScegliCommessa(b, "VILLA", true);
            Costruisci(b);
            b.F().Apri1->trigger();
        }
        EXPECT_EQ(b.dialoghi.Pending(), 0u);
        EXPECT_EQ(Edificio->NomeProgetto, "VILLA");
        AgganciaEGenera(b);
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        EXPECT_TRUE(b.EsisteLavoro("VILLA.TVL"));
        EXPECT_EQ(Edificio->DatiEdificio.Committente, "Mario Rossi");
        EXPECT_EQ(b.F().windowTitle(), "[VILLA] TALVO-5");
        EXPECT_TRUE(Derivazioni().size() > 0);
    }
}

TEST(MenuCommessa, CancelsChangeNothing) {
    struct Case {
        const char* name;
        bool impianto; // "Nuovo impianto (Leggi dati CARDO10)", else "Nuovo (&Leggi ...)"
        bool galleria; // the open dialog confirmed, the gallery cancelled
    };
    const Case cases[] = {
        {"new job, open dialog cancelled", false, false},
        {"new job, gallery cancelled", false, true},
        {"new plant, open dialog cancelled", true, false},
        {"new plant, gallery cancelled", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.AvviaFinoAlLavoro();
        CopiaCommesse(b);
        const std::string cardo = DriveTvl->DIR_LAVORI_CARDO;
        const std::set<std::string> prima = FileLavori(b);
        ASSERT_TRUE(b.Attiva());
        ScegliCommessa(b, c.galleria ? "VILLA" : "");
        if (c.galleria) Costruisci(b, true);
        (c.impianto ? b.F().CreanuovoimpiantoLeggidatiCARDO101 : b.F().NuovoLeggiCARDO1)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(b.dialoghi.Pending(), 0u);
        EXPECT_EQ(Editor(b), nullptr);
        EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
        // The unnamed job as before (a fresh one when the new job's command closed it).
        EXPECT_EQ(Edificio->ModoProgetto, TC_Edificio::ModoSenzaNome);
        EXPECT_EQ(Edificio->NomeProgetto, TC_Edificio::NomeSenzaNome);
        EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
        EXPECT_EQ(FileLavori(b), prima);
        EXPECT_EQ(b.F().windowTitle(), "[<senza nome>] TALVO-5");
        // The working window has the keys again.
        QApplication::processEvents();
        EXPECT_TRUE(b.E().isAncestorOf(b.F().focusWidget()))
            << (b.F().focusWidget() ? b.F().focusWidget()->objectName().toStdString() : "none");
        if (!c.galleria) {
            EXPECT_EQ(DriveTvl->DIR_LAVORI_CARDO, cardo);
        }
    }
}

TEST(MenuCommessa, ThePlatformsOpenDialogLeadsToTheEditorToo) {
    Banco b("Flash=0\r\nDlgApri2=1");
    b.AvviaFinoAlLavoro();
    CopiaCommesse(b);
    b.dialoghi.Expect<QFileDialog>([&b](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Lettura dati da Cardo");
        d.selectFile(Cardo(b) + "/VILLA.CRD");
        QMetaObject::invokeMethod(&d, "accept");
    });
    Costruisci(b);
    b.F().NuovoLeggiCARDO1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(Edificio->NomeProgetto, "VILLA");
    EXPECT_EQ(QDir(QString::fromStdString(DriveTvl->DIR_LAVORI_CARDO)).absolutePath(), Cardo(b));
    const std::multiset<std::string> ambienti = AgganciaEGenera(b);
    EXPECT_TRUE(b.EsisteLavoro("VILLA.TVL"));
    const std::multiset<std::string> derivazioni = Derivazioni();
    for (const std::string& a : ambienti) EXPECT_EQ(derivazioni.count(a), ambienti.count(a)) << a;
}

TEST(MenuCommessa, ATakenNameOverwrittenLeavesNoFileOfTheOldJob) {
    Banco b;
    b.AvviaFinoAlLavoro();
    CopiaCommesse(b);
    b.albero.ScriviBytes("Lavori/villa.tvl", std::vector<std::uint8_t>(3, 1));
    b.albero.ScriviBytes("Lavori/Villa.XYZ", std::vector<std::uint8_t>(3, 1));
    b.messaggi.Expect("Un file con nome VILLA\resiste già nella dir\r" + DriveTvl->DIR_LAVORI +
                          "\rVuoi sovrascrivere?",
                      MessageAnswer::Yes);
    ScegliCommessa(b, "VILLA");
    Costruisci(b);
    b.F().NuovoLeggiCARDO1->trigger();
    EXPECT_FALSE(b.EsisteLavoro("Villa.XYZ"));
    EXPECT_FALSE(b.EsisteLavoro("villa.tvl"));
    AgganciaEGenera(b);
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    EXPECT_EQ(Edificio->NomeProgetto, "VILLA");
    EXPECT_GT(b.albero.LeggiBytes("Lavori/VILLA.TVL").size(), 3u);
}

// A changed unnamed job is asked about only once the sibling job and the schematic are chosen:
// a cancel on the way leaves it open with its files and its changes.
TEST(MenuCommessa, AChangedJobIsClosedOnlyOnceTheNewJobIsChosen) {
    enum class Fine { Scelta, Galleria, NonSalvare, SalvatoConQuelNome };
    struct Case {
        const char* name;
        Fine fine;
    };
    const Case cases[] = {
        {"chooser cancelled", Fine::Scelta},
        {"gallery cancelled", Fine::Galleria},
        {"built, the old job not saved", Fine::NonSalvare},
        {"built, the old job saved under the new job's name", Fine::SalvatoConQuelNome},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.AvviaFinoAlLavoro();
        CopiaCommesse(b);
        Edificio->DatiEdificio.Committente = "Bianchi";
        Edificio->Salva();
        b.E().ProgettoModificato = true;
        const std::set<std::string> prima = FileLavori(b);
        ScegliCommessa(b, c.fine == Fine::Scelta ? "" : "VILLA");
        if (c.fine != Fine::Scelta) Costruisci(b, c.fine == Fine::Galleria);
        const char* domanda = "Il file precedente non è stato salvato.\rVuoi salvarlo ora ?";
        if (c.fine == Fine::NonSalvare) b.messaggi.Expect(domanda, MessageAnswer::No);
        if (c.fine == Fine::SalvatoConQuelNome) {
            b.messaggi.Expect(domanda, MessageAnswer::Yes);
            b.dialoghi.Expect<TSalvaDlg>([](TSalvaDlg& d) {
                d.EditNuovo->setText(QStringLiteral("VILLA"));
                d.btnOK->click();
            });
            // The name was free when the sibling job was chosen: the job just saved under it
            // is not replaced unasked.
            b.messaggi.Expect("Un file con nome VILLA\resiste già nella dir\r" +
                                  DriveTvl->DIR_LAVORI + "\rVuoi sovrascrivere?",
                              MessageAnswer::No);
        }
        b.F().NuovoLeggiCARDO1->trigger();
        QApplication::processEvents();
        EXPECT_EQ(b.dialoghi.Pending(), 0u);
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        switch (c.fine) {
        case Fine::Scelta:
        case Fine::Galleria:
            EXPECT_EQ(Editor(b), nullptr);
            EXPECT_EQ(Edificio->ModoProgetto, TC_Edificio::ModoSenzaNome);
            EXPECT_EQ(Edificio->DatiEdificio.Committente, "Bianchi");
            EXPECT_EQ(FileLavori(b), prima);
            // Still changed: closing it later asks.
            EXPECT_TRUE(b.E().ProgettoModificato);
            EXPECT_TRUE(b.E().isAncestorOf(b.F().focusWidget()));
            break;
        case Fine::NonSalvare:
            ASSERT_NE(Editor(b), nullptr);
            EXPECT_EQ(Edificio->NomeProgetto, "VILLA");
            EXPECT_FALSE(b.EsisteLavoro("$_NONE_$.$T$"));
            break;
        case Fine::SalvatoConQuelNome:
            EXPECT_EQ(Editor(b), nullptr);
            EXPECT_EQ(Edificio->ModoProgetto, 0);
            EXPECT_EQ(Edificio->NomeProgetto, "VILLA");
            EXPECT_EQ(Edificio->DatiEdificio.Committente, "Bianchi");
            EXPECT_EQ(b.F().windowTitle(), "[VILLA] TALVO-5");
            EXPECT_FALSE(b.EsisteLavoro("$_NONE_$.$T$"));
            break;
        }
    }
}

TEST(MenuCommessa, ADiscardedJobsChangesAreNotAskedAboutAgain) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // "&Ristruttura" marks the page changed; the plant is generated in the editor.
    b.E().Ristruttura1->trigger();
    QApplication::processEvents();
    ASSERT_NE(Editor(b), nullptr);
    b.messaggi.Expect("Lo schema è stato costruito.");
    Editor(b)->btnGeneraSchema->click();
    QApplication::processEvents();
    // The changed unnamed job is offered for saving once; declined, it is gone.
    b.messaggi.Expect("Il file precedente non è stato salvato.\rVuoi salvarlo ora ?",
                      MessageAnswer::No);
    const auto annulla = [&b] {
        b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) { d.btnCancel->click(); });
    };
    annulla();
    b.F().Nuovo1->trigger();
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    // The fresh unnamed job is unchanged: closed without a question.
    annulla();
    b.F().Nuovo1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(Edificio->ModoProgetto, TC_Edificio::ModoSenzaNome);
}
