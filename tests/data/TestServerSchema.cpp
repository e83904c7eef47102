// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerFixture.h"

#include "data/ServerSchema.h"
#include "platform/db/PgConnection.h"
#include "platform/db/PgNotificationListener.h"
#include "platform/db/PgStatement.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <thread>

namespace {

class ServerSchemaTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // Returns early when the base setup skipped the test or failed fatally, so
        // CreateServerSchema runs only after the base setup completed.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreateServerSchema(*Checker);
    }

    // Builds an INSERT with a fixed client, a deposit of 0 and a rate of 100. Room and dates are
    // spliced in unescaped, so they must not contain a single quote. For example, (0, "12",
    // "2024-07-01", "2024-07-10") gives VALUES (0, 'Martin', '12', '2024-07-01', '2024-07-10', 0,
    // 100). The three-argument arg() replaces %2 to %4 in a single pass, so a '%' inside a room
    // name is not substituted again.
    static QString InsertPeriod(int id, const QString& room, const QString& from, const QString& to) {
        return QStringLiteral(
                   "INSERT INTO \"TPeriod\" (\"IDPERIODE\", \"NOM\", \"CHAMBRE\", \"DATEDEBUT\", "
                   "\"DATEFIN\", \"ACCOMPTE\", \"TARIF\") VALUES (%1, 'Martin', '%2', '%3', '%4', 0, 100)")
            .arg(id)
            .arg(room, from, to);
    }

    // The failure by which the server refused a statement, or nothing when it took it.
    std::optional<EEngineError> Refusal(TPgConnection& connection, const QString& sql) {
        // Only EEngineError is turned into a result. Any other exception propagates and fails the
        // test.
        try {
            connection.Execute(sql);
        } catch (const EEngineError& error) {
            return error;
        }
        return std::nullopt;
    }
};

} // namespace

TEST_F(ServerSchemaTest, TheTablesReadAsTheProgramsFieldsWithAHiddenRowKey) {
    struct Column {
        const char* name;
        TFieldType type;
        int size;
    };
    const Column periods[] = {{"IDPERIODE", TFieldType::Integer, 0}, {"NOM", TFieldType::String, 50},
                              {"CHAMBRE", TFieldType::String, 50},   {"DATEDEBUT", TFieldType::DateTime, 0},
                              {"DATEFIN", TFieldType::DateTime, 0},  {"ACCOMPTE", TFieldType::Currency, 0},
                              {"TARIF", TFieldType::Currency, 0},    {"NOTE", TFieldType::String, 255},
                              {"rowid", TFieldType::Integer, 0}};
    // Column types are read as the program's field types. rowid comes last and reads as Integer
    // with size 0, even though the catalog declares it bigint, as the checks below show.
    TPgStatement select(*Checker, QStringLiteral("SELECT * FROM \"TPeriod\""));
    // Nine columns are the eight program columns plus rowid. The assertion keeps the loop from
    // reading past the periods array.
    ASSERT_EQ(select.ColumnCount(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(select.ColumnName(i), QString::fromLatin1(periods[i].name));
        EXPECT_EQ(select.ColumnType(i).Type, periods[i].type) << periods[i].name;
        EXPECT_EQ(select.ColumnType(i).Size, periods[i].size) << periods[i].name;
    }
    // Joins "name type(length)" for every column in ordinal order. When character_maximum_length
    // is NULL, '(' || NULL is NULL and coalesce drops the suffix, so NOTE text reads "NOTE text".
    const auto columns = [this](const char* table) {
        return Query(QStringLiteral(
                         "SELECT string_agg(column_name || ' ' || data_type || coalesce('(' || "
                         "character_maximum_length || ')', ''), ', ' ORDER BY ordinal_position) FROM "
                         "information_schema.columns WHERE table_name = '%1'")
                         .arg(QLatin1String(table)))[0][0]
            .toString();
    };
    // TClient's NOTE is unbounded text, unlike TPeriod's NOTE, which reads back above as String
    // 255.
    EXPECT_EQ(columns("TClient"),
              QStringLiteral("NOM character varying(50), PRENOM character varying(50), TELEPHONE "
                             "character varying(30), ADRESSE character varying(255), CP character "
                             "varying(10), VILLE character varying(50), NOTE text, rowid bigint"));
    EXPECT_EQ(
        columns("TRoom"),
        QStringLiteral("CHAMBRE character varying(50), DESIGNATION character varying(255), rowid bigint"));
    // Rows written without the key get the next one, in the order they came.
    Exec(QStringLiteral("INSERT INTO \"TRoom\" (\"CHAMBRE\") VALUES ('12'), ('13')"));
    // "12,13" comes out only if rowid increases in the order the two rows were inserted.
    EXPECT_EQ(
        Query(QStringLiteral("SELECT string_agg(\"CHAMBRE\", ',' ORDER BY rowid) FROM \"TRoom\""))[0][0],
        QVariant(QStringLiteral("12,13")));
}

TEST_F(ServerSchemaTest, ADatabaseThatHoldsTablesIsRefusedAndLeftAsItWas) {
    // The fixture's database already holds the schema from SetUp, so a second creation there is
    // refused.
    EXPECT_THROW(CreateServerSchema(*Checker), EDatabaseError);
    // A separate database holding one unrelated table, to show that any existing table blocks
    // creation.
    auto other = std::make_unique<TTestServerDatabase>();
    TPgConnection connection;
    connection.Open(other->ConnectionText());
    connection.Execute(QStringLiteral("CREATE TABLE mine (x integer)"));
    // A try block rather than EXPECT_THROW, so that the message text can be checked as well.
    try {
        CreateServerSchema(connection);
        ADD_FAILURE() << "schema created beside another table";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.Text().contains(QStringLiteral("contient déjà des tables")))
            << error.Text().toStdString();
    }
    // Lists the ordinary tables (relkind 'r') in public. Finding only "mine" shows the refused
    // creation left nothing behind.
    TPgStatement tables(connection,
                        QStringLiteral("SELECT string_agg(relname::text, ',') FROM pg_class WHERE "
                                       "relkind = 'r' AND relnamespace = 'public'::regnamespace"));
    tables.Step();
    EXPECT_EQ(tables.ColumnStored(0), QVariant(QStringLiteral("mine")));
    // The failed creation must also leave no transaction open on the caller's connection.
    EXPECT_FALSE(connection.InTransaction());
    connection.Close();
}

