// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerFixture.h"

#include "platform/db/DateTimeText.h"
#include "platform/db/PgConnection.h"
#include "platform/db/PgNotificationListener.h"
#include "platform/db/PgStatement.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the action and returns the failure kind of the EEngineError it throws, copying its message
// into text when text is given. If nothing is thrown, the test is marked failed and General is
// returned so the caller still gets a value to compare.
TEngineFailure FailureOf(const std::function<void()>& action, QString* text = nullptr) {
    try {
        action();
    } catch (const EEngineError& error) {
        if (text != nullptr)
            *text = error.Text();
        return error.Failure();
    }
    ADD_FAILURE() << "no engine error";
    return TEngineFailure::General;
}

// Each test gets its own TPgConnection, opened on the fixture's server once the base setup has
// succeeded; the fixture's Exec and Query run on a separate session, which is what lets them
// notify this one or end it.
class PgConnectionTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // A skipped or fatally failed base setup has no usable server, so opening must not be
        // tried.
        if (IsSkipped() || HasFatalFailure())
            return;
        Connection.Open(ConnectionText());
    }

    // Asks the server for the process id of the session behind Connection, through a cached
    // statement that is stepped once and read at its first column.
    qint64 BackendPid() {
        TPgStatement& pid = Connection.CachedStatement(QStringLiteral("SELECT pg_backend_pid()"));
        pid.Step();
        return pid.ColumnInteger(0);
    }

    // Ends Connection's server session from the fixture's other session, waiting up to 5000 ms for
    // it to go, so that Connection's next use meets a dead link.
    void CutLink() {
        const qint64 pid = BackendPid();
        Exec(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(pid));
    }

    // Takes the first cell of the first row returned by count(*).
    qint64 Count(const QString& table) {
        return Query(QStringLiteral("SELECT count(*) FROM ") + table)[0][0].toLongLong();
    }

    TPgConnection Connection;
};

} // namespace

TEST_F(PgConnectionTest, ValuesGoAndComeBackExactlyWithTheirColumnTypes) {
    Exec(QStringLiteral("CREATE TABLE t (i integer, v varchar(5), c numeric(19,4), d date, ts timestamp(0), "
                        "n text, f float8)"));
    TPgStatement insert(Connection, QStringLiteral("INSERT INTO t VALUES ($1, $2, $3, $4, $5, $6, $7)"));
    EXPECT_EQ(insert.ParameterCount(), 7);
    const QDateTime day = MakeDateTime(QDate(1970, 5, 1));
    const QDateTime moment = MakeDateTime(QDate(2080, 12, 31), QTime(23, 59, 58));
    const qint64 largest = std::numeric_limits<qint64>::max();
    // The lowest 32-bit value checks that the bottom of the integer range survives the round trip.
    insert.Bind(1, qint64(-2147483648LL), TFieldType::Integer);
    // Accents and both quote kinds check that bound text reaches the server unaltered; its five
    // characters fill varchar(5) exactly.
    insert.Bind(2, QStringLiteral("Été'\""), TFieldType::String);
    // Currency is bound as a qint64 count of ten-thousandths, so the maximum 9223372036854775807
    // is stored as 922337203685477.5807, the text checked below.
    insert.Bind(3, largest, TFieldType::Currency);
    insert.Bind(4, day, TFieldType::DateTime);
    insert.Bind(5, moment, TFieldType::DateTime);
    // An empty string has to come back as an empty, non-null text at column 5.
    insert.Bind(6, QStringLiteral(""), TFieldType::String);
    insert.Bind(7, 0.1);
    insert.Step();
    EXPECT_EQ(insert.AffectedRows(), 1);
    // Reset also drops the bindings, which is why the next step inserts only nulls.
    insert.Reset();
    insert.Step(); // nothing bound: a row of nulls
    EXPECT_EQ(Query(QStringLiteral("SELECT c::text FROM t WHERE i IS NOT NULL"))[0][0],
              QVariant(QStringLiteral("922337203685477.5807")));

    // NULLS LAST puts the filled row first and the null row second.
    TPgStatement select(Connection, QStringLiteral("SELECT * FROM t ORDER BY i NULLS LAST"));
    ASSERT_EQ(select.ColumnCount(), 7);
    const TFieldType types[] = {TFieldType::Integer,  TFieldType::String,   TFieldType::Currency,
                                TFieldType::DateTime, TFieldType::DateTime, TFieldType::String,
                                TFieldType::Float};
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(select.ColumnType(column).Type, types[column]) << column;
    // The length of varchar(5) comes back as the column size.
    EXPECT_EQ(select.ColumnType(1).Size, 5);
    EXPECT_EQ(select.ColumnName(4), QStringLiteral("ts"));
    ASSERT_TRUE(select.Step());
    EXPECT_EQ(select.ColumnStored(0), QVariant(qint64(-2147483648LL)));
    EXPECT_EQ(select.ColumnStored(1), QVariant(QStringLiteral("Été'\"")));
    EXPECT_EQ(select.ColumnStored(2), QVariant(largest));
    EXPECT_EQ(select.ColumnStored(3), QVariant(day));
    EXPECT_EQ(select.ColumnStored(4), QVariant(moment));
    // The isNull check is needed because an empty QString and a null QVariant could otherwise look
    // alike here.
    EXPECT_FALSE(select.ColumnStored(5).isNull());
    EXPECT_EQ(select.ColumnStored(5), QVariant(QString()));
    EXPECT_EQ(select.ColumnStored(6), QVariant(0.1));
    ASSERT_TRUE(select.Step());
    for (int column = 0; column < 7; ++column)
        EXPECT_TRUE(select.ColumnStored(column).isNull()) << column;
    // Stepping past the end keeps returning false instead of throwing.
    EXPECT_FALSE(select.Step());
    EXPECT_FALSE(select.Step());

    // What the server holds beyond the currency range is refused on reading, not wrapped.
    Exec(QStringLiteral("UPDATE t SET c = 999999999999999.9999"));
    // Reset re-runs the select so that the updated value is read.
    select.Reset();
    ASSERT_TRUE(select.Step());
    // 999999999999999.9999 is 9999999999999999999 ten-thousandths, above the qint64 maximum
    // 9223372036854775807.
    EXPECT_THROW(select.ColumnStored(2), EConvertError);
}

