// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/PgConnection.h"

#include "platform/db/PgError.h"
#include "platform/db/PgStatement.h"

#include <libpq-fe.h>
#include <utility>

namespace {

// The server's words on one line: libpq ends them with a line break and indents its hints.
QString OneLine(const char* words) {
    // simplified() folds libpq's closing line break and the indentation of its hint lines into
    // single spaces, so "FATAL:  x\n  HINT:  y\n" becomes "FATAL: x HINT: y".
    return QString::fromUtf8(words).simplified();
}

// Walks libpq's option array up to the entry whose keyword is null, which ends it. A null array,
// an absent keyword or an option without a value all give an empty string.
QString OptionValue(const PQconninfoOption* options, const char* keyword) {
    for (const PQconninfoOption* option = options; option != nullptr && option->keyword != nullptr; ++option)
        if (qstrcmp(option->keyword, keyword) == 0)
            return QString::fromUtf8(option->val);
    return {};
}

// A socket folder stands for this computer; several hosts are named as libpq was given them.
QString DescribeServer(const QString& host, const QString& port, const QString& database) {
    // The port falls back to 5432 when none is given. For example, host "/tmp", port "" and
    // database "compta" give "compta sur localhost:5432".
    const QString machine =
        host.isEmpty() || host.startsWith(QLatin1Char('/')) ? QStringLiteral("localhost") : host;
    return QStringLiteral("%1 sur %2:%3")
        .arg(database, machine, port.isEmpty() ? QStringLiteral("5432") : port);
}

// Reads the options of a live or failed handle; an empty host falls back to hostaddr. The values
// are copied into QStrings before the array is freed.
QString DescribeServer(PGconn* conn) {
    PQconninfoOption* options = PQconninfo(conn);
    const QString host = OptionValue(options, "host");
    const QString name = DescribeServer(host.isEmpty() ? OptionValue(options, "hostaddr") : host,
                                        OptionValue(options, "port"), OptionValue(options, "dbname"));
    PQconninfoFree(options);
    return name;
}

// Installed as the notice processor so that the server's notices and warnings are dropped instead
// of being printed by libpq.
void IgnoreNotice(void*, const char*) {}

} // namespace

TPgConnection::TPgConnection() = default;

TPgConnection::~TPgConnection() {
    // Close is a no-op on a connection that was never opened.
    Close();
}

// Only parses and never connects. On failure libpq allocates the message, which must go back
// through PQfreemem; the message may also be null, and then the parentheses stay empty.
void TPgConnection::CheckConnectionText(const QString& connectionText) {
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(connectionText.toUtf8().constData(), &message);
    if (options == nullptr) {
        const QString words = message != nullptr ? OneLine(message) : QString();
        PQfreemem(message);
        throw EEngineError(
            TEngineFailure::General,
            QStringLiteral("La description de la connexion au serveur est incorrecte : « %1 » (%2)")
                .arg(connectionText, words));
    }
    // The parsed options are not kept; only the verdict matters.
    PQconninfoFree(options);
}

QString TPgConnection::ConnectionTextParameter(const QString& connectionText, const char* keyword) {
    // No error message is asked for. A text that cannot be parsed gives null options, so the value
    // comes back empty.
    PQconninfoOption* options = PQconninfoParse(connectionText.toUtf8().constData(), nullptr);
    const QString value = OptionValue(options, keyword);
    PQconninfoFree(options);
    return value;
}

void TPgConnection::Open(const QString& connectionText) {
    // A second Open on an open connection is ignored, even when it is given another text.
    if (FConn != nullptr)
        return;
    // Checking first makes a malformed text fail as General before any attempt, instead of as
    // Unreachable.
    CheckConnectionText(connectionText);
    FConnectionText = connectionText;
    Connect();
}

void TPgConnection::Connect() {
    const QByteArray text = FConnectionText.toUtf8();
    // Those before dbname are defaults that the connection text may change; those after it are
    // what the program needs. Without a timeout a host that drops packets would hang the program
    // for minutes; keepalives notice a server that vanished while the program sat idle.
    const char* const keywords[] = {
        "connect_timeout",           "keepalives_idle", "keepalives_interval", "keepalives_count",
        "fallback_application_name", "dbname",          "client_encoding",     nullptr};
    // The last argument, expand_dbname = 1, lets the dbname value be a whole connection string or
    // URI whose parameters override the entries before it, while the entries after it override the
    // text. For example, "host=db1 connect_timeout=3" replaces the "10", but a client_encoding in
    // the text is overridden by UTF8.
    const char* const values[] = {"10", "30", "10", "3", "quimbels", text.constData(), "UTF8", nullptr};
    PGconn* conn = PQconnectdbParams(keywords, values, 1);
    // PQconnectdbParams returns null only when it cannot allocate the handle.
    if (conn == nullptr)
        throw EEngineError(
            TEngineFailure::Unreachable,
            QStringLiteral("Mémoire insuffisante pour se connecter au serveur de base de données."));
    if (PQstatus(conn) != CONNECTION_OK)
        ThrowConnectFailure(conn);
    PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
    // FConn is set only after success, so a failed Connect leaves the object closed.
    FConn = conn;
    FInTransaction = false;
    // A new generation makes every statement prepared on an earlier link prepare itself again.
    ++FGeneration;
    // Dates come back as YYYY-MM-DD whatever the server's own setting.
    Execute(QStringLiteral("SET DateStyle = 'ISO, YMD'"));
}