TEST_F(ServerSchemaTest, TheServerRefusesTwoPeriodsOfARoomThatShareADay) {
    // Room 12 is taken from 1 to 10 July. The other two rooms share those dates, which shows that
    // the check applies only within one room.
    Exec(InsertPeriod(0, QStringLiteral("12"), QStringLiteral("2024-07-01"), QStringLiteral("2024-07-10")));
    Exec(InsertPeriod(1, QStringLiteral("Suite B"), QStringLiteral("2024-07-01"),
                      QStringLiteral("2024-07-10")));
    Exec(InsertPeriod(2, QStringLiteral("Suite É"), QStringLiteral("2024-07-01"),
                      QStringLiteral("2024-07-10")));
    struct Case {
        const char* room;
        const char* from;
        const char* to;
        bool accepted;
    };
    // Both first and last days count as occupied. So 11–12 July and 25–30 June pass, while any
    // range touching 1 or 10 July is refused, even 10 July at 18:00. A trailing space makes "12 "
    // a different room.
    const Case cases[] = {
        {"12", "2024-07-10", "2024-07-12", false}, // a stay may not begin on the day another ends
        {"12", "2024-07-11", "2024-07-12", true},
        {"12", "2024-06-25", "2024-07-01", false},
        {"12", "2024-06-25", "2024-06-30", true},
        {"12", "2024-07-03", "2024-07-04", false}, // inside
        {"12", "2024-06-01", "2024-08-01", false}, // covering
        {"12", "2024-07-10", "2024-07-10", false}, // one day, the last one
        {"12", "2024-07-10 18:00:00", "2024-07-11", false},
        {"13", "2024-07-05", "2024-07-05", true},
        {"suite b", "2024-07-05", "2024-07-06", false}, // names compare without case
        {"SUITE B", "2024-07-05", "2024-07-06", false},
        {"Suite é", "2024-07-05", "2024-07-06",
         true}, // ... ASCII letters only, as the local file compares them
        {"12 ", "2024-07-05", "2024-07-06", true},
    };
    // Ids start at 10, clear of 0 to 2, so a refusal can only come from the overlap and never from
    // the id's uniqueness.
    int id = 10;
    for (const Case& c : cases) {
        const auto refusal =
            Refusal(*Checker, InsertPeriod(id, QString::fromUtf8(c.room), QString::fromLatin1(c.from),
                                           QString::fromLatin1(c.to)));
        EXPECT_EQ(!refusal.has_value(), c.accepted) << c.room << " " << c.from << " " << c.to;
        if (refusal) {
            EXPECT_EQ(refusal->Failure(), TEngineFailure::ExclusionViolation);
            EXPECT_EQ(refusal->Constraint(), ServerOverlapConstraint);
        } else {
            // Accepted rows are removed again, so each case is judged only against the three
            // periods inserted first.
            Exec(QStringLiteral("DELETE FROM \"TPeriod\" WHERE \"IDPERIODE\" = %1").arg(id));
        }
        ++id;
    }
    // Moving a period onto days of another is refused too; moving it within its own days is not.
    EXPECT_TRUE(Refusal(
        *Checker, QStringLiteral("UPDATE \"TPeriod\" SET \"CHAMBRE\" = 'suite b' WHERE \"IDPERIODE\" = 0")));
    // Shrinking period 0 to end on 5 July stays within its own former days, and the row is not
    // compared against itself.
    EXPECT_FALSE(Refusal(*Checker, QStringLiteral("UPDATE \"TPeriod\" SET \"DATEFIN\" = '2024-07-05' WHERE "
                                                  "\"IDPERIODE\" = 0")));
}