TEST_F(PgConnectionTest, AnUnreachableServerIsNamedAndToldAtOnce) {
    // Nothing listens on this loopback port, so the connection attempt is refused.
    const int port = ClosedLoopbackPort();
    TPgConnection connection;
    QString text;
    EXPECT_EQ(
        FailureOf([&] { connection.Open(QStringLiteral("host=127.0.0.1 port=%1 dbname=hotel").arg(port)); },
                  &text),
        TEngineFailure::Unreachable);
    // The message names the database and host:port, followed by the library's own reason in
    // parentheses.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Le serveur de base de données « hotel sur 127.0.0.1:%1 » est "
                                               "injoignable. (")
                                    .arg(port)))
        << text.toStdString();
    // A failed Open leaves the connection closed.
    EXPECT_FALSE(connection.Connected());
    // A database that does not exist is also reported as Unreachable, and its name appears in the
    // message.
    EXPECT_EQ(FailureOf([&] { connection.Open(QStringLiteral("dbname=no_such_hotel")); }, &text),
              TEngineFailure::Unreachable);
    EXPECT_TRUE(text.contains(QStringLiteral("no_such_hotel"))) << text.toStdString();
    // An unknown keyword in the connection text is a General failure rather than Unreachable.
    EXPECT_EQ(FailureOf([&] { connection.Open(QStringLiteral("hôte=serveur")); }, &text),
              TEngineFailure::General);
    EXPECT_TRUE(text.contains(QStringLiteral("incorrecte"))) << text.toStdString();
}

TEST_F(PgConnectionTest, APasswordThatLibpqCannotFindIsAskedForInWords) {
    const QString roleText = CreateLoginRole(QStringLiteral("desk"));
    const QString role = TPgConnection::ConnectionTextParameter(roleText, "user");
    const QByteArray environmentPassword = qgetenv("PGPASSWORD");
    // With PGPASSWORD unset and PGPASSFILE pointing at a file that does not exist, libpq finds no
    // password for the new role.
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", "/nonexistent/pgpass");
    TPgConnection connection;
    QString text;
    const TEngineFailure failure = FailureOf(
        [&] { connection.Open(QStringLiteral("%1 user=%2 host=127.0.0.1").arg(ConnectionText(), role)); },
        &text);
    // The environment is restored right after the attempt, before the checks, so that later tests
    // keep the fixture's password.
    qputenv("PGPASSWORD", environmentPassword);
    qunsetenv("PGPASSFILE");
    EXPECT_EQ(failure, TEngineFailure::Unreachable);
    EXPECT_TRUE(text.contains(QStringLiteral("demande un mot de passe pour le rôle « %1 »").arg(role)))
        << text.toStdString();
    // The message also points to ~/.pgpass as a place where the password can be kept.
    EXPECT_TRUE(text.contains(QStringLiteral("~/.pgpass")));
}

