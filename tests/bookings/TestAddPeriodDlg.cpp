// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookings/AddPeriodDlg.h"
#include "data/AddPeriodData.h"
#include "platform/db/Currency.h"
#include "platform/db/DateTimeText.h"
#include "platform/os/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class PeriodDialog : public testing::Test {
protected:
    // Fixes the clock at 10 December 2026, 15:00, so a new period's "today" is a known date in
    // every test. The pickers are compared on dates only.
    void SetUp() override { Clock::SetFixed(MakeDateTime(QDate(2026, 12, 10), QTime(15, 0))); }

    std::unique_ptr<TFormAddPeriod> Open() {
        // The dialog reads the two lists and Record when it is built, and confirming writes Record
        // back. All three are fixture members, so they outlive the dialog that each test holds.
        return std::make_unique<TFormAddPeriod>(nullptr, &Clients, &Rooms, &Record);
    }

    // Given unsorted and in mixed case. The dialog lists them as Bernard, dupont, Martin, so its
    // sort ignores case.
    QStringList Clients{QStringLiteral("Martin"), QStringLiteral("dupont"), QStringLiteral("Bernard")};
    QStringList Rooms{QStringLiteral("12"), QStringLiteral("3")};
    TAddPeriodData Record;
    // Collects the messages the dialog raises, so a test can count them and read their title and
    // text. Clear empties it between cases.
    TDialogAnswers Answers;
};

} // namespace