TEST_F(ServerSchemaTest, IdentifiersAreUniqueAndAPeriodEndsOnOrAfterItsFirstDay) {
    Exec(InsertPeriod(7, QStringLiteral("12"), QStringLiteral("2024-07-01"), QStringLiteral("2024-07-02")));
    // Same id 7 but room 13, so only the id constraint can refuse this row.
    auto refusal = Refusal(*Checker, InsertPeriod(7, QStringLiteral("13"), QStringLiteral("2024-07-01"),
                                                  QStringLiteral("2024-07-02")));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Failure(), TEngineFailure::UniqueViolation);
    EXPECT_EQ(refusal->Constraint(), ServerPeriodIdConstraint);
    // The last day comes before the first, which breaks the check constraint; its name is not
    // checked.
    refusal = Refusal(*Checker, InsertPeriod(8, QStringLiteral("13"), QStringLiteral("2024-07-02"),
                                             QStringLiteral("2024-07-01")));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Failure(), TEngineFailure::CheckViolation);
}

TEST_F(ServerSchemaTest, AnOverlappingPeriodTypedInPsqlIsRefusedByTheServer) {
    // Psql sends the statement through the command-line client, so the refusal below comes from
    // the server itself, not from program code.
    ASSERT_EQ(Psql(InsertPeriod(0, QStringLiteral("12"), QStringLiteral("2024-07-01"),
                                QStringLiteral("2024-07-10")))
                  .ExitCode,
              0);
    // This period starts on 10 July, the day period 0 ends, so it overlaps.
    const auto refused = Psql(
        InsertPeriod(1, QStringLiteral("12"), QStringLiteral("2024-07-10"), QStringLiteral("2024-07-15")));
    EXPECT_NE(refused.ExitCode, 0);
    EXPECT_TRUE(refused.Output.contains(QStringLiteral("TPeriodNoOverlap"))) << refused.Output.toStdString();
    // Query returns the count as text, hence "1" rather than an integer.
    EXPECT_EQ(Query(QStringLiteral("SELECT count(*) FROM \"TPeriod\""))[0][0], QVariant(QStringLiteral("1")));
}

TEST_F(ServerSchemaTest, OfTwoDesksBookingTheSameNightsAtOnceOneWins) {
    TPgConnection first;
    first.Open(ConnectionText());
    // The open transaction keeps period 0 uncommitted while the second connection inserts an
    // overlapping stay.
    first.Begin();
    first.Execute(
        InsertPeriod(0, QStringLiteral("12"), QStringLiteral("2024-07-01"), QStringLiteral("2024-07-10")));
    // The second desk's insert waits on the first one's open transaction, then learns who won.
    std::optional<TEngineFailure> secondFailure;
    std::thread second([&] {
        TPgConnection connection;
        connection.Open(ConnectionText());
        try {
            connection.Execute(InsertPeriod(1, QStringLiteral("12"), QStringLiteral("2024-07-05"),
                                            QStringLiteral("2024-07-06")));
        } catch (const EEngineError& error) {
            secondFailure = error.Failure();
        }
    });
    // The sleep gives the second insert time to reach the server before the commit. If it arrives
    // later, it conflicts with the committed row and is refused just the same, so the outcome does
    // not depend on the timing.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    first.Commit();
    // join comes before reading secondFailure, which the thread writes.
    second.join();
    EXPECT_EQ(secondFailure, TEngineFailure::ExclusionViolation);
    EXPECT_EQ(Query(QStringLiteral("SELECT string_agg(\"IDPERIODE\"::text, ',') FROM \"TPeriod\""))[0][0],
              QVariant(QStringLiteral("0")));
}

