// The frame's commands on the plants of the open job: new plant from the gallery, copy, open
// and delete a plant, the manifold index dump, and the plant items enabled by the job's plant
// count.

#include "ui/Form1.h"

#include "drawing/CollettoreDisegnoVettoriale.h"
#include "model/Collettore.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "ui/ApriFile.h"
#include "ui/DlgSeletImpianto.h"
#include "ui/FormElabora.h"
#include "ui/FormToolParzialiDerivazione.h"
#include "ui/GalleriaSchemiDlg.h"

#include <QAction>

#include <cstdint>
#include <string>

void TForm1::ImpostaVociImpianti() {
    // The working window's open-plant button follows "Apri impianto n°...".
    const bool piuImpianti = Edificio && Edificio->DatiEdificio.ContaImpianti >= 2;
    Apriimpianton1->setEnabled(piuImpianti);
    Cancellaimpianton1->setEnabled(piuImpianti);
}

void TForm1::Nuovoimpianto1Click() {
    NuovoImpianto(0);
}

void TForm1::CreanuovoimpiantoLeggidatiCARDO101Click() {
    ChiudiToolParzialiDerivazione();
    NuovoImpianto(2);
}

void TForm1::NuovoImpianto(std::uint8_t modo) {
    // Mode 2 takes the rooms of a sibling job; its name need not be free among the jobs.
    std::string commessa;
    if (modo == 2) {
        RisultatoApriFile scelta;
        if (EseguiApriFile(1, scelta, this, true) != 1) return;
        commessa = scelta.NomeCommessa;
    }
    int numero = 1;
    std::string nomeSchema;
    bool progettoConfermato = false;
    const int scelta = EseguiGalleriaSchemi(modo == 2 ? 2 : 1, numero, nomeSchema, this, nullptr,
                                            &progettoConfermato);
    if (progettoConfermato && FormElabora) FormElabora->ProgettoModificato = true;
    if (FormElabora) FormElabora->RegistraVideata(true, true);
    switch (scelta) {
    case 0:
        if (FormElabora) FormElabora->RipristinaFuoco();
        break;
    case 1:
        CaricaSchemaGalleria(numero, nomeSchema);
        Aggiorna();
        if (FormElabora) FormElabora->MostraDatiGlobali();
        break;
    default:
        // Choice 2 builds the plant in the schematic editor; from a sibling job choice 3 builds
        // it from that job's rooms at once.
        NuovoImpiantoEditor(modo, scelta, commessa, numero);
        break;
    }
}

void TForm1::CaricaSchemaGalleria(int numero, const std::string& /*nomeSchema*/) {
    Schema->Svuota();
    Schema->Carica(1, numero, 0, "");
    // A job whose files do not allow a new plant has said why: the current plant is shown
    // again, not the library's schematic as if it were that plant's.
    if (Schema->CostruisciImpianto(nullptr, nullptr, false) != 0)
        Edificio->ApriImpianto(ImpiantoCorrente);
    ImpostaVociImpianti();
}

void TForm1::Nuovoimpiantocopiato1Click() {
    ChiudiToolParzialiDerivazione();
    // A one-plant job copies its plant into a new one without asking.
    std::uint16_t origine = 1;
    std::uint16_t destinazione = 0;
    if (Edificio->DatiEdificio.ContaImpianti > 1 &&
        !EseguiSeletImpianto(1, origine, destinazione, this)) {
        if (FormElabora) FormElabora->RipristinaFuoco();
        return;
    }
    if (FormElabora) FormElabora->RegistraVideata(true, true);
    // A copy over the current plant takes its bill away: an open editor leaves first, so
    // that its rows are saved (or dropped) before, never written after over another's.
    if (destinazione != 0) ChiudiDistinta();
    // The drawings of the copied elements are copied too, moved aside by the drawing engine.
    CollettoreDisegnoVettoriale motore;
    Edificio->CopiaImpianto(origine, destinazione, &motore);
    Aggiorna();
    if (FormElabora) FormElabora->MostraDatiGlobali();
    ImpostaVociImpianti();
}

void TForm1::Apriimpianton1Click() {
    ChiudiToolParzialiDerivazione();
    std::uint16_t impianto = 1;
    std::uint16_t destinazione = 0;
    if (!EseguiSeletImpianto(0, impianto, destinazione, this)) {
        if (FormElabora) FormElabora->RipristinaFuoco();
        return;
    }
    if (FormElabora) FormElabora->RegistraVideata(true, true);
    Edificio->ApriImpianto(impianto);
    Aggiorna();
    if (FormElabora) FormElabora->MostraDatiGlobali();
}

void TForm1::Cancellaimpianton1Click() {
    // A job keeps at least one plant.
    if (Edificio->DatiEdificio.ContaImpianti <= 1) return;
    ChiudiToolParzialiDerivazione();
    std::uint16_t impianto = 1;
    std::uint16_t destinazione = 0;
    if (!EseguiSeletImpianto(2, impianto, destinazione, this)) {
        if (FormElabora) FormElabora->RipristinaFuoco();
        return;
    }
    if (FormElabora) FormElabora->RegistraVideata(true, true);
    // The bills follow their plants: an open editor leaves first, so that its rows are saved
    // (or dropped) under the number they were read from.
    ChiudiDistinta();
    // A refused deletion has told why and changed nothing.
    if (!CancellaImpianto(impianto)) {
        if (FormElabora) FormElabora->RipristinaFuoco();
        return;
    }
    Edificio->ApriImpianto(1);
    Aggiorna();
    if (FormElabora) FormElabora->MostraDatiGlobali();
    ImpostaVociImpianti();
}

void TForm1::ControllaIndici1Click() {
    // Ring manifolds have no such dump.
    if (Edificio->DatiEdificio.TipoImpianto == 0 && Collettore) Collettore->ScriviDebug();
}
