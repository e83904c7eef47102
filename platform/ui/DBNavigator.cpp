// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/DBNavigator.h"

#include "platform/Error.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPointer>
#include <QToolButton>

namespace {

// The table's order is that of TNavigateBtn: the constructor appends one button per entry in this
// order, and Button indexes FButtons by the enum's value.
struct TButtonFace {
    TNavigateBtn Button;
    // The button's object name, and the name of its glyph in the one set drawn for the navigator.
    const char* Name;
};

const TButtonFace ButtonFaces[] = {
    {TNavigateBtn::nbFirst, "nbFirst"},   {TNavigateBtn::nbPrior, "nbPrior"},
    {TNavigateBtn::nbNext, "nbNext"},     {TNavigateBtn::nbLast, "nbLast"},
    {TNavigateBtn::nbInsert, "nbInsert"}, {TNavigateBtn::nbDelete, "nbDelete"},
    {TNavigateBtn::nbEdit, "nbEdit"},     {TNavigateBtn::nbPost, "nbPost"},
    {TNavigateBtn::nbCancel, "nbCancel"}, {TNavigateBtn::nbRefresh, "nbRefresh"},
};

// A control holding input not yet handed to its data set (a grid cell being typed) hands it over
// when it loses the focus. The buttons never take the focus, so the navigator takes it away for a
// moment before acting, as the toolkit had every control update the record first; it then goes
// back to the control, or to the parent of an editor that closed on losing it.
void CommitFocusedInput(const QWidget* navigator) {
    QWidget* focused = QApplication::focusWidget();
    // Focus in another window, or no focus at all, is left alone.
    if (focused == nullptr || focused->window() != navigator->window())
        return;
    // Held by QPointer because losing the focus can close and delete an editor, which then reads
    // as null here.
    const QPointer<QWidget> control = focused;
    const QPointer<QWidget> parent = focused->parentWidget();
    focused->clearFocus();
    // If some handler moved the focus elsewhere while it was being cleared, it stays there.
    if (QApplication::focusWidget() != nullptr)
        return;
    if (!control.isNull() && control->isVisible())
        control->setFocus(Qt::OtherFocusReason);
    else if (!parent.isNull())
        parent->setFocus(Qt::OtherFocusReason);
}

} // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Every button starts visible and, taking no focus, never pulls it from a control with input
    // not yet handed over; its glyph is loaded from the resources by its name.
    for (const TButtonFace& face : ButtonFaces) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(face.Name));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setIcon(QIcon(QStringLiteral(":/glyphs/%1.svg").arg(QLatin1String(face.Name))));
        const TNavigateBtn which = face.Button;
        connect(button, &QToolButton::clicked, this, [this, which] { BtnClick(which); });
        layout->addWidget(button);
        FButtons.append(button);
        FVisibleButtons.append(face.Button);
    }
    UpdateButtons();
}

TDBNavigator::~TDBNavigator() = default;

void TDBNavigator::SetDataSource(TDataSource* dataSource) {
    FLink.SetDataSource(dataSource);
    UpdateButtons();
}

QToolButton* TDBNavigator::Button(TNavigateBtn button) const {
    return FButtons[static_cast<int>(button)];
}

void TDBNavigator::SetVisibleButtons(const QList<TNavigateBtn>& buttons) {
    FVisibleButtons.clear();
    // Buttons follow the table's order, not the list's, and so does FVisibleButtons. Example:
    // given {nbPost, nbFirst}, FVisibleButtons becomes {nbFirst, nbPost}.
    for (const TButtonFace& face : ButtonFaces) {
        const bool visible = buttons.contains(face.Button);
        Button(face.Button)->setVisible(visible);
        if (visible)
            FVisibleButtons.append(face.Button);
    }
}

void TDBNavigator::SetHints(const QStringList& hints) {
    // hints.value gives an empty string past the list's end, so with 3 visible buttons and 2 hints
    // the third tooltip is cleared; extra hints are ignored.
    for (int i = 0; i < FVisibleButtons.size(); ++i)
        Button(FVisibleButtons[i])->setToolTip(hints.value(i));
}

