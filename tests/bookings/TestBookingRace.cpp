// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Two programs on one database, the file or a server, each booking through its own period dialog
// as fast as it can: two desks.
class BookingRace : public EngineTest {
protected:
    static constexpr int Stays = 120;
    // Days of the race of adds and moves: two desks, two attempts a day each.
    static constexpr int RaceDays = 500;

    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Db->Exec(QStringLiteral(
            "INSERT INTO TClient (NOM) VALUES ('Dupont');"
            "INSERT INTO TRoom VALUES ('12', NULL), ('14', NULL);"
            "INSERT INTO TPeriod VALUES (1, 'Dupont', '14', '2029-01-01', '2029-01-02', 0, 0, NULL);"));
    }

    // Starts both programs, lets them go at once, and returns what each reported, line by line.
    QList<QStringList> Race(const QString& firstRoom, const QString& secondRoom, int count = Stays,
                            const QString& mode = QString()) {
        const QString start = QDir::current().filePath(QStringLiteral("partez"));
        QList<std::shared_ptr<QProcess>> racers;
        for (const QString& room : {firstRoom, secondRoom}) {
            auto racer = std::make_shared<QProcess>();
            QStringList arguments{QDir::currentPath(), room, QStringLiteral("2030-01-01"),
                                  QString::number(count), start};
            if (!mode.isEmpty())
                arguments << mode;
            racer->start(QStringLiteral(BOOKING_RACER), arguments);
            EXPECT_TRUE(racer->waitForStarted());
            racers << racer;
        }
        QFile(start).open(QIODevice::WriteOnly);
        QList<QStringList> reports;
        for (const auto& racer : racers) {
            EXPECT_TRUE(racer->waitForFinished(300000));
            EXPECT_EQ(racer->exitCode(), 0) << racer->readAllStandardError().toStdString();
            reports << QString::fromUtf8(racer->readAllStandardOutput())
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        QFile::remove(start);
        return reports;
    }

    int Count(const QString& sql) const { return Db->Rows(sql)[0][0].toInt(); }

    int OverlappingPairs() const {
        return Count(QStringLiteral(
            "SELECT count(*) FROM TPeriod a JOIN TPeriod b ON a.rowid < b.rowid AND "
            "a.CHAMBRE = b.CHAMBRE AND a.DATEDEBUT <= b.DATEFIN AND b.DATEDEBUT <= a.DATEFIN"));
    }
};

} // namespace

QUIMBELS_ON_BOTH_ENGINES(BookingRace);

TEST_P(BookingRace, OnTheSameRoomAndDaysEveryStayIsWonOnceAndEveryLoserToldRecouvrement) {
    const QList<QStringList> reports = Race(QStringLiteral("12"), QStringLiteral("12"));
    ASSERT_EQ(reports.size(), 2);
    int saved = 0;
    for (const QStringList& lines : reports) {
        ASSERT_EQ(lines.size(), Stays);
        for (const QString& line : lines) {
            if (line == QLatin1String("ajout"))
                ++saved;
            else
                EXPECT_EQ(line,
                          QStringLiteral("Recouvrement: Cette période recouvrent une ou plusieurs périodes "
                                         "existantes !"));
        }
    }
    // Each stay went to exactly one of the two.
    for (int i = 0; i < Stays; ++i)
        EXPECT_NE(reports[0][i] == QLatin1String("ajout"), reports[1][i] == QLatin1String("ajout")) << i;
    EXPECT_EQ(saved, Stays);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TPeriod WHERE CHAMBRE = '12'")), Stays);
    EXPECT_EQ(OverlappingPairs(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(DISTINCT IDPERIODE) FROM TPeriod")),
              Count(QStringLiteral("SELECT count(*) FROM TPeriod")));
}

TEST_P(BookingRace, OnTwoRoomsBothSaveEverythingUnderIdentifiersNeverGivenTwice) {
    const QList<QStringList> reports = Race(QStringLiteral("12"), QStringLiteral("14"));
    ASSERT_EQ(reports.size(), 2);
    for (const QStringList& lines : reports)
        EXPECT_EQ(lines, QStringList(Stays, QStringLiteral("ajout")));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TPeriod")), 2 * Stays + 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(DISTINCT IDPERIODE) FROM TPeriod")), 2 * Stays + 1);
    // The identifiers freed nowhere: 0 and 2 up, around the 1 that was there.
    EXPECT_EQ(Count(QStringLiteral("SELECT max(IDPERIODE) FROM TPeriod")), 2 * Stays);
    EXPECT_EQ(OverlappingPairs(), 0);
}

TEST_P(BookingRace, AddsAndMovesOfTheSameDaysNeverOverlapAndEveryLoserIsToldRecouvrement) {
    const QString refusal =
        QStringLiteral("Recouvrement: Cette période recouvrent une ou plusieurs périodes existantes !");
    const QList<QStringList> reports =
        Race(QStringLiteral("12"), QStringLiteral("12"), RaceDays, QStringLiteral("moves"));
    ASSERT_EQ(reports.size(), 2);
    // Where each desk's saved stays must be, from what each was told: the desks run at their own
    // pace, so any interleaving may have happened, but never a saving that was not told, nor a
    // refusal that saved something.
    QStringList expected;
    int refusals = 0;
    const QDate first(2030, 1, 1);
    for (const QStringList& lines : reports) {
        ASSERT_EQ(lines.size(), 2 * RaceDays);
        for (int day = 0; day < RaceDays; ++day) {
            const QString& add = lines[2 * day];
            const QString& then = lines[2 * day + 1];
            const QDate stay = first.addDays(3 * day);
            for (const QString& line : {add, then}) {
                if (line == refusal)
                    ++refusals;
                else
                    EXPECT_TRUE(line == QLatin1String("ajout") || line == QStringLiteral("déplacé"))
                        << line.toStdString();
            }
            if (add == QLatin1String("ajout"))
                expected
                    << (then == QStringLiteral("déplacé") ? stay.addDays(1) : stay).toString(Qt::ISODate);
            else if (then == QLatin1String("ajout"))
                expected << stay.addDays(1).toString(Qt::ISODate);
        }
    }
    // The two desks met on the same days.
    EXPECT_GT(refusals, RaceDays / 2);
    expected.sort();
    QStringList stored;
    for (const QVariantList& row :
         Db->Rows(QStringLiteral("SELECT DATEDEBUT FROM TPeriod WHERE CHAMBRE = '12'")))
        stored << row[0].toString();
    stored.sort();
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(OverlappingPairs(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(DISTINCT IDPERIODE) FROM TPeriod")),
              Count(QStringLiteral("SELECT count(*) FROM TPeriod")));
}
