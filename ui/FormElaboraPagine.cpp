// The working window's page mechanism (showing the selected element's page, storing it back
// into its record, the change marks, the focus, the unit captions, the error panel) and the
// generator page.

#include "ui/FormElabora.h"

#include "calc/CalcolaRete.h"
#include "calc/ErroriCalcolo.h"
#include "calc/Ricalcola.h"
#include "model/AltroMat.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Lavagna.h"
#include "model/Schema.h"
#include "model/Stringhe.h"
#include "model/Tronchi.h"
#include "model/Vocabolario.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/TabellaRecord.h"
#include "ui/BarraStato.h"
#include "ui/ControlliPagina.h"
#include "ui/Form1.h"
#include "ui/FormToolParzialiDerivazione.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>

namespace {

using controlli::Didascalia;
using controlli::Numero;
using controlli::Titolo;
using controlli::Valore;

// Name of the dynamic property that SegnaCollegata sets on a menu action and AbilitaVoce reads
// back. An action that never received it gives an invalid variant, which reads as false, so it
// stays disabled whatever the page asks.
const char* const kVoceCollegata = "collegata";

// Only direct children of the stack are searched, so a control deeper in a page that bears the
// same name cannot be taken for the page. The result is null when there is no page of that name.
QWidget* Pagina(QStackedWidget* nbk, const char* nome) {
    return nbk->findChild<QWidget*>(QString::fromUtf8(nome), Qt::FindDirectChildrenOnly);
}

// The widget that holds a page's controls.
QWidget* Contenuto(QStackedWidget* nbk, const char* nome) {
    // Searches at any depth for the page name followed by "Contenuto", for example
    // "CaldaiaContenuto" for the page "Caldaia". The creation code uses the result directly as
    // parent, so the page frames must be built before it.
    return nbk->findChild<QWidget*>(QString::fromUtf8(nome) + QStringLiteral("Contenuto"));
}

// A name without a page in this stack leaves the current page in front.
void Mostra(QStackedWidget* nbk, const char* nome) {
    if (QWidget* p = Pagina(nbk, nome)) nbk->setCurrentWidget(p);
}

// The conversion takes the bytes as UTF-8, so the strings of the model must be in that encoding
// for accented letters to show properly.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The three pipe materials of the lists, in the order of IndiceMateriale.
void RiempiMateriali(QComboBox* lista) {
    // The codes are out of numeric order on purpose. The position in the list is what
    // LetteraMateriale turns into the letter kept in the record, so sorting them would store a
    // different material from the one the user reads.
    for (int codice : {1000, 1002, 1001}) lista->addItem(Q(DescrizioneCodice(codice)));
}

// The node, component and branch of the current or previous selection.
struct Scelta {
    // MostraVideata treats a value below 2 as the generator page, 2 as a component and 3 as a
    // branch. Componente and Ramo count from 1, so one is subtracted before they index the node's
    // lists.
    std::uint8_t Tipo = 0;
    NodoSchema* Nodo = nullptr;
    std::uint8_t Componente = 0;
    std::uint8_t Ramo = 0;
};

// Takes a copy of one of the two selections Schema keeps. The previous one lets the page being
// left be stored after the selection has already moved on. Without a schema all members are zero
// and null.
Scelta SceltaDi(bool corrente) {
    Scelta s;
    if (!Schema) return s;
    if (corrente) {
        s = {Schema->TipoSelezione, Schema->NodoSelezionato, Schema->IndiceComponente,
             Schema->IndiceRamo};
    } else {
        s = {Schema->TipoSelezionePrecedente, Schema->NodoSelezionatoPrecedente,
             Schema->IndiceComponentePrecedente, Schema->IndiceRamoPrecedente};
    }
    return s;
}

} // namespace

// --- Services of the pages ---

void TFormElabora::AbilitaVoce(QAction* voce, bool abilita) {
    // An action is enabled only when the page allows it and something is connected to it, so the
    // page code can ask for an item without knowing whether it does anything yet.
    voce->setEnabled(abilita && voce->property(kVoceCollegata).toBool());
}

// The mark alone does not change the enabled state: that happens at the next AbilitaVoce for the
// action.
void TFormElabora::SegnaCollegata(QAction* voce) {
    voce->setProperty(kVoceCollegata, true);
}

// Installs the function that opens the archive and returns false when the choice is given up. The
// actions are marked before AbilitaVociPagina runs, because AbilitaVoce looks at the mark; in the
// opposite order they would stay disabled until the next page change.
void TFormElabora::ImpostaSceltaArchivio(std::function<bool(int, const std::string&)> scegli) {
    ScegliDaArchivio = std::move(scegli);
    for (QAction* a : {Selezionacorposcaldante1, Selezionapompa1, Selezionageneratore1})
        SegnaCollegata(a);
    btnSceltaCaldaia->setEnabled(true);
    btnSceltaPo->setEnabled(true);
    // Brings the items up to date for the page already on screen instead of waiting for the next
    // selection.
    if (Schema) AbilitaVociPagina(Schema->TipoSelezione);
}

void TFormElabora::Segnala(const QString& testo) {
    cornice_.ShowHint(testo);
}

// A form that is not inside an MDI subwindow, or whose subwindow has no area, gives the focus at
// once.
void TFormElabora::Fuoco(QWidget* campo) {
    // The focus would bring the window in front of the child window the user is in (the bill
    // editor printing, the archive): it is given only while this window is in front, and the
    // window gives it back to its page when it returns.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (QMdiArea* area = sub->mdiArea(); area && area->currentSubWindow() != sub) return;
    campo->setFocus();
}

