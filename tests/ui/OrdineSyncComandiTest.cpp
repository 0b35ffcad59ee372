// Every command that switches files, run from the menus and dialogs the user meets, once each
// with the file layer recording: at each step of its switch everything the step relies on is
// on disk, the record files the program writes in place among them.

#include "../OrdineSync.h"
#include "EditorPiantaBanco.h"

#include "materials/Distinta.h"
#include "model/DriveTvl.h"
#include "model/Impianto.h"
#include "plan/forms/FormDlgGenerazioneSchema2D.h"
#include "ui/DlgApriFile.h"
#include "ui/DlgSeletImpianto.h"
#include "ui/GalleriaSchemiDlg.h"
#include "ui/SalvaDlg.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <memory>

using platform::MessageAnswer;
using namespace ordine_sync;

namespace {

// A bench started afresh for each command, its settings given.
class Banchi {
public:
    // Builds the bench for one command. The reference returned, and everything taken from the
    // bench, is valid until the next call.
    Banco& Nuovo(const std::string& varie = "Flash=0") {
        // The old bench must be gone before the new one is built. Assignment alone would construct
        // the new one while the old still lives, and both work on the same globals, such as
        // Edificio.
        banco_.reset();
        banco_ = std::make_unique<Banco>(varie);
        return *banco_;
    }
    // Needs an earlier Nuovo(): until then there is no bench to refer to.
    Banco& operator*() { return *banco_; }

private:
    std::unique_ptr<Banco> banco_;
};

// The save dialog's name typed and confirmed.
void Nomina(Banco& b, const std::string& nome) {
    // Only queues the handler; the dialog opens when the caller triggers a command. The name is
    // captured by value because the handler runs after this function has returned.
    b.dialoghi.Expect<TSalvaDlg>([nome](TSalvaDlg& d) {
        d.EditNuovo->setText(QString::fromStdString(nome));
        d.btnOK->click();
    });
}

// The unnamed job saved as "PROVA", with `impianti` plants in all (schematics 8, 9, ...) and a
// bill for each.
void Prova(Banco& b, int impianti = 1) {
    b.AvviaFinoAlLavoro();
    // Plant 1 comes with the started job, so the loop adds from the second on: n = 2 loads
    // schematic 8, n = 3 loads 9, and with one plant it does not run.
    for (int n = 2; n <= impianti; ++n) {
        TC_SCHEMA s;
        ASSERT_EQ(s.Carica(1, 6 + n, 0, ""), 0);
        ASSERT_EQ(s.CostruisciImpianto(nullptr, nullptr, false), 0);
    }
    // The plants were added directly to the model, so the job's count is brought into line before
    // the save writes it.
    Edificio->DatiEdificio.ContaImpianti = Impianto->NumeroImpianti();
    Nomina(b, "PROVA");
    // The job has no name yet, so this command opens the save dialog that Nomina has just
    // prepared.
    b.F().Salva1->trigger();
    ASSERT_EQ(Edificio->NomeProgetto, "PROVA");
    // Plants are numbered from 1. The bills are written after the save, when the job is already
    // PROVA, and each carries its plant's number in its text.
    for (std::uint16_t n = 1; n <= impianti; ++n) {
        T_DISTINTA d(n, false);
        RecRigaDistinta riga = d.NuovaRiga();
        riga.Descrizione = "distinta " + std::to_string(n);
        d.Righe = {riga};
        d.Salva();
    }
    // The last plant becomes the current one: with three plants, "copy onto the current plant"
    // writes over plant 3.
    ASSERT_TRUE(Edificio->ApriImpianto(static_cast<std::uint16_t>(impianti)));
    b.F().ImpostaVociImpianti();
}

// The platform's save-as dialog with the file chosen.
void Scegli(Banco& b, const std::string& percorso) {
    // QFileDialog's accept() is protected, so it is invoked by name through the meta-object.
    b.dialoghi.Expect<QFileDialog>([percorso](QFileDialog& d) {
        d.selectFile(QString::fromStdString(percorso));
        QMetaObject::invokeMethod(&d, "accept");
    });
}

// "Apertura Progetto"'s new-job page with a taken name, its overwrite confirmed; then the
// gallery's OK (plant 1 built at once) or its build button (the editor builds it).
void NuovoSopra(Banco& b, const std::string& nome, bool editor) {
    // The question and both dialogs are prepared first, because all of them come up inside the
    // single trigger at the end.
    b.messaggi.Expect("Il file esiste già!.\rVuoi sovrascrivere?", MessageAnswer::Yes);
    b.dialoghi.Expect<TDlgApriFile>([nome](TDlgApriFile& d) {
        d.btnNuovo->click();
        d.EditNuovo->setText(QString::fromStdString(nome));
        d.OKBtn->click();
    });
    b.dialoghi.Expect<TGalleriaSchemiDlg>([editor](TGalleriaSchemiDlg& d) {
        QTest::mouseClick(d.PaintBox[2], Qt::LeftButton);
        (editor ? d.btnCostruisci : d.btnOK)->click();
    });
    b.F().Apri1->trigger();
}

// "Nuovo (Leggi dati CARDO10)" on sibling job VILLA over the taken name VILLA, the batch
// building one plant per sibling job with the rule file as written.
void CommessaSopra(Banco& b) {
    b.messaggi.Expect("Un file con nome VILLA\resiste già nella dir\r" + DriveTvl->DIR_LAVORI +
                          "\rVuoi sovrascrivere?",
                      MessageAnswer::Yes);
    // Capturing the bench by reference is enough here: the trigger that runs this handler is in
    // this same function.
    b.dialoghi.Expect<TDlgApriFile>([&b](TDlgApriFile& d) {
        // The file system model fills its folder in the background. The wait ends as soon as three
        // rows are there, or after 250 turns of 20 ms, about 5 seconds, and the selection is then
        // tried anyway.
        for (int i = 0; i < 250 && d.Modello->rowCount(d.StShellListView1->rootIndex()) < 3; ++i)
            QTest::qWait(20);
        d.StShellListView1->setCurrentIndex(
            d.Modello->index(QString::fromStdString(b.albero / "Cardo/VILLA.CRD")));
        d.OKBtn->click();
    });
    b.dialoghi.Expect<TGalleriaSchemiDlg>([](TGalleriaSchemiDlg& d) { d.btnCostruisci->click(); });
    b.messaggi.Expect("Vuoi attivare la lettura automatica?", MessageAnswer::Yes);
    // No dialog type is given, so this accepts the next dialog whatever its class.
    b.dialoghi.Expect([](QDialog& d) { d.accept(); });
    b.messaggi.ExpectContaining("Creazione automatica degli impianti:");
    b.F().NuovoLeggiCARDO1->trigger();
}

// "Disegno in pianta" with its generation dialog confirmed.
void DisegnoInPianta(Banco& b) {
    b.dialoghi.Expect<TFormDlgGenerazioneSchema2D>(
        [](TFormDlgGenerazioneSchema2D& d) { d.OKBtn->click(); });
    b.E().Vista2D3D1->trigger();
}

// The plant chooser: row `riga`, onto the current plant when copying.
void SceltaImpianto(Banco& b, int riga, bool sulCorrente) {
    // Rows count from 0. Without `sulCorrente` the dialog's own choice of target is left as it
    // opens.
    b.dialoghi.Expect<TDlgSeletImpianto>([riga, sulCorrente](TDlgSeletImpianto& d) {
        d.OvcVirtualListbox1->setCurrentRow(riga);
        if (sulCorrente) d.radCorrente->click();
        d.btnOK->click();
    });
}

} // namespace

