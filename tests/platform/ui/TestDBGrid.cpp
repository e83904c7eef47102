// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleTable.h"

#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts how often the data set's cursor moves, to show that grid and data set do not echo each other.
class CursorMoves : public TDataSetObserver {
public:
    // Only CursorMoved events are counted.
    void DataEvent(TDataEvent event, int) override { Count += event == TDataEvent::CursorMoved ? 1 : 0; }
    int Count = 0;
};

// A shown, active window holding the grid and another control to move the focus to.
class DBGridTest : public SampleTable {
protected:
    void SetUp() override {
        SampleTable::SetUp();
        auto* layout = new QVBoxLayout(&Window);
        Grid = new TDBGrid(&Window);
        Other = new QLineEdit(&Window);
        layout->addWidget(Grid);
        layout->addWidget(Other);
        Grid->SetDataSource(&Source);
        Window.resize(500, 300);
        Window.show();
        // Making the window active lets setFocus take effect, and the key clicks below go to the
        // focus widget.
        QApplication::setActiveWindow(&Window);
        Grid->setFocus();
        // Every key press is sent to the focus widget, so the tests are meaningless unless the
        // grid has the focus here.
        ASSERT_TRUE(Grid->hasFocus());
    }

    // Types plain ASCII into the current cell as a user would: the first key opens the editor, which then has
    // the focus and receives the rest.
    void Type(const QString& text) {
        for (const QChar character : text)
            QTest::keyClick(QApplication::focusWidget(), character.toLatin1());
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        // processEvents lets queued reactions to the key finish before the assertions.
        QCoreApplication::processEvents();
    }
    void ClickCell(int row, int column) {
        const QRect cell = Grid->visualRect(Grid->GridModel()->index(row, column));
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCoreApplication::processEvents();
    }
    bool Editing() const {
        // The focus is on a child of the grid, rather than the grid itself, only while a cell
        // editor is open.
        return QApplication::focusWidget() != Grid && Grid->isAncestorOf(QApplication::focusWidget());
    }

    QWidget Window;
    TDBGrid* Grid = nullptr;
    QLineEdit* Other = nullptr;
};

} // namespace

// Four moves are counted: SetRecNo(2), the click on row 1, Up to row 0 and Last. Each move is
// counted once, so the grid following the table never moves the table again.
TEST_F(DBGridTest, CurrentRowAndCursorFollowEachOtherWithoutEcho) {
    EXPECT_EQ(Grid->currentIndex().row(), 0);
    CursorMoves moves;
    Table.AddObserver(&moves);

    Table.SetRecNo(2);
    EXPECT_EQ(Grid->currentIndex().row(), 2);
    ClickCell(1, 1);
    EXPECT_EQ(Table.RecNo(), 1);
    EXPECT_EQ(Grid->currentIndex().column(), 1);
    Press(Qt::Key_Up);
    EXPECT_EQ(Table.RecNo(), 0);
    Table.Last();
    // Last changes the row and keeps the column chosen by the click.
    EXPECT_EQ(Grid->currentIndex(), Grid->GridModel()->index(2, 1));
    EXPECT_EQ(moves.Count, 4);
    Table.RemoveObserver(&moves);
}

TEST_F(DBGridTest, TheViewMakingRoomForARemovedRowDoesNotMoveTheCursor) {
    Table.SetRecNo(1);
    Table.Insert();
    // Insert shows the new row at the cursor's position, row 1.
    ASSERT_EQ(Grid->currentIndex().row(), 1);
    Table.Cancel();
    // Cancel removes that row from the view. The cursor must stay on Martin, the record it was on
    // before the insert.
    EXPECT_EQ(Table.RecNo(), 1);
    EXPECT_EQ(Grid->currentIndex().row(), 1);
    EXPECT_EQ(Table.FieldByName(QStringLiteral("NOM"))->AsString(), QStringLiteral("Martin"));
}

