// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/DateTimePicker.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QLocale>

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    // Every date the program stores can be shown: a picker that clamped a loaded date would hand
    // back a day the user never chose.
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
}

void TDateTimePicker::childEvent(QChildEvent* event) {
    // The calendar lives in its own popup window, made only when it first opens (making it costs
    // more than the rest of a dialog): it is watched from then on, and its hiding is the close-up.
    if (event->type() == QEvent::ChildPolished && event->child()->isWidgetType() &&
        static_cast<QWidget*>(event->child())->isWindow() && FCalendarWindow != event->child()) {
        FCalendarWindow = event->child();
        FCalendarWindow->installEventFilter(this);
    }
    QDateEdit::childEvent(event);
}

bool TDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched == FCalendarWindow)
        emit OnCloseUp();
    return QDateEdit::eventFilter(watched, event);
}
