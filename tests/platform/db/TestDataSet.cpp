// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineFixture.h"

#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/DateTimeText.h"
#include "platform/db/EngineError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/os/Clock.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace {

// The same relative path the file engine's connection and the direct sqlite3 handle below both
// open.
const QString DbFile = QStringLiteral("Quimbels.mdb");

// The data sets over the file and over the server alike.
class TableTest : public EngineTest {
protected:
    // Returns early when the engine fixture skipped or failed fatally, so no SQL runs against a
    // missing database. Otherwise it seeds two periods and two clients. %1 and %2 are Db->Amount's
    // forms of 100 and 805, so one statement serves both engines. Martin's period leaves TARIF,
    // ACCOMPTE and NOTE null.
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Db->Exec(
            QStringLiteral("INSERT INTO TPeriod VALUES (0, 'Dupont', '12', '2024-07-01', '2024-07-10', %1, "
                           "%2, 'n');"
                           "INSERT INTO TPeriod VALUES (1, 'Martin', '3', '2024-08-01', '2024-08-02', NULL, "
                           "NULL, NULL);"
                           "INSERT INTO TClient (NOM, PRENOM) VALUES ('Dupont', 'Jean'), ('Martin', NULL);")
                .arg(Db->Amount(100), Db->Amount(805)));
        // Periods is wired to Connection but left closed, so each test opens it when it is ready.
        Db->Connect(Connection);
        Periods.SetConnection(&Connection);
        Periods.SetTableName(QStringLiteral("TPeriod"));
    }

    // Reads through the fixture's own access rather than Connection, so results show what is
    // stored, not the data set's snapshot.
    QList<QVariantList> Rows(const QString& sql) { return Db->Rows(sql); }

    TADOConnection Connection;
    TADOTable Periods;
};

// Each TEST_P on TableTest runs once for every engine the macro instantiates.
QUIMBELS_ON_BOTH_ENGINES(TableTest);

// What only the file knows: values of other types than its columns declare, and its locks.
class FileTableTest : public TableTest {};

// FileTableTest is instantiated with TEngineKind::File only.
INSTANTIATE_TEST_SUITE_P(File, FileTableTest, testing::Values(TEngineKind::File), EngineName);

// Keeps every event in arrival order, ignoring the integer argument, so tests can compare exact
// sequences.
struct Recorder : TDataSetObserver {
    void DataEvent(TDataEvent event, int) override { Events.push_back(event); }
    std::vector<TDataEvent> Events;
};

} // namespace

TEST_P(TableTest, ReadsEveryRowWithTypesFromTheDeclaredColumns) {
    Periods.Open();
    ASSERT_EQ(Periods.RecordCount(), 2);
    // NOM's size of 50 is the limit that the cutting tests below rely on.
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("NOM"))->Size(), 50);
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("DATEDEBUT"))->DataType(), TFieldType::DateTime);
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("TARIF"))->DataType(), TFieldType::Currency);
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("IDPERIODE"))->AsInteger(), 0);
    // Dates stored as ISO text read back in dd/MM/yyyy form. Amounts display with a decimal comma
    // and a euro sign.
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("DATEDEBUT"))->AsString(), QStringLiteral("01/07/2024"));
    EXPECT_DOUBLE_EQ(Periods.FieldByName(QStringLiteral("TARIF"))->AsFloat(), 805.0);
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("TARIF"))->DisplayText(), QStringLiteral("805,00 €"));
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("ACCOMPTE"))->DisplayText(), QStringLiteral("100,00 €"));
    // Moves to Martin's period, whose TARIF and NOTE are null.
    Periods.Next();
    // Nulls read as empty text and zero.
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("NOTE"))->AsString(), QString());
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("TARIF"))->AsFloat(), 0.0);
    EXPECT_TRUE(Periods.FieldByName(QStringLiteral("TARIF"))->IsNull());
}

TEST_P(TableTest, WalksEveryRowOnceAndEofComesAfterTheLast) {
    Periods.Open();
    QStringList names;
    // Eof only turns true after a Next from the last row, so both names are collected before the
    // loop stops.
    for (Periods.First(); !Periods.Eof(); Periods.Next())
        names << Periods.FieldByName(QStringLiteral("NOM"))->AsString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Dupont"), QStringLiteral("Martin")}));
    // The delete does not touch the open snapshot. Only Close and Open reread the table, and an
    // empty table opens with Eof already true.
    Db->Exec(QStringLiteral("DELETE FROM TPeriod"));
    Periods.Close();
    Periods.Open();
    EXPECT_TRUE(Periods.Eof());
    EXPECT_EQ(Periods.RecordCount(), 0);
}

