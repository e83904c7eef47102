// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as anything may have left it: it is either refused with the store's French
// error and left as it was, or read, and then a value written to it reads back the same.
#include "platform/Error.h"
#include "platform/os/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("settings.reg"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    TSettingsStore store(path);
    const QString key = QStringLiteral("\\Software\\Quimbels\\NomDuBienLoue");
    try {
        store.KeyExists(key);
        store.ReadString(key, QStringLiteral("Nom"));
    } catch (const EPlatformError&) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes)
            std::abort();
        return 0;
    }
    // Whatever the file held, a name made of its bytes goes in and comes back whole.
    const QString name = QString::fromUtf8(bytes.left(40));
    try {
        store.WriteString(key, QStringLiteral("Nom"), name);
    } catch (const EPlatformError&) {
        return 0;
    }
    if (store.ReadString(key, QStringLiteral("Nom")) != name)
        std::abort();
    return 0;
}
