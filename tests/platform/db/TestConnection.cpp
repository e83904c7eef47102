// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqlFixture.h"

#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Table.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every test in this file creates, corrupts, locks or deletes this one relative path, so each test
// starts by writing the file it needs.
const QString DbFile = QStringLiteral("Quimbels.mdb");

// Opens the connection, then a TPeriod table on it, and returns the text of the first
// EDatabaseError thrown by either step. An empty string means both opens succeeded. Opening a
// table as well means a file that connects but cannot be read still reports an error.
QString OpenError() {
    TADOConnection connection;
    connection.SetConnectionString(
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=Quimbels.mdb;Mode=Share Deny None"));
    try {
        connection.Open();
        TADOTable table;
        table.SetConnection(&connection);
        table.SetTableName(QStringLiteral("TPeriod"));
        table.Open();
    } catch (const EDatabaseError& error) {
        return error.Text();
    }
    return {};
}

// ASSERT_TRUE in a void helper only returns from this helper on failure, so the calling test
// carries on. The file is closed when the QFile goes out of scope, before the caller reopens the
// path.
void WriteFile(const QByteArray& bytes) {
    QFile file(DbFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The quoted empty Password="" must parse to an empty QString, not to the two quote characters.
// The lookup of "mode" finding Mode shows parameter names are matched regardless of case.
TEST(Connection, ReadsTheFileNameFromTheConnectionText) {
    TADOConnection connection;
    connection.SetConnectionString(
        QStringLiteral("Provider=X;Password=\"\";Data Source=Quimbels.mdb;Mode=Share Deny None"));
    EXPECT_EQ(connection.DataSource(), QStringLiteral("Quimbels.mdb"));
    EXPECT_EQ(connection.ConnectionParameter(QStringLiteral("Password")), QString());
    EXPECT_EQ(connection.ConnectionParameter(QStringLiteral("mode")), QStringLiteral("Share Deny None"));
}

TEST(Connection, OpensAGoodFileAndNeverCreatesAMissingOne) {
    // The file does not exist yet. The next check shows that the failed open left no file behind.
    EXPECT_TRUE(OpenError().contains(QStringLiteral("introuvable")));
    EXPECT_FALSE(QFile::exists(DbFile));
    CreateQuimbelsDatabase(DbFile);
    EXPECT_EQ(OpenError(), QString());
}

TEST(Connection, RefusesFilesThatAreNotUsableDatabasesWithAClearText) {
    // A 4096-byte block of zeros carrying the signature text at offset 4, which the open must
    // recognise and name as an Access file.
    QByteArray access(4096, '\0');
    access.replace(4, 15, "Standard Jet DB");
    // The SQLite header string with its terminating zero, then 84 bytes of 0x01: the start looks
    // right but the rest is not a database, so the damaged-file text is expected.
    QByteArray sqliteHeaderOnly("SQLite format 3");
    sqliteHeaderOnly.append('\0');
    sqliteHeaderOnly.append(QByteArray(84, '\x01'));
    struct Case {
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        {access, QStringLiteral("Microsoft Access")},
        {QByteArray("Nom;Prénom\nDupont;Jean\n"), QStringLiteral("n'est pas une base de données reconnue")},
        {QByteArray(), QStringLiteral("n'est pas une base de données reconnue")},
        {sqliteHeaderOnly, QStringLiteral("endommagée")},
    };
    // The file is removed after each case so the next WriteFile starts on an empty path. OpenError
    // is called a second time only to print the message when the check fails.
    for (const Case& c : cases) {
        WriteFile(c.bytes);
        EXPECT_TRUE(OpenError().contains(c.expected)) << OpenError().toStdString();
        QFile::remove(DbFile);
    }
}

TEST(Connection, RefusesATruncatedFile) {
    CreateQuimbelsDatabase(DbFile);
    // Inserts 2001 rows, i from 0 to 2000, each with a 200-character note, so the file spans many
    // pages and halving it cuts off real data.
    ExecSql(DbFile,
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                           "INSERT INTO TPeriod (IDPERIODE, NOM, NOTE) SELECT i, 'Client ' || i, "
                           "printf('%.200c', 'x') FROM n"));
    QFile file(DbFile);
    const qint64 size = file.size();
    // Keeps only the first half of the bytes, so the later pages are gone while the start of the
    // file is intact.
    ASSERT_TRUE(file.resize(size / 2));
    const QString error = OpenError();
    EXPECT_TRUE(error.contains(QStringLiteral("endommagée"))) << error.toStdString();
}

TEST(Connection, RefusesAReadOnlyFile) {
    CreateQuimbelsDatabase(DbFile);
    // Permission bits do not stop root from writing, so the read-only text would never appear and
    // the test is skipped.
    if (geteuid() == 0)
        GTEST_SKIP() << "root can write to any file";
    // 0444 clears every write bit, and the open itself must report the file as read-only.
    ASSERT_EQ(chmod(DbFile.toLocal8Bit().constData(), 0444), 0);
    EXPECT_TRUE(OpenError().contains(QStringLiteral("lecture seule")));
}

TEST(Connection, ReportsAFileLockedByAnotherProcess) {
    CreateQuimbelsDatabase(DbFile);
    // Another process holds an exclusive transaction for a while.
    QProcess holder;
    // Runs the sqlite3 shell on the same file. It must be found on PATH, or waitForStarted fails.
    holder.start(QStringLiteral("sqlite3"), {DbFile});
    ASSERT_TRUE(holder.waitForStarted());
    // BEGIN EXCLUSIVE plus an insert takes the write lock. The shell then sleeps six seconds, so
    // the lock is still held when OpenError runs half a second later.
    holder.write("BEGIN EXCLUSIVE; INSERT INTO TRoom VALUES ('x', 'y');\n");
    holder.write(".shell sleep 6\n");
    holder.waitForBytesWritten();
    QThread::msleep(500);
    const QString error = OpenError();
    // The holder is killed before the checks, so its transaction never commits, and the row count
    // below must be zero.
    holder.kill();
    holder.waitForFinished();
    EXPECT_TRUE(error.contains(QStringLiteral("verrouillée"))) << error.toStdString();
    // The other program's unfinished row was never written.
    EXPECT_EQ(QuerySql(DbFile, QStringLiteral("SELECT count(*) FROM TRoom"))[0][0].toInt(), 0);
}

TEST(Connection, KeepsTheFileOpenWhileADataSetUsesIt) {
    CreateQuimbelsDatabase(DbFile);
    TADOConnection connection;
    connection.SetConnectionString(QStringLiteral("Data Source=Quimbels.mdb"));
    TADOTable table;
    table.SetConnection(&connection);
    table.SetTableName(QStringLiteral("TRoom"));
    table.Open();
    // With a data set still open, turning KeepConnection off must not drop the connection.
    connection.SetKeepConnection(false);
    EXPECT_TRUE(connection.Connected());
    connection.SetKeepConnection(true);
    // Closing the last data set while KeepConnection is on leaves the connection open.
    table.Close();
    EXPECT_TRUE(connection.Connected());
    // With no data set open, turning KeepConnection off disconnects at once.
    connection.SetKeepConnection(false);
    EXPECT_FALSE(connection.Connected());
}

namespace {

// Returns an empty array when the file cannot be opened, so a comparison with a missing file fails
// instead of throwing.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stores value big-endian: i = 0 takes bits 31 to 24, so 0x01020304 becomes the bytes 01 02 03 04.
void Put32(QByteArray& bytes, qsizetype offset, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(value >> (24 - 8 * i));
}

// The rollback journal a commit writes before it touches the file: a header, then each page as it
// was with its number and checksum, as SQLite lays them out.
QByteArray RollbackJournal(const QByteArray& original, int pageSize) {
    // The nonce is written into the header at offset 12 and also seeds every page checksum, so
    // both uses must stay the same value.
    constexpr quint32 nonce = 0x5eed1234;
    // Counts whole pages only, so any trailing partial page would not be journalled.
    const int pages = static_cast<int>(original.size() / pageSize);
    // The header is 512 bytes, zero after the fields below. The value 512 written at offset 20
    // matches that length, and offset 16 repeats the page count next to the page size at 24.
    QByteArray journal(512, '\0');
    journal.replace(0, 8, QByteArray::fromHex("d9d505f920a163d7"));
    Put32(journal, 8, static_cast<quint32>(pages));
    Put32(journal, 12, nonce);
    Put32(journal, 16, static_cast<quint32>(pages));
    Put32(journal, 20, 512);
    Put32(journal, 24, static_cast<quint32>(pageSize));
    // Each record's page number starts at 1, so array page 0 is written as page 1.
    for (int page = 0; page < pages; ++page) {
        const QByteArray data = original.mid(qsizetype(page) * pageSize, pageSize);
        QByteArray record(4, '\0');
        Put32(record, 0, static_cast<quint32>(page + 1));
        quint32 checksum = nonce;
        // Adds one byte every 200 bytes, counting back from the end. For 4096 bytes these are
        // offsets 3896, 3696 and so on down to 96, which is 20 bytes; offset 0 is never included.
        for (int i = pageSize - 200; i > 0; i -= 200)
            checksum += static_cast<quint8>(data[i]);
        record += data;
        // Reserves four bytes after the page data, which the next line fills with the checksum at
        // offset 4 + pageSize.
        record += QByteArray(4, '\0');
        Put32(record, 4 + pageSize, checksum);
        journal += record;
    }
    return journal;
}

} // namespace

TEST(Connection, AFileLeftInTheMiddleOfAGrowingCommitOpensOnceSQLiteHasRolledItBack) {
    CreateQuimbelsDatabase(DbFile);
    ExecSql(DbFile, QStringLiteral("INSERT INTO TPeriod (IDPERIODE, NOM) VALUES (1, 'Dupont')"));
    // The file after one committed insert: the rollback must restore exactly these bytes.
    const QByteArray original = FileBytes(DbFile);
    // The commit that was interrupted: it grows the file well beyond its pages.
    ASSERT_TRUE(QFile::copy(DbFile, QStringLiteral("grown.mdb")));
    // Adds 1999 rows, i from 2 to 2000, to the copy, growing it past four times the original as
    // the next assert requires.
    ExecSql(QStringLiteral("grown.mdb"),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                           "INSERT INTO TPeriod (IDPERIODE, NOM, NOTE) SELECT i, 'Client ' || i, "
                           "printf('%.200c', 'x') FROM n"));
    const QByteArray grown = FileBytes(QStringLiteral("grown.mdb"));
    // Must equal the page size of the created file, or neither the half cut nor the journal
    // records would line up with its pages.
    const int pageSize = 4096;
    ASSERT_GT(grown.size(), 4 * original.size());
    // Killed after the new first page, which counts every page, and half the others were written.
    const QByteArray halfWritten = grown.left((grown.size() / pageSize / 2) * pageSize);
    // The same half-written file is tried once with a journal holding the original pages and once
    // without one.
    for (const bool withJournal : {true, false}) {
        QFile file(DbFile);
        // Truncate makes the second pass start from the half-written bytes, not from what the
        // first pass's rollback left.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(halfWritten);
        file.close();
        // The journal sits beside the file, under its name with "-journal" appended.
        if (withJournal) {
            QFile journal(DbFile + QStringLiteral("-journal"));
            ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
            journal.write(RollbackJournal(original, pageSize));
        }
        const QString error = OpenError();
        if (withJournal) {
            EXPECT_EQ(error, QString());
            // A successful open must leave the original bytes and remove the journal.
            EXPECT_EQ(FileBytes(DbFile), original);
            EXPECT_FALSE(QFile::exists(DbFile + QStringLiteral("-journal")));
        } else {
            // Without its journal the same file is cut short for good.
            EXPECT_TRUE(error.contains(QStringLiteral("endommagée"))) << error.toStdString();
        }
    }
}