void TDBNavigator::BtnClick(TNavigateBtn button) {
    try {
        // Without an open data set the action is skipped but OnClick still runs; an error in the
        // action skips OnClick.
        if (FLink.DataSet() != nullptr && FLink.DataSet()->Active()) {
            CommitFocusedInput(this);
            Perform(button);
        }
        if (OnClick)
            OnClick(button);
    } catch (const EQuimbelsError& error) {
        ShowException(error.Text());
    }
}

void TDBNavigator::Perform(TNavigateBtn button) {
    switch (button) {
    case TNavigateBtn::nbFirst:
        return FLink.DataSet()->First();
    case TNavigateBtn::nbPrior:
        return FLink.DataSet()->Prior();
    case TNavigateBtn::nbNext:
        return FLink.DataSet()->Next();
    case TNavigateBtn::nbLast:
        return FLink.DataSet()->Last();
    case TNavigateBtn::nbInsert:
        return FLink.DataSet()->Insert();
    case TNavigateBtn::nbDelete:
        // Declining the confirmation leaves the row and does nothing else.
        if (ConfirmRecordDelete(this))
            FLink.DataSet()->Delete();
        return;
    case TNavigateBtn::nbEdit:
        return FLink.DataSet()->Edit();
    case TNavigateBtn::nbPost:
        return FLink.DataSet()->Post();
    case TNavigateBtn::nbCancel:
        return FLink.DataSet()->Cancel();
    case TNavigateBtn::nbRefresh:
        return Refresh();
    }
}

// Reads the rows again from the file and comes back to the same row number; the controls see one
// change, not a close and an open.
void TDBNavigator::Refresh() {
    // A pending edit is posted first, so a row that cannot be posted throws before anything is
    // closed.
    FLink.DataSet()->CheckBrowseMode();
    const int recordIndex = FLink.DataSet()->RecNo();
    FLink.DataSet()->DisableControls();
    try {
        FLink.DataSet()->Close();
        FLink.DataSet()->Open();
        if (!FLink.DataSet()->IsEmpty())
            FLink.DataSet()->SetRecNo(recordIndex);
    } catch (...) {
        // Controls are enabled again on failure too, before the error goes on to BtnClick, so
        // observers are not left disabled.
        FLink.DataSet()->EnableControls();
        throw;
    }
    FLink.DataSet()->EnableControls();
}

void TDBNavigator::DataEvent(TDataEvent, int) {
    // Any data event may change state, row or count, so every button is judged again.
    UpdateButtons();
}

// Example: open, 5 records, RecNo 0, browsing, modifiable: First and Prior off, Next and Last on,
// Insert, Delete and Edit on, Post and Cancel off, Refresh on. With one record both directions are
// off.
void TDBNavigator::UpdateButtons() {
    const bool active = FLink.DataSet() != nullptr && FLink.DataSet()->Active();
    const bool editing =
        active && (FLink.DataSet()->State() == TDataSetState::Edit || FLink.DataSet()->State() == TDataSetState::Insert);
    const bool canModify = active && FLink.DataSet()->CanModify();
    const bool empty = !active || FLink.DataSet()->IsEmpty();
    const bool canGoBack = active && FLink.DataSet()->RecNo() > 0;
    const bool canGoOn = active && FLink.DataSet()->RecNo() < FLink.DataSet()->RecordCount() - 1;
    const auto applies = [&](TNavigateBtn button) {
        switch (button) {
        case TNavigateBtn::nbFirst:
        case TNavigateBtn::nbPrior:
            return canGoBack;
        case TNavigateBtn::nbNext:
        case TNavigateBtn::nbLast:
            return canGoOn;
        case TNavigateBtn::nbInsert:
            return canModify;
        case TNavigateBtn::nbDelete:
            return canModify && !empty;
        case TNavigateBtn::nbEdit:
            return canModify && !empty && !editing;
        case TNavigateBtn::nbPost:
        case TNavigateBtn::nbCancel:
            return canModify && editing;
        case TNavigateBtn::nbRefresh:
            return active;
        }
        return false;
    };
    // Hidden buttons get their enabled state too, so showing one later needs no update.
    for (const TButtonFace& face : ButtonFaces)
        Button(face.Button)->setEnabled(applies(face.Button));
}
