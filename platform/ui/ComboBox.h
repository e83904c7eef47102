// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

class QStringListModel;

// A combo box with the toolkit's sorted list and an item index that code can set without
// raising the change event. OnChange comes from the user only: a choice in the list, or each
// change of the text typed in the edit field.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr);

    // Gives the box an edit field in which the user types. The list then offers the entries that
    // begin with the text typed, without completing it in place: the text is always what the user
    // typed, and the selected entry is always the one that text names, or none.
    void SetEditable();

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted) { FSorted = sorted; }
    // Replaces the items, sorted without regard to case when the box is sorted; nothing selected.
    // A list given again unchanged (the same shared list) keeps the order found for it before.
    void SetItems(const QStringList& items);
    // How many lists the sorted boxes have sorted since the program started.
    static int SortCount();
    QStringList Items() const;
    // The selected entry, or -1; the text typed in the edit field counts only through the entry it names.
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    // The text of the selected entry, empty when none is.
    QString SelectedText() const;
    // The text the box shows: the selected entry's, or what the user typed.
    QString Text() const { return currentText(); }

signals:
    void OnChange();

private:
    int EntryNamed(const QString& text) const;
    void EditTextTyped(const QString& text);
    QStringListModel* FItems;
    bool FSorted = false;
};
