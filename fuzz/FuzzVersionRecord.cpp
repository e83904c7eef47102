// SPDX-License-Identifier: GPL-3.0-or-later
// A version record of any bytes: every query either finds a value lying inside the record or
// reports the record damaged or the value missing.
#include "platform/os/FileVersionInfo.h"

#include <QString>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView record(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString paths[] = {QStringLiteral("\\"), QStringLiteral("\\VarFileInfo\\Translation"),
                             QStringLiteral("\\StringFileInfo\\040C04E4\\FileVersion"),
                             QStringLiteral("\\StringFileInfo\\040904B0\\ProductName"),
                             QStringLiteral("\\StringFileInfo")};
    for (const QString& path : paths) {
        QByteArrayView value;
        if (!QueryVersionValue(record, path, value))
            continue;
        if (!value.isEmpty() &&
            (value.data() < record.data() || value.data() + value.size() > record.data() + record.size()))
            std::abort();
    }
    return 0;
}
