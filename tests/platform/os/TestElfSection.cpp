// SPDX-License-Identifier: GPL-3.0-or-later
#include "VersionRecordImage.h"

#include "platform/os/ElfSection.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QByteArray Payload = QByteArrayLiteral("version record bytes");

// Gives the section's bytes as read from the file, or an empty array if the file cannot be opened
// or the offset cannot be reached.
QByteArray ReadSection(const QString& path, const TElfSection& section) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(section.Offset))
        return {};
    return file.read(section.Size);
}

// Each call first writes the image to the file "image", replacing whatever the previous call
// wrote.
TElfSectionStatus Find(const QByteArray& image, const QByteArray& name = ".quimbels_version") {
    WriteBytes(QStringLiteral("image"), image);
    TElfSection section;
    return FindElfSection(QStringLiteral("image"), name, section);
}

// The image with the given number of bytes cut off its end.
QByteArray Cut(const QByteArray& image, int bytes) {
    return image.left(image.size() - bytes);
}

} // namespace

TEST(ElfSection, FindsANamedSectionInBothImageClasses) {
    // Both image classes are built with the same three sections, and the offset and size found
    // must pick out the payload exactly.
    for (const bool elf64 : {true, false}) {
        SCOPED_TRACE(elf64 ? "64-bit" : "32-bit");
        WriteBytes(QStringLiteral("image"),
                   ElfImage({{".text", "code"}, {".quimbels_version", Payload}, {".data", "data"}}, elf64));
        TElfSection section;
        ASSERT_EQ(FindElfSection(QStringLiteral("image"), ".quimbels_version", section),
                  TElfSectionStatus::Found);
        EXPECT_EQ(section.Size, Payload.size());
        EXPECT_EQ(ReadSection(QStringLiteral("image"), section), Payload);
    }
}

TEST(ElfSection, FindsTheCodeOfARealExecutable) {
    TElfSection section;
    ASSERT_EQ(FindElfSection(QCoreApplication::applicationFilePath(), ".text", section),
              TElfSectionStatus::Found);
    // The running test binary is the image here, so this check does not depend on how ElfImage
    // lays out a file.
    EXPECT_GT(section.Size, 0);
}

TEST(ElfSection, TellsWhyASectionIsNotThere) {
    const QByteArray good = ElfImage({{".quimbels_version", Payload}});
    QByteArray bigEndian = good;
    // In the ELF identification, byte 5 is the data encoding, set here to big-endian, and byte 4
    // is the class, set to a value that is neither 32- nor 64-bit.
    bigEndian[5] = '\x02';
    QByteArray unknownClass = good;
    unknownClass[4] = '\x03';
    QByteArray sectionPastTheEnd = ElfImage({{".quimbels_version", Payload}});
    // The section table comes last: pointing the section's offset past the end of the file.
    const qsizetype entry = sectionPastTheEnd.size() - 2 * 64;
    sectionPastTheEnd.replace(entry + 24, 8, QByteArray("\xFF\xFF\xFF\x00\x00\x00\x00\x00", 8));
    QByteArray noSectionTable = good;
    // 0x3C is where the ELF64 header keeps its section count. Zero sections means no table, which
    // is reported as a missing section, not as a bad file.
    noSectionTable.replace(0x3C, 2, QByteArray(2, '\0'));

    const struct {
        const char* Case;
        QByteArray Image;
        TElfSectionStatus Expected;
    } cases[] = {
        {"a text file", "just some text, long enough to hold an ELF header if it were one............",
         TElfSectionStatus::NotElf},
        {"a header cut short", good.left(40), TElfSectionStatus::NotElf},
        {"a big-endian image", bigEndian, TElfSectionStatus::NotElf},
        {"an unknown class", unknownClass, TElfSectionStatus::NotElf},
        {"a section table cut short", Cut(good, 10), TElfSectionStatus::NotElf},
        {"a section running past the end", sectionPastTheEnd, TElfSectionStatus::NotElf},
        {"no section table", noSectionTable, TElfSectionStatus::NoSuchSection},
        {"other sections only", ElfImage({{".text", "code"}, {".quimbels_versionX", Payload}}),
         TElfSectionStatus::NoSuchSection},
        {"the name on uninitialised data", ElfImage({{"!.quimbels_version", Payload}}),
         TElfSectionStatus::NoSuchSection},
    };
    // Damage to the header, or a table or section running past the end, counts as not ELF. A sound
    // image without the section counts as no such section, and a longer name that merely starts
    // with the wanted one does not match.
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.Image), c.Expected) << c.Case;

    TElfSection section;
    // A path with no file at all is told apart from a file that is not ELF.
    EXPECT_EQ(FindElfSection(QStringLiteral("missing"), ".quimbels_version", section),
              TElfSectionStatus::FileMissing);
}
