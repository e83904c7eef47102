// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/DBGridModel.h"

#include "platform/Error.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Application.h"

#include <QBrush>
#include <QScopedValueRollback>

// headerData hands out one of these for the row equal to the data set's RecNo, picked by its
// state: Edit, Insert, or any other state for the browse mark.
const QString TDBGridModel::BrowseMark = QStringLiteral("▶");
const QString TDBGridModel::EditMark = QStringLiteral("✎");
const QString TDBGridModel::InsertMark = QStringLiteral("*");

namespace {

// Only these field types get right-aligned columns when Reset builds one column per field.
bool IsNumeric(TFieldType type) {
    return type == TFieldType::Integer || type == TFieldType::Currency || type == TFieldType::Float;
}

} // namespace

TDBGridModel::TDBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

TDBGridModel::~TDBGridModel() = default;

// Reset rebuilds columns and rows for the new source; CursorSettled then lets the grid put its
// current index on the data set's record, and with no data set it sends -1, which the grid's
// FollowCursor ignores.
void TDBGridModel::SetDataSource(TDataSource* dataSource) {
    FLink.SetDataSource(dataSource);
    Reset();
    emit CursorSettled(DataSet() != nullptr ? DataSet()->RecNo() : -1);
}

// FExplicitColumns is never cleared again, so later resets keep these columns instead of building
// them from the fields; the indexes are resolved inside the reset so views never see columns
// without them.
void TDBGridModel::SetColumns(const QList<TColumn>& columns) {
    beginResetModel();
    FColumns = columns;
    FExplicitColumns = true;
    ResolveFields();
    endResetModel();
    emit CursorSettled(DataSet() != nullptr ? DataSet()->RecNo() : -1);
}

// A closed or absent data set leaves no automatic columns, no rows and no indicator. Example: an
// open data set with 3 fields and 10 records at record 4 gives 3 columns, FRowCount 10 and
// FIndicatorRow 4.
void TDBGridModel::Reset() {
    beginResetModel();
    const bool active = DataSet() != nullptr && DataSet()->Active();
    if (!FExplicitColumns) {
        FColumns.clear();
        for (int i = 0; active && i < DataSet()->FieldCount(); ++i) {
            const TField* field = DataSet()->Field(i);
            TColumn column;
            column.FieldName = field->FieldName();
            column.Title = field->FieldName();
            if (IsNumeric(field->DataType()))
                column.Alignment = Qt::AlignRight | Qt::AlignVCenter;
            FColumns.append(column);
        }
    }
    ResolveFields();
    FRowCount = active ? DataSet()->RecordCount() : 0;
    FIndicatorRow = active ? DataSet()->RecNo() : -1;
    endResetModel();
}

// Fields are made anew at each open, so columns hold indexes found again at every reset.
void TDBGridModel::ResolveFields() {
    // FFieldIndexes is kept parallel to FColumns: one entry per column, -1 for a name the data set
    // lacks or for every column while it is closed.
    FFieldIndexes.clear();
    for (const TColumn& column : FColumns) {
        const TField* field =
            DataSet() != nullptr && DataSet()->Active() ? DataSet()->FindField(column.FieldName) : nullptr;
        FFieldIndexes.append(field != nullptr ? field->Index() : -1);
    }
}

TField* TDBGridModel::ColumnField(int column) const {
    if (DataSet() == nullptr || !DataSet()->Active() || column < 0 || column >= FFieldIndexes.size())
        return nullptr;
    // The stored index is checked against the current field count, so an index that no longer fits
    // yields null rather than a field out of range.
    const int fieldIndex = FFieldIndexes[column];
    return fieldIndex >= 0 && fieldIndex < DataSet()->FieldCount() ? DataSet()->Field(fieldIndex) : nullptr;
}

int TDBGridModel::rowCount(const QModelIndex& parent) const {
    // The count announced to the views, not the data set's RecordCount, so views and model agree
    // while controls are disabled.
    return parent.isValid() ? 0 : FRowCount;
}

int TDBGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // The column index comes from this model's own index, so it lies within FColumns.
    const TColumn& column = FColumns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const TField* field = ColumnField(index.column());
        if (field == nullptr)
            return {};
        // Values are read by row through ValueAt, without moving the cursor; the edit text is the
        // same TextOf form that setData compares against.
        const QVariant stored = DataSet()->ValueAt(index.row(), FFieldIndexes[index.column()]);
        return role == Qt::DisplayRole ? field->DisplayTextOf(stored) : field->TextOf(stored);
    }
    case Qt::TextAlignmentRole:
        return static_cast<int>(column.Alignment);
    case Qt::ForegroundRole:
        return column.Color.isValid() ? QVariant(QBrush(column.Color)) : QVariant();
    default:
        return {};
    }
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= FColumns.size())
            return {};
        if (role == Qt::DisplayRole)
            return FColumns[section].Title;
        // Titles start at the left of their column, as in the toolkit's grids: a title padded with
        // spaces puts its end over the right-aligned figures below it.
        if (role == Qt::TextAlignmentRole)
            return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
        if (role == Qt::ForegroundRole && FColumns[section].TitleColor.isValid())
            return QBrush(FColumns[section].TitleColor);
        return {};
    }
    // Vertical header: only the data set's current row gets a mark, every other row an empty
    // string.
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (DataSet() == nullptr || !DataSet()->Active() || section != DataSet()->RecNo())
        return QString();
    switch (DataSet()->State()) {
    case TDataSetState::Edit:
        return EditMark;
    case TDataSetState::Insert:
        return InsertMark;
    default:
        return BrowseMark;
    }
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const TField* field = ColumnField(index.column());
    // Calculated fields and other non-data kinds, unresolved columns, a read-only grid or a data
    // set that cannot modify all leave the cell read-only.
    if (!FReadOnly && field != nullptr && field->FieldKind() == TFieldKind::Data && DataSet()->CanModify())
        result |= Qt::ItemIsEditable;
    return result;
}

// A conversion refused here is shown at once: the delegate that commits the cell runs inside Qt,
// where an exception must not pass.
bool TDBGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Going through flags also guarantees a resolved field and an open data set, so field is not
    // null below.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    TField* field = ColumnField(index.column());
    const QString text = value.toString();
    // An editor closed without a change must not turn the row into a pending edit.
    if (field->TextOf(DataSet()->ValueAt(index.row(), FFieldIndexes[index.column()])) == text)
        return true;
    try {
        // Edit and SetAsString act on the current record, so the cursor moves to the edited row
        // first; if that move fails, the error is shown and the cell keeps its old value.
        if (DataSet()->RecNo() != index.row())
            DataSet()->SetRecNo(index.row());
        DataSet()->Edit();
        field->SetAsString(text);
    } catch (const EQuimbelsError& error) {
        ShowException(error.Text());
        return false;
    }
    return true;
}

void TDBGridModel::DataEvent(TDataEvent event, int recordIndex) {
    // The flag is restored on every way out, including the early return and exceptions; the grid's
    // currentChanged reads it to ignore current-index moves this event causes.
    const QScopedValueRollback handling(FHandlingDataEvent, true);
    switch (event) {
    case TDataEvent::DataSetChanged:
        Reset();
        break;
    case TDataEvent::RecordChanged:
        RowChanged(recordIndex);
        // A changed record leaves the cursor where it was, so no CursorSettled is sent.
        return;
    case TDataEvent::StateChanged:
        // Values change with RecordChanged; repainting the cells here would also reset the text
        // of a cell editor whose opening put the row in edit.
        MoveIndicator();
        break;
    case TDataEvent::CursorMoved:
        MoveIndicator();
        break;
    case TDataEvent::RowInserted:
        beginInsertRows(QModelIndex(), recordIndex, recordIndex);
        ++FRowCount;
        endInsertRows();
        // Shifting keeps the stored row on the same record. Example: mark on row 5, a row inserted
        // at 3 moves it to 6, where MoveIndicator compares it with RecNo.
        if (FIndicatorRow >= recordIndex)
            ++FIndicatorRow;
        MoveIndicator();
        break;
    case TDataEvent::RowRemoved:
        beginRemoveRows(QModelIndex(), recordIndex, recordIndex);
        --FRowCount;
        endRemoveRows();
        // A removed marked row has nothing left to repaint, so -1 keeps MoveIndicator from
        // repainting another record there. Example: mark on 7, row 2 removed, mark now 6.
        if (FIndicatorRow == recordIndex)
            FIndicatorRow = -1;
        else if (FIndicatorRow > recordIndex)
            --FIndicatorRow;
        MoveIndicator();
        break;
    }
    // Sent after every event but RecordChanged, resets included, so the grid can put its current
    // index back on the cursor.
    emit CursorSettled(DataSet()->RecNo());
}

void TDBGridModel::RowChanged(int row) {
    // Rows outside the announced count are skipped, and so is a model without columns, where the
    // last column would be -1.
    if (!IsRow(row) || FColumns.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, static_cast<int>(FColumns.size()) - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

// Repaints the mark where it was and where it now is: two rows, however far the cursor jumped.
void TDBGridModel::MoveIndicator() {
    // A closed data set gives -1, so only the old mark is cleared.
    const int current = DataSet()->Active() ? DataSet()->RecNo() : -1;
    if (IsRow(FIndicatorRow) && FIndicatorRow != current)
        emit headerDataChanged(Qt::Vertical, FIndicatorRow, FIndicatorRow);
    if (IsRow(current))
        emit headerDataChanged(Qt::Vertical, current, current);
    FIndicatorRow = current;
}
