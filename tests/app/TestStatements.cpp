// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"
#include "WindowFocus.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/RadioGroup.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// Clients include names with a double quote, a single quote and the word NOM. Periods cover a stay
// across New Year and three March 2002 stays on the first day, on the last day and straddling 1
// March. Another period lies beyond the year list and belongs to a client absent from the client
// table.
class Statements : public MainWindowTest {
protected:
    QString FixtureSql() const override {
        return QStringLiteral(
            "INSERT INTO TClient (NOM) VALUES ('Dupont'), ('Martin'), ('O\"Neil'), ('D''Artagnan'), ('NOM');"
            "INSERT INTO TRoom VALUES ('12', NULL), ('3', NULL);"
            "INSERT INTO TPeriod VALUES (0, 'Dupont', '12', '2005-12-28', '2006-01-03', 0, 1000000, 'Nouvel "
            "an');"
            "INSERT INTO TPeriod VALUES (1, 'Dupont', '12', '2005-03-10', '2005-03-12', 0, 0, NULL);"
            "INSERT INTO TPeriod VALUES (2, 'Martin', '3', '2002-03-01', '2002-03-01', 0, 0, NULL);"
            "INSERT INTO TPeriod VALUES (3, 'Martin', '3', '2002-03-31', '2002-03-31', 0, 0, NULL);"
            "INSERT INTO TPeriod VALUES (4, 'Martin', '3', '2002-02-28', '2002-03-02', 0, 0, NULL);"
            "INSERT INTO TPeriod VALUES (5, 'O\"Neil', '12', '2005-06-01', '2005-06-05', 0, 0, NULL);"
            "INSERT INTO TPeriod VALUES (6, 'D''Artagnan', '12', '2002-03-15', '2002-03-20', 0, 0, NULL);"
            "INSERT INTO TPeriod VALUES (7, 'NOM', '3', '2005-07-01', '2005-07-02', 0, 0, NULL);"
            // Booked beyond the years of the list, by a client no longer in the client table.
            "INSERT INTO TPeriod VALUES (8, 'Lefèvre', '12', '2029-08-10', '2029-08-12', 0, 0, NULL);");
    }

    // Each test starts with the window built and activated once, so its lists are already filled.
    void SetUp() override {
        MainWindowTest::SetUp();
        Start();
        Form->EvOnActivateForm();
    }

    // A failed ASSERT here returns only from this helper, and the test goes on with the box
    // unchanged.
    static void Select(TComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->SetItemIndex(index);
    }

    // Sets the choice and then calls the click handler, which the radio group would otherwise
    // trigger.
    void ChooseMode(int mode) {
        Form->RadioGroupBilan->SetItemIndex(mode);
        Form->EvOnClickBilanRadioButton();
    }

    // A statement has no identifier column: its rows are told apart by client and first day.
    QStringList Listed() const {
        QStringList rows;
        TDataSet& bilan = Module->ADOQueryBilan;
        if (!bilan.Active())
            return rows;
        for (bilan.First(); !bilan.Eof(); bilan.Next())
            rows << bilan.FieldByName(QStringLiteral("NOM"))->AsString() + QLatin1Char(' ') +
                        bilan.FieldByName(QStringLiteral("DATEDEBUT"))->AsString();
        rows.sort();
        return rows;
    }
};

// The user's part: the main window shown and active, keys typed into the boxes' edit fields.
class StatementsTyped : public Statements {
protected:
    // Showing and activating the window lets typed keys reach the boxes through real focus.
    void SetUp() override {
        Statements::SetUp();
        Form->show();
        ActivateForm();
    }

    // ActivateAndWait makes this window active and reports whether that happened.
    void ActivateForm() { ASSERT_TRUE(ActivateAndWait(Form.get())); }

