// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "app/Constants.h"
#include "app/SqlTemplate.h"
#include "bookings/PeriodBooking.h"
#include "data/AddPeriodData.h"
#include "platform/db/DateTimeText.h"
#include "platform/ui/DBGrid.h"

#include <QTest>

namespace {

// Two desks on one server: the window's own data module, and another desk's beside it.
class Desks : public MainWindowTest, public testing::WithParamInterface<TEngineKind> {
protected:
    TEngineKind Engine() const override { return GetParam(); }

    QString FixtureSql() const override {
        return QStringLiteral(
            "INSERT INTO TClient (NOM, PRENOM) VALUES ('Dupont', NULL), ('Martin', NULL);"
            "INSERT INTO TRoom VALUES ('12', NULL), ('14', NULL);"
            "INSERT INTO TPeriod VALUES (0, 'Dupont', '12', '2024-07-01', '2024-07-10', 0, 0, NULL);"
            "INSERT INTO TPeriod VALUES (1, 'Martin', '14', '2024-08-01', '2024-08-05', 0, 0, NULL);");
    }

    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Start();
        Other = std::make_unique<TDataModuleQuimbel>();
    }

    void TearDown() override {
        Other.reset();
        MainWindowTest::TearDown();
    }

    static TAddPeriodData Stay(const QString& room, const QDate& from, const QDate& to) {
        TAddPeriodData period;
        period.NOM = QStringLiteral("Martin");
        period.CHAMBRE = room;
        period.DATEDEBUT = MakeDateTime(from);
        period.DATEFIN = MakeDateTime(to);
        period.ACCOMPTE = 0;
        period.TARIF = 80;
        return period;
    }

    std::unique_ptr<TDataModuleQuimbel> Other;
};

} // namespace

// What the other desk saves comes into the grid, the statement and the next identifier
// within about a second, and the user's current row stays where it was.
INSTANTIATE_TEST_SUITE_P(Server, Desks, testing::Values(TEngineKind::Server), EngineName);

TEST_P(Desks, WhatAnotherDeskSavesAppearsWithinASecondWhereTheUserIs) {
    TADOTable& periods = Module->ADOTablePeriod;
    periods.Last();
    TADOQuery& bilan = Module->ADOQueryBilan;
    bilan.SQL = QStringList{
        FillPlaceholders(Constants::SqlBilanRoom, {{QStringLiteral("'CHAMBRE'"), QStringLiteral("12")}})};
    bilan.Open();
    ASSERT_EQ(bilan.RecordCount(), 1);

    ASSERT_TRUE(
        TPeriodBooking(*Other).AddPeriod(Stay(QStringLiteral("12"), QDate(2024, 9, 1), QDate(2024, 9, 3))));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return periods.RecordCount() == 3 && bilan.RecordCount() == 2; }, 1500));
    EXPECT_EQ(Module->ADOTablePeriodIDPERIODE->AsInteger(), 1);
    EXPECT_EQ(Form->DBGridPeriod->currentIndex().row(), periods.RecNo());
    // This desk's next booking knows the other's identifier is taken, and its days.
    EXPECT_EQ(Module->SmallestFreePeriodId(), 3);
    EXPECT_FALSE(
        TPeriodBooking(*Module).AddPeriod(Stay(QStringLiteral("12"), QDate(2024, 9, 3), QDate(2024, 9, 4))));
}

TEST_P(Desks, ARowBeingEditedIsLeftAloneAndRefreshedOnceSaved) {
    TADOTable& clients = Module->ADOTableClient;
    clients.First();
    clients.Edit();
    clients.FieldByName(QStringLiteral("PRENOM"))->SetAsString(QStringLiteral("Zoé"));
    TADOTable& theirs = Other->ADOTableClient;
    theirs.Last();
    theirs.Edit();
    theirs.FieldByName(QStringLiteral("PRENOM"))->SetAsString(QStringLiteral("Paul"));
    theirs.Post();
    QTest::qWait(600);
    EXPECT_EQ(clients.State(), TDataSetState::Edit);
    EXPECT_EQ(clients.FieldByName(QStringLiteral("PRENOM"))->AsString(), QStringLiteral("Zoé"));
    clients.Post();
    clients.Last();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return clients.FieldByName(QStringLiteral("PRENOM"))->AsString() == QLatin1String("Paul"); },
        1500));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PRENOM FROM TClient ORDER BY rowid")),
              (QList<QVariantList>{{QStringLiteral("Zoé")}, {QStringLiteral("Paul")}}));
}
