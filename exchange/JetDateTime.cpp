// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/JetDateTime.h"

#include <cmath>

namespace {

const QDate JetZeroDay(1899, 12, 30);
constexpr int SecondsPerDay = 86400;

} // namespace

std::optional<TCalendarDateTime> JetDaysToCalendar(double days) {
    // Outside of about ±3.6 million days the value is no date of years 1 to 9999.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return std::nullopt;
    double wholeDays = std::trunc(days);
    qint64 second = std::llround(std::fabs(days - wholeDays) * SecondsPerDay);
    qint64 day = static_cast<qint64>(wholeDays);
    if (second == SecondsPerDay) {
        second = 0;
        ++day;
    }
    const QDate date = JetZeroDay.addDays(day);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return std::nullopt;
    return TCalendarDateTime{date, static_cast<int>(second)};
}
