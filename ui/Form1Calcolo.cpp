// The frame's calculation-detail viewer.
#include "ui/Form1.h"

#include "calc/Parziali.h"
#include "model/Globali.h"
#include "ui/FormElabora.h"
#include "ui/FormToolParzialiDerivazione.h"
#include "ui/VediFileForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>

// While DettaglioAperto is set, a further call stops after ChiudiToolParzialiDerivazione, so no
// second viewer is made.
void TForm1::ApriDettaglioCalcolo() {
    ChiudiToolParzialiDerivazione();
    if (DettaglioAperto) return;
    auto* vedi = new TVediFileForm;
    try {
        vedi->Apri(LogParziali ? LogParziali->NomeFile() : std::string());
    } catch (...) {
        // The viewer has no parent yet, so nothing else would free it; the frame's mode, toolbar
        // and menu are still untouched here.
        delete vedi;
        throw;
    }
    PanelToolBar->hide();
    BaseDati1->menuAction()->setVisible(false);
    VediFileForm = vedi;
    vedi->Tag = 0;
    Modo = ModoDettaglio;
    DettaglioAperto = true;
    vedi->Esci = [this, vedi] {
        FiglioChiuso(DettaglioAperto, true);
        // The working window's tables take its width again.
        if (FormElabora) FormElabora->FormResize();
        // Deletion is deferred because this closure is stored in the viewer, the subwindow's
        // child: deleting at once would destroy the closure while it runs.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(vedi->parentWidget())) sub->deleteLater();
        AggiornaMenu();
    };
    MostraFiglio(vedi);
    vedi->OvcTextFileViewer1->setFocus();
    AggiornaMenu();
}
