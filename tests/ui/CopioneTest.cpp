// The new job from a sibling job: the gallery's editor path, and the batch that builds one
// plant for each sibling job through the rule file "Copione.txt" and a hidden editor.

#include "EditorProva.h"

#include "model/DriveTvl.h"
#include "model/Impianto.h"
#include "ui/GalleriaSchemiDlg.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <filesystem>

using platform::MessageAnswer;

namespace {

// The three sibling jobs of the fixtures in the sibling-job directory; returns it.
std::string Commesse(Banco& b) {
    // The trailing slash stays in the returned string, because the file names are appended below
    // by plain concatenation.
    const std::string cartella = b.albero / "Cardo/";
    std::filesystem::create_directories(cartella);
    // copy_file is called without an overwrite option and throws when the target exists, so this
    // helper can run only once on the same tree.
    for (const auto& f :
         std::filesystem::directory_iterator(std::string(TALVO_FIXTURES_DIR) + "/cardo"))
        std::filesystem::copy_file(f.path(), cartella + f.path().filename().string());
    return cartella;
}

// The gallery of a sibling job: "&Costruisci" with the automatic reading (3), or OK (2).
void Galleria(Banco& b, bool lettura) {
    // Call this before the action that opens the gallery: the setting must be in place and the
    // answers queued by then. The question about the automatic reading is queued only when the
    // reading is on, since an answer nobody asks for would stay pending.
    DriveTvl->LeggiCardoTurbo = lettura;
    if (lettura) b.messaggi.Expect("Vuoi attivare la lettura automatica?", MessageAnswer::Yes);
    b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) { d.btnCostruisci->click(); });
}

// The rule file's memo: its text checked, then replaced (unless empty) and confirmed.
void Memo(Banco& b, std::string* letto, QString nuovo = {}) {
    // The handler runs when the dialog opens, after this function has returned. The new text is
    // therefore captured by value, while the string behind letto belongs to the caller and must
    // live until the dialog has closed.
    b.dialoghi.Expect([letto, nuovo](QDialog& d) {
        EXPECT_EQ(d.objectName(), "OvcMemoDialog1");
        EXPECT_EQ(d.size(), QSize(400, 250));
        auto* memo = d.findChild<QPlainTextEdit*>();
        ASSERT_NE(memo, nullptr);
        EXPECT_FALSE(memo->isReadOnly());
        // toPlainText separates lines with a bare \n, so what is read here has no \r even though
        // the rule file on disk uses \r\n.
        if (letto) *letto = memo->toPlainText().toStdString();
        // With no new text the memo is confirmed exactly as it was loaded.
        if (!nuovo.isEmpty()) memo->setPlainText(nuovo);
        d.accept();
    });
}

// Reads plant n, counted from 1, back through an object of its own, so the checks see what was
// saved for the project. The project file must be assigned before Carica, which returns 0 on
// success.
std::string Descrizione(std::uint16_t n) {
    TC_IMPIANTO i;
    i.AssegnaFileProgetto();
    EXPECT_EQ(i.Carica(n), 0);
    return i.DatiImpianto.DescrizioneImpianto;
}

// Gives the standard rule text with its [Files] section replaced. The argument holds the count and
// the names, each ended by \n: "1\nVILLA\n" turns "[Files]\n0\n" into "[Files]\n1\nVILLA\n". The
// line ends must be converted first, or the pattern with bare \n would not be found and the count
// would stay 0.
QString TestoMemo(const std::string& files) {
    QString t = QString::fromStdString(TForm1::TestoCopione({}));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("[Files]\n0\n"), QString::fromStdString("[Files]\n" + files));
    return t;
}

} // namespace

// Pins the text byte for byte: the count, one name per line, an empty line, then the two fixed
// sections. The spaces after "W.C.", belong to the expected text, and each line ends in \r\n.
TEST(Copione, TheRuleFileIsWrittenAsListed) {
    EXPECT_EQ(TForm1::TestoCopione({"A", "B"}),
              "[Files]\r\n2\r\nA\r\nB\r\n\r\n[Assegnamenti]\r\n"
              "CoPianoZona,NomeZona,NomeAmb,Pot,CS,Val\r\n"
              "\"\",\"\",\"SOGGIORNO\",\"0\",\"E04\",\"1\"\r\n"
              "\"\",\"\",\"W.C.\",    \"0\",\"E03\",\"3\"\r\n\r\n[Sdoppia]\r\n"
              "CoPianoZona,NomeZona,NomeAmb,Pot,Percentuale\r\n"
              "\"\",\"\",\"CAMERA\",\"0\",\"30\"\r\n");
}

