// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/BenchServer.h"

#include "app/Constants.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchEngine.h"
#include "data/DatabaseCopy.h"
#include "data/QuimbelDataModule.h"
#include "platform/Error.h"
#include "platform/db/PgConnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace BenchServer {

namespace {

// The databases made during the run. They stay when it ends (a throwaway server goes with
// them); the next run on the same server makes them anew.
class TServerDatabases {
public:
    // Memoised by period count: the first call for a size drops any database of that name left on
    // the server, creates it empty, copies the benchmark file's rows into it and analyses it;
    // later calls only return the name.
    QString Make(int periodCount) {
        const auto found = FNames.find(periodCount);
        if (found != FNames.end())
            return found->second;
        // The benchmark file of this size supplies the rows.
        const QString file = BenchDatabase::EnterFolder(periodCount);
        const QString name = QStringLiteral("quimbels_bench_%1").arg(periodCount);
        TPgConnection administration;
        // An empty connection text leaves libpq to take the server and credentials from its
        // environment.
        administration.Open(QString());
        // FORCE ends sessions still attached to the old database, so the drop does not fail on
        // them.
        administration.Execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
        administration.Execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
        FNames[periodCount] = name;
        TPgConnection server;
        server.Open(QStringLiteral("dbname=") + name);
        sqlite3* source = nullptr;
        sqlite3_open_v2(QFile::encodeName(file).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
        // The source is closed on both paths, and the rethrown error reaches EnterFolder.
        try {
            CopyFileToServer(source, server);
        } catch (...) {
            sqlite3_close_v2(source);
            throw;
        }
        sqlite3_close_v2(source);
        // Fresh statistics, as a server that has run for a while has them.
        server.Execute(QStringLiteral("VACUUM ANALYZE"));
        return name;
    }

private:
    std::map<int, QString> FNames;
};

} // namespace

QString EnterFolder(int periodCount, QString* why) {
    // Statics: one record of databases and one temporary root serve the whole process; the root
    // and its per-size folders are removed at exit.
    static TServerDatabases databases;
    static const std::unique_ptr<QTemporaryDir> root = std::make_unique<QTemporaryDir>();
    QString name;
    try {
        // Only database errors are caught: they fill `why` and yield an empty text, which callers
        // read as "skip".
        name = databases.Make(periodCount);
    } catch (const EDatabaseError& error) {
        *why = QStringLiteral("no PostgreSQL server (run scripts/bench, which starts one): ") + error.Text();
        return {};
    }
    // Each size gets its own subfolder, made current, so the Quimbels.conn written into it names
    // only this size's database.
    const QString folder = root->filePath(QString::number(periodCount));
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    const QString connectionText = QStringLiteral("dbname=") + name;
    // The connection file is written relative to the folder just made current.
    QFile conn(Constants::ServerConnectionFileName);
    if (conn.open(QIODevice::WriteOnly | QIODevice::Truncate))
        conn.write(connectionText.toUtf8() + '\n');
    return connectionText;
}

TDataModuleQuimbel* SharedModule(int periodCount, QString* why) {
    // An empty connection text means no server, so no module; otherwise the module opened from the
    // current folder, whose connection file points at this database.
    if (EnterFolder(periodCount, why).isEmpty())
        return nullptr;
    return &BenchEngine::ModuleOfCurrentFolder();
}

} // namespace BenchServer
