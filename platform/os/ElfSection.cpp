// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/ElfSection.h"

#include <QFile>
#include <QtEndian>

namespace {

// Field offsets of the two ELF classes; only what a section lookup needs.
struct TElfLayout {
    qsizetype HeaderSize;
    qsizetype SectionTableOffset;
    // Width of the header field that holds the section table's file offset: 4 bytes for the 32-bit
    // class, 8 for the 64-bit one.
    qsizetype SectionTableOffsetSize;
    qsizetype SectionEntrySizeField;
    qsizetype SectionCountField;
    qsizetype NameTableIndexField;
    // The smallest entry size accepted. A file may declare larger entries, which are then stepped
    // over by the declared size.
    qsizetype SectionEntrySize;
    qsizetype SectionOffsetField;
    qsizetype SectionSizeField;
    // Width of a section's offset and size fields inside its entry.
    qsizetype SectionAddressSize;
};

// Read along the field names: a 64-bit header is 64 bytes and holds the table offset at 0x28 in 8
// bytes, and each entry keeps the section's offset at 24 and its size at 32.
constexpr TElfLayout Elf32 = {52, 0x20, 4, 0x2E, 0x30, 0x32, 40, 16, 20, 4};
constexpr TElfLayout Elf64 = {64, 0x28, 8, 0x3A, 0x3C, 0x3E, 64, 24, 32, 8};

constexpr unsigned char ElfClass32 = 1;
constexpr unsigned char ElfClass64 = 2;
constexpr unsigned char ElfLittleEndian = 1;
// Entries of this type are skipped, since their size counts no bytes in the file.
constexpr quint32 SectionWithoutBytes = 8;

// Any size other than 2 or 4 reads 8 bytes. Callers keep offset + size inside `bytes`, because
// nothing is checked here.
quint64 Number(const QByteArray& bytes, qsizetype offset, qsizetype size) {
    const char* at = bytes.constData() + offset;
    switch (size) {
    case 2:
        return qFromLittleEndian<quint16>(at);
    case 4:
        return qFromLittleEndian<quint32>(at);
    default:
        return qFromLittleEndian<quint64>(at);
    }
}

// Reads `size` bytes at `offset`; false when they are not all in the file.
bool ReadAt(QFile& file, quint64 offset, quint64 size, QByteArray& bytes) {
    const quint64 fileSize = static_cast<quint64>(file.size());
    // Comparing offset with the file size first keeps fileSize - offset from wrapping. For a
    // 100-byte file, offset 90 and size 20 fail because 20 > 10.
    if (offset > fileSize || size > fileSize - offset || !file.seek(static_cast<qint64>(offset)))
        return false;
    bytes = file.read(static_cast<qint64>(size));
    // A short read, as when the file shrank after size() was taken, also gives false.
    return static_cast<quint64>(bytes.size()) == size;
}

} // namespace

TElfSectionStatus FindElfSection(const QString& path, const QByteArray& name, TElfSection& section) {
    QFile file(path);
    // Existence is checked before opening so that a missing file and an unreadable one get
    // different statuses.
    if (!file.exists())
        return TElfSectionStatus::FileMissing;
    if (!file.open(QIODevice::ReadOnly))
        return TElfSectionStatus::FileUnreadable;

    // 64 bytes cover either header. A 32-bit image as short as 52 bytes still passes the first
    // check.
    const QByteArray header = file.read(Elf64.HeaderSize);
    if (header.size() < Elf32.HeaderSize ||
        !header.startsWith("\x7F"
                           "ELF") ||
        header[5] != ElfLittleEndian)
        return TElfSectionStatus::NotElf;
    const unsigned char elfClass = static_cast<unsigned char>(header[4]);
    if (elfClass != ElfClass32 && elfClass != ElfClass64)
        return TElfSectionStatus::NotElf;
    const TElfLayout& layout = elfClass == ElfClass64 ? Elf64 : Elf32;
    // A 64-bit image shorter than its 64-byte header fails here.
    if (header.size() < layout.HeaderSize)
        return TElfSectionStatus::NotElf;

    const quint64 tableOffset = Number(header, layout.SectionTableOffset, layout.SectionTableOffsetSize);
    const quint64 entrySize = Number(header, layout.SectionEntrySizeField, 2);
    const quint64 count = Number(header, layout.SectionCountField, 2);
    const quint64 nameTableIndex = Number(header, layout.NameTableIndexField, 2);
    // With no section table there is nothing to find, but the file is not damaged.
    if (count == 0)
        return TElfSectionStatus::NoSuchSection;
    QByteArray table;
    // Both factors come from 16-bit fields, so entrySize * count fits in 64 bits. An entry smaller
    // than the class's layout would let the field reads run past it.
    if (entrySize < static_cast<quint64>(layout.SectionEntrySize) || nameTableIndex >= count ||
        !ReadAt(file, tableOffset, entrySize * count, table))
        return TElfSectionStatus::NotElf;

    // Entries are stepped by the declared size. With 64-byte entries, index 3 starts at byte 192.
    const auto entryOffset = [&](quint64 index) { return static_cast<qsizetype>(index * entrySize); };
    const auto offsetOf = [&](quint64 index) {
        return Number(table, entryOffset(index) + layout.SectionOffsetField, layout.SectionAddressSize);
    };
    const auto sizeOf = [&](quint64 index) {
        return Number(table, entryOffset(index) + layout.SectionSizeField, layout.SectionAddressSize);
    };
    QByteArray names;
    // The section-name table's own offset and size are bounds-checked by ReadAt.
    if (!ReadAt(file, offsetOf(nameTableIndex), sizeOf(nameTableIndex), names))
        return TElfSectionStatus::NotElf;

    for (quint64 index = 0; index < count; ++index) {
        const qsizetype entry = entryOffset(index);
        // An entry's first 32-bit word is the name's offset in the name table, and its second is
        // the section type.
        const quint64 nameOffset = Number(table, entry, 4);
        if (nameOffset >= static_cast<quint64>(names.size()) ||
            Number(table, entry + 4, 4) == SectionWithoutBytes)
            continue;
        const qsizetype nameBegin = static_cast<qsizetype>(nameOffset);
        // The name must end with a zero inside the table and match byte for byte, case included.
        const qsizetype nameEnd = names.indexOf('\0', nameBegin);
        if (nameEnd < 0 || names.mid(nameBegin, nameEnd - nameBegin) != name)
            continue;
        const quint64 fileSize = static_cast<quint64>(file.size());
        const quint64 offset = offsetOf(index);
        const quint64 size = sizeOf(index);
        // The first entry with a matching name decides. If it points past the end of the file,
        // that counts as damage rather than absence.
        if (offset > fileSize || size > fileSize - offset)
            return TElfSectionStatus::NotElf;
        section = {static_cast<qint64>(offset), static_cast<qint64>(size)};
        return TElfSectionStatus::Found;
    }
    return TElfSectionStatus::NoSuchSection;
}
