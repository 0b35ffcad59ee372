// The frame's job commands: new, open, save under a name and save as.

#include "ui/Form1.h"

#include "model/Avvisi.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Schema.h"
#include "model/TrasferimentoLavoro.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/ItalianFileDialog.h"
#include "ui/ApriFile.h"
#include "ui/FormDatiId.h"
#include "ui/FormElabora.h"
#include "ui/FormToolParzialiDerivazione.h"
#include "ui/GalleriaSchemiDlg.h"
#include "ui/SalvaDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kEstensioneLavoro = ".TVL";

std::string SenzaSeparatore(std::string cartella) {
    while (cartella.size() > 1 && (cartella.back() == '\\' || cartella.back() == '/'))
        cartella.pop_back();
    return cartella;
}

} // namespace

std::string TForm1::EstensioneNominata(const std::string& coda) {
    return QString::fromStdString(coda).compare(
               QString::fromLatin1(TC_Edificio::EstensioneSenzaNome), Qt::CaseInsensitive) == 0
               ? std::string(kEstensioneLavoro)
               : coda;
}

void TForm1::Aggiorna() {
    if (Schema) Schema->SelezionaInizio();
    if (FormElabora) {
        FormElabora->DisegnaSchema();
        FormElabora->ForzaAggiornamento = true;
        FormElabora->MostraVideata(false);
    }
    AggiornaTitolo();
}

bool TForm1::ChiudiProgettoCorrente() {
    if (Edificio->ModoProgetto == TC_Edificio::ModoSenzaNome) {
        ChiediSalvataggio(2);
    } else if (Edificio->ModoProgetto != TC_Edificio::ModoNessunLavoro) {
        if (FormElabora) FormElabora->RegistraVideata(true, true);
        Edificio->SalvaProgetto();
    }
    return true;
}

void TForm1::AssicuraProgetto() {
    if (Edificio->ModoProgetto == TC_Edificio::ModoNessunLavoro) {
        CreaProgetto(SchemaIniziale, {}, {}, TC_Edificio::ModoSenzaNome);
        Aggiorna();
    } else if (FormElabora) {
        FormElabora->RipristinaFuoco();
    }
}

void TForm1::Apri1Click() {
    ChiudiToolParzialiDerivazione();
    // The open job is closed only once the command's dialogs are confirmed: a cancel on the
    // way ends it with the job as it was, changes and all.
    RisultatoApriFile scelta;
    const int esito = EseguiApriFile(0, scelta, this);
    bool sostituito = true;
    if (esito == 0) {
        ChiudiProgettoCorrente();
        ApriLavoro(scelta);
    } else if (esito == 1) {
        sostituito = NuovoDaCommessa(scelta.Tipo, scelta.NomeCommessa, scelta.Cartella,
                                     scelta.NomeLavoro, true);
    } else if (esito == 3) {
        sostituito = NuovoProgetto(scelta.Tipo, scelta.NomeLavoro, true, scelta.Cartella);
    } else {
        sostituito = false;
    }
    if (!sostituito) {
        AssicuraProgetto();
        return;
    }
    AzzeraAppunti();
    if (FormElabora) FormElabora->ProgettoModificato = false;
}

void TForm1::ApriLavoro(const RisultatoApriFile& scelta) {
    // The job is read before it replaces the open one: a job that cannot be read leaves
    // the previous binding and state, so no later save writes one job into the other.
    const std::string cartella = DriveTvl->DIR_LAVORI;
    const std::string nome = Edificio->NomeProgetto;
    const std::string estensione = Edificio->EstensioneProgetto;
    const std::uint8_t modo = Edificio->ModoProgetto;
    const auto ripristina = [&] {
        DriveTvl->DIR_LAVORI = cartella;
        Edificio->NomeProgetto = nome;
        Edificio->EstensioneProgetto = estensione;
        Edificio->ModoProgetto = modo;
        AssegnaFileLavoro();
    };
    bool caricato = false;
    try {
        // A save into that directory that was interrupted is put right before it is read.
        for (const std::string& m : RecuperaTrasferimenti(scelta.Cartella)) Avvisa(m);
        DriveTvl->DIR_LAVORI = scelta.Cartella;
        Edificio->NomeProgetto = scelta.NomeLavoro;
        Edificio->EstensioneProgetto = kEstensioneLavoro;
        AssegnaFileLavoro();
        caricato = Edificio->Carica(scelta.Impianto);
    } catch (...) {
        ripristina();
        AssicuraProgetto();
        throw;
    }
    if (!caricato) {
        ripristina();
        AssicuraProgetto();
        return;
    }
    Edificio->ModoProgetto = 2;
    ImpostaVociImpianti();
    Schema->SelezionaInizio();
    if (FormElabora) FormElabora->DisegnaSchema();
    Schema->TipoSelezionePrecedente = TC_SCHEMA_BASE::SelezioneNessuna;
    if (FormElabora) {
        FormElabora->ForzaAggiornamento = true;
        FormElabora->MostraVideata(false);
    }
    AggiornaTitolo();
}

bool TForm1::SalvaConNome() {
    std::string nome;
    if (!EseguiSalvaDlg(nome, this)) return false;
    if (FormElabora) FormElabora->RipristinaFuoco();
    // The unnamed job's files are copied under the name, replacing a job of that name the
    // user agreed to replace, and leave only once the named job is whole: a failure leaves
    // the unnamed job bound to its own files, and an interruption is put right at the next
    // start.
    TrasferimentoLavoro t;
    t.cartellaOrigine = t.cartellaDestinazione = DriveTvl->DIR_LAVORI;
    t.baseOrigine = TC_Edificio::NomeSenzaNome;
    t.baseDestinazione = nome;
    t.estensione = EstensioneNominata;
    t.sposta = true;
    TrasferisciLavoro(t);
    Edificio->ModoProgetto = 0;
    Edificio->NomeProgetto = nome;
    Edificio->EstensioneProgetto = kEstensioneLavoro;
    AssegnaFileLavoro();
    AggiornaTitolo();
    return true;
}

