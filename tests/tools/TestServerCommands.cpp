// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandOutput.h"
#include "ServerFixture.h"
#include "SqlFixture.h"

#include "data/ServerSchema.h"
#include "platform/os/Clock.h"
#include "tools/AdminCommand.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TCommandOutput Admin(const QStringList& arguments) {
    return Capture([&](QTextStream& out, QTextStream& err) { return RunAdminCommand(arguments, out, err); });
}

// Builds on ServerTest: if that setup skipped or failed, it stops at once. Otherwise it fixes the
// clock and writes Quimbels.conn holding the server's connection text followed by a newline.
class ServerCommandsTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::SetFixed(QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
        QFile conn(QStringLiteral("Quimbels.conn"));
        ASSERT_TRUE(conn.open(QIODevice::WriteOnly));
        conn.write(ConnectionText().toUtf8() + '\n');
    }

    // Returns a table's row count in the server database as text. The table name is double-quoted
    // as an identifier.
    QString Count(const char* table) {
        return Query(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QLatin1String(table)))[0][0]
            .toString();
    }
};

} // namespace

// create --server makes the schema once. Repeating it, with or without --demo, fails because the
// database already has tables and leaves TPeriod empty, and giving a file name as well as --server
// is a usage error.
TEST_F(ServerCommandsTest, CreateServerMakesTheSchemaOnceAndNeverTwice) {
    TCommandOutput output = Admin({QStringLiteral("create"), QStringLiteral("--server")});
    EXPECT_EQ(output.ExitCode, AdminDone) << output.Err.toStdString();
    EXPECT_TRUE(output.Out.startsWith(
        QStringLiteral("Schéma de Quimbels créé dans la base « %1 sur ").arg(Database->Name())))
        << output.Out.toStdString();
    EXPECT_EQ(Count("TPeriod"), QStringLiteral("0"));
    for (const QStringList& again :
         {QStringList{QStringLiteral("create"), QStringLiteral("--server")},
          QStringList{QStringLiteral("create"), QStringLiteral("--server"), QStringLiteral("--demo")}}) {
        output = Admin(again);
        EXPECT_EQ(output.ExitCode, AdminFailed);
        EXPECT_TRUE(output.Err.contains(QStringLiteral("contient déjà des tables")))
            << output.Err.toStdString();
    }
    EXPECT_EQ(Count("TPeriod"), QStringLiteral("0"));
    output = Admin({QStringLiteral("create"), QStringLiteral("--server"), QStringLiteral("autre.mdb")});
    EXPECT_EQ(output.ExitCode, AdminUsageError);
}

// Demo data is made both on the server and in demo.mdb under the same fixed clock. The period
// counts must agree, and the create report must state that count.
TEST_F(ServerCommandsTest, TheDemonstrationGoesToTheServerAndCopiesGoBothWaysWithTheirCounts) {
    TCommandOutput output =
        Admin({QStringLiteral("create"), QStringLiteral("--server"), QStringLiteral("--demo")});
    ASSERT_EQ(output.ExitCode, AdminDone) << output.Err.toStdString();
    ASSERT_EQ(
        Admin({QStringLiteral("create"), QStringLiteral("--demo"), QStringLiteral("demo.mdb")}).ExitCode,
        AdminDone);
    const QString periods =
        QuerySql(QStringLiteral("demo.mdb"), QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0].toString();
    EXPECT_EQ(Count("TPeriod"), periods);
    EXPECT_TRUE(output.Out.contains(QStringLiteral("%1 périodes de démonstration").arg(periods)))
        << output.Out.toStdString();

    // Server to a new file, then that file to an empty server database, then back again.
    output = Admin({QStringLiteral("copy"), QStringLiteral("Quimbels.conn"), QStringLiteral("copie.mdb")});
    ASSERT_EQ(output.ExitCode, AdminDone) << output.Err.toStdString();
    // Counts are read from demo.mdb; the row comparison below shows that the server content
    // matches that file.
    const auto fileCount = [](const char* table) {
        return QuerySql(QStringLiteral("demo.mdb"),
                        QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))[0][0]
            .toString();
    };
    EXPECT_EQ(output.Out, QStringLiteral("Copie terminée : %1 clients, %2 chambres et %3 périodes.\n")
                              .arg(fileCount("TClient"), fileCount("TRoom"), periods));
    // Tables are compared row by row in rowid order.
    const QString rows = QStringLiteral("SELECT * FROM TPeriod ORDER BY rowid");
    EXPECT_EQ(QuerySql(QStringLiteral("copie.mdb"), rows), QuerySql(QStringLiteral("demo.mdb"), rows));

    // A second, separate server database is reached through its own connection file, autre.conn.
    TTestServerDatabase other;
    QFile conn(QStringLiteral("autre.conn"));
    ASSERT_TRUE(conn.open(QIODevice::WriteOnly));
    conn.write(other.ConnectionText().toUtf8());
    conn.close();
    output = Admin({QStringLiteral("copy"), QStringLiteral("copie.mdb"), QStringLiteral("autre.conn")});
    ASSERT_EQ(output.ExitCode, AdminDone) << output.Err.toStdString();
    CreateQuimbelsDatabase(QStringLiteral("retour.mdb")); // an existing empty database is a fine target
    output = Admin({QStringLiteral("copy"), QStringLiteral("autre.conn"), QStringLiteral("retour.mdb")});
    ASSERT_EQ(output.ExitCode, AdminDone) << output.Err.toStdString();
    // After the round trip from file to server and back, retour.mdb must hold exactly the periods
    // of demo.mdb.
    EXPECT_EQ(QuerySql(QStringLiteral("retour.mdb"), rows), QuerySql(QStringLiteral("demo.mdb"), rows));
}

