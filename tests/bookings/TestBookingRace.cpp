// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqlFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Two programs on one file, each adding stays through its own period dialog as fast as it can.
class BookingRace : public testing::Test {
protected:
    static constexpr int Stays = 120;

    void SetUp() override {
        CreateQuimbelsDatabase();
        ExecSql(
            QStringLiteral("Quimbels.mdb"),
            QStringLiteral(
                "INSERT INTO TClient (NOM) VALUES ('Dupont');"
                "INSERT INTO TRoom VALUES ('12', NULL), ('14', NULL);"
                "INSERT INTO TPeriod VALUES (1, 'Dupont', '14', '2029-01-01', '2029-01-02', 0, 0, NULL);"));
    }

    // Starts both programs, lets them go at once, and returns what each reported, line by line.
    QList<QStringList> Race(const QString& firstRoom, const QString& secondRoom) {
        const QString start = QDir::current().filePath(QStringLiteral("partez"));
        QList<std::shared_ptr<QProcess>> racers;
        for (const QString& room : {firstRoom, secondRoom}) {
            auto racer = std::make_shared<QProcess>();
            racer->start(
                QStringLiteral(BOOKING_RACER),
                {QDir::currentPath(), room, QStringLiteral("2030-01-01"), QString::number(Stays), start});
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

    int Count(const QString& sql) const {
        return QuerySql(QStringLiteral("Quimbels.mdb"), sql)[0][0].toInt();
    }

    int OverlappingPairs() const {
        return Count(QStringLiteral(
            "SELECT count(*) FROM TPeriod a JOIN TPeriod b ON a.rowid < b.rowid AND "
            "a.CHAMBRE = b.CHAMBRE AND a.DATEDEBUT <= b.DATEFIN AND b.DATEDEBUT <= a.DATEFIN"));
    }
};

} // namespace

TEST_F(BookingRace, OnTheSameRoomAndDaysEveryStayIsWonOnceAndEveryLoserToldRecouvrement) {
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

TEST_F(BookingRace, OnTwoRoomsBothSaveEverythingUnderIdentifiersNeverGivenTwice) {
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
