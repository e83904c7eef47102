// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ServerSnapshotFile.h"

#include "data/Schema.h"
#include "platform/Error.h"
#include "platform/db/SqliteStatement.h"
#include "platform/os/NoReplaceRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <sqlite3.h>
#include <unistd.h>

namespace {

QString AlreadyExistsText(const QString& path) {
    return QStringLiteral("Le fichier « %1 » existe déjà : il n'a pas été remplacé.").arg(path);
}

// The schema and the copied rows are built in the temporary file. On a failure the handle is
// closed before the error goes on, and the caller removes the file.
QList<TTableCount> FillNewFile(TPgConnection& server, const QByteArray& name) {
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_exec(db, DatabaseSchemaSql().toUtf8().constData(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        const QString failure = SqliteErrorText(db, code);
        sqlite3_close_v2(db);
        throw EDatabaseError(failure);
    }
    try {
        const QList<TTableCount> counts = CopyServerToFile(server, db);
        // A close that reports an error means the file may not be whole on disk, so it counts as a
        // failure.
        code = sqlite3_close_v2(db);
        if (code != SQLITE_OK)
            throw EDatabaseError(SqliteErrorText(nullptr, code));
        return counts;
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
}

} // namespace

QList<TTableCount> WriteServerSnapshot(TPgConnection& server, const QString& path) {
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        throw EDatabaseError(QStringLiteral("Le dossier « %1 » n'existe pas.").arg(target.absolutePath()));
    // A dangling symbolic link does not count as existing for QFileInfo, so isSymLink is tested as
    // well and refuses it too.
    if (target.exists() || target.isSymLink())
        throw EDatabaseError(AlreadyExistsText(path));
    // The temporary name is hidden by a leading dot and sits in the target's own folder, so the
    // final naming stays within one file system. The random UUID keeps two writers from sharing a
    // name.
    const QByteArray temporaryName = QFile::encodeName(target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128))));
    QList<TTableCount> counts;
    try {
        counts = FillNewFile(server, temporaryName);
    } catch (...) {
        ::unlink(temporaryName.constData());
        throw;
    }
    const int error = RenameWithoutReplacing(temporaryName, QFile::encodeName(target.absoluteFilePath()));
    ::unlink(temporaryName.constData());
    // EEXIST means a file took the target name after the checks above; it is reported the same way
    // as one found at the start.
    if (error == EEXIST)
        throw EDatabaseError(AlreadyExistsText(path));
    if (error != 0)
        throw EDatabaseError(QStringLiteral("Le fichier « %1 » n'a pas pu être créé.").arg(path));
    return counts;
}