TEST_P(TableTest, PostWritesOnlyTheFieldsTheUserChanged) {
    Periods.Open();
    // Another program changes the note after our snapshot; our edit of the price must not undo it.
    Db->Exec(QStringLiteral("UPDATE TPeriod SET NOTE = 'autre' WHERE IDPERIODE = 0"));
    Periods.Edit();
    Periods.FieldByName(QStringLiteral("TARIF"))->SetAsFloat(90.5);
    Periods.Post();
    const auto rows = Rows(QStringLiteral("SELECT TARIF, NOTE, NOM FROM TPeriod WHERE IDPERIODE = 0"));
    // 90.5 is stored as 905000, the amount in units of one ten-thousandth.
    EXPECT_EQ(rows[0][0].toLongLong(), 905000);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("autre"));
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("Dupont"));
}

TEST_P(TableTest, ConfirmedEditWithoutChangeWritesNothing) {
    Periods.Open();
    // An Edit followed by Post with no field set writes nothing, so the other program's name
    // survives.
    Db->Exec(QStringLiteral("UPDATE TPeriod SET NOM = 'ailleurs' WHERE IDPERIODE = 0"));
    Periods.Edit();
    Periods.Post();
    EXPECT_EQ(Rows(QStringLiteral("SELECT NOM FROM TPeriod WHERE IDPERIODE = 0"))[0][0].toString(),
              QStringLiteral("ailleurs"));
}

TEST_P(TableTest, WritesCutTextByCharactersAndRoundCurrencyHalfToEven) {
    Periods.Open();
    // Sixty two-byte characters: the stored name must still have 50 of them, so the cut counts
    // characters, not bytes.
    const QString accented = QString(60, QChar(0x00E9)); // 60 × "é": two bytes each
    struct Case {
        double amount;
        qint64 stored;
    };
    // Each amount becomes units of 0.0001 rounded half to even. 1.23455 gives 12345.5 and rounds
    // to 12346, 1.23445 gives 12344.5 and rounds to 12344, 0.00015 gives 1.5 and rounds to 2,
    // 0.00005 gives 0.5 and rounds to 0, and -2.50005 gives -25000.5 and rounds to -25000.
    const Case amounts[] = {{1.23455, 12346},   {1.23445, 12344},     {0.00005, 0}, {0.00015, 2},
                            {-2.50005, -25000}, {12.3456789, 123457}, {1e-9, 0},    {80.5, 805000}};
    // Ids start at 10 to stay clear of the seeded periods 0 and 1.
    int id = 10;
    for (const Case& c : amounts) {
        Periods.Append();
        Periods.FieldByName(QStringLiteral("IDPERIODE"))->SetAsInteger(id);
        Periods.FieldByName(QStringLiteral("NOM"))->SetAsString(accented);
        // The 300-character note is cut to 255.
        Periods.FieldByName(QStringLiteral("NOTE"))->SetAsString(QString(300, QLatin1Char('x')));
        Periods.FieldByName(QStringLiteral("ACCOMPTE"))->SetAsFloat(c.amount);
        Periods.Post();
        const auto row = Rows(
            QStringLiteral("SELECT NOM, length(NOTE), ACCOMPTE FROM TPeriod WHERE IDPERIODE = %1").arg(id));
        EXPECT_EQ(row[0][0].toString(), QString(50, QChar(0x00E9)));
        EXPECT_EQ(row[0][1].toInt(), 255);
        EXPECT_EQ(row[0][2].toLongLong(), c.stored) << c.amount;
        ++id;
    }
}

TEST_P(TableTest, DatesAreStoredAsIsoTextAndReadBackInTheShortFormat) {
    // The fixed clock makes 2026 the current year, and two-digit years are resolved against it:
    // "76" gives 1976 and "75" gives 2075.
    Clock::SetFixed(MakeDateTime(QDate(2026, 12, 10)));
    Periods.Open();
    Periods.Append();
    Periods.FieldByName(QStringLiteral("IDPERIODE"))->SetAsInteger(5);
    Periods.FieldByName(QStringLiteral("DATEDEBUT"))->SetAsString(QStringLiteral("15/03/76"));
    Periods.FieldByName(QStringLiteral("DATEFIN"))->SetAsString(QStringLiteral("15/03/75"));
    Periods.Post();
    const auto row = Rows(QStringLiteral("SELECT DATEDEBUT, DATEFIN FROM TPeriod WHERE IDPERIODE = 5"));
    EXPECT_EQ(row[0][0].toString(), QStringLiteral("1976-03-15"));
    EXPECT_EQ(row[0][1].toString(), QStringLiteral("2075-03-15"));
    // The field reads back with the four-digit year it was resolved to.
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("DATEFIN"))->AsString(), QStringLiteral("15/03/2075"));
}