// Type 1 makes the component page work with ColAnello and TableDerivAnelli in place of Collettore
// and tableInputDE. Without a building the answer is false, so the standard objects are used.
bool TFormElabora::JobAnelli() const {
    return Edificio && Edificio->DatiEdificio.TipoImpianto == 1;
}

// Both tests are needed: the selection in Schema can change before the page does, so a selected
// component does not prove that its page is the one in front.
bool TFormElabora::PaginaCollettore() const {
    return Schema && Schema->TipoSelezione == TC_SCHEMA_BASE::SelezioneComponente &&
           nbk1->currentWidget() == Pagina(nbk1, "Deriv");
}

// Closes a cell still being edited so that its text is in the table before the page is read. A
// null table is skipped.
void TFormElabora::TerminaModificheTabelle() {
    for (platform::qt::TabellaRecord* t : {tableInputDE, tableAnelli, TableDerivAnelli})
        if (t) t->TerminaModifica();
}

// Shows or hides the error panel and keeps the status bar in step with it. It also runs for pages
// without an error, because that is when the message of an earlier error has to be removed.
void TFormElabora::MostraErroreCalcolo(std::int16_t codice, std::int16_t tipo) {
    // A default record that stands in when no plant is loaded, so the panel can be worked out in
    // that case too.
    static const DatiImpianto vuoto;
    const PannelloErrore p =
        PannelloErroreCalcolo(codice, tipo, Impianto ? Impianto->DatiImpianto : vuoto,
                              Edificio ? Edificio->DatiEdificio.SistemaUnita : 0);
    // The panel is set on every call, so an error from the page shown before cannot remain
    // visible.
    panErrore->setVisible(p.Visibile);
    lbErrore->setText(Q(p.Didascalia));
    // The hint's long part, after '|', is what the status bar shows, also when the pointer
    // enters the window; a page without an error has none.
    const QString messaggio = Q(p.Suggerimento).mid(1);
    setStatusTip(p.Visibile ? messaggio : QString());
    if (p.Visibile) {
        panErrore->setToolTip(messaggio);
        Segnala(messaggio);
        // Remembered so that a later call without an error can recognise this text in the status
        // bar and remove it, while leaving messages that came from elsewhere.
        erroreSegnalato_ = messaggio;
    } else {
        // A page without an error, or a calculation that went well, leaves no calculation
        // error in the status bar, however it got there; a message of another kind stays.
        const QString barra = cornice_.PanelBottom->Testo().trimmed();
        if (!barra.isEmpty() &&
            (barra == erroreSegnalato_.trimmed() || MessaggioErroreCalcolo(barra.toStdString())))
            Segnala(QString());
        erroreSegnalato_.clear();
    }
}

// --- The page mechanism ---

void TFormElabora::MostraVideata(bool conserva) {
    // Passes from the previous selection to the current one: compare the two, store the page being
    // left, set the units, load the new record, then fill and show its page. The record must be
    // loaded before the Mostra call, which reads it from memory.
    if (!Schema) return;
    const Scelta ora = SceltaDi(true);
    const Scelta prima = SceltaDi(false);
    // What must match depends on the type: the node is enough for the generator page, a component
    // also needs its index and a branch its own. Going from component 1 to component 2 of the same
    // node keeps Nodo and Tipo equal at 2 but changes Componente, so the page is loaded again.
    const bool stessa = ora.Nodo == prima.Nodo && ora.Tipo == prima.Tipo &&
                        (ora.Tipo < 2 || (ora.Tipo == 2 && ora.Componente == prima.Componente) ||
                         (ora.Tipo == 3 && ora.Ramo == prima.Ramo) || ora.Tipo > 3);
    if (!ForzaAggiornamento && stessa) return;
    // The request counts for one call only. Left set, it would reload the page at every later
    // call, even with the selection unchanged.
    ForzaAggiornamento = false;
    if (conserva) {
        TerminaModificheTabelle();
        // False selects the previous selection, because Schema already points to the new one while
        // the fields still hold the old page. This has to come before the Mostra calls below,
        // which overwrite those fields.
        RegistraVideata(false, true);
    }
    // Done before the page is filled, since MostraGeneratore formats its pressures with the mask
    // chosen here.
    ImpostaUnitaMisura();

    if (ora.Tipo < 2) {
        // Data edited on a component or branch page enter the plant's totals, so the plant is
        // recalculated when the user comes from one. It happens before the record is loaded and
        // shown, so that the page displays the new results.
        if (prima.Tipo == 2 || prima.Tipo == 3) RicalcolaImpianto();
        Edificio->CaricaRecordImpianto(Schema->Intestazione.RecordImpianto);
        MostraGeneratore(1);
        AbilitaVociPagina(ora.Tipo);
        Fuoco(cld_fldLeq);
        panDescriCS->hide();
        // The branch partials describe a manifold's rows: not this page's.
        if (FormToolParzialiDerivazione) FormToolParzialiDerivazione->Chiudi();
    } else if (ora.Tipo == 2) {
        // The index counts from 1, so 0 means no component, and subtracting one from it would wrap
        // to a huge position. With two components, 1 and 2 are accepted and 3 returns, leaving the
        // page on screen as it is.
        if (!ora.Nodo || ora.Componente < 1 || ora.Componente > ora.Nodo->Componenti.size()) return;
        Edificio->CaricaCollettore(ora.Nodo->Componenti[ora.Componente - 1u]->RecordCollettore);
        MostraCollettore(1);
        AbilitaVociPagina(ora.Tipo);
        Fuoco(fldDpiCT);
        panDescriCS->show();
    } else if (ora.Tipo == 3) {
        // The same check as for components, on the node's branches.
        if (!ora.Nodo || ora.Ramo < 1 || ora.Ramo > ora.Nodo->Rami.size()) return;
        Edificio->CaricaTronco(ora.Nodo->Rami[ora.Ramo - 1u]->RecordTronco);
        MostraTronco(1);
        AbilitaVociPagina(ora.Tipo);
        Fuoco(tro_fldLeq);
        panDescriCS->hide();
        if (FormToolParzialiDerivazione) FormToolParzialiDerivazione->Chiudi();
    }
}

