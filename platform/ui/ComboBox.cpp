// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ComboBox.h"

#include <QCollator>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringListModel>
#include <algorithm>
#include <deque>

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent), FItems(new QStringListModel(this)) {
    // The entries are one list, shared with the caller: filling a box with thousands of names
    // copies nothing and makes no item per name.
    setModel(FItems);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int) { emit OnChange(); });
}

void TComboBox::SetEditable() {
    setEditable(true);
    // Qt completes inline: a half-typed text would show, and select, a neighbouring entry.
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::EditTextTyped);
}

namespace {

// The lists sorted last, each beside its order. A program hands one list, the very same shared
// data, to several boxes and to each new dialog until what it lists changes: it is sorted once.
// Holding the list keeps its data alive, so no other list can come to share it, and a change made
// to the caller's copy gives that copy data of its own.
struct TSortedList {
    QStringList Given;
    QStringList Sorted;
};
constexpr size_t RememberedSorts = 4;

std::deque<TSortedList>& RecentSorts() {
    static std::deque<TSortedList> sorts;
    return sorts;
}

int& SortCounter() {
    static int count = 0;
    return count;
}

QStringList SortedWithoutCase(const QStringList& items) {
    std::deque<TSortedList>& sorts = RecentSorts();
    // An empty list shares nothing: it would seem to be every other empty list.
    if (!items.isEmpty()) {
        for (const TSortedList& sort : sorts)
            if (sort.Given.isSharedWith(items))
                return sort.Sorted;
    }
    QStringList sorted = items;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    ++SortCounter();
    if (!items.isEmpty()) {
        if (sorts.size() == RememberedSorts)
            sorts.pop_back();
        sorts.push_front({items, sorted});
    }
    return sorted;
}

} // namespace

void TComboBox::SetItems(const QStringList& items) {
    const QSignalBlocker blocker(this);
    FItems->setStringList(FSorted ? SortedWithoutCase(items) : items);
    setCurrentIndex(-1);
}

int TComboBox::SortCount() {
    return SortCounter();
}

QStringList TComboBox::Items() const {
    return FItems->stringList();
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