TEST_P(TableTest, AppendCancelAndDeleteKeepSnapshotAndFileInStep) {
    Periods.Open();
    // Append counts the pending row at once. Cancel takes it away again, and nothing reached the
    // file.
    Periods.Append();
    EXPECT_EQ(Periods.State(), TDataSetState::Insert);
    EXPECT_EQ(Periods.RecordCount(), 3);
    Periods.Cancel();
    EXPECT_EQ(Periods.RecordCount(), 2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0].toInt(), 2);

    // AppendRecord fills fields in column order and posts. RecNo counts from 0, so the third row
    // is 2.
    Periods.AppendRecord({7, QStringLiteral("Nouveau"), QStringLiteral("12"), QStringLiteral("11/07/24"),
                          QStringLiteral("12/07/24"), 10.0, 20.0, QStringLiteral("note")});
    EXPECT_EQ(Periods.RecNo(), 2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT NOM, NOTE FROM TPeriod WHERE IDPERIODE = 7"))[0],
              (QVariantList{QStringLiteral("Nouveau"), QStringLiteral("note")}));

    Periods.First();
    // The cursor lands on the next row, Martin, and the count drops from 3 to 2.
    Periods.Delete();
    EXPECT_EQ(Periods.RecordCount(), 2);
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("NOM"))->AsString(), QStringLiteral("Martin"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT IDPERIODE FROM TPeriod ORDER BY IDPERIODE")),
              (QList<QVariantList>{{qint64(1)}, {qint64(7)}}));
}

TEST_P(TableTest, AnEditLeftByMovingIsPostedAndAnUntouchedInsertIsDropped) {
    Periods.Open();
    Periods.Edit();
    Periods.FieldByName(QStringLiteral("NOM"))->SetAsString(QStringLiteral("Durand"));
    // Moving off a row in Edit posts it, while moving off an Append with no field set discards
    // that row.
    Periods.Next();
    EXPECT_EQ(Rows(QStringLiteral("SELECT NOM FROM TPeriod WHERE IDPERIODE = 0"))[0][0].toString(),
              QStringLiteral("Durand"));
    Periods.Append();
    Periods.First();
    EXPECT_EQ(Periods.RecordCount(), 2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0].toInt(), 2);
}

TEST_P(TableTest, RowsWithoutAnyKeyCanBeEditedAndDeletedOneByOne) {
    // Adds a second Dupont/Jean client, identical to the seeded one, so only position tells the
    // two apart.
    Db->Exec(QStringLiteral("INSERT INTO TClient (NOM, PRENOM) VALUES ('Dupont', 'Jean')"));
    TADOTable clients;
    clients.SetConnection(&Connection);
    clients.SetTableName(QStringLiteral("TClient"));
    clients.Open();
    ASSERT_EQ(clients.RecordCount(), 3);
    // Two identical rows: only the one under the cursor changes.
    clients.Last();
    clients.Edit();
    clients.FieldByName(QStringLiteral("PRENOM"))->SetAsString(QStringLiteral("Paul"));
    clients.Post();
    // The first row is the seeded Dupont: deleting it leaves Martin and the edited copy, in rowid
    // order.
    clients.First();
    clients.Delete();
    EXPECT_EQ(Rows(QStringLiteral("SELECT NOM, PRENOM FROM TClient ORDER BY rowid")),
              (QList<QVariantList>{{QStringLiteral("Martin"), QVariant()},
                                   {QStringLiteral("Dupont"), QStringLiteral("Paul")}}));
}

