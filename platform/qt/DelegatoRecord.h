#pragma once
// The cell editors of a record table: a line editor per cell, limited by the column's kind
// (characters, or the digits of its mask); an edit started by typing replaces the text; the
// keys that end an edit (Enter, Tab, Shift+Tab, Up, Down, Ctrl+N, Ctrl+Y) commit it and then
// act in the table, Esc cancels it; an edit that ends on the text the cell opened with writes
// nothing. The active cell is painted lime.

#include <QStyledItemDelegate>

namespace platform::qt {

class TabellaRecord;

class DelegatoRecord : public QStyledItemDelegate {
public:
    explicit DelegatoRecord(TabellaRecord& tabella);

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opzione,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modello,
                      const QModelIndex& indice) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& indice) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& opzione,
               const QModelIndex& indice) const override;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    TabellaRecord& tabella_;
};

} // namespace platform::qt
