// The working window's commands that change a plant in larger steps: splitting a branch,
// raising the branch powers, forcing a fan-coil flow or a pipe's inner diameter, copying and
// pasting a manifold.

#include "ui/FormElabora.h"

#include "calc/Ricalcola.h"
#include "drawing/CollettoreDisegnoVettoriale.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/ComponenteSchema.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/NodoSchema.h"
#include "model/RandomFile.h"
#include "model/Schema.h"
#include "model/Tronchi.h"
#include "model/Vocabolario.h"
#include "platform/Numbers.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/TabellaRecord.h"
#include "ui/AuPotenzaDlg.h"
#include "ui/DirCardoDlg.h"
#include "ui/Form1.h"
#include "ui/FormDlgSisUmis.h"
#include "ui/FormSdoppiaPot.h"
#include "ui/FormToolParzialiDerivazione.h"
#include "ui/InputDIDlg.h"
#include "ui/InputPortataDlg.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>

#include <algorithm>

namespace {

// A forcing confirmed sets its bit; cancelled, it clears that bit only: the forcing goes and
// every other mark of the flags byte stays.
void Forzatura(bool confermata, std::uint8_t& flag, std::uint8_t bit) {
    // With flag 5 and bit 4, a confirmation leaves 5 and a cancellation gives 1. The operators
    // work on int, so the result is cast back to the byte.
    if (confermata)
        flag = static_cast<std::uint8_t>(flag | bit);
    else
        flag = static_cast<std::uint8_t>(flag & ~bit);
}

// The letter of the material chosen in the combo box, or 0 when nothing is chosen: currentIndex is
// then -1, and a negative index must not reach LetteraMateriale.
char Materiale(QComboBox* combo) {
    const int m = combo->currentIndex();
    return m < 0 ? 0 : static_cast<char>(LetteraMateriale(m));
}

// The component selected in the schematic; null when the selection is not a manifold.
ComponenteSchema* ComponenteSelezionato() {
    // The test on Schema lets the copy and paste commands check one pointer for both cases, no
    // schematic and no suitable selection.
    return Schema ? Schema->ComponenteSelezionato() : nullptr;
}

} // namespace

// Ties menu items and buttons to their handlers. The items and buttons must already exist, so
// CreaMenu and CreaBarraStrumenti have to run first. Commands that can be chosen at once are
// enabled here; those that depend on the page are only marked with SegnaCollegata.
void TFormElabora::CollegaComandi() {
    Comando(SdoppiaDerivazione1, true, [this] { SdoppiaDerivazione1Click(); });
    Comando(Aumentopotenza1, true, [this] { Aumentopotenza1Click(); });
    Comando(Forzaturaportata1, true, [this] { Forzaturaportata1Click(); });
    Comando(Forzaturadiametrotubo1, true, [this] { Forzaturadiametrotubo1Click(); });
    Comando(Sistemadimisura1, true, [this] { Sistemadimisura1Click(); });
    // CreaMenu leaves this item disabled, so it is enabled explicitly once its handler is in
    // place.
    Sistemadimisura1->setEnabled(true);
    Comando(DirCARDO1, true, [this] { DirCARDO1Click(); });
    // The schematic as it stands, for inspection, in the current directory.
    Comando(DebugSchema1, false, [] {
        // The item is enabled whether or not a schematic is loaded, so the pointer is tested at
        // each click.
        if (Schema) Schema->Salva(std::string("Debug.sch"));
    });
    // Enabled but still out of sight: CreaMenu hides this item.
    DebugSchema1->setEnabled(true);
    Comando(Defaultnote1, true, [this] {
        ChiudiToolParzialiDerivazione();
        cornice_.ApriNote(1);
    });
    Defaultnote1->setEnabled(true);
    DirCARDO1->setEnabled(true);
    // Restructure: the page stored and written, then the schematic editor on the current plant.
    const auto ristruttura = [this] {
        ChiudiToolParzialiDerivazione();
        RegistraVideata(true, true);
        Modificato = true;
        cornice_.ApriEditorSchema(1, {}, {}, 0);
    };
    // The menu item and the tool button each get a copy of the same lambda, so a change to the
    // steps above reaches both.
    Comando(Ristruttura1, true, ristruttura);
    Comando(btnRistrutturaSchema, true, ristruttura);
    Ristruttura1->setEnabled(true);
    btnRistrutturaSchema->setEnabled(true);
    Comando(Copiacollettore1, true, [this] { Copiacollettore1Click(); });
    Comando(Incollacollettore1, false, [this] { Incollacollettore1Click(); });
    Comando(Forzaturadiametrotubonodo1, true, [this] { btnInDINodoClick(); });
    Comando(btnInDINodo, true, [this] { btnInDINodoClick(); });
    // The boiler and trunk buttons share the menu item's handler, which finds the pipe from the
    // selection in the schematic and not from the button pressed.
    Comando(btnInDIcaldaia, true, [this] { Forzaturadiametrotubo1Click(); });
    Comando(btnInDITronco, true, [this] { Forzaturadiametrotubo1Click(); });
    for (QAction* a : {SdoppiaDerivazione1, Aumentopotenza1, Forzaturadiametrotubo1})
        a->setEnabled(true);
    for (QToolButton* b : {btnInDINodo, btnInDIcaldaia, btnInDITronco}) b->setEnabled(true);
    // Enabled by the pages where they apply.
    SegnaCollegata(Forzaturaportata1);
    SegnaCollegata(Forzaturadiametrotubonodo1);
    SegnaCollegata(Copiacollettore1);
    SegnaCollegata(Incollacollettore1);
}

