// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleTable.h"
#include "SqlFixture.h"

#include "platform/ui/Application.h"
#include "platform/ui/DBGridModel.h"

#include <QApplication>
#include <QBrush>
#include <QSet>
#include <QSignalSpy>

namespace {

// Fixture that binds a grid model to the sample table's data source; its helpers read a cell's
// display text, a row's indicator mark and the set of rows whose vertical header was repainted.
class DBGridModelTest : public SampleTable {
protected:
    // The base SetUp runs first so the table and its source are ready before the model is
    // attached; from then on the model takes its rows and columns from the open table.
    void SetUp() override {
        SampleTable::SetUp();
        Model.SetDataSource(&Source);
    }
    // Reads the display role, so amounts and dates come back formatted (for example "80,50 €"),
    // not as the stored value.
    QString Text(int row, int column) const { return Model.data(Model.index(row, column)).toString(); }
    // The vertical header text is the row indicator: a mark on the current row that depends on the
    // data set's state, and empty text on every other row.
    QString Mark(int row) const { return Model.headerData(row, Qt::Vertical).toString(); }
    // Turns each captured headerDataChanged signal (orientation, first, last) into row numbers,
    // ignoring horizontal ones; a signal for rows 1 to 2 adds both 1 and 2, and the set merges
    // rows named twice.
    static QSet<int> RepaintedRows(const QSignalSpy& headers) {
        QSet<int> rows;
        for (const QList<QVariant>& signal : headers)
            if (signal[0].value<Qt::Orientation>() == Qt::Vertical)
                for (int row = signal[1].toInt(); row <= signal[2].toInt(); ++row)
                    rows.insert(row);
        return rows;
    }

    TDBGridModel Model;
};

} // namespace

// Column headers are the field names, the display role formats each type, and reading every cell
// must leave the data set's current record where it was.
TEST_F(DBGridModelTest, ShowsEachFieldsDisplayTextUnderItsNameWithoutMovingTheCursor) {
    ASSERT_EQ(Model.rowCount(), 3);
    ASSERT_EQ(Model.columnCount(), 3);
    EXPECT_EQ(Model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("NOM"));
    EXPECT_EQ(Model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("MONTANT"));
    EXPECT_EQ(Model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("JOUR"));
    // Expected display text per cell; row 2 shows nothing for its amount and its day.
    const struct {
        int row, column;
        const char* text;
    } cells[] = {
        {0, 0, "Dupont"},    {0, 1, "80,50 €"},    {0, 2, "15/03/2010"}, {1, 0, "Martin"},
        {1, 1, "1200,00 €"}, {1, 2, "01/12/2011"}, {2, 1, ""},           {2, 2, ""},
    };
    // Streaming the row and column makes a failed comparison name the cell.
    for (const auto& cell : cells)
        EXPECT_EQ(Text(cell.row, cell.column), QString::fromUtf8(cell.text))
            << cell.row << "," << cell.column;
    // The editor receives the plain value, not the formatted amount.
    EXPECT_EQ(Model.data(Model.index(0, 1), Qt::EditRole).toString(), QStringLiteral("80,5"));
    // The amount is right-aligned and the text field left-aligned, both centred vertically.
    EXPECT_EQ(Model.data(Model.index(0, 1), Qt::TextAlignmentRole).toInt(),
              static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(Model.data(Model.index(0, 0), Qt::TextAlignmentRole).toInt(),
              static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter));
    // Every cell was read, yet the cursor is still on the first record.
    EXPECT_EQ(Table.RecNo(), 0);
}

// Unposted appends and inserts show up as model rows at once, and Cancel or Delete removes them,
// each with the matching rowsInserted or rowsRemoved signal.
TEST_F(DBGridModelTest, RowsFollowAppendCancelInsertAndDelete) {
    QSignalSpy inserted(&Model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&Model, &QAbstractItemModel::rowsRemoved);

    Table.Append();
    EXPECT_EQ(Model.rowCount(), 4);
    ASSERT_EQ(inserted.size(), 1);
    // Signal arguments are parent, first and last, so index 1 is the first affected row: Append
    // adds row 3, after the three existing ones.
    EXPECT_EQ(inserted[0][1].toInt(), 3);
    Table.Cancel();
    EXPECT_EQ(Model.rowCount(), 3);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 3);

    Table.SetRecNo(1);
    Table.Insert();
    EXPECT_EQ(inserted.last()[1].toInt(), 1);
    // Insert at record 1 puts a blank row at 1 and pushes Martin down to row 2.
    EXPECT_EQ(Text(1, 0), QString());
    EXPECT_EQ(Text(2, 0), QStringLiteral("Martin"));
    Table.Cancel();

    Table.SetRecNo(0);
    Table.Delete();
    EXPECT_EQ(Model.rowCount(), 2);
    EXPECT_EQ(removed.last()[1].toInt(), 0);
    EXPECT_EQ(Text(0, 0), QStringLiteral("Martin"));
    // A delete reaches the file straight away, unlike an edit, which waits until its row is left.
    EXPECT_EQ(FileRows().size(), 2);
}