TEST(Copione, ThreeSiblingJobsGiveThreePlantsEachDescribedByItsJob) {
    Banco b;
    b.AvviaFinoAlLavoro();
    const std::string cardo = Commesse(b);
    Galleria(b, true);
    std::string letto;
    // No replacement text is given, so the batch runs on the list the program wrote itself, and
    // letto keeps what the memo showed.
    Memo(b, &letto);
    // Two of the jobs have fewer zones than the schematic's manifolds: told once, at the end.
    b.messaggi.ExpectContaining("Creazione automatica degli impianti:");
    // The answers above are queued first because the dialogs open inside these calls; nothing
    // after them could still reply.
    b.F().ChiudiProgettoCorrente();
    b.F().NuovoDaCommessa(0, "VILLA", cardo, "Lotto");
    // Zero pending means that each queued message really appeared, the closing summary included.
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    // The first 40 characters cover the header, the count, the three names in alphabetical order,
    // the empty line and the start of the next section.
    EXPECT_EQ(letto.substr(0, 40), "[Files]\n3\nMONOLOCALE\nNEGOZI\nVILLA\n\n[Asse");
    // The sizes agree only if confirming the memo puts \r\n back: with bare \n the file would be
    // one byte shorter per line.
    EXPECT_EQ(b.albero.LeggiBytes("Util/Copione.txt").size(),
              TForm1::TestoCopione({"MONOLOCALE", "NEGOZI", "VILLA"}).size());
    EXPECT_EQ(Edificio->NomeProgetto, "Lotto");
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 3);
    // Plants are numbered from 1 in the order of the names in the file.
    EXPECT_EQ(Descrizione(1), "MONOLOCALE");
    EXPECT_EQ(Descrizione(2), "NEGOZI");
    EXPECT_EQ(Descrizione(3), "VILLA");
    // The size is asserted because the next line indexes the list. There rfind(text, 0) == 0
    // serves as a "starts with" test, so the rest of the note is left open.
    ASSERT_EQ(b.F().AvvisiCopione.size(), 2u);
    EXPECT_EQ(b.F().AvvisiCopione[0].rfind("MONOLOCALE: ", 0), 0u);
    EXPECT_TRUE(b.EsisteLavoro("Lotto.TVL"));
    // The batch must leave no editor behind: the pointer is null, the flag is down and the mode is
    // back to that of the working window.
    EXPECT_EQ(b.F().FormImpianto, nullptr);
    EXPECT_FALSE(b.F().EditorSchemaAperto);
    EXPECT_EQ(b.F().Modo, TForm1::ModoElabora);
    EXPECT_TRUE(b.F().PanelBottom->Testo().contains("Lavoro 3 di 3: VILLA"));
    // The working window shows the last plant built.
    EXPECT_EQ(Schema->ContaComponenti, 3);
}

