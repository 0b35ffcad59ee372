// The working window's calculation commands: the element on the page (F3), the whole plant
// (Ctrl+F3), the flow-balancing toggle, the global data, the calculation log switch and the
// branch partials window.

#include "ui/FormElabora.h"

#include "calc/Calcola1.h"
#include "calc/CalcolaAnello.h"
#include "calc/CalcolaRete.h"
#include "calc/CalcoloCollettore.h"
#include "calc/Parziali.h"
#include "calc/Ricalcola.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "platform/Command.h"
#include "platform/qt/TabellaRecord.h"
#include "ui/Form1.h"
#include "ui/FormDlgDGlo.h"
#include "ui/FormToolParzialiDerivazione.h"

#include <QAction>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolButton>

// Stores the page first, calculates by the kind of selection, then shows the same page again in
// its after-calculation mode (2). Open table edits are ended before anything else so that a value
// still being typed takes part in the store. The old error is cleared from both the panel and the
// plant before the new calculation can set one. Bilanciamentoportata1Click also runs this after
// flipping its flag.
void TFormElabora::btnCalcolaClick() {
    if (Avvio == -1 || !Schema || !Impianto) return;
    TerminaModificheTabelle();
    MostraErroreCalcolo(0, 0);
    AzzeraErrore(Impianto->DatiImpianto);
    // Read once and captured by value, so the log is closed exactly when this run set out to open
    // it.
    const bool log = LogParziali && LogParziali->Attivo();
    // Run also when the calculation fails: the log is closed and shown, the job marked.
    auto finale = [this, log] {
        if (log) {
            LogParziali->Chiudi();
            ChiudiToolParzialiDerivazione();
            cornice_.ApriDettaglioCalcolo();
        }
        if (Edificio) Edificio->Calcolato = 1;
        Modificato = true;
    };
    // Opening the log is inside the try, so a failure there also goes through finale.
    try {
        if (log) LogParziali->Apri();
        switch (Schema->TipoSelezione) {
        case TC_SCHEMA_BASE::SelezioneNodo:
            RegistraGeneratore(true, true);
            CalcolaRete();
            SegnalaReteFermata();
            MostraGeneratore(2);
            break;
        case TC_SCHEMA_BASE::SelezioneRamo: {
            RegistraTronco(true, true);
            CalcolaRete();
            SegnalaReteFermata();
            NodoSchema* nodo = Schema->NodoSelezionato;
            // The branch index counts from 1, with 0 outside the valid range: with three branches,
            // 1 to 3 read Rami[0] to Rami[2]. Without the lower bound, 0 - 1u would wrap to a huge
            // index.
            const std::uint8_t r = Schema->IndiceRamo;
            if (nodo && r >= 1 && r <= nodo->Rami.size())
                Edificio->CaricaTronco(nodo->Rami[r - 1u]->RecordTronco);
            MostraTronco(2);
            break;
        }
        case TC_SCHEMA_BASE::SelezioneComponente: {
            // Stored into memory only: the page stays changed, and the manifold with its
            // results is written when the page is next stored.
            RegistraCollettore(true, false);
            std::int16_t codice = 0;
            bool modificato = false;
            // The job's kind decides the calculator. Each one lives only within its block, so its
            // change flag is copied out before it is destroyed.
            if (JobAnelli()) {
                TC_CALCOLA_ANE calcolo;
                calcolo.Calcola(codice);
                modificato = calcolo.ProgettoModificato;
            } else {
                TC_CALCOLA1 calcolo;
                calcolo.Calcola(codice);
                modificato = calcolo.ProgettoModificato;
            }
            // The flag is only raised here: a calculation that changed nothing must not wipe a
            // change recorded earlier.
            if (modificato) ProgettoModificato = true;
            MostraCollettore(2);
            break;
        }
        default:
            break;
        }
    } catch (...) {
        try {
            finale();
        } catch (...) {
            // The first error is the one the user sees.
        }
        // The inner handler has ended by now, so the bare throw passes on the calculation's own
        // exception, not one raised by finale.
        throw;
    }
    // Outside the try on purpose: an exception from finale on the normal path is not caught above,
    // which would run finale a second time.
    finale();
}

