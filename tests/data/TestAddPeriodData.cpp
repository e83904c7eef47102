// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqlFixture.h"

#include "data/AddPeriodData.h"
#include "data/QuimbelDataModule.h"
#include "platform/Error.h"
#include "platform/db/DateTimeText.h"
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

namespace {

class PeriodRecord : public testing::Test {
protected:
    void SetUp() override {
        CreateQuimbelsDatabase();
        ExecSql(QStringLiteral("Quimbels.mdb"),
                QStringLiteral(
                    "INSERT INTO TPeriod VALUES (4, 'Dupont', '12', '2024-07-01', '2024-07-10', 805000, "
                    "NULL, 'note');"
                    "INSERT INTO TPeriod VALUES (5, NULL, NULL, '2024-07-01 10:30:00', NULL, NULL, NULL, "
                    "NULL);"));
    }
    QList<QVariantList> Row(int id) const {
        return QuerySql(
            QStringLiteral("Quimbels.mdb"),
            QStringLiteral("SELECT IDPERIODE, NOM, CHAMBRE, DATEDEBUT, DATEFIN, ACCOMPTE, TARIF, NOTE "
                           "FROM TPeriod WHERE IDPERIODE = %1")
                .arg(id));
    }
};

} // namespace

TEST_F(PeriodRecord, DefaultsStandForAPeriodNotYetEntered) {
    const TAddPeriodData record;
    EXPECT_EQ(record.IDPERIODE, -1);
    EXPECT_TRUE(record.NOM.isEmpty());
    EXPECT_EQ(record.DATEDEBUT, MakeDateTime(QDate(1899, 12, 30)));
    EXPECT_EQ(record.DATEFIN, MakeDateTime(QDate(1899, 12, 30)));
}

TEST_F(PeriodRecord, LoadsARowAndSavesItBackUnchanged) {
    Clock::SetFixed(MakeDateTime(QDate(2026, 12, 10)));
    TDataModuleQuimbel module;
    TAddPeriodData record;
    record.LoadFromDataSet(&module.ADOTablePeriod);
    EXPECT_EQ(record.IDPERIODE, 4);
    EXPECT_EQ(record.NOM, QStringLiteral("Dupont"));
    EXPECT_EQ(record.DATEFIN, MakeDateTime(QDate(2024, 7, 10)));
    EXPECT_DOUBLE_EQ(record.ACCOMPTE, 80.5);
    EXPECT_DOUBLE_EQ(record.TARIF, 0.0); // empty amounts load as zero
    const auto before = Row(4);
    module.ADOTablePeriod.Edit();
    record.SaveToDataSet(&module.ADOTablePeriod);
    module.ADOTablePeriod.Post();
    auto after = Row(4);
    after[0][6] = QVariant(); // the empty price is written back as zero
    EXPECT_EQ(after, before);
    EXPECT_EQ(Row(4)[0][6].toLongLong(), 0);
}

TEST_F(PeriodRecord, SavesDatesAsWholeDaysOfTheirOwnYearWhateverTheCentury) {
    Clock::SetFixed(MakeDateTime(QDate(2010, 5, 1)));
    TDataModuleQuimbel module;
    TAddPeriodData record;
    record.LoadFromDataSet(&module.ADOTablePeriod);
    // 1955 lies outside the window of two-digit years around 2010; it is kept all the same.
    struct Case {
        QDateTime start;
        QDateTime end;
        const char* storedStart;
        const char* storedEnd;
    };
    const Case cases[] = {
        {MakeDateTime(QDate(1955, 3, 15), QTime(14, 20)), MakeDateTime(QDate(1960, 3, 15), QTime(8, 0)),
         "1955-03-15", "1960-03-15"},
        {MakeDateTime(QDate(1970, 5, 1)), MakeDateTime(QDate(2080, 5, 10)), "1970-05-01", "2080-05-10"},
        {MakeDateTime(QDate(2010, 2, 28)), MakeDateTime(QDate(2059, 12, 31)), "2010-02-28", "2059-12-31"},
    };
    for (const Case& c : cases) {
        record.DATEDEBUT = c.start;
        record.DATEFIN = c.end;
        record.NOTE = QString(300, QLatin1Char('n'));
        module.ADOTablePeriod.Edit();
        record.SaveToDataSet(&module.ADOTablePeriod);
        module.ADOTablePeriod.Post();
        const auto row = Row(4);
        EXPECT_EQ(row[0][3].toString(), QString::fromLatin1(c.storedStart));
        EXPECT_EQ(row[0][4].toString(), QString::fromLatin1(c.storedEnd));
        EXPECT_EQ(row[0][7].toString().size(), 255);
    }
}

TEST_F(PeriodRecord, SavingTheChangesWritesOnlyTheMembersThatDiffer) {
    TDataModuleQuimbel module;
    TAddPeriodData asRead;
    asRead.LoadFromDataSet(&module.ADOTablePeriod);
    // Another program changes the price and the dates behind the snapshot.
    ExecSql(QStringLiteral("Quimbels.mdb"),
            QStringLiteral("UPDATE TPeriod SET TARIF = 990000, DATEFIN = '2024-07-11' WHERE IDPERIODE = 4"));
    TAddPeriodData record = asRead;
    record.NOTE = QStringLiteral("changée");
    module.ADOTablePeriod.Edit();
    record.SaveChangesToDataSet(&module.ADOTablePeriod, asRead);
    module.ADOTablePeriod.Post();
    EXPECT_EQ(Row(4)[0], (QVariantList{qint64(4), "Dupont", "12", "2024-07-01", "2024-07-11", qint64(805000),
                                       qint64(990000), "changée"}));
}

TEST_F(PeriodRecord, ARowWithoutADateCannotBeLoadedAndSavingNeedsEditMode) {
    TDataModuleQuimbel module;
    TAddPeriodData record;
    module.ADOTablePeriod.Last();
    try {
        record.LoadFromDataSet(&module.ADOTablePeriod);
        FAIL() << "loaded a period without last day";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Text(), QStringLiteral("'' ne correspond pas à une date et une heure correctes"));
    }
    // The members read before the failing one keep their new values.
    EXPECT_EQ(record.IDPERIODE, 5);
    EXPECT_EQ(record.DATEDEBUT, MakeDateTime(QDate(2024, 7, 1), QTime(10, 30)));
    EXPECT_THROW(record.SaveToDataSet(&module.ADOTablePeriod), EDatabaseError);
    EXPECT_THROW(record.LoadFromDataSet(&module.ADOTableRoom), EDatabaseError);
}

TEST_F(PeriodRecord, DatesLoadTheSameWhateverTheUsersDateOrder) {
    TDataModuleQuimbel module;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TAddPeriodData record;
    record.LoadFromDataSet(&module.ADOTablePeriod);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(record.DATEDEBUT, MakeDateTime(QDate(2024, 7, 1)));
    EXPECT_EQ(record.DATEFIN, MakeDateTime(QDate(2024, 7, 10)));
}
