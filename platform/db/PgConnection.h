// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/EngineError.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>

struct pg_conn;
struct pg_result;
class TPgStatement;

// A notification that another session sent with NOTIFY.
struct TPgNotification {
    QString Channel;
    QString Payload;
};

// One connection to a PostgreSQL server, named by a libpq connection string or URI. Passwords
// come from libpq's own means (the password file, a service file, PGPASSWORD), never from the
// program. Every failure is an EEngineError with a French text that names the server and
// quotes it. A link that broke is mended at the start of the next statement, unless a
// transaction was open on it: that transaction is lost, and its owner must be told.
class TPgConnection {
public:
    TPgConnection();
    ~TPgConnection();
    TPgConnection(const TPgConnection&) = delete;
    TPgConnection& operator=(const TPgConnection&) = delete;

    // Throws EEngineError (General) when the text cannot be read as connection parameters.
    static void CheckConnectionText(const QString& connectionText);
    // The value of one parameter of a connection text, empty when it does not give it.
    static QString ConnectionTextParameter(const QString& connectionText, const char* keyword);

    // An empty text connects with libpq's defaults alone (environment, service file).
    void Open(const QString& connectionText);
    void Close();
    bool Connected() const { return FConn != nullptr; }
    // Open, and the link not known to be broken.
    bool LinkUp() const;

    // How the user knows the server: "base sur hôte:port".
    QString ServerName() const;
    QString UserName() const;
    QString DatabaseName() const;
    bool UsesTls() const;

    // Runs commands without parameters or results (several may be separated by semicolons).
    void Execute(const QString& sql);
    // A statement prepared once per link and kept: the program's statements repeat with new values.
    TPgStatement& CachedStatement(const QString& sql);

    void Begin();
    void Commit();
    // Never throws: after a lost link there is nothing left to roll back.
    void Rollback();
    bool InTransaction() const { return FInTransaction; }

    // The notifications from other sessions received so far, oldest first; own ones are dropped.
    QList<TPgNotification> TakeNotifications();
    // How many notifications from other sessions have arrived since the connection was made.
    quint64 NotificationsReceived() const { return FNotificationsReceived; }
    // Reads what the server sent meanwhile. False when the link broke.
    bool ReadIncoming();
    // The socket that becomes readable when the server sends something, -1 without a link.
    int Socket() const;
    // Called when notifications have arrived, and after the link was mended (LISTEN must be repeated).
    std::function<void()> OnNotificationsPending;
    std::function<void()> OnReconnected;

    // Counts the links made: a statement prepared on an earlier link must be prepared again.
    quint64 Generation() const { return FGeneration; }

    // Used by the statements.
    pg_conn* Handle();
    // Mends a broken link outside a transaction; throws when the server cannot be reached.
    void EnsureConnected();
    // Checks a finished result: returns it when it succeeded, otherwise frees it and throws.
    pg_result* CheckResult(pg_result* result);
    QByteArray NextStatementName();
    // Drops a prepared statement of the current link, quietly: it only frees the server's memory.
    void ForgetStatement(const QByteArray& name);

private:
    void Connect();
    [[noreturn]] void ThrowConnectFailure(pg_conn* conn);
    void CollectNotifications();

    QString FConnectionText;
    pg_conn* FConn = nullptr;
    bool FInTransaction = false;
    quint64 FGeneration = 0;
    quint64 FStatementCounter = 0;
    QList<TPgNotification> FNotifications;
    quint64 FNotificationsReceived = 0;
    std::unordered_map<QString, std::unique_ptr<TPgStatement>> FStatements;
};