// Everything is read from the handle before PQfinish, because the handle is gone afterwards.
void TPgConnection::ThrowConnectFailure(PGconn* conn) {
    TPgFailure failure;
    failure.Failure = TEngineFailure::Unreachable;
    failure.ServerName = DescribeServer(conn);
    failure.ServerWords = OneLine(PQerrorMessage(conn));
    PQconninfoOption* options = PQconninfo(conn);
    failure.UserName = OptionValue(options, "user");
    PQconninfoFree(options);
    // A refused password gets its own text that points to where libpq looks for it.
    const bool needsPassword = PQconnectionNeedsPassword(conn) != 0;
    PQfinish(conn);
    if (needsPassword)
        throw EEngineError(
            TEngineFailure::Unreachable,
            QStringLiteral("Le serveur de base de données « %1 » demande un mot de passe pour le rôle "
                           "« %2 » : indiquez-le dans le fichier de mots de passe de PostgreSQL "
                           "(~/.pgpass) ou dans un fichier de service, jamais dans la description "
                           "de la connexion.")
                .arg(failure.ServerName, failure.UserName));
    throw EEngineError(TEngineFailure::Unreachable, PgFailureText(failure));
}

void TPgConnection::Close() {
    if (FConn == nullptr)
        return;
    // Closing the link drops the server's prepared statements with it.
    PQfinish(FConn);
    FConn = nullptr;
    FInTransaction = false;
    // The statements are destroyed after FConn is null, so LinkUp is false in ForgetStatement and
    // no DEALLOCATE is sent on a closed link.
    FStatements.clear();
}

bool TPgConnection::LinkUp() const {
    // PQstatus reports only breaks that libpq has already seen; a silently dead link still reads
    // as OK until a read or write fails.
    return FConn != nullptr && PQstatus(FConn) == CONNECTION_OK;
}

QString TPgConnection::ServerName() const {
    return FConn != nullptr ? DescribeServer(FConn) : QString();
}

QString TPgConnection::UserName() const {
    return FConn != nullptr ? QString::fromUtf8(PQuser(FConn)) : QString();
}

QString TPgConnection::DatabaseName() const {
    return FConn != nullptr ? QString::fromUtf8(PQdb(FConn)) : QString();
}

bool TPgConnection::UsesTls() const {
    return FConn != nullptr && PQsslInUse(FConn) != 0;
}

PGconn* TPgConnection::Handle() {
    // Every statement gets its handle through here, so a broken link is mended before anything is
    // sent.
    EnsureConnected();
    return FConn;
}

void TPgConnection::EnsureConnected() {
    if (FConn == nullptr)
        throw EEngineError(TEngineFailure::General,
                           QStringLiteral("La connexion au serveur de base de données n'est pas ouverte."));
    if (PQstatus(FConn) == CONNECTION_OK)
        return;
    TPgFailure failure;
    failure.ServerName = DescribeServer(FConn);
    // Inside a transaction the server has already discarded the work. Reconnecting silently would
    // let later statements run outside it, so the loss is reported and the flag stays set until
    // Rollback clears it.
    if (FInTransaction) {
        failure.Failure = TEngineFailure::ConnectionLost;
        throw EEngineError(failure.Failure, PgFailureText(failure));
    }
    // PQreset reconnects with the same parameters on the same handle.
    PQreset(FConn);
    if (PQstatus(FConn) != CONNECTION_OK) {
        failure.Failure = TEngineFailure::Unreachable;
        failure.ServerWords = OneLine(PQerrorMessage(FConn));
        throw EEngineError(failure.Failure, PgFailureText(failure));
    }
    // The same setup as Connect follows: notices, a new generation, DateStyle, then the callback
    // so that listeners repeat LISTEN. Execute finds the status OK and does not recurse further.
    PQsetNoticeProcessor(FConn, IgnoreNotice, nullptr);
    ++FGeneration;
    Execute(QStringLiteral("SET DateStyle = 'ISO, YMD'"));
    if (OnReconnected)
        OnReconnected();
}

PGresult* TPgConnection::CheckResult(PGresult* result) {
    // A null result, which libpq gives when it could not send or allocate, is treated as a fatal
    // error.
    const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        // Notifications that arrived with a successful result are collected here, so they are
        // never left unread behind a statement.
        CollectNotifications();
        return result;
    }
    TPgFailure failure;
    failure.ServerName = DescribeServer(FConn);
    failure.UserName = QString::fromUtf8(PQuser(FConn));
    // A broken link is checked first: even a result carrying an SQLSTATE then counts as
    // ConnectionLost. A null result on a live link stays General, with the connection's message.
    if (PQstatus(FConn) != CONNECTION_OK) {
        failure.Failure = TEngineFailure::ConnectionLost;
        failure.ServerWords = OneLine(PQerrorMessage(FConn));
    } else if (result == nullptr) {
        failure.ServerWords = OneLine(PQerrorMessage(FConn));
    } else {
        failure.Failure = PgFailureFromSqlState(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        failure.ServerWords = OneLine(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        // The constraint name goes into the exception as well, so callers can tell which
        // constraint refused the row.
        failure.Constraint = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME));
    }
    // The failed result is freed before the throw; the caller never owns it.
    PQclear(result);
    throw EEngineError(failure.Failure, PgFailureText(failure), failure.Constraint);
}