TEST_F(ServerSchemaTest, EveryWriteToATableIsAnnouncedToTheOtherDesks) {
    TPgConnection desk;
    desk.Open(ConnectionText());
    // Listens on its own connection. Each Notified signal carries the changed table's name as its
    // first argument.
    TPgNotificationListener listener(desk, ServerChangeChannel);
    QSignalSpy notified(&listener, &TPgNotificationListener::Notified);
    Exec(InsertPeriod(0, QStringLiteral("12"), QStringLiteral("2024-07-01"), QStringLiteral("2024-07-10")));
    // WHERE false changes no row, yet an announcement for TClient is still expected, as is one for
    // the DELETE on an empty TRoom.
    Exec(QStringLiteral("UPDATE \"TClient\" SET \"NOM\" = 'x' WHERE false"));
    Exec(QStringLiteral("DELETE FROM \"TRoom\""));
    QStringList tables;
    // Each round waits up to five seconds, then drains every signal queued so far. The loop stops
    // at three names or when a wait times out, and the order must match the order of the writes.
    while (tables.size() < 3 && notified.wait(5000))
        while (!notified.isEmpty())
            tables << notified.takeFirst()[0].toString();
    EXPECT_EQ(tables,
              QStringList({QStringLiteral("TPeriod"), QStringLiteral("TClient"), QStringLiteral("TRoom")}));
}

TEST_F(ServerSchemaTest, ARoleWithRightsOnTheThreeTablesAloneDoesAllTheProgramDoes) {
    const QString desk = CreateLoginRole(QStringLiteral("desk"));
    // Reads the user name out of the new role's connection text, for use in the GRANT.
    const QString role = TPgConnection::ConnectionTextParameter(desk, "user");
    Exec(QStringLiteral(
             "GRANT SELECT, INSERT, UPDATE, DELETE ON \"TClient\", \"TRoom\", \"TPeriod\" TO \"%1\"")
             .arg(role));
    TPgConnection connection;
    connection.Open(desk);
    connection.Execute(QStringLiteral("INSERT INTO \"TRoom\" (\"CHAMBRE\") VALUES ('12')"));
    connection.Execute(
        InsertPeriod(0, QStringLiteral("12"), QStringLiteral("2024-07-01"), QStringLiteral("2024-07-10")));
    connection.Execute(QStringLiteral("UPDATE \"TPeriod\" SET \"NOTE\" = 'ok' WHERE \"IDPERIODE\" = 0"));
    // The overlap constraint still refuses rows written by the limited role.
    EXPECT_EQ(Refusal(connection, InsertPeriod(1, QStringLiteral("12"), QStringLiteral("2024-07-02"),
                                               QStringLiteral("2024-07-03")))
                  ->Failure(),
              TEngineFailure::ExclusionViolation);
    connection.Execute(QStringLiteral("DELETE FROM \"TPeriod\""));
    // Creating, dropping or altering tables lies outside the granted rights, including removing
    // the overlap constraint. The ASSERT stops at the first statement that is not refused.
    for (const char* beyond : {"CREATE TABLE \"TOther\" (x integer)", "DROP TABLE \"TPeriod\"",
                               "ALTER TABLE \"TPeriod\" DROP CONSTRAINT \"TPeriodNoOverlap\""}) {
        const auto refusal = Refusal(connection, QString::fromLatin1(beyond));
        ASSERT_TRUE(refusal) << beyond;
        EXPECT_EQ(refusal->Failure(), TEngineFailure::PermissionDenied) << beyond;
    }
}

// A plain test rather than the fixture, because the fixture's database already holds the schema.
TEST(ServerSchemaOwner, TheDatabasesOwnerCreatesTheSchemaWithoutBeingASuperuser) {
    // The fixture's own database has its schema already: this one starts empty.
    std::unique_ptr<TTestServerDatabase> database;
    // Without a reachable server, construction throws. The test then fails or is skipped depending
    // on ServerRequired.
    try {
        database = std::make_unique<TTestServerDatabase>();
    } catch (const EDatabaseError& error) {
        if (ServerRequired())
            FAIL() << NoServerReason(error.Text());
        GTEST_SKIP() << NoServerReason(error.Text());
    }
    const QString owner = QStringLiteral("owner_") + database->Name();
    TPgConnection administration;
    administration.Open(database->ConnectionText());
    // The new login role is made owner of the empty database, with no superuser right.
    administration.Execute(
        QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD 'secret'; ALTER DATABASE \"%2\" OWNER TO \"%1\"")
            .arg(owner, database->Name()));
    {
        TPgConnection connection;
        // Appends the owner's user and password to the database's connection text, so the schema
        // is created with the owner's rights alone.
        connection.Open(QStringLiteral("%1 user=%2 password=secret").arg(database->ConnectionText(), owner));
        CreateServerSchema(connection);
        connection.Execute(QStringLiteral("INSERT INTO \"TRoom\" (\"CHAMBRE\") VALUES ('12')"));
    }
    // The owner's connection closed at the brace above, and the administration connection and
    // database go next. The role is dropped last, because PostgreSQL refuses to drop a role that
    // still owns a database.
    administration.Close();
    database.reset();
    TPgConnection cleanup;
    cleanup.Open(QString());
    cleanup.Execute(QStringLiteral("DROP ROLE \"%1\"").arg(owner));
}