// Sets the menu items for a page type. Each change goes through AbilitaVoce, so an item with
// nothing connected stays disabled even where it is asked for here.
void TFormElabora::AbilitaVociPagina(std::uint8_t tipo) {
    QAction* const undici[] = {
        Datitronconodo1,       Copiacollettore1,     Incollacollettore1,
        Bilanciamentoportata1, Forzaturaportata1,    Forzaturadiametrotubonodo1,
        Selezionavalvola1,     Selezionacollettore1, Selezionacorposcaldante1,
        Selezionapompa1,       Selezionageneratore1};
    // Everything is switched off first and the two items that belong to the generator page are
    // switched on again, so nothing remains enabled from a component page.
    if (tipo < 2) {
        for (QAction* a : undici) AbilitaVoce(a, false);
        AbilitaVoce(Selezionapompa1, true);
        AbilitaVoce(Selezionageneratore1, true);
    } else if (tipo == 2) {
        // Unlike the other two cases this one does not begin by disabling all the items, because
        // the paste item has to keep its state when there is nothing new to paste.
        for (QAction* a :
             {Datitronconodo1, Copiacollettore1, Bilanciamentoportata1, Forzaturadiametrotubonodo1,
              Selezionavalvola1, Selezionacollettore1, Selezionacorposcaldante1})
            AbilitaVoce(a, true);
        AbilitaVoce(Selezionapompa1, false);
        AbilitaVoce(Selezionageneratore1, false);
        // The paste item is not disabled here when nothing was copied.
        const std::int32_t copiato =
            JobAnelli() ? ColAnello->CollettoreCopiato : Collettore->CollettoreCopiato;
        if (copiato != -1) AbilitaVoce(Incollacollettore1, true);
        // Forcing the flow is offered only in jobs that are not of the ring type.
        AbilitaVoce(Forzaturaportata1, !JobAnelli());
    } else if (tipo == 3) {
        for (QAction* a : undici) AbilitaVoce(a, false);
    }
}

// Sends the store to the page that matches the chosen selection. With corrente false it is the
// page being left, with true the one the selection is on now. With scrivi false RegistraGeneratore
// updates only the record in memory.
void TFormElabora::RegistraVideata(bool corrente, bool scrivi) {
    TerminaModificheTabelle();
    switch (SceltaDi(corrente).Tipo) {
    case TC_SCHEMA_BASE::SelezioneNodo:
        RegistraGeneratore(corrente, scrivi);
        break;
    case TC_SCHEMA_BASE::SelezioneComponente:
        RegistraCollettore(corrente, scrivi);
        break;
    case TC_SCHEMA_BASE::SelezioneRamo:
        RegistraTronco(corrente, scrivi);
        break;
    default:
        break;
    }
    // Cleared last. RegistraGeneratore consults this flag through VideataModificata, so clearing
    // it earlier would lose a boiler or pump choice, which leaves no field marked as modified.
    Modificato = false;
}

// Tells whether the page has something to store. It is more than a query: a positive answer also
// marks the whole job as changed.
bool TFormElabora::VideataModificata(bool corrente) {
    // Starts from the general flag, which the selection buttons set for changes that pass through
    // no input field.
    bool modificata = Modificato;
    switch (SceltaDi(corrente).Tipo) {
    case TC_SCHEMA_BASE::SelezioneNodo: {
        if (cld_fldNomeImp->isModified()) modificata = true;
        for (auto* c : campiCaldaia_)
            if (c->Modificato()) modificata = true;
        // The list has no modified mark, so its letter is compared with the one in the record. An
        // index of -1 means no choice and counts as no change. The passage through unsigned char
        // keeps a letter above 127 from being sign-extended: where char is signed, 0xE0 would
        // become 0xFFFFFFE0 and never match.
        const int m = cld_cmbMat->currentIndex();
        if (Impianto && m >= 0 &&
            LetteraMateriale(m) != static_cast<char32_t>(static_cast<unsigned char>(
                                       Impianto->DatiImpianto.MaterialePrincipale)))
            modificata = true;
        break;
    }
    case TC_SCHEMA_BASE::SelezioneComponente:
        if (fldNCT->isModified() || fldDescrizCT->isModified() || fldDpiCT->Modificato())
            modificata = true;
        break;
    case TC_SCHEMA_BASE::SelezioneRamo: {
        for (auto* c : campiTronco_)
            if (c->Modificato()) modificata = true;
        // The same comparison as for the main pipe, here against the material of the loaded branch
        // record.
        const int m = tro_cmbMAT->currentIndex();
        if (Tronchi && m >= 0 &&
            LetteraMateriale(m) != static_cast<char32_t>(static_cast<unsigned char>(
                                       Tronchi->RecTronco.MaterialeTronco)))
            modificata = true;
        break;
    }
    default:
        // Any other selection has no page to store, so the answer is false even with Modificato
        // set. The job is still marked as changed in that case, because the test below looks at
        // the flag as well.
        modificata = false;
        break;
    }
    // Any change to store marks the job changed, so that the unnamed job is offered for
    // saving rather than deleted at exit.
    if (modificata || Modificato) ProgettoModificato = true;
    return modificata;
}