// setData moves the cursor to the cell's row and puts the data set in Edit; the new values show at
// once but stay out of the file until the row is posted.
TEST_F(DBGridModelTest, AnEditThroughTheModelReachesTheFileWhenTheRowIsLeft) {
    ASSERT_TRUE(Model.setData(Model.index(1, 0), QStringLiteral("Durand")));
    ASSERT_TRUE(Model.setData(Model.index(1, 1), QStringLiteral("12,5")));
    EXPECT_EQ(Table.RecNo(), 1);
    EXPECT_EQ(Table.State(), TDataSetState::Edit);
    EXPECT_EQ(Text(1, 0), QStringLiteral("Durand"));
    EXPECT_EQ(Text(1, 1), QStringLiteral("12,50 €"));
    EXPECT_EQ(FileRows()[1][0].toString(), QStringLiteral("Martin"));

    // Another row's edit first posts the pending one, as moving to that row does.
    ASSERT_TRUE(Model.setData(Model.index(0, 2), QStringLiteral("16/03/2010")));
    // Posting row 1 writes the amount typed as "12,5" as the integer 125000, and the date, shown
    // as "01/12/2011", as "2011-12-01".
    EXPECT_EQ(FileRows()[1],
              (QVariantList{QStringLiteral("Durand"), qint64(125000), QStringLiteral("2011-12-01")}));
    // Leaving row 0 posts the day edited there.
    Table.SetRecNo(2);
    EXPECT_EQ(FileRows()[0][2].toString(), QStringLiteral("2010-03-16"));
}

// Writing back the same edit-role value is accepted but starts no edit, leaves the cursor on
// record 0 rather than moving it to 1, and emits no dataChanged.
TEST_F(DBGridModelTest, AnUnchangedCellLeavesTheRowUntouched) {
    QSignalSpy changed(&Model, &QAbstractItemModel::dataChanged);
    // An editor closed untouched hands back the text it was given.
    const QModelIndex amount = Model.index(1, 1);
    ASSERT_TRUE(Model.setData(amount, Model.data(amount, Qt::EditRole)));
    EXPECT_EQ(Table.State(), TDataSetState::Browse);
    EXPECT_EQ(Table.RecNo(), 0);
    EXPECT_EQ(changed.size(), 0);
}

// An impossible date makes setData return false, shows one error box with the application title
// and a single OK button, and leaves the cell showing its old value.
TEST_F(DBGridModelTest, ARefusedValueIsShownAsAnErrorAndNotStored) {
    EXPECT_FALSE(Model.setData(Model.index(0, 2), QStringLiteral("31/02/2010")));
    ASSERT_EQ(Answers.Messages().size(), 1);
    const TShownMessage& message = Answers.Messages()[0];
    EXPECT_EQ(message.Text,
              QStringLiteral("'31/02/2010' ne correspond pas à une date et une heure correctes"));
    EXPECT_EQ(message.Title, ApplicationTitle());
    EXPECT_EQ(message.Type, TMsgDlgType::Error);
    EXPECT_EQ(message.Buttons, mbOK);
    EXPECT_EQ(Text(0, 2), QStringLiteral("15/03/2010"));
}

// Only the current row carries a mark, chosen by state (browse, edit or insert), and each cursor
// move repaints the row it leaves and the row it reaches.
TEST_F(DBGridModelTest, TheRowIndicatorMarksTheCurrentRowByState) {
    QSignalSpy headers(&Model, &QAbstractItemModel::headerDataChanged);
    EXPECT_EQ(Mark(0), TDBGridModel::BrowseMark);
    EXPECT_EQ(Mark(1), QString());

    Table.SetRecNo(2);
    EXPECT_EQ(Mark(0), QString());
    EXPECT_EQ(Mark(2), TDBGridModel::BrowseMark);
    // Both the row left and the row reached are repainted, however far apart.
    EXPECT_EQ(RepaintedRows(headers), (QSet<int>{0, 2}));

    Table.Edit();
    EXPECT_EQ(Mark(2), TDBGridModel::EditMark);
    Table.Cancel();
    // Append moves the insert mark to the new row 3 and clears the mark on row 2.
    Table.Append();
    EXPECT_EQ(Mark(3), TDBGridModel::InsertMark);
    EXPECT_EQ(Mark(2), QString());

    // A row inserted above the marked one pushes the mark to clear one row down.
    Table.Cancel();
    Table.SetRecNo(1);
    // Clearing the spy keeps only the repaints caused by the Insert.
    headers.clear();
    Table.Insert();
    // The new row 1 takes the insert mark, and the previously marked row, now at 2, is repainted
    // to clear its mark.
    EXPECT_EQ(RepaintedRows(headers), (QSet<int>{1, 2}));
    EXPECT_EQ(Mark(2), QString());
}

