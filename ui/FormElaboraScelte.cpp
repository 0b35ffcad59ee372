// The manifold page's picks that run dialogs: the branch valve (Alt+V) and the manifold type
// with the node data (Alt+T).

#include "ui/FormElabora.h"

#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/Globali.h"
#include "platform/Command.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/TabellaRecord.h"
#include "ui/FormDlgTipoCT.h"
#include "ui/FormDlgTipoValvola.h"
#include "ui/FormToolParzialiDerivazione.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

// Finds the valve code behind the table's active row, lets the dialog change a copy and stores it
// on confirmation. The menu passes true and also closes the partials tool; the double click passes
// false and leaves it open.
void TFormElabora::Selezionavalvola1Click(bool daMenu) {
    if (Avvio == -1 || !PaginaCollettore()) return;
    if (daMenu) ChiudiToolParzialiDerivazione();
    // Open cell edits end before the row and the valve's address are taken, because the pointer
    // goes straight into a list element.
    TerminaModificheTabelle();
    const bool anelli = JobAnelli();
    platform::qt::TabellaRecord* tabella = anelli ? TableDerivAnelli : tableInputDE;
    const int r = tabella->RigaAttiva();
    std::uint8_t* valvola = nullptr;
    if (anelli) {
        // AnelloMostrato counts from 1: ring 1 reads Derivazioni at 0, while 0 selects nothing.
        // With no valid ring or row, valvola stays null and the dialog is skipped.
        if (AnelloMostrato >= 1 && AnelloMostrato <= ColAnello->Anelli.size()) {
            auto& lista = ColAnello->Derivazioni.at(AnelloMostrato - 1u);
            if (r >= 0 && r < static_cast<int>(lista.size()))
                valvola = &lista[static_cast<std::size_t>(r)].Valvola;
        }
    } else if (r >= 0 && r < static_cast<int>(Collettore->Derivazioni.size())) {
        valvola = &Collettore->Derivazioni[static_cast<std::size_t>(r)].Valvola;
    }
    if (valvola) {
        const char tipo = anelli ? ColAnello->DatiColAnello.TipoCollettore
                                 : Collettore->DatiCollettore.TipoCollettore;
        std::uint8_t codice = *valvola;
        if (EseguiTipoValvola(anelli, tipo, codice, this)) {
            Modificato = true;
            *valvola = codice;
            // The valve sits in column 6 of the ring table and column 7 of the other; only that
            // column is refreshed.
            const int colonna = anelli ? 6 : 7;
            tabella->Modello().AggiornaColonne(colonna, colonna);
            MostraCorpoScaldante();
        }
    }
    tabella->setFocus();
}

void TFormElabora::Selezionacollettore1Click() {
    if (Avvio == -1 || !PaginaCollettore()) return;
    ChiudiToolParzialiDerivazione();
    TerminaModificheTabelle();
    const bool anelli = JobAnelli();
    // Both branches are cast to the shared base so that h refers to the job's own record, and the
    // assignments below change the job itself.
    TestataCollettore& h = anelli ? static_cast<TestataCollettore&>(ColAnello->DatiColAnello)
                                  : static_cast<TestataCollettore&>(Collettore->DatiCollettore);
    // The dialog works on copies: without a confirmation neither the header nor Modificato
    // changes.
    char tipo = h.TipoCollettore;
    char verso = h.VersoAlimentazione;
    if (EseguiTipoCollettoreNodo(anelli, tipo, verso, this)) {
        Modificato = true;
        h.TipoCollettore = tipo;
        h.VersoAlimentazione = verso;
        MostraTipoCollettore();
        MostraNodo();
    }
    fldDpiCT->setFocus();
}

void TFormElabora::CollegaScelte() {
    Comando(Selezionavalvola1, false, [this] { Selezionavalvola1Click(true); });
    Comando(Selezionacollettore1, false, [this] { Selezionacollettore1Click(); });
    Comando(Datitronconodo1, false, [this] { Selezionacollettore1Click(); });
    Comando(btnSceltaTipoCT, false, [this] { Selezionacollettore1Click(); });
    for (QAction* a : {Selezionavalvola1, Selezionacollettore1, Datitronconodo1}) SegnaCollegata(a);
    btnSceltaTipoCT->setEnabled(true);
    for (QWidget* w :
         {static_cast<QWidget*>(PanelNodo), static_cast<QWidget*>(lbCollettore),
          static_cast<QWidget*>(lbVA), static_cast<QWidget*>(LabelVA),
          static_cast<QWidget*>(ImageEquipaggioCT), static_cast<QWidget*>(lbDescriVal)})
        w->installEventFilter(this);
    // Labels inside the panel receive their own mouse events, so each needs the filter too. Labels
    // created after this call would not be covered.
    for (QObject* o : PanelNodo->findChildren<QLabel*>()) o->installEventFilter(this);
}

// Returns true when the double click was used, which stops the event there; false lets it go on to
// the widget. A label in the node panel counts only as a direct child of PanelNodo.
bool TFormElabora::DoppioClickScelte(QObject* oggetto, QEvent* evento) {
    if (evento->type() != QEvent::MouseButtonDblClick) return false;
    if (oggetto == lbDescriVal) {
        platform::RunCommand([this] { Selezionavalvola1Click(false); });
        return true;
    }
    const bool nodo =
        oggetto == PanelNodo || (oggetto->parent() == PanelNodo && qobject_cast<QLabel*>(oggetto));
    if (!nodo && oggetto != lbCollettore && oggetto != lbVA && oggetto != LabelVA &&
        oggetto != ImageEquipaggioCT)
        return false;
    platform::RunCommand([this] { Selezionacollettore1Click(); });
    return true;
}
