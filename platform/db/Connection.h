// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TDbEngine;
class TDbStatement;
class TSqlDialect;

// The one connection to the database: the file named by the "Data Source" of the connection
// text, relative to the current directory, opened read-write and never created; or the engine
// given by SetEngine, a server. The data sets talk to either through it alike.
class TADOConnection {
public:
    TADOConnection();
    ~TADOConnection();
    TADOConnection(const TADOConnection&) = delete;
    TADOConnection& operator=(const TADOConnection&) = delete;

    const QString& ConnectionString() const { return FConnectionString; }
    void SetConnectionString(const QString& text) { FConnectionString = text; }
    // The value of one key of the connection text, empty when absent.
    QString ConnectionParameter(const QString& key) const;
    QString DataSource() const { return ConnectionParameter(QStringLiteral("Data Source")); }

    bool LoginPrompt() const { return false; }
    bool KeepConnection() const { return FKeepConnection; }
    // Without KeepConnection the file is released as soon as no data set uses it.
    void SetKeepConnection(bool keep);

    // The engine to use instead of the file of the connection text; before Open.
    void SetEngine(std::unique_ptr<TDbEngine> engine);
    // The engine, the file's unless another was given.
    TDbEngine& Engine();
    const TSqlDialect& Dialect();

    void Open();
    void Close();
    bool Connected() const;
    // Declared type of a column in the program's terms ("TEXT(50)", "CURRENCY"...), empty when
    // the table or column is unknown.
    QString ColumnDeclaredType(const QString& table, const QString& column);
    // Changes whenever another connection commits, never for this one's own writes.
    qint64 DataVersion();
    // A prepared statement kept for the life of the connection: the statements of the program
    // repeat with new values, and preparing them anew each time would cost more than running them.
    TDbStatement& CachedStatement(const QString& sql);

    void DataSetOpened(TDataSet* dataSet);
    void DataSetClosed(TDataSet* dataSet);

    // Write transactions, through TWriteTransaction. The outermost one takes the file's write
    // lock at once, so that what is read inside it stays true until it ends; one begun inside
    // another is a step of it that may be undone alone.
    void BeginTransaction();
    void CommitTransaction();
    // Never throws: it runs while an error is on its way out.
    void RollbackTransaction() noexcept;
    bool InTransaction() const { return !FUndoMarks.empty(); }
    // What puts the program's own copies back if the transaction is rolled back; ignored outside one.
    void OnRollback(std::function<void()> undo);

private:
    QString FConnectionString;
    std::unique_ptr<TDbEngine> FEngine;
    bool FKeepConnection = true;
    int FOpenDataSets = 0;
    QHash<QString, QHash<QString, QString>> FDeclaredTypes;
    std::vector<std::function<void()>> FUndo;
    // For each open transaction level, where its undo actions start in FUndo.
    std::vector<std::size_t> FUndoMarks;
};