// Each row of the table holds a name, a preparation, the command and the steps its switch must go
// through. What only sets the scene belongs in the preparation, so that the command holds the
// switch under test.
TEST(OrdineSyncComandi, EveryCommandThatSwitchesFilesSyncsWhatEachStepReliesOn) {
    // The rows' lambdas refer to this object, so it must outlive the check at the end.
    Banchi b;
    // Returns a preparation to run later; nothing starts while the table is being built. The plant
    // count is captured by value because the parameter is gone by then.
    const auto prova = [&](int impianti) { return [&b, impianti] { Prova(b.Nuovo(), impianti); }; };
    // An answer or a dialog still waiting means that the command took another path than the one
    // the row describes.
    const auto fine = [&] {
        EXPECT_EQ((*b).messaggi.Pending(), 0u);
        EXPECT_EQ((*b).dialoghi.Pending(), 0u);
    };
    const std::vector<Scambio> tabella = {
        {"Salva", prova(1),
         [&] {
             Edificio->DatiEdificio.Committente = "Rossi";
             (*b).F().Salva1->trigger();
         },
         FileIntero("PROVA.TVL")},
        {"Salva del lavoro senza nome, con un nome", [&] { b.Nuovo().AvviaFinoAlLavoro(); },
         [&] {
             Nomina(*b, "NUOVO");
             (*b).F().Salva1->trigger();
             fine();
             EXPECT_EQ(Edificio->NomeProgetto, "NUOVO");
         },
         Trasferimento()},
        {"Salva con nome su un altro lavoro",
         [&] {
             // ALTRO must exist beforehand: it is what makes the command ask for the replacement
             // and switch over an existing file.
             Prova(b.Nuovo(), 1);
             (*b).albero.ScriviTesto("Lavori/ALTRO.TVL", "un altro lavoro");
         },
         [&] {
             Scegli(*b, (*b).Lavori("ALTRO.TVL"));
             (*b).messaggi.Expect("ALTRO.TVL esiste già.\rVuoi sostituirlo?", MessageAnswer::Yes);
             (*b).F().Salvaconnome1->trigger();
             fine();
             EXPECT_EQ(Edificio->NomeProgetto, "ALTRO");
         },
         Trasferimento()},
        {"Salva con nome in un nome nuovo", prova(1),
         [&] {
             // The name is free, so no replacement question is prepared, unlike the row above.
             Scegli(*b, (*b).Lavori("COPIA.TVL"));
             (*b).F().Salvaconnome1->trigger();
             fine();
             EXPECT_EQ(Edificio->NomeProgetto, "COPIA");
         },
         Trasferimento()},
        {"Salva con nome del lavoro senza nome", [&] { b.Nuovo().AvviaFinoAlLavoro(); },
         [&] {
             Scegli(*b, (*b).Lavori("NOMINATO.TVL"));
             (*b).F().Salvaconnome1->trigger();
             fine();
             EXPECT_EQ(Edificio->NomeProgetto, "NOMINATO");
             // The unnamed file must not stay behind: a later start would find it and offer to
             // keep it, as a row further down shows.
             EXPECT_FALSE((*b).EsisteLavoro("$_NONE_$.$T$"));
         },
         Trasferimento()},
        {"Apri, nuovo lavoro sopra un nome preso", prova(1),
         [&] {
             // The taken name is that of the job now open, so the new job replaces the very files
             // in use.
             NuovoSopra(*b, "PROVA", false);
             fine();
             EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 1);
         },
         Trasferimento()},
        {"Apri, nuovo lavoro per l'editor sopra un nome preso", prova(1),
         [&] {
             NuovoSopra(*b, "PROVA", true);
             fine();
             EXPECT_TRUE((*b).F().EditorSchemaAperto);
         },
         Trasferimento()},
        {"Nuovo da una commessa sopra un nome preso",
         [&] {
             // The text continues the settings after Flash=0 and opens a section of its own, hence
             // the CR LF pairs inside it.
             Banco& banco = b.Nuovo("Flash=0\r\n[Schema]\r\nLeggiCardoTurbo=1");
             banco.AvviaFinoAlLavoro();
             // The sibling jobs are copied as bytes, so their content and line ends reach the
             // bench unchanged.
             for (const auto& f :
                  std::filesystem::directory_iterator(std::string(TALVO_FIXTURES_DIR) + "/cardo"))
                 banco.albero.ScriviBytes("Cardo/" + f.path().filename().string(),
                                          platform::ReadWholeFile(f.path().string()));
             banco.albero.ScriviTesto("Lavori/VILLA.TVL", "il lavoro che aveva il nome");
         },
         [&] {
             CommessaSopra(*b);
             fine();
             // One plant for each sibling job: the same three that the dialog handler waits to see
             // listed.
             EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 3);
         },
         Trasferimento()},
        {"lavoro senza nome di una sessione precedente conservato all'avvio",
         [&] {
             // The files are laid down before the program starts, since here the start itself is
             // the command: it finds them and asks.
             Banco& banco = b.Nuovo();
             banco.albero.ScriviTesto("Lavori/$_NONE_$.$T$", "il lavoro senza nome");
             banco.albero.ScriviTesto("Lavori/$_NONE_$.IMP", "i suoi impianti");
         },
         [&] {
             (*b).messaggi.ExpectContaining("Vuoi conservarlo con il nome \"SenzaNome1\"",
                                            MessageAnswer::Yes);
             (*b).AvviaFinoAlLavoro();
             fine();
             EXPECT_TRUE((*b).EsisteLavoro("SenzaNome1.TVL"));
         },
         Trasferimento()},
        {"Copia impianto sull'impianto corrente", prova(3),
         [&] {
             // Row 0 is copied onto the current plant, which Prova leaves at the third.
             SceltaImpianto(*b, 0, true);
             (*b).F().Nuovoimpiantocopiato1->trigger();
             fine();
         },
         Distinte()},
        {"Cancella impianto", prova(3),
         [&] {
             SceltaImpianto(*b, 1, false);
             (*b).F().Cancellaimpianton1->trigger();
             fine();
             EXPECT_EQ(Edificio->DatiEdificio.ContaImpianti, 2);
         },
         Distinte({".IIM"})},
        {"Disegno in pianta",
         [&] {
             Banco& banco = b.Nuovo();
             Galleria(banco);
             Prova(banco, 1);
         },
         [&] {
             DisegnoInPianta(*b);
             fine();
             EXPECT_EQ(Edificio->DatiEdificio.DisegniPresenti, 1);
         },
         Disegni({".IMP"})},
        {"Disegno in pianta sul lavoro senza nome, che prende un nome",
         [&] {
             Banco& banco = b.Nuovo();
             Galleria(banco);
             banco.AvviaFinoAlLavoro();
         },
         [&] {
             // The job is still unnamed, so opening the plan editor first gives it the name
             // "pianta" and then writes the drawings.
             ApriEditorPianta(*b);
             fine();
             EXPECT_EQ(Edificio->NomeProgetto, "pianta");
             EXPECT_EQ(Edificio->DatiEdificio.DisegniPresenti, 1);
         },
         [] {
             // Two switches follow one another in this command, so the expected steps are those of
             // the transfer followed by those of the drawings. The lambda is called on the spot to
             // build the joined list.
             std::vector<Passo> passi = Trasferimento();
             for (const Passo& p : Disegni({".IMP"})) passi.push_back(p);
             return passi;
         }()},
        {"Salva dell'editor della pianta",
         [&] {
             Banco& banco = b.Nuovo();
             Galleria(banco);
             banco.AvviaFinoAlLavoro();
             // Opening the editor writes files too, so it belongs to the preparation; the command
             // is left with the editor's save alone.
             TFormDraw3D2D& editor = ApriEditorPianta(banco);
             banco.orologio.Advance(1000);
             // This is the overload that picks an entry of a combo box, not the one for the file
             // dialog.
             Scegli(editor.cmbPiani, 0);
         },
         [&] {
             // The editor is fetched from the frame again, because the reference taken in the
             // preparation is local to that lambda.
             auto* editor = qobject_cast<TFormDraw3D2D*>((*b).F().FormDraw3D2D.data());
             ASSERT_NE(editor, nullptr);
             ASSERT_TRUE(editor->Caricato());
             editor->Salva1->trigger();
             fine();
             EXPECT_FALSE(editor->Modificato());
         },
         Disegni({".IMP", ".COL"})},
    };
    // Up to here the rows have only been described; the preparations and commands run in this
    // call.
    ControllaScambi(tabella);
}