// The section follows the selection, and a component has two of them according to the job type.
// The generator page and a missing schema both give an empty string.
std::string TFormElabora::SezioneAiuto() const {
    if (!Schema) return {};
    switch (Schema->TipoSelezione) {
    case TC_SCHEMA_BASE::SelezioneComponente:
        return JobAnelli() ? "anelli" : "collettore";
    case TC_SCHEMA_BASE::SelezioneRamo:
        return "tronco";
    default:
        return {};
    }
}

// Puts the focus back on the main field of the selected element, the same field MostraVideata
// chooses when it opens the page.
void TFormElabora::RipristinaFuoco() {
    if (!Schema) return;
    switch (Schema->TipoSelezione) {
    case TC_SCHEMA_BASE::SelezioneComponente:
        // A single-use request to return to the table instead of the first field. It is reset
        // before the focus is given, so the next return goes to fldDpiCT again.
        if (RitornoTabella) {
            RitornoTabella = false;
            Fuoco(JobAnelli() ? TableDerivAnelli : tableInputDE);
        } else {
            Fuoco(fldDpiCT);
        }
        break;
    case TC_SCHEMA_BASE::SelezioneRamo:
        Fuoco(tro_fldLeq);
        break;
    default:
        Fuoco(cld_fldLeq);
        break;
    }
}

// Rewrites the captions, masks and table units for the job's unit system. Without a building the
// technical units are used. It touches controls of all three pages and the standard table, so
// these must exist before it is called.
void TFormElabora::ImpostaUnitaMisura() {
    const bool si = Edificio && Edificio->DatiEdificio.SistemaUnita == 1;
    lbDptUmisNodo->setText(si ? QStringLiteral("Dpt (kPa)") : QStringLiteral("Dpt (mm c.a.)"));
    lbUmisPotCT->setText(si ? QStringLiteral("Potenza(W):") : QStringLiteral("Pot(kcal/h):"));
    lbUmisDpiCT->setText(si ? QStringLiteral("(kPa)") : QStringLiteral("(mm c.a.)"));
    // The head is captioned in metres of water, while the pressure losses in the same system are
    // in millimetres. That is why the heads are converted with FattorePrevalenza and the losses
    // with FattorePressione.
    lbUmisPrevalenzaCaldaia->setText(si ? QStringLiteral("[kPa]") : QStringLiteral("[m c.a.]"));
    lbUmisPotCaldaia->setText(si ? QStringLiteral("[W]") : QStringLiteral("[kcal/h]"));
    lbUmisDpTronco->setText(si ? QStringLiteral("(kPa)") : QStringLiteral("(mm c.a.)"));
    // The caption follows the values below it.
    lbPerditeCarico->setText(QStringLiteral("PERDITE DI CARICO [") + Q(UnitaPressione(si ? 1 : 0)) +
                             QStringLiteral("]"));
    // One kPa is about 102 mm of water, so whole numbers are fine enough for millimetres, while
    // kPa need two decimals to show comparable differences.
    mascheraDpCaldaia_ = si ? "#####.##" : "########";
    MascheraDp = si ? "###.##" : "######";
    fldDpiCT->ImpostaMaschera(MascheraDp);
    // The unit row of the standard branch table.
    auto& colonne = tableInputDE->Modello().Colonne;
    // The two columns are addressed by position, so a change in the table's column order must be
    // carried over here. The titles are refreshed afterwards so that the header takes the new
    // unit.
    colonne[4].Unita = colonne[10].Unita = si ? QStringLiteral("W") : QStringLiteral("kcal/h");
    tableInputDE->Modello().AggiornaTitoli();
}

// --- Generator page ---