TEST_P(TableTest, WritingOutsideEditModeOrAnUnknownFieldFails) {
    Periods.Open();
    // Writing outside Edit and naming an unknown field both throw EDatabaseError. Inside Edit, the
    // text "12.50" and the nonexistent date 31 February throw EConvertError instead.
    EXPECT_THROW(Periods.FieldByName(QStringLiteral("NOM"))->SetAsString(QStringLiteral("x")),
                 EDatabaseError);
    EXPECT_THROW(Periods.FieldByName(QStringLiteral("INCONNU")), EDatabaseError);
    Periods.Edit();
    EXPECT_THROW(Periods.FieldByName(QStringLiteral("TARIF"))->SetAsString(QStringLiteral("12.50")),
                 EConvertError);
    EXPECT_THROW(Periods.FieldByName(QStringLiteral("DATEDEBUT"))->SetAsString(QStringLiteral("31/02/24")),
                 EConvertError);
    Periods.Cancel();
    // Cancel leaves the seeded values: 805 stored as 8050000 units.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TARIF, DATEDEBUT FROM TPeriod WHERE IDPERIODE = 0"))[0],
              (QVariantList{qint64(8050000), QStringLiteral("2024-07-01")}));
}

TEST_P(TableTest, AFailedPostKeepsTheRowInEditAndTheFileUnchanged) {
    Periods.Open();
    Periods.Append();
    // Post throws and keeps the Insert state with the row, so it can still be corrected or
    // cancelled.
    Periods.FieldByName(QStringLiteral("IDPERIODE"))->SetAsInteger(0); // already taken: unique index
    EXPECT_THROW(Periods.Post(), EDatabaseError);
    EXPECT_EQ(Periods.State(), TDataSetState::Insert);
    Periods.Cancel();
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0].toInt(), 2);
}

TEST_P(TableTest, CalculatedFieldsAreComputedForEachRowReadOrPosted) {
    TADOTable table;
    // Only the added fields exist in the data set, so FieldCount is 3 whatever TPeriod's other
    // columns are.
    table.AddField(QStringLiteral("TARIF"), TFieldType::Currency);
    table.AddField(QStringLiteral("ACCOMPTE"), TFieldType::Currency);
    TField* balance = table.AddField(QStringLiteral("SOLDE"), TFieldType::Float, 0, TFieldKind::Calculated);
    // Runs for each row read or posted: 805 − 100 gives 705 on Dupont, and after the post below
    // 805 − 900 gives −95.
    table.OnCalcFields = [](TDataSet* dataSet) {
        dataSet->FieldByName(QStringLiteral("SOLDE"))
            ->SetAsFloat(dataSet->FieldByName(QStringLiteral("TARIF"))->AsFloat() -
                         dataSet->FieldByName(QStringLiteral("ACCOMPTE"))->AsFloat());
    };
    table.SetConnection(&Connection);
    table.SetTableName(QStringLiteral("TPeriod"));
    table.Open();
    EXPECT_EQ(table.FieldCount(), 3);
    EXPECT_DOUBLE_EQ(balance->AsFloat(), 705.0);
    EXPECT_EQ(balance->DisplayText(), QStringLiteral("705,00 €"));
    table.Edit();
    table.FieldByName(QStringLiteral("ACCOMPTE"))->SetAsFloat(900);
    table.Post();
    EXPECT_EQ(balance->DisplayText(), QStringLiteral("-95,00 €"));
    // A calculated field cannot be written from outside the handler.
    EXPECT_THROW(balance->SetAsFloat(1), EDatabaseError);
}

TEST_P(TableTest, ARefreshWhoseCalculationFailsKeepsTheRowsReadBefore) {
    bool failing = false;
    // Throws only once failing is set, so the first Open succeeds and only the first Refresh
    // fails.
    Periods.OnCalcFields = [&failing](TDataSet*) {
        if (failing)
            throw EDatabaseError(QStringLiteral("calcul impossible"));
    };
    Periods.Open();
    Periods.Last();
    const QString bookmark = Periods.Bookmark();
    Db->Exec(QStringLiteral("DELETE FROM TPeriod WHERE IDPERIODE = 0"));
    failing = true;
    // The failed refresh keeps both old rows, the cursor on row 1 and the same bookmark.
    EXPECT_THROW(Periods.Refresh(), EDatabaseError);
    EXPECT_EQ(Periods.RecordCount(), 2);
    EXPECT_EQ(Periods.RecNo(), 1);
    EXPECT_EQ(Periods.Bookmark(), bookmark);
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("NOM"))->AsString(), QStringLiteral("Martin"));
    failing = false;
    // The second refresh drops Dupont. The bookmark still finds Martin, now the only row.
    ASSERT_TRUE(Periods.Refresh());
    EXPECT_EQ(Periods.RecordCount(), 1);
    EXPECT_EQ(Periods.Bookmark(), bookmark);
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("NOM"))->AsString(), QStringLiteral("Martin"));
}

