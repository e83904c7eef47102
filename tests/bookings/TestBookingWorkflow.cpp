// SPDX-License-Identifier: GPL-3.0-or-later
#include "../app/MainWindowFixture.h"

#include "bookings/AddPeriodDlg.h"
#include "data/AddPeriodData.h"
#include "platform/db/DateTimeText.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DateTimePicker.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// What the user types in one showing of the period dialog; an empty client cancels it.
struct Entry {
    // An empty client cancels the dialog. "=" keeps the client shown, and any other name is
    // selected by its text.
    QString Client;
    // An empty room keeps the room shown.
    QString Room;
    // An invalid From leaves dates, amounts and note as shown. The one exception is a non-empty
    // Note, which still replaces the note.
    QDate From;
    QDate To;
    // Amounts are typed text using the comma as decimal separator.
    QString Deposit = QStringLiteral("0");
    QString Price = QStringLiteral("0");
    QString Note;
};

// The booking workflow on the file and on a server alike.
class Bookings : public MainWindowTest, public testing::WithParamInterface<TEngineKind> {
protected:
    // Each test runs once per engine: the file and a server.
    TEngineKind Engine() const override { return GetParam(); }

    // Some room names hold a LIKE wildcard or a quote. The identifiers 0, 1, 3, 4 and 6 leave 2
    // and 5 free. Period 6 is in room "100", which "10%" would match if taken as a pattern.
    QString FixtureSql() const override {
        return QStringLiteral(
            "INSERT INTO TClient (NOM) VALUES ('Dupont'), ('Martin');"
            "INSERT INTO TRoom VALUES ('12', NULL), ('1_', NULL), ('10%', NULL), ('L''Étable', NULL), ('11', "
            "NULL);"
            "INSERT INTO TPeriod VALUES (0, 'Dupont', '12', '2024-07-01', '2024-07-10', 0, 0, NULL);"
            "INSERT INTO TPeriod VALUES (1, 'Martin', '12', '2024-08-01', '2024-08-05', 0, 0, NULL);"
            "INSERT INTO TPeriod VALUES (3, 'Martin', '1_', '2024-09-01', '2024-09-05', 0, 0, NULL);"
            "INSERT INTO TPeriod VALUES (4, 'Martin', 'L''Étable', '2024-09-01', '2024-09-05', 0, 0, NULL);"
            "INSERT INTO TPeriod VALUES (6, 'Martin', '100', '2024-10-01', '2024-10-05', 0, 0, NULL);");
    }

    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Start();
        // Each modal dialog the application opens is handed to Play, which fills and closes it as
        // a user would and returns its result.
        Answers.OnModal = [this](QDialog* dialog) { return Play(dynamic_cast<TFormAddPeriod*>(dialog)); };
    }

    // Records what the dialog shows before any typing, then plays the next queued entry. A refused
    // add reopens the dialog, and that showing takes the following entry.
    int Play(TFormAddPeriod* dialog) {
        EXPECT_NE(dialog, nullptr);
        // Joins the title and the button caption with "|", which tells an add from a modify.
        Captions << dialog->windowTitle() + QLatin1Char('|') + dialog->SpeedButtonAdd->text();
        ClientItems = dialog->ComboBoxNames->Items();
        Shown << QStringList{dialog->ComboBoxNames->SelectedText(),
                             dialog->ComboBoxRooms->SelectedText(),
                             dialog->DateTimePickerFrom->date().toString(Qt::ISODate),
                             dialog->DateTimePickerTo->date().toString(Qt::ISODate),
                             dialog->EditAccompte->text(),
                             dialog->EditTarif->text(),
                             dialog->MemoNote->toPlainText()};
        // An empty queue or an empty client cancels. The empty entry is consumed, so a later
        // showing takes the entry after it.
        if (Entries.isEmpty() || Entries.first().Client.isEmpty()) {
            if (!Entries.isEmpty())
                Entries.removeFirst();
            dialog->SpeedButtonCancel->click();
            return dialog->result();
        }
        const Entry entry = Entries.takeFirst();
        if (entry.Client != QLatin1String("="))
            dialog->ComboBoxNames->SetItemIndex(dialog->ComboBoxNames->findText(entry.Client));
        if (!entry.Room.isEmpty())
            dialog->ComboBoxRooms->SetItemIndex(dialog->ComboBoxRooms->findText(entry.Room));
        // With From set, every field is typed, so an Entry's empty note clears the note.
        if (entry.From.isValid()) {
            dialog->DateTimePickerFrom->setDate(entry.From);
            dialog->DateTimePickerTo->setDate(entry.To);
            dialog->EditAccompte->setText(entry.Deposit);
            dialog->EditTarif->setText(entry.Price);
            dialog->MemoNote->setPlainText(entry.Note);
        } else if (!entry.Note.isEmpty()) {
            dialog->MemoNote->setPlainText(entry.Note);
        }
        dialog->SpeedButtonAdd->click();
        return dialog->result();
    }

    // Replaces any queue left by an earlier call. The insert button opens the period dialog
    // through the main window.
    void Add(const QList<Entry>& entries) {
        Entries = entries;
        Form->DBNavigatorPeriod->BtnClick(TNavigateBtn::nbInsert);
    }

    // Walks the period table from its first row to the given identifier, so nbEdit opens the
    // dialog on that row. An unknown identifier stops the walk at the end.
    void Modify(int id, const QList<Entry>& entries) {
        TDataSet& periods = Module->ADOTablePeriod;
        for (periods.First();
             !periods.Eof() && periods.FieldByName(QStringLiteral("IDPERIODE"))->AsInteger() != id;)
            periods.Next();
        Entries = entries;
        Form->DBNavigatorPeriod->BtnClick(TNavigateBtn::nbEdit);
    }

    // Counts in the database itself, not through the module's tables.
    int Count() const { return Rows(QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0].toInt(); }

    QStringList MessageTitles() const {
        QStringList titles;
        for (const TShownMessage& message : Answers.Messages())
            titles << message.Title;
        return titles;
    }

    // Consumed front to back by Play, one entry per showing of the dialog.
    QList<Entry> Entries;
    QStringList ClientItems;
    QStringList Captions;
    // One list per showing: client, room, ISO start and end dates, deposit, price and note.
    QList<QStringList> Shown;
};

