// The working window's plan-drawing commands: the first drawings and the plan editor, their
// reset, and the equivalent-length measurement offered before the whole-plant calculation.

#include "model/Collettore.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "plan/AzzeraCad2D.h"
#include "plan/MotoreCad2D.h"
#include "plan/MotoreLeq2D.h"
#include "plan/forms/FormDlgGenerazioneSchema2D.h"
#include "plan/forms/FormDlgRicalcoloLeq.h"
#include "plan/forms/FormEvoluzioneMotoreCAD.h"
#include "platform/Messaggi.h"
#include "ui/Form1.h"
#include "ui/FormElabora.h"
#include "ui/FormToolParzialiDerivazione.h"

#include <QToolButton>

namespace {

// Closes the progress window however the run ends.
struct Progresso {
    // Closing goes through a free function, not through finestra: the pointer is only lent to the
    // engines and must not be used after this object's scope ends.
    explicit Progresso(QWidget* parent) : finestra(ApriProgressoCAD2D(parent)) {}
    ~Progresso() { ChiudiProgressoCAD2D(); }
    TFormEvoluzioneMotoreCAD* finestra;
};

} // namespace

void TFormElabora::CollegaPianta() {
    Comando(Vista2D3D1, true, [this] { Vista2D3D1Click(); });
    Comando(btn2d, true, [this] { Vista2D3D1Click(); });
    Comando(CancellaDisegnoinpianta1, false, [this] { CancellaDisegnoinpianta1Click(); });
    Comando(AzzeraDisegnoCtcorrente1, false, [this] { AzzeraDisegnoCtcorrente1Click(); });
    Vista2D3D1->setEnabled(true);
    btn2d->setEnabled(true);
    CancellaDisegnoinpianta1->setEnabled(true);
    AzzeraDisegnoCtcorrente1->setEnabled(true);
    // Kept as a callback that hands back the answer of RicalcoloLeqDaPianta: true only when the
    // recalculation was run.
    RicalcoloLeq = [this] { return RicalcoloLeqDaPianta(); };
}

// Saves the job, generates the plan drawings, opens the editor, then saves again. Each early
// return leaves the editor closed and DisegniPresenti as it was.
void TFormElabora::Vista2D3D1Click() {
    if (!Edificio) return;
    ChiudiToolParzialiDerivazione();
    if (Edificio->DatiEdificio.TipoImpianto == 1) {
        platform::Messaggi("Il disegno in pianta\rnon è disponibile per il\rMONOTUBO.",
                           platform::MessageKind::Information, platform::MessageButtons::Ok);
        return;
    }
    cornice_.Salva1Click();
    // The drawings live in files named after the job: an unnamed job left unnamed gets none.
    if (Edificio->ModoProgetto == TC_Edificio::ModoSenzaNome) return;
    auto& de = Edificio->DatiEdificio;
    bool collegati = de.OpzioniStampa2D.NodiCollegati != 0;
    bool ragno = true;
    // Only a job without drawings gets the options dialog. Otherwise the stored NodiCollegati is
    // used again and ragno stays true.
    if (de.DisegniPresenti == 0) {
        collegati = false;
        if (!EseguiGenerazioneSchema2D(collegati, ragno, this)) return;
        de.OpzioniStampa2D.NodiCollegati = collegati ? 1 : 0;
    }
    {
        // The inner block closes the progress window before the editor opens. A result other than
        // 0 stops here, so the job is not marked as having drawings.
        Progresso progresso(this);
        if (GeneraSchemi2D(collegati, ragno, progresso.finestra) != 0) return;
    }
    cornice_.ApriDisegno2D();
    // Set only after a successful generation; the second save is needed because the first one ran
    // before this flag changed.
    de.DisegniPresenti = 1;
    Edificio->Salva();
}

void TFormElabora::CancellaDisegnoinpianta1Click() {
    if (!Edificio) return;
    if (platform::Messaggi("Vuoi cancellare il disegno in pianta?", platform::MessageKind::Question,
                           platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes)
        return;
    AzzeraSchemi2D();
}

// Asks no question, unlike the deletion above. The two objects are tested separately, so either
// one is reset even when the other is missing.
void TFormElabora::AzzeraDisegnoCtcorrente1Click() {
    if (Collettore) Collettore->AzzeraDisegno();
    if (Impianto) Impianto->AzzeraDisegno();
}

// Returns false without a job or when the dialog is not confirmed; the progress window appears
// only after the confirmation.
bool TFormElabora::RicalcoloLeqDaPianta() {
    if (!Edificio) return false;
    auto& de = Edificio->DatiEdificio;
    if (!EseguiRicalcoloLeq(de.RicalcoloLeqAttivo, de.RicalcoloLeqRisalite, this)) return false;
    Progresso progresso(this);
    RicalcolaLeqDa2D(progresso.finestra);
    return true;
}