TEST_F(PgConnectionTest, RefusalsOfTheEngineAreToldApartWithTheirConstraint) {
    Exec(QStringLiteral("CREATE TABLE t (k integer CONSTRAINT t_k UNIQUE, r int4range, n integer CONSTRAINT "
                        "t_n CHECK (n > 0), EXCLUDE USING gist (r WITH &&))"));
    // Renaming the exclusion constraint from t_r_excl to t_r lets the case table name it like the
    // two others.
    Exec(QStringLiteral("ALTER TABLE t RENAME CONSTRAINT t_r_excl TO t_r"));
    // This row, key 1 with range [1,5] and n 1, is what each case collides with.
    Exec(QStringLiteral("INSERT INTO t VALUES (1, '[1,5]', 1)"));
    TPgStatement& insert = Connection.CachedStatement(QStringLiteral("INSERT INTO t VALUES ($1, $2, $3)"));
    struct Case {
        int key;
        const char* range;
        int number;
        TEngineFailure failure;
        const char* constraint;
    };
    // Each case breaks exactly one rule: key 1 repeats, [5,7] overlaps [1,5] at 5, and 0 fails n >
    // 0.
    const Case cases[] = {
        {1, "[10,12]", 1, TEngineFailure::UniqueViolation, "t_k"},
        {2, "[5,7]", 1, TEngineFailure::ExclusionViolation, "t_r"},
        {3, "[20,21]", 0, TEngineFailure::CheckViolation, "t_n"},
    };
    for (const Case& c : cases) {
        // The reset before each attempt lets the statement run again after the previous one threw.
        insert.Reset();
        insert.Bind(1, c.key);
        insert.Bind(2, QString::fromLatin1(c.range));
        insert.Bind(3, c.number);
        try {
            insert.Step();
            ADD_FAILURE() << "accepted " << c.constraint;
        } catch (const EEngineError& error) {
            EXPECT_EQ(error.Failure(), c.failure) << c.constraint;
            EXPECT_EQ(error.Constraint(), QString::fromLatin1(c.constraint));
            EXPECT_TRUE(error.Text().contains(QString::fromLatin1(c.constraint)))
                << error.Text().toStdString();
        }
    }
    // None of the refused rows got in.
    EXPECT_EQ(Count(QStringLiteral("t")), 1);
}

TEST_F(PgConnectionTest, ARoleWithoutTheRightIsToldSo) {
    Exec(QStringLiteral("CREATE TABLE t (k integer)"));
    TPgConnection limited;
    // The new login role is given no right on t here, so reading t must be refused.
    limited.Open(CreateLoginRole(QStringLiteral("reader")));
    QString text;
    EXPECT_EQ(FailureOf([&] { limited.Execute(QStringLiteral("SELECT * FROM t")); }, &text),
              TEngineFailure::PermissionDenied);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Droits insuffisants : le rôle « %1 »").arg(limited.UserName())))
        << text.toStdString();
    // The message names the server as well as the role.
    EXPECT_TRUE(text.contains(limited.ServerName()));
}

TEST_F(PgConnectionTest, ALostLinkIsToldAtTheActionAndMendedByTheNext) {
    Exec(QStringLiteral("CREATE TABLE t (k integer)"));
    const QString sql = QStringLiteral("INSERT INTO t VALUES ($1)");
    // Stepping with nothing bound inserts a null, which shows up as 0 below, and prepares the
    // statement on the first link.
    Connection.CachedStatement(sql).Step(); // prepared on the first link
    // Generation identifies the current link and has to grow once the link is made again.
    const quint64 firstLink = Connection.Generation();
    CutLink();
    QString text;
    // The same cached statement, still prepared on the dead link.
    TPgStatement& insert = Connection.CachedStatement(sql);
    insert.Bind(1, 1);
    // The first action after the cut reports the loss instead of retrying quietly, so the insert
    // of 1 is lost.
    EXPECT_EQ(FailureOf([&] { insert.Step(); }, &text), TEngineFailure::ConnectionLost);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("La connexion au serveur de base de données « %1 » a été perdue")
                            .arg(Connection.ServerName())))
        << text.toStdString();
    // The next action reconnects and prepares the statement again, so the insert of 2 goes
    // through.
    insert.Reset();
    insert.Bind(1, 2);
    insert.Step();
    EXPECT_GT(Connection.Generation(), firstLink);
    // Nulls sort last by default in ascending order, so the expected text is 2 from the new link,
    // then 0 for the null from the first.
    EXPECT_EQ(Query(QStringLiteral("SELECT string_agg(coalesce(k, 0)::text, ',' ORDER BY k) FROM t"))[0][0],
              QVariant(QStringLiteral("2,0")));
}