    // Keys as typed one by one; '<' stands for Backspace and '~' empties the field first.
    static void Type(TComboBox* box, const QString& keys) {
        for (const QChar key : keys) {
            // Selecting all and then pressing Backspace clears the field in one edit.
            if (key == QLatin1Char('~')) {
                box->lineEdit()->selectAll();
                QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
            } else if (key == QLatin1Char('<')) {
                QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
            } else if (key.unicode() < 0x80) {
                QTest::keyClicks(box->lineEdit(), QString(key));
            } else {
                // A letter with no key of its own on QTest's keyboard, as a compose key gives it.
                QTest::sendKeyEvent(QTest::Click, box->lineEdit(), Qt::Key_unknown, QString(key),
                                    Qt::NoModifier);
            }
        }
    }

    // Picks a date in a picker's calendar and closes it, as the user does.
    static void PickDate(TDateTimePicker* picker, const QDate& date) {
        // Showing and hiding the calendar's window stands for opening and closing it. The date is
        // set before hiding, so a rebuild triggered by the close sees the new date.
        QWidget* popup = picker->calendarWidget()->window();
        popup->show();
        picker->calendarWidget()->setSelectedDate(date);
        picker->setDate(date);
        popup->hide();
    }
};

} // namespace

// Modes 0 to 5 select by client, room, year, interval, client and year, or client and interval. A
// period is listed by year or interval only if it lies wholly inside it, so the New Year stay is
// in neither year and the stay from 28 February to 2 March is outside March. Each case sets only
// the controls it uses; the others keep what earlier cases chose.
TEST_F(Statements, EachModeListsExactlyTheMatchingPeriods) {
    struct Case {
        int mode;
        const char* client;
        const char* room;
        const char* year;
        QDate from;
        QDate to;
        QStringList expected;
    };
    const QDate march1(2002, 3, 1), march31(2002, 3, 31);
    const Case cases[] = {
        {0, "Dupont", "", "", {}, {}, {"Dupont 10/03/2005", "Dupont 28/12/2005"}},
        {0, "O\"Neil", "", "", {}, {}, {"O\"Neil 01/06/2005"}},
        {0, "D'Artagnan", "", "", {}, {}, {"D'Artagnan 15/03/2002"}},
        {0, "NOM", "", "", {}, {}, {"NOM 01/07/2005"}},
        {1,
         "",
         "3",
         "",
         {},
         {},
         {"Martin 01/03/2002", "Martin 28/02/2002", "Martin 31/03/2002", "NOM 01/07/2005"}},
        // A stay across New Year belongs to neither year.
        {2, "", "", "2005", {}, {}, {"Dupont 10/03/2005", "NOM 01/07/2005", "O\"Neil 01/06/2005"}},
        {2, "", "", "2006", {}, {}, {}},
        {3, "", "", "", march1, march31, {"D'Artagnan 15/03/2002", "Martin 01/03/2002", "Martin 31/03/2002"}},
        {3, "", "", "", march1, march1, {"Martin 01/03/2002"}},
        {4, "Martin", "", "2002", {}, {}, {"Martin 01/03/2002", "Martin 28/02/2002", "Martin 31/03/2002"}},
        {5, "Martin", "", "", march1, march31, {"Martin 01/03/2002", "Martin 31/03/2002"}},
    };
    for (const Case& c : cases) {
        if (*c.client != '\0')
            Select(Form->ComboBoxClientName, QString::fromUtf8(c.client));
        if (*c.room != '\0')
            Select(Form->ComboBoxRoomNbr, QString::fromUtf8(c.room));
        if (*c.year != '\0')
            Select(Form->ComboBoxYears, QString::fromUtf8(c.year));
        if (c.from.isValid()) {
            Form->DateTimePickerDebut->setDate(c.from);
            Form->DateTimePickerFin->setDate(c.to);
        }
        Form->RadioGroupBilan->SetItemIndex(c.mode);
        // The selection handler rebuilds even when the mode is unchanged, which ChooseMode would
        // not do.
        Form->EvOnChangeBilanSelection();
        EXPECT_EQ(Listed(), c.expected) << "mode " << c.mode << " " << c.client << c.room << c.year;
    }
}

