// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/PgStatement.h"

#include "platform/Error.h"
#include "platform/db/PgConnection.h"
#include "platform/db/PgValues.h"

#include <libpq-fe.h>

namespace {

TFieldType NaturalType(const QVariant& value) {
    // Picks how a plain value is turned into text: bool counts as Integer, and every other type, a
    // null QVariant included, as String.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return TFieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return TFieldType::Float;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return TFieldType::DateTime;
    default:
        return TFieldType::String;
    }
}

} // namespace

TPgStatement::TPgStatement(TPgConnection& connection, const QString& sql)
    : FConnection(connection), FSql(sql) {
    // Preparing in the constructor makes bad SQL throw here, so no unprepared statement exists.
    Prepare();
}

TPgStatement::~TPgStatement() {
    PQclear(FResult);
    // DEALLOCATE is sent only for a preparation made on the current link; one from an older link
    // died with that session.
    if (FConnection.Generation() == FPreparedGeneration)
        FConnection.ForgetStatement(FName);
}

void TPgStatement::Prepare() {
    PGconn* conn = FConnection.Handle();
    // A new name for each preparation keeps a preparation on a mended link clear of older names.
    FName = FConnection.NextStatementName();
    PQclear(
        FConnection.CheckResult(PQprepare(conn, FName.constData(), FSql.toUtf8().constData(), 0, nullptr)));
    // The description supplies the parameter count and the column names and types.
    PGresult* description = FConnection.CheckResult(PQdescribePrepared(conn, FName.constData()));
    FParameterCount = PQnparams(description);
    FColumnNames.clear();
    FColumnTypes.clear();
    for (int column = 0; column < PQnfields(description); ++column) {
        FColumnNames.push_back(QString::fromUtf8(PQfname(description, column)));
        FColumnTypes.push_back(PgColumnType(PQftype(description, column), PQfmod(description, column)));
    }
    PQclear(description);
    // The generation is recorded last, so a failure midway leaves it stale and the next Run
    // prepares again.
    FPreparedGeneration = FConnection.Generation();
}

void TPgStatement::Bind(int index, const QVariant& stored, TFieldType type) {
    if (index < 1 || index > FParameterCount)
        throw EDatabaseError(
            QStringLiteral("Paramètre %1 inconnu dans l'instruction « %2 »").arg(index).arg(FSql));
    // Indexes are 1-based. The vector grows to the parameter count on first use, and unbound
    // parameters stay empty and are sent as NULL.
    if (FParameters.size() < static_cast<size_t>(FParameterCount))
        FParameters.resize(static_cast<size_t>(FParameterCount));
    FParameters[static_cast<size_t>(index - 1)] = PgTextFromStored(stored, type);
}

void TPgStatement::Bind(int index, const QVariant& value) {
    Bind(index, value, NaturalType(value));
}

void TPgStatement::Run() {
    // Mending a broken link first makes the statement's preparation part of the past link.
    FConnection.EnsureConnected();
    // A statement prepared on an earlier link is prepared again on the current one.
    if (FPreparedGeneration != FConnection.Generation())
        Prepare();
    std::vector<const char*> values(static_cast<size_t>(FParameterCount), nullptr);
    std::vector<int> lengths(static_cast<size_t>(FParameterCount), 0);
    for (size_t i = 0; i < FParameters.size(); ++i) {
        if (FParameters[i]) {
            values[i] = FParameters[i]->constData();
            lengths[i] = static_cast<int>(FParameters[i]->size());
        }
    }
    // Parameters and results both travel as text, and lengths are passed along with the values.
    FResult = FConnection.CheckResult(PQexecPrepared(FConnection.Handle(), FName.constData(), FParameterCount,
                                                     values.data(), lengths.data(), nullptr, 0));
    FRow = -1;
}

bool TPgStatement::Step() {
    if (FResult == nullptr)
        Run();
    // FRow stops at the row count. With two rows, Step returns true, true, then false, and keeps
    // returning false.
    if (FRow < PQntuples(FResult))
        ++FRow;
    return FRow < PQntuples(FResult);
}

void TPgStatement::Reset() {
    PQclear(FResult);
    FResult = nullptr;
    FRow = -1;
    // The bindings are cleared too, so they must be given again before each run.
    FParameters.clear();
}

qint64 TPgStatement::AffectedRows() const {
    // PQcmdTuples gives an empty string for commands without a row count, which converts to 0.
    return FResult != nullptr ? QByteArray(PQcmdTuples(FResult)).toLongLong() : 0;
}

QVariant TPgStatement::ColumnValue(int column) const {
    if (FResult == nullptr || FRow < 0 || FRow >= PQntuples(FResult) || column < 0 ||
        column >= ColumnCount() || PQgetisnull(FResult, FRow, column))
        return {};
    return QByteArray(PQgetvalue(FResult, FRow, column), PQgetlength(FResult, FRow, column));
}

QVariant TPgStatement::ColumnStored(int column) const {
    const QVariant raw = ColumnValue(column);
    if (raw.isNull())
        return {};
    const QByteArray text = raw.toByteArray();
    // Converts the cell's text by the column type recorded at preparation.
    return PgStoredFromText(text.constData(), static_cast<int>(text.size()), ColumnType(column));
}
