// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerFixture.h"

#include "platform/Error.h"
#include "platform/db/PgConnection.h"
#include "platform/db/PgStatement.h"

#include <QCoreApplication>
#include <QProcess>
#include <QUuid>
#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Double quotes make the server keep the name exactly as written, capitals included, where it
// would fold an unquoted name to lower case.
QString Quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

// Binding to port 0 lets the system pick a free loopback port; getsockname reads which one, and
// closing the socket leaves that port with no listener, so a connection to it is refused.
int ClosedLoopbackPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

bool ServerRequired() {
    return qEnvironmentVariable("QUIMBELS_TEST_SERVER") == QLatin1String("required");
}

std::string NoServerReason(const QString& failure) {
    return (ServerRequired()
                ? QStringLiteral("The test server is required and cannot be used: ")
                : QStringLiteral("No PostgreSQL server for this test (run it through scripts/test, "
                                 "which starts one): "))
               .toStdString() +
           failure.toStdString();
}

// The name joins the process id with the first 12 hex digits of a fresh UUID, so parallel test
// processes, and successive tests in one process, get different databases.
TTestServerDatabase::TTestServerDatabase()
    : FName(QStringLiteral("quimbels_test_%1_%2")
                .arg(QCoreApplication::applicationPid())
                .arg(QUuid::createUuid().toString(QUuid::Id128).left(12))) {
    TPgConnection administration;
    administration.Open(QString());
    administration.Execute(QStringLiteral("CREATE DATABASE ") + Quoted(FName));
}

// WITH (FORCE) ends any session still connected to the database, so the drop does not fail on a
// connection left open; the exception is caught because one escaping a destructor would end the
// program.
TTestServerDatabase::~TTestServerDatabase() {
    try {
        TPgConnection administration;
        administration.Open(QString());
        administration.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Quoted(FName)));
    } catch (const EDatabaseError&) {
        // The throwaway cluster goes with everything in it.
    }
}

QString TTestServerDatabase::ConnectionText() const {
    return QStringLiteral("dbname=") + FName;
}

ServerTest::ServerTest() = default;

// The checking connection closes before its database is dropped, and the roles are dropped last,
// once the database holding anything they own is gone.
ServerTest::~ServerTest() {
    Checker.reset();
    Database.reset();
    if (FRoles.isEmpty())
        return;
    try {
        TPgConnection administration;
        administration.Open(QString());
        for (const QString& role : FRoles)
            administration.Execute(QStringLiteral("DROP ROLE IF EXISTS ") + Quoted(role));
    } catch (const EDatabaseError&) {
        // The throwaway cluster goes with its roles.
    }
}

// Roles belong to the whole cluster, so the name takes the database's name as a suffix: "clerk"
// becomes "clerk_" followed by that name. It is recorded only after CREATE ROLE succeeds, for the
// destructor to drop.
QString ServerTest::CreateLoginRole(const QString& name) {
    const QString role = name + QLatin1Char('_') + Database->Name();
    Exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'secret'").arg(Quoted(role)));
    FRoles << role;
    return QStringLiteral("%1 user=%2 password=secret").arg(ConnectionText(), role);
}

void ServerTest::SetUp() {
    try {
        Database = std::make_unique<TTestServerDatabase>();
        Checker = std::make_unique<TPgConnection>();
        Checker->Open(Database->ConnectionText());
    } catch (const EDatabaseError& error) {
        // FAIL() returns from SetUp, so the skip below is reached only when the server is
        // optional.
        if (ServerRequired())
            FAIL() << NoServerReason(error.Text());
        GTEST_SKIP() << NoServerReason(error.Text());
    }
}

QString ServerTest::ConnectionText() const {
    return Database->ConnectionText();
}

void ServerTest::Exec(const QString& sql) {
    Checker->Execute(sql);
}

// Runs the statement on the checking connection through libpq directly and reads every cell as
// UTF-8 text, so numbers and dates come back as the server prints them; PQgetisnull turns a null
// cell into a null QVariant rather than an empty text.
QList<QVariantList> ServerTest::Query(const QString& sql) {
    PGresult* result = Checker->CheckResult(PQexec(Checker->Handle(), sql.toUtf8().constData()));
    QList<QVariantList> rows;
    for (int row = 0; row < PQntuples(result); ++row) {
        QVariantList values;
        for (int column = 0; column < PQnfields(result); ++column)
            values << (PQgetisnull(result, row, column)
                           ? QVariant()
                           : QVariant(QString::fromUtf8(PQgetvalue(result, row, column))));
        rows << values;
    }
    PQclear(result);
    return rows;
}

ServerTest::TPsqlResult ServerTest::Psql(const QString& sql) {
    QProcess psql;
    psql.setProcessChannelMode(QProcess::MergedChannels);
    // ON_ERROR_STOP=1 makes a failing command end psql with a non-zero code, and --no-psqlrc keeps
    // the user's startup file out; merged channels put errors and output in Output in the order
    // written.
    psql.start(QStringLiteral("psql"),
               {QStringLiteral("--no-psqlrc"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-d"), ConnectionText(), QStringLiteral("-c"), sql});
    if (!psql.waitForFinished(30000))
        return {-1, QStringLiteral("psql did not finish")};
    // A crash counts as exit code -1, like a run that outlasts the 30 seconds.
    return {psql.exitStatus() == QProcess::NormalExit ? psql.exitCode() : -1,
            QString::fromUtf8(psql.readAll())};
}
