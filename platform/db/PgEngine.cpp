// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/PgEngine.h"

#include "platform/db/PgNotificationListener.h"
#include "platform/db/PgStatement.h"
#include "platform/db/PgValues.h"

TPgEngine::TPgEngine(const QString& connectionText) : FConnectionText(connectionText) {}

TPgEngine::~TPgEngine() {
    Close();
}

void TPgEngine::Open() {
    // An open engine is left as it is. After a fresh open the watch is set up again when
    // WatchChanges was called earlier.
    if (FConnection.Connected())
        return;
    FConnection.Open(FConnectionText);
    if (FChanged)
        Listen();
}

void TPgEngine::Close() {
    // The listener goes first: its destructor clears the connection's callbacks while the
    // connection still exists.
    FListener.reset();
    FConnection.Close();
}

QString TPgEngine::Description() const {
    if (!FConnection.Connected())
        return QStringLiteral("serveur PostgreSQL « %1 »").arg(FConnectionText);
    return QStringLiteral("serveur PostgreSQL « %1 »%2")
        .arg(FConnection.ServerName(), FConnection.UsesTls() ? QStringLiteral(", connexion chiffrée")
                                                             : QStringLiteral(", connexion non chiffrée"));
}

TDbStatement& TPgEngine::CachedStatement(const QString& sql) {
    // The dialect's text is translated to native SQL before caching, so the cache is keyed by the
    // native text.
    return FConnection.CachedStatement(FDialect.NativeSql(sql));
}

std::unique_ptr<TDbStatement> TPgEngine::Prepare(const QString& sql) {
    return std::make_unique<TPgStatement>(FConnection, FDialect.NativeSql(sql));
}

void TPgEngine::Begin() {
    FConnection.Begin();
}

void TPgEngine::Commit() {
    FConnection.Commit();
}

void TPgEngine::Rollback() noexcept {
    FConnection.Rollback();
}

void TPgEngine::Execute(const QString& sql) {
    FConnection.Execute(sql);
}

void TPgEngine::ExecuteQuietly(const QString& sql) noexcept {
    // Any failure is swallowed to keep the noexcept promise.
    try {
        FConnection.Execute(sql);
    } catch (...) {
        // Only ever undoing: a lost link has undone it already.
    }
}

QList<TColumnInfo> TPgEngine::TableColumns(const QString& table) {
    // quote_ident takes the name exactly, case included. to_regclass gives null for an unknown
    // table, so there are no rows and the list is empty rather than an error. attnum > 0 skips
    // system columns.
    TDbStatement& columns = FConnection.CachedStatement(QStringLiteral(
        "SELECT attname, atttypid, atttypmod FROM pg_catalog.pg_attribute WHERE attrelid = "
        "to_regclass(quote_ident($1)) AND attnum > 0 AND NOT attisdropped AND attname <> 'rowid' "
        "ORDER BY attnum"));
    columns.Bind(1, table);
    QList<TColumnInfo> result;
    while (columns.Step())
        result.append({QString::fromUtf8(columns.ColumnValue(0).toByteArray()),
                       PgColumnType(static_cast<unsigned>(columns.ColumnInteger(1)),
                                    static_cast<int>(columns.ColumnInteger(2)))});
    // Reset frees the result, since the cached statement outlives this call.
    columns.Reset();
    return result;
}

QList<QStringList> TPgEngine::UniqueKeys(const QString& table) {
    // One row per column of each unique index; a column that is an expression has no name.
    TDbStatement& columns = FConnection.CachedStatement(QStringLiteral(
        "SELECT c.relname, coalesce(a.attname, '') FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class c ON "
        "c.oid = i.indexrelid CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY AS k(attnum, n) "
        "LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
        "WHERE i.indrelid = to_regclass(quote_ident($1)) AND i.indisunique AND i.indpred IS NULL "
        "ORDER BY i.indisprimary DESC, c.relname, k.n"));
    columns.Bind(1, table);
    QList<QStringList> keys;
    QByteArray index;
    while (columns.Step()) {
        const QByteArray name = columns.ColumnValue(0).toByteArray();
        // Consecutive rows with the same index name form one key, primary key first. For example,
        // rows (pk, id), (u_ab, a), (u_ab, b) give [[id], [a, b]]. An expression column adds "",
        // and partial indexes are left out.
        if (keys.isEmpty() || name != index)
            keys.append(QStringList());
        index = name;
        keys.last() << QString::fromUtf8(columns.ColumnValue(1).toByteArray());
    }
    columns.Reset();
    return keys;
}

qint64 TPgEngine::DataVersion() {
    if (!FListener)
        return ++FUnwatchedVersion;
    // Reads pending input first, so the count includes notifications that have reached the socket.
    FConnection.ReadIncoming();
    return static_cast<qint64>(FConnection.NotificationsReceived());
}

void TPgEngine::WatchChanges(const QString& channel, std::function<void(const QString& table)> changed) {
    FChannel = channel;
    FChanged = std::move(changed);
    // When the connection is not open yet, LISTEN waits until Open.
    if (FConnection.Connected())
        Listen();
}

void TPgEngine::Listen() {
    // The listener in place lets go of the connection before the next one takes it.
    FListener.reset();
    FListener = std::make_unique<TPgNotificationListener>(FConnection, FChannel);
    QObject::connect(FListener.get(), &TPgNotificationListener::Notified, FListener.get(),
                     [this](const QString& table) { FChanged(table); });
    QObject::connect(FListener.get(), &TPgNotificationListener::Resumed, FListener.get(),
                     [this] { FChanged(QString()); });
}

QVariant TPgEngine::StoredFromRaw(const QVariant& raw, TFieldType type) const {
    if (raw.isNull())
        return {};
    // Byte arrays are used as they are; any other value is converted to UTF-8 text first.
    const QByteArray text =
        raw.typeId() == QMetaType::QByteArray ? raw.toByteArray() : raw.toString().toUtf8();
    return PgStoredFromText(text.constData(), static_cast<int>(text.size()), {type, 0});
}

QVariant TPgEngine::RawFromStored(const QVariant& stored, TFieldType type) const {
    const std::optional<QByteArray> text = PgTextFromStored(stored, type);
    // No text means SQL NULL, which becomes a null QVariant.
    return text ? QVariant(*text) : QVariant();
}
