// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/DbEngine.h"
#include "platform/db/SqlDialect.h"

#include <QElapsedTimer>
#include <unordered_map>

struct sqlite3;
class TSqliteStatement;

// The local database file, through SQLite. The file is named relative to the current directory
// at the moment it is opened; it is opened read-write and never created.
class TSqliteEngine : public TDbEngine {
public:
    explicit TSqliteEngine(const QString& fileName);
    ~TSqliteEngine() override;
    TSqliteEngine(const TSqliteEngine&) = delete;
    TSqliteEngine& operator=(const TSqliteEngine&) = delete;

    void Open() override;
    void Close() override;
    bool Connected() const override { return FDb != nullptr; }
    QString Description() const override;
    const TSqlDialect& Dialect() const override { return FDialect; }

    TDbStatement& CachedStatement(const QString& sql) override;
    std::unique_ptr<TDbStatement> Prepare(const QString& sql) override;

    // BEGIN IMMEDIATE: the file's write lock is taken at once, so what is read inside stays true.
    void Begin() override;
    void Commit() override;
    void Rollback() noexcept override;
    void Execute(const QString& sql) override;
    void ExecuteQuietly(const QString& sql) noexcept override;

    QList<TColumnInfo> TableColumns(const QString& table) override;
    QList<QStringList> UniqueKeys(const QString& table) override;
    qint64 DataVersion() override;
    void WatchChanges(const QString&, std::function<void(const QString&)>) override {}

    QVariant StoredFromRaw(const QVariant& raw, TFieldType type) const override;
    QVariant RawFromStored(const QVariant& stored, TFieldType type) const override;
    bool WritesBackAsRead(const QVariant& raw, const QVariant& stored, TFieldType type) const override;
    void ReadStoredRow(TDbStatement& statement, const std::vector<TColumnRead>& plan, TRowStore& rows, int row,
                       bool keepFileValue) const override;

    sqlite3* Handle() const;
    // Absolute path of the file opened.
    const QString& FilePath() const { return FFilePath; }

private:
    void CheckFileBeforeOpen(const QString& path) const;
    void CheckReadable();
    void CheckNotTruncated(const QString& path);
    // SQLite's busy handler: whether to try again for a lock another connection holds.
    static int WaitForLock(void* engine, int attempts);
    static constexpr qint64 LockWaitMilliseconds = 2000;

    QString FFileName;
    QString FFilePath;
    sqlite3* FDb = nullptr;
    QElapsedTimer FLockWait;
    TSqliteDialect FDialect;
    std::unordered_map<QString, std::unique_ptr<TSqliteStatement>> FStatements;
};
