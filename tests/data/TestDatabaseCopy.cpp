// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerFixture.h"
#include "SqlFixture.h"

#include "data/DatabaseCopy.h"
#include "data/Schema.h"
#include "data/ServerConnectionFile.h"
#include "data/ServerSchema.h"
#include "platform/Error.h"
#include "platform/db/PgConnection.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// An open handle on a local database file, closed at the end of the scope.
class TFileHandle {
public:
    explicit TFileHandle(const QString& path) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &FDb, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~TFileHandle() { sqlite3_close_v2(FDb); }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    operator sqlite3*() const { return FDb; }

private:
    sqlite3* FDb = nullptr;
};

const QString Source = QStringLiteral("source.mdb");

QList<QVariantList> FileRows(const QString& path, const QString& table) {
    return QuerySql(path, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
}

class DatabaseCopyTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreateQuimbelsDatabase(Source);
    }

    std::optional<QString> CopyToServerRefusal() {
        try {
            TFileHandle source(Source);
            CopyFileToServer(source, *Checker);
        } catch (const EDatabaseError& error) {
            return error.Text();
        }
        return std::nullopt;
    }
};

} // namespace

TEST_F(DatabaseCopyTest, AFileCopiedToTheServerAndBackHoldsTheSameRows) {
    const QString longNote = QString(255, QLatin1Char('n'));
    ExecSql(Source,
            QStringLiteral(
                "INSERT INTO TClient VALUES ('Dupré', 'Zoé', NULL, '3 rue de l''Église', '', 'Brest', "
                "'une note\nsur deux lignes\tavec \\ et \"');"
                "INSERT INTO TClient (NOM) VALUES ('Martin');"
                "INSERT INTO TRoom VALUES ('12', 'Vue sur mer'), ('Suite B', NULL);"
                "INSERT INTO TPeriod VALUES (0, 'Dupré', '12', '2024-07-01', '2024-07-10', 8050000, "
                "12345678, '%1');"
                "INSERT INTO TPeriod VALUES (3, 'Martin', 'Suite B', '1970-05-01', '2080-12-31 18:30:00', "
                "-1, NULL, NULL);")
                .arg(longNote));
    QString manyPeriods; // more than one batch of rows
    for (int i = 10; i < 260; ++i)
        manyPeriods +=
            QStringLiteral("INSERT INTO TPeriod VALUES (%1, 'Martin', 'R%1', '2023-01-01', '2023-01-02', %1, "
                           "0, NULL);")
                .arg(i);
    ExecSql(Source, QStringLiteral("BEGIN;") + manyPeriods + QStringLiteral("COMMIT;"));
    TFileHandle source(Source);
    const QList<TTableCount> counts = CopyFileToServer(source, *Checker);
    ASSERT_EQ(counts.size(), 3);
    EXPECT_EQ(counts[0].Table, QStringLiteral("TClient"));
    EXPECT_EQ(counts[0].Rows, 2);
    EXPECT_EQ(counts[1].Rows, 2);
    EXPECT_EQ(counts[2].Rows, 252);
    EXPECT_EQ(
        Query(QStringLiteral("SELECT \"ACCOMPTE\"::text, \"TARIF\"::text, \"DATEFIN\"::text FROM \"TPeriod\" "
                             "ORDER BY rowid LIMIT 2")),
        (QList<QVariantList>{
            {QStringLiteral("805.0000"), QStringLiteral("1234.5678"), QStringLiteral("2024-07-10 00:00:00")},
            {QStringLiteral("-0.0001"), QVariant(), QStringLiteral("2080-12-31 18:30:00")}}));
    // The server holds what the file held: the exclusion constraint stands over the copied rows.
    EXPECT_EQ(Psql(QStringLiteral(
                       "INSERT INTO \"TPeriod\" (\"IDPERIODE\", \"CHAMBRE\", \"DATEDEBUT\", \"DATEFIN\") "
                       "VALUES (1, '12', '2024-07-10', '2024-07-11')"))
                  .ExitCode,
              1);

    CreateQuimbelsDatabase(QStringLiteral("back.mdb"));
    {
        TFileHandle back(QStringLiteral("back.mdb"));
        CopyServerToFile(*Checker, back);
    }
    for (const QString& table :
         {QStringLiteral("TClient"), QStringLiteral("TRoom"), QStringLiteral("TPeriod")})
        EXPECT_EQ(FileRows(QStringLiteral("back.mdb"), table), FileRows(Source, table))
            << table.toStdString();
}

