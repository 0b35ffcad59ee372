/*
 * Routes each editing step either to a multi-line memo or to the inherited record editor.
 * createEditor chooses by column; filling, storing and placing then go by the editor's actual
 * type, so whatever is not a QPlainTextEdit falls back to DelegatoRecord. Painting is independent
 * of the editors and follows the table's current index.
 */
#include "materials/forms/DelegatoDistinta.h"

#include "platform/qt/TabellaRecord.h"

#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>

DelegatoDistinta::DelegatoDistinta(platform::qt::TabellaRecord& tabella, int colonnaMemo)
    : DelegatoRecord(tabella), tabella_(tabella), colonnaMemo_(colonnaMemo) {}

QWidget* DelegatoDistinta::createEditor(QWidget* padre, const QStyleOptionViewItem& opzione,
                                        const QModelIndex& indice) const {
    if (indice.column() != colonnaMemo_)
        return DelegatoRecord::createEditor(padre, opzione, indice);
    auto* memo = new QPlainTextEdit(padre);
    memo->setObjectName(QStringLiteral("MemoDescrizione"));
    memo->setFrameShape(QFrame::Box);
    memo->setTabChangesFocus(true);
    // The memo branch bypasses DelegatoRecord::createEditor, so the table is told here of the open
    // editor and then, if a callback is set, of the start of the edit.
    tabella_.EditorAperto(memo);
    if (tabella_.AlInizioModifica) tabella_.AlInizioModifica();
    return memo;
}

void DelegatoDistinta::setEditorData(QWidget* editor, const QModelIndex& indice) const {
    auto* memo = qobject_cast<QPlainTextEdit*>(editor);
    if (!memo) {
        DelegatoRecord::setEditorData(editor, indice);
        return;
    }
    if (tabella_.SostituisciTesto())
        memo->clear();
    else
        memo->setPlainText(indice.data(Qt::EditRole).toString());
    memo->moveCursor(QTextCursor::End);
}

void DelegatoDistinta::setModelData(QWidget* editor, QAbstractItemModel* modello,
                                    const QModelIndex& indice) const {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        modello->setData(indice, memo->toPlainText(), Qt::EditRole);
        return;
    }
    DelegatoRecord::setModelData(editor, modello, indice);
}

void DelegatoDistinta::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opzione,
                                            const QModelIndex& indice) const {
    if (!qobject_cast<QPlainTextEdit*>(editor)) {
        DelegatoRecord::updateEditorGeometry(editor, opzione, indice);
        return;
    }
    QRect r = opzione.rect;
    // The memo may spill over the rows below: with a line spacing of 16 and a row 20 high it gets
    // max(20, 3 * 16 + 8) = 56.
    r.setHeight(std::max(r.height(), 3 * editor->fontMetrics().lineSpacing() + 8));
    editor->setGeometry(r);
}

void DelegatoDistinta::paint(QPainter* p, const QStyleOptionViewItem& opzione,
                             const QModelIndex& indice) const {
    const QModelIndex attiva = tabella_.currentIndex();
    // With cell (4, 2) active, (4, 1) and (4, 3) are painted here; (4, 0), the active cell and
    // other rows keep the inherited look.
    if (!attiva.isValid() || indice.row() != attiva.row() || indice.column() == attiva.column() ||
        indice.column() == 0) {
        DelegatoRecord::paint(p, opzione, indice);
        return;
    }
    QStyleOptionViewItem o = opzione;
    // This fills the option from the model, so the colour overrides must come after it or they
    // could be overwritten.
    initStyleOption(&o, indice);
    o.backgroundBrush = QColor(0, 255, 0);
    o.state &= ~QStyle::State_Selected;
    o.palette.setColor(QPalette::Text, Qt::black);
    const QWidget* w = o.widget;
    QStyle* stile = w ? w->style() : QApplication::style();
    stile->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
}
