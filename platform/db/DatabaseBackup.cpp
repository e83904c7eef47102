// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/DatabaseBackup.h"

#include "platform/Error.h"
#include "platform/db/SqliteStatement.h"
#include "platform/os/UnpublishedFile.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <memory>
#include <sqlite3.h>

namespace {

// Pages read at each step: a few megabytes, so that a copy can be followed and stopped.
constexpr int PagesPerStep = 256;

QString AlreadyExistsText(const QString& path) {
    return QStringLiteral("Le fichier « %1 » existe déjà : il n'a pas été remplacé.").arg(path);
}

struct TCloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using TDatabasePtr = std::unique_ptr<sqlite3, TCloseDatabase>;

struct TFinishBackup {
    void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};

// The copy is made in memory, step by step, then written to the file at once: the engine writes a
// database only through a named file, and the file must have no name until it is whole.
bool CopyInto(sqlite3* source, TUnpublishedFile& file, const TBackupProgress& progress) {
    sqlite3* opened = nullptr;
    const int code =
        sqlite3_open_v2(":memory:", &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const TDatabasePtr copy(opened);
    if (code != SQLITE_OK)
        ThrowSqliteError(copy.get(), code);
    // A copy in memory takes the pages as they are only if it has their size.
    {
        TSqliteStatement pageSize(source, QStringLiteral("PRAGMA main.page_size"));
        const qint64 bytes = pageSize.Step() ? pageSize.ColumnInteger(0) : 0;
        TSqliteStatement(copy.get(), QStringLiteral("PRAGMA page_size = %1").arg(bytes)).Step();
    }
    {
        const std::unique_ptr<sqlite3_backup, TFinishBackup> backup(
            sqlite3_backup_init(copy.get(), "main", source, "main"));
        if (!backup)
            ThrowSqliteError(copy.get(), sqlite3_errcode(copy.get()));
        for (;;) {
            const int stepped = sqlite3_backup_step(backup.get(), PagesPerStep);
            if (stepped != SQLITE_OK && stepped != SQLITE_DONE)
                ThrowSqliteError(source, stepped);
            const int total = sqlite3_backup_pagecount(backup.get());
            if (progress && !progress(total - sqlite3_backup_remaining(backup.get()), total))
                return false;
            if (stepped == SQLITE_DONE)
                break;
        }
    }
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(copy.get(), "main", &size, 0);
    if (bytes == nullptr)
        throw EDatabaseError(QStringLiteral("La mémoire manque pour copier la base de données."));
    const std::unique_ptr<unsigned char, decltype(&sqlite3_free)> image(bytes, &sqlite3_free);
    file.Write(reinterpret_cast<const char*>(image.get()), size);
    return true;
}

} // namespace

bool BackupDatabase(sqlite3* source, const QString& targetPath, const TBackupProgress& progress) {
    const QFileInfo target(targetPath);
    if (!target.absoluteDir().exists())
        throw EDatabaseError(QStringLiteral("Le dossier « %1 » n'existe pas.").arg(target.absolutePath()));
    // Checked first so that a large file is not copied for nothing; the naming checks again.
    if (target.exists() || target.isSymLink())
        throw EDatabaseError(AlreadyExistsText(targetPath));
    try {
        TUnpublishedFile file(targetPath);
        if (!CopyInto(source, file, progress))
            return false;
        const int error = file.Publish();
        if (error == EEXIST)
            throw EDatabaseError(AlreadyExistsText(targetPath));
        if (error != 0)
            throw EDatabaseError(QStringLiteral("L'archive « %1 » n'a pas pu être créée.").arg(targetPath));
    } catch (const EPlatformError& error) {
        throw EDatabaseError(error.Text());
    }
    return true;
}