// Each row of the table gives, for one mode, which of the five selection controls are enabled.
TEST_F(Statements, EachModeEnablesExactlyItsSelectionControls) {
    const QList<QWidget*> controls{Form->ComboBoxClientName, Form->ComboBoxRoomNbr, Form->ComboBoxYears,
                                   Form->DateTimePickerDebut, Form->DateTimePickerFin};
    const QList<QList<bool>> expected{{true, false, false, false, false}, {false, true, false, false, false},
                                      {false, false, true, false, false}, {false, false, false, true, true},
                                      {true, false, true, false, false},  {true, false, false, true, true}};
    for (int mode = 0; mode < 6; ++mode) {
        ChooseMode(mode);
        for (int i = 0; i < controls.size(); ++i)
            EXPECT_EQ(controls[i]->isEnabled(), expected[mode][i]) << "mode " << mode << " control " << i;
    }
}

// OpenCounter counts how many times the statement query is opened. Activating while the mode is
// unchanged does not reopen it, nor does choosing the current mode again. A new mode reopens it
// once, and each selection event reopens it.
TEST_F(Statements, RebuildsOnlyWhenTheModeChangesOrASelectionIsMade) {
    OpenCounter counter(&Module->ADOQueryBilan);
    Form->EvOnActivateForm(); // mode 0 already remembered
    EXPECT_EQ(counter.Opens, 0);
    ChooseMode(0);
    EXPECT_EQ(counter.Opens, 0);
    ChooseMode(2);
    EXPECT_EQ(counter.Opens, 1);
    ChooseMode(2);
    EXPECT_EQ(counter.Opens, 1);
    Form->EvOnChangeBilanSelection();
    EXPECT_EQ(counter.Opens, 2);
    // After a user choice the next activation rebuilds once, remembering mode value 0 again.
    Form->EvOnActivateForm();
    Form->EvOnActivateForm();
    EXPECT_EQ(counter.Opens, 3);
}

// Once the end date is before the start date, closing the calendar shows one error and neither
// reopens the query nor changes the listed rows.
TEST_F(Statements, AnInvertedIntervalIsRefusedAndTheStatementStays) {
    Form->DateTimePickerDebut->setDate(QDate(2002, 3, 1));
    Form->DateTimePickerFin->setDate(QDate(2002, 3, 31));
    Form->RadioGroupBilan->SetItemIndex(3);
    Form->EvOnCloseUpBilanRangeDates();
    const QStringList before = Listed();
    ASSERT_EQ(before.size(), 3);
    OpenCounter counter(&Module->ADOQueryBilan);
    Form->DateTimePickerFin->setDate(QDate(2002, 2, 28));
    Form->EvOnCloseUpBilanRangeDates();
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_EQ(Answers.Messages()[0].Text, QStringLiteral("L'intervalle de date choisi est incorrect !"));
    EXPECT_EQ(Answers.Messages()[0].Title, QStringLiteral("Erreur"));
    EXPECT_EQ(Answers.Messages()[0].Type, TMsgDlgType::Error);
    EXPECT_EQ(counter.Opens, 0);
    EXPECT_EQ(Listed(), before);
}

// Setting a date from code does not rebuild the statement. Opening and closing the end picker's
// calendar rebuilds it once.
TEST_F(Statements, ClosingAPickersCalendarRebuildsButTypingADateDoesNot) {
    OpenCounter counter(&Module->ADOQueryBilan);
    Form->DateTimePickerDebut->setDate(QDate(2002, 1, 1));
    EXPECT_EQ(counter.Opens, 0);
    QWidget* popup = Form->DateTimePickerFin->calendarWidget()->window();
    popup->show();
    popup->hide();
    EXPECT_EQ(counter.Opens, 1);
}

