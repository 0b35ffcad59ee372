#include "platform/qt/DelegatoRecord.h"

#include "platform/qt/CampoCaricato.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/ModelloRecord.h"
#include "platform/qt/TabellaRecord.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace platform::qt {

namespace {

const QColor kLime(0, 255, 0);

// Keys that end an open edit and then act as in the table.
bool TastoDiUscita(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    case Qt::Key_N:
    case Qt::Key_Y:
        return e->modifiers() == Qt::ControlModifier;
    default:
        return false;
    }
}

} // namespace

DelegatoRecord::DelegatoRecord(TabellaRecord& tabella)
    : QStyledItemDelegate(&tabella), tabella_(tabella) {}

QWidget* DelegatoRecord::createEditor(QWidget* padre, const QStyleOptionViewItem&,
                                      const QModelIndex& indice) const {
    const auto& c = static_cast<const ModelloRecord*>(indice.model())->Colonne[indice.column()];
    QLineEdit* editor = nullptr;
    if (c.Genere == ColonnaRecord::Tipo::Numero) {
        // A number cell refuses what its mask does not take as the page's fields do.
        auto* campo = new CampoNumero(c.Maschera, padre);
        if (c.Intervallo) campo->ImpostaIntervallo(c.Minimo, c.Massimo);
        // A wrong value is told by the table when the edit ends.
        campo->AvvisoInUscita(false);
        editor = campo;
    } else {
        editor = new QLineEdit(padre);
        if (c.Genere == ColonnaRecord::Tipo::Testo && c.Caratteri > 0)
            editor->setMaxLength(c.Caratteri);
    }
    editor->setFrame(false);
    tabella_.EditorAperto(editor);
    if (tabella_.AlInizioModifica) tabella_.AlInizioModifica();
    return editor;
}

void DelegatoRecord::setEditorData(QWidget* editor, const QModelIndex& indice) const {
    auto* campo = static_cast<QLineEdit*>(editor);
    campo->setText(indice.data(Qt::EditRole).toString());
    SegnaCaricato(*campo);
    // An edit started by typing replaces the text.
    if (tabella_.SostituisciTesto()) campo->clear();
}

void DelegatoRecord::setModelData(QWidget* editor, QAbstractItemModel* modello,
                                  const QModelIndex& indice) const {
    // A cell left with the text it opened on keeps the record's value as it is: the text may
    // show it rounded or in other units.
    if (!Cambiato(*editor)) return;
    modello->setData(indice, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

void DelegatoRecord::destroyEditor(QWidget* editor, const QModelIndex& indice) const {
    tabella_.EditorChiuso(editor);
    QStyledItemDelegate::destroyEditor(editor, indice);
}

void DelegatoRecord::paint(QPainter* p, const QStyleOptionViewItem& opzione,
                           const QModelIndex& indice) const {
    QStyleOptionViewItem o = opzione;
    initStyleOption(&o, indice);
    // Red text stays red in the highlighted row.
    const QVariant rosso = indice.data(Qt::ForegroundRole);
    if (rosso.isValid())
        o.palette.setColor(QPalette::HighlightedText, rosso.value<QBrush>().color());
    if (indice == tabella_.currentIndex()) {
        o.backgroundBrush = kLime;
        o.state &= ~QStyle::State_Selected;
        const QVariant colore = indice.data(Qt::ForegroundRole);
        o.palette.setColor(QPalette::Text,
                           colore.isValid() ? colore.value<QBrush>().color() : QColor(Qt::black));
    }
    const QWidget* w = o.widget;
    QStyle* stile = w ? w->style() : QApplication::style();
    stile->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
}

bool DelegatoRecord::eventFilter(QObject* oggetto, QEvent* evento) {
    auto* editor = qobject_cast<QWidget*>(oggetto);
    if (editor && evento->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evento);
        if (TastoDiUscita(e)) {
            QKeyEvent copia(e->type(), e->key(), e->modifiers(), e->text());
            tabella_.Chiudi(editor, true);
            tabella_.GestisciTasto(&copia);
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            tabella_.Chiudi(editor, false);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(oggetto, evento);
}

} // namespace platform::qt
