// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A new file written out of sight and given its name only once whole, never in place of a file
// that already has that name. Where the file system allows it, the file has no name at all until
// then (O_TMPFILE): a program killed while writing leaves nothing behind. Elsewhere it is written
// under a hidden name beside the target, which every failure removes.
class TUnpublishedFile {
public:
    enum class TNaming { Anonymous, HiddenName };

    // Throws EPlatformError when the folder of `targetPath` cannot hold a new file.
    explicit TUnpublishedFile(const QString& targetPath, TNaming naming = TNaming::Anonymous);
    ~TUnpublishedFile();
    TUnpublishedFile(const TUnpublishedFile&) = delete;
    TUnpublishedFile& operator=(const TUnpublishedFile&) = delete;

    TNaming Naming() const { return FHiddenName.isEmpty() ? TNaming::Anonymous : TNaming::HiddenName; }
    // Throws EPlatformError when the disk refuses the bytes.
    void Write(const char* data, qint64 size);
    // Gives the file its name if that name is still free. Returns 0, or the errno of the failure
    // (EEXIST when the name is taken); the file is then discarded.
    int Publish();

private:
    QByteArray FTarget;
    QByteArray FHiddenName;
    int FHandle = -1;
};