TEST_P(TableTest, BookmarksReturnToTheSavedRowAndControlsCanBeSuspended) {
    Periods.Open();
    Recorder recorder;
    Recorder watcher;
    Periods.AddObserver(&recorder);
    Periods.AddWatcher(&watcher);
    Periods.Next();
    const QString mark = Periods.Bookmark();
    // From here until EnableControls the recorder hears nothing more, while the watcher still
    // hears every cursor move.
    Periods.DisableControls();
    for (Periods.First(); !Periods.Eof(); Periods.Next()) {
    }
    Periods.SetBookmark(mark);
    EXPECT_EQ(recorder.Events, std::vector<TDataEvent>{TDataEvent::CursorMoved});
    Periods.EnableControls();
    // EnableControls ends the pause with a single DataSetChanged.
    EXPECT_EQ(recorder.Events.back(), TDataEvent::DataSetChanged);
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("NOM"))->AsString(), QStringLiteral("Martin"));
    // A watcher heard every move as it came, and nothing when the controls came back.
    EXPECT_EQ(watcher.Events, std::vector<TDataEvent>(4, TDataEvent::CursorMoved));
    Periods.RemoveObserver(&recorder);
    Periods.RemoveObserver(&watcher);
}

TEST_P(TableTest, TheSnapshotIgnoresLaterRowsOfOtherProgramsButAQuerySeesThem) {
    Periods.Open();
    Db->Exec(QStringLiteral("INSERT INTO TPeriod (IDPERIODE, NOM) VALUES (9, 'Externe')"));
    // The snapshot taken by Open does not see the insert, while a query opened afterwards does.
    // Query rows cannot be edited.
    EXPECT_EQ(Periods.RecordCount(), 2);
    TADOQuery query;
    query.SetConnection(&Connection);
    query.SQL = QStringList{QStringLiteral("SELECT TPeriod.NOM FROM TPeriod WHERE (TPeriod.IDPERIODE = 9)")};
    query.Open();
    EXPECT_EQ(query.RecordCount(), 1);
    EXPECT_THROW(query.Edit(), EDatabaseError);
}

TEST_P(TableTest, AQueryTakesItsFieldTypesFromTheColumnsAndReplacesItsResultAtEachOpen) {
    TADOQuery query;
    query.SetConnection(&Connection);
    query.SQL =
        QStringList{QStringLiteral("SELECT TPeriod.NOM, TPeriod.DATEFIN, TPeriod.TARIF FROM TPeriod WHERE "
                                   "(((TPeriod.NOM)=\"Dupont\"))")};
    query.Open();
    ASSERT_EQ(query.RecordCount(), 1);
    EXPECT_EQ(query.FieldByName(QStringLiteral("DATEFIN"))->DisplayText(), QStringLiteral("10/07/2024"));
    EXPECT_EQ(query.FieldByName(QStringLiteral("TARIF"))->DisplayText(), QStringLiteral("805,00 €"));
    query.Close();
    query.SQL = QStringList{QStringLiteral("SELECT TClient.NOM FROM TClient")};
    query.Open();
    EXPECT_EQ(query.FieldCount(), 1);
    EXPECT_EQ(query.RecordCount(), 2);
    query.Close();
    // Trailing garbage makes Open throw and leaves the query inactive.
    query.SQL = QStringList{QStringLiteral("SELECT TPeriod.NOM FROM TPeriod WHERE NOM = 'x' garbage")};
    EXPECT_THROW(query.Open(), EDatabaseError);
    EXPECT_FALSE(query.Active());
}

TEST_P(TableTest, AppendingWhileANewRowIsModifiedPostsItFirstAndAddsBehindIt) {
    Periods.Open();
    Periods.Append();
    Periods.FieldByName(QStringLiteral("IDPERIODE"))->SetAsInteger(20);
    // The second Append first posts row 20, since it holds a change, then adds 21 behind it.
    Periods.Append();
    Periods.FieldByName(QStringLiteral("IDPERIODE"))->SetAsInteger(21);
    Periods.Post();
    QList<int> order;
    for (Periods.First(); !Periods.Eof(); Periods.Next())
        order << Periods.FieldByName(QStringLiteral("IDPERIODE"))->AsInteger();
    EXPECT_EQ(order, QList<int>({0, 1, 20, 21}));
}

