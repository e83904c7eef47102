// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ServerCommands.h"

#include "data/DatabaseCopy.h"
#include "data/Schema.h"
#include "data/ServerConnectionFile.h"
#include "data/ServerSchema.h"
#include "platform/Error.h"
#include "platform/db/PgConnection.h"
#include "tools/AdminCommand.h"
#include "tools/DemoData.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <sqlite3.h>

namespace {

// Reads the description file and opens the connection with what it holds; errors from either step
// go up to the command's catch.
void OpenServer(TPgConnection& server, const QString& connectionFile) {
    server.Open(ReadServerConnectionFile(connectionFile));
}

// An open handle on a database file, closed at the end of the scope.
class TFile {
public:
    // The path must be an existing regular file before sqlite is asked, so a wrong path gives this
    // message instead of a sqlite failure.
    TFile(const QString& path, int flags) {
        if (!QFileInfo(path).isFile())
            throw EDatabaseError(
                QStringLiteral("Le fichier de base de données « %1 » est introuvable.").arg(path));
        const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &FDb, flags, nullptr);
        if (code != SQLITE_OK) {
            // sqlite3_open_v2 can allocate a handle even when it fails, and the destructor never
            // runs for a constructor that throws, so the handle is closed here.
            sqlite3_close_v2(FDb);
            throw EDatabaseError(
                QStringLiteral("Le fichier de base de données « %1 » ne peut pas être ouvert.").arg(path));
        }
    }
    ~TFile() { sqlite3_close_v2(FDb); }
    // Copying is forbidden so that each handle is closed exactly once.
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    // Lets a TFile be passed wherever a sqlite3* is expected, as in the copy calls.
    operator sqlite3*() const { return FDb; }

private:
    sqlite3* FDb = nullptr;
};

// Counts are read by position as clients, rooms and periods; a shorter list gives a
// default-constructed entry for each missing one.
QString CountsText(const QList<TTableCount>& counts) {
    return QStringLiteral("%1 clients, %2 chambres et %3 périodes")
        .arg(counts.value(0).Rows)
        .arg(counts.value(1).Rows)
        .arg(counts.value(2).Rows);
}

int Failed(const QString& text, QTextStream& err) {
    err << text << '\n';
    err.flush();
    return AdminFailed;
}

} // namespace

// The suffix match ignores case: "prod.CONN" names a server, "prod.conn.bak" does not.
bool NamesServer(const QString& argument) {
    return argument.endsWith(QStringLiteral(".conn"), Qt::CaseInsensitive);
}

int RunCreateServerCommand(const QString& connectionFile, bool demo, QTextStream& out, QTextStream& err) {
    try {
        TPgConnection server;
        OpenServer(server, connectionFile);
        // Without demo no emptiness check is made here before CreateServerSchema.
        if (!demo) {
            CreateServerSchema(server);
            out << QStringLiteral("Schéma de Quimbels créé dans la base « %1 ».").arg(server.ServerName())
                << '\n';
            out.flush();
            return AdminDone;
        }
        // The demo path refuses a database that holds tables before anything is written to it.
        if (!ServerDatabaseIsEmpty(server))
            return Failed(
                QStringLiteral("La base « %1 » du serveur contient déjà des tables : le schéma de Quimbels "
                               "ne s'installe que dans une base vide.")
                    .arg(server.ServerName()),
                err);
        // The demonstration business is made as a file first, then copied whole to the server.
        QTemporaryDir folder;
        // The folder and its file are removed when folder leaves scope; source is declared later,
        // so it is destroyed first and the handle closes before the file is deleted.
        const QString demoFile = folder.filePath(QStringLiteral("demo.mdb"));
        CreateEmptyDatabase(demoFile);
        FillDemoDatabase(demoFile);
        TFile source(demoFile, SQLITE_OPEN_READONLY);
        const QList<TTableCount> counts = CopyFileToServer(source, server);
        out << QStringLiteral("Schéma de Quimbels créé dans la base « %1 » avec %2 de démonstration.")
                   .arg(server.ServerName(), CountsText(counts))
            << '\n';
        out.flush();
        return AdminDone;
    } catch (const EQuimbelsError& error) {
        return Failed(error.Text(), err);
    }
}

int RunCopyCommand(const QString& from, const QString& to, QTextStream& out, QTextStream& err) {
    try {
        TPgConnection server;
        QList<TTableCount> counts;
        // The suffix of to sets the direction: "a.mdb b.conn" sends the file to the server;
        // otherwise from is read as the description file.
        if (NamesServer(to)) {
            // The file is opened before the server, so a missing file fails without connecting.
            TFile source(from, SQLITE_OPEN_READONLY);
            OpenServer(server, to);
            counts = CopyFileToServer(source, server);
        } else {
            OpenServer(server, from);
            // An existing target is opened read-write without being created; a missing one is made
            // by WriteServerSnapshot, which fills counts through its last argument.
            if (QFileInfo::exists(to)) {
                TFile target(to, SQLITE_OPEN_READWRITE);
                counts = CopyServerToFile(server, target);
            } else {
                WriteServerSnapshot(server, to, counts);
            }
        }
        out << QStringLiteral("Copie terminée : %1.").arg(CountsText(counts)) << '\n';
        out.flush();
        return AdminDone;
    } catch (const EQuimbelsError& error) {
        return Failed(error.Text(), err);
    }
}