// A stay for Martin with "0" amounts and no note.
Entry Stay(const char* room, QDate from, QDate to) {
    Entry entry;
    entry.Client = QStringLiteral("Martin");
    entry.Room = QString::fromUtf8(room);
    entry.From = from;
    entry.To = to;
    return entry;
}

// Keeps the shown client and room; with dates, types them and zero amounts.
Entry Keep(QDate from = QDate(), QDate to = QDate()) {
    Entry entry;
    entry.Client = QStringLiteral("=");
    entry.From = from;
    entry.To = to;
    return entry;
}

} // namespace

QUIMBELS_ON_BOTH_ENGINES(Bookings);

// Day bounds are inclusive. Period 0 holds room 12 from 1 to 10 July, so a stay starting on the
// 10th is refused and one starting on the 11th is accepted.
TEST_P(Bookings, AStayMayNotShareADayWithAnotherOfItsRoom) {
    struct Case {
        const char* what;
        Entry entry;
        bool accepted;
    };
    // Cases run in order and accepted stays remain in the table, so no case overlaps an earlier
    // accepted one.
    const Case cases[] = {
        {"begins on the last day of another", Stay("12", QDate(2024, 7, 10), QDate(2024, 7, 12)), false},
        {"ends on the first day of another", Stay("12", QDate(2024, 6, 20), QDate(2024, 7, 1)), false},
        {"inside another", Stay("12", QDate(2024, 7, 3), QDate(2024, 7, 4)), false},
        {"covers another", Stay("12", QDate(2024, 7, 25), QDate(2024, 8, 8)), false},
        {"in another room", Stay("11", QDate(2024, 7, 3), QDate(2024, 7, 4)), true},
        {"one free day", Stay("12", QDate(2024, 7, 20), QDate(2024, 7, 20)), true},
        {"the day after", Stay("12", QDate(2024, 7, 11), QDate(2024, 7, 12)), true},
        // Pattern characters and quotes in room names match only their own room.
        {"room 10% free while 100 is taken", Stay("10%", QDate(2024, 10, 2), QDate(2024, 10, 3)), true},
        {"room 1_ free while 12 is taken", Stay("1_", QDate(2024, 7, 3), QDate(2024, 7, 4)), true},
        {"room 1_ taken", Stay("1_", QDate(2024, 9, 2), QDate(2024, 9, 3)), false},
        {"room with apostrophe taken", Stay("L'Étable", QDate(2024, 9, 2), QDate(2024, 9, 3)), false},
    };
    for (const Case& c : cases) {
        const int before = Count();
        Answers.Clear();
        // The empty entry cancels the dialog that a refusal reopens.
        Add({c.entry, Entry()});
        EXPECT_EQ(Count(), before + (c.accepted ? 1 : 0)) << c.what;
        // A refusal shows exactly one message, titled Recouvrement. An accepted stay shows none.
        EXPECT_EQ(MessageTitles(), c.accepted ? QStringList() : QStringList{QStringLiteral("Recouvrement")})
            << c.what;
        if (!c.accepted) {
            EXPECT_EQ(Answers.Messages()[0].Text,
                      QStringLiteral("Cette période recouvrent une ou plusieurs périodes existantes !"));
        }
    }
}

