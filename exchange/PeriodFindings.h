// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/JetDateTime.h"

#include <QStringList>
#include <optional>

// One period as the import read it, for the checks of what the program will meet.
struct TImportedPeriod {
    qint64 Row = 0; // 1-based, in the order of the Access table
    std::optional<qint64> Id;
    std::optional<QString> Room;
    std::optional<TCalendarDateTime> Start;
    std::optional<TCalendarDateTime> End;
};

// IDPERIODE values held by more than one period, each with its rows; the file cannot hold them.
QStringList DuplicatePeriodIds(const QList<TImportedPeriod>& periods);

// French lines on periods of one room that share a day (rooms compared as the program compares
// them, ignoring the case of ASCII letters), periods without IDPERIODE, without a date, with a
// time of day, or ending before they begin.
QStringList PeriodFindings(const QList<TImportedPeriod>& periods);

// "a, b, c" for at most a screenful of items, then how many more there are.
QString ListSome(const QStringList& items);
