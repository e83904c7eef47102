// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/DbEngine.h"

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement; every failure becomes an EDatabaseError with a French text. Its raw
// values are SQLite's own: a null, a 64-bit integer, a double or a text.
class TSqliteStatement : public TDbStatement {
public:
    TSqliteStatement(sqlite3* db, const QString& sql);
    ~TSqliteStatement() override;
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;

    // Binds a null, a text, a 64-bit integer or a double (by the variant's type) at 1-based index.
    void Bind(int index, const QVariant& value) override;
    // Steps once: true while a row is available.
    bool Step() override;
    void Reset() override;
    qint64 AffectedRows() const override;

    int ColumnCount() const override;
    QString ColumnName(int column) const override;
    QString ColumnDeclaredType(int column) const;
    // The field a column's declared type stands for: a text when it has none (an expression).
    TColumnType ColumnType(int column) const override;
    QVariant ColumnValue(int column) const override;
    qint64 ColumnInteger(int column) const override;
    // Reads a column into a row store in the stored form (see TDbEngine::ReadStored): the values
    // this program writes go straight from SQLite's own to the store's.
    void ReadStored(int column, TFieldType type, TRowStore& rows, int row, int field, bool keepFileValue) const;

private:
    sqlite3* FDb;
    sqlite3_stmt* FStmt = nullptr;
    QString FSql;
};

// The French text for an SQLite failure, with the engine's own words after it.
QString SqliteErrorText(sqlite3* db, int code);
[[noreturn]] void ThrowSqliteError(sqlite3* db, int code);
