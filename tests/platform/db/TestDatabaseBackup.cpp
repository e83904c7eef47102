// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqlFixture.h"

#include "platform/Error.h"
#include "platform/db/DatabaseBackup.h"
#include "platform/os/UnpublishedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A failed open is recorded with EXPECT rather than ASSERT because gtest's fatal ASSERT macros can
// only be used in functions returning void; the test then carries on with whatever handle SQLite
// handed back.
sqlite3* Open(const QString& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    return db;
}

// ASSERT here only returns from this helper, not from the calling test; the failing SQL text is
// streamed into the message so the failure names the statement.
void Exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// Each test starts from source.db in the working folder, and the FolderFiles() checks expect that
// folder to hold only source.db plus whatever the backup leaves there.
class DatabaseBackup : public testing::Test {
protected:
    void SetUp() override {
        Source = Open(QStringLiteral("source.db"));
        // The recursive CTE yields N = 1..2000 with TEXTE 'ligne N', so the table starts with 2000
        // rows whose N sum to 2000 × 2001 / 2 = 2001000.
        Exec(Source, "CREATE TABLE T (N INTEGER, TEXTE TEXT);"
                     "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 2000) "
                     "INSERT INTO T SELECT n, 'ligne ' || n FROM c;");
    }
    void TearDown() override { sqlite3_close_v2(Source); }

    sqlite3* Source = nullptr;
};

} // namespace

