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
    // The calendar lives in its own popup window: its hiding is the close-up.
    calendarWidget()->window()->installEventFilter(this);
}

bool TDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched == calendarWidget()->window())
        emit OnCloseUp();
    return QDateEdit::eventFilter(watched, event);
}