TEST_F(DatabaseCopyTest, TheOnlineCalendarsGoAlongWhereTheSourceUsesThem) {
    ExecSql(
        Source,
        CalendarSchemaSql() +
            QStringLiteral("INSERT INTO TRoom VALUES ('12', NULL);"
                           "INSERT INTO TPeriod VALUES (0, 'Airbnb', '12', '2024-06-20', '2024-06-25', 0, 0, "
                           "'Reserved');"
                           "INSERT INTO TCalendarFeed VALUES (4, '12', 'Airbnb', 'https://exemple.fr/a.ics');"
                           "INSERT INTO TCalendarLink VALUES (4, 'a1@airbnb.com', 0, 'Airbnb', '12', "
                           "'2024-06-20', '2024-06-25', 0, 0, 'Reserved');"
                           "INSERT INTO TCalendarSetting VALUES ('DossierExport', 'publies');"));
    {
        TFileHandle source(Source);
        const QList<TTableCount> counts = CopyFileToServer(source, *Checker);
        QStringList tables;
        for (const TTableCount& count : counts)
            tables << QStringLiteral("%1:%2").arg(count.Table).arg(count.Rows);
        EXPECT_EQ(
            tables.join(QLatin1Char(' ')),
            QStringLiteral("TClient:0 TRoom:1 TPeriod:1 TCalendarFeed:1 TCalendarLink:1 TCalendarSetting:1"));
    }
    CreateQuimbelsDatabase(QStringLiteral("back.mdb"));
    {
        TFileHandle back(QStringLiteral("back.mdb"));
        CopyServerToFile(*Checker, back);
    }
    for (const QString& table : {QStringLiteral("TCalendarFeed"), QStringLiteral("TCalendarLink"),
                                 QStringLiteral("TCalendarSetting")})
        EXPECT_EQ(FileRows(QStringLiteral("back.mdb"), table), FileRows(Source, table))
            << table.toStdString();
    // A feed added on the server afterwards takes a number of its own.
    EXPECT_EQ(Query(QStringLiteral("INSERT INTO \"TCalendarFeed\" (\"CHAMBRE\", \"LIBELLE\", \"SOURCE\") "
                                   "VALUES ('12', 'Booking.com', 'b.ics') RETURNING \"IDFLUX\"::text")),
              (QList<QVariantList>{{QStringLiteral("5")}}));
}

TEST_F(DatabaseCopyTest, ADatabaseThatNeverUsedCalendarsReceivesNoCalendarTables) {
    ExecSql(Source, QStringLiteral("INSERT INTO TRoom VALUES ('12', NULL);"));
    {
        TFileHandle source(Source);
        EXPECT_EQ(CopyFileToServer(source, *Checker).size(), 3);
    }
    CreateQuimbelsDatabase(QStringLiteral("back.mdb"));
    {
        TFileHandle back(QStringLiteral("back.mdb"));
        EXPECT_EQ(CopyServerToFile(*Checker, back).size(), 3);
    }
    EXPECT_EQ(
        QuerySql(QStringLiteral("back.mdb"),
                 QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'TCalendar%'"))[0][0]
            .toInt(),
        0);
}

TEST_F(DatabaseCopyTest, ATargetThatHoldsRowsIsNeverWritten) {
    ExecSql(Source, QStringLiteral("INSERT INTO TClient (NOM) VALUES ('Martin')"));
    CreateServerSchema(*Checker);
    Exec(QStringLiteral("INSERT INTO \"TRoom\" (\"CHAMBRE\") VALUES ('12')"));
    const auto refusal = CopyToServerRefusal();
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->contains(QStringLiteral("« TRoom » de la destination contient déjà des lignes")))
        << refusal->toStdString();
    EXPECT_EQ(Query(QStringLiteral("SELECT count(*) FROM \"TClient\""))[0][0], QVariant(QStringLiteral("0")));
}

TEST_F(DatabaseCopyTest, AFileThatHoldsRowsIsNeverWritten) {
    CreateServerSchema(*Checker);
    Exec(QStringLiteral("INSERT INTO \"TRoom\" (\"CHAMBRE\") VALUES ('12')"));
    ExecSql(Source, QStringLiteral("INSERT INTO TPeriod (IDPERIODE) VALUES (5)"));
    TFileHandle target(Source);
    EXPECT_THROW(CopyServerToFile(*Checker, target), EDatabaseError);
    EXPECT_EQ(QuerySql(Source, QStringLiteral("SELECT count(*) FROM TRoom"))[0][0], QVariant(qint64(0)));
    EXPECT_FALSE(Checker->InTransaction());
}

TEST_F(DatabaseCopyTest, ARowTheServerCannotTakeStopsTheWholeCopy) {
    struct Case {
        const char* rows;
        const char* expected;
    };
    const Case cases[] = {
        {"INSERT INTO TClient (NOM) VALUES ('a'), ('012345678901234567890123456789012345678901234567890')",
         "ligne 2 de la table « TClient »"},
        {"INSERT INTO TPeriod (IDPERIODE, DATEDEBUT) VALUES (1, '2024-07-01'), (2, 'le 3 mai')",
         "la valeur « le 3 mai » de la colonne « DATEDEBUT » est illisible"},
        // Whatever the file allowed, the server keeps its guarantee.
        {"INSERT INTO TPeriod (IDPERIODE, CHAMBRE, DATEDEBUT, DATEFIN) VALUES (1, '12', '2024-07-01', "
         "'2024-07-10'), (2, '12', '2024-07-10', '2024-07-12')",
         "TPeriodNoOverlap"},
    };
    for (const Case& c : cases) {
        QFile::remove(Source);
        CreateQuimbelsDatabase(Source);
        ExecSql(Source, QString::fromUtf8(c.rows));
        ExecSql(Source, QStringLiteral("INSERT INTO TRoom (CHAMBRE) VALUES ('12')"));
        const auto refusal = CopyToServerRefusal();
        ASSERT_TRUE(refusal) << c.rows;
        EXPECT_TRUE(refusal->contains(QString::fromUtf8(c.expected))) << refusal->toStdString();
        EXPECT_TRUE(refusal->contains(QStringLiteral("rien n'a été copié")));
        // Not even the schema made for the copy is left behind.
        EXPECT_TRUE(ServerDatabaseIsEmpty(*Checker));
    }
}