// The rented-good name is read at each rebuild, so setting the field alone retitles the room
// column. The amount titles carry fixed padding. The tariff cell shows the field's DisplayText.
TEST_F(Statements, TheGridColumnsGetTheirWidthsAndTitlesAtEachRebuild) {
    Form->RentedGoodName = QStringLiteral("GITE");
    ChooseMode(1);
    const QList<TColumn> columns = Form->DBGridBilan->Columns();
    ASSERT_EQ(columns.size(), 7);
    QStringList titles;
    QList<int> widths;
    for (const TColumn& column : columns) {
        titles << column.Title;
        widths << column.Width;
    }
    EXPECT_EQ(titles, QStringList({"NOM", "GITE", "DATEDEBUT", "DATEFIN", "ACCOMPTE  (€)",
                                   "TARIF              (€)", "NOTE"}));
    EXPECT_EQ(widths, QList<int>({120, 70, 90, 90, 100, 100, 1500}));
    EXPECT_EQ(Form->DBGridBilan->model()->data(Form->DBGridBilan->model()->index(0, 5)).toString(),
              Module->ADOQueryBilan.FieldByName(QStringLiteral("TARIF"))->DisplayText());
}

// 30 entries from 1999 through 2028 inclusive (2028 − 1999 + 1 = 30), with the first one selected.
TEST_F(Statements, TheYearListRunsFrom1999ToTwoYearsAfterTheCurrentOne) {
    const QStringList years = Form->ComboBoxYears->Items();
    EXPECT_EQ(years.first(), QStringLiteral("1999"));
    EXPECT_EQ(years.last(), QStringLiteral("2028"));
    EXPECT_EQ(years.size(), 30);
    EXPECT_EQ(Form->ComboBoxYears->SelectedText(), QStringLiteral("1999"));
}

// An empty client table still leaves an open, empty statement and shows no message.
TEST_F(Statements, WithNoClientAtAllTheClientStatementIsEmptyWithoutMessage) {
    ExecSql(QStringLiteral("Quimbels.mdb"), QStringLiteral("DELETE FROM TClient"));
    Form.reset();
    Module.reset();
    Start();
    Form->EvOnActivateForm();
    EXPECT_TRUE(Module->ADOQueryBilan.Active());
    EXPECT_EQ(Module->ADOQueryBilan.RecordCount(), 0);
    EXPECT_TRUE(Answers.Messages().isEmpty());
}

// From 1970 to 2030 the statement lists ten periods: the nine fixture periods and the 1970 one.
// The 2080 period appears only once the end is moved to 2099, and alone once the start is moved to
// 2080.
TEST_F(Statements, AnIntervalListsItsPeriodsWhateverTheirCentury) {
    ExecSql(QStringLiteral("Quimbels.mdb"),
            QStringLiteral(
                "INSERT INTO TPeriod VALUES (9, 'Dupont', '12', '1970-05-01', '1970-05-10', 0, 0, NULL);"
                "INSERT INTO TPeriod VALUES (10, 'Martin', '3', '2080-01-01', '2080-01-02', 0, 0, NULL);"));
    Form->DateTimePickerDebut->setDate(QDate(1970, 1, 1));
    Form->DateTimePickerFin->setDate(QDate(2030, 12, 31));
    ChooseMode(3);
    EXPECT_EQ(Listed().size(), 10);
    EXPECT_TRUE(Listed().contains(QStringLiteral("Dupont 01/05/1970")));
    Form->DateTimePickerFin->setDate(QDate(2099, 12, 31));
    Form->EvOnCloseUpBilanRangeDates();
    EXPECT_TRUE(Listed().contains(QStringLiteral("Martin 01/01/2080")));
    Form->DateTimePickerDebut->setDate(QDate(2080, 1, 1));
    Form->EvOnCloseUpBilanRangeDates();
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("Martin 01/01/2080")});
}