TEST_P(Bookings, ARefusedDialogReopensOnWhatWasTypedAndCancellingSavesNothing) {
    // Overlaps period 0 from the 5th, so the add is refused and the dialog reopens.
    Entry overlapping = Stay("12", QDate(2024, 7, 5), QDate(2024, 7, 12));
    overlapping.Deposit = QStringLiteral("50,5");
    overlapping.Price = QStringLiteral("300");
    overlapping.Note = QStringLiteral("Vue sur mer");
    Add({overlapping, Entry()});
    ASSERT_EQ(Shown.size(), 2);
    // The reopened dialog shows what was typed, with amounts reformatted: "50,5" as "50,50" and
    // "300" as "300,00".
    EXPECT_EQ(Shown[1],
              QStringList({"Martin", "12", "2024-07-05", "2024-07-12", "50,50", "300,00", "Vue sur mer"}));
    EXPECT_EQ(Captions, QStringList({"Ajouter une Période...|Ajouter", "Ajouter une Période...|Ajouter"}));
    // Still only the five fixture rows, and the table has left insert mode.
    EXPECT_EQ(Count(), 5);
    EXPECT_EQ(Module->ADOTablePeriod.State(), TDataSetState::Browse);
}

TEST_P(Bookings, NewPeriodsTakeTheSmallestFreeIdentifierAndBecomeCurrent) {
    Entry first = Stay("11", QDate(2024, 1, 1), QDate(2024, 1, 2));
    first.Note = QStringLiteral("Première");
    first.Deposit = QStringLiteral("10");
    first.Price = QStringLiteral("80,5");
    // The fixture leaves 2 and 5 free, so the first add takes 2 and the second takes 5.
    Add({first});
    Add({Stay("11", QDate(2024, 1, 3), QDate(2024, 1, 4))});
    EXPECT_EQ(Rows(QStringLiteral("SELECT IDPERIODE FROM TPeriod WHERE CHAMBRE = '11' ORDER BY DATEDEBUT")),
              (QList<QVariantList>{{qint64(2)}, {qint64(5)}}));
    EXPECT_EQ(
        Rows(QStringLiteral(
            "SELECT NOM, DATEDEBUT, DATEFIN, ACCOMPTE, TARIF, NOTE FROM TPeriod WHERE IDPERIODE = 2"))[0],
        (QVariantList{"Martin", "2024-01-01", "2024-01-02", qint64(100000), qint64(805000), "Première"}));
    // The last added period, 5, becomes the current row, and the grid's row follows it.
    EXPECT_EQ(Module->ADOTablePeriodIDPERIODE->AsInteger(), 5);
    EXPECT_EQ(Form->DBGridPeriod->currentIndex().row(), Module->ADOTablePeriod.RecNo());
    EXPECT_DOUBLE_EQ(Module->ADOTablePeriodSOLDE->AsFloat(), 0.0);
}

