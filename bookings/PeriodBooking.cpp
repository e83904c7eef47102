// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookings/PeriodBooking.h"

#include "app/Constants.h"
#include "app/SqlTemplate.h"
#include "data/AddPeriodData.h"
#include "data/QuimbelDataModule.h"
#include "data/ServerSchema.h"
#include "platform/db/EngineError.h"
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

namespace {

// On a server, another desk may win a race between the test and the write: the server's own
// constraints refuse the loser's write.
bool RefusedAsOverlap(const EEngineError& error) {
    return error.Failure() == TEngineFailure::ExclusionViolation &&
           error.Constraint() == ServerOverlapConstraint;
}

bool RefusedAsTakenIdentifier(const EEngineError& error) {
    return error.Failure() == TEngineFailure::UniqueViolation &&
           error.Constraint() == ServerPeriodIdConstraint;
}

// Identifiers taken by other desks one after the other while this one tries; beyond, the server
// is not behaving as a server does, and its refusal is shown.
constexpr int IdentifierAttempts = 100;

} // namespace

bool TPeriodBooking::AddPeriod(const TAddPeriodData& period) {
    for (int attempt = 1;; ++attempt) {
        try {
            return AddPeriodOnce(period);
        } catch (const EEngineError& error) {
            if (RefusedAsOverlap(error))
                return false;
            // The identifier went to another desk: the next search sees it taken.
            if (!RefusedAsTakenIdentifier(error) || attempt == IdentifierAttempts)
                throw;
        }
    }
}

bool TPeriodBooking::AddPeriodOnce(const TAddPeriodData& period) {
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
    try {
        return ModifyPeriodOnce(period, asRead);
    } catch (const EEngineError& error) {
        if (RefusedAsOverlap(error))
            return false;
        throw;
    }
}

bool TPeriodBooking::ModifyPeriodOnce(const TAddPeriodData& period, const TAddPeriodData& asRead) {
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
