/*
 * Builds the controls of a manifold type dialog and keeps them in step with the line selected in
 * the list. The constructor leaves the list empty; RiempiLista is a separate step that fills it
 * and presets the radio groups from the letters passed in. A selection change runs AggiornaScelta,
 * which adapts the supply choices, the OK button and the picture. Conferma goes the other way and
 * turns the controls back into tipo_ and verso_ before it accepts.
 */
#include "ui/DialogoTipoCollettore.h"

#include "model/SceltaTipi.h"
#include "platform/Help.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TastoAiuto.h"
#include "ui/FiguraUtil.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using platform::qt::RadioGroup;

// MostraFigura and Conferma are virtual and are reached through the lambdas at signal time, after
// construction, so the override of a derived dialog runs.
DialogoTipoCollettore::DialogoTipoCollettore(bool anelli, bool nodo, char tipo, char verso,
                                             QWidget* parent)
    : QDialog(parent), anelli_(anelli), nodo_(nodo), tipo_(tipo), verso_(verso) {
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMinimumWidth(480);
    ListBox1->setMinimumHeight(130);
    radVA = new RadioGroup(
        QStringLiteral("Verso alimentazione"),
        {QStringLiteral("dall'ALTO"), QStringLiteral("dal BASSO"), QStringLiteral("ORIZZONTALE")},
        this);
    radVA->setObjectName(QStringLiteral("radVA"));
    radRameOttone =
        new RadioGroup(QString(), {QStringLiteral("RAME"), QStringLiteral("OTTONE")}, this);
    radRameOttone->setObjectName(QStringLiteral("radRameOttone"));
    Panel1 = figure::Pannello(this);
    Panel1->setMinimumSize(220, 150);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    lbPanel1 = new QLabel(Panel1);
    lbPanel1->setObjectName(QStringLiteral("lbPanel1"));
    lbPanel1->setAlignment(Qt::AlignCenter);
    auto* pf = new QVBoxLayout(Panel1);
    pf->setContentsMargins(8, 14, 8, 14);
    pf->addWidget(Image1, 1, Qt::AlignCenter);
    pf->addWidget(lbPanel1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("&Aiuto"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    extra_ = new QWidget(this);

    auto* destra = new QVBoxLayout;
    destra->addWidget(radVA);
    destra->addWidget(radRameOttone);
    destra->addStretch();
    auto* sopra = new QHBoxLayout;
    sopra->addWidget(Panel1, 1);
    sopra->addLayout(destra);
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) bottoni->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addWidget(ListBox1);
    l->addLayout(sopra);
    l->addWidget(extra_);
    l->addLayout(bottoni);

    // This signal also comes when the selection is cleared, so AggiornaScelta has to cope with no
    // line.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] { AggiornaScelta(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Conferma(); });
    connect(radVA, &RadioGroup::itemClicked, this, [this] { MostraFigura(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { platform::ShowHelp(111); });
    platform::qt::TastoAiuto(*this, 111);
}

// Reads the selection and not the current row, because a list can keep a current row after
// clearSelection.
int DialogoTipoCollettore::Scelta() const {
    const QList<QListWidgetItem*> scelti = ListBox1->selectedItems();
    return scelti.isEmpty() ? -1 : ListBox1->row(scelti.first());
}

// The list's signals are blocked while it fills, so AggiornaScelta does not run from here and has
// to be called afterwards. Lines are appended: a second call would add them again.
void DialogoTipoCollettore::RiempiLista() {
    const QSignalBlocker blocca(ListBox1);
    for (const std::string& v : VociTipoCollettore(anelli_, nodo_))
        ListBox1->addItem(QString::fromStdString(v));
    // A type 'C' gives index 1, OTTONE, even if its line does not offer the choice.
    radRameOttone->SetItemIndex(tipo_ == 'A' || tipo_ == 'B' ? 0 : 1);
    ListBox1->setCurrentRow(PosizioneTipoCollettore(anelli_, tipo_));
    // A type letter without a line leaves nothing selected, so that Scelta returns -1.
    if (PosizioneTipoCollettore(anelli_, tipo_) < 0) ListBox1->clearSelection();
    radVA->SetItemIndex(SceltaVerso(verso_));
}

void DialogoTipoCollettore::AggiornaScelta() {
    const int p = Scelta();
    if (p >= 0) {
        const GruppoVerso g = GruppoVersoAlimentazione(anelli_, nodo_, p);
        // With no button chosen the index may be -1; it is raised to 0, the first direction.
        const int prima = std::max(0, radVA->ItemIndex());
        // Forzato shows the horizontal choice too, but the group is disabled below: the direction
        // can be read and not changed.
        radVA->Button(2)->setVisible(g == GruppoVerso::TreScelte || g == GruppoVerso::Forzato);
        radVA->SetItemIndex(VersoDopoCambio(anelli_, nodo_, p, prima));
        radVA->setEnabled(g != GruppoVerso::Forzato);
        radVA->setVisible(g != GruppoVerso::Nascosto);
        radRameOttone->setVisible(SceltaOttone(anelli_, p));
    }
    OKBtn->setEnabled(p >= 0);
    MostraFigura();
}

void DialogoTipoCollettore::MostraFigura() {
    const int p = Scelta();
    figure::Carica(Image1, FiguraTipoCollettore(anelli_, nodo_, p, radVA->ItemIndex(), 0));
    lbPanel1->setText(p >= 0    ? QString()
                      : anelli_ ? QStringLiteral("max. 1 anello")
                                : QStringLiteral("max. 2 derivazioni"));
}

// Serves both OK and a double click; with no line selected the dialog stays open.
void DialogoTipoCollettore::Conferma() {
    const int p = Scelta();
    if (p < 0) return;
    // The brass button counts just where the line offers it: a hidden group can still stand at
    // index 1.
    tipo_ = TipoCollettoreDaPosizione(anelli_, p,
                                      SceltaOttone(anelli_, p) && radRameOttone->ItemIndex() == 1);
    verso_ = LetteraVerso(radVA->ItemIndex());
    accept();
}
