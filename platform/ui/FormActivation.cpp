// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/FormActivation.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

TFormActivation::TFormActivation(QWidget* form) : QObject(form), FForm(form) {
    form->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TFormActivation::FocusWindowChanged);
}

void TFormActivation::FocusWindowChanged(QWindow* window) {
    // No focus window: the user is in another application, or the system is between two windows.
    if (window == nullptr || window == FForm->windowHandle())
        return;
    if (window->type() == Qt::Popup || window->type() == Qt::ToolTip)
        return;
    // A message box leaves the question as it was: a window closed just before it still counts.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window && qobject_cast<QMessageBox*>(widget) == nullptr)
            FOtherWindowActivated = true;
}

bool TFormActivation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FForm && event->type() == QEvent::WindowActivate &&
        (!FActivatedBefore || FOtherWindowActivated)) {
        FActivatedBefore = true;
        FOtherWindowActivated = false;
        if (OnActivate)
            OnActivate();
    }
    return QObject::eventFilter(watched, event);
}
