/*
 * Offers the valve kinds that suit a manifold as a list, with two pictures that follow the
 * selection. The constructor fills the list from anelli_ and tipo_ and selects the row of the
 * current code. Selection changes go to MostraFigure, while OK and a double click both go to
 * Conferma, which turns the row back into a code and accepts. EseguiTipoValvola copies that code
 * to the caller only when the dialog was accepted.
 */
#include "ui/FormDlgTipoValvola.h"

#include "model/SceltaTipi.h"
#include "platform/Help.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/TastoAiuto.h"
#include "ui/FiguraUtil.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormDlgTipoValvola::TFormDlgTipoValvola(bool anelli, char tipo, std::uint8_t codice,
                                         QWidget* parent)
    : QDialog(parent), anelli_(anelli), tipo_(tipo), codice_(codice) {
    setObjectName(QStringLiteral("FormDlgTipoValvola"));
    setWindowTitle(QStringLiteral("Scelta del tipo di valvola"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMinimumWidth(520);
    QWidget* pannello = figure::Pannello(this);
    pannello->setMinimumHeight(150);
    Image1 = new QLabel(pannello);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2 = new QLabel(pannello);
    Image2->setObjectName(QStringLiteral("Image2"));
    auto* figure = new QHBoxLayout(pannello);
    figure->setContentsMargins(8, 14, 8, 14);
    figure->addStretch();
    figure->addWidget(Image1);
    figure->addSpacing(16);
    figure->addWidget(Image2);
    figure->addStretch();

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("&Aiuto"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) bottoni->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addWidget(ListBox1);
    l->addWidget(pannello);
    l->addLayout(bottoni);

    // Filled before the selection signal is connected, so the initial selection does not run
    // MostraFigure; the explicit call near the end of the constructor shows the first pictures.
    RiempiLista();
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] { MostraFigure(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Conferma(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { platform::ShowHelp(112); });
    platform::qt::TastoAiuto(*this, 112);
    MostraFigure();
    OKBtn->setFocus();
}

void TFormDlgTipoValvola::RiempiLista() {
    for (const std::string& v : VociTipoValvola(anelli_, tipo_))
        ListBox1->addItem(QString::fromStdString(v));
    // Row and code are not the same number: PosizioneTipoValvola maps code to row here and
    // CodiceTipoValvola maps it back in Conferma, both for the same anelli_ and tipo_.
    ListBox1->setCurrentRow(PosizioneTipoValvola(anelli_, tipo_, codice_));
}

int TFormDlgTipoValvola::Scelta() const {
    // Reads the selection and not the current row, because a list can have a current row that is
    // not selected.
    const QList<QListWidgetItem*> scelti = ListBox1->selectedItems();
    return scelti.isEmpty() ? -1 : ListBox1->row(scelti.first());
}

void TFormDlgTipoValvola::MostraFigure() {
    const int p = Scelta();
    // p may be -1 here, so the picture lookup is also asked for the case with no selection.
    const auto [uno, due] = FigureTipoValvola(anelli_, tipo_, p);
    figure::Carica(Image1, uno);
    figure::Carica(Image2, due);
    // Without a kind chosen there is nothing to confirm.
    OKBtn->setEnabled(p >= 0);
}

void TFormDlgTipoValvola::Conferma() {
    const int p = Scelta();
    // A guard of its own, since a double click reaches this method without passing through the OK
    // button that MostraFigure disables.
    if (p < 0) return;
    // The one place where codice_ changes after construction; on cancel it still holds the code
    // passed in.
    codice_ = CodiceTipoValvola(anelli_, tipo_, p);
    accept();
}

bool EseguiTipoValvola(bool anelli, char tipo, std::uint8_t& codice, QWidget* parent) {
    TFormDlgTipoValvola dlg(anelli, tipo, codice, parent);
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    codice = dlg.Codice();
    return true;
}