TEST(Copione, TheFilesSectionAsTheUserLeftIt) {
    // One row is one edit of the [Files] section, with the plants and notes it must lead to; both
    // lists are compared in order and by length.
    struct Case {
        const char* name;
        const char* files;
        std::vector<std::string> piante; // descriptions of the plants built
        std::vector<std::string> note;   // beginnings of the notes
    };
    // In the second row the count asks for 5 names, but the empty line after NEGOZI ends the list
    // at two. In the third, two of the three names are refused with a note each and the batch
    // still goes on to build VILLA.
    const Case cases[] = {
        {"a count of 0 builds nothing", "0\nVILLA\n", {}, {}},
        {"a count above the names stops at the empty line",
         "5\nVILLA\nNEGOZI\n",
         {"VILLA", "NEGOZI"},
         {"NEGOZI: "}},
        {"a name that is no job name, or without its job, is skipped",
         "3\n../VILLA\nASSENTE\nVILLA\n",
         {"VILLA"},
         {"../VILLA: nome di lavoro non valido", "ASSENTE: ASSENTE.CRD non trovato"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each row gives it a tree without the "Lotto" files of the row before.
        Banco b;
        b.AvviaFinoAlLavoro();
        const std::string cardo = Commesse(b);
        Galleria(b, true);
        Memo(b, nullptr, TestoMemo(c.files));
        // The summary is expected only when there are notes. VILLA alone raises none, while NEGOZI
        // does, as in the run with all three jobs.
        if (!c.note.empty()) b.messaggi.ExpectContaining("Creazione automatica degli impianti:");
        if (c.piante.empty()) {
            b.messaggi.Expect(
                "Non è stato creato nessun impianto: il nuovo lavoro \"Lotto\" non è stato "
                "salvato.");
        }
        b.F().ChiudiProgettoCorrente();
        b.F().ChiudiProgettoCorrente();
        b.F().NuovoDaCommessa(0, "VILLA", cardo, "Lotto");
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        ASSERT_EQ(b.F().AvvisiCopione.size(), c.note.size());
        for (std::size_t i = 0; i < c.note.size(); ++i)
            EXPECT_EQ(b.F().AvvisiCopione[i].rfind(c.note[i], 0), 0u) << b.F().AvvisiCopione[i];
        if (c.piante.empty()) {
            // No plant: the new job's files are gone and the unnamed job is open.
            for (const char* f : {"Lotto.TVL", "Lotto.IMP", "Lotto.SCI", "Lotto.NOT"})
                EXPECT_FALSE(b.EsisteLavoro(f)) << f;
            // With nothing built the program falls back to an unnamed job, which holds one plant
            // of its own.
            EXPECT_EQ(Edificio->ModoProgetto, TC_Edificio::ModoSenzaNome);
            EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
            continue;
        }
        EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, c.piante.size());
        for (std::size_t i = 0; i < c.piante.size(); ++i)
            EXPECT_EQ(Descrizione(static_cast<std::uint16_t>(i + 1)), c.piante[i]);
    }
}

TEST(Copione, TheGallerysEditorChoiceOpensTheEditorWithTheRooms) {
    Banco b;
    b.AvviaFinoAlLavoro();
    const std::string cardo = Commesse(b);
    Galleria(b, false);
    b.F().ChiudiProgettoCorrente();
    b.F().NuovoDaCommessa(0, "VILLA", cardo, "Villa");
    // Lets pending events run, so that the editor is there when Editor(b) looks for it.
    QApplication::processEvents();
    TFormImpianto* e = Editor(b);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ModoAmbienti, 1);
    EXPECT_EQ(e->DatiCRD.NumeroLinee(), 12u);
    EXPECT_EQ(Edificio->NomeProgetto, "Villa");
    // The name is already set, but no job file exists until the schematic has been generated.
    EXPECT_FALSE(b.EsisteLavoro("Villa.TVL"));
    // Link all and generate: the new job's first plant, and the job file.
    e->btnAgganciaTutto->click();
    // The message is queued before the click, because the generation reports within it.
    b.messaggi.Expect("Lo schema è stato costruito.");
    e->btnGeneraSchema->click();
    QApplication::processEvents();
    EXPECT_EQ(Editor(b), nullptr);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
    EXPECT_TRUE(b.EsisteLavoro("Villa.TVL"));
    EXPECT_EQ(Edificio->DatiEdificio.Committente, "Mario Rossi");
}

// The job to read is given by name only, so its directory has to be set in DriveTvl beforehand.
// The bench starts with one plant, hence the new one is number 2.
TEST(Copione, TheBuildChoiceWhileAddingAPlantBuildsItFromTheChosenJob) {
    Banco b;
    b.AvviaFinoAlLavoro();
    DriveTvl->DIR_LAVORI_CARDO = Commesse(b);
    ASSERT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
    b.F().NuovoImpiantoEditor(2, 3, "VILLA", 7);
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
    EXPECT_EQ(Descrizione(2), "VILLA");
    // Choice 3 builds without leaving an editor open, unlike choice 2 below.
    EXPECT_EQ(b.F().FormImpianto, nullptr);
    EXPECT_TRUE(b.F().Apriimpianton1->isEnabled());
    // Choice 2 opens the editor in the mode given.
    b.F().NuovoImpiantoEditor(2, 2, "VILLA", 7);
    ASSERT_NE(Editor(b), nullptr);
    EXPECT_EQ(Editor(b)->ModoAmbienti, 1);
}