void TPgConnection::Execute(const QString& sql) {
    // Handle() runs before PQexec, so the link is mended before the text is sent.
    PGresult* result = CheckResult(PQexec(Handle(), sql.toUtf8().constData()));
    PQclear(result);
}

TPgStatement& TPgConnection::CachedStatement(const QString& sql) {
    auto found = FStatements.find(sql);
    if (found == FStatements.end()) {
        // At 64 entries the whole cache is emptied, not one entry; each destroyed statement
        // deallocates itself on the server. A reference from an earlier call is no longer valid
        // after that, so callers do not keep one across calls.
        if (FStatements.size() >= 64)
            FStatements.clear();
        found = FStatements.emplace(sql, std::make_unique<TPgStatement>(*this, sql)).first;
    }
    // Reset drops the previous result and bindings, so each caller starts from a clean statement.
    found->second->Reset();
    return *found->second;
}

QByteArray TPgConnection::NextStatementName() {
    // The counter is never reset, not even by a new link, so names never repeat: the third call
    // ends in "_3".
    return "quimbels_" + QByteArray::number(++FStatementCounter);
}

void TPgConnection::ForgetStatement(const QByteArray& name) {
    // The result and any error are ignored. On a broken link nothing is sent, since the server's
    // statements died with its session.
    if (LinkUp())
        PQclear(PQexec(FConn, QByteArray("DEALLOCATE \"" + name + '"').constData()));
}

void TPgConnection::Begin() {
    if (FInTransaction)
        throw EEngineError(TEngineFailure::General, QStringLiteral("Une transaction est déjà ouverte."));
    // The flag is set only once BEGIN has succeeded.
    Execute(QStringLiteral("BEGIN"));
    FInTransaction = true;
}

void TPgConnection::Commit() {
    if (!FInTransaction)
        throw EEngineError(TEngineFailure::General, QStringLiteral("Aucune transaction n'est ouverte."));
    PGresult* result = nullptr;
    try {
        result = CheckResult(PQexec(Handle(), "COMMIT"));
    } catch (...) {
        // A failed COMMIT ends the transaction too, either on the server or with the lost link, so
        // the flag is cleared on both paths.
        FInTransaction = false;
        throw;
    }
    FInTransaction = false;
    // A transaction in which a statement failed ends in a rollback, which COMMIT reports as success.
    const bool rolledBack = qstrcmp(PQcmdStatus(result), "ROLLBACK") == 0;
    PQclear(result);
    if (rolledBack)
        throw EEngineError(
            TEngineFailure::General,
            QStringLiteral("La transaction a été annulée par le serveur : rien n'a été enregistré."));
}

void TPgConnection::Rollback() {
    // The flag is cleared first, so the transaction counts as ended even when nothing can be sent.
    FInTransaction = false;
    // When the server reports no open transaction (idle), ROLLBACK is skipped.
    if (FConn == nullptr || PQstatus(FConn) != CONNECTION_OK || PQtransactionStatus(FConn) == PQTRANS_IDLE)
        return;
    // The result is ignored, which keeps Rollback free of throws.
    PQclear(PQexec(FConn, "ROLLBACK"));
}

void TPgConnection::CollectNotifications() {
    bool arrived = false;
    // Drains every queued notification and frees each one. Only those from other backends are kept
    // and counted.
    while (PGnotify* notification = PQnotifies(FConn)) {
        if (notification->be_pid != PQbackendPID(FConn)) {
            FNotifications.append(
                {QString::fromUtf8(notification->relname), QString::fromUtf8(notification->extra)});
            ++FNotificationsReceived;
            arrived = true;
        }
        PQfreemem(notification);
    }
    // The callback fires at most once per batch, and only when something from another session
    // came.
    if (arrived && OnNotificationsPending)
        OnNotificationsPending();
}

QList<TPgNotification> TPgConnection::TakeNotifications() {
    // Hands over the queue and leaves it empty.
    return std::exchange(FNotifications, {});
}

bool TPgConnection::ReadIncoming() {
    // PQconsumeInput reads what is waiting on the socket without blocking; 0 means the read
    // failed.
    if (FConn == nullptr || PQconsumeInput(FConn) == 0 || PQstatus(FConn) != CONNECTION_OK)
        return false;
    CollectNotifications();
    return true;
}

int TPgConnection::Socket() const {
    // Without a link there is no socket to watch, hence -1.
    return LinkUp() ? PQsocket(FConn) : -1;
}