// With an empty Record, the dialog selects the first client after sorting and the first room. Both
// dates are the fixed today and both amounts are "0".
TEST_F(PeriodDialog, ANewPeriodOpensOnTheFirstEntriesTodayAndZeroAmounts) {
    const auto dialog = Open();
    EXPECT_EQ(dialog->ComboBoxNames->Items(), QStringList({"Bernard", "dupont", "Martin"}));
    EXPECT_EQ(dialog->ComboBoxNames->SelectedText(), QStringLiteral("Bernard"));
    EXPECT_EQ(dialog->ComboBoxRooms->SelectedText(), QStringLiteral("12"));
    EXPECT_EQ(dialog->DateTimePickerFrom->date(), QDate(2026, 12, 10));
    EXPECT_EQ(dialog->DateTimePickerTo->date(), QDate(2026, 12, 10));
    EXPECT_EQ(dialog->EditAccompte->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog->EditTarif->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Ajouter/Modifier une Période..."));
    EXPECT_EQ(dialog->size(), QSize(545, 227));
}

TEST_F(PeriodDialog, AShownRecordComesBackWithTwoDecimalAmountsAndAGoneNameUnselected) {
    Record.NOM = QStringLiteral("Lefèvre"); // no longer a client
    Record.CHAMBRE = QStringLiteral("3");
    Record.DATEDEBUT = MakeDateTime(QDate(2024, 7, 1));
    Record.DATEFIN = MakeDateTime(QDate(2024, 7, 10));
    Record.ACCOMPTE = 80.5;
    Record.TARIF = 12.3456;
    Record.NOTE = QStringLiteral("Arrivée tardive");
    const auto dialog = Open();
    // The record's name is not in the client list, so no client is selected (index -1), and the
    // confirmation below is refused.
    EXPECT_EQ(dialog->ComboBoxNames->ItemIndex(), -1);
    EXPECT_EQ(dialog->ComboBoxRooms->SelectedText(), QStringLiteral("3"));
    // Amounts are shown with the comma and at least two decimals: 80.5 becomes "80,50".
    EXPECT_EQ(dialog->EditAccompte->text(), QStringLiteral("80,50"));
    // An amount with more decimals keeps them, so an unchanged confirmation rounds nothing.
    EXPECT_EQ(dialog->EditTarif->text(), QStringLiteral("12,3456"));
    EXPECT_EQ(dialog->DateTimePickerTo->date(), QDate(2024, 7, 10));
    EXPECT_EQ(dialog->MemoNote->toPlainText(), QStringLiteral("Arrivée tardive"));
    // With no client selected, the add is refused with a single message and result stays 0, so the
    // dialog remains open.
    dialog->SpeedButtonAdd->click();
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_EQ(Answers.Messages()[0].Text, QStringLiteral("Vérifier les montants ou les dates saisies."));
    EXPECT_EQ(Answers.Messages()[0].Title, QStringLiteral("Erreur de saisie"));
    EXPECT_EQ(dialog->result(), 0);
}

TEST_F(PeriodDialog, AmountsFollowTheUsersDecimalSeparator) {
    struct Case {
        const char* text;
        bool accepted;
        double value;
    };
    // With the comma as decimal separator, these pass: surrounding spaces, a sign, an exponent,
    // and a missing integer or fraction part. These are refused: a point, a grouping space, an
    // empty box, an exponent without digits, a second comma, and words.
    const Case cases[] = {{"12,50", true, 12.5}, {" 12 ", true, 12},   {"-5", true, -5},
                          {"1E2", true, 100},    {"+3,", true, 3},     {",5", true, 0.5},
                          {"12.50", false, 0},   {"", false, 0},       {"1 000", false, 0},
                          {"E2", false, 0},      {"12,5,0", false, 0}, {"douze", false, 0}};
    for (const Case& c : cases) {
        // A fresh dialog for each case, so one case's refusal leaves nothing behind for the next.
        const auto dialog = Open();
        dialog->EditTarif->setText(QString::fromUtf8(c.text));
        Answers.Clear();
        dialog->SpeedButtonAdd->click();
        // An accepted amount closes with result 1 and no message. A refused one shows a message
        // and leaves the result at 0.
        EXPECT_EQ(dialog->result() == 1, c.accepted) << c.text;
        EXPECT_EQ(Answers.Messages().isEmpty(), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(Record.TARIF, c.value) << c.text;
        }
    }
}

TEST_F(PeriodDialog, ConfirmingStoresEveryEntryAndARefusalLeavesTheDialogAsItWas) {
    const auto dialog = Open();
    // The client list is sorted, so index 2 is "Martin". Room index 1 is "3".
    dialog->ComboBoxNames->SetItemIndex(2);
    dialog->ComboBoxRooms->SetItemIndex(1);
    dialog->DateTimePickerFrom->setDate(QDate(2027, 7, 12));
    // The end is before the start, so the add is refused and the end date is left as typed, not
    // corrected.
    dialog->DateTimePickerTo->setDate(QDate(2027, 7, 11));
    dialog->EditAccompte->setText(QStringLiteral("100"));
    dialog->EditTarif->setText(QStringLiteral("450,75"));
    dialog->MemoNote->setPlainText(QStringLiteral("Lit bébé"));
    dialog->SpeedButtonAdd->click();
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(dialog->DateTimePickerTo->date(), QDate(2027, 7, 11));
    dialog->DateTimePickerTo->setDate(QDate(2027, 7, 12)); // one day is a valid period
    dialog->SpeedButtonAdd->click();
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(Record.NOM, QStringLiteral("Martin"));
    EXPECT_EQ(Record.CHAMBRE, QStringLiteral("3"));
    EXPECT_EQ(Record.DATEDEBUT, MakeDateTime(QDate(2027, 7, 12)));
    EXPECT_EQ(Record.DATEFIN, MakeDateTime(QDate(2027, 7, 12)));
    EXPECT_DOUBLE_EQ(Record.ACCOMPTE, 100);
    EXPECT_DOUBLE_EQ(Record.TARIF, 450.75);
    EXPECT_EQ(Record.NOTE, QStringLiteral("Lit bébé"));
    // The dialog assigns no identifier, so a new record still holds -1 after confirmation.
    EXPECT_EQ(Record.IDPERIODE, -1);
}

TEST_F(PeriodDialog, AnEmptyClientIsListedFirstAndCannotBeChosen) {
    // An empty name sorts before every other name, so it becomes the first and selected entry.
    Clients << QString();
    const auto dialog = Open();
    EXPECT_EQ(dialog->ComboBoxNames->SelectedText(), QString());
    dialog->SpeedButtonAdd->click();
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(Answers.Messages().size(), 1);
    // Cancel closes with result 2, even after a refusal.
    dialog->SpeedButtonCancel->click();
    EXPECT_EQ(dialog->result(), 2);
}

TEST_F(PeriodDialog, DatesOfAnyYearAreShownAndAnUntouchedDateComesBackWhole) {
    Record.NOM = QStringLiteral("Martin");
    Record.CHAMBRE = QStringLiteral("12");
    // Outside the window of two-digit years, and carrying a time of day written by another program.
    Record.DATEDEBUT = MakeDateTime(QDate(1970, 5, 1), QTime(14, 30));
    Record.DATEFIN = MakeDateTime(QDate(2080, 5, 10));
    const auto dialog = Open();
    // Both pickers show years that a two-digit window would misread.
    EXPECT_EQ(dialog->DateTimePickerFrom->date(), QDate(1970, 5, 1));
    EXPECT_EQ(dialog->DateTimePickerTo->date(), QDate(2080, 5, 10));
    // Confirming without touching the pickers gives back the stored date-times, the 14:30
    // included.
    dialog->SpeedButtonAdd->click();
    EXPECT_EQ(Record.DATEDEBUT, MakeDateTime(QDate(1970, 5, 1), QTime(14, 30)));
    EXPECT_EQ(Record.DATEFIN, MakeDateTime(QDate(2080, 5, 10)));
    // A date the user picks becomes that whole day.
    const auto again = Open();
    again->DateTimePickerFrom->setDate(QDate(1955, 3, 15));
    again->SpeedButtonAdd->click();
    EXPECT_EQ(Record.DATEDEBUT, MakeDateTime(QDate(1955, 3, 15)));
}

TEST_F(PeriodDialog, AmountsRoundFromTheTypedDigitsAndOnlyWhatTheCurrencyHoldsIsAccepted) {
    struct Case {
        const char* text;
        bool accepted;
        qint64 stored; // ten-thousandths once written
        const char* reshown;
    };
    // Typed digits are rounded to ten-thousandths, with a tie going to the even count. 0,00025 is
    // 2.5 and gives 2, and 0,00035 gives 4. 0,000250001 is past the tie and gives 3, and -2,50005
    // gives -25000. The last three exceed what the currency holds and are refused.
    const Case cases[] = {
        {"0,000250001", true, 3, "0,000250001"},
        {"0,00025", true, 2, "0,00025"},
        {"0,00035", true, 4, "0,00035"},
        {"10,00001", true, 100000, "10,00001"},
        {"-2,50005", true, -25000, "-2,50005"},
        {"80,5", true, 805000, "80,50"},
        {"1E2", true, 1000000, "100,00"},
        {"123456789,1234", true, 1234567891234, "123456789,1234"},
        {"999999999999999", false, 0, ""},
        {"-999999999999999", false, 0, ""},
        {"1E308", false, 0, ""},
    };
    Record.NOM = QStringLiteral("Martin");
    Record.CHAMBRE = QStringLiteral("12");
    for (const Case& c : cases) {
        // Reset so that every case starts from a zero price, whatever the previous case stored.
        Record.TARIF = 0;
        const auto dialog = Open();
        dialog->EditTarif->setText(QString::fromUtf8(c.text));
        Answers.Clear();
        dialog->SpeedButtonAdd->click();
        EXPECT_EQ(dialog->result() == 1, c.accepted) << c.text;
        if (!c.accepted) {
            ASSERT_EQ(Answers.Messages().size(), 1) << c.text;
            EXPECT_EQ(Answers.Messages()[0].Title, QStringLiteral("Erreur de saisie"));
            continue;
        }
        // Record.TARIF still holds the value as typed. The rounding appears only through
        // CurrencyFromDouble.
        EXPECT_EQ(CurrencyFromDouble(Record.TARIF), c.stored) << c.text;
        // A dialog opened again on the record, as after "Recouvrement", shows the amount as typed.
        EXPECT_EQ(Open()->EditTarif->text(), QString::fromUtf8(c.reshown)) << c.text;
    }
}

TEST_F(PeriodDialog, ALoadedNoteComesBackWholeAndTheLimitOnlyStopsTyping) {
    Record.NOM = QStringLiteral("Martin");
    Record.CHAMBRE = QStringLiteral("12");
    // 120 + 2 + 131 + 1 + 1 = 255 characters, which is past the 250 a user may type. It includes a
    // CRLF line end and a no-break space.
    const QString stored = QString(120, QLatin1Char('a')) + QStringLiteral("\r\n") +
                           QString(131, QLatin1Char('b')) + QChar(0x00A0) + QStringLiteral("c");
    ASSERT_EQ(stored.size(), 255);
    Record.NOTE = stored;
    {
        const auto dialog = Open();
        // Confirming an untouched note returns it unchanged: its length, line end and spaces
        // included.
        dialog->SpeedButtonAdd->click();
        EXPECT_EQ(Record.NOTE, stored);
    }
    {
        // Typing into a note already past the limit adds nothing and cuts nothing.
        const auto dialog = Open();
        dialog->MemoNote->moveCursor(QTextCursor::End);
        QTest::keyClicks(dialog->MemoNote, QStringLiteral("zz"));
        dialog->SpeedButtonAdd->click();
        EXPECT_EQ(Record.NOTE, stored);
    }
    {
        // A change the user makes keeps the note's own line ends and spaces.
        const auto dialog = Open();
        dialog->MemoNote->moveCursor(QTextCursor::End);
        // Backspace removes the final "c". Everything else, including the CRLF and the no-break
        // space, stays.
        QTest::keyClick(dialog->MemoNote, Qt::Key_Backspace);
        dialog->SpeedButtonAdd->click();
        EXPECT_EQ(Record.NOTE, stored.chopped(1));
    }
    {
        // What is pasted fits in what is left below the limit, cut between characters.
        Record.NOTE = QString(240, QLatin1Char('x'));
        const auto dialog = Open();
        dialog->MemoNote->moveCursor(QTextCursor::End);
        // 240 + 9 = 249 of 250, so one UTF-16 unit is left. Each emoji needs two units, so neither
        // fits and none is split in half.
        dialog->MemoNote->insertPlainText(QString(9, QLatin1Char('y')) + QStringLiteral("😀😀"));
        dialog->SpeedButtonAdd->click();
        EXPECT_EQ(Record.NOTE, QString(240, QLatin1Char('x')) + QString(9, QLatin1Char('y')));
    }
}

TEST_F(PeriodDialog, TheNoteTakesAtMost250CharactersAndEnterAloneBreaksNoLine) {
    const auto dialog = Open();
    // Text set by code is also cut to 250 characters.
    dialog->MemoNote->setPlainText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(dialog->MemoNote->toPlainText().size(), 250);
    dialog->MemoNote->clear();
    QTest::keyClicks(dialog->MemoNote, QStringLiteral("ab"));
    // Return alone adds nothing, and Control+Return inserts the line break.
    QTest::keyClick(dialog->MemoNote, Qt::Key_Return);
    QTest::keyClick(dialog->MemoNote, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(dialog->MemoNote->toPlainText(), QStringLiteral("ab\n"));
    // A lowercase e typed into an amount appears as E, the exponent form the parser accepts.
    QTest::keyClicks(dialog->EditAccompte, QStringLiteral("e"));
    EXPECT_TRUE(dialog->EditAccompte->text().endsWith(QLatin1Char('E')));
}

TEST_F(PeriodDialog, TabInTheNoteMovesOnAsInTheOtherBoxesAndTypesNoTabulation) {
    const auto dialog = Open();
    // The dialog must be shown and active for focus and Tab to behave as they do for a user.
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->MemoNote->setFocus();
    QTest::keyClicks(dialog->MemoNote, QStringLiteral("ab"));
    // Tab from the note, the last box, wraps to the client list. Shift+Tab, below, goes back to
    // the price box just before the note.
    QTest::keyClick(dialog->MemoNote, Qt::Key_Tab);
    EXPECT_EQ(dialog->MemoNote->toPlainText(), QStringLiteral("ab"));
    EXPECT_EQ(QApplication::focusWidget(), dialog->ComboBoxNames);
    dialog->MemoNote->setFocus();
    QTest::keyClick(dialog->MemoNote, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), dialog->EditTarif);
}
