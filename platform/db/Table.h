// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/DataSet.h"

class TADOConnection;

// A whole table read at open; each posted, inserted or deleted row is written to the file at
// once, the row being known by its rowid so that tables without a key can be edited. The file is
// shared with other programs, and SQLite gives the rowid of a deleted row to the next one: an
// update or delete therefore also checks, in its own WHERE, that the row still holds what was
// read of it (its key, and the columns being changed; every column where the table has no
// unique key), and writes nothing otherwise.
class TADOTable : public TDataSet {
public:
    void SetConnection(TADOConnection* connection) { FConnection = connection; }
    TADOConnection* Connection() const { return FConnection; }
    void SetTableName(const QString& name) { FTableName = name; }
    const QString& TableName() const { return FTableName; }
    bool CanModify() const override { return true; }

protected:
    void DoOpen(TRowStore& rows) override;
    void DoClose() override;
    void DoPostEdit(TRecordBuffer& buffer, const TRecordBuffer& original,
                    const QVector<bool>& changed) override;
    void DoPostInsert(TRecordBuffer& buffer) override;
    void DoDelete(const TRecordBuffer& buffer) override;

private:
    QString QuotedTable() const;
    void FindKeyFields(const QStringList& columns);
    // "rowid = ? AND "K" IS ? ...": the row as read, for the fields given besides the key.
    QString RowAsRead(const TRecordBuffer& original, const QList<int>& fields, QVariantList& values) const;

    TADOConnection* FConnection = nullptr;
    QString FTableName;
    // The fields of a unique index of the table; empty when it has none.
    QList<int> FKeyFields;
};