TEST_F(DBGridTest, RowSelectSelectsTheWholeRowOfTheCursor) {
    Grid->SetRowSelect(true);
    Table.SetRecNo(1);
    EXPECT_TRUE(Grid->selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_FALSE(Grid->selectionModel()->isRowSelected(0, QModelIndex()));
}

TEST_F(DBGridTest, TypingEditsInPlaceAndMovingToAnotherRowWritesTheFile) {
    Type(QStringLiteral("Bernard"));
    EXPECT_TRUE(Editing());
    Press(Qt::Key_Down);
    // Down leaves row 0, which posts it. The file is read directly so the test sees the written
    // value.
    EXPECT_EQ(Table.RecNo(), 1);
    EXPECT_EQ(Table.State(), TDataSetState::Browse);
    EXPECT_EQ(FileRows()[0][0].toString(), QStringLiteral("Bernard"));
    EXPECT_EQ(Grid->GridModel()->data(Grid->GridModel()->index(0, 0)).toString(), QStringLiteral("Bernard"));
}

TEST_F(DBGridTest, TabMovesFromCellToCellCarryingTheTypedText) {
    Press(Qt::Key_Tab);
    EXPECT_EQ(Grid->currentIndex(), Grid->GridModel()->index(0, 1));
    // The typed 99 is shown as "99,00 €", yet Tab inside the row keeps the data set in Edit
    // without posting.
    Type(QStringLiteral("99"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Grid->currentIndex(), Grid->GridModel()->index(0, 2));
    EXPECT_EQ(Table.State(), TDataSetState::Edit);
    EXPECT_EQ(Grid->GridModel()->data(Grid->GridModel()->index(0, 1)).toString(), QStringLiteral("99,00 €"));
    // Past the last column the next row begins, which posts the row left.
    Press(Qt::Key_Escape);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Grid->currentIndex(), Grid->GridModel()->index(1, 0));
    // 99 is stored as 990000, the same scale as 805000 for "80,50 €".
    EXPECT_EQ(FileRows()[0][1].toLongLong(), 990000);
}

TEST_F(DBGridTest, DownFromTheLastRowOpensANewRowThatEscapeOrLeavingItEmptyCancels) {
    Table.Last();
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid->GridModel()->rowCount(), 4);
    EXPECT_EQ(Table.State(), TDataSetState::Insert);
    EXPECT_EQ(Grid->currentIndex().row(), 3);
    // An empty new row is not followed by another.
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid->GridModel()->rowCount(), 4);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Grid->GridModel()->rowCount(), 3);
    EXPECT_EQ(Table.State(), TDataSetState::Browse);
    EXPECT_EQ(Grid->currentIndex().row(), 2);

    // Down opens a new row again. Up then leaves it untouched, which cancels it, and the file
    // still has three rows.
    Press(Qt::Key_Down);
    Press(Qt::Key_Up);
    EXPECT_EQ(Grid->GridModel()->rowCount(), 3);
    EXPECT_EQ(Table.RecNo(), 2);
    EXPECT_EQ(Table.State(), TDataSetState::Browse);
    EXPECT_EQ(FileRows().size(), 3);
}

TEST_F(DBGridTest, DownFromATypedNewRowPostsItAndOpensTheNext) {
    Table.Last();
    Press(Qt::Key_Down);
    Type(QStringLiteral("Roux"));
    Press(Qt::Key_Down);
    // Down posts "Roux" as the fourth record and opens a fifth, empty row. The file therefore has
    // 4 rows while the view has 5.
    EXPECT_EQ(Grid->GridModel()->rowCount(), 5);
    EXPECT_EQ(Grid->currentIndex().row(), 4);
    EXPECT_EQ(FileRows().size(), 4);
    EXPECT_EQ(FileRows()[3][0].toString(), QStringLiteral("Roux"));
    Press(Qt::Key_Escape);
    EXPECT_EQ(Grid->GridModel()->rowCount(), 4);
    EXPECT_EQ(Grid->GridModel()->data(Grid->GridModel()->index(3, 0)).toString(), QStringLiteral("Roux"));
}

