/*
 * Shows a list of molecules as table rows and works directly on the caller's list, without a copy,
 * so changes to flags, colours and order outlast the dialog whichever button closes it. Row n
 * stands for the n-th list node; Molecola and Sposta depend on this, and Riempi restores it by
 * rebuilding the table after a move. Ticking a box changes only the flag, and the colours follow
 * when btnApplicaClick runs. OK just records the confirmation and closes.
 */
#include "drawing/view/FormDlgListaMolecole.h"

#include "drawing/Livello.h"
#include "drawing/PaintVettoriale.h"
#include "platform/qt/DialogRunner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Characters shown of a row number and of a molecule's name.
constexpr int kMaxNumero = 3;
constexpr int kMaxNome = 25;

} // namespace

TFormDlgListaMolecole::TFormDlgListaMolecole(std::list<TMolecolaRec>& molecole,
                                             TPaintVettoriale& pittore, QWidget* parent)
    : QDialog(parent), molecole_(molecole), pittore_(pittore) {
    setObjectName(QStringLiteral("FormDlgListaMolecole"));
    setWindowTitle(QStringLiteral("Lista molecole (visibilità)"));
    OvcTable1 = new QTableWidget(this);
    OvcTable1->setObjectName(QStringLiteral("OvcTable1"));
    OvcTable1->setColumnCount(3);
    OvcTable1->verticalHeader()->hide();
    OvcTable1->horizontalHeader()->hide();
    OvcTable1->setColumnWidth(0, 33);
    OvcTable1->setColumnWidth(1, 116);
    OvcTable1->setColumnWidth(2, 34);
    OvcTable1->setSelectionMode(QAbstractItemView::SingleSelection);

    auto bottone = [this](const char* nome, const char* testo, const char* suggerimento) {
        auto* b = new QPushButton(QString::fromUtf8(testo), this);
        b->setObjectName(QString::fromLatin1(nome));
        if (suggerimento) b->setToolTip(QString::fromUtf8(suggerimento));
        return b;
    };
    OKBtn = bottone("OKBtn", "OK", "conferma");
    OKBtn->setDefault(true);
    CancelBtn = bottone("CancelBtn", "Annulla", "annulla");
    btnApplica = bottone("btnApplica", "Applica", nullptr);
    btnIncMolecola = bottone("btnIncMolecola", "molecola +", nullptr);
    btnDecMolecola = bottone("btnDecMolecola", "molecola -", nullptr);
    btnIncMolecola->hide();
    btnDecMolecola->hide();

    auto* l = new QVBoxLayout(this);
    l->addWidget(OvcTable1);
    auto* lb = new QHBoxLayout;
    for (QPushButton* b : {btnIncMolecola, btnDecMolecola}) lb->addWidget(b);
    lb->addStretch();
    for (QPushButton* b : {btnApplica, OKBtn, CancelBtn}) lb->addWidget(b);
    l->addLayout(lb);

    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // Set before accept() so that the caller finds the tag in place once the dialog has ended;
        // EseguiListaMolecole checks both.
        Tag = kConfermato;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnApplica, &QPushButton::clicked, this, [this] { btnApplicaClick(); });
    connect(btnIncMolecola, &QPushButton::clicked, this, [this] { btnIncMolecolaClick(); });
    connect(btnDecMolecola, &QPushButton::clicked, this, [this] { btnDecMolecolaClick(); });
    // A check box edits the molecule's visible flag at once.
    connect(OvcTable1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // itemChanged also fires while Riempi fills the cells, when a row may be only partly
        // built; the flag keeps those signals from being taken for user edits.
        if (riempimento_ || item->column() != 2) return;
        if (TMolecolaRec* m = Molecola(item->row()))
            m->Visibile = item->checkState() == Qt::Checked ? 1 : 0;
    });

    Riempi();
    // An empty list has no cell to make current, and its table is hidden.
    if (OvcTable1->rowCount() > 0) OvcTable1->setCurrentCell(0, 2);
    OvcTable1->setVisible(OvcTable1->rowCount() > 0);
    Tag = kPreimpostato;
}

// Walks the list from its head, so the cost grows with the row. Rows outside the list give null,
// which callers have to test.
TMolecolaRec* TFormDlgListaMolecole::Molecola(int riga) {
    if (riga < 0 || riga >= static_cast<int>(molecole_.size())) return nullptr;
    return &*std::next(molecole_.begin(), riga);
}

void TFormDlgListaMolecole::Riempi() {
    // Must be raised before the first setItem and lowered after the last one, or the filling would
    // write into the molecules.
    riempimento_ = true;
    OvcTable1->setRowCount(static_cast<int>(molecole_.size()));
    int riga = 0;
    for (const TMolecolaRec& m : molecole_) {
        // Rows are numbered from 0, as in the list. The cuts to kMaxNumero and kMaxNome affect
        // only the cell text, not the molecule.
        auto* numero = new QTableWidgetItem(QString::number(riga).left(kMaxNumero));
        numero->setFlags(Qt::ItemIsEnabled);
        auto* nome = new QTableWidgetItem(QString::fromStdString(m.Nome).left(kMaxNome));
        nome->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto* visibile = new QTableWidgetItem;
        visibile->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        visibile->setCheckState(m.Visibile ? Qt::Checked : Qt::Unchecked);
        // The table owns its items, and setItem deletes the one it replaces, so refilling does not
        // leak.
        OvcTable1->setItem(riga, 0, numero);
        OvcTable1->setItem(riga, 1, nome);
        OvcTable1->setItem(riga, 2, visibile);
        ++riga;
    }
    riempimento_ = false;
}

// Each colour is recomputed from its current value according to the flag, and all the layers are
// redrawn once after the loop rather than per molecule.
void TFormDlgListaMolecole::btnApplicaClick() {
    for (TMolecolaRec& m : molecole_)
        m.Colore = m.Visibile ? ColoreMostrato(m.Colore) : ColoreNascosto(m.Colore);
    pittore_.Disegna(TPaintVettoriale::kTuttiLivelli);
}

// Swaps the current molecule with its neighbour; verso is +1 or -1. With no current row, or at
// either end of the list, nothing happens.
void TFormDlgListaMolecole::Sposta(int verso) {
    const int riga = OvcTable1->currentRow();
    const int altra = riga + verso;
    if (riga < 0 || altra < 0 || altra >= static_cast<int>(molecole_.size())) return;
    // The list nodes move: pointers to the molecules stay valid.
    const auto a = std::next(molecole_.begin(), riga);
    const auto b = std::next(molecole_.begin(), altra);
    // splice puts a node before another, so the later of the two always goes before the earlier.
    // From row 1 down, node 2 moves before node 1; from row 2 up, node 2 again moves before node
    // 1.
    if (verso > 0)
        molecole_.splice(a, molecole_, b);
    else
        molecole_.splice(b, molecole_, a);
    Riempi();
    // The current cell follows the molecule to its new row, so repeated calls keep moving the same
    // one. This comes after Riempi, which has rebuilt the rows.
    OvcTable1->setCurrentCell(altra,
                              OvcTable1->currentColumn() < 0 ? 2 : OvcTable1->currentColumn());
    pittore_.Disegna(TPaintVettoriale::kTuttiLivelli);
}

bool EseguiListaMolecole(std::list<TMolecolaRec>& molecole, TPaintVettoriale& pittore,
                         QWidget* parent) {
    TFormDlgListaMolecole dlg(molecole, pittore, parent);
    const int esito = platform::qt::RunDialog(dlg);
    return esito == QDialog::Accepted && dlg.Tag == TFormDlgListaMolecole::kConfermato;
}
