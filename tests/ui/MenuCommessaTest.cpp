// The paths from a sibling program's job to the plants of a job, driven through the menus and
// the real dialogs: the open dialog in its sibling-job modes, the gallery's build button, the
// schematic editor with both outlines and "aggancia tutto", the batch with its rule file, the
// new plant from a sibling job, the start menu's third link, "<-- Cardo", and the cancels.

#include "EditorProva.h"

#include "model/Collettore.h"
#include "model/DriveTvl.h"
#include "model/Impianto.h"
#include "platform/qt/CampoNumero.h"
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
#include <map>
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
    const auto conferma = [&b] {
        b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) { d.btnOK->click(); });
    };
    // The changed unnamed job is offered for saving once the gallery is confirmed; declined,
    // it is gone.
    b.messaggi.Expect("Il file precedente non è stato salvato.\rVuoi salvarlo ora ?",
                      MessageAnswer::No);
    conferma();
    b.F().Nuovo1->trigger();
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    // The fresh unnamed job is unchanged: closed without a question.
    conferma();
    b.F().Nuovo1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(b.messaggi.Shown().size(), 2u);
    EXPECT_EQ(Edificio->ModoProgetto, TC_Edificio::ModoSenzaNome);
}

namespace {

// Every file under the jobs directory with its bytes, by path below it.
std::map<std::string, std::vector<std::uint8_t>> Contenuti(Banco& b) {
    std::map<std::string, std::vector<std::uint8_t>> file;
    const std::filesystem::path lavori = b.albero / "Lavori";
    for (const auto& f : std::filesystem::recursive_directory_iterator(lavori))
        if (f.is_regular_file())
            file[std::filesystem::relative(f.path(), lavori).string()] =
                platform::ReadWholeFile(f.path().string());
    return file;
}

// The leq of the main pipe that plant n of the job `base` in the jobs directory holds on disk.
double LeqSalvato(Banco& b, const std::string& base, std::uint16_t n) {
    const std::uint16_t corrente = ImpiantoCorrente;
    TC_IMPIANTO i;
    i.AssegnaFile(b.Lavori(base));
    const std::uint16_t stato = i.Carica(n);
    ImpiantoCorrente = corrente;
    EXPECT_EQ(stato, 0) << base;
    return i.DatiImpianto.LeqPrincipale;
}

// The unnamed job saved under the name through the save dialog.
void Nomina(Banco& b, const char* nome) {
    b.dialoghi.Expect<TSalvaDlg>([nome](TSalvaDlg& d) {
        d.EditNuovo->setText(QString::fromUtf8(nome));
        d.btnOK->click();
    });
}

// The open dialog's list showing the file (the model reads folders in a thread), then it
// selected, which previews it.
void Seleziona(TDlgApriFile& d, const QString& file) {
    for (int i = 0; i < 250 && !d.Modello->index(file).isValid(); ++i) QTest::qWait(20);
    ASSERT_TRUE(d.Modello->index(file).isValid()) << file.toStdString();
    d.StShellListView1->setCurrentIndex(d.Modello->index(file));
}

// Whether a picture holds anything but white.
bool Disegnato(const QImage& immagine) {
    for (int y = 0; y < immagine.height(); ++y)
        for (int x = 0; x < immagine.width(); ++x)
            if (immagine.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
}

} // namespace

// "&Nuovo" and "&Apri" (a job read, a new job named on the dialog's new-file page, a sibling
// job after "<-- Cardo") close the open job only once every dialog of the command is
// confirmed. A cancel at any of them ends the command with the same job bound, its files, its
// current plant, its schematic and the value typed on its page as they were, and no question.
// A confirm asks the unnamed job's question, or saves the named job with the typed value,
// only after the last dialog, then makes or reads the new job.
TEST(MenuCommessa, NewAndOpenCloseTheJobOnlyOnceTheirDialogsAreConfirmed) {
    enum class Comando { Nuovo, Apri, ApriNuovo, ApriCommessa };
    enum class Lavoro { SenzaNomeCambiato, SenzaNomeIntatto, ConNomeCambiato };
    // AnnullaApertura: the open dialog cancelled; AnnullaGalleria: the gallery after it;
    // ConfermaESalva: confirmed, and the changed unnamed job saved when asked.
    enum class Fine { AnnullaApertura, AnnullaGalleria, Conferma, ConfermaESalva };
    const std::pair<Comando, const char*> comandi[] = {{Comando::Nuovo, "Nuovo"},
                                                       {Comando::Apri, "Apri"},
                                                       {Comando::ApriNuovo, "Apri, new job"},
                                                       {Comando::ApriCommessa, "Apri, Cardo"}};
    const std::pair<Lavoro, const char*> lavori[] = {
        {Lavoro::SenzaNomeCambiato, "unnamed job, changed"},
        {Lavoro::SenzaNomeIntatto, "unnamed job, unchanged"},
        {Lavoro::ConNomeCambiato, "named job on plant 2, changed"}};
    const std::pair<Fine, const char*> fini[] = {{Fine::AnnullaApertura, "open dialog cancelled"},
                                                 {Fine::AnnullaGalleria, "gallery cancelled"},
                                                 {Fine::Conferma, "confirmed"},
                                                 {Fine::ConfermaESalva, "confirmed, saved"}};
    const char* domanda = "Il file precedente non è stato salvato.\rVuoi salvarlo ora ?";
    for (const auto& [comando, nomeComando] : comandi)
        for (const auto& [lavoro, nomeLavoro] : lavori)
            for (const auto& [fine, nomeFine] : fini) {
                const bool apertura = comando != Comando::Nuovo;
                const bool galleria = comando != Comando::Apri;
                if ((fine == Fine::AnnullaApertura && !apertura) ||
                    (fine == Fine::AnnullaGalleria && !galleria) ||
                    (fine == Fine::ConfermaESalva && lavoro != Lavoro::SenzaNomeCambiato))
                    continue;
                SCOPED_TRACE(std::string(nomeComando) + ", " + nomeLavoro + ", " + nomeFine);
                Banco b;
                b.AvviaFinoAlLavoro();
                CopiaCommesse(b);
                // A job to open, then a fresh unnamed job.
                Edificio->DatiEdificio.Committente = "Verdi";
                Nomina(b, "ALTRO");
                b.F().Salva1->trigger();
                b.dialoghi.Expect<TGalleriaSchemiDlg>(
                    [](TGalleriaSchemiDlg& d) { d.btnOK->click(); });
                b.F().Nuovo1->trigger();
                if (lavoro == Lavoro::ConNomeCambiato) {
                    Edificio->DatiEdificio.Committente = "Rossi";
                    Nomina(b, "PROVA");
                    b.F().Salva1->trigger();
                    b.dialoghi.Expect<TGalleriaSchemiDlg>(
                        [](TGalleriaSchemiDlg& d) { d.btnOK->click(); });
                    b.F().Nuovoimpianto1->trigger();
                    ASSERT_EQ(ImpiantoCorrente, 2);
                }
                ASSERT_EQ(b.dialoghi.Pending(), 0u);
                const bool cambiato = lavoro != Lavoro::SenzaNomeIntatto;
                // A value typed on the generator's page and not yet stored.
                if (cambiato) {
                    b.E().cld_fldLeq->selectAll();
                    QTest::keyClicks(b.E().cld_fldLeq, "12");
                }
                const QString leq = b.E().cld_fldLeq->text();
                const std::string nome = Edificio->NomeProgetto;
                const std::uint8_t modo = Edificio->ModoProgetto;
                const std::string cartella = DriveTvl->DIR_LAVORI;
                const std::uint16_t impianto = ImpiantoCorrente;
                const QString titolo = b.F().windowTitle();
                const bool modificato = b.E().ProgettoModificato;
                const auto file = Contenuti(b);
                const std::size_t nodi = Schema->Nodi.size();
                ASSERT_TRUE(Disegnato(b.E().PaintSch->grab().toImage()));
                const std::size_t messaggi = b.messaggi.Shown().size();
                // Called in the command's last dialog: nothing of the open job closed yet.
                const auto ancoraAperto = [&] {
                    EXPECT_EQ(b.messaggi.Shown().size(), messaggi);
                    EXPECT_EQ(Edificio->NomeProgetto, nome);
                    EXPECT_EQ(DriveTvl->DIR_LAVORI, cartella);
                    EXPECT_TRUE(Contenuti(b) == file);
                };
                const bool annulla = fine == Fine::AnnullaApertura || fine == Fine::AnnullaGalleria;
                const bool ultimaApertura = !galleria || fine == Fine::AnnullaApertura;
                const QString lavori = QString::fromStdString(b.Lavori(""));
                switch (comando) {
                case Comando::Nuovo:
                    break;
                case Comando::Apri:
                case Comando::ApriNuovo:
                    b.dialoghi.Expect<TDlgApriFile>([&, comando](TDlgApriFile& d) {
                        // The job to open is previewed, with its plant.
                        Seleziona(d, lavori + "ALTRO.TVL");
                        EXPECT_TRUE(d.AnteprimaPronta);
                        if (comando == Comando::ApriNuovo) {
                            d.btnNuovo->click();
                            d.EditNuovo->setText(QStringLiteral("NUOVO"));
                        }
                        if (ultimaApertura) ancoraAperto();
                        (fine == Fine::AnnullaApertura ? d.CancelBtn : d.OKBtn)->click();
                    });
                    break;
                case Comando::ApriCommessa:
                    ScegliCommessa(b, fine == Fine::AnnullaApertura ? "" : "VILLA", true);
                    break;
                }
                if (galleria && fine != Fine::AnnullaApertura)
                    b.dialoghi.Expect<TGalleriaSchemiDlg>([&](TGalleriaSchemiDlg& d) {
                        ancoraAperto();
                        if (fine == Fine::AnnullaGalleria)
                            d.btnCancel->click();
                        else if (comando == Comando::ApriCommessa)
                            d.btnCostruisci->click();
                        else
                            d.btnOK->click();
                    });
                if (!annulla && lavoro == Lavoro::SenzaNomeCambiato) {
                    b.messaggi.Expect(domanda, fine == Fine::ConfermaESalva ? MessageAnswer::Yes
                                                                            : MessageAnswer::No);
                    if (fine == Fine::ConfermaESalva) Nomina(b, "TENUTO");
                }
                (comando == Comando::Nuovo ? b.F().Nuovo1 : b.F().Apri1)->trigger();
                QApplication::processEvents();
                EXPECT_EQ(b.dialoghi.Pending(), 0u);
                EXPECT_EQ(b.messaggi.Pending(), 0u);

                if (annulla) {
                    EXPECT_EQ(b.messaggi.Shown().size(), messaggi);
                    EXPECT_EQ(Editor(b), nullptr);
                    EXPECT_EQ(Edificio->NomeProgetto, nome);
                    EXPECT_EQ(Edificio->ModoProgetto, modo);
                    EXPECT_EQ(DriveTvl->DIR_LAVORI, cartella);
                    EXPECT_EQ(ImpiantoCorrente, impianto);
                    EXPECT_EQ(b.F().windowTitle(), titolo);
                    EXPECT_TRUE(Contenuti(b) == file);
                    EXPECT_EQ(b.E().ProgettoModificato, modificato);
                    EXPECT_EQ(b.E().cld_fldLeq->text(), leq);
                    // The same schematic, drawn.
                    EXPECT_EQ(Schema->Nodi.size(), nodi);
                    EXPECT_TRUE(Disegnato(b.E().PaintSch->grab().toImage()));
                    // Still changed: closing it later asks, or stores the value.
                    EXPECT_EQ(b.E().VideataModificata(true), cambiato);
                    continue;
                }
                // The job closed as it was: the unnamed one saved under the name given or
                // deleted, the named one saved with the page's value.
                if (fine == Fine::ConfermaESalva)
                    EXPECT_DOUBLE_EQ(LeqSalvato(b, "TENUTO", 1), 12.0);
                if (lavoro == Lavoro::ConNomeCambiato) {
                    EXPECT_DOUBLE_EQ(LeqSalvato(b, "PROVA", 2), 12.0);
                    EXPECT_EQ(b.messaggi.Shown().size(), messaggi);
                }
                if (lavoro == Lavoro::SenzaNomeIntatto)
                    EXPECT_EQ(b.messaggi.Shown().size(), messaggi);
                if (comando != Comando::Nuovo) EXPECT_FALSE(b.EsisteLavoro("$_NONE_$.$T$"));
                switch (comando) {
                case Comando::Nuovo:
                    // A fresh unnamed job, whatever became of the one before.
                    EXPECT_EQ(Edificio->ModoProgetto, TC_Edificio::ModoSenzaNome);
                    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
                    EXPECT_DOUBLE_EQ(LeqSalvato(b, "$_NONE_$", 1), 0.0);
                    EXPECT_EQ(b.F().windowTitle(), "[<senza nome>] TALVO-5");
                    EXPECT_FALSE(b.E().VideataModificata(true));
                    break;
                case Comando::Apri:
                    EXPECT_EQ(Edificio->NomeProgetto, "ALTRO");
                    EXPECT_EQ(Edificio->ModoProgetto, 2);
                    EXPECT_EQ(Edificio->DatiEdificio.Committente, "Verdi");
                    EXPECT_EQ(ImpiantoCorrente, 1);
                    EXPECT_EQ(b.F().windowTitle(), "[ALTRO] TALVO-5");
                    break;
                case Comando::ApriNuovo:
                    EXPECT_EQ(Edificio->NomeProgetto, "NUOVO");
                    EXPECT_EQ(Edificio->ModoProgetto, 0);
                    EXPECT_TRUE(b.EsisteLavoro("NUOVO.TVL"));
                    EXPECT_EQ(b.F().windowTitle(), "[NUOVO] TALVO-5");
                    break;
                case Comando::ApriCommessa:
                    EXPECT_EQ(Edificio->NomeProgetto, "VILLA");
                    EXPECT_EQ(Edificio->ModoProgetto, 1);
                    EXPECT_NE(Editor(b), nullptr);
                    break;
                }
            }
}

// A new job named on the open dialog's new-file page lives in the folder it was named in. The
// changed unnamed job is asked about, and saved or deleted, in the jobs directory it lives in;
// only then does the jobs directory move. A name that was free when it was typed and has
// just been taken by that save is replaced only when the user agrees.
TEST(MenuCommessa, ANewJobFromTheOpenDialogGoesWhereItWasNamed) {
    struct Case {
        const char* name;
        bool altrove;        // named in the subfolder Altrove/
        const char* salvato; // the name the unnamed job is saved under, nullptr: not saved
        bool sovrascritto;   // the question on the name taken, answered Yes
    };
    const Case cases[] = {
        {"another folder, the old job not saved", true, nullptr, false},
        {"another folder, the old job saved under the same name", true, "NUOVO", false},
        {"same folder, the old job saved under the name, kept", false, "NUOVO", false},
        {"same folder, the old job saved under the name, replaced", false, "NUOVO", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.AvviaFinoAlLavoro();
        std::filesystem::create_directories(b.albero / "Lavori/Altrove");
        Edificio->DatiEdificio.Committente = "Bianchi";
        Edificio->Salva();
        b.E().ProgettoModificato = true;
        const std::string lavori = DriveTvl->DIR_LAVORI;
        const QString altrove = QDir(QString::fromStdString(b.Lavori("Altrove"))).absolutePath();
        b.dialoghi.Expect<TDlgApriFile>([&](TDlgApriFile& d) {
            if (c.altrove) {
                for (int i = 0; i < 250 && !d.Modello->index(altrove).isValid(); ++i)
                    QTest::qWait(20);
                emit d.StShellListView1->doubleClicked(d.Modello->index(altrove));
                ASSERT_EQ(QString::fromStdString(d.CartellaCorrente), altrove);
            }
            d.btnNuovo->click();
            d.EditNuovo->setText(QStringLiteral("NUOVO"));
            d.OKBtn->click();
            EXPECT_FALSE(d.isVisible());
        });
        b.dialoghi.Expect<TGalleriaSchemiDlg>([&](TGalleriaSchemiDlg& d) {
            // The jobs directory has not moved yet.
            EXPECT_EQ(DriveTvl->DIR_LAVORI, lavori);
            d.btnOK->click();
        });
        b.messaggi.Expect("Il file precedente non è stato salvato.\rVuoi salvarlo ora ?",
                          c.salvato ? MessageAnswer::Yes : MessageAnswer::No);
        if (c.salvato) Nomina(b, c.salvato);
        if (c.salvato && !c.altrove)
            b.messaggi.ExpectContaining("Un file con nome NUOVO\resiste già nella dir\r",
                                        c.sovrascritto ? MessageAnswer::Yes : MessageAnswer::No);
        b.F().Apri1->trigger();
        EXPECT_EQ(b.dialoghi.Pending(), 0u);
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        // The unnamed job's files went from where they were.
        EXPECT_FALSE(b.EsisteLavoro("$_NONE_$.$T$"));
        const std::string dove = c.altrove ? "Lavori/Altrove/" : "Lavori/";
        const auto assoluta = [](const std::string& cartella) {
            return QDir(QString::fromStdString(cartella).replace('\\', '/')).absolutePath();
        };
        EXPECT_EQ(assoluta(DriveTvl->DIR_LAVORI), c.altrove ? altrove : assoluta(lavori));
        if (c.salvato && !c.altrove && !c.sovrascritto) {
            // The job just saved stays open, as saved.
            EXPECT_EQ(Edificio->ModoProgetto, 0);
            EXPECT_EQ(Edificio->DatiEdificio.Committente, "Bianchi");
            EXPECT_EQ(b.F().windowTitle(), "[NUOVO] TALVO-5");
            continue;
        }
        EXPECT_EQ(Edificio->NomeProgetto, "NUOVO");
        EXPECT_EQ(Edificio->DatiEdificio.Committente, "");
        EXPECT_EQ(Edificio->FileLavoro(), DriveTvl->DIR_LAVORI + "NUOVO.TVL");
        EXPECT_TRUE(b.albero.Esiste(dove + "NUOVO.TVL"));
        EXPECT_TRUE(b.albero.Esiste(dove + "NUOVO.SCI"));
        // The old job saved in its own folder, where the new one did not go.
        if (c.salvato && c.altrove) {
            EXPECT_EQ(
                DatiEdificio::FromBytes(platform::Bytes(b.albero.LeggiBytes("Lavori/NUOVO.TVL")))
                    .Committente,
                "Bianchi");
        }
        if (!c.salvato) EXPECT_FALSE(b.EsisteLavoro("NUOVO.TVL"));
    }
}
