// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookings/PeriodBooking.h"

#include "app/Constants.h"
#include "app/SqlTemplate.h"
#include "data/AddPeriodData.h"
#include "data/QuimbelDataModule.h"
#include "platform/db/Transaction.h"

namespace {

// The room name stands in the statement as a pattern between single quotes: its quotes are
// doubled and its pattern characters bracketed, so that a room matches only itself.
QString RoomPatternValue(const QString& room) {
    QString pattern;
    for (const QChar c : room) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else if (c == QLatin1Char('\''))
            pattern += QStringLiteral("''");
        else
            pattern += c;
    }
    return QLatin1Char('\'') + pattern + QLatin1Char('\'');
}

QString DateLiteral(const QDateTime& value) {
    return QLatin1Char('#') + value.date().toString(Constants::SqlDateFormat) + QLatin1Char('#');
}

} // namespace

bool TPeriodBooking::AddPeriod(const TAddPeriodData& period) {
    TWriteTransaction transaction(FModule.ADOConnection);
    if (!CheckPeriodOverlap(period, NewPeriod))
        return false;
    FModule.ADOTablePeriod.AppendRecord(
        {NextFreePeriodId(), period.NOM, period.CHAMBRE, TAddPeriodData::DateText(period.DATEDEBUT),
         TAddPeriodData::DateText(period.DATEFIN), period.ACCOMPTE, period.TARIF, QVariant(), period.NOTE});
    transaction.Commit();
    return true;
}

bool TPeriodBooking::ModifyPeriod(const TAddPeriodData& period, const TAddPeriodData& asRead) {
    TWriteTransaction transaction(FModule.ADOConnection);
    if (!CheckPeriodOverlap(period, ExistingPeriod))
        return false;
    if (period == asRead)
        return true;
    TADOTable& periods = FModule.ADOTablePeriod;
    periods.Edit();
    try {
        period.SaveChangesToDataSet(&periods, asRead);
        periods.Post();
    } catch (...) {
        periods.Cancel();
        throw;
    }
    transaction.Commit();
    return true;
}

bool TPeriodBooking::CheckPeriodOverlap(const TAddPeriodData& period, TPeriodCheckMode mode) {
    QList<TPlaceholderValue> values{{QStringLiteral("'n'"), RoomPatternValue(period.CHAMBRE)},
                                    {QStringLiteral("#d#"), DateLiteral(period.DATEDEBUT)},
                                    {QStringLiteral("#f#"), DateLiteral(period.DATEFIN)}};
    if (mode == ExistingPeriod)
        values.append({QStringLiteral("'IDPERIODE'"), QString::number(period.IDPERIODE)});
    TADOQuery& query = FModule.ADOQueryQuimbels;
    query.Close();
    query.SQL = QStringList{
        FillPlaceholders(mode == NewPeriod ? Constants::SqlOverlapNew : Constants::SqlOverlapOther, values)};
    query.Open();
    return query.RecordCount() == 0;
}

qint32 TPeriodBooking::NextFreePeriodId() {
    return FModule.SmallestFreePeriodId();
}