TEST_P(TableTest, AmountsReadAsTextCarryNoGrouping) {
    // 1200 reads as "1200", with no thousands separator in either AsString or DisplayText.
    Db->Exec(QStringLiteral("UPDATE TPeriod SET TARIF = %1 WHERE IDPERIODE = 0").arg(Db->Amount(1200)));
    Periods.Open();
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("TARIF"))->AsString(), QStringLiteral("1200"));
    EXPECT_EQ(Periods.FieldByName(QStringLiteral("TARIF"))->DisplayText(), QStringLiteral("1200,00 €"));
}

TEST_P(TableTest, AStaleRowOfAnotherProgramIsNeitherChangedNorDeleted) {
    TADOTable clients;
    clients.SetConnection(&Connection);
    clients.SetTableName(QStringLiteral("TClient"));
    clients.Open();
    // Another program deletes the last client and adds another: SQLite gives it the same rowid.
    Db->Exec(QStringLiteral(
        "DELETE FROM TClient WHERE NOM = 'Martin'; INSERT INTO TClient (NOM) VALUES ('Autre')"));
    // Only the file engine is checked for rowid reuse. The refusal below must hold on both
    // engines.
    if (!Db->OnServer()) {
        ASSERT_EQ(Rows(QStringLiteral("SELECT rowid FROM TClient WHERE NOM = 'Autre'"))[0][0].toLongLong(),
                  2);
    }
    clients.Last();
    clients.Edit();
    clients.FieldByName(QStringLiteral("PRENOM"))->SetAsString(QStringLiteral("Paul"));
    // The row under the cursor no longer holds the values read, so Post throws and the typed Paul
    // stays in Edit.
    EXPECT_THROW(clients.Post(), ERecordChangedError);
    // What the user typed stays in the edit.
    EXPECT_EQ(clients.State(), TDataSetState::Edit);
    EXPECT_EQ(clients.FieldByName(QStringLiteral("PRENOM"))->AsString(), QStringLiteral("Paul"));
    clients.Cancel();
    // Delete is refused for the same stale row, and the snapshot keeps both rows.
    EXPECT_THROW(clients.Delete(), ERecordChangedError);
    EXPECT_EQ(clients.RecordCount(), 2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT NOM, PRENOM FROM TClient ORDER BY rowid")),
              (QList<QVariantList>{{QStringLiteral("Dupont"), QStringLiteral("Jean")},
                                   {QStringLiteral("Autre"), QVariant()}}));
}

TEST_P(FileTableTest, ARowIsRecognisedByWhatTheFileHoldsWhateverProgramWroteIt) {
    // Values another program wrote in its own way: an amount as a decimal, a date with a time of
    // midnight, a text in a number column; and nulls.
    Db->Exec(QStringLiteral("INSERT INTO TPeriod VALUES (7, NULL, '3', '2024-08-01 00:00:00', NULL, 12.5, "
                            "0.00005, 'x'); UPDATE TPeriod SET IDPERIODE = 'un' WHERE IDPERIODE = 1"));
    Periods.Open();
    // Posting each row must find it even though the stored forms differ from what the fields read:
    // 'un' in the id, a midnight time and a decimal amount.
    for (Periods.First(); !Periods.Eof(); Periods.Next()) {
        Periods.Edit();
        Periods.FieldByName(QStringLiteral("NOTE"))->SetAsString(QStringLiteral("vu"));
        Periods.Post();
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM TPeriod WHERE NOTE = 'vu'"))[0][0].toInt(), 3);
    // The row once written holds the program's own forms, and is recognised by them in turn.
    Periods.Last();
    Periods.Edit();
    Periods.FieldByName(QStringLiteral("ACCOMPTE"))->SetAsFloat(13);
    Periods.Post();
    Periods.Edit();
    Periods.FieldByName(QStringLiteral("NOTE"))->SetAsString(QStringLiteral("revu"));
    Periods.Post();
    Periods.Delete();
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0].toInt(), 2);
}

TEST_P(TableTest, WithAUniqueKeyOnlyTheKeyAndTheChangedColumnsMustBeAsRead) {
    Periods.Open();
    // 0.0001 is one unit, so TARIF becomes 1.
    Db->Exec(QStringLiteral("UPDATE TPeriod SET NOTE = 'autre', TARIF = %1 WHERE IDPERIODE = 0")
                 .arg(Db->Amount(0.0001)));
    // Another column changed: the price still goes in.
    Periods.Edit();
    Periods.FieldByName(QStringLiteral("ACCOMPTE"))->SetAsFloat(5);
    Periods.Post();
    // The changed column itself: refused.
    Periods.Edit();
    Periods.FieldByName(QStringLiteral("NOTE"))->SetAsString(QStringLiteral("mienne"));
    EXPECT_THROW(Periods.Post(), ERecordChangedError);
    Periods.Cancel();
    // ACCOMPTE 5 is stored as 50000 units, while the other program's TARIF and NOTE stand.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ACCOMPTE, TARIF, NOTE FROM TPeriod WHERE IDPERIODE = 0"))[0],
              (QVariantList{qint64(50000), qint64(1), QStringLiteral("autre")}));
    // Another program gives the row another identifier: it is no longer the period read.
    Db->Exec(QStringLiteral("UPDATE TPeriod SET IDPERIODE = 40 WHERE IDPERIODE = 1"));
    Periods.Last();
    EXPECT_THROW(Periods.Delete(), ERecordChangedError);
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0].toInt(), 2);
}