// The copy must include edits that the same connection committed while one of its own reads is
// still open.
TEST_F(DatabaseBackup, CopiesWhatTheConnectionCommittedWhileItReadsAndTheShellOpensTheCopy) {
    // A data set in the middle of its rows, then an edit stored right before the copy.
    sqlite3_stmt* reading = nullptr;
    // The statement is stepped once and finalized only after the backup, so the connection has a
    // read in progress across both the edit and the copy.
    ASSERT_EQ(sqlite3_prepare_v2(Source, "SELECT N FROM T", -1, &reading, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);
    // Runs in autocommit on the connection that holds the open read, and must succeed for the test
    // to continue.
    Exec(Source, "UPDATE T SET TEXTE = 'modifiée' WHERE N = 1500; INSERT INTO T VALUES (2001, 'ajoutée');");

    BackupDatabase(Source, QStringLiteral("archive.mdb"));
    sqlite3_finalize(reading);

    // 2000 original rows plus the inserted row 2001 gives a count of 2001, and 2001000 + 2001 =
    // 2003001.
    EXPECT_EQ(Shell(QStringLiteral("archive.mdb"), QStringLiteral("SELECT count(*), sum(N) FROM T")),
              QStringLiteral("2001|2003001"));
    EXPECT_EQ(Shell(QStringLiteral("archive.mdb"),
                    QStringLiteral("SELECT TEXTE FROM T WHERE N IN (1500, 2001) ORDER BY N")),
              QStringLiteral("modifiée\najoutée"));
    // The copy must also pass SQLite's own consistency check when opened through Shell.
    EXPECT_EQ(Shell(QStringLiteral("archive.mdb"), QStringLiteral("PRAGMA integrity_check")),
              QStringLiteral("ok"));
    // Only the copy sits beside the source afterwards, with no journal or working file left over.
    EXPECT_EQ(FolderFiles(), QStringList({"archive.mdb", "source.db"}));
}

// A file already present under the target name must survive untouched, both in content and in the
// folder listing.
TEST_F(DatabaseBackup, NeverReplacesAnExistingFile) {
    QFile existing(QStringLiteral("archive.mdb"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("archive d'hier");
    existing.close();

    // The backup refuses by throwing EDatabaseError rather than by writing over the file.
    EXPECT_THROW(BackupDatabase(Source, QStringLiteral("archive.mdb")), EDatabaseError);

    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("archive d'hier"));
    EXPECT_EQ(FolderFiles(), QStringList({"archive.mdb", "source.db"}));
}

TEST_F(DatabaseBackup, AFailedCopyLeavesNoFileBehind) {
    // Another program holding the file for writing keeps the copy from reading it.
    sqlite3* other = Open(QStringLiteral("source.db"));
    // The second connection's exclusive transaction holds a write lock, so Source cannot read the
    // file and the copy must fail.
    Exec(other, "BEGIN EXCLUSIVE; UPDATE T SET N = N;");
    EXPECT_THROW(BackupDatabase(Source, QStringLiteral("archive.mdb")), EDatabaseError);
    // Rolled back and closed before the folder check so TearDown and later statements see the
    // source unlocked.
    Exec(other, "ROLLBACK;");
    sqlite3_close_v2(other);
    // The failed copy leaves no partial archive.mdb behind.
    EXPECT_EQ(FolderFiles(), QStringList({"source.db"}));

    // A target inside a folder that does not exist also throws, and the backup must not create
    // that folder.
    EXPECT_THROW(BackupDatabase(Source, QStringLiteral("missing/archive.mdb")), EDatabaseError);
    EXPECT_FALSE(QDir(QStringLiteral("missing")).exists());
}

// SIGKILL skips every destructor and cleanup handler, so the only thing that can keep a
// half-written copy out of the folder is how the backup writes it.
TEST_F(DatabaseBackup, ACopyKilledHalfwayLeavesNothingInTheTargetFolder) {
    // Large enough for several steps.
    Exec(Source, "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 3000) "
                 "INSERT INTO T SELECT n, printf('%.2000c', 'x') FROM c;");
    // A separate folder keeps source.db out of the listing, so the check after each kill expects
    // it to be empty.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("archives")));
    // Killing at the first, second and third progress call covers a copy stopped before, during
    // and later in the transfer.
    for (const int killedAtStep : {1, 2, 3}) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        // Child branch. _exit is reached only if the callback never fires killedAtStep times, and
        // the parent's WIFSIGNALED check then fails.
        if (child == 0) {
            int steps = 0;
            BackupDatabase(Source, QStringLiteral("archives/archive.mdb"), [&](int, int) {
                if (++steps == killedAtStep)
                    ::kill(::getpid(), SIGKILL);
                return true;
            });
            ::_exit(0);
        }
        int status = 0;
        // The parent waits for this child before the next fork, so each round inspects the folder
        // only after its own child is gone.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << killedAtStep;
        EXPECT_EQ(FolderFiles(QStringLiteral("archives")), QStringList()) << killedAtStep;
    }
}

// The callback receives pages done and total and returns whether to go on; returning false makes
// BackupDatabase return false.
TEST_F(DatabaseBackup, TheProgressCountsThePagesAndCanStopTheCopyLeavingNoFile) {
    Exec(Source, "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 3000) "
                 "INSERT INTO T SELECT n, printf('%.2000c', 'x') FROM c;");
    QList<std::pair<int, int>> reported;
    EXPECT_FALSE(BackupDatabase(Source, QStringLiteral("archive.mdb"), [&](int done, int total) {
        reported.append({done, total});
        // reported.size() is 1 on the first call, giving true, and 2 on the second, giving false,
        // so the copy stops after exactly two reports.
        return reported.size() < 2;
    }));
    EXPECT_EQ(FolderFiles(), QStringList({"source.db"}));
    ASSERT_EQ(reported.size(), 2);
    // The done count must grow between reports.
    EXPECT_LT(reported[0].first, reported[1].first);

    reported.clear();
    EXPECT_TRUE(BackupDatabase(Source, QStringLiteral("archive.mdb"), [&](int done, int total) {
        reported.append({done, total});
        return true;
    }));
    // A full copy of this table reports at least three times.
    ASSERT_GE(reported.size(), 3);
    // The last report has every page done.
    EXPECT_EQ(reported.last().first, reported.last().second);
    // File size equals the reported page total times 4096, the page size this test expects of the
    // source.
    EXPECT_EQ(QFileInfo(QStringLiteral("archive.mdb")).size(), qint64(reported.last().second) * 4096);
    // 2000 rows from SetUp plus 3000 added here gives 5000.
    EXPECT_EQ(Shell(QStringLiteral("archive.mdb"), QStringLiteral("SELECT count(*) FROM T")),
              QStringLiteral("5000"));
}

// While a HiddenName file is open it shows in the listing as a second entry; destroying it without
// Publish removes it, and Publish returns 0 or an errno value.
TEST_F(DatabaseBackup, WithoutUnnamedFilesAHiddenNameIsUsedAndNeverLeftBehind) {
    {
        TUnpublishedFile written(QStringLiteral("archive.mdb"), TUnpublishedFile::TNaming::HiddenName);
        EXPECT_EQ(written.Naming(), TUnpublishedFile::TNaming::HiddenName);
        written.Write("contenu", 7);
        // source.db plus the hidden working file.
        EXPECT_EQ(FolderFiles().size(), 2);
    }
    EXPECT_EQ(FolderFiles(), QStringList({"source.db"}));
    {
        TUnpublishedFile written(QStringLiteral("source.db"), TUnpublishedFile::TNaming::HiddenName);
        written.Write("contenu", 7);
        // Publishing onto an existing name returns EEXIST instead of replacing source.db, and
        // leaving the scope still removes the hidden file.
        EXPECT_EQ(written.Publish(), EEXIST);
    }
    EXPECT_EQ(FolderFiles(), QStringList({"source.db"}));
    {
        TUnpublishedFile written(QStringLiteral("archive.mdb"), TUnpublishedFile::TNaming::HiddenName);
        written.Write("contenu", 7);
        // A free name publishes with 0, and the file then holds exactly the 7 bytes written.
        EXPECT_EQ(written.Publish(), 0);
    }
    EXPECT_EQ(FolderFiles(), QStringList({"archive.mdb", "source.db"}));
    QFile archive(QStringLiteral("archive.mdb"));
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    EXPECT_EQ(archive.readAll(), QByteArray("contenu"));
    // Where unnamed files exist, nothing shows in the folder before the name is given.
    TUnpublishedFile unnamed(QStringLiteral("autre.mdb"));
    // The default naming is Anonymous on the platform running this test, and nothing appears in
    // the folder before Publish.
    EXPECT_EQ(unnamed.Naming(), TUnpublishedFile::TNaming::Anonymous);
    EXPECT_EQ(FolderFiles(), QStringList({"archive.mdb", "source.db"}));
}