TEST_F(DBGridTest, EscapeInTheEditorRevertsTheCellAndASecondEscapeCancelsTheRow) {
    Press(Qt::Key_Tab);
    Type(QStringLiteral("5"));
    Press(Qt::Key_Tab);
    Type(QStringLiteral("01/01/2020"));
    // The first Escape only reverts the date cell to its stored "15/03/2010". The 5 typed into
    // MONTANT stays pending and the row stays in Edit.
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Table.State(), TDataSetState::Edit);
    EXPECT_EQ(Grid->GridModel()->data(Grid->GridModel()->index(0, 2)).toString(),
              QStringLiteral("15/03/2010"));
    // The second Escape cancels the whole row, so MONTANT returns to 80,50 € and the file keeps
    // 805000.
    Press(Qt::Key_Escape);
    EXPECT_EQ(Table.State(), TDataSetState::Browse);
    EXPECT_EQ(Grid->GridModel()->data(Grid->GridModel()->index(0, 1)).toString(), QStringLiteral("80,50 €"));
    EXPECT_EQ(FileRows()[0][1].toLongLong(), 805000);
}

TEST_F(DBGridTest, LeavingTheGridForAnotherControlPostsWhatWasTyped) {
    Type(QStringLiteral("Lebrun"));
    // Moving the focus to the other control, without any key in the grid, is enough to post the
    // row.
    Other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Table.State(), TDataSetState::Browse);
    EXPECT_EQ(FileRows()[0][0].toString(), QStringLiteral("Lebrun"));
}

TEST_F(DBGridTest, PostPendingEditLosesNothingOfAnOpenEditor) {
    Type(QStringLiteral("Lefort"));
    ASSERT_TRUE(Editing());
    // PostPendingEdit first takes the open editor's text into the row, then posts it, and returns
    // true on success.
    EXPECT_TRUE(Grid->PostPendingEdit());
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Table.State(), TDataSetState::Browse);
    EXPECT_EQ(FileRows()[0][0].toString(), QStringLiteral("Lefort"));
}

TEST_F(DBGridTest, ARowTheFileRefusesStaysCurrentWithWhatWasTyped) {
    Press(Qt::Key_Tab);
    Type(QStringLiteral("-5"));
    // The click tries to post -5, which the CHECK on MONTANT refuses. The error is shown, and the
    // grid stays on row 0 with the typed value.
    ClickCell(2, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_EQ(Answers.Messages()[0].Type, TMsgDlgType::Error);
    EXPECT_EQ(Table.RecNo(), 0);
    EXPECT_EQ(Table.State(), TDataSetState::Edit);
    EXPECT_EQ(Grid->currentIndex().row(), 0);
    EXPECT_EQ(Grid->GridModel()->data(Grid->GridModel()->index(0, 1)).toString(), QStringLiteral("-5,00 €"));
    // The row is still refused, so PostPendingEdit returns false and the file keeps 805000.
    EXPECT_FALSE(Grid->PostPendingEdit());
    EXPECT_EQ(FileRows()[0][1].toLongLong(), 805000);
}

TEST_F(DBGridTest, CtrlDeleteAsksAndDeletesOnlyOnOk) {
    QList<int> replies{mrCancel, mrOk};
    // Each dialog takes the next reply: Cancel for the first Ctrl+Delete and OK for the second.
    Answers.OnMessage = [&replies](const TShownMessage&) { return replies.takeFirst(); };
    Table.SetRecNo(1);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(FileRows().size(), 3);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(FileRows().size(), 2);
    EXPECT_EQ(Grid->GridModel()->rowCount(), 2);
    // Deleting Martin moves Petit up to row 1.
    EXPECT_EQ(Grid->GridModel()->data(Grid->GridModel()->index(1, 0)).toString(), QStringLiteral("Petit"));
    ASSERT_EQ(Answers.Messages().size(), 2);
    EXPECT_EQ(Answers.Messages()[0].Text, QStringLiteral("Supprimer l'enregistrement ?"));
    EXPECT_EQ(Answers.Messages()[0].Title, QStringLiteral("Confirmation"));
    EXPECT_EQ(Answers.Messages()[0].Buttons, mbOK | mbCancel);
}

TEST_F(DBGridTest, AReadOnlyGridNeitherEditsNorAppendsNorDeletes) {
    Grid->SetReadOnly(true);
    // A read-only grid opens no editor. Down on the last row appends nothing, and Ctrl+Delete asks
    // nothing.
    Type(QStringLiteral("X"));
    EXPECT_FALSE(Editing());
    Table.Last();
    Press(Qt::Key_Down);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Grid->GridModel()->rowCount(), 3);
    EXPECT_EQ(Table.State(), TDataSetState::Browse);
    EXPECT_TRUE(Answers.Messages().isEmpty());
}

