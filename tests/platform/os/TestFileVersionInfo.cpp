// SPDX-License-Identifier: GPL-3.0-or-later
#include "VersionRecordImage.h"

#include "platform/os/FileVersionInfo.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

const QByteArray Fixed = FixedRecord(0x00010002, 0x00030004);

// A root holding the fixed record, a StringFileInfo node with one table keyed 040C04E4 that holds
// two strings, and a translation list of two pairs. The tests below cut and patch this layout.
QByteArray SampleRecord() {
    return VersionRecord(
        Fixed, {RecordNode(QStringLiteral("StringFileInfo"), 1, {}, 0,
                           {RecordStringTable(
                               QStringLiteral("040C04E4"),
                               {RecordString(QStringLiteral("FileVersion"), QStringLiteral("1.2.3.4")),
                                RecordString(QStringLiteral("Comments"), QStringLiteral("Gîte"))})}),
                RecordTranslations({{0x040C, 0x04E4}, {0x0409, 0x04B0}})});
}

// Decodes little-endian UTF-16 units two bytes at a time and keeps the terminating zero unit; an
// odd trailing byte is dropped.
QString Text(QByteArrayView value) {
    QString text;
    for (qsizetype at = 0; at + 1 < value.size(); at += 2)
        text.append(QChar(qFromLittleEndian<quint16>(value.data() + at)));
    return text;
}

// The value at a path, or the last error as "error N".
QString Query(const QByteArray& record, const QString& path) {
    QByteArrayView value;
    // On failure the error number comes back as text, so each test compares a single string
    // whether a value or an error came back.
    if (!QueryVersionValue(record, path, value))
        return QStringLiteral("error %1").arg(VersionInfoLastError());
    // A successful query must also leave the last error cleared.
    EXPECT_EQ(VersionInfoLastError(), VersionError::None);
    return Text(value);
}

} // namespace

TEST(FileVersionInfo, GivesTheSizeAndBytesOfAnImagesRecord) {
    const QByteArray record = SampleRecord();
    WriteBytes(QStringLiteral("image"), ElfImage({{".text", "code"}, {".quimbels_version", record}}));
    // The size reported is the byte length of the record, and reading that many bytes gives the
    // record back unchanged.
    const quint32 size = FileVersionInfoSize(QStringLiteral("image"));
    ASSERT_EQ(size, static_cast<quint32>(record.size()));
    QByteArray copy(size, '\0');
    ASSERT_TRUE(ReadFileVersionInfo(QStringLiteral("image"), size, copy.data()));
    EXPECT_EQ(copy, record);
    EXPECT_EQ(VersionInfoLastError(), VersionError::None);
}

TEST(FileVersionInfo, AFileWithoutARecordHasSizeZeroAndTheReasonInTheLastError) {
    WriteBytes(QStringLiteral("text"), "plain text, no executable image at all, just words and more words.");
    WriteBytes(QStringLiteral("bare"), ElfImage({{".text", "code"}}));
    // A section that is present but empty counts as no record, with the same error as a missing
    // section.
    WriteBytes(QStringLiteral("empty"), ElfImage({{".quimbels_version", {}}}));
    const struct {
        const char* File;
        quint32 Error;
    } cases[] = {
        {"missing", VersionError::FileNotFound},
        {"text", VersionError::ResourceDataNotFound},
        {"bare", VersionError::ResourceTypeNotFound},
        {"empty", VersionError::ResourceTypeNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileVersionInfoSize(QString::fromLatin1(c.File)), 0u) << c.File;
        EXPECT_EQ(VersionInfoLastError(), c.Error) << c.File;
        char byte = 0;
        // Reading fails for each file too and leaves the same error as the size query.
        EXPECT_FALSE(ReadFileVersionInfo(QString::fromLatin1(c.File), 1, &byte)) << c.File;
        EXPECT_EQ(VersionInfoLastError(), c.Error) << c.File;
    }
}

TEST(FileVersionInfo, FindsValuesByPathWithoutRegardToCase) {
    const QByteArray record = SampleRecord();
    QByteArrayView root;
    // A path made of a single backslash names the root, whose value is the fixed record.
    ASSERT_TRUE(QueryVersionValue(record, QStringLiteral("\\"), root));
    EXPECT_EQ(root.toByteArray(), Fixed);

    QByteArrayView translations;
    ASSERT_TRUE(QueryVersionValue(record, QStringLiteral("\\VarFileInfo\\Translation"), translations));
    // Each 16-bit number is stored low byte first: 0x040C, 0x04E4, 0x0409, 0x04B0.
    EXPECT_EQ(translations.toByteArray(), QByteArray("\x0C\x04\xE4\x04\x09\x04\xB0\x04", 8));

    EXPECT_EQ(Query(record, QStringLiteral("\\StringFileInfo\\040C04E4\\FileVersion")),
              QStringLiteral("1.2.3.4") + QChar(0));
    // Every segment of the path is matched without regard to case, whether it names a key or a
    // table.
    EXPECT_EQ(Query(record, QStringLiteral("\\stringfileinfo\\040c04e4\\COMMENTS")),
              QStringLiteral("Gîte") + QChar(0));
    // A missing string and a missing table give the same error number.
    EXPECT_EQ(Query(record, QStringLiteral("\\StringFileInfo\\040C04E4\\ProductName")),
              QStringLiteral("error 1814"));
    EXPECT_EQ(Query(record, QStringLiteral("\\StringFileInfo\\040904B0\\FileVersion")),
              QStringLiteral("error 1814"));
}