TEST(Copione, ACancelledMemoKeepsTheFileAsWrittenAndTheBatchGoesOn) {
    Banco b;
    b.AvviaFinoAlLavoro();
    const std::string cardo = Commesse(b);
    Galleria(b, true);
    // Memo() would confirm the dialog, so this handler edits the text and leaves with Escape,
    // which rejects a QDialog. The typed count of 0 is the probe: had it been taken, no plant
    // would be built, yet three are expected.
    b.dialoghi.Expect([](QDialog& d) {
        auto* memo = d.findChild<QPlainTextEdit*>();
        ASSERT_NE(memo, nullptr);
        memo->setPlainText(QStringLiteral("[Files]\n0\n"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    b.messaggi.ExpectContaining("Creazione automatica degli impianti:");
    b.F().ChiudiProgettoCorrente();
    b.F().NuovoDaCommessa(0, "VILLA", cardo, "Lotto");
    EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 3);
    const auto scritto = b.albero.LeggiBytes("Util/Copione.txt");
    // Compares the whole content, so neither the typed text nor changed line ends could pass.
    EXPECT_EQ(std::string(scritto.begin(), scritto.end()),
              TForm1::TestoCopione({"MONOLOCALE", "NEGOZI", "VILLA"}));
}

// The batch over a job the user agreed to replace: the old job's files go only once a plant
// is built; when none is, the old job stays as it was and the message says so.
TEST(Copione, OverAnotherJobTheOldOneGoesOnlyWhenAPlantIsBuilt) {
    // Both outcomes run the same steps and differ only in the count typed in the memo, so most
    // checks below are written against costruito.
    for (const bool costruito : {false, true}) {
        SCOPED_TRACE(costruito ? "built" : "nothing built");
        Banco b;
        b.AvviaFinoAlLavoro();
        const std::string cardo = Commesse(b);
        // The old name differs from the new job's Lotto.TVL in case alone, which lets the checks
        // tell the two apart: after a build lotto.tvl is gone and Lotto.TVL is there.
        b.albero.ScriviTesto("Lavori/lotto.tvl", "il lavoro di prima");
        // An extension the new job does not write: it must vanish with the old job too, so
        // removing just the files about to be rewritten would not be enough.
        b.albero.ScriviTesto("Lavori/Lotto.XYZ", "solo del lavoro di prima");
        Galleria(b, true);
        Memo(b, nullptr, TestoMemo(costruito ? "1\nVILLA\n" : "0\n"));
        if (!costruito) {
            b.messaggi.Expect("Non è stato creato nessun impianto: il nuovo lavoro \"Lotto\" non "
                              "è stato salvato.\rIl lavoro che aveva questo nome è rimasto "
                              "com'era.");
        }
        b.F().ChiudiProgettoCorrente();
        b.F().NuovoDaCommessa(3, "VILLA", cardo, "Lotto");
        EXPECT_EQ(b.messaggi.Pending(), 0u);
        EXPECT_EQ(b.EsisteLavoro("lotto.tvl"), !costruito);
        EXPECT_EQ(b.EsisteLavoro("Lotto.XYZ"), !costruito);
        EXPECT_EQ(b.EsisteLavoro("Lotto.TVL"), costruito);
        // Nothing of this name may remain in the jobs directory, whether the old job was replaced
        // or kept.
        EXPECT_FALSE(b.EsisteLavoro(".salvataggio-Lotto"));
        if (!costruito) {
            const auto vecchio = b.albero.LeggiBytes("Lavori/lotto.tvl");
            // The file must still hold its old text: its presence alone would not show that it was
            // left untouched.
            EXPECT_EQ(std::string(vecchio.begin(), vecchio.end()), "il lavoro di prima");
            EXPECT_EQ(Edificio->ModoProgetto, TC_Edificio::ModoSenzaNome);
            continue;
        }
        EXPECT_EQ(Edificio->NomeProgetto, "Lotto");
        EXPECT_EQ(Edificio->FileLavoro(), DriveTvl->DIR_LAVORI + "Lotto.TVL");
        EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
        EXPECT_EQ(Descrizione(1), "VILLA");
    }
}