TEST_F(DBGridTest, ColumnWidthsApplyAndAZeroWidthHidesAColumnThatStays) {
    const TColumn name{.FieldName = QStringLiteral("NOM"), .Title = QStringLiteral("Nom"), .Width = 150};
    const TColumn amount{
        .FieldName = QStringLiteral("MONTANT"), .Title = QStringLiteral("Montant"), .Width = 0};
    const TColumn day{
        .FieldName = QStringLiteral("JOUR"), .Title = QStringLiteral("Jour"), .Width = 80, .Visible = false};
    Table.SetRecNo(1);
    // Setting the columns keeps the cursor's row.
    Grid->SetColumns({name, amount, day});
    EXPECT_EQ(Grid->currentIndex().row(), 1);
    // The second pass runs after Close and Open, so the widths and hidden columns survive a
    // reopen. A zero width and Visible false both hide a column but keep it in the model.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(Grid->GridModel()->columnCount(), 3);
        EXPECT_EQ(Grid->columnWidth(0), 150) << pass;
        EXPECT_TRUE(Grid->isColumnHidden(1)) << pass;
        EXPECT_TRUE(Grid->isColumnHidden(2)) << pass;
        EXPECT_FALSE(Grid->isColumnHidden(0)) << pass;
        Table.Close();
        Table.Open();
    }
}

TEST_F(DBGridTest, AColumnTooNarrowForItsTitleGrowsToHoldIt) {
    const TColumn wide{.FieldName = QStringLiteral("NOM"), .Title = QStringLiteral("Nom"), .Width = 150};
    const TColumn narrow{
        .FieldName = QStringLiteral("MONTANT"), .Title = QStringLiteral("MONTANT  (€)"), .Width = 20};
    Grid->SetColumns({wide, narrow});
    const QHeaderView* header = Grid->horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    EXPECT_EQ(Grid->columnWidth(0), 150);
    // The title's text width plus a header margin on each side beats the declared 20.
    EXPECT_EQ(Grid->columnWidth(1), header->fontMetrics().horizontalAdvance(narrow.Title) + 2 * margin);
    // Columns() still reports the declared width, even though the column was drawn wider.
    EXPECT_EQ(Grid->Columns()[1].Width, 20);
}

TEST_F(DBGridTest, SelectionShowsWithoutTheFocusOnlyWhenAsked) {
    const QColor buttonFace = Grid->palette().color(QPalette::Button);
    Grid->SetColor(buttonFace);
    EXPECT_EQ(Grid->palette().color(QPalette::Active, QPalette::Base), buttonFace);
    // Without the option an unfocused selection is drawn as an ordinary cell of that colour.
    EXPECT_EQ(Grid->palette().color(QPalette::Inactive, QPalette::Highlight), buttonFace);
    Grid->SetAlwaysShowSelection(true);
    // With the option, the inactive highlight copies the active one, and the base colour stays as
    // set.
    EXPECT_EQ(Grid->palette().color(QPalette::Inactive, QPalette::Highlight),
              Grid->palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(Grid->palette().color(QPalette::Active, QPalette::Base), buttonFace);
}