void TFormElabora::CreaPaginaCaldaia() {
    QWidget* sopra = Contenuto(nbk1, "Caldaia");
    auto* g = new QGridLayout(sopra);
    g->setContentsMargins(8, 6, 8, 6);
    g->setVerticalSpacing(3);
    // Captions, values, then a button or unit.
    int r = 0;
    // Adds a caption and its control on row r, then moves to the next row. A button that shares
    // the row is therefore added before the call with r, as for the boiler button, or after it
    // with r - 1, as for the DI button.
    auto riga = [&](const QString& testo, QWidget* w) {
        g->addWidget(Didascalia(sopra, testo), r, 0);
        g->addWidget(w, r++, 1);
    };
    auto* intestazione = new QHBoxLayout;
    intestazione->addWidget(Titolo(sopra, QStringLiteral("IMPIANTO:")));
    cld_lbpCoImp = Valore(sopra, "cld_lbpCoImp", 40);
    intestazione->addWidget(cld_lbpCoImp);
    intestazione->addStretch();
    g->addLayout(intestazione, r, 0);
    cld_fldNomeImp = controlli::Testo(sopra, "cld_fldNomeImp", 255);
    g->addWidget(cld_fldNomeImp, r++, 1, 1, 3);
    g->addWidget(Titolo(sopra, QStringLiteral("POTENZA")), r, 0);
    lbUmisPotCaldaia = Didascalia(sopra, {}, "lbUmisPotCaldaia");
    g->addWidget(lbUmisPotCaldaia, r++, 1);
    cld_lbpPotCT = Valore(sopra, "cld_lbpPotCT");
    riga(QStringLiteral("complessiva collettori"), cld_lbpPotCT);
    cld_fldUlterioriPot = Numero(sopra, "cld_fldUlterioriPot", "##########");
    riga(QStringLiteral("ulteriori fabbisogni termici"), cld_fldUlterioriPot);
    cld_fldIncInter = Numero(sopra, "cld_fldIncInter", "999");
    // The limits are those of the record's 8-bit field, so the conversion in RegistraGeneratore
    // cannot overflow.
    cld_fldIncInter->ImpostaIntervallo(0, 255);
    riga(QStringLiteral("incremento intermittenza  [%]"), cld_fldIncInter);
    cld_lbpPotNetta = Valore(sopra, "cld_lbpPotNetta");
    riga(QStringLiteral("netta necessaria"), cld_lbpPotNetta);
    cld_lbpNom = Valore(sopra, "cld_lbpNom");
    btnSceltaCaldaia = new QToolButton(sopra);
    btnSceltaCaldaia->setObjectName(QStringLiteral("btnSceltaCaldaia"));
    btnSceltaCaldaia->setText(QStringLiteral("CA"));
    g->addWidget(btnSceltaCaldaia, r, 2, Qt::AlignLeft);
    riga(QStringLiteral("nominale generatore adottato"), cld_lbpNom);
    cld_lbDescrizCaldaia = Didascalia(sopra, {}, "cld_lbDescrizCaldaia");
    // An explicit minimum replaces the one a label takes from its text, so a long boiler
    // description is cut instead of widening the page.
    cld_lbDescrizCaldaia->setMinimumWidth(1);
    g->addWidget(cld_lbDescrizCaldaia, r++, 0, 1, 4);
    g->addWidget(Titolo(sopra, QStringLiteral("TUBAZIONE PRINCIPALE")), r++, 0, 1, 4);
    cld_fldLeq = Numero(sopra, "cld_fldLeq", "####.#");
    cld_fldLeq->setToolTip(QStringLiteral("Inserire valore compreso tra 0 e 200 m"));
    // The hint's range is not enforced: a longer main pipe is kept, and flagged.
    cld_fldLeq->ImpostaIntervalloIndicato(0, 200, QStringLiteral("m"));
    cld_cmbMat = new QComboBox(sopra);
    cld_cmbMat->setObjectName(QStringLiteral("cld_cmbMat"));
    RiempiMateriali(cld_cmbMat);
    g->addWidget(cld_cmbMat, r, 2, 1, 2, Qt::AlignLeft);
    riga(QStringLiteral("leq [m]"), cld_fldLeq);
    cld_lbpDI = Valore(sopra, "cld_lbpDI");
    riga(QStringLiteral("DI (mm)"), cld_lbpDI);
    btnInDIcaldaia = new QToolButton(sopra);
    btnInDIcaldaia->setObjectName(QStringLiteral("btnInDIcaldaia"));
    btnInDIcaldaia->setText(QStringLiteral("DI"));
    btnInDIcaldaia->setEnabled(false);
    g->addWidget(btnInDIcaldaia, r - 1, 2, Qt::AlignLeft);
    g->setColumnStretch(3, 1);
    // The first row after the controls takes the spare height and keeps the others close together
    // at the top.
    g->setRowStretch(r, 1);

    QWidget* sotto = Contenuto(nbk3, "Caldaia");
    auto* h = new QGridLayout(sotto);
    h->setContentsMargins(8, 6, 8, 6);
    h->setVerticalSpacing(3);
    h->setHorizontalSpacing(10);
    // Four columns of caption and value pairs.
    auto coppia = [&](int colonna, int& n, const QString& testo, QWidget* w) {
        h->addWidget(Didascalia(sotto, testo), n, colonna);
        h->addWidget(w, n++, colonna + 1);
    };
    int a = 0;
    lbPerditeCarico = Titolo(sotto, QStringLiteral("PERDITE DI CARICO [kPa]"));
    h->addWidget(lbPerditeCarico, a++, 0, 1, 2);
    cld_lbpDpTro = Valore(sotto, "cld_lbpDpTro");
    coppia(0, a, QStringLiteral("generatore + tubazione principale"), cld_lbpDpTro);
    cld_lbpDPSFAV = Valore(sotto, "cld_lbpDPSFAV");
    coppia(0, a, QStringLiteral("perdite circuito sfavorito"), cld_lbpDPSFAV);
    cld_fldUlterioriPerdite = Numero(sotto, "cld_fldUlterioriPerdite", "######.#");
    coppia(0, a, QStringLiteral("ulteriori perdite"), cld_fldUlterioriPerdite);
    h->addWidget(Titolo(sotto, QStringLiteral("CONTENUTO ACQUA [l]")), a++, 0, 1, 2);
    cld_lbpContenutoAcqua = Valore(sotto, "cld_lbpContenutoAcqua");
    coppia(0, a, QStringLiteral("caldaia+tubi+corpi scaldanti"), cld_lbpContenutoAcqua);
    cld_fldUlterioreAcqua = Numero(sotto, "cld_fldUlterioreAcqua", "##########");
    coppia(0, a, QStringLiteral("ulteriori contenuti"), cld_fldUlterioreAcqua);
    cld_lbpTotAcqua = Valore(sotto, "cld_lbpTotAcqua");
    coppia(0, a, QStringLiteral("totale"), cld_lbpTotAcqua);

    int b = 0;
    // The vessel fields have a container of their own so that the group can be hidden with one
    // call.
    panValvolaSicurezza = new QWidget(sotto);
    panValvolaSicurezza->setObjectName(QStringLiteral("panValvolaSicurezza"));
    auto* v = new QGridLayout(panValvolaSicurezza);
    v->setContentsMargins(0, 0, 0, 0);
    v->setVerticalSpacing(3);
    v->addWidget(Titolo(panValvolaSicurezza, QStringLiteral("VASO CHIUSO")), 0, 0, 1, 2);
    v->addWidget(Didascalia(panValvolaSicurezza, QStringLiteral("altezza idrostatica [m]")), 1, 0);
    cld_fldAltezzaIdrostatica = Numero(panValvolaSicurezza, "cld_fldAltezzaIdrostatica", "###.#");
    v->addWidget(cld_fldAltezzaIdrostatica, 1, 1);
    v->addWidget(
        Didascalia(panValvolaSicurezza, QStringLiteral("pressione taratura valv. sic. [bar]")), 2,
        0);
    cld_fldPressioneTaratura = Numero(panValvolaSicurezza, "cld_fldPressioneTaratura", "###.#");
    v->addWidget(cld_fldPressioneTaratura, 2, 1);
    v->addWidget(Didascalia(panValvolaSicurezza, QStringLiteral("volume [l/precarica in bar]")), 3,
                 0);
    cld_lbVolumeVaso = Valore(panValvolaSicurezza, "cld_lbVolumeVaso");
    v->addWidget(cld_lbVolumeVaso, 3, 1);
    h->addWidget(panValvolaSicurezza, b, 2, 4, 2);
    // The panel spans four rows of the outer grid, so the flow title that follows starts on row 4.
    b += 4;
    h->addWidget(Titolo(sotto, QStringLiteral("PORTATA [l/h]")), b++, 2, 1, 2);
    cld_lbpPortataCT = Valore(sotto, "cld_lbpPortataCT");
    coppia(2, b, QStringLiteral("complessiva collettori"), cld_lbpPortataCT);
    cld_fldUlterioriPortate = Numero(sotto, "cld_fldUlterioriPortate", "##########");
    coppia(2, b, QStringLiteral("ulteriori"), cld_fldUlterioriPortate);

    int c = 0;
    h->addWidget(Titolo(sotto, QStringLiteral("TOTALI")), c++, 4, 1, 2);
    cld_lbpTotPortata = Valore(sotto, "cld_lbpTotPortata");
    coppia(4, c, QStringLiteral("portata [m³/h]"), cld_lbpTotPortata);
    cld_lbpTotPrevalenza = Valore(sotto, "cld_lbpTotPrevalenza");
    coppia(4, c, QStringLiteral("prevalenza"), cld_lbpTotPrevalenza);
    lbUmisPrevalenzaCaldaia = Didascalia(sotto, {}, "lbUmisPrevalenzaCaldaia");
    // The preceding call has already advanced c, so c - 1 is the row of the head value the unit
    // belongs to.
    h->addWidget(lbUmisPrevalenzaCaldaia, c - 1, 6);
    h->addWidget(Titolo(sotto, QStringLiteral("POMPA")), c++, 4, 1, 2);
    cld_lbpCoPompa = Valore(sotto, "cld_lbpCoPompa");
    h->addWidget(cld_lbpCoPompa, c, 5);
    btnSceltaPo = new QToolButton(sotto);
    btnSceltaPo->setObjectName(QStringLiteral("btnSceltaPo"));
    btnSceltaPo->setText(QStringLiteral("PO"));
    h->addWidget(btnSceltaPo, c++, 6, Qt::AlignLeft);
    cld_lbpPortataPompa = Valore(sotto, "cld_lbpPortataPompa");
    coppia(4, c, QStringLiteral("portata [m³/h]"), cld_lbpPortataPompa);
    cld_lbpPrevalenzaPompa = Valore(sotto, "cld_lbpPrevalenzaPompa");
    coppia(4, c, QStringLiteral("prevalenza"), cld_lbpPrevalenzaPompa);
    h->setColumnStretch(7, 1);
    // The stretch goes below the longest group. Here a ends at 8 and b and c at 7, so row 8 takes
    // the spare height.
    h->setRowStretch(std::max({a, b, c}), 1);
    // A screen of 640 pixels or less has no room for the safety-valve panel.
    if (QScreen* schermo = QGuiApplication::primaryScreen();
        schermo && schermo->geometry().width() <= 640)
        panValvolaSicurezza->hide();

    // The numeric fields that VideataModificata examines and RegistraGeneratore resets after
    // writing. A new input field must be added here, or typing in it alone would not cause the
    // page to be stored. The plant name and the material are checked separately.
    campiCaldaia_ = {cld_fldUlterioriPot,     cld_fldIncInter,           cld_fldLeq,
                     cld_fldUlterioreAcqua,   cld_fldAltezzaIdrostatica, cld_fldPressioneTaratura,
                     cld_fldUlterioriPortate, cld_fldUlterioriPerdite};
}

