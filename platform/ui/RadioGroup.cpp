// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent), FButtons(new QButtonGroup(this)), FLayout(new QVBoxLayout(this)) {
    // buttonClicked is raised on every click, including one on the item already checked. A
    // programmatic setChecked does not raise it.
    connect(FButtons, &QButtonGroup::buttonClicked, this, [this](QAbstractButton*) { emit OnClick(); });
    // The toolkit's radio group sets its buttons close to its frame, leaving the width to their
    // captions.
    const QMargins margins = FLayout->contentsMargins();
    // Only the left and right margins change, to 6 and 4. The top and bottom margins keep the
    // style's values.
    FLayout->setContentsMargins(6, margins.top(), 4, margins.bottom());
}

void TRadioGroup::SetItems(const QStringList& items) {
    // Old buttons leave the group before they are deleted.
    for (QAbstractButton* button : FButtons->buttons()) {
        FButtons->removeButton(button);
        delete button;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(QStringLiteral("RadioItem%1").arg(i));
        // Each button's id is its index, so checkedId and button(index) work in item indexes.
        // After this call no item is checked.
        FButtons->addButton(button, i);
        FLayout->addWidget(button);
    }
}

QStringList TRadioGroup::Items() const {
    QStringList items;
    for (QAbstractButton* button : FButtons->buttons())
        items << button->text();
    return items;
}

void TRadioGroup::SetItemText(int index, const QString& text) {
    if (QAbstractButton* button = FButtons->button(index))
        button->setText(text);
}

// Returns -1 while no item is checked, as after SetItems.
int TRadioGroup::ItemIndex() const { return FButtons->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
    // An index with no button does nothing. Nothing is unchecked and nothing is raised.
    if (QAbstractButton* button = FButtons->button(index))
        button->setChecked(true);
}