// Client names that contain placeholder tokens are substituted as plain values in every client
// mode. Each name lists only its own period, and no message appears.
TEST_F(Statements, ANameHoldingAPlaceholderIsOnlyAValue) {
    ExecSql(
        QStringLiteral("Quimbels.mdb"),
        QStringLiteral(
            "INSERT INTO TClient (NOM) VALUES ('''DATED'''), ('X''DATEF'' ''NOM''');"
            "INSERT INTO TPeriod VALUES (9, '''DATED''', '12', '2002-03-05', '2002-03-06', 0, 0, NULL);"
            "INSERT INTO TPeriod VALUES (10, 'X''DATEF'' ''NOM''', '12', '2002-03-07', '2002-03-08', 0, 0, "
            "NULL);"));
    Form->EvOnActivateForm();
    Form->DateTimePickerDebut->setDate(QDate(2002, 3, 1));
    Form->DateTimePickerFin->setDate(QDate(2002, 3, 31));
    Select(Form->ComboBoxYears, QStringLiteral("2002"));
    for (const int mode : {0, 4, 5}) {
        Select(Form->ComboBoxClientName, QStringLiteral("'DATED'"));
        Form->RadioGroupBilan->SetItemIndex(mode);
        Form->EvOnChangeBilanSelection();
        EXPECT_EQ(Listed(), QStringList{QStringLiteral("'DATED' 05/03/2002")}) << mode;
        Select(Form->ComboBoxClientName, QStringLiteral("X'DATEF' 'NOM'"));
        Form->EvOnChangeBilanSelection();
        EXPECT_EQ(Listed(), QStringList{QStringLiteral("X'DATEF' 'NOM' 07/03/2002")}) << mode;
    }
    EXPECT_TRUE(Answers.Messages().isEmpty());
}

// Each step types keys in the box of its mode, then checks the box shows exactly what was typed,
// with no completion, and that the rows match that text. A half-typed year lists nothing, while a
// year beyond the list still filters. Client names match without regard to case, but only for
// clients in the client table.
TEST_F(StatementsTyped, AtEachKeystrokeTheRowsAreThoseOfTheTextTheBoxShows) {
    const QStringList martin{"Martin 01/03/2002", "Martin 28/02/2002", "Martin 31/03/2002"};
    const QStringList in2005{"Dupont 10/03/2005", "NOM 01/07/2005", "O\"Neil 01/06/2005"};
    struct Step {
        int mode;
        const char* keys;
        const char* shown;
        QStringList expected;
    };
    const Step steps[] = {
        // A year half typed names no year: nothing is listed, and nothing is completed in the box.
        {2, "~2", "2", {}},
        {2, "0", "20", {}},
        {2, "0", "200", {}},
        {2, "5", "2005", in2005},
        {2, "<", "200", {}},
        // A year beyond the list is a year all the same.
        {2, "~2029", "2029", {"Lefèvre 10/08/2029"}},
        {2, "~20x9", "20x9", {}},
        {0, "~Mart", "Mart", {}},
        {0, "in", "Martin", martin},
        {0, "ez", "Martinez", {}},
        {0, "~martin", "martin", martin},
        {0, "~Lefèvre", "Lefèvre", {}},
        // The year box still names no year.
        {4, "~Martin", "Martin", {}},
    };
    // Boxes indexed by mode. Modes 1 and 3 have no typed box and are not used in the steps.
    TComboBox* const boxes[] = {Form->ComboBoxClientName, nullptr, Form->ComboBoxYears, nullptr,
                                Form->ComboBoxClientName};
    for (const Step& step : steps) {
        if (Form->RadioGroupBilan->ItemIndex() != step.mode)
            ChooseMode(step.mode);
        Type(boxes[step.mode], QString::fromUtf8(step.keys));
        EXPECT_EQ(boxes[step.mode]->Text(), QString::fromUtf8(step.shown)) << step.keys;
        EXPECT_EQ(Listed(), step.expected) << step.keys;
    }
    // Mode 4 with "Martin" and a year typed that the list does not hold.
    Type(Form->ComboBoxYears, QStringLiteral("~2002"));
    EXPECT_EQ(Listed(), martin);
    Type(Form->ComboBoxYears, QStringLiteral("<"));
    EXPECT_EQ(Listed(), QStringList());
    EXPECT_TRUE(Answers.Messages().isEmpty());
}