// While controls are disabled the model ignores appends and moves, keeping 3 rows and emitting
// nothing; EnableControls then brings it up to date in a single reset, with the mark on the record
// Last reached.
TEST_F(DBGridModelTest, DisabledControlsHearNothingUntilEnabledAgain) {
    QSignalSpy reset(&Model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&Model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&Model, &QAbstractItemModel::dataChanged);
    QSignalSpy headers(&Model, &QAbstractItemModel::headerDataChanged);

    Table.DisableControls();
    // Only the name and amount are given, so the day is left unset.
    Table.AppendRecord({QStringLiteral("Roux"), 10.0});
    Table.AppendRecord({QStringLiteral("Blanc"), 20.0});
    Table.Last();
    EXPECT_EQ(Model.rowCount(), 3);
    EXPECT_EQ(reset.size() + inserted.size() + changed.size() + headers.size(), 0);

    Table.EnableControls();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(Model.rowCount(), 5);
    EXPECT_EQ(Text(4, 0), QStringLiteral("Blanc"));
    EXPECT_EQ(Mark(4), TDBGridModel::BrowseMark);
}

// Closing empties the model's rows and columns; reopening rebuilds the default columns from the
// fields, so a column added to the file with SQL appears as a fourth column.
TEST_F(DBGridModelTest, DefaultColumnsAreMadeAgainAtEachOpen) {
    Table.Close();
    EXPECT_EQ(Model.rowCount(), 0);
    EXPECT_EQ(Model.columnCount(), 0);
    ExecSql(FileName, QStringLiteral("ALTER TABLE T ADD COLUMN NOTE TEXT(10)"));
    Table.Open();
    ASSERT_EQ(Model.columnCount(), 4);
    EXPECT_EQ(Model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("NOTE"));
    EXPECT_EQ(Model.rowCount(), 3);
}

// Explicit columns set the order, titles, alignment and colours; "nom" finds the NOM field despite
// the case, and a column naming no field shows empty text and cannot be edited.
TEST_F(DBGridModelTest, ExplicitColumnsChooseFieldsTitlesAlignmentAndColoursAndOutliveReopening) {
    TColumn day;
    day.FieldName = QStringLiteral("JOUR");
    day.Title = QStringLiteral("Jour");
    day.Alignment = Qt::AlignCenter;
    day.Color = Qt::red;
    day.TitleColor = Qt::blue;
    TColumn name;
    name.FieldName = QStringLiteral("nom");
    name.Title = QStringLiteral("Nom");
    TColumn missing;
    missing.FieldName = QStringLiteral("ABSENT");
    Model.SetColumns({day, name, missing});

    // The first pass checks the columns as set; the Close and Open at the end of each pass make
    // the second pass check that they survive reopening, unlike default columns.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(Model.columnCount(), 3) << pass;
        EXPECT_EQ(Model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Jour"));
        EXPECT_EQ(Model.headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
                  QColor(Qt::blue));
        EXPECT_EQ(Text(0, 0), QStringLiteral("15/03/2010"));
        EXPECT_EQ(Text(1, 1), QStringLiteral("Martin"));
        EXPECT_EQ(Text(0, 2), QString());
        EXPECT_EQ(Model.data(Model.index(0, 0), Qt::TextAlignmentRole).toInt(),
                  static_cast<int>(Qt::AlignCenter));
        EXPECT_EQ(Model.data(Model.index(0, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        // A column with no colour set gives no foreground value at all, leaving the view's own
        // colour in place.
        EXPECT_FALSE(Model.data(Model.index(0, 1), Qt::ForegroundRole).isValid());
        EXPECT_FALSE(Model.flags(Model.index(0, 2)) & Qt::ItemIsEditable);
        Table.Close();
        Table.Open();
    }
}

// SetReadOnly removes ItemIsEditable, and setData then fails without putting the data set into
// Edit.
TEST_F(DBGridModelTest, AReadOnlyModelRefusesEdits) {
    EXPECT_TRUE(Model.flags(Model.index(0, 0)) & Qt::ItemIsEditable);
    Model.SetReadOnly(true);
    EXPECT_FALSE(Model.flags(Model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(Model.setData(Model.index(0, 0), QStringLiteral("Autre")));
    EXPECT_EQ(Table.State(), TDataSetState::Browse);
    EXPECT_EQ(Text(0, 0), QStringLiteral("Dupont"));
}
