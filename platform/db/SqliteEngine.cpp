// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SqliteEngine.h"

#include "platform/Error.h"
#include "platform/db/SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <sqlite3.h>
#include <thread>

TSqliteEngine::TSqliteEngine(const QString& fileName) : FFileName(fileName) {}

TSqliteEngine::~TSqliteEngine() {
    Close();
}

QString TSqliteEngine::Description() const {
    return QStringLiteral("fichier %1").arg(FFilePath.isEmpty() ? FFileName : FFilePath);
}

sqlite3* TSqliteEngine::Handle() const {
    if (FDb == nullptr)
        throw EDatabaseError(QStringLiteral("La connexion à la base de données n'est pas ouverte."));
    return FDb;
}

void TSqliteEngine::CheckFileBeforeOpen(const QString& path) const {
    const QFileInfo info(path);
    const QString name = FFileName;
    if (!info.exists())
        throw EDatabaseError(
            QStringLiteral("Le fichier de base de données « %1 » est introuvable dans le dossier « %2 ».")
                .arg(name, QDir::currentPath()));
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw EDatabaseError(
            QStringLiteral("Le fichier de base de données « %1 » ne peut pas être lu.").arg(name));
    const QByteArray header = file.read(100);
    if (header.mid(4, 15) == "Standard Jet DB" || header.mid(4, 15) == "Standard ACE DB")
        throw EDatabaseError(
            QStringLiteral("« %1 » est une base Microsoft Access. Ce programme lit les bases au format "
                           "SQLite : convertissez-la ou créez une base avec « quimbels-admin create ».")
                .arg(name));
    if (!header.startsWith(QByteArray("SQLite format 3\0", 16)) || header.size() < 100)
        throw EDatabaseError(QStringLiteral("« %1 » n'est pas une base de données reconnue.").arg(name));
    if (!info.isWritable())
        throw EDatabaseError(
            QStringLiteral("La base de données « %1 » est en lecture seule : ce programme doit "
                           "pouvoir y enregistrer les modifications.")
                .arg(name));
}

void TSqliteEngine::Open() {
    if (FDb != nullptr)
        return;
    if (FFileName.isEmpty())
        throw EDatabaseError(QStringLiteral("Aucune base de données n'est indiquée dans la connexion."));
    const QString path = QDir::current().absoluteFilePath(FFileName);
    CheckFileBeforeOpen(path);
    sqlite3* db = nullptr;
    // One thread uses the connection: SQLite's own locking around each call would be wasted.
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const QString text = SqliteErrorText(db, code);
        sqlite3_close_v2(db);
        throw EDatabaseError(text);
    }
    FDb = db;
    FFilePath = path;
    sqlite3_busy_handler(FDb, &TSqliteEngine::WaitForLock, this);
    try {
        CheckReadable();
        CheckNotTruncated(path);
    } catch (...) {
        Close();
        throw;
    }
}