bool TForm1::VerificaDestinazione(const std::string& percorso) {
    const QFileInfo file(QString::fromStdString(percorso));
    const std::string nome = SenzaEstensione(file.fileName().toStdString());
    // A name no job can have is refused with the reason: the dialog closing with nothing saved
    // would look like a save.
    if (!NomeLavoroValido(nome)) {
        SegnalaNomeNonValido(nome);
        return false;
    }
    if (NomeLavoroTroppoLungo(nome)) return false;
    // The open job onto itself: the same canonical directory and the name in any letter case.
    std::error_code ec;
    const fs::path dir = fs::weakly_canonical(file.absolutePath().toStdString(), ec);
    const fs::path lavori = fs::weakly_canonical(
        platform::ResolvePath(DriveTvl->DIR_LAVORI.empty() ? "."
                                                           : SenzaSeparatore(DriveTvl->DIR_LAVORI)),
        ec);
    if (dir == lavori &&
        QString::fromStdString(nome).compare(QString::fromStdString(Edificio->NomeProgetto),
                                             Qt::CaseInsensitive) == 0)
        return false;
    const std::string cartella = dir.string() + "/";
    // The job to be replaced is replaced by the copy, whole, only once the copy is made.
    if (EsisteLavoro(cartella, nome) &&
        platform::Messaggi(nome + ".TVL esiste già.\rVuoi sostituirlo?",
                           platform::MessageKind::Warning,
                           platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes)
        return false;
    return true;
}

void TForm1::Salvaconnome1Click() {
    ChiudiToolParzialiDerivazione();
    QFileDialog dlg(
        this, QStringLiteral("Salva con nome"),
        QString::fromStdString(platform::ResolvePath(
            DriveTvl->DIR_LAVORI.empty() ? "." : SenzaSeparatore(DriveTvl->DIR_LAVORI))),
        QStringLiteral("*.TVL (*.TVL *.tvl)"));
    dlg.setObjectName(QStringLiteral("SaveDialog1"));
    platform::qt::ItalianFileDialog(dlg);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("TVL"));
    // The overwrite question goes through the message service like every other.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    const std::string percorso = dlg.selectedFiles().front().toStdString();
    if (!VerificaDestinazione(percorso)) return;
    const QFileInfo file(QString::fromStdString(percorso));
    const std::string nome = SenzaEstensione(file.fileName().toStdString());
    const fs::path cartella = file.absolutePath().toStdString();
    const bool senzaNome = Edificio->ModoProgetto == TC_Edificio::ModoSenzaNome;
    // The job's files as they stand on disk, written under the new name whole or not at all;
    // a job there is replaced only then. The unnamed job's own files go once the copy is
    // whole.
    TrasferimentoLavoro t;
    t.cartellaOrigine = DriveTvl->DIR_LAVORI;
    t.baseOrigine = Edificio->NomeProgetto;
    t.cartellaDestinazione = cartella.string() + "/";
    t.baseDestinazione = nome;
    t.estensione = senzaNome ? std::function<std::string(const std::string&)>(EstensioneNominata)
                             : [](const std::string& coda) { return coda.substr(0, 4); };
    t.sposta = senzaNome;
    TrasferisciLavoro(t);
    if (senzaNome) Edificio->ModoProgetto = 0;
    Edificio->NomeProgetto = nome;
    Edificio->EstensioneProgetto = kEstensioneLavoro;
    DriveTvl->DIR_LAVORI = cartella.string() + "/";
    AssegnaFileLavoro();
    AggiornaTitolo();
}

void TForm1::Nuovo1Click() {
    ChiudiToolParzialiDerivazione();
    // The open job is closed only once the gallery is confirmed: a cancel ends the command
    // with the job as it was, changes and all.
    if (!NuovoProgetto(TC_Edificio::ModoSenzaNome, {}, true)) {
        AssicuraProgetto();
        return;
    }
    AzzeraAppunti();
}

bool TForm1::NuovoProgetto(std::uint8_t tipo, const std::string& nomeLavoro, bool chiudiPrima,
                           const std::optional<std::string>& cartella) {
    int numero = 1;
    std::string nomeSchema;
    std::optional<DatiEdificio> testi;
    const int scelta = EseguiGalleriaSchemi(0, numero, nomeSchema, this, &testi);
    if (scelta != 1 && scelta != 2) {
        // A job still open stays as it was; one closed before the gallery gives way to the
        // unnamed job.
        if (chiudiPrima) return false;
        AssicuraProgetto();
        return true;
    }
    if (chiudiPrima && !ChiudiPerNuovoLavoro(tipo, nomeLavoro, cartella)) {
        AssicuraProgetto();
        return true;
    }
    if (scelta == 1) {
        CreaProgetto(numero, nomeSchema, nomeLavoro, tipo);
        // The identification texts confirmed in the gallery go to the job just made.
        if (testi && Edificio) {
            CopiaDatiIdentificativi(*testi, Edificio->DatiEdificio);
            Edificio->Salva();
            if (FormElabora) FormElabora->ProgettoModificato = true;
        }
        Aggiorna();
        return true;
    }
    // The new job's first plant is built in the schematic editor.
    CreaLavoro(nomeLavoro, tipo, {});
    if (testi && Edificio) CopiaDatiIdentificativi(*testi, Edificio->DatiEdificio);
    AggiornaTitolo();
    ApriEditorSchema(0, {}, nomeSchema, numero);
    return true;
}
