// SPDX-License-Identifier: GPL-3.0-or-later
#include "JetFixtures.h"

#include "QuimbelsJetContent.h"
#include "SqlFixture.h"

#include <QTime>

// secondOfDay counts seconds from midnight; day and time together become one Jet day count.
TJetValue Day(int year, int month, int day, int secondOfDay) {
    return TJetDateTime{CalendarToJetDays({QDate(year, month, day), secondOfDay})};
}

// Amounts are in ten-thousandths, so Amount(1000000) is 100.
TJetValue Amount(qint64 tenThousandths) {
    return TJetCurrency{tenThousandths};
}

TJetRow PeriodRow(const TJetValue& id, const QString& room, const TJetValue& start, const TJetValue& end) {
    // Fixed client Dupont, a deposit of 100, a rate of 500 and a null note.
    return {id, QStringLiteral("Dupont"), room, start, end, Amount(1000000), Amount(5000000), TJetValue()};
}

QList<TJetTableContent> QuimbelsTables(const QList<TJetRow>& periods) {
    // One client with a name and six nulls, one room "Chambre 1", and the given periods.
    return {{QStringLiteral("TClient"),
             JetClientColumns(),
             {{QStringLiteral("Dupont"), TJetValue(), TJetValue(), TJetValue(), TJetValue(), TJetValue(),
               TJetValue()}}},
            {QStringLiteral("TRoom"), JetRoomColumns(), {{QStringLiteral("Chambre 1"), TJetValue()}}},
            {QStringLiteral("TPeriod"), JetPeriodColumns(), periods}};
}

// Gives the value SQLite should hold for a Jet value. Currency stays as integer ten-thousandths. A
// date with no time reads "yyyy-MM-dd"; otherwise " HH:mm:ss" is appended. For example, Day(2024,
// 7, 1, 64800) gives "2024-07-01 18:00:00".
QVariant ExpectedStored(const TJetValue& value) {
    if (IsNull(value))
        return {};
    if (const auto* amount = std::get_if<TJetCurrency>(&value))
        return amount->TenThousandths;
    if (const auto* date = std::get_if<TJetDateTime>(&value)) {
        const auto calendar = JetDaysToCalendar(date->Days);
        const QString day = calendar->Date.toString(QStringLiteral("yyyy-MM-dd"));
        if (calendar->SecondOfDay == 0)
            return day;
        return day + QLatin1Char(' ') +
               QTime::fromMSecsSinceStartOfDay(calendar->SecondOfDay * 1000)
                   .toString(QStringLiteral("HH:mm:ss"));
    }
    if (const auto* number = std::get_if<qint64>(&value))
        return *number;
    // Whatever remains must be a QString; std::get throws for any other alternative.
    return std::get<QString>(value);
}

QList<QVariantList> StoredRows(const QString& path, const QString& table, const QList<TJetColumn>& columns) {
    QStringList names;
    for (const TJetColumn& column : columns)
        names << column.Name;
    // Columns come in the order of the given list and rows in rowid order. Names and table are
    // spliced in unquoted.
    return QuerySql(
        path,
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names.join(QStringLiteral(", ")), table));
}
