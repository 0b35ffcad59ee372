#pragma once
// A titled group of radio buttons chosen by index, as the dialogs' option groups are: one
// item is checked at a time, ItemIndex is -1 when none is.

#include <QGroupBox>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;

namespace platform::qt {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    // Checks the item; an index outside the items unchecks all. Emits nothing.
    void SetItemIndex(int index);
    int Count() const;
    QAbstractButton* Button(int index) const;

signals:
    // The user clicked an item.
    void itemClicked(int index);

private:
    QButtonGroup* group_;
};

} // namespace platform::qt
