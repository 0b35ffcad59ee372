// The frame's bill editor: opening it, and what it tells the frame when it leaves.

#include "ui/Form1.h"

#include "materials/forms/FormDistinta.h"
#include "platform/qt/TabellaRecord.h"
#include "ui/FormElabora.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

void TForm1::ApriDistinta(std::uint16_t impianto, std::uint16_t personale) {
    ChiudiDistinta();
    // The bill is read before the window joins the frame: a file that cannot be read ends
    // the command with nothing open.
    auto distinta = std::make_unique<TFormDistinta>(this);
    distinta->Carica(impianto, personale != 0);
    PanelToolBar->hide();
    TFormDistinta* finestra = distinta.release();
    FormDistinta = finestra;
    Modo = ModoDistinta;
    DistintaAperta = true;
    MostraFiglio(finestra);
    finestra->OvcTable1->setFocus();
    finestra->DisponiTabella();
    AggiornaMenu();
}

void TForm1::ChiudiDistinta() {
    if (!DistintaAperta || !FormDistinta) return;
    if (auto* distinta = qobject_cast<TFormDistinta*>(FormDistinta.data())) distinta->EsciClick();
}

void TForm1::DistintaChiusa() {
    FormDistinta = nullptr;
    FiglioChiuso(DistintaAperta, false);
    AggiornaMenu();
}
