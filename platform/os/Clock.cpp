// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/Clock.h"

// Empty until SetFixed is called; while it is empty, Now reads the machine's clock.
std::optional<QDateTime>& Clock::Fixed() {
    static std::optional<QDateTime> fixed;
    return fixed;
}

std::optional<QTimeZone>& Clock::FixedZone() {
    static std::optional<QTimeZone> zone;
    return zone;
}

QDateTime Clock::Now() {
    if (Fixed())
        return *Fixed();
    // Wall-clock time without a zone, like every date-time value of the program.
    const QDateTime local = QDateTime::currentDateTime();
    // The wall-clock date and time are kept but labelled UTC, so no zone conversion shifts them:
    // 14:30 local stays 14:30.
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

QTimeZone Clock::LocalZone() {
    return FixedZone() ? *FixedZone() : QTimeZone::systemTimeZone();
}

// The fixed value is relabelled the same way, so it compares equal to what Now returns for that
// wall time.
void Clock::SetFixed(const QDateTime& now) { Fixed() = QDateTime(now.date(), now.time(), Qt::UTC); }

void Clock::SetFixedZone(const QTimeZone& zone) {
    FixedZone() = zone;
}

// Clears both the fixed time and the fixed zone, so each test starts from the machine's clock and
// zone.
void Clock::Release() {
    Fixed().reset();
    FixedZone().reset();
}
