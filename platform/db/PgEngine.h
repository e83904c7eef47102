// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/DbEngine.h"
#include "platform/db/PgConnection.h"
#include "platform/db/SqlDialect.h"

class TPgNotificationListener;

// A shared PostgreSQL database, named by a libpq connection string or URI. Its tables carry a
// hidden row key, rowid, and its schema provides quimbels_nocase (see TPgDialect).
class TPgEngine : public TDbEngine {
public:
    explicit TPgEngine(const QString& connectionText);
    ~TPgEngine() override;
    TPgEngine(const TPgEngine&) = delete;
    TPgEngine& operator=(const TPgEngine&) = delete;

    void Open() override;
    void Close() override;
    bool Connected() const override { return FConnection.Connected(); }
    QString Description() const override;
    const TSqlDialect& Dialect() const override { return FDialect; }

    TDbStatement& CachedStatement(const QString& sql) override;
    std::unique_ptr<TDbStatement> Prepare(const QString& sql) override;

    // Checks and writes are kept true by the server's constraints, not by locks: a transaction
    // that lost a race to another desk is refused by them.
    void Begin() override;
    void Commit() override;
    void Rollback() noexcept override;
    void Execute(const QString& sql) override;
    void ExecuteQuietly(const QString& sql) noexcept override;

    QList<TColumnInfo> TableColumns(const QString& table) override;
    QList<QStringList> UniqueKeys(const QString& table) override;
    // The count of changes other desks announced; without a channel watched, a new value every
    // time, as nothing can be known.
    qint64 DataVersion() override;
    void WatchChanges(const QString& channel, std::function<void(const QString& table)> changed) override;

    QVariant StoredFromRaw(const QVariant& raw, TFieldType type) const override;
    QVariant RawFromStored(const QVariant& stored, TFieldType type) const override;

private:
    void Listen();

    QString FConnectionText;
    TPgConnection FConnection;
    TPgDialect FDialect;
    QString FChannel;
    std::function<void(const QString&)> FChanged;
    std::unique_ptr<TPgNotificationListener> FListener;
    qint64 FUnwatchedVersion = 0;
};
