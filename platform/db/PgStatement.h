// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/FieldTypes.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

struct pg_result;
class TPgConnection;

// A statement prepared on the server, with parameters $1, $2... whose types the server infers
// from where they stand. Values go as text in the form the server reads for that type; results
// come back in their stored form (see TField), typed by the column the server describes.
// The statement prepares itself again when the link was made anew.
class TPgStatement {
public:
    TPgStatement(TPgConnection& connection, const QString& sql);
    ~TPgStatement();
    TPgStatement(const TPgStatement&) = delete;
    TPgStatement& operator=(const TPgStatement&) = delete;

    // Binds a stored value of a field type at 1-based index; a parameter left unbound is NULL.
    void Bind(int index, const QVariant& stored, TFieldType type);
    // Binds a plain value by its own type: text, integer, double, date, date-time, null.
    void Bind(int index, const QVariant& value);
    // The first call runs the statement; each call then moves to the next row: true while there is one.
    bool Step();
    // Forgets the result and the bound values.
    void Reset();
    // Rows written by the statement last run.
    qint64 AffectedRows() const;

    int ParameterCount() const { return FParameterCount; }
    int ColumnCount() const { return static_cast<int>(FColumnNames.size()); }
    QString ColumnName(int column) const { return FColumnNames[static_cast<size_t>(column)]; }
    TColumnType ColumnType(int column) const { return FColumnTypes[static_cast<size_t>(column)]; }
    QVariant ColumnValue(int column) const;
    qint64 ColumnInteger(int column) const { return ColumnValue(column).toLongLong(); }

private:
    void Prepare();
    void Run();

    TPgConnection& FConnection;
    QString FSql;
    QByteArray FName;
    quint64 FPreparedGeneration = 0;
    int FParameterCount = 0;
    std::vector<QString> FColumnNames;
    std::vector<TColumnType> FColumnTypes;
    std::vector<std::optional<QByteArray>> FParameters;
    pg_result* FResult = nullptr;
    int FRow = -1;
};