// Has to run after CalcolaRete, whose outcome it tests, and before the page is shown. It only sets
// the flag and never clears it.
void TFormElabora::SegnalaReteFermata() {
    // A network stopped by a manifold or a run left the plant without current totals: its
    // first error is shown with them, as after a whole recalculation.
    if (Impianto && RisultatiReteSuperati(Impianto->DatiImpianto))
        Impianto->DatiImpianto.SegnalaErrori = 1;
}

void TFormElabora::btnCalcolaTuttoClick() {
    if (Avvio == -1 || !Schema || !Impianto) return;
    TerminaModificheTabelle();
    // The in-memory plant goes to its record first, because the record is read back after a
    // confirmed measurement and unsaved values would be lost.
    Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
    // Makes the page count as changed, so the store that follows is not skipped even when no field
    // was edited.
    Modificato = true;
    RegistraVideata(true, true);
    AzzeraErroreSegnala(Impianto->DatiImpianto);
    // The measured lengths are in the plant's files: the plant record is read again.
    if (Edificio && Edificio->DatiEdificio.DisegniPresenti != 0 && RicalcoloLeq && RicalcoloLeq())
        Impianto->LeggiRecord(Schema->Intestazione.RecordImpianto);
    RicalcolaTutto();
    NonSegnalaSeSenzaErrori(Impianto->DatiImpianto);
    // The selection may already be the first element, and MostraVideata does nothing for an
    // unchanged selection unless forced.
    ForzaAggiornamento = true;
    Schema->SelezionaInizio();
    // False because the page was stored before the calculation; storing it again would put its old
    // fields over the new results.
    MostraVideata(false);
    DisegnaSchema();
    // Set again because storing the page cleared it.
    Modificato = true;
}

void TFormElabora::Bilanciamentoportata1Click() {
    if (Avvio == -1 || !PaginaCollettore()) return;
    Modificato = true;
    const bool anelli = JobAnelli();
    if (anelli)
        ColAnello->InvertiBilanciamento();
    else
        Collettore->InvertiBilanciamento();
    // Both casts give the same base type, so the conditional yields a reference to the manifold's
    // own header, without a copy.
    const TestataCollettore& h =
        anelli ? static_cast<const TestataCollettore&>(ColAnello->DatiColAnello)
               : static_cast<const TestataCollettore&>(Collettore->DatiCollettore);
    const bool attivo = h.Flag & TestataCollettore::FlagBilanciamento;
    btnCalcolaClick();
    // The toggle shows only as the "reg" titles: the status bar says which way it went.
    Segnala(attivo ? QStringLiteral("Bilanciamento portata attivato")
                   : QStringLiteral("Bilanciamento portata disattivato"));
}

// On confirmation the plant record and the page are written before the plant is recalculated, and
// the page is then reloaded by force. On cancel nothing is written and only the focus is restored.
void TFormElabora::Datiglobali1Click() {
    if (Avvio == -1 || !Schema || !Impianto) return;
    ChiudiToolParzialiDerivazione();
    std::size_t collettori = 0;
    // Manifolds are summed over all nodes: nodes holding 0, 2 and 1 give 3, so the dialog receives
    // true for "more than one".
    for (const auto& nodo : Schema->Nodi) collettori += nodo->Componenti.size();
    const bool enter = !DriveTvl || DriveTvl->EmulazioneDosInvio;
    if (!EseguiDatiGlobali(enter, TFormDlgDGlo::ModoDatiGlobali, collettori > 1, false, this)) {
        RipristinaFuoco();
        return;
    }
    Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
    Modificato = true;
    MostraDatiGlobali();
    RegistraVideata(true, true);
    RicalcolaImpianto();
    ForzaAggiornamento = true;
    MostraVideata(false);
    Modificato = true;
}

void TFormElabora::Parziali1Click() {
    if (!LogParziali) return;
    const bool attiva = !LogParziali->Attivo();
    // The mark is set from the log's new state, so menu and log agree whatever the click did to
    // the item.
    Parziali1->setChecked(attiva);
    if (attiva)
        LogParziali->Attiva();
    else
        LogParziali->Disattiva();
}