// Divides the power of the active branch between two branches. The model call takes only the two
// powers, so the branch it works on is given by DerivazioneCorrente and, for rings,
// AnelloCorrente; both must be set before it.
void TFormElabora::SdoppiaDerivazione1Click() {
    if (!ConfermaModificaDerivazioni() || !PaginaCollettore()) return;
    // Editing in the tables is ended before the active row and its power are read, so that the
    // dialog starts from what the user last typed.
    TerminaModificheTabelle();
    const bool anelli = JobAnelli();
    platform::qt::TabellaRecord* tabella = anelli ? TableDerivAnelli : tableInputDE;
    // A negative active row counts as row 0, and the column is kept at 1 or more, so that the cell
    // set after the reload is never in column 0.
    const int riga = std::max(0, tabella->RigaAttiva());
    const int colonna = std::max(1, tabella->ColonnaAttiva());
    // The branch of the active row (of the ring shown) is the current one.
    DerivazioneCorrente = static_cast<std::uint8_t>(riga + 1);
    double potenza = 0.0;
    if (anelli) {
        AnelloCorrente = AnelloMostrato;
        // Rings count from 1 too. Ring 0 must be refused before 1 is taken off to make an index.
        if (AnelloCorrente < 1 || AnelloCorrente > ColAnello->Anelli.size()) return;
        const auto& lista = ColAnello->Derivazioni.at(AnelloCorrente - 1u);
        if (DerivazioneCorrente > lista.size()) return;
        potenza = lista[DerivazioneCorrente - 1u].Potenza;
    } else {
        // This also covers an empty list: row 0 gives branch 1, which is greater than size 0, and
        // the command ends before the dialog.
        if (DerivazioneCorrente > Collettore->Derivazioni.size()) return;
        potenza = Collettore->Derivazioni[DerivazioneCorrente - 1u].Potenza;
    }
    double prima = 0.0;
    double seconda = 0.0;
    // When the dialog is cancelled, the powers stay as they were and the job is not marked as
    // modified.
    if (!EseguiSdoppiaPotenza(potenza, prima, seconda, this)) {
        RipristinaFuoco();
        return;
    }
    Modificato = true;
    // The model gives its first argument to the branch that moves down: the first part stays
    // at the current row.
    const int esito = anelli ? ColAnello->SdoppiaDerivazione(seconda, prima)
                             : Collettore->SdoppiaDerivazione(seconda, prima);
    // Zero means that the split was made; the table is reloaded only then.
    if (esito != 0) return;
    // Painting is held back so that the reload and the move to the cell appear as one change.
    tabella->setUpdatesEnabled(false);
    tabella->Modello().Ricarica();
    tabella->ImpostaCella(riga, colonna);
    tabella->setUpdatesEnabled(true);
    // The reload above covers only the branch table; the ring table is a separate one and needs
    // its own refresh.
    if (anelli) tableAnelli->Modello().AggiornaColonne(0, 6);
    RipristinaFuoco();
}

// Raises the powers by a percentage. The dialog is told whether a component is selected, and
// returns the percentage and the scope; scope 1 becomes the true flag of the recalculation, any
// other scope false.
void TFormElabora::Aumentopotenza1Click() {
    const bool collettore = Schema && Schema->TipoSelezione == TC_SCHEMA_BASE::SelezioneComponente;
    double percentuale = 0.0;
    std::uint8_t ambito = 0;
    if (EseguiAumentoPotenza(collettore, percentuale, ambito, this)) {
        // The page is stored first, so that the increase applies to the values on screen. The
        // recalculation then changes the model, and the page is shown again from it; storing after
        // the recalculation would put the old values back.
        RegistraVideata(true, true);
        Modificato = true;
        RicalcolaAumentoPotenza(ambito == 1, percentuale);
        ForzaAggiornamento = true;
        MostraVideata(false);
    }
    RipristinaFuoco();
}