TEST(FileVersionInfo, ATextLengthCountedInBytesStopsAtTheEndOfItsNode) {
    // Some resource compilers write a text's byte count where its character count belongs.
    QByteArray version = RecordString(QStringLiteral("FileVersion"), QStringLiteral("5.6"));
    // Byte 2 is the value length. 8 is the byte count of "5.6" with its zero in UTF-16, twice its
    // four units, so the value must be clipped at the end of its node.
    version[2] = 8;
    const QByteArray record =
        VersionRecord(Fixed, {RecordNode(QStringLiteral("StringFileInfo"), 1, {}, 0,
                                         {RecordStringTable(QStringLiteral("040C04E4"),
                                                            {version, RecordString(QStringLiteral("Comments"),
                                                                                   QStringLiteral("x"))})})});
    EXPECT_EQ(Query(record, QStringLiteral("\\StringFileInfo\\040C04E4\\FileVersion")),
              QStringLiteral("5.6") + QChar(0));
    // The next string must still be found, so the clipped length does not shift where the
    // following sibling starts.
    EXPECT_EQ(Query(record, QStringLiteral("\\StringFileInfo\\040C04E4\\Comments")),
              QStringLiteral("x") + QChar(0));
}

TEST(FileVersionInfo, ADamagedRecordGivesNoValueAndNeverAReadPastItsEnd) {
    const QByteArray record = SampleRecord();
    QByteArray wrongRoot = record;
    // Byte 6 is the low byte of the root key's first character, right after the three 16-bit
    // header words.
    wrongRoot[6] = 'X';
    QByteArray childTooLong = record;
    // The first child, "StringFileInfo", right after the 40-byte root header and the 52-byte fixed record.
    childTooLong[92] = '\xFF';
    // The child's length becomes 0x0FFF, 4095 bytes, far more than the whole record holds.
    childTooLong[93] = '\x0F';
    QByteArray childTooShort = record;
    childTooShort[92] = '\x04';
    // A length of 4 cannot hold even the three header words, let alone a key.
    childTooShort[93] = '\x00';
    const QByteArray keyWithoutEnd =
        VersionRecord(Fixed, {RecordNode(QStringLiteral("StringFileInfo"), 1, {}, 0, {}, 12)});
    const QByteArray fixedPastItsNode = RecordNode(QStringLiteral("VS_VERSION_INFO"), 0, Fixed, 200);

    const struct {
        const char* Case;
        QByteArray Record;
        const char* Path;
    } cases[] = {
        {"truncated", record.left(record.size() / 2), "\\"},
        {"truncated to a header", record.left(4), "\\"},
        {"another root key", wrongRoot, "\\"},
        {"a child longer than its parent", childTooLong, "\\StringFileInfo\\040C04E4\\FileVersion"},
        {"a child shorter than a header", childTooShort, "\\VarFileInfo\\Translation"},
        {"a key without its zero", keyWithoutEnd, "\\StringFileInfo\\040C04E4"},
        {"a binary value past its node", fixedPastItsNode, "\\"},
    };
    // Every damaged layout gives the same error number and never a value taken from bytes past the
    // record's end.
    for (const auto& c : cases)
        EXPECT_EQ(Query(c.Record, QString::fromLatin1(c.Path)), QStringLiteral("error 13")) << c.Case;
}

TEST(FileVersionInfo, ZeroWordsAfterTheLastChildArePadding) {
    const QByteArray strings =
        RecordNode(QStringLiteral("StringFileInfo"), 1, {}, 0,
                   {RecordStringTable(QStringLiteral("040C04E4"), {}), QByteArray(8, '\0')});
    const QByteArray record = VersionRecord(Fixed, {strings});
    // The padding is not read as a damaged child: a missing name gives the not-found number, not
    // the damage one.
    EXPECT_EQ(Query(record, QStringLiteral("\\StringFileInfo\\Other")), QStringLiteral("error 1814"));
    // The table exists but has no value of its own, so an empty text comes back.
    EXPECT_EQ(Query(record, QStringLiteral("\\StringFileInfo\\040C04E4")), QString());
}
