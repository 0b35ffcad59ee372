#pragma once
// The cell editors of the bill table: those of a record table, but the description opens a
// multi-line memo three text lines tall; the active row's other cells are painted lime.

#include "platform/qt/DelegatoRecord.h"

class DelegatoDistinta : public platform::qt::DelegatoRecord {
public:
    DelegatoDistinta(platform::qt::TabellaRecord& tabella, int colonnaMemo);

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opzione,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modello,
                      const QModelIndex& indice) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opzione,
                              const QModelIndex& indice) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& opzione,
               const QModelIndex& indice) const override;

private:
    platform::qt::TabellaRecord& tabella_;
    int colonnaMemo_;
};
