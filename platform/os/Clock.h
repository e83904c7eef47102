// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <optional>

// The one source of "today" and "now": tests fix it so that nothing depends on the machine's date.
class Clock {
public:
    static QDateTime Now();
    static QDate Today() { return Now().date(); }
    static int CurrentYear() { return Today().year(); }
    // The zone of the wall clock, for the rare value that must be placed on the world's time line
    // (a time stamp in UTC, an instant read from another program).
    static QTimeZone LocalZone();

    static void SetFixed(const QDateTime& now);
    static void SetFixedZone(const QTimeZone& zone);
    static void Release();

private:
    static std::optional<QDateTime>& Fixed();
    static std::optional<QTimeZone>& FixedZone();
};
