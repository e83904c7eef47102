// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandOutput.h"
#include "SqlFixture.h"

#include "platform/Error.h"
#include "platform/os/Clock.h"
#include "tools/DemoData.h"
#include "tools/SqlCommand.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString DemoFile = QStringLiteral("Quimbels.mdb");

// Returns the first column of the first row as an integer, which suits single-value aggregate
// queries; at(0) needs the query to return at least one row.
qint64 Count(const QString& sql) {
    return QuerySql(DemoFile, sql).at(0).at(0).toLongLong();
}

// Same first-cell read as Count, but as text, which the date-prefix checks below compare against.
QString Scalar(const QString& sql) {
    return QuerySql(DemoFile, sql).at(0).at(0).toString();
}

// The clock is fixed at 09:30 on the given day before the database is created and filled, so
// whatever FillDemoDatabase derives from the current date comes from this day. The summary it
// returns carries the counts that the tests check against the tables.
TDemoSummary MakeDemo(const QDate& today) {
    Clock::SetFixed(QDateTime(today, QTime(9, 30)));
    CreateQuimbelsDatabase(DemoFile);
    return FillDemoDatabase(DemoFile);
}

// Flattens a whole table in rowid order into one string, with each value followed by '|' and NULL
// written as <null>. Tables can then be compared as plain text; for example the row (5, 'Avant',
// NULL) becomes "5|Avant|<null>|".
QString Dump(const QString& table) {
    QString text;
    for (const QVariantList& row :
         QuerySql(DemoFile, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)))
        for (const QVariant& value : row)
            text += (value.isNull() ? QStringLiteral("<null>") : value.toString()) + QLatin1Char('|');
    return text;
}

} // namespace

TEST(DemoData, HoldsAStableSmallBusiness) {
    const TDemoSummary summary = MakeDemo(QDate(2024, 6, 15));

    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TClient")), summary.Clients);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TRoom")), summary.Rooms);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TPeriod")), summary.Periods);
    EXPECT_GE(summary.Clients, 35);
    EXPECT_LE(summary.Clients, 45);
    EXPECT_GE(summary.Periods, 300);
    // As many distinct names as clients means no two clients share a NOM, which matters because
    // periods refer to their client by NOM.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(DISTINCT NOM) FROM TClient")), summary.Clients);

    QSet<QString> rooms;
    // Only rooms with a non-empty designation are collected, and they must be exactly these eight.
    for (const QVariantList& row :
         QuerySql(DemoFile, QStringLiteral("SELECT CHAMBRE FROM TRoom WHERE DESIGNATION <> ''")))
        rooms << row.at(0).toString();
    EXPECT_EQ(rooms, (QSet<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                    QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                    QStringLiteral("Gîte des Tilleuls"), QStringLiteral("Suite")}));

    // Names that a careless quoting or encoding would break.
    for (const QString& name :
         {QStringLiteral("D'Artagnan"), QStringLiteral("Lefèvre"), QStringLiteral("Müller")}) {
        SCOPED_TRACE(name.toStdString());
        // The apostrophe is doubled before the name goes into the SQL literal, so D'Artagnan
        // becomes 'D''Artagnan'. Each of these names must match exactly one client, and that
        // client must have every contact field filled.
        EXPECT_EQ(
            Count(QStringLiteral(
                      "SELECT count(*) FROM TClient WHERE NOM = '%1' AND PRENOM <> '' AND TELEPHONE <> '' "
                      "AND ADRESSE <> '' AND CP <> '' AND VILLE <> ''")
                      .arg(QString(name).replace(QLatin1Char('\''), QStringLiteral("''")))),
            1);
    }
    // Each table must hold notes on some rows and none on others, so that readers of the demo meet
    // both cases.
    EXPECT_GT(Count(QStringLiteral("SELECT count(*) FROM TClient WHERE NOTE IS NOT NULL")), 0);
    EXPECT_GT(Count(QStringLiteral("SELECT count(*) FROM TClient WHERE NOTE IS NULL")), 0);
    EXPECT_GT(Count(QStringLiteral("SELECT count(*) FROM TPeriod WHERE NOTE IS NOT NULL")), 0);
    EXPECT_GT(Count(QStringLiteral("SELECT count(*) FROM TPeriod WHERE NOTE IS NULL")), 0);
}

