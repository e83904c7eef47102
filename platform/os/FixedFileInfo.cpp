// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/FixedFileInfo.h"

#include <QtEndian>
#include <array>

namespace {

// The words in the order in which the record stores them.
std::array<quint32 TFixedFileInfo::*, 13> Words() {
    // FromBytes and ToBytes walk this one list, which keeps them inverse. Reordering it moves
    // every field after the change.
    return {&TFixedFileInfo::dwSignature,        &TFixedFileInfo::dwStrucVersion,
            &TFixedFileInfo::dwFileVersionMS,    &TFixedFileInfo::dwFileVersionLS,
            &TFixedFileInfo::dwProductVersionMS, &TFixedFileInfo::dwProductVersionLS,
            &TFixedFileInfo::dwFileFlagsMask,    &TFixedFileInfo::dwFileFlags,
            &TFixedFileInfo::dwFileOS,           &TFixedFileInfo::dwFileType,
            &TFixedFileInfo::dwFileSubtype,      &TFixedFileInfo::dwFileDateMS,
            &TFixedFileInfo::dwFileDateLS};
}

} // namespace

TFixedFileInfo TFixedFileInfo::FromBytes(QByteArrayView bytes) {
    // A view shorter than 52 bytes is caught only by this assertion, which release builds drop.
    Q_ASSERT(bytes.size() >= RecordSize);
    TFixedFileInfo info;
    qsizetype offset = 0;
    for (quint32 TFixedFileInfo::*word : Words()) {
        // Word i lies at byte 4 × i, so dwFileVersionMS, the third word, is read at offset 8.
        info.*word = qFromLittleEndian<quint32>(bytes.data() + offset);
        offset += 4;
    }
    return info;
}

QByteArray TFixedFileInfo::ToBytes() const {
    // Starts as 52 zero bytes, and the loop overwrites all thirteen words.
    QByteArray bytes(RecordSize, '\0');
    qsizetype offset = 0;
    for (quint32 TFixedFileInfo::*word : Words()) {
        qToLittleEndian<quint32>(this->*word, bytes.data() + offset);
        offset += 4;
    }
    return bytes;
}