TEST_P(Bookings, AnAddLeavesTheSearchForTheNextIdentifierWhereItStopped) {
    // A server tells every desk of each write, its own included: there the search starts again.
    if (GetParam() != TEngineKind::File)
        GTEST_SKIP() << "the file alone keeps the search between adds";
    // Three hundred periods with identifiers 0 to 299, one every two days from 1 January 2000, so
    // the first free identifier is 300.
    Db->Exec(
        QStringLiteral("DELETE FROM TPeriod;"
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
                       "INSERT INTO TPeriod SELECT i, 'Martin', '12', date('2000-01-01', '+' || (2 * i) || "
                       "' days'), date('2000-01-01', '+' || (2 * i) || ' days'), 0, 0, NULL FROM n"));
    // The module and window are rebuilt so they read the new rows from scratch.
    Form.reset();
    Module.reset();
    Start();
    Add({Stay("11", QDate(2024, 1, 1), QDate(2024, 1, 2))});
    const qint64 readBefore = Module->PeriodIdentifiersRead();
    Add({Stay("11", QDate(2024, 1, 3), QDate(2024, 1, 4))});
    // The first add found 300. The second starts from there and reads at most two identifiers to
    // reach 301.
    EXPECT_LE(Module->PeriodIdentifiersRead() - readBefore, 2);
    EXPECT_EQ(Module->ADOTablePeriodIDPERIODE->AsInteger(), 301);

    // A period given up makes its identifier the next one again.
    Db->Exec(QStringLiteral("DELETE FROM TPeriod WHERE IDPERIODE = 7"));
    // Once deleted directly in the database, 7 is again the smallest free identifier.
    Add({Stay("11", QDate(2024, 1, 5), QDate(2024, 1, 6))});
    EXPECT_EQ(Module->ADOTablePeriodIDPERIODE->AsInteger(), 7);
}

TEST_P(Bookings, TheNameListsAreSortedOncePerChangeOfTheirTable) {
    // Each add, then the return to the main window, which refreshes its own lists.
    const auto addAndReturn = [this](const Entry& entry) {
        Add({entry});
        Form->EvOnActivateForm();
    };
    addAndReturn(Stay("11", QDate(2024, 1, 1), QDate(2024, 1, 2)));
    // Sorts are counted after one add and return, so only the second pair is measured.
    const int sorts = TComboBox::SortCount();
    addAndReturn(Stay("11", QDate(2024, 1, 3), QDate(2024, 1, 4)));
    // A server tells every desk of each write, its own included: there the lists are read again.
    if (GetParam() == TEngineKind::File) {
        EXPECT_EQ(TComboBox::SortCount(), sorts);
    }

    struct Case {
        const char* what;
        QString client;
        std::function<void()> addClient;
    };
    const Case cases[] = {
        {"added in the client grid", QStringLiteral("Albert"),
         [this] { Module->ADOTableClient.AppendRecord({QStringLiteral("Albert")}); }},
        {"added by another program", QStringLiteral("Zoé"),
         [this] { Db->Exec(QStringLiteral("INSERT INTO TClient (NOM) VALUES ('Zoé')")); }},
    };
    // Each case books two days later than the one before, so the stays never overlap.
    int day = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The new client must appear in the dialog's list, as the client of the saved period, and
        // in the main window's list.
        c.addClient();
        Entry entry = Stay("11", QDate(2024, 1, day), QDate(2024, 1, day + 1));
        entry.Client = c.client;
        day += 2;
        addAndReturn(entry);
        EXPECT_TRUE(ClientItems.contains(c.client));
        EXPECT_EQ(Module->ADOTablePeriod.FieldByName(QStringLiteral("NOM"))->AsString(), c.client);
        EXPECT_TRUE(Form->ComboBoxClientName->Items().contains(c.client));
    }
    // After both cases, the dialog's last list holds the two new names in their sorted places.
    EXPECT_EQ(ClientItems, QStringList({"Albert", "Dupont", "Martin", "Zoé"}));
}

TEST_P(Bookings, TheFirstPeriodEverGetsZeroAndMissingClientsOrRoomsRefuseTheAdd) {
    // With no period left and the module rebuilt, the first add takes identifier 0.
    Db->Exec(QStringLiteral("DELETE FROM TPeriod"));
    Form.reset();
    Module.reset();
    Start();
    Add({Stay("12", QDate(2024, 1, 1), QDate(2024, 1, 2))});
    EXPECT_EQ(Rows(QStringLiteral("SELECT IDPERIODE FROM TPeriod"))[0][0].toInt(), 0);

    // With no room left, the add is refused before the dialog opens. Shown keeps only the first
    // add's showing, and a single message explains.
    Db->Exec(QStringLiteral("DELETE FROM TRoom"));
    Add({Stay("12", QDate(2024, 2, 1), QDate(2024, 2, 2))});
    EXPECT_TRUE(Shown.size() == 1);
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_EQ(Answers.Messages()[0].Title, QStringLiteral("Données manquantes"));
    EXPECT_EQ(
        Answers.Messages()[0].Text,
        QStringLiteral(
            "Impossible de créer une période car latable des clients et/ou des chambres\nest/sont vides !"));
    EXPECT_EQ(Count(), 1);
}