TEST_F(ServerCommandsTest, ACopyNeverWritesIntoATargetThatHoldsRows) {
    ASSERT_EQ(
        Admin({QStringLiteral("create"), QStringLiteral("--server"), QStringLiteral("--demo")}).ExitCode,
        AdminDone);
    ASSERT_EQ(
        Admin({QStringLiteral("create"), QStringLiteral("--demo"), QStringLiteral("demo.mdb")}).ExitCode,
        AdminDone);
    const QString before = Count("TPeriod");
    // Snapshot of the file's bytes, or an empty array if it cannot be opened, used to prove that
    // the file was not touched.
    const QByteArray fileBefore = [] {
        QFile file(QStringLiteral("demo.mdb"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // A copy is refused in both directions, because each target already holds rows. The server's
    // period count and the file's bytes are then checked unchanged.
    for (const QStringList& copy :
         {QStringList{QStringLiteral("copy"), QStringLiteral("demo.mdb"), QStringLiteral("Quimbels.conn")},
          QStringList{QStringLiteral("copy"), QStringLiteral("Quimbels.conn"), QStringLiteral("demo.mdb")}}) {
        const TCommandOutput output = Admin(copy);
        EXPECT_EQ(output.ExitCode, AdminFailed);
        EXPECT_TRUE(output.Err.contains(QStringLiteral("contient déjà des lignes")))
            << output.Err.toStdString();
    }
    EXPECT_EQ(Count("TPeriod"), before);
    QFile file(QStringLiteral("demo.mdb"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), fileBefore);
}

TEST(ServerCommands, CopyUsageNamesOneFileAndOneServer) {
    const QStringList cases[] = {
        {QStringLiteral("copy"), QStringLiteral("a.mdb")},
        {QStringLiteral("copy"), QStringLiteral("a.mdb"), QStringLiteral("b.mdb")},
        {QStringLiteral("copy"), QStringLiteral("a.conn"), QStringLiteral("b.conn")},
    };
    // A copy needs exactly one file and one connection file. One argument, two database files or
    // two connection files are usage errors, while a source file that does not exist is a plain
    // failure.
    for (const QStringList& arguments : cases) {
        const TCommandOutput output = Admin(arguments);
        EXPECT_EQ(output.ExitCode, AdminUsageError) << arguments.join(' ').toStdString();
    }
    const TCommandOutput missing =
        Admin({QStringLiteral("copy"), QStringLiteral("absent.mdb"), QStringLiteral("Quimbels.conn")});
    EXPECT_EQ(missing.ExitCode, AdminFailed);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("introuvable"))) << missing.Err.toStdString();
}

TEST_F(ServerCommandsTest, SqlReadsTheServerThatQuimbelsConnNames) {
    ASSERT_EQ(Admin({QStringLiteral("create"), QStringLiteral("--server")}).ExitCode, AdminDone);
    // The row is inserted directly on the server with TARIF 805.5. It must print as 805,50 €, and
    // the NULL deposit and note must print as empty fields.
    Exec(QStringLiteral(
        "INSERT INTO \"TPeriod\" (\"IDPERIODE\", \"NOM\", \"CHAMBRE\", \"DATEDEBUT\", \"DATEFIN\", "
        "\"TARIF\") VALUES (3, 'Dupré', '12', '2024-07-01', '2024-07-10', 805.5)"));
    // No room number is LIKE 'x%', so the row can only match on the double-quoted "dupré". It
    // matches the stored Dupré, so the double-quoted text is taken as a string and compared
    // regardless of case.
    const TCommandOutput output =
        Admin({QStringLiteral("sql"), QStringLiteral("SELECT * FROM TPeriod WHERE CHAMBRE "
                                                     "LIKE 'x%' OR NOM = \"dupré\"")});
    EXPECT_EQ(output.ExitCode, AdminDone) << output.Err.toStdString();
    EXPECT_EQ(output.Out,
              QStringLiteral("IDPERIODE\tNOM\tCHAMBRE\tDATEDEBUT\tDATEFIN\tACCOMPTE\tTARIF\tNOTE\n"
                             "3\tDupré\t12\t01/07/2024\t10/07/2024\t\t805,50 €\t\n"));
}