void TFormElabora::VisualizzaFinestraparziali1Click() {
    if (finestraParziali_) {
        DistruggiToolParzialiDerivazione();
        finestraParziali_ = false;
    } else {
        if (!FormToolParzialiDerivazione) {
            CreaToolParzialiDerivazione(this);
            // Beside the table of the rows it describes, within the working window.
            FormToolParzialiDerivazione->Descritto = [this] {
                QWidget* tabella = JobAnelli() ? tableAnelli : tableInputDE;
                if (!tabella->isVisible()) tabella = nbk3;
                return QRect(tabella->mapToGlobal(QPoint(0, 0)), tabella->size());
            };
            FormToolParzialiDerivazione->Area = [this] {
                return QRect(mapToGlobal(QPoint(0, 0)), size());
            };
        }
        finestraParziali_ = true;
        FormToolParzialiDerivazione->Mostra();
        // Cleared because MostraParzialiRiga shows nothing while this is non-zero.
        FormToolParzialiDerivazione->ChiusaDaUtente = 0;
    }
    VisualizzaFinestraparziali1->setChecked(finestraParziali_);
}

void TFormElabora::MostraParzialiRiga() {
    TFormToolParzialiDerivazione* w = FormToolParzialiDerivazione;
    if (!w || w->ChiusaDaUtente != 0 || !PaginaCollettore()) return;
    // The partials of an earlier calculation are not those of the data on the page.
    const std::int16_t codice = JobAnelli() ? ColAnello->DatiColAnello.CodiceErrore
                                            : Collettore->DatiCollettore.CodiceErrore;
    if (CalcoloFermatoPrimaDeiRisultati(codice)) {
        w->MostraSenzaRisultati();
        return;
    }
    if (JobAnelli()) {
        const int r = tableAnelli->RigaAttiva();
        // The active row may be negative or beyond the records: with four rings only 0 to 3 pass.
        if (r < 0 || r >= static_cast<int>(ColAnello->Anelli.size())) return;
        const RecAnello& a = ColAnello->Anelli[static_cast<std::size_t>(r)];
        w->MostraParziali(a.Diametro, a.Portata, a.SaltoTermicoEffettivo, a.PerditaTotale,
                          a.PerditaValvole, a.PerditaTubo);
    } else {
        const int r = tableInputDE->RigaAttiva();
        if (r < 0 || r >= static_cast<int>(Collettore->Derivazioni.size())) return;
        const DerivazioneCollettore& d = Collettore->Derivazioni[static_cast<std::size_t>(r)];
        w->MostraParziali(d.Diametro, d.Portata, d.SaltoTermicoEffettivo, d.PerditaTotale,
                          d.PerditaValvola, d.PerditaTubo);
    }
}

// True marks the commands gated until the start menu has run; the log switch and the partials
// window work before that.
void TFormElabora::CollegaCalcolo() {
    Comando(Quadrocorrente1, true, [this] { btnCalcolaClick(); });
    Comando(btnCalcola, true, [this] { btnCalcolaClick(); });
    Comando(Ricalcolatutto1, true, [this] { btnCalcolaTuttoClick(); });
    Comando(btnCalcolaTutto, true, [this] { btnCalcolaTuttoClick(); });
    Comando(Bilanciamentoportata1, true, [this] { Bilanciamentoportata1Click(); });
    Comando(Datiglobali1, true, [this] { Datiglobali1Click(); });
    Comando(Parziali1, false, [this] { Parziali1Click(); });
    VisualizzaFinestraparziali1->setCheckable(true);
    Comando(VisualizzaFinestraparziali1, false, [this] { VisualizzaFinestraparziali1Click(); });
    for (QAction* a :
         {Quadrocorrente1, Ricalcolatutto1, Datiglobali1, Parziali1, VisualizzaFinestraparziali1})
        a->setEnabled(true);
    btnCalcola->setEnabled(true);
    btnCalcolaTutto->setEnabled(true);
    // Enabled on the manifold pages only.
    SegnaCollegata(Bilanciamentoportata1);
    // A plain widget has no click signal, so the panel's mouse events have to be picked up through
    // the event filter.
    Panel1->installEventFilter(this);
}

bool TFormElabora::ClickDatiGlobali(QObject* oggetto, QEvent* evento) {
    if (oggetto != Panel1 || !Clic(oggetto, evento)) return false;
    // Datiglobali1Click stores the page but does not end table edits itself, so they are ended
    // here first.
    TerminaModificheTabelle();
    platform::RunCommand([this] { Datiglobali1Click(); });
    return true;
}
