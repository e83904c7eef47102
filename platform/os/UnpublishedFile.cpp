// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/UnpublishedFile.h"

#include "platform/Error.h"
#include "platform/os/NoReplaceRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Asks for an unnamed file in the target's folder first; when the file system cannot make one,
// FHandle stays -1 and the next block falls back to a hidden name. The mode gives 0644 before the
// process umask applies.
TUnpublishedFile::TUnpublishedFile(const QString& targetPath, TNaming naming)
    : FTarget(QFile::encodeName(QFileInfo(targetPath).absoluteFilePath())) {
    const QFileInfo target(targetPath);
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    constexpr mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
    if (naming == TNaming::Anonymous) {
        FHandle = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        // File systems without unnamed files say so in several ways; any other error is the folder's.
        if (FHandle == -1 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            throw EPlatformError(QStringLiteral("Le dossier « %1 » ne peut pas recevoir de nouveau fichier.")
                                     .arg(target.absolutePath()));
    }
    if (FHandle == -1) {
        // The hidden name sits in the target's own folder, so the later rename never crosses file
        // systems: "bail.pdf" becomes ".bail.pdf.<32 hex digits>.tmp". O_EXCL refuses any name
        // that already exists, so no file is ever overwritten here.
        FHiddenName = QFile::encodeName(target.absoluteDir().filePath(
            QStringLiteral(".%1.%2.tmp").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128))));
        FHandle = ::open(FHiddenName.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        if (FHandle == -1) {
            FHiddenName.clear();
            throw EPlatformError(QStringLiteral("Le dossier « %1 » ne peut pas recevoir de nouveau fichier.")
                                     .arg(target.absolutePath()));
        }
    }
}

// Closing the handle of an unnamed file that was never linked lets the kernel free it. Once the
// hidden name has been renamed away, unlink just fails on the missing name; otherwise it removes
// the leftover file.
TUnpublishedFile::~TUnpublishedFile() {
    if (FHandle != -1)
        ::close(FHandle);
    if (!FHiddenName.isEmpty())
        ::unlink(FHiddenName.constData());
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped: for 10000
// bytes of which 4096 are written, the next call gets the remaining 5904. EINTR retries the call,
// and a result of zero counts as a failure so the loop cannot spin forever.
void TUnpublishedFile::Write(const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(FHandle, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw EPlatformError(QStringLiteral("Le fichier « %1 » n'a pas pu être écrit en entier.")
                                     .arg(QFile::decodeName(FTarget)));
        data += written;
        size -= written;
    }
}

int TUnpublishedFile::Publish() {
    // The content reaches the disk before the name, so that a name never stands for half a file.
    if (::fsync(FHandle) != 0)
        return errno;
    if (!FHiddenName.isEmpty())
        return RenameWithoutReplacing(FHiddenName, FTarget);
    // Linking the descriptor's /proc entry with AT_SYMLINK_FOLLOW names the unnamed file itself.
    // linkat fails with EEXIST instead of replacing an existing target, which is the no-replace
    // rule.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(FHandle);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, FTarget.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return errno;
    // Without /proc, the descriptor itself, which only a privileged process may link.
    return ::linkat(FHandle, "", AT_FDCWD, FTarget.constData(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}
