/*
 * Extends DialogoTipoCollettore with the fields of the node pipe and a group of equipment valves,
 * both placed in the base's extra_ area. The constructor builds the panel, then Prepara fills the
 * list, loads the fields from the current manifold's header and refreshes the choice. MostraFigura
 * adapts the controls to the selected type, and Conferma writes the fields straight into that
 * header before handing over to the base. Type and direction travel separately:
 * EseguiTipoCollettoreNodo copies them to its caller after OK.
 */
#include "ui/FormDlgTipoCT.h"

#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/SceltaTipi.h"
#include "model/Stringhe.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/RadioGroup.h"
#include "ui/FiguraUtil.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using platform::qt::CampoNumero;
using platform::qt::RadioGroup;

namespace {

// Gives the header inside the current global object, not a copy, so writes through it change the
// manifold at once. It is null when there is no current manifold, which the callers test.
TestataCollettore* Testata(bool anelli) {
    if (anelli) return ColAnello ? &ColAnello->DatiColAnello : nullptr;
    return Collettore ? &Collettore->DatiCollettore : nullptr;
}

bool BilanciamentoImpianto() {
    return Impianto && Impianto->DatiImpianto.Bilanciamento != 0;
}

} // namespace

TFormDlgTipoCT::TFormDlgTipoCT(bool anelli, char tipo, char verso, QWidget* parent)
    : DialogoTipoCollettore(anelli, true, tipo, verso, parent) {
    setObjectName(QStringLiteral("FormDlgTipoCT"));
    setWindowTitle(QStringLiteral("Scelta tipo di collettore e valvole di equipaggiamento"));
    PanelDatiNodo = new QWidget(extra_);
    PanelDatiNodo->setObjectName(QStringLiteral("PanelDatiNodo"));
    auto* g = new QGridLayout(PanelDatiNodo);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(
        new QLabel(QStringLiteral("Leq collettore--->nodo (andata+ritorno)  [m]"), PanelDatiNodo),
        0, 0);
    fldLeq = new CampoNumero("##.#", PanelDatiNodo);
    fldLeq->setObjectName(QStringLiteral("fldLeq"));
    fldLeq->setMaximumWidth(70);
    g->addWidget(fldLeq, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Codice nodo"), PanelDatiNodo), 1, 0);
    lbCoNodo = new QLabel(PanelDatiNodo);
    lbCoNodo->setObjectName(QStringLiteral("lbCoNodo"));
    g->addWidget(lbCoNodo, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Ulteriori kv"), PanelDatiNodo), 2, 0);
    fldKv = new CampoNumero("##.##", PanelDatiNodo);
    fldKv->setObjectName(QStringLiteral("fldKv"));
    fldKv->setMaximumWidth(70);
    g->addWidget(fldKv, 2, 1);
    radTubo = new RadioGroup(
        QStringLiteral("Tubazione dal nodo al collettore"),
        {QStringLiteral("RAME"), QStringLiteral("ACCIAIO"), QStringLiteral("POLIETILENE")},
        PanelDatiNodo);
    radTubo->setObjectName(QStringLiteral("radTubo"));
    g->addWidget(radTubo, 0, 2, 3, 1);
    auto* l = new QVBoxLayout(extra_);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(PanelDatiNodo);
    // Called once the panel's fields exist. The object already has its own type here, so virtual
    // calls made from Prepara reach this class's MostraFigura.
    Prepara();
    OKBtn->setFocus();
}

void TFormDlgTipoCT::Prepara() {
    RiempiLista();
    // This step creates radValvoleEquipaggio, null until then. MostraFigura dereferences it, so
    // the picture must not be refreshed earlier.
    LeggiDatiNodo();
    AggiornaScelta();
}

void TFormDlgTipoCT::LeggiDatiNodo() {
    // The equipment group has the choices the plant's balancing allows.
    QStringList voci;
    for (const std::string& v : VociEquipaggio(BilanciamentoImpianto()))
        voci << QString::fromStdString(v);
    radValvoleEquipaggio =
        new RadioGroup(QStringLiteral("Valvole equipaggio collettore"), voci, extra_);
    radValvoleEquipaggio->setObjectName(QStringLiteral("radValvoleEquipaggio"));
    // Needs the layout the constructor gave extra_; the group lands below PanelDatiNodo.
    extra_->layout()->addWidget(radValvoleEquipaggio);
    connect(radValvoleEquipaggio, &RadioGroup::itemClicked, this, [this] { MostraFigura(); });
    const TestataCollettore* h = Testata(anelli_);
    if (!h) return;
    fldLeq->ImpostaTesto(QString::fromStdString(FormattaNumero("##.#", h->LeqNodo)));
    fldKv->ImpostaTesto(QString::fromStdString(FormattaNumero("##.##", h->KvAggiuntivo)));
    lbCoNodo->setText(QString::fromStdString(FormattaNumero("###", h->NumeroNodo)));
    // The positions follow the order of the radTubo captions: RAME 0, ACCIAIO 1, POLIETILENE 2.
    // Any other letter leaves the group as it was built. Conferma holds the reverse table, and the
    // two must change together.
    switch (h->MaterialeNodo) {
    case 'A':
        radTubo->SetItemIndex(1);
        break;
    case 'P':
        radTubo->SetItemIndex(2);
        break;
    case 'R':
        radTubo->SetItemIndex(0);
        break;
    default:
        break;
    }
    // The position is worked out with the same balancing flag that built the entries above, so it
    // fits this list.
    radValvoleEquipaggio->SetItemIndex(SceltaEquipaggio(h->ValvolaNodo, BilanciamentoImpianto()));
}

void TFormDlgTipoCT::MostraFigura() {
    const int p = Scelta();
    // Type 'G' takes neither the node pipe data nor the equipment valves, so both are hidden; with
    // nothing selected they stay shown.
    const bool g = p >= 0 && TipoCollettoreDaPosizione(anelli_, p, false) == 'G';
    PanelDatiNodo->setVisible(!g);
    radValvoleEquipaggio->setVisible(!g);
    figure::Carica(Image1, FiguraTipoCollettore(anelli_, true, p, radVA->ItemIndex(),
                                                radValvoleEquipaggio->ItemIndex()));
    lbPanel1->setText(p >= 0    ? QString()
                      : anelli_ ? QStringLiteral("max. 1 anello")
                                : QStringLiteral("max. 2 derivazioni"));
}

void TFormDlgTipoCT::Conferma() {
    const int p = Scelta();
    // Without a selected type nothing is written and the dialog stays open.
    if (p < 0) return;
    TestataCollettore* h = Testata(anelli_);
    if (h) {
        // A value the field refuses, or one the user left as shown, keeps the header's.
        fldLeq->Prendi(h->LeqNodo);
        fldKv->Prendi(h->KvAggiuntivo);
        static constexpr char materiali[] = {'R', 'A', 'P'};
        const int m = radTubo->ItemIndex();
        // With no material selected the index is out of range and the header keeps its letter.
        if (m >= 0 && m < 3) h->MaterialeNodo = materiali[m];
        // MostraFigura hides this group for type 'G', so such a manifold stores 0. isHidden reads
        // the group's own flag, while isVisible would also be false under an ancestor that is not
        // shown.
        h->ValvolaNodo = radValvoleEquipaggio->isHidden()
                             ? 0
                             : CodiceEquipaggio(radValvoleEquipaggio->ItemIndex());
    }
    DialogoTipoCollettore::Conferma();
}

bool EseguiTipoCollettoreNodo(bool anelli, char& tipo, char& verso, QWidget* parent) {
    TFormDlgTipoCT dlg(anelli, tipo, verso, parent);
    // On cancel tipo and verso keep the caller's letters, and Conferma has not written the header.
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    tipo = dlg.Tipo();
    verso = dlg.Verso();
    return true;
}
