// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineFixture.h"

#include "ServerFixture.h"
#include "SqlFixture.h"

#include "data/ServerSchema.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/PgConnection.h"
#include "platform/db/PgEngine.h"
#include "platform/db/PgStatement.h"
#include "platform/db/PgValues.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The file database's name, also written as Data Source on server runs.
const QString DbFile = QStringLiteral("Quimbels.mdb");

} // namespace

// The file kind only creates the database file. The server kind opens a checker connection, builds
// the schema through it and writes the connection text with a newline to Quimbels.conn, throwing
// EDatabaseError if that file cannot be opened.
TTestDatabase::TTestDatabase(TEngineKind kind) : FKind(kind) {
    if (!OnServer()) {
        CreateQuimbelsDatabase(DbFile);
        return;
    }
    FServer = std::make_unique<TTestServerDatabase>();
    FChecker = std::make_unique<TPgConnection>();
    FChecker->Open(FServer->ConnectionText());
    CreateServerSchema(*FChecker);
    QFile conn(QStringLiteral("Quimbels.conn"));
    if (!conn.open(QIODevice::WriteOnly))
        throw EDatabaseError(QStringLiteral("Quimbels.conn cannot be written"));
    conn.write(FServer->ConnectionText().toUtf8() + '\n');
}

TTestDatabase::~TTestDatabase() = default;

QString TTestDatabase::Amount(double euros) const {
    // Amounts are given as each engine stores them: 12.5 gives "12.5000" on the server and
    // "125000", in ten-thousandths, in the file.
    return OnServer() ? QString::number(euros, 'f', 4) : QString::number(qRound64(euros * 10000));
}

// Empty for the file kind, which has no server.
QString TTestDatabase::ServerConnectionText() const {
    return FServer ? FServer->ConnectionText() : QString();
}

// The program's names outside quoted texts, quoted.
QString TTestDatabase::ServerSql(const QString& sql) const {
    // Group 1 takes a single-quoted text with '' escapes and keeps it. Group 2 takes a listed name
    // as a whole word, so NOM='NOM' becomes "NOM"='NOM' and NOMS stays as it is.
    static const QRegularExpression names(
        QStringLiteral("('(?:[^']|'')*')|\\b(TPeriod|TClient|TRoom|IDPERIODE|NOM|PRENOM|TELEPHONE|ADRESSE|CP|"
                       "VILLE|NOTE|CHAMBRE|DESIGNATION|DATEDEBUT|DATEFIN|ACCOMPTE|TARIF)\\b"));
    QString quoted;
    qsizetype last = 0;
    for (auto match = names.globalMatch(sql); match.hasNext();) {
        const QRegularExpressionMatch name = match.next();
        quoted += sql.mid(last, name.capturedStart() - last);
        quoted += name.captured(1).isEmpty() ? QLatin1Char('"') + name.captured(2) + QLatin1Char('"')
                                             : name.captured(1);
        last = name.capturedEnd();
    }
    return quoted + sql.mid(last);
}

// Blank statements are skipped on both engines.
void TTestDatabase::Exec(const QString& sql) const {
    if (sql.trimmed().isEmpty())
        return;
    if (OnServer())
        FChecker->Execute(ServerSql(sql));
    else
        ExecSql(DbFile, sql);
}

QList<QVariantList> TTestDatabase::Rows(const QString& sql) const {
    if (!OnServer())
        return QuerySql(DbFile, sql);
    TPgStatement statement(*FChecker, ServerSql(sql));
    QList<QVariantList> rows;
    while (statement.Step()) {
        QVariantList row;
        // Each server value is converted by its column type through SqliteFromStored.
        for (int column = 0; column < statement.ColumnCount(); ++column)
            row << SqliteFromStored(statement.ColumnStored(column), statement.ColumnType(column).Type);
        rows << row;
    }
    return rows;
}

// The file name is set in both cases; the server kind then swaps in a TPgEngine on the test
// server.
void TTestDatabase::Connect(TADOConnection& connection) const {
    connection.SetConnectionString(QStringLiteral("Data Source=") + DbFile);
    if (OnServer())
        connection.SetEngine(std::make_unique<TPgEngine>(FServer->ConnectionText()));
}

std::string EngineName(const testing::TestParamInfo<TEngineKind>& info) {
    return info.param == TEngineKind::File ? "File" : "Server";
}

// Returns an empty text on success, or else the reason NoServerReason gives; only EDatabaseError
// is caught.
std::string MakeTestDatabase(TEngineKind kind, std::unique_ptr<TTestDatabase>& database) {
    try {
        database = std::make_unique<TTestDatabase>(kind);
        return {};
    } catch (const EDatabaseError& error) {
        return NoServerReason(error.Text());
    }
}

// A database that cannot be made fails the test when a server is required, and skips it otherwise.
void EngineTest::SetUp() {
    const std::string why = MakeTestDatabase(GetParam(), Db);
    if (why.empty())
        return;
    if (ServerRequired())
        FAIL() << why;
    GTEST_SKIP() << why;
}