// Forces the flow of the active branch, in jobs without rings. Confirming stores the flow and sets
// its mark; cancelling keeps the stored flow but removes the mark, so opening the dialog and
// cancelling is how a forcing is undone.
void TFormElabora::Forzaturaportata1Click() {
    Modificato = true;
    if (JobAnelli() || !PaginaCollettore()) return;
    TerminaModificheTabelle();
    const int riga = std::max(0, tableInputDE->RigaAttiva());
    // With no branches the row is 0 and the size is 0, so the command ends before the vector is
    // indexed.
    if (riga >= static_cast<int>(Collettore->Derivazioni.size())) return;
    DerivazioneCorrente = static_cast<std::uint8_t>(riga + 1);
    DerivazioneCollettore& d = Collettore->Derivazioni[static_cast<std::size_t>(riga)];
    // Only a body whose code begins with V or v can have its flow forced. The empty code is tested
    // first, because the next test reads its first character.
    if (d.CodiceCorpo.empty() || (d.CodiceCorpo[0] != 'V' && d.CodiceCorpo[0] != 'v')) return;
    // The dialog works on a copy, so the branch keeps its flow unless the entry is confirmed.
    double portata = d.Portata;
    const bool confermata = EseguiInputPortata(portata, this);
    if (confermata) d.Portata = portata;
    Forzatura(confermata, d.Flag, DerivazioneCollettore::FlagPortataForzata);
    // The mark has to be up to date before the calculation, which runs after a cancellation too.
    btnCalcolaClick();
    tableInputDE->setFocus();
}

// Forces the inner diameter of the pipe that goes with the selection: the main pipe for a node, a
// ring or branch for a component, the trunk for a schematic branch. In each case a copy goes to
// the dialog, the value is stored only if confirmed, and the forcing mark is set or cleared.
void TFormElabora::Forzaturadiametrotubo1Click() {
    Modificato = true;
    if (!Schema || !Impianto) return;
    switch (Schema->TipoSelezione) {
    case TC_SCHEMA_BASE::SelezioneNodo: {
        DatiImpianto& d = Impianto->DatiImpianto;
        // The dialog edits whole numbers, so the stored diameter is rounded for it. The rounded
        // value goes back only on confirmation: a stored 20.4 is offered as 20 and stays 20.4
        // after a cancellation.
        std::uint16_t di = platform::RoundTo<std::uint16_t>(d.DIPrincipale);
        const bool confermata = EseguiInputDI(1, Materiale(cld_cmbMat), di, this);
        if (confermata) d.DIPrincipale = di;
        // In FlagImpianto the forcing of the main pipe is the bit of value 2; the other bits
        // belong to other marks.
        Forzatura(confermata, d.FlagImpianto, 2);
        RipristinaFuoco();
        break;
    }
    case TC_SCHEMA_BASE::SelezioneComponente: {
        if (!PaginaCollettore()) return;
        TerminaModificheTabelle();
        // Rings and branches share one material, kept in the plant's data, while the node and
        // trunk cases read it from the combo box on their page.
        const char materiale = Impianto->DatiImpianto.MaterialeDerivazioni;
        if (JobAnelli()) {
            const int riga = std::max(0, tableAnelli->RigaAttiva());
            if (riga >= static_cast<int>(ColAnello->Anelli.size())) return;
            AnelloCorrente = static_cast<std::uint8_t>(riga + 1);
            RecAnello& a = ColAnello->Anelli[static_cast<std::size_t>(riga)];
            std::uint16_t di = a.Diametro;
            const bool confermata = EseguiInputDI(0, materiale, di, this);
            if (confermata) a.Diametro = di;
            Forzatura(confermata, a.Flag, RecAnello::FlagDiametroForzato);
            tableAnelli->setFocus();
        } else {
            const int riga = std::max(0, tableInputDE->RigaAttiva());
            if (riga >= static_cast<int>(Collettore->Derivazioni.size())) return;
            DerivazioneCorrente = static_cast<std::uint8_t>(riga + 1);
            DerivazioneCollettore& d = Collettore->Derivazioni[static_cast<std::size_t>(riga)];
            std::uint16_t di = d.Diametro;
            const bool confermata = EseguiInputDI(0, materiale, di, this);
            if (confermata) d.Diametro = di;
            Forzatura(confermata, d.Flag, DerivazioneCollettore::FlagDiametroForzato);
            tableInputDE->setFocus();
        }
        break;
    }
    case TC_SCHEMA_BASE::SelezioneRamo: {
        // A reference to the record held by Tronchi, so the diameter and the mark are changed in
        // place.
        RecTronco& t = Tronchi->RecTronco;
        std::uint16_t di = platform::RoundTo<std::uint16_t>(t.DITronco);
        const bool confermata = EseguiInputDI(1, Materiale(tro_cmbMAT), di, this);
        if (confermata) t.DITronco = di;
        Forzatura(confermata, t.FlagTronco, RecTronco::FlagDiametroForzato);
        RipristinaFuoco();
        break;
    }
    default:
        // No pipe goes with this selection, so there is nothing to recalculate.
        return;
    }
    // Also reached after a cancellation, since clearing a forcing can change the results.
    btnCalcolaClick();
}

