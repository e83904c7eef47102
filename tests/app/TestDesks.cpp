// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "app/Constants.h"
#include "app/SqlTemplate.h"
#include "bookings/AddPeriodDlg.h"
#include "bookings/PeriodBooking.h"
#include "data/AddPeriodData.h"
#include "platform/db/DateTimeText.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DateTimePicker.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Two desks on one server: the window's own data module, and another desk's beside it.
class Desks : public MainWindowTest, public testing::WithParamInterface<TEngineKind> {
protected:
    // The parameter picks the engine; the suite is instantiated only for the server.
    TEngineKind Engine() const override { return GetParam(); }

    // Stays 0 and 1 are taken, so another desk's next booking gets identifier 2.
    QString FixtureSql() const override {
        return QStringLiteral(
            "INSERT INTO TClient (NOM, PRENOM) VALUES ('Dupont', NULL), ('Martin', NULL);"
            "INSERT INTO TRoom VALUES ('12', NULL), ('14', NULL);"
            "INSERT INTO TPeriod VALUES (0, 'Dupont', '12', '2024-07-01', '2024-07-10', 0, 0, NULL);"
            "INSERT INTO TPeriod VALUES (1, 'Martin', '14', '2024-08-01', '2024-08-05', 0, 0, NULL);");
    }

    // Base SetUp may skip when no server is available, or fail; returning then keeps Start from
    // running without a database.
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

    // A stay for Martin with no deposit at price 80, in the given room and days.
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

    // A second data module on the same database stands for another desk; it is not bound to the
    // window.
    std::unique_ptr<TDataModuleQuimbel> Other;
};

} // namespace

// What the other desk saves comes into the grid, the statement and the next identifier
// within about a second, and the user's current row stays where it was.
INSTANTIATE_TEST_SUITE_P(Server, Desks, testing::Values(TEngineKind::Server), EngineName);

// The user stands on the last stay, identifier 1. Once the other desk adds stay 2, the table must
// show 3 rows and the room-12 statement 2 rows.
TEST_P(Desks, WhatAnotherDeskSavesAppearsWithinASecondWhereTheUserIs) {
    TADOTable& periods = Module->ADOTablePeriod;
    periods.Last();
    TADOQuery& bilan = Module->ADOQueryBilan;
    // The statement is limited to room 12, where only stay 0 lies at first.
    bilan.SQL = QStringList{
        FillPlaceholders(Constants::SqlBilanRoom, {{QStringLiteral("'CHAMBRE'"), QStringLiteral("12")}})};
    bilan.Open();
    ASSERT_EQ(bilan.RecordCount(), 1);

    ASSERT_TRUE(
        TPeriodBooking(*Other).AddPeriod(Stay(QStringLiteral("12"), QDate(2024, 9, 1), QDate(2024, 9, 3))));
    // qWaitFor keeps processing events and polls for up to 1500 ms, long enough for the periodic
    // refresh.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return periods.RecordCount() == 3 && bilan.RecordCount() == 2; }, 1500));
    EXPECT_EQ(Module->ADOTablePeriodIDPERIODE->AsInteger(), 1);
    EXPECT_EQ(Form->DBGridPeriod->currentIndex().row(), periods.RecNo());
    // This desk's next booking knows the other's identifier is taken, and its days.
    EXPECT_EQ(Module->SmallestFreePeriodId(), 3);
    EXPECT_FALSE(
        TPeriodBooking(*Module).AddPeriod(Stay(QStringLiteral("12"), QDate(2024, 9, 3), QDate(2024, 9, 4))));
}

// This desk edits its first client while the other desk saves a change to the last. After 600 ms
// the edit must still be open with its typed value, so the refresh does not overwrite a row being
// edited.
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
    // Both changes reach the database, in insertion order: Dupont's first name, then Martin's.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PRENOM FROM TClient ORDER BY rowid")),
              (QList<QVariantList>{{QStringLiteral("Zoé")}, {QStringLiteral("Paul")}}));
}