TEST_P(Bookings, ModifyingExcludesThePeriodItselfAndRefusesAMoveOntoAnother) {
    // Period 0 runs from 1 to 10 July. Shrinking it to 2 to 9 July overlaps only itself, which the
    // check leaves out.
    Entry shrink = Keep(QDate(2024, 7, 2), QDate(2024, 7, 9));
    shrink.Note = QStringLiteral("raccourci");
    Modify(0, {shrink});
    EXPECT_EQ(Rows(QStringLiteral("SELECT DATEDEBUT, DATEFIN, NOTE FROM TPeriod WHERE IDPERIODE = 0"))[0],
              (QVariantList{"2024-07-02", "2024-07-09", "raccourci"}));
    EXPECT_EQ(Captions.last(), QStringLiteral("Modifier une Période...|Modifier"));
    // The modify dialog opens on the row's own client, Dupont.
    EXPECT_EQ(Shown.last()[0], QStringLiteral("Dupont"));

    // 30 July to 2 August meets period 1 from 1 August, so it is refused. The empty entry cancels
    // the reopened dialog, and the row keeps its dates.
    Modify(0, {Keep(QDate(2024, 7, 30), QDate(2024, 8, 2)), Entry()});
    EXPECT_EQ(MessageTitles(), QStringList{QStringLiteral("Recouvrement")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT DATEDEBUT FROM TPeriod WHERE IDPERIODE = 0"))[0][0].toString(),
              QStringLiteral("2024-07-02"));
}

TEST_P(Bookings, AConfirmedUnchangedModifyWritesNothing) {
    // Another program changes the row behind the snapshot: an unchanged confirmation must not undo it.
    Db->Exec(QStringLiteral("UPDATE TPeriod SET NOTE = 'ailleurs' WHERE IDPERIODE = 1"));
    // Keep with no dates confirms the dialog exactly as it opened.
    Modify(1, {Keep()});
    EXPECT_EQ(Rows(QStringLiteral("SELECT NOTE FROM TPeriod WHERE IDPERIODE = 1"))[0][0].toString(),
              QStringLiteral("ailleurs"));
    EXPECT_TRUE(Answers.Messages().isEmpty());
}

TEST_P(Bookings, DeletingAsksFirstAndFreesTheIdentifier) {
    // Every message is answered OK, which confirms the deletion.
    Answers.OnMessage = [](const TShownMessage&) { return int(mrOk); };
    Module->ADOTablePeriod.First();
    Form->DBNavigatorPeriod->BtnClick(TNavigateBtn::nbDelete);
    EXPECT_EQ(Answers.Messages()[0].Text, QStringLiteral("Supprimer l'enregistrement ?"));
    // Four rows remain. The freed 0 is now the smallest free identifier, so the next stay takes
    // it.
    EXPECT_EQ(Count(), 4);
    Add({Stay("11", QDate(2024, 1, 1), QDate(2024, 1, 2))});
    EXPECT_EQ(Rows(QStringLiteral("SELECT CHAMBRE FROM TPeriod WHERE IDPERIODE = 0"))[0][0].toString(),
              QStringLiteral("11"));
}

TEST_P(Bookings, DatesOutsideTheTwoDigitYearWindowAreKeptAsTheyAre) {
    // Two periods in room 11 whose years a two-digit window would misread.
    Db->Exec(QStringLiteral(
        "INSERT INTO TPeriod VALUES (10, 'Dupont', '11', '1970-05-01', '1970-05-10', 0, 0, NULL);"
        "INSERT INTO TPeriod VALUES (11, 'Dupont', '11', '2080-05-01', '2080-05-10', 0, 0, NULL);"));
    Form.reset();
    Module.reset();
    Start();
    const QString dates =
        QStringLiteral("SELECT DATEDEBUT, DATEFIN FROM TPeriod WHERE IDPERIODE >= 10 ORDER BY IDPERIODE");
    const auto before = Rows(dates);
    // Each opening is recorded in Shown, period 10 first and then 11, so the pickers' dates can be
    // checked.
    Modify(10, {Keep()});
    Modify(11, {Keep()});
    EXPECT_EQ(Shown[0][2], QStringLiteral("1970-05-01"));
    EXPECT_EQ(Shown[1][3], QStringLiteral("2080-05-10"));
    Entry note = Keep();
    note.Note = QStringLiteral("seule la note change");
    // Changing only the note leaves both periods' dates as stored.
    Modify(10, {note});
    EXPECT_EQ(Rows(dates), before);
    // The first stay shares 10 May with period 10 and is refused. The reopened dialog then takes
    // the second stay, which is saved.
    Add({Stay("11", QDate(1970, 5, 10), QDate(1970, 5, 12)),
         Stay("11", QDate(1970, 6, 1), QDate(1970, 6, 2))});
    EXPECT_EQ(MessageTitles(), QStringList{QStringLiteral("Recouvrement")});
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT DATEDEBUT, DATEFIN FROM TPeriod WHERE DATEDEBUT = '1970-06-01'")).size(),
        1);
}

