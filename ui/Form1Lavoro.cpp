// The frame's job operations that the start and the shut-down need: the start job, the
// unnamed job's save question, the deletion of a job's files, and the shut-down itself.

#include "ui/Form1.h"

#include "drawing/view/FormViewBirds.h"
#include "materials/forms/FormCorpiCS.h"
#include "materials/forms/FormDistinta.h"
#include "materials/forms/FormTOR.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "model/TrasferimentoLavoro.h"
#include "platform/Command.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "ui/FormDatiId.h"
#include "ui/FormEditNote.h"
#include "ui/FormElabora.h"
#include "ui/FormToolParzialiDerivazione.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kEstensioneLavoro = ".TVL";
constexpr const char* kPrefissoConservato = "SenzaNome";

} // namespace

void TForm1::CancellaFileProgetto(const std::string& cartella, const std::string& base) {
    for (const FileDiLavoro& f : FileDelLavoro(cartella, base)) {
        const int err = platform::RemoveFile(f.percorso);
        if (err != 0 && err != ENOENT)
            throw platform::IoError(f.percorso, "cancellazione", platform::ErrnoText(err));
    }
}

std::string TForm1::NomeLavoroConservato(const std::string& cartella) {
    for (int n = 1;; ++n) {
        const std::string nome = kPrefissoConservato + std::to_string(n);
        if (FileDelLavoro(cartella, nome).empty()) return nome;
    }
}

// The one place that binds a job's files to its base name.
void TForm1::AssegnaFileLavoro() {
    Edificio->AssegnaFile();
}

// Plant 1 of a new job, built from the schematic just loaded: its records, its copy in the
// job's schematic file and the job file are written.
void TForm1::CostruisciPrimoImpianto() {
    Schema->CostruisciImpianto(nullptr, nullptr, false);
}

// An unnamed job left by an earlier run (the user kept it without naming it, or the run
// ended abnormally) is not overwritten without asking: the user may keep it under a name.
void TForm1::ConservaLavoroSenzaNome() {
    const std::string& lavori = DriveTvl->DIR_LAVORI;
    const auto fileLavoro = [](const std::string& coda) {
        return QString::fromStdString(coda).compare(
                   QString::fromLatin1(TC_Edificio::EstensioneSenzaNome), Qt::CaseInsensitive) == 0;
    };
    const auto file = FileDelLavoro(lavori, TC_Edificio::NomeSenzaNome);
    if (std::none_of(file.begin(), file.end(), [&](const auto& f) { return fileLavoro(f.coda); }))
        return;
    const std::string nome = NomeLavoroConservato(lavori);
    const std::string domanda = "È rimasto un lavoro senza nome da una sessione precedente.\r"
                                "Vuoi conservarlo con il nome \"" +
                                nome + "\" ?\rAltrimenti sarà sostituito dal nuovo lavoro.";
    if (platform::Messaggi(domanda, platform::MessageKind::Question,
                           platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes)
        return;
    // The files move under the name as the unnamed job's "Salva" moves them: whole, or not at
    // all, and an interruption is put right at the next start.
    TrasferimentoLavoro t;
    t.cartellaOrigine = t.cartellaDestinazione = lavori;
    t.baseOrigine = TC_Edificio::NomeSenzaNome;
    t.baseDestinazione = nome;
    t.estensione = EstensioneNominata;
    t.sposta = true;
    TrasferisciLavoro(t);
}

void TForm1::CreaProgetto(int numero, const std::string& /*nomeSchema*/,
                          const std::string& nomeLavoro, std::uint8_t tipo) {
    CreaLavoro(nomeLavoro, tipo, [&] {
        Schema->Svuota();
        Schema->Carica(1, numero, 0, "");
        CostruisciPrimoImpianto();
        return true;
    });
}

bool TForm1::CreaLavoro(const std::string& nomeLavoro, std::uint8_t tipo,
                        const std::function<bool()>& costruisci) {
    if (tipo != 3 && tipo != 4) {
        PreparaLavoro(nomeLavoro, tipo);
        if (!costruisci || costruisci()) return true;
        // Nothing was built: the new job is not left behind.
        CancellaFileProgetto(DriveTvl->DIR_LAVORI, nomeLavoro);
        return false;
    }
    // Over a job the user agreed to replace: the new job is made beside it and takes its
    // place whole, so a failure or an interruption leaves that job as it was.
    const std::string lavori = DriveTvl->DIR_LAVORI;
    bool fatto = false;
    try {
        fatto = CreaLavoroAlPosto(lavori, nomeLavoro, [&](const std::string& cartellaNuova) {
            DriveTvl->DIR_LAVORI = cartellaNuova;
            struct Rimetti {
                std::string cartella;
                ~Rimetti() { DriveTvl->DIR_LAVORI = cartella; }
            } rimetti{lavori};
            PreparaLavoro(nomeLavoro, tipo);
            return !costruisci || costruisci();
        });
    } catch (...) {
        // No job is open now: the unnamed one takes its place, as after a cancelled dialog.
        Edificio->ModoProgetto = TC_Edificio::ModoNessunLavoro;
        try {
            AssicuraProgetto();
        } catch (...) {
        }
        throw;
    }
    // The new job's files are bound where they now are; given up, the job stays bound to
    // nothing that exists, never to the files of the job it was to replace.
    if (fatto) AssegnaFileLavoro();
    return fatto;
}

void TForm1::PreparaLavoro(const std::string& nomeLavoro, std::uint8_t tipo) {
    Edificio->ModoProgetto = tipo;
    if (tipo == TC_Edificio::ModoSenzaNome) {
        try {
            ConservaLavoroSenzaNome();
        } catch (...) {
            // The earlier unnamed job is still there: no job is open, so nothing deletes it.
            Edificio->ModoProgetto = TC_Edificio::ModoNessunLavoro;
            throw;
        }
        Edificio->NomeProgetto = TC_Edificio::NomeSenzaNome;
        Edificio->EstensioneProgetto = TC_Edificio::EstensioneSenzaNome;
    } else {
        Edificio->NomeProgetto = nomeLavoro;
        Edificio->EstensioneProgetto = kEstensioneLavoro;
    }
    AssegnaFileLavoro();
    Edificio->Nuovo();
    ImpostaVociImpianti();
}

void TForm1::Descrizione1Click() {
    if (!Edificio) return;
    ChiudiToolParzialiDerivazione();
    if (EseguiDatiId(!DriveTvl || DriveTvl->EmulazioneDosInvio, this) && FormElabora)
        FormElabora->ProgettoModificato = true;
    if (FormElabora) FormElabora->RipristinaFuoco();
}

void TForm1::Note1Click() {
    ChiudiToolParzialiDerivazione();
    ApriNote(0);
}

void TForm1::ApriNote(std::uint8_t modo) {
    if (NoteAperte || !DriveTvl) return;
    auto* note = new TFormEditNote;
    try {
        note->Apri(modo);
    } catch (...) {
        delete note;
        throw;
    }
    PanelToolBar->hide();
    BaseDati1->menuAction()->setVisible(false);
    FormEditNote = note;
    Modo = ModoNote;
    NoteAperte = true;
    note->Esci = [this, note] {
        FiglioChiuso(NoteAperte, true);
        if (FormElabora) FormElabora->FormResize();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(note->parentWidget())) sub->deleteLater();
        AggiornaMenu();
    };
    MostraFiglio(note);
    note->OvcTextFileEditor1->setFocus();
    AggiornaMenu();
}

