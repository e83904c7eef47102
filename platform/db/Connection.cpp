// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Connection.h"

#include "platform/Error.h"
#include "platform/db/DbEngine.h"
#include "platform/db/SqliteEngine.h"

TADOConnection::TADOConnection() = default;

// Close first rolls back every open transaction level.
TADOConnection::~TADOConnection() {
    Close();
}

// The connection string is read as ';'-separated "key=value" pairs. The key is trimmed and
// compared without case, and the first match wins. For "Data Source = a.db;Mode=x" the key "data
// source" gives "a.db". A pair with no '=' or with nothing before it is skipped. A missing key, or
// a value of two double quotes, gives an empty string.
QString TADOConnection::ConnectionParameter(const QString& key) const {
    for (const QString& pair : FConnectionString.split(QLatin1Char(';'))) {
        const int equals = static_cast<int>(pair.indexOf(QLatin1Char('=')));
        if (equals > 0 && pair.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            const QString value = pair.mid(equals + 1).trimmed();
            return value == QLatin1String("\"\"") ? QString() : value;
        }
    }
    return {};
}

void TADOConnection::SetKeepConnection(bool keep) {
    FKeepConnection = keep;
    // With data sets still open, the last DataSetClosed does the closing instead.
    if (!keep && FOpenDataSets == 0)
        Close();
}

void TADOConnection::SetEngine(std::unique_ptr<TDbEngine> engine) {
    // Closed before the swap, so the old engine's transactions are rolled back and their undo
    // actions run.
    Close();
    FEngine = std::move(engine);
}

TDbEngine& TADOConnection::Engine() {
    // Created on first use, as SQLite on the data source.
    if (!FEngine)
        FEngine = std::make_unique<TSqliteEngine>(DataSource());
    return *FEngine;
}

const TSqlDialect& TADOConnection::Dialect() {
    return Engine().Dialect();
}

void TADOConnection::Open() {
    Engine().Open();
}

bool TADOConnection::Connected() const {
    return FEngine && FEngine->Connected();
}

void TADOConnection::Close() {
    if (!Connected())
        return;
    while (InTransaction())
        RollbackTransaction();
    // The cached column types are dropped, since the next opening may reach a different file.
    FDeclaredTypes.clear();
    FEngine->Close();
}

// Column types are cached per table under upper-case names. The first question about a table loads
// all of its columns. A column the table lacks gives an empty string.
QString TADOConnection::ColumnDeclaredType(const QString& table, const QString& column) {
    const QString tableKey = table.toUpper();
    auto found = FDeclaredTypes.find(tableKey);
    if (found == FDeclaredTypes.end()) {
        QHash<QString, QString> columns;
        for (const TColumnInfo& info : Engine().TableColumns(table))
            columns.insert(info.Name.toUpper(), DeclaredTypeOf(info.Type));
        found = FDeclaredTypes.insert(tableKey, columns);
    }
    return found->value(column.toUpper());
}

qint64 TADOConnection::DataVersion() {
    return Engine().DataVersion();
}

TDbStatement& TADOConnection::CachedStatement(const QString& sql) {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("La connexion à la base de données n'est pas ouverte."));
    return FEngine->CachedStatement(sql);
}

namespace {

QString SavepointName(std::size_t level) {
    return QStringLiteral("quimbels_%1").arg(level);
}

} // namespace

// The outermost level uses the engine's own transaction; each inner level uses a savepoint named
// after its depth. For example, a second call with one mark opens quimbels_1. Each level records
// how many undo actions existed when it began.
void TADOConnection::BeginTransaction() {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("La connexion à la base de données n'est pas ouverte."));
    if (InTransaction())
        FEngine->Execute(QStringLiteral("SAVEPOINT ") + SavepointName(FUndoMarks.size()));
    else
        FEngine->Begin();
    FUndoMarks.push_back(FUndo.size());
}

void TADOConnection::CommitTransaction() {
    if (!InTransaction())
        throw EDatabaseError(QStringLiteral("Aucune transaction n'est en cours."));
    // An inner commit releases its savepoint but keeps its undo actions, because an outer level
    // may still roll back. Only the outermost commit discards them.
    if (FUndoMarks.size() > 1) {
        FEngine->Execute(QStringLiteral("RELEASE ") + SavepointName(FUndoMarks.size() - 1));
    } else {
        FEngine->Commit();
        FUndo.clear();
    }
    FUndoMarks.pop_back();
}

void TADOConnection::RollbackTransaction() noexcept {
    if (!InTransaction())
        return;
    const std::size_t mark = FUndoMarks.back();
    FUndoMarks.pop_back();
    if (FEngine) {
        if (FUndoMarks.empty()) {
            FEngine->Rollback();
        } else {
            // After the pop, the depth gives the same name BeginTransaction used. A level begun
            // with one mark made quimbels_1, and one mark remains here.
            const QString name = SavepointName(FUndoMarks.size());
            FEngine->ExecuteQuietly(QStringLiteral("ROLLBACK TO ") + name + QStringLiteral("; RELEASE ") +
                                    name);
        }
    }
    // The undo actions registered since this level began run newest first.
    while (FUndo.size() > mark) {
        const std::function<void()> undo = std::move(FUndo.back());
        FUndo.pop_back();
        try {
            undo();
        } catch (...) {
            // The copies are the program's own: one that cannot be put back must not stop the others.
        }
    }
}

// Outside a transaction the action is dropped, since there is nothing to roll back.
void TADOConnection::OnRollback(std::function<void()> undo) {
    if (InTransaction())
        FUndo.push_back(std::move(undo));
}

void TADOConnection::DataSetOpened(TDataSet*) {
    ++FOpenDataSets;
}

void TADOConnection::DataSetClosed(TDataSet*) {
    if (FOpenDataSets > 0)
        --FOpenDataSets;
    // The last data set to close ends the connection unless it is kept open.
    if (!FKeepConnection && FOpenDataSets == 0)
        Close();
}
