// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ComboBox.h"

#include <QCollator>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int) { emit OnChange(); });
}

void TComboBox::SetEditable() {
    setEditable(true);
    // Qt completes inline: a half-typed text would show, and select, a neighbouring entry.
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::EditTextTyped);
}

void TComboBox::SetItems(const QStringList& items) {
    QStringList sortedItems = items;
    if (FSorted) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(sortedItems.begin(), sortedItems.end(),
                         [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    }
    const QSignalBlocker blocker(this);
    clear();
    addItems(sortedItems);
    setCurrentIndex(-1);
}

QStringList TComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TComboBox::SetItemIndex(int index) {
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
}

QString TComboBox::SelectedText() const { return currentIndex() >= 0 ? itemText(currentIndex()) : QString(); }

// The entry written exactly as the text, else one that differs from it only in case, as the
// toolkit's lists match what is typed.
int TComboBox::EntryNamed(const QString& text) const {
    const int exact = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return exact >= 0 ? exact : findText(text, Qt::MatchFixedString);
}

void TComboBox::EditTextTyped(const QString& text) {
    const int index = EntryNamed(text);
    if (index != currentIndex()) {
        const int cursor = lineEdit()->cursorPosition();
        const QSignalBlocker blocker(this);
        // Selecting an entry, or none, rewrites the edit field: it keeps what the user typed.
        setCurrentIndex(index);
        lineEdit()->setText(text);
        lineEdit()->setCursorPosition(cursor);
    }
    emit OnChange();
}
