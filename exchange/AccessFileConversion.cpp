// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/AccessFileConversion.h"

#include "exchange/AccessImport.h"
#include "exchange/JetDatabase.h"
#include "platform/Error.h"
#include "platform/os/NoReplaceRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// This is the C library's message for an errno, decoded from the local encoding.
QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// For example, variant 1 turns base.mdb into base-access.mdb, and variant 2 gives
// base-access-2.mdb. A name without a suffix gets none: data becomes data-access, or data-access-3
// for variant 3.
QString KeptName(const QFileInfo& original, int variant) {
    const QString suffix = original.suffix().isEmpty() ? QString() : QLatin1Char('.') + original.suffix();
    const QString base = original.completeBaseName() + QStringLiteral("-access");
    const QString name =
        variant == 1 ? base + suffix : QStringLiteral("%1-%2%3").arg(base).arg(variant).arg(suffix);
    return original.absoluteDir().filePath(name);
}

// For file systems without hard links (FAT, exFAT): a copy made whole under a temporary name,
// then named without replacing anything. Returns 0 or an errno.
int CopyWithoutReplacing(const QFileInfo& original, const QString& kept) {
    const QString temporary = original.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(original.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    QFile source(original.absoluteFilePath());
    QFile copy(temporary);
    int error = 0;
    // NewOnly refuses an existing temporary file. Any failure to open either file is reported as
    // EIO.
    if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        error = EIO;
    } else {
        while (error == 0 && !source.atEnd()) {
            // The copy goes in 1 MiB blocks. An empty read before the end counts as a failure, so
            // the loop cannot spin forever.
            const QByteArray block = source.read(1 << 20);
            if (block.isEmpty() || copy.write(block) != block.size())
                error = EIO;
        }
        // The data is flushed and then synced, so the copy is on disk before it takes the kept
        // name.
        if (error == 0 && (!copy.flush() || ::fsync(copy.handle()) != 0))
            error = EIO;
        copy.close();
    }
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // An EEXIST result here tells KeepOriginal to try the next variant.
    if (error == 0)
        error = RenameWithoutReplacing(temporaryName, QFile::encodeName(kept));
    ::unlink(temporaryName.constData());
    return error;
}

// The original takes a second name, the first one free; it keeps its own name meanwhile.
QString KeepOriginal(const QFileInfo& original, const TConversionSteps& steps) {
    const QByteArray existing = QFile::encodeName(original.absoluteFilePath());
    // Up to 999 names are tried, from -access through -access-999. A taken name (EEXIST) moves on
    // to the next one.
    for (int variant = 1; variant < 1000; ++variant) {
        const QString kept = KeptName(original, variant);
        int error = steps.Link(existing, QFile::encodeName(kept));
        // These link errors mean the file system cannot make a second name for the same file, so a
        // full copy is made instead.
        if (error == EPERM || error == EOPNOTSUPP || error == EMLINK)
            error = CopyWithoutReplacing(original, kept);
        if (error == 0)
            return kept;
        if (error != EEXIST)
            throw EPlatformError(QStringLiteral("L'original ne peut pas être gardé sous le nom « %1 » : %2.")
                                     .arg(QFileInfo(kept).fileName(), ErrnoText(error)));
    }
    throw EPlatformError(
        QStringLiteral("Aucun nom libre pour garder l'original à côté de « %1 ».").arg(original.fileName()));
}

TAccessConversion ImportUnderItsName(const QString& source, const QFileInfo& original,
                                     const TConversionSteps& steps) {
    const QString temporary = original.absoluteDir().filePath(
        QStringLiteral(".%1.%2.import").arg(original.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    TAccessImportResult result;
    {
        // The database is open only inside these braces, so it is closed before the original gets
        // a second name and is replaced.
        const std::unique_ptr<TJetDatabase> database = steps.Open(source);
        result = ImportAccessDatabase(*database, temporary);
    }
    const QByteArray temporaryName = QFile::encodeName(temporary);
    QString kept;
    try {
        // If no second name can be made, the imported file is removed and the original is left as
        // it was.
        kept = KeepOriginal(original, steps);
    } catch (...) {
        ::unlink(temporaryName.constData());
        throw;
    }
    // The imported file takes the original's name, while the original lives on under the kept
    // name.
    const int error = steps.Rename(temporaryName, QFile::encodeName(original.absoluteFilePath()));
    if (error != 0) {
        // The original still bears its own name: the second one made a moment ago goes again.
        ::unlink(QFile::encodeName(kept).constData());
        ::unlink(temporaryName.constData());
        throw EPlatformError(
            QStringLiteral("La nouvelle base ne peut pas prendre le nom « %1 » : %2. L'original est "
                           "resté en place.")
                .arg(original.fileName(), ErrnoText(error)));
    }
    // The report names the original file as the destination, and the result also says where the
    // original was kept.
    return {AccessImportReportText(source, original.fileName(), result), kept};
}

} // namespace

TConversionSteps SystemConversionSteps() {
    return {
        OpenJetDatabase,
        [](const QByteArray& existing, const QByteArray& newName) {
            return ::link(existing.constData(), newName.constData()) == 0 ? 0 : errno;
        },
        [](const QByteArray& from, const QByteArray& to) {
            return std::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
        },
    };
}

TAccessConversion ConvertAccessDatabase(const QString& source, const QString& target,
                                        const TConversionSteps& steps) {
    const QFileInfo original(source);
    const QFileInfo destination(target);
    // The canonical paths, which need both files to exist, detect one file reached by two paths.
    // That case imports in place: into a temporary file, with the original kept under a second
    // name, then renamed.
    if (original.exists() && destination.exists() &&
        original.canonicalFilePath() == destination.canonicalFilePath())
        return ImportUnderItsName(source, original, steps);
    const std::unique_ptr<TJetDatabase> database = steps.Open(source);
    // In every other case the import writes the target directly, and the empty name means no
    // original was set aside.
    return {AccessImportReportText(source, target, ImportAccessDatabase(*database, target)), QString()};
}