// Fills the page from the plant record in memory and brings it to the front in both stacks. The
// parameter is not used. Powers are multiplied by their factor and pressures divided by theirs;
// RegistraGeneratore must apply the opposite operations.
void TFormElabora::MostraGeneratore(int) {
    if (!Impianto) return;
    const DatiImpianto& d = Impianto->DatiImpianto;
    MostraErroreCalcolo(static_cast<std::int16_t>(d.CodiceErrore), 3);
    auto testo = [](QLabel* l, const std::string& s) { l->setText(Q(s)); };
    testo(cld_lbpCoImp, FormattaNumero("@##", d.NumeroImpianto));
    cld_fldNomeImp->setText(Q(d.DescrizioneImpianto));
    cld_fldNomeImp->setModified(false);
    testo(cld_lbpPotCT, FormattaNumero("#########", d.PotCollettori * FattorePotenza));
    cld_fldUlterioriPot->ImpostaTesto(
        Q(FormattaNumero("##########", d.UltFabbisogni * FattorePotenza)));
    cld_fldIncInter->ImpostaTesto(QString::number(d.Aumento));
    testo(cld_lbpPotNetta, FormattaNumero("#########", d.PotNetta * FattorePotenza));
    cld_fldLeq->ImpostaTesto(Q(FormattaNumero("####.#", d.LeqPrincipale)));
    cld_cmbMat->setCurrentIndex(
        IndiceMateriale(static_cast<char32_t>(static_cast<unsigned char>(d.MaterialePrincipale))));
    // The letter is added when the bit of value 2 is set. A diameter of 40 shows as 40i with flags
    // 2 or 3, and as 40 with flags 1.
    testo(cld_lbpDI, FormattaNumero("###", d.DIPrincipale) + (d.FlagImpianto & 2 ? "i" : ""));
    testo(cld_lbpDpTro, FormattaNumero(mascheraDpCaldaia_, d.DpPrincipale / FattorePressione));
    testo(cld_lbpDPSFAV, FormattaNumero(mascheraDpCaldaia_, d.DpColSfav / FattorePressione));
    cld_fldUlterioriPerdite->ImpostaTesto(
        Q(FormattaNumero("######.#", d.UltPerdite / FattorePressione)));
    testo(cld_lbpContenutoAcqua,
          FormattaNumero("########", d.AcquaCaldaia + d.AcquaTubi + d.AcquaCorpi));
    cld_fldUlterioreAcqua->ImpostaTesto(Q(FormattaNumero("##########", d.AcquaUlteriore)));
    testo(cld_lbpTotAcqua, FormattaNumero("########", d.AcquaTotale));
    cld_fldAltezzaIdrostatica->ImpostaTesto(Q(FormattaNumero("###.#", d.AltezzaIdrostatica)));
    cld_fldPressioneTaratura->ImpostaTesto(Q(FormattaNumero("###.#", d.PressioneValvola)));
    // The second number is not a stored value but the hydrostatic height divided by ten, since ten
    // metres of water are about one bar: 15 m gives 1.5. The masks can pad with spaces, which are
    // removed so that the slash joins the two numbers.
    testo(cld_lbVolumeVaso, StrPulisci(FormattaNumero("######.#", d.VolVaso) + "/" +
                                           FormattaNumero("######.#", d.AltezzaIdrostatica / 10.0),
                                       kPulisciTuttiSpazi));
    testo(cld_lbpPortataCT, FormattaNumero("#########", d.PortataComplessiva));
    cld_fldUlterioriPortate->ImpostaTesto(Q(FormattaNumero("##########", d.UltPortata)));
    testo(cld_lbpTotPortata, FormattaNumero("######.#", d.PortataElettropompa));
    testo(cld_lbpTotPrevalenza,
          FormattaNumero("######.#", d.PrevalenzaElettropompa / FattorePrevalenza));
    // The boiler and pump figures are looked up in the archive by code and do not depend on the
    // calculation, so the clearing below leaves them in place.
    MostraCaldaia();
    MostraPompa();
    // A calculation stopped by a manifold or a pipe run did not reach the network: what the
    // record holds are the results of an earlier one, not shown as the plant's.
    if (RisultatiReteSuperati(d))
        for (QLabel* l : {cld_lbpPotCT, cld_lbpPotNetta, cld_lbpDI, cld_lbpDpTro, cld_lbpDPSFAV,
                          cld_lbpContenutoAcqua, cld_lbpTotAcqua, cld_lbVolumeVaso,
                          cld_lbpPortataCT, cld_lbpTotPortata, cld_lbpTotPrevalenza})
            l->clear();
    // The pages come to the front once their fields are filled, and both stacks change together
    // because the generator's data are split between them.
    Mostra(nbk1, "Caldaia");
    Mostra(nbk3, "Caldaia");
}

