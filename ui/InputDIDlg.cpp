/*
 * Lets the user pick an inner diameter from a list filled once, at construction, from the
 * calculation's pipe table or from fixed values for the material letter. The diameters sit in a
 * vector parallel to the list's rows, so a chosen row leads back to the number itself and not to
 * its printed text. The OK button and a double click go through the same confirmation, and the
 * caller's variable is written only after the dialog was accepted.
 */
#include "ui/InputDIDlg.h"

#include "calc/Calcolo2.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Help.h"
#include "platform/Numbers.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/TastoAiuto.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TInputDIDlg::TInputDIDlg(std::uint8_t fonte, char materiale, QWidget* parent)
    : QDialog(parent), fonte_(fonte), materiale_(materiale) {
    setObjectName(QStringLiteral("InputDIDlg"));
    setWindowTitle(QStringLiteral("Input DI"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("&Aiuto"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(ListBox1);
    auto* bottoni = new QHBoxLayout;
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) bottoni->addWidget(b);
    l->addLayout(bottoni);
    RiempiLista();
    connect(ListBox1, &QListWidget::itemSelectionChanged, this,
            [this] { OKBtn->setEnabled(!ListBox1->selectedItems().isEmpty()); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Conferma(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { platform::ShowHelp(116); });
    platform::qt::TastoAiuto(*this, 116);
    // RiempiLista selected the first row before the selection signal was connected, so the
    // button's starting state is set by hand. With an empty list OK stays disabled.
    OKBtn->setEnabled(!ListBox1->selectedItems().isEmpty());
    ListBox1->setFocus();
}

void TInputDIDlg::RiempiLista() {
    if (fonte_ == 1) {
        // Without a calculation object the list stays empty.
        if (Calcolo2) {
            // The letter must be set first, because Materiale is then the index into the table's
            // counts and pipes. The change stays in the shared Calcolo2 after the dialog closes,
            // even when it is cancelled.
            Calcolo2->ImpostaMateriale(materiale_);
            const int m = Calcolo2->Materiale;
            // Pipe sizes count from 1 and list rows from 0: size r ends up at diametri_[r - 1].
            for (int r = 1; r <= Calcolo2->NumeroMisure[static_cast<std::size_t>(m)]; ++r)
                diametri_.push_back(Calcolo2->Tubo(m, r).DI);
        }
    } else {
        switch (materiale_) {
        case 'M':
            diametri_ = {10, 12, 14, 15, 16};
            break;
        case 'P':
            diametri_ = {8, 10, 13, 16};
            break;
        case 'R':
            diametri_ = {8, 10, 12, 14, 16};
            break;
        // A letter without a fixed list gives no rows.
        default:
            break;
        }
    }
    // Items go in with the vector's order and must not be sorted afterwards, since Conferma uses
    // the row as an index into diametri_.
    for (double d : diametri_) ListBox1->addItem(QString::fromStdString(FormattaNumero("####", d)));
    if (!diametri_.empty()) ListBox1->setCurrentRow(0);
}

void TInputDIDlg::Conferma() {
    const QList<QListWidgetItem*> scelti = ListBox1->selectedItems();
    // Only a diameter of the list can be confirmed: never a pipe of 0 mm.
    if (scelti.isEmpty()) return;
    // For 'P' the third item is row 2, and diametri_.at(2) gives 13.
    scelto_ = diametri_.at(static_cast<std::size_t>(ListBox1->row(scelti.first())));
    accept();
}

bool EseguiInputDI(std::uint8_t fonte, char materiale, std::uint16_t& diametro, QWidget* parent) {
    TInputDIDlg dlg(fonte, materiale, parent);
    if (platform::qt::RunDialog(dlg) != QDialog::Accepted) return false;
    // The list holds doubles, so the choice is rounded to whole millimetres here. On cancel
    // diametro keeps its old value.
    diametro = platform::RoundTo<std::uint16_t>(dlg.Scelto());
    return true;
}