TEST(ServerConnectionFile, GivesTheFirstLineThatDescribesAServer) {
    struct Case {
        QByteArray content;
        const char* expected; // the connection text, or part of the refusal
        bool accepted;
    };
    const Case cases[] = {
        {"host=serveur dbname=quimbels\n", "host=serveur dbname=quimbels", true},
        {"# le serveur de la réception\n\n  postgresql://bureau/quimbels?sslmode=require  \nhost=autre\n",
         "postgresql://bureau/quimbels?sslmode=require", true},
        {"", "ne décrit aucun serveur", false},
        {"# rien\n", "ne décrit aucun serveur", false},
        {"host=serveur password=secret\n", "contient un mot de passe", false},
        {"postgresql://moi:secret@serveur/quimbels\n", "contient un mot de passe", false},
        {"hôte=serveur\n", "incorrecte", false},
    };
    for (const Case& c : cases) {
        QFile file(QStringLiteral("Quimbels.conn"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        try {
            EXPECT_EQ(ReadServerConnectionFile(QStringLiteral("Quimbels.conn")),
                      QString::fromUtf8(c.expected));
            EXPECT_TRUE(c.accepted) << c.content.constData();
        } catch (const EDatabaseError& error) {
            EXPECT_FALSE(c.accepted) << c.content.constData();
            EXPECT_TRUE(error.Text().contains(QString::fromUtf8(c.expected))) << error.Text().toStdString();
        }
    }
    EXPECT_THROW(ReadServerConnectionFile(QStringLiteral("absent.conn")), EDatabaseError);
}

TEST_F(DatabaseCopyTest, ASnapshotFileAppearsWholeOrNotAtAllAndReplacesNothing) {
    // A database without the schema cannot be read: the half-made file goes.
    QList<TTableCount> counts;
    EXPECT_THROW(WriteServerSnapshot(*Checker, QStringLiteral("archive.mdb"), counts), EDatabaseError);
    EXPECT_EQ(FolderFiles(), QStringList{Source});
    CreateServerSchema(*Checker);
    Exec(QStringLiteral("INSERT INTO \"TRoom\" (\"CHAMBRE\") VALUES ('12')"));
    EXPECT_THROW(WriteServerSnapshot(*Checker, Source, counts), EDatabaseError);
    EXPECT_EQ(QuerySql(Source, QStringLiteral("SELECT count(*) FROM TRoom"))[0][0], QVariant(qint64(0)));
    EXPECT_THROW(WriteServerSnapshot(*Checker, QStringLiteral("absent/archive.mdb"), counts), EDatabaseError);
    EXPECT_TRUE(WriteServerSnapshot(*Checker, QStringLiteral("archive.mdb"), counts));
    EXPECT_EQ(counts[1].Rows, 1);
    EXPECT_EQ(QuerySql(QStringLiteral("archive.mdb"), QStringLiteral("SELECT CHAMBRE FROM TRoom")),
              (QList<QVariantList>{{QStringLiteral("12")}}));
    EXPECT_EQ(FolderFiles(), QStringList({QStringLiteral("archive.mdb"), Source}));
}

TEST_F(DatabaseCopyTest, ASnapshotStoppedPartWayLeavesNoFileAndSaysHowFarItGot) {
    CreateServerSchema(*Checker);
    Exec(QStringLiteral(
        "INSERT INTO \"TRoom\" (\"CHAMBRE\") SELECT g::text FROM generate_series(1, 2500) AS g"));
    QList<qint64> steps;
    QList<TTableCount> counts;
    const auto stopAtSecondStep = [&steps](qint64 done, qint64 total) {
        EXPECT_EQ(total, 2500);
        steps << done;
        return steps.size() < 2;
    };
    EXPECT_FALSE(WriteServerSnapshot(*Checker, QStringLiteral("archive.mdb"), counts, stopAtSecondStep));
    EXPECT_EQ(steps, (QList<qint64>{1000, 2000}));
    EXPECT_EQ(FolderFiles(), QStringList{Source});

    steps.clear();
    EXPECT_TRUE(WriteServerSnapshot(*Checker, QStringLiteral("archive.mdb"), counts,
                                    [&steps](qint64 done, qint64) { return (steps << done, true); }));
    EXPECT_EQ(steps, (QList<qint64>{1000, 2000}));
    EXPECT_EQ(counts[1].Rows, 2500);
}
