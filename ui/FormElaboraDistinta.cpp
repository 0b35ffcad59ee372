// The working window's bill commands.

#include "ui/FormElabora.h"

#include "materials/CreaDistinta.h"
#include "materials/Distinta.h"
#include "materials/forms/DistintaDlg.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Files.h"
#include "ui/Form1.h"

#include <QAction>
#include <QToolButton>

namespace {

// The job's bill options as the dialog takes them.
ArgomentiDistintaDlg Argomenti(std::uint8_t modo) {
    const DatiEdificio& d = Edificio->DatiEdificio;
    ArgomentiDistintaDlg a;
    a.Modo = modo;
    a.NumeroImpianti = d.ContaImpianti;
    a.ValvoleLatoCS = d.ValvoleLatoCS;
    // The job keeps its yes/no options as numbers. Any nonzero value reads as true here, and
    // Registra writes it back as 1.
    a.DistintaPersonale = d.DistintaPersonale != 0;
    a.PrezzoManodopera = d.PrezzoManodopera;
    a.ManodoperaDistinta = d.ManodoperaDistinta != 0;
    a.RaccordiRame = d.RaccordiRame;
    a.RaccordiPolietilene = d.RaccordiPolietilene;
    return a;
}

// Writes the dialog's options back into the job. Modo and NumeroImpianti, which Argomenti also
// fills, only inform the dialog and are not written back.
void Registra(const ArgomentiDistintaDlg& a) {
    DatiEdificio& d = Edificio->DatiEdificio;
    d.ValvoleLatoCS = a.ValvoleLatoCS;
    d.DistintaPersonale = a.DistintaPersonale ? 1 : 0;
    d.PrezzoManodopera = a.PrezzoManodopera;
    d.ManodoperaDistinta = a.ManodoperaDistinta ? 1 : 0;
    d.RaccordiRame = a.RaccordiRame;
    d.RaccordiPolietilene = a.RaccordiPolietilene;
}

// Puts the current plant back when the command ends, also by an error: the builder walks
// the plants.
class ImpiantoConservato {
public:
    ImpiantoConservato() : impianto_(ImpiantoCorrente) {}
    ~ImpiantoConservato() { ImpiantoCorrente = impianto_; }
    // Not copyable: a copy would set the current plant a second time, when its own life ends.
    ImpiantoConservato(const ImpiantoConservato&) = delete;
    ImpiantoConservato& operator=(const ImpiantoConservato&) = delete;
    std::uint16_t Impianto() const { return impianto_; }

private:
    std::uint16_t impianto_;
};

} // namespace

void TFormElabora::CollegaDistinta() {
    for (QAction* a : {mnuCalcolaDst, mnuRevDstImpianto, Distintapersonale1}) a->setEnabled(true);
    btnDistinta->setEnabled(true);
    Comando(mnuCalcolaDst, true, [this] { mnuCalcolaDstClick(); });
    Comando(btnDistinta, true, [this] { mnuCalcolaDstClick(); });
    Comando(mnuRevDstImpianto, true, [this] { mnuRevDstImpiantoClick(); });
    Comando(Distintapersonale1, true, [this] { Distintapersonale1Click(); });
}

// Asks for the options, builds the bill and opens it in the editor. The options and the page go
// into the job, and the job is saved, before the builder starts.
void TFormElabora::mnuCalcolaDstClick() {
    // An open editor leaves first: its rows must not be saved over the bill built now.
    cornice_.ChiudiDistinta();
    ArgomentiDistintaDlg a = Argomenti(0);
    if (!EseguiDistintaDlg(a, this)) {
        RipristinaFuoco();
        return;
    }
    Registra(a);
    Modificato = true;
    RegistraVideata(true, true);
    Edificio->Salva();
    std::uint16_t impianto = 0;
    {
        // The inner block ends the guard's life, and so restores the current plant, before
        // MostraVideata shows the page. In a wider scope the page would be shown for whichever
        // plant the builder reached last.
        ImpiantoConservato conservato;
        // Choice 1 means the current plant; any other choice passes 0 in place of a plant number.
        impianto = a.Scelta == 1 ? conservato.Impianto() : 0;
        TC_CREADST costruttore;
        costruttore.CreaDistinta(impianto, false, 0, false,
                                 Edificio->DatiEdificio.ManodoperaDistinta != 0,
                                 Edificio->DatiEdificio.PrezzoManodopera);
    }
    ForzaAggiornamento = true;
    MostraVideata(false);
    cornice_.ApriDistinta(impianto, 0);
    mnuRevDstImpianto->setEnabled(true);
}

// Opens a bill already built, and builds it if its file does not exist. In that case
// mnuCalcolaDstClick shows the dialog again, in mode 0.
void TFormElabora::mnuRevDstImpiantoClick() {
    cornice_.ChiudiDistinta();
    ArgomentiDistintaDlg a = Argomenti(1);
    if (!EseguiDistintaDlg(a, this)) {
        RipristinaFuoco();
        return;
    }
    Registra(a);
    // The same rule as when the bill is built, so that the file name looked for is the one of the
    // chosen bill.
    const std::uint16_t impianto = a.Scelta == 1 ? ImpiantoCorrente : 0;
    if (platform::FileExists(
            NomeFileDistinta(DriveTvl->DIR_LAVORI, Edificio->NomeProgetto, impianto)))
        cornice_.ApriDistinta(impianto, 0);
    else
        mnuCalcolaDstClick();
}

void TFormElabora::Distintapersonale1Click() {
    // No options are asked for; the second argument is 1 here and 0 in the other two commands.
    cornice_.ApriDistinta(0, 1);
}