// Forces the diameter of the manifold's node pipe. Its data are in the header base that ring and
// plain manifolds share, so one piece of code serves both.
void TFormElabora::btnInDINodoClick() {
    Modificato = true;
    if (!PaginaCollettore()) return;
    // The casts give both sides of the conditional the same base type. They are reference casts,
    // so the changes below reach the model's own header and not a copy.
    TestataCollettore& t = JobAnelli()
                               ? static_cast<TestataCollettore&>(ColAnello->DatiColAnello)
                               : static_cast<TestataCollettore&>(Collettore->DatiCollettore);
    std::uint16_t di = platform::RoundTo<std::uint16_t>(t.DiametroNodo);
    const bool confermata = EseguiInputDI(1, t.MaterialeNodo, di, this);
    if (confermata) t.DiametroNodo = di;
    Forzatura(confermata, t.FlagNodo, TestataCollettore::FlagDiametroForzato);
    btnCalcolaClick();
    RipristinaFuoco();
}

void TFormElabora::Copiacollettore1Click() {
    // The copy is identified by the component's record, not by its number in the schematic.
    const ComponenteSchema* c = ComponenteSelezionato();
    if (!c) return;
    if (JobAnelli())
        ColAnello->CopiaCollettore(c->RecordCollettore);
    else
        Collettore->CopiaCollettore(c->RecordCollettore);
    // Paste becomes available here, once there is something to paste.
    AbilitaVoce(Incollacollettore1, true);
}

void TFormElabora::Incollacollettore1Click() {
    Modificato = true;
    const ComponenteSchema* c = ComponenteSelezionato();
    if (!c || !PaginaCollettore()) return;
    const bool anelli = JobAnelli();
    // A manifold is not pasted onto itself: if record 7 was copied and the selected component also
    // has record 7, the command ends. Ring and plain manifolds keep separate copied records.
    if (c->RecordCollettore ==
        (anelli ? ColAnello->CollettoreCopiato : Collettore->CollettoreCopiato))
        return;
    const auto numero = static_cast<std::uint16_t>(c->Numero);
    int esito = 1;
    if (anelli) {
        esito = ColAnello->IncollaCollettore(numero);
    } else {
        // The copied manifold's plan drawing is duplicated within the job's block store.
        TC_RANDOM_FILE disegni(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto);
        CollettoreDisegnoVettoriale motore;
        esito = Collettore->IncollaCollettore(numero, &disegni, &motore);
        // The store is closed before the page is shown again below.
        disegni.Chiudi();
    }
    // Zero means success; after any other result the page is left as it is.
    if (esito == 0) MostraCollettore(1);
}

void TFormElabora::Sistemadimisura1Click() {
    if (!Edificio || !Schema) return;
    ChiudiToolParzialiDerivazione();
    // The dialog changes a copy, so a cancellation leaves the job's unit system alone.
    std::uint8_t sistema = Edificio->DatiEdificio.SistemaUnita;
    if (!EseguiSistemaMisura(sistema, this)) {
        RipristinaFuoco();
        return;
    }
    // Values typed into the page are stored, in the units they were typed in, before the
    // units change.
    RegistraVideata(true, true);
    ProgettoModificato = true;
    // The new system is stored first, then the job's units and the window's units are set, and
    // last the page is shown. Shown earlier, it would still use the old units.
    Edificio->DatiEdificio.SistemaUnita = sistema;
    Edificio->ImpostaUnitaMisura();
    ImpostaUnitaMisura();
    // Only the page of the selected element is shown again, and this is what puts its values in
    // the new units.
    switch (Schema->TipoSelezione) {
    case TC_SCHEMA_BASE::SelezioneNodo:
        MostraGeneratore(1);
        break;
    case TC_SCHEMA_BASE::SelezioneComponente:
        MostraCollettore(1);
        break;
    case TC_SCHEMA_BASE::SelezioneRamo:
        MostraTronco(1);
        break;
    default:
        break;
    }
}

void TFormElabora::DirCARDO1Click() {
    ChiudiToolParzialiDerivazione();
    TDirCardoDlg dlg(this);
    platform::qt::RunDialog(dlg);
    // The dialog's result is not used: focus goes back to the page however it is closed.
    RipristinaFuoco();
}