TEST_F(PgConnectionTest, ALinkLostInsideATransactionIsNotMendedBehindItsBack) {
    Exec(QStringLiteral("CREATE TABLE t (k integer)"));
    Connection.Begin();
    Connection.Execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    CutLink();
    EXPECT_EQ(FailureOf([&] { Connection.Execute(QStringLiteral("INSERT INTO t VALUES (2)")); }),
              TEngineFailure::ConnectionLost);
    // Still the lost transaction's: a write now would look like part of it.
    EXPECT_EQ(FailureOf([&] { Connection.Execute(QStringLiteral("INSERT INTO t VALUES (3)")); }),
              TEngineFailure::ConnectionLost);
    // Only after Rollback has ended the lost transaction may the next statement reconnect and run.
    Connection.Rollback();
    Connection.Execute(QStringLiteral("INSERT INTO t VALUES (4)"));
    // Only 4 is left: 1 went down with the lost transaction, and 2 and 3 were refused.
    EXPECT_EQ(Query(QStringLiteral("SELECT string_agg(k::text, ',') FROM t"))[0][0],
              QVariant(QStringLiteral("4")));
}

TEST_F(PgConnectionTest, ATransactionIsKeptOrDroppedWhole) {
    Exec(QStringLiteral("CREATE TABLE t (k integer UNIQUE)"));
    Connection.Begin();
    Connection.Execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    Connection.Rollback();
    EXPECT_EQ(Count(QStringLiteral("t")), 0);

    Connection.Begin();
    Connection.Execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    Connection.Commit();
    EXPECT_EQ(Count(QStringLiteral("t")), 1);

    // A failed statement spoils its transaction: the commit must not pass for a success.
    Connection.Begin();
    Connection.Execute(QStringLiteral("INSERT INTO t VALUES (2)"));
    EXPECT_EQ(FailureOf([&] { Connection.Execute(QStringLiteral("INSERT INTO t VALUES (1)")); }),
              TEngineFailure::UniqueViolation);
    QString text;
    // Committing a spoiled transaction throws with a message saying it was rolled back, and the
    // connection is out of the transaction afterwards.
    FailureOf([&] { Connection.Commit(); }, &text);
    EXPECT_TRUE(text.contains(QStringLiteral("annulée"))) << text.toStdString();
    EXPECT_FALSE(Connection.InTransaction());
    // Only the row committed earlier remains, as 2 was dropped with the spoiled transaction.
    EXPECT_EQ(Count(QStringLiteral("t")), 1);
}

TEST_F(PgConnectionTest, NotificationsOfOtherSessionsReachTheListenerAndOwnOnesDoNot) {
    TPgNotificationListener listener(Connection, QStringLiteral("changes"));
    QSignalSpy notified(&listener, &TPgNotificationListener::Notified);
    // Sent from the listening session itself, so it must not be delivered.
    Connection.Execute(QStringLiteral("NOTIFY changes, 'own'"));
    // Sent on another channel, so it must not be delivered either.
    Exec(QStringLiteral("NOTIFY other_channel, 'elsewhere'"));
    Exec(QStringLiteral("NOTIFY changes, 'idle'"));
    ASSERT_TRUE(notified.wait(5000));
    // One that arrives with the result of a statement comes out of the event loop too.
    Exec(QStringLiteral("NOTIFY changes, 'busy'"));
    // The busy notification reaches the client while this statement holds the connection; it still
    // has to be emitted afterwards.
    Connection.Execute(QStringLiteral("SELECT pg_sleep(0.2)"));
    // The second signal may already have come during Execute; otherwise it must arrive within 5 s.
    EXPECT_TRUE(notified.count() == 2 || notified.wait(5000));
    // Any signal still queued is delivered here, so a stray extra one would show in the payloads.
    QCoreApplication::processEvents();
    QStringList payloads;
    for (const QList<QVariant>& arguments : notified)
        payloads << arguments[0].toString();
    // Exactly these two, in order: own and other-channel notifications are absent.
    EXPECT_EQ(payloads, QStringList({QStringLiteral("idle"), QStringLiteral("busy")}));
}

TEST_F(PgConnectionTest, TheListenerListensAgainOnceTheLinkIsMended) {
    TPgNotificationListener listener(Connection, QStringLiteral("changes"));
    QSignalSpy notified(&listener, &TPgNotificationListener::Notified);
    CutLink();
    // An idle desk notices the closed socket by itself; its next action then mends the link
    // without a word, and the listener listens again.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Connection.LinkUp(); }, 5000));
    // This statement reconnects; the listener must then be listening again on the new session for
    // the next notification to reach it.
    Connection.Execute(QStringLiteral("SELECT 1"));
    Exec(QStringLiteral("NOTIFY changes, 'after'"));
    ASSERT_TRUE(notified.wait(5000));
    EXPECT_EQ(notified.takeFirst()[0].toString(), QStringLiteral("after"));
}
