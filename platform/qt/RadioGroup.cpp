/*
 * Keeps the radio buttons in a QButtonGroup whose ids are the item positions, so index and button
 * are looked up through the group with no list of its own.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform::qt {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // Explicit ids from 0 leave -1 free, which checkedId returns when nothing is checked.
        group_->addButton(button, i);
        layout->addWidget(button);
    }
    // idClicked comes from clicks, not from setChecked, which keeps SetItemIndex silent.
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

int RadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
    // An id the group does not know, such as -1, gives null and falls through to the unchecking.
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
        return;
    }
    // Unchecking the last checked button of an exclusive group needs the group relaxed.
    if (QAbstractButton* checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

int RadioGroup::Count() const {
    return static_cast<int>(group_->buttons().size());
}

QAbstractButton* RadioGroup::Button(int index) const {
    return group_->button(index);
}

} // namespace platform::qt
