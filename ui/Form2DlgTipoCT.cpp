/*
 * Asks for a manifold type and supply direction: the dialog fills the list of its shared base and
 * hides the extra part, and the wrapper function hands the chosen letters back.
 */
#include "ui/Form2DlgTipoCT.h"

#include "platform/qt/DialogRunner.h"

#include <QPushButton>

TForm2DlgTipoCT::TForm2DlgTipoCT(bool anelli, char tipo, char verso, QWidget* parent)
    : DialogoTipoCollettore(anelli, false, tipo, verso, parent) {
    setObjectName(QStringLiteral("Form2DlgTipoCT"));
    setWindowTitle(QStringLiteral("Scelta tipo di collettore"));
    extra_->hide();
    RiempiLista();
    AggiornaScelta();
    OKBtn->setFocus();
}

bool EseguiTipoCollettore(bool anelli, char& tipo, char& verso, QWidget* parent) {
    TForm2DlgTipoCT dlg(anelli, tipo, verso, parent);
    // Any other ending leaves both of the caller's letters unchanged.
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    tipo = dlg.Tipo();
    verso = dlg.Verso();
    return true;
}