// Works from the code in the record alone, so after a choice in the archive it is enough to change
// the code and call this method.
void TFormElabora::MostraCaldaia() {
    if (!Impianto || !AltroMat) return;
    const std::string& codice = Impianto->DatiImpianto.CodiceGeneratore;
    // No code, no boiler: nothing to look up.
    if (codice.empty()) {
        cld_lbpNom->setText(Q(FormattaNumero("#########", 0.0)));
        cld_lbDescrizCaldaia->clear();
        return;
    }
    cld_lbpNom->setText(
        Q(FormattaNumero("#########", AltroMat->PotenzaNominale(codice) * FattorePotenza)));
    cld_lbDescrizCaldaia->setText(Q(codice + " " + AltroMat->Descrizione(codice)));
}

void TFormElabora::MostraPompa() {
    if (!Impianto || !AltroMat) return;
    const std::string& codice = Impianto->DatiImpianto.CodicePompa;
    // The code "int." stands for a pump that has no archive entry and is shown as "interna".
    cld_lbpCoPompa->setText(codice == "int." ? QStringLiteral("interna") : Q(codice));
    // Only codes that begin with P are looked up. For "int.", or with no code, both figures are
    // left blank rather than shown as zero.
    if (!codice.empty() && codice[0] == 'P') {
        cld_lbpPortataPompa->setText(Q(FormattaNumero("######.#", AltroMat->PortataPompa(codice))));
        cld_lbpPrevalenzaPompa->setText(
            Q(FormattaNumero("######.#", AltroMat->PrevalenzaPompa(codice) / FattorePrevalenza)));
    } else {
        cld_lbpPortataPompa->clear();
        cld_lbpPrevalenzaPompa->clear();
    }
}