TEST(DemoData, PeriodsAreConsistentBookings) {
    const TDemoSummary summary = MakeDemo(QDate(2024, 6, 15));

    // Distinct ids, a minimum of 0 and a maximum of Periods - 1 together mean the ids run from 0
    // to Periods - 1 with no gap; with 300 periods that is 0 to 299.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(DISTINCT IDPERIODE) FROM TPeriod")), summary.Periods);
    EXPECT_EQ(Count(QStringLiteral("SELECT min(IDPERIODE) FROM TPeriod")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT max(IDPERIODE) FROM TPeriod")), summary.Periods - 1);
    // Two stays of a room never share a day: days are counted from the first to the last, both included.
    EXPECT_EQ(Count(QStringLiteral(
                  "SELECT count(*) FROM TPeriod a JOIN TPeriod b ON a.CHAMBRE = b.CHAMBRE "
                  "AND a.IDPERIODE < b.IDPERIODE AND a.DATEDEBUT <= b.DATEFIN AND b.DATEDEBUT <= a.DATEFIN")),
              0);
    // Every period must name an existing client and an existing room.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TPeriod WHERE NOM NOT IN (SELECT NOM FROM TClient) "
                                   "OR CHAMBRE NOT IN (SELECT CHAMBRE FROM TRoom)")),
              0);
    // Stored as the program writes them: ISO dates, currency in integer ten-thousandths.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TPeriod WHERE date(DATEDEBUT) IS NOT DATEDEBUT "
                                   "OR date(DATEFIN) IS NOT DATEFIN OR DATEDEBUT > DATEFIN")),
              0);
    // Amounts must be stored with integer storage type. The rate must be positive and the deposit
    // must lie between 0 and the rate, both included.
    EXPECT_EQ(Count(QStringLiteral(
                  "SELECT count(*) FROM TPeriod WHERE typeof(ACCOMPTE) <> 'integer' "
                  "OR typeof(TARIF) <> 'integer' OR TARIF <= 0 OR ACCOMPTE < 0 OR ACCOMPTE > TARIF")),
              0);
    // The demo has to contain unpaid stays, partly paid stays and rates that are not whole
    // currency units; with ten-thousandths, a whole unit is a multiple of 10000.
    EXPECT_GT(Count(QStringLiteral("SELECT count(*) FROM TPeriod WHERE ACCOMPTE = 0")), 0);
    EXPECT_GT(Count(QStringLiteral("SELECT count(*) FROM TPeriod WHERE ACCOMPTE > 0 AND ACCOMPTE < TARIF")),
              0);
    EXPECT_GT(Count(QStringLiteral("SELECT count(*) FROM TPeriod WHERE TARIF % 10000 <> 0")), 0);
}

// The two clock dates are one in mid-year and one on 2 January. For each, the periods must run
// from January two years before through December of the clock's own year.
TEST(DemoData, CoversThreeYearsEndingWithTheClocksYear) {
    struct TYearCase {
        QDate Today;
        QString FirstMonth;
        QString LastMonth;
    };
    const TYearCase cases[] = {
        {QDate(2024, 6, 15), QStringLiteral("2022-01"), QStringLiteral("2024-12")},
        {QDate(2031, 1, 2), QStringLiteral("2029-01"), QStringLiteral("2031-12")},
    };
    for (const TYearCase& year : cases) {
        SCOPED_TRACE(year.Today.toString(Qt::ISODate).toStdString());
        MakeDemo(year.Today);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT substr(min(DATEDEBUT), 1, 7) FROM TPeriod")),
                  year.FirstMonth);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT substr(max(DATEFIN), 1, 7) FROM TPeriod")), year.LastMonth);
        // The file is removed after each case, so the next case creates its database from nothing.
        QFile::remove(DemoFile);
    }
}

// Databases made on 1 March and 30 November of the same year must dump to identical text, so the
// generated content depends on the year and not on the day.
TEST(DemoData, IsTheSameForTheSameYear) {
    MakeDemo(QDate(2024, 3, 1));
    const QString first =
        Dump(QStringLiteral("TClient")) + Dump(QStringLiteral("TRoom")) + Dump(QStringLiteral("TPeriod"));
    QFile::remove(DemoFile);
    MakeDemo(QDate(2024, 11, 30));
    EXPECT_EQ(Dump(QStringLiteral("TClient")) + Dump(QStringLiteral("TRoom")) +
                  Dump(QStringLiteral("TPeriod")),
              first);
}

// Period 0 is read back through the SQL command. Its date must show as dd/MM/yyyy in January 2022,
// the first year for a 2024 clock, and its rate with a decimal comma, two decimals and a euro
// sign.
TEST(DemoData, ReadsBackThroughTheEngineAsDatesAndAmounts) {
    MakeDemo(QDate(2024, 6, 15));
    const TCommandOutput output = Capture([](QTextStream& out, QTextStream& err) {
        return RunSqlCommand(QStringLiteral("SELECT DATEDEBUT, TARIF FROM TPeriod WHERE IDPERIODE = 0"), out,
                             err);
    });
    ASSERT_EQ(output.ExitCode, 0) << output.Err.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^DATEDEBUT\tTARIF\n\\d\\d/01/2022\t\\d+,\\d\\d €\n$"))
                    .match(output.Out)
                    .hasMatch())
        << output.Out.toStdString();
}

// A period with id 5 already exists, so filling throws EDatabaseError. Afterwards the clients and
// rooms are gone again and TPeriod holds only the pre-existing row, so the whole fill is undone.
TEST(DemoData, FailingHalfwayWritesNothing) {
    CreateQuimbelsDatabase(DemoFile);
    // An identifier already taken makes the period rows fail after the clients and rooms were written.
    ExecSql(DemoFile, QStringLiteral("INSERT INTO TPeriod (IDPERIODE, NOM) VALUES (5, 'Avant')"));
    EXPECT_THROW(FillDemoDatabase(DemoFile), EDatabaseError);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TClient")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TRoom")), 0);
    // The inserted id and name, followed by the six columns that the insert left NULL.
    EXPECT_EQ(Dump(QStringLiteral("TPeriod")),
              QStringLiteral("5|Avant|<null>|<null>|<null>|<null>|<null>|<null>|"));
}