// Returning from another application neither rebuilds nor touches the typed selections.
TEST_F(StatementsTyped, ComingBackFromAnotherApplicationKeepsTheStatementAndItsSelections) {
    ChooseMode(4);
    Type(Form->ComboBoxClientName, QStringLiteral("~Martin"));
    Type(Form->ComboBoxYears, QStringLiteral("~2002"));
    const QStringList before = Listed();
    ASSERT_EQ(before.size(), 3);
    OpenCounter rebuilds(&Module->ADOQueryBilan);

    // The program has no active window while the user works in another application.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(Form->isActiveWindow());
    EXPECT_EQ(rebuilds.Opens, 0);
    EXPECT_EQ(Form->ComboBoxClientName->Text(), QStringLiteral("Martin"));
    EXPECT_EQ(Form->ComboBoxYears->Text(), QStringLiteral("2002"));
    EXPECT_EQ(Listed(), before);

    // Coming back from a window of the program refreshes the tab, as it always did.
    QDialog dialog(Form.get());
    dialog.show();
    ASSERT_TRUE(ActivateAndWait(&dialog));
    dialog.close();
    ActivateForm();
    EXPECT_EQ(rebuilds.Opens, 1);
    EXPECT_EQ(Form->ComboBoxYears->Text(), QStringLiteral("1999"));
    EXPECT_EQ(Form->ComboBoxClientName->Text(), QStringLiteral("D'Artagnan"));
}

// The error is shown as a real message box that becomes active and then closes. Reactivating the
// main window afterwards must not rebuild the statement or reset the mode or the typed selections.
TEST_F(StatementsTyped, ARefusedIntervalLeavesTheStatementAndTheSelectionsAsTheyWere) {
    // The message is a real window, which becomes active and closes before the main window is again.
    Answers.OnMessage = [this](const TShownMessage& message) {
        QMessageBox box(QMessageBox::Critical, message.Title, message.Text, QMessageBox::Ok, Form.get());
        box.show();
        EXPECT_TRUE(ActivateAndWait(&box));
        box.close();
        return static_cast<int>(mrOk);
    };
    ChooseMode(4);
    Type(Form->ComboBoxClientName, QStringLiteral("~Martin"));
    Type(Form->ComboBoxYears, QStringLiteral("~2005"));
    ChooseMode(5);
    // The end is picked before the start, and the assertion below shows that neither pick was
    // refused.
    PickDate(Form->DateTimePickerFin, QDate(2002, 3, 31));
    PickDate(Form->DateTimePickerDebut, QDate(2002, 3, 1));
    ASSERT_TRUE(Answers.Messages().isEmpty());
    const QStringList before = Listed();
    ASSERT_EQ(before, QStringList({"Martin 01/03/2002", "Martin 31/03/2002"}));
    OpenCounter rebuilds(&Module->ADOQueryBilan);

    PickDate(Form->DateTimePickerFin, QDate(2002, 2, 28));
    // This activation follows the message box's own activation and close, which is the sequence
    // under test.
    ActivateForm();

    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_EQ(Answers.Messages()[0].Text, QStringLiteral("L'intervalle de date choisi est incorrect !"));
    EXPECT_EQ(rebuilds.Opens, 0);
    EXPECT_EQ(Listed(), before);
    EXPECT_EQ(Form->ComboBoxClientName->Text(), QStringLiteral("Martin"));
    EXPECT_EQ(Form->ComboBoxYears->Text(), QStringLiteral("2005"));
    EXPECT_EQ(Form->RadioGroupBilan->ItemIndex(), 5);
}