void TForm1::Salva1Click() {
    if (FormElabora) FormElabora->RegistraVideata(true, true);
    Edificio->SalvaProgetto();
    // The unnamed job is then given a name; cancelled, it stays saved as the unnamed job.
    if (Edificio->ModoProgetto == TC_Edificio::ModoSenzaNome) SalvaConNome();
}

int TForm1::ChiediSalvataggio(std::uint8_t modo) {
    // The job's state tells whether an unnamed job is open, not the files on disk.
    if (!Edificio || Edificio->ModoProgetto != TC_Edificio::ModoSenzaNome) return 0;
    const char* domanda = modo == 0
                              ? "Il file non è stato salvato.\rVuoi salvarlo ora ?"
                              : "Il file precedente non è stato salvato.\rVuoi salvarlo ora ?";
    if (FormElabora && (FormElabora->ProgettoModificato || FormElabora->VideataModificata(true))) {
        if (platform::Messaggi(domanda, platform::MessageKind::Information,
                               platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes) {
            Salva1Click();
            return 1;
        }
    }
    Edificio->ModoProgetto = TC_Edificio::ModoNessunLavoro;
    CancellaFileProgetto(DriveTvl->DIR_LAVORI, TC_Edificio::NomeSenzaNome);
    // The page's changes went with the job: the next job starts unchanged, and is not offered
    // for saving unless the user changes it.
    if (FormElabora) FormElabora->Modificato = false;
    return 2;
}

// --- Shut-down ---

void TForm1::closeEvent(QCloseEvent* evento) {
    bool chiudi = false;
    const bool riuscito = platform::RunCommand([&] {
        chiudi = FormCloseQuery();
        if (chiudi) FormClose();
    });
    // A failing save keeps the program running with the job as it is.
    if (!riuscito || !chiudi) {
        evento->ignore();
        return;
    }
    evento->accept();
    QCoreApplication::quit();
}

bool TForm1::FormCloseQuery() {
    // Open notes with changes ask their own question first; the frame would drop them.
    if (NoteAperte)
        if (auto* note = qobject_cast<TFormEditNote*>(FormEditNote.data()))
            note->ChiediSalvataggio();
    if (Modo == ModoElabora) return true;
    if (platform::Messaggi("Vuoi uscire dal programma?", platform::MessageKind::Question,
                           platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes)
        return false;
    // The archive and catalogue windows keep their edits until they are written: each asks
    // its own question before the program ends.
    if (ArchivioAperto)
        if (auto* archivio = qobject_cast<TFormCorpiCS*>(FormCorpiCS.data()))
            if (!archivio->SalvaSeModificato(true)) return false;
    if (CatalogoAperto)
        if (auto* catalogo = qobject_cast<TFormTOR*>(FormTOR.data())) catalogo->ChiediSalvataggio();
    if (DistintaAperta)
        if (auto* distinta = qobject_cast<TFormDistinta*>(FormDistinta.data()))
            distinta->ChiediSalvataggio();
    return true;
}

void TForm1::FormClose() {
    if (VistaAereaAperta && FormViewBirds) FormViewBirds->close();
    if (Disegno2DAperto && FormDraw3D2D) FormDraw3D2D->close();
    // An open schematic editor leaves as its "Esci" does, so that a new job is not saved
    // without the plant being built in it.
    ChiudiEditorSchema();
    if (Edificio) {
        switch (Edificio->ModoProgetto) {
        case TC_Edificio::ModoSenzaNome:
            ChiediSalvataggio(0);
            break;
        case TC_Edificio::ModoNessunLavoro:
            break;
        default:
            // A named job is saved without asking.
            if (FormElabora) FormElabora->RegistraVideata(true, true);
            Edificio->SalvaProgetto();
            break;
        }
    }
    Congedo();
}
