// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/DbEngine.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

struct pg_result;
class TPgConnection;

// A statement prepared on the server, with parameters $1, $2... whose types the server infers
// from where they stand. Values travel as text in the form the server reads and writes for
// their type: the raw values are these texts (QByteArray). The statement prepares itself again
// when the link was made anew.
class TPgStatement : public TDbStatement {
public:
    TPgStatement(TPgConnection& connection, const QString& sql);
    ~TPgStatement() override;
    TPgStatement(const TPgStatement&) = delete;
    TPgStatement& operator=(const TPgStatement&) = delete;

    // Binds a stored value of a field type at 1-based index; a parameter left unbound is NULL.
    void Bind(int index, const QVariant& stored, TFieldType type);
    // Binds a raw text as it is, and any other value by its own type: text, integer, double,
    // date, date-time, null.
    void Bind(int index, const QVariant& value) override;
    bool Step() override;
    void Reset() override;
    qint64 AffectedRows() const override;

    int ParameterCount() const { return FParameterCount; }
    int ColumnCount() const override { return static_cast<int>(FColumnNames.size()); }
    QString ColumnName(int column) const override { return FColumnNames[static_cast<size_t>(column)]; }
    TColumnType ColumnType(int column) const override { return FColumnTypes[static_cast<size_t>(column)]; }
    // The text the server wrote, null for NULL.
    QVariant ColumnValue(int column) const override;
    qint64 ColumnInteger(int column) const override { return ColumnValue(column).toByteArray().toLongLong(); }
    // The value in the stored form of the column's type.
    QVariant ColumnStored(int column) const;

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