namespace {

// A desk that types one stay into the period dialog, and types it again when the dialog
// comes back on what was typed; what the dialog showed each time is kept.
class TTypingDesk {
public:
    // First showing: fills room 14, the dates, price "95,5" and a note, runs beforeConfirming,
    // then adds. Second showing: adds again unchanged. Each later showing cancels, so a dialog
    // that keeps coming back cannot loop forever.
    TTypingDesk(TDialogAnswers& answers, const std::function<void()>& beforeConfirming) {
        answers.OnModal = [this, beforeConfirming](QDialog* shown) {
            // Only the period dialog is expected here; any other modal would give a null cast.
            auto* dialog = dynamic_cast<TFormAddPeriod*>(shown);
            Shown << QStringList{dialog->ComboBoxRooms->SelectedText(), dialog->EditTarif->text(),
                                 dialog->MemoNote->toPlainText()};
            if (Shown.size() == 1) {
                dialog->ComboBoxRooms->SetItemIndex(dialog->ComboBoxRooms->findText(QStringLiteral("14")));
                dialog->DateTimePickerFrom->setDate(QDate(2024, 9, 1));
                dialog->DateTimePickerTo->setDate(QDate(2024, 9, 2));
                dialog->EditTarif->setText(QStringLiteral("95,5"));
                dialog->MemoNote->setPlainText(QStringLiteral("tapé avant la coupure"));
                beforeConfirming();
            } else if (Shown.size() > 2) {
                dialog->SpeedButtonCancel->click();
                return dialog->result();
            }
            dialog->SpeedButtonAdd->click();
            return dialog->result();
        };
    }
    QList<QStringList> Shown;
};

} // namespace

// The first Add fails on the lost link and is reported. The dialog comes back with the typed
// values, the price formatted "95,50", and the second Add saves stay 2 with 95.5 held as 955000.
TEST_P(Desks, AServerLostWhileTypingIsToldAndTheDialogKeepsWhatWasTypedUntilTheNextTryWorks) {
    TTypingDesk desk(Answers, [this] {
        // The server goes while the user types: here its sessions are ended under the program.
        Db->Exec(
            QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname = "
                           "current_database() AND pid <> pg_backend_pid()"));
    });
    Form->DBNavigatorPeriod->BtnClick(TNavigateBtn::nbInsert);
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_TRUE(Answers.Messages()[0].Text.contains(QStringLiteral("a été perdue")))
        << Answers.Messages()[0].Text.toStdString();
    // Shown again on what was typed; confirmed again, it is saved over a link made anew.
    ASSERT_EQ(desk.Shown.size(), 2);
    EXPECT_EQ(desk.Shown[1], (QStringList{QStringLiteral("14"), QStringLiteral("95,50"),
                                          QStringLiteral("tapé avant la coupure")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT CHAMBRE, TARIF, NOTE FROM TPeriod WHERE IDPERIODE = 2")),
              (QList<QVariantList>{
                  {QStringLiteral("14"), qint64(955000), QStringLiteral("tapé avant la coupure")}}));
    // The window's table also sees the new stay beside the fixture's two.
    EXPECT_EQ(Module->ADOTablePeriod.RecordCount(), 3);
}

// Every desk is torn down first so Start connects anew as a role that may only read; the role name
// carries the process id.
TEST_P(Desks, ARoleThatMayOnlyReadIsToldItMayNotWrite) {
    Form.reset();
    Module.reset();
    Other.reset();
    Db->Exec(QStringLiteral("CREATE ROLE lecteur_%1 LOGIN PASSWORD 'secret';"
                            "GRANT SELECT ON TClient, TRoom, TPeriod TO lecteur_%1")
                 .arg(QCoreApplication::applicationPid()));
    QFile conn(QStringLiteral("Quimbels.conn"));
    ASSERT_TRUE(conn.open(QIODevice::WriteOnly | QIODevice::Truncate));
    conn.write(QStringLiteral("%1 user=lecteur_%2\n")
                   .arg(Db->ServerConnectionText())
                   .arg(QCoreApplication::applicationPid())
                   .toUtf8());
    conn.close();
    const QByteArray password = qgetenv("PGPASSWORD");
    qputenv("PGPASSWORD", "secret");
    Start();
    // The role's password is set only around Start, then the earlier value is restored.
    qputenv("PGPASSWORD", password);
    TTypingDesk desk(Answers, [] {});
    Form->DBNavigatorPeriod->BtnClick(TNavigateBtn::nbInsert);
    ASSERT_FALSE(Answers.Messages().isEmpty());
    EXPECT_TRUE(
        Answers.Messages()[0].Text.startsWith(QStringLiteral("Droits insuffisants : le rôle « lecteur_")))
        << Answers.Messages()[0].Text.toStdString();
    // The refused insert leaves the table with the fixture's two stays.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0].toInt(), 2);
    Form.reset();
    Module.reset();
    // DROP OWNED clears the role's grants, which PostgreSQL requires before DROP ROLE.
    Db->Exec(QStringLiteral("DROP OWNED BY lecteur_%1; DROP ROLE lecteur_%1")
                 .arg(QCoreApplication::applicationPid()));
}