TEST_P(Bookings, ANameHoldingAPlaceholderIsOnlyAValue) {
    // Room names holding # markers and a quoted IDPERIODE, each with a period from 1 to 10 July.
    Db->Exec(QStringLiteral(
        "INSERT INTO TRoom VALUES ('B#d#', NULL), ('#f#', NULL), ('X''IDPERIODE''', NULL);"
        "INSERT INTO TPeriod VALUES (20, 'Dupont', 'B#d#', '2024-07-01', '2024-07-10', 0, 0, NULL);"
        "INSERT INTO TPeriod VALUES (21, 'Dupont', '#f#', '2024-07-01', '2024-07-10', 0, 0, NULL);"
        "INSERT INTO TPeriod VALUES (22, 'Dupont', 'X''IDPERIODE''', '2024-07-01', '2024-07-10', 0, "
        "0, NULL);"));
    Form.reset();
    Module.reset();
    Start();
    // Each stay overlaps its room's period and is refused, which shows the names were matched as
    // plain values.
    Add({Stay("B#d#", QDate(2024, 7, 5), QDate(2024, 7, 6)), Entry()});
    Add({Stay("#f#", QDate(2024, 7, 5), QDate(2024, 7, 6)), Entry()});
    EXPECT_EQ(MessageTitles(), QStringList({QStringLiteral("Recouvrement"), QStringLiteral("Recouvrement")}));
    Answers.Clear();
    Entry note = Keep();
    note.Note = QStringLiteral("modifiée");
    // Changing the note of period 22 must succeed without any message.
    Modify(22, {note});
    EXPECT_TRUE(Answers.Messages().isEmpty()) << Answers.Messages().value(0).Text.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT NOTE FROM TPeriod WHERE IDPERIODE = 22"))[0][0].toString(),
              note.Note);
    // The five fixture rows plus the three inserted; the refused adds saved nothing.
    EXPECT_EQ(Count(), 8);
}

TEST_P(Bookings, AModifyWritesOnlyWhatTheUserChangedAndNeverOverAnotherProgramsChange) {
    // Another program changes the price: the user's new note goes in beside it.
    Db->Exec(QStringLiteral("UPDATE TPeriod SET TARIF = %1 WHERE IDPERIODE = 1").arg(Db->Amount(99)));
    Entry note = Keep();
    note.Note = QStringLiteral("la mienne");
    Modify(1, {note});
    EXPECT_EQ(Rows(QStringLiteral("SELECT TARIF, NOTE FROM TPeriod WHERE IDPERIODE = 1"))[0],
              (QVariantList{qint64(990000), "la mienne"}));
    EXPECT_TRUE(Answers.Messages().isEmpty());

    // Another program changes the note the user is changing too: nothing is written, the user is
    // told, and the dialog comes back with what was typed.
    Db->Exec(QStringLiteral("UPDATE TPeriod SET NOTE = 'la sienne' WHERE IDPERIODE = 0"));
    Entry mine = Keep();
    mine.Note = QStringLiteral("la mienne aussi");
    // The empty entry cancels the dialog reopened after the conflict.
    Modify(0, {mine, Entry()});
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_TRUE(
        Answers.Messages()[0].Text.contains(QStringLiteral("modifié ou supprimé par un autre programme")));
    EXPECT_EQ(Shown.last()[6], QStringLiteral("la mienne aussi"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT NOTE FROM TPeriod WHERE IDPERIODE = 0"))[0][0].toString(),
              QStringLiteral("la sienne"));
    EXPECT_EQ(Module->ADOTablePeriod.State(), TDataSetState::Browse);
    // The module's current row still holds the empty note it loaded before the other program's
    // change.
    EXPECT_EQ(Module->ADOTablePeriodNOTE->AsString(), QString());
}
