// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <optional>

// A calendar day and a time of day to the second, the precision of the program's dates.
struct TCalendarDateTime {
    QDate Date;
    int SecondOfDay = 0;
    friend bool operator==(const TCalendarDateTime&, const TCalendarDateTime&) = default;
};

// The day and second a Jet date value stands for, rounded to the nearest second; none when
// the value is not a date (not a number, or beyond the years 1 to 9999).
std::optional<TCalendarDateTime> JetDaysToCalendar(double days);