// The first read also rolls back what a program that died in the middle of a commit left half
// written, from its journal: only then does the file hold what its header says.
void TSqliteEngine::CheckReadable() {
    TSqliteStatement probe(FDb, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    probe.Step();
}

// A file cut short (a copy interrupted, a full disk) is refused before any row is read from it.
// The size is taken without opening the file again: closing a second descriptor of it would drop
// the engine's locks on it.
void TSqliteEngine::CheckNotTruncated(const QString& path) {
    TSqliteStatement pageSize(FDb, QStringLiteral("PRAGMA page_size"));
    TSqliteStatement pageCount(FDb, QStringLiteral("PRAGMA page_count"));
    const qint64 size = QFileInfo(path).size();
    const qint64 bytesPerPage = pageSize.Step() ? pageSize.ColumnInteger(0) : 0;
    const qint64 pages = pageCount.Step() ? pageCount.ColumnInteger(0) : 0;
    if (bytesPerPage < 512 || size % bytesPerPage != 0 || size < pages * bytesPerPage)
        throw EDatabaseError(
            QStringLiteral("La base de données « %1 » est endommagée (fichier tronqué).").arg(FFileName));
}

void TSqliteEngine::Close() {
    if (FDb == nullptr)
        return;
    FStatements.clear();
    sqlite3_close_v2(FDb);
    FDb = nullptr;
    FFilePath.clear();
}

TDbStatement& TSqliteEngine::CachedStatement(const QString& sql) {
    auto found = FStatements.find(sql);
    if (found == FStatements.end()) {
        if (FStatements.size() >= 64)
            FStatements.clear();
        found = FStatements.emplace(sql, std::make_unique<TSqliteStatement>(Handle(), sql)).first;
    }
    found->second->Reset();
    return *found->second;
}

std::unique_ptr<TDbStatement> TSqliteEngine::Prepare(const QString& sql) {
    return std::make_unique<TSqliteStatement>(Handle(), sql);
}

void TSqliteEngine::Execute(const QString& sql) {
    TSqliteStatement(Handle(), sql).Step();
}

void TSqliteEngine::ExecuteQuietly(const QString& sql) noexcept {
    if (FDb != nullptr)
        sqlite3_exec(FDb, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

void TSqliteEngine::Begin() {
    Execute(QStringLiteral("BEGIN IMMEDIATE"));
}

void TSqliteEngine::Commit() {
    Execute(QStringLiteral("COMMIT"));
}

void TSqliteEngine::Rollback() noexcept {
    // A failed commit may already have ended the transaction in the engine.
    if (FDb != nullptr && sqlite3_get_autocommit(FDb) == 0)
        sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
}

QList<TColumnInfo> TSqliteEngine::TableColumns(const QString& table) {
    QList<TColumnInfo> columns;
    TSqliteStatement info(Handle(), QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    info.Bind(1, table);
    while (info.Step())
        columns.append(
            {info.ColumnValue(0).toString(), ColumnTypeFromDeclared(info.ColumnValue(1).toString())});
    return columns;
}

// SQLite lists the primary key among the indexes too.
QList<QStringList> TSqliteEngine::UniqueKeys(const QString& table) {
    QList<QStringList> keys;
    TSqliteStatement indexes(Handle(),
                             QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" AND "
                                            "NOT partial ORDER BY origin = 'pk' DESC, name"));
    indexes.Bind(1, table);
    while (indexes.Step()) {
        TSqliteStatement indexColumns(Handle(),
                                      QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        indexColumns.Bind(1, indexes.ColumnValue(0));
        QStringList key;
        while (indexColumns.Step()) {
            // An index on an expression has no name for that column: no field can match it.
            const QVariant name = indexColumns.ColumnValue(0);
            key << (name.isNull() ? QString() : name.toString());
        }
        keys << key;
    }
    return keys;
}

int TSqliteEngine::WaitForLock(void* engine, int attempts) {
    // Another program holds the file for at most a few writes in a row. SQLite's own wait sleeps
    // longer and longer between tries, up to a tenth of a second, and a desk that writes again
    // and again leaves gaps far shorter than that: the waiting desk could miss them all and be
    // told the file is locked. Trying every millisecond finds the first gap.
    QElapsedTimer& waited = static_cast<TSqliteEngine*>(engine)->FLockWait;
    if (attempts == 0)
        waited.start();
    if (waited.elapsed() >= LockWaitMilliseconds)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

qint64 TSqliteEngine::DataVersion() {
    TDbStatement& version = CachedStatement(QStringLiteral("PRAGMA data_version"));
    version.Step();
    const qint64 value = version.ColumnInteger(0);
    version.Reset();
    return value;
}

QVariant TSqliteEngine::StoredFromRaw(const QVariant& raw, TFieldType type) const {
    return StoredFromSqlite(raw, type);
}

QVariant TSqliteEngine::RawFromStored(const QVariant& stored, TFieldType type) const {
    return SqliteFromStored(stored, type);
}

bool TSqliteEngine::WritesBackAsRead(const QVariant& raw, const QVariant& stored, TFieldType type) const {
    return SqliteWritesBackAsRead(raw, stored, type);
}

void TSqliteEngine::ReadStoredRow(TDbStatement& statement, const std::vector<TColumnRead>& plan, TRowStore& rows,
                                  int row, bool keepFileValue) const {
    // Every statement of this engine is one of its own (CachedStatement, Prepare).
    const auto& own = static_cast<const TSqliteStatement&>(statement);
    for (const TColumnRead& read : plan)
        own.ReadStored(read.Column, read.Type, rows, row, read.Field, keepFileValue);
}