TEST_P(TableTest, ATransactionKeepsItsWritesOnlyWhenCommitted) {
    Periods.Open();
    // fileRows reads stored rows through the fixture, while snapshot reads columns 0 and 1 of the
    // data set.
    const auto fileRows = [this] {
        return Rows(QStringLiteral("SELECT IDPERIODE, NOM FROM TPeriod ORDER BY rowid"));
    };
    const auto snapshot = [this] {
        QList<QVariantList> rows;
        for (int i = 0; i < Periods.RecordCount(); ++i)
            rows << QVariantList{Periods.ValueAt(i, 0), Periods.ValueAt(i, 1)};
        return rows;
    };
    const auto before = fileRows();
    const auto snapshotBefore = snapshot();
    {
        // Leaving this scope without Commit undoes every write. Inside it the count is 2 because
        // the append makes 3, the delete makes 2, the inner append makes 3, and the inner scope's
        // end takes that append back.
        TWriteTransaction transaction(Connection);
        Periods.AppendRecord({5, QStringLiteral("Nouveau")});
        Periods.First();
        Periods.Edit();
        Periods.FieldByName(QStringLiteral("NOM"))->SetAsString(QStringLiteral("Changé"));
        Periods.Post();
        Periods.Last();
        Periods.Prior();
        Periods.Delete();
        {
            // An inner step undone alone.
            TWriteTransaction inner(Connection);
            Periods.AppendRecord({6, QStringLiteral("Intérieur")});
        }
        EXPECT_EQ(Periods.RecordCount(), 2);
        // No other connection sees any of it yet.
        EXPECT_EQ(fileRows(), before);
    }
    EXPECT_EQ(fileRows(), before);
    EXPECT_EQ(snapshot(), snapshotBefore);
    {
        // Both levels commit, so Gardé is stored last in rowid order and the snapshot holds 3
        // rows.
        TWriteTransaction transaction(Connection);
        {
            TWriteTransaction inner(Connection);
            Periods.AppendRecord({5, QStringLiteral("Gardé")});
            inner.Commit();
        }
        transaction.Commit();
    }
    EXPECT_EQ(fileRows().last(), (QVariantList{qint64(5), QStringLiteral("Gardé")}));
    EXPECT_EQ(Periods.RecordCount(), 3);
}

TEST_P(FileTableTest, ACommitTheFileRefusesPutsTheFileAndTheRowsBack) {
    Periods.Open();
    // Another program reads the file and keeps it open for reading: the commit cannot take it.
    sqlite3* reader = nullptr;
    // A second sqlite3 handle on the same file, separate from Connection.
    ASSERT_EQ(sqlite3_open(DbFile.toUtf8().constData(), &reader), SQLITE_OK);
    // The open read transaction keeps its hold on the file, so Connection's commit cannot
    // complete.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM TPeriod;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    try {
        TWriteTransaction transaction(Connection);
        Periods.AppendRecord({5, QStringLiteral("Nouveau")});
        transaction.Commit();
        ADD_FAILURE() << "committed under another program's read";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.Text().contains(QStringLiteral("verrouillée"))) << error.Text().toStdString();
    }
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    // After the refused commit, snapshot and file both keep the two seeded rows and no transaction
    // stays open.
    EXPECT_EQ(Periods.RecordCount(), 2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0].toInt(), 2);
    EXPECT_FALSE(Connection.InTransaction());
}