// Returns before reading any field when nothing changed, so an untouched page causes no write.
// Otherwise all the fields are taken into the record in memory, and the disk record follows only
// when asked.
void TFormElabora::RegistraGeneratore(bool corrente, bool scrivi) {
    if (!Impianto || !VideataModificata(corrente)) return;
    DatiImpianto& d = Impianto->DatiImpianto;
    // Only the numbers the user typed are taken: a value shown rounded by its mask, or in
    // other units, goes back to the record as it was. A value that is wrong for its field is
    // not stored: the record keeps its value, the field shows it again and the status bar
    // tells why. Whether written or not, the record in memory holds what the fields show.
    auto prendi = [this](platform::qt::CampoNumero* campo, double& valore, double fattore,
                         bool dividi, const char* maschera) {
        // The flag tells in which direction the factor works. With a factor of 2 and the flag
        // true, a typed 100 is stored as 50 and shown again as 50 * 2; with it false, the same 100
        // is stored as 200 and shown as 200 / 2.
        if (campo->Memorizza(valore, [&](double v) { return dividi ? v / fattore : v * fattore; }))
            return;
        Segnala(campo->Motivo());
        const double mostrato = dividi ? valore * fattore : valore / fattore;
        // The mask passed in must be the one MostraGeneratore uses for the same field, or a
        // rejected value would come back in a different format.
        campo->ImpostaTesto(Q(FormattaNumero(maschera, mostrato)));
    };
    d.DescrizioneImpianto = cld_fldNomeImp->text().toStdString();
    prendi(cld_fldUlterioriPot, d.UltFabbisogni, FattorePotenza, true, "##########");
    // The field works with doubles while the record holds a byte, so the value passes through a
    // local variable and is converted only after it has been accepted.
    double aumento = d.Aumento;
    if (cld_fldIncInter->Memorizza(aumento)) {
        d.Aumento = static_cast<std::uint8_t>(aumento);
    } else {
        Segnala(cld_fldIncInter->Motivo());
        cld_fldIncInter->ImpostaTesto(QString::number(d.Aumento));
    }
    prendi(cld_fldLeq, d.LeqPrincipale, 1.0, false, "####.#");
    if (cld_cmbMat->currentIndex() >= 0)
        d.MaterialePrincipale = static_cast<char>(LetteraMateriale(cld_cmbMat->currentIndex()));
    prendi(cld_fldUlterioreAcqua, d.AcquaUlteriore, 1.0, false, "##########");
    prendi(cld_fldUlterioriPerdite, d.UltPerdite, FattorePressione, false, "######.#");
    prendi(cld_fldAltezzaIdrostatica, d.AltezzaIdrostatica, 1.0, false, "###.#");
    prendi(cld_fldPressioneTaratura, d.PressioneValvola, 1.0, false, "###.#");
    prendi(cld_fldUlterioriPortate, d.UltPortata, 1.0, false, "##########");
    // Without the write the fields keep their modified marks, so a later call that does write
    // still finds the page changed and does not skip it.
    if (scrivi) {
        Impianto->ScriviRecord(Schema->Intestazione.RecordImpianto);
        cld_fldNomeImp->setModified(false);
        for (auto* c : campiCaldaia_) c->AzzeraModifica();
    }
}

// The calculation has to sit between the other two calls, which prepare and then conclude the
// error signalling on the same record. MostraGeneratore later reads the error code from that
// record.
void TFormElabora::RicalcolaImpianto() {
    if (!Impianto) return;
    AzzeraErroreSegnala(Impianto->DatiImpianto);
    RicalcolaTutto();
    NonSegnalaSeSenzaErrori(Impianto->DatiImpianto);
}

void TFormElabora::btnSceltaCaldaiaClick() {
    if (Avvio == -1 || !ScegliDaArchivio || !Impianto) return;
    ChiudiToolParzialiDerivazione();
    // A cancelled choice leaves the record, the page and the change flag untouched.
    if (!ScegliDaArchivio(105, Impianto->DatiImpianto.CodiceGeneratore)) return;
    // The choice modifies no input field, so this flag is the only sign by which VideataModificata
    // learns that the page must be stored.
    Modificato = true;
    // When the archive closes with a confirmation but no boiler was picked, the code already in
    // the record is kept.
    if (LavagnaMateriali->CaldaiaScelta)
        Impianto->DatiImpianto.CodiceGeneratore =
            StrCopia(LavagnaMateriali->CodiceCaldaiaScelta, 1, 5);
    MostraCaldaia();
}

void TFormElabora::btnSceltaPoClick() {
    if (Avvio == -1 || !ScegliDaArchivio || !Impianto) return;
    ChiudiToolParzialiDerivazione();
    if (!ScegliDaArchivio(106, Impianto->DatiImpianto.CodicePompa)) return;
    Modificato = true;
    // Here a confirmation without a pump does change the record: it takes the code "int.", and
    // MostraPompa then shows "interna" with blank figures.
    Impianto->DatiImpianto.CodicePompa = LavagnaMateriali->PompaScelta
                                             ? StrCopia(LavagnaMateriali->CodicePompaScelta, 1, 5)
                                             : std::string("int.");
    MostraPompa();
}