TEST_P(TableTest, TextsAreCutBetweenCharactersAsTheUserSeesThem) {
    Periods.Open();
    struct Case {
        QString written;
        QString stored;
    };
    // NOM holds 50 UTF-16 units. 49 x's plus an emoji make 51, so the emoji goes whole. 49 plus e
    // and its accent also make 51, so both go. 48 plus an emoji make exactly 50, so only z is cut.
    const QString x49(49, QLatin1Char('x'));
    const Case cases[] = {
        {x49 + QStringLiteral("😀"), x49},        // a surrogate pair across the limit
        {x49 + QStringLiteral("e\u0301z"), x49}, // a letter and its combining accent
        {QString(48, QLatin1Char('x')) + QStringLiteral("😀z"),
         QString(48, QLatin1Char('x')) + QStringLiteral("😀")},
        {QString(50, QLatin1Char('x')), QString(50, QLatin1Char('x'))},
    };
    int id = 30;
    for (const Case& c : cases) {
        Periods.Append();
        Periods.FieldByName(QStringLiteral("IDPERIODE"))->SetAsInteger(id);
        Periods.FieldByName(QStringLiteral("NOM"))->SetAsString(c.written);
        Periods.Post();
        EXPECT_EQ(
            Rows(QStringLiteral("SELECT NOM FROM TPeriod WHERE IDPERIODE = %1").arg(id))[0][0].toString(),
            c.stored);
        ++id;
    }
}

TEST(Currency, RoundsFromTheDecimalDigitsHalfToEvenWithinTheRange) {
    struct Case {
        const char* text;
        std::optional<qint64> units;
    };
    // Digits are parsed exactly, then rounded half to even. 0.000250001 is 2.50001 units, giving
    // 3. 0.00025 is 2.5, giving 2. 0.00035 is 3.5, giving 4. 922337203685477.5807 is the qint64
    // maximum, and the extra 5 rounds 5807.5 up past it. Empty or malformed text gives nullopt.
    const Case cases[] = {
        {"0.000250001", 3},
        {"0.00025", 2},
        {"0.00035", 4},
        {"-2.50005", -25000},
        {"12.3456789", 123457},
        {"1E2", 1000000},
        {"1.5e-4", 2},
        {"25e-5", 2},
        {"-0", 0},
        {"+7.", 70000},
        {"922337203685477.5807", 9223372036854775807LL},
        {"922337203685477.58075", std::nullopt},
        {"999999999999999", std::nullopt},
        {"1E308", std::nullopt},
        {"1E-400", 0},
        {"1E99999999999", std::nullopt},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrencyFromDecimal(QString::fromLatin1(c.text)), c.units) << c.text;
    // The double path rounds 0.000250001 to 3 as well, and gives nullopt for infinity.
    EXPECT_EQ(TryCurrencyFromDouble(0.000250001), 3);
    EXPECT_EQ(TryCurrencyFromDouble(std::numeric_limits<double>::infinity()), std::nullopt);
    try {
        // CurrencyFromDouble throws EConvertError for an out-of-range amount, with the value
        // written with a decimal comma in the message.
        CurrencyFromDouble(9.99e14);
        ADD_FAILURE() << "an amount beyond the currency was taken";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Text(), QStringLiteral("Le montant 9,99E+14 est hors des limites permises."));
    }
}

namespace {

// What only the server knows: a link that can be lost under a transaction.
class ServerTableTest : public TableTest {};

INSTANTIATE_TEST_SUITE_P(Server, ServerTableTest, testing::Values(TEngineKind::Server), EngineName);

} // namespace

TEST_P(ServerTableTest, ALinkLostBeforeTheCommitPutsTheRowsBackAndTheNextWriteMendsIt) {
    Periods.Open();
    try {
        TWriteTransaction transaction(Connection);
        Periods.AppendRecord({5, QStringLiteral("Nouveau")});
        Db->Exec(
            QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname = "
                           "current_database() AND pid <> pg_backend_pid()"));
        transaction.Commit();
        ADD_FAILURE() << "committed over a lost link";
    } catch (const EEngineError& error) {
        // The commit reports ConnectionLost with the lost-link text.
        EXPECT_EQ(error.Failure(), TEngineFailure::ConnectionLost);
        EXPECT_TRUE(error.Text().contains(QStringLiteral("a été perdue"))) << error.Text().toStdString();
    }
    // Snapshot and server are back to the two seeded rows, and no transaction is left.
    EXPECT_EQ(Periods.RecordCount(), 2);
    EXPECT_FALSE(Connection.InTransaction());
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0].toInt(), 2);
    // The next write succeeds on the same Connection without a new Open.
    Periods.AppendRecord({5, QStringLiteral("Nouveau")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT NOM FROM TPeriod WHERE IDPERIODE = 5"))[0][0].toString(),
              QStringLiteral("Nouveau"));
}
