// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/DataSet.h"

#include "platform/Error.h"

#include <QScopeGuard>
#include <algorithm>
#include <unordered_map>

TDataSet::TDataSet() = default;

TDataSet::~TDataSet() = default;

void TDataSet::CheckActive() const {
    if (!Active())
        throw EDatabaseError(QStringLiteral("Opération impossible sur un ensemble de données fermé"));
}

void TDataSet::CheckCanModify() const {
    CheckActive();
    if (!CanModify())
        throw EDatabaseError(
            QStringLiteral("Impossible de modifier un ensemble de données en lecture seule"));
}

// Only while closed; the count recorded here is where ClearDynamicFields cuts the list, so every
// field added this way survives Close.
TField* TDataSet::AddField(const QString& fieldName, TFieldType dataType, int size, TFieldKind fieldKind) {
    if (Active())
        throw EDatabaseError(
            QStringLiteral("Impossible d'ajouter le champ '%1' à un ensemble de données ouvert")
                .arg(fieldName));
    FFields.push_back(std::make_unique<TField>(this, FieldCount(), fieldName, dataType, size, fieldKind));
    FDeclaredFieldCount = FieldCount();
    return FFields.back().get();
}

// Appended after the declared fields with the next index, and dropped again by ClearDynamicFields.
void TDataSet::AddDynamicField(const QString& fieldName, TFieldType dataType, int size) {
    FFields.push_back(
        std::make_unique<TField>(this, FieldCount(), fieldName, dataType, size, TFieldKind::Data));
}

void TDataSet::ClearDynamicFields() {
    FFields.resize(static_cast<size_t>(FDeclaredFieldCount));
}

// Case-insensitive linear search; with two fields of the same name, the one added first wins.
TField* TDataSet::FindField(const QString& fieldName) const {
    for (const auto& field : FFields)
        if (field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& fieldName) const {
    TField* field = FindField(fieldName);
    if (field == nullptr)
        throw EDatabaseError(QStringLiteral("Champ '%1' non trouvé").arg(fieldName));
    return field;
}

void TDataSet::Open() {
    if (Active())
        return;
    // Read into a local store first: if DoOpen throws, the data set stays inactive with no rows.
    TRowStore rows;
    DoOpen(rows);
    rows.EndReading();
    FRows = std::move(rows);
    for (int row = 0; row < FRows.Count(); ++row) {
        // Serials come from a counter that only grows, so each row gets one that no other row of
        // this data set has had; bookmarks rely on this.
        FRows.SetSerial(row, NextSerial());
        CalculateFields(row);
    }
    FState = TDataSetState::Browse;
    // On an empty result the cursor is -1 and Eof is true at once.
    FCurrent = FRows.IsEmpty() ? -1 : 0;
    FBof = true;
    FEof = FRows.IsEmpty();
    Notify(TDataEvent::DataSetChanged, FCurrent);
}

bool TDataSet::Refresh() {
    if (FState != TDataSetState::Browse || FDisableCount > 0)
        return false;
    // Row id 0 stands for no key, so such rows neither keep their serial nor hold the cursor.
    const qint64 currentKey = FCurrent >= 0 ? FRows.RowId(FCurrent) : 0;
    std::unordered_map<qint64, quint64> serials;
    for (int row = 0; row < FRows.Count(); ++row)
        if (FRows.RowId(row) != 0)
            serials.emplace(FRows.RowId(row), FRows.Serial(row));
    TRowStore rows;
    DoOpen(rows);
    rows.EndReading();
    // The subclass counted one more opening of the data set.
    DoClose();
    // Fallback position when the current row's key is not found: the old index clamped, so row 7
    // of a result now 5 rows long becomes row 4.
    int current = FRows.IsEmpty() || rows.IsEmpty() ? -1 : std::min(FCurrent, rows.Count() - 1);
    // The calculations read the new rows through the fields; should one fail, the rows read
    // before stay as they were.
    std::swap(FRows, rows);
    try {
        for (int row = 0; row < FRows.Count(); ++row) {
            const qint64 rowId = FRows.RowId(row);
            const auto known = rowId != 0 ? serials.find(rowId) : serials.end();
            // A row still present keeps its bookmark; a new one gets a fresh serial.
            FRows.SetSerial(row, known != serials.end() ? known->second : NextSerial());
            CalculateFields(row);
            if (currentKey != 0 && rowId == currentKey)
                current = row;
        }
    } catch (...) {
        // Swapping back restores the old rows; the new, partly calculated ones go with the local
        // store.
        std::swap(FRows, rows);
        throw;
    }
    // max covers an old snapshot that was empty: current is -1 then, and the cursor goes to the
    // first new row.
    FCurrent = FRows.IsEmpty() ? -1 : std::max(current, 0);
    FBof = FEof = FRows.IsEmpty();
    Notify(TDataEvent::DataSetChanged, FCurrent);
    return true;
}

void TDataSet::Close() {
    if (!Active())
        return;
    FState = TDataSetState::Inactive;
    FRows.Clear();
    FCurrent = -1;
    FEof = FBof = true;
    FModified = false;
    DoClose();
    // Dynamic fields are dropped after DoClose, leaving the declared ones for the next Open.
    ClearDynamicFields();
    Notify(TDataEvent::DataSetChanged, -1);
}

void TDataSet::MoveCursor(int recordIndex) {
    FCurrent = recordIndex;
    Notify(TDataEvent::CursorMoved, FCurrent);
}

void TDataSet::SetRecNo(int recordIndex) {
    CheckActive();
    // Any pending edit is posted or cancelled first, which can add or remove rows; this is why the
    // empty check comes after it.
    CheckBrowseMode();
    if (FRows.IsEmpty())
        return;
    FBof = FEof = false;
    // Out-of-range indexes are clamped: 10 on 5 rows goes to row 4, and -3 goes to row 0.
    MoveCursor(std::clamp(recordIndex, 0, RecordCount() - 1));
}

void TDataSet::First() {
    CheckActive();
    CheckBrowseMode();
    FBof = true;
    FEof = FRows.IsEmpty();
    if (!FRows.IsEmpty())
        MoveCursor(0);
}

void TDataSet::Last() {
    CheckActive();
    CheckBrowseMode();
    FEof = true;
    FBof = FRows.IsEmpty();
    if (!FRows.IsEmpty())
        MoveCursor(RecordCount() - 1);
}

void TDataSet::Next() {
    CheckActive();
    CheckBrowseMode();
    FBof = false;
    // On the last row Next only sets Eof; the cursor does not move and no event is sent.
    if (FCurrent + 1 >= RecordCount()) {
        FEof = true;
        return;
    }
    FEof = false;
    MoveCursor(FCurrent + 1);
}

void TDataSet::Prior() {
    CheckActive();
    CheckBrowseMode();
    FEof = false;
    if (FCurrent <= 0) {
        FBof = true;
        return;
    }
    FBof = false;
    MoveCursor(FCurrent - 1);
}

void TDataSet::Edit() {
    CheckCanModify();
    if (FState == TDataSetState::Edit || FState == TDataSetState::Insert)
        return;
    if (FRows.IsEmpty())
        return Insert();
    // Edits go to a copy; the stored row stays as read, so Post can hand it to DoPostEdit as the
    // original.
    FEditBuffer = FRows.Record(FCurrent);
    FChanged = QVector<bool>(FieldCount(), false);
    FModified = false;
    SetState(TDataSetState::Edit);
}

void TDataSet::BeginInsert(int position) {
    TRecordBuffer record;
    record.Values.resize(FieldCount());
    record.Serial = NextSerial();
    // The blank row enters the snapshot at once so the controls can show it; Cancel erases it
    // again.
    FRows.Insert(position, record);
    FEditBuffer = record;
    FChanged = QVector<bool>(FieldCount(), false);
    FModified = false;
    FCurrent = position;
    FBof = FEof = false;
    FState = TDataSetState::Insert;
    Notify(TDataEvent::RowInserted, position);
    Notify(TDataEvent::StateChanged, position);
}

// A row still being edited is settled first: its posting or cancelling moves the rows.
void TDataSet::Insert() {
    CheckCanModify();
    CheckBrowseMode();
    // Inserts before the current row, or at 0 when there is none.
    BeginInsert(FCurrent < 0 ? 0 : FCurrent);
}

void TDataSet::Append() {
    CheckCanModify();
    CheckBrowseMode();
    BeginInsert(RecordCount());
}

void TDataSet::Post() {
    if (FState != TDataSetState::Edit && FState != TDataSetState::Insert)
        throw EDatabaseError(QStringLiteral("Ensemble de données non en mode édition ou insertion"));
    // A copy, so that whatever DoPostInsert or DoPostEdit changes in it does not reach the edit
    // buffer if they throw.
    TRecordBuffer buffer = FEditBuffer;
    // The file is written first: if it refuses, the row stays in edit so nothing typed is lost.
    if (FState == TDataSetState::Insert)
        DoPostInsert(buffer);
    else if (FChanged.contains(true))
        DoPostEdit(buffer, FRows.Record(FCurrent), FChanged);
    // Calculated fields are worked out on the posted values before they replace the stored row.
    CalculateFields(buffer);
    FRows.Assign(FCurrent, buffer);
    FModified = false;
    SetState(TDataSetState::Browse);
    Notify(TDataEvent::RecordChanged, FCurrent);
}

void TDataSet::Cancel() {
    if (FState == TDataSetState::Insert) {
        const int removed = FCurrent;
        FRows.Erase(removed);
        FState = TDataSetState::Browse;
        FModified = false;
        // The cursor keeps the same index, which now holds the row after the removed one, or moves
        // to the last row if the removed one was last.
        FCurrent = FRows.IsEmpty() ? -1 : std::min(removed, RecordCount() - 1);
        FEof = FBof = FRows.IsEmpty();
        Notify(TDataEvent::RowRemoved, removed);
        Notify(TDataEvent::StateChanged, FCurrent);
        return;
    }
    if (FState == TDataSetState::Edit) {
        // The edit buffer is simply abandoned: outside edit and insert, ValueAt reads the stored
        // row.
        FModified = false;
        SetState(TDataSetState::Browse);
        Notify(TDataEvent::RecordChanged, FCurrent);
    }
}

void TDataSet::CheckBrowseMode() {
    if (FState != TDataSetState::Edit && FState != TDataSetState::Insert)
        return;
    // A row with changes is posted, which may throw and leave it in edit; an untouched one is
    // cancelled, so an untouched inserted row disappears.
    if (FModified)
        Post();
    else
        Cancel();
}

void TDataSet::Delete() {
    CheckCanModify();
    // Deleting a row not yet posted only cancels it; the file never had it.
    if (FState == TDataSetState::Insert)
        return Cancel();
    if (FState == TDataSetState::Edit)
        Cancel();
    if (FRows.IsEmpty())
        throw EDatabaseError(QStringLiteral("Opération non applicable à un ensemble de données vide"));
    const int removed = FCurrent;
    // The file is written first; if DoDelete throws, the row stays in the snapshot.
    DoDelete(FRows.Record(removed));
    FRows.Erase(removed);
    // Deleting row 2 of 3 leaves the cursor on row 1; deleting row 0 of 3 leaves it on the new row
    // 0.
    FCurrent = FRows.IsEmpty() ? -1 : std::min(removed, RecordCount() - 1);
    FEof = FBof = FRows.IsEmpty();
    Notify(TDataEvent::RowRemoved, removed);
    Notify(TDataEvent::CursorMoved, FCurrent);
}

void TDataSet::AppendRecord(const QVariantList& values) {
    Append();
    try {
        int valueIndex = 0;
        for (int i = 0; i < FieldCount() && valueIndex < values.size(); ++i, ++valueIndex)
            if (Field(i)->FieldKind() == TFieldKind::Data)
                Field(i)->SetAsVariant(values[valueIndex]);
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}

QString TDataSet::Bookmark() const {
    if (FCurrent < 0)
        return {};
    // The bookmark is the row's serial as decimal text.
    return QString::number(FRows.Serial(FCurrent));
}

void TDataSet::SetBookmark(const QString& bookmark) {
    CheckActive();
    // Text that is not a number reads as 0, and serials start at 1, so it finds no row and throws.
    const int index = IndexOfSerial(bookmark.toULongLong());
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Enregistrement non trouvé"));
    SetRecNo(index);
}

int TDataSet::IndexOfSerial(quint64 serial) const {
    // Looked for outward from the current row: the row deleted, edited or inserted is almost
    // always that one or a neighbour, and a table may hold a million rows.
    const int count = RecordCount();
    if (count == 0)
        return -1;
    const int start = std::clamp(FCurrent, 0, count - 1);
    // From current row 5 the order is 5, 6, 4, 7, 3, and so on until both ends are passed.
    for (int below = start, above = start + 1; below >= 0 || above < count; --below, ++above) {
        if (below >= 0 && FRows.Serial(below) == serial)
            return below;
        if (above < count && FRows.Serial(above) == serial)
            return above;
    }
    return -1;
}

void TDataSet::UndoInsert(quint64 serial) {
    // Any edit or insert under way is cancelled first, so the snapshot holds only stored rows
    // before the search.
    Cancel();
    const int removed = IndexOfSerial(serial);
    if (removed < 0)
        return;
    FRows.Erase(removed);
    // A row removed before the cursor moves the current index down by one, so the cursor stays on
    // the same record.
    if (FCurrent > removed)
        --FCurrent;
    FCurrent = FRows.IsEmpty() ? -1 : std::min(FCurrent, RecordCount() - 1);
    FEof = FBof = FRows.IsEmpty();
    Notify(TDataEvent::RowRemoved, removed);
    Notify(TDataEvent::CursorMoved, FCurrent);
}

void TDataSet::UndoEdit(const TRecordBuffer& original) {
    Cancel();
    const int index = IndexOfSerial(original.Serial);
    if (index < 0)
        return;
    FRows.Assign(index, original);
    Notify(TDataEvent::RecordChanged, index);
}

void TDataSet::UndoDelete(int recordIndex, const TRecordBuffer& original) {
    Cancel();
    // Clamped because the snapshot may have fewer rows now than when the delete happened.
    const int position = std::clamp(recordIndex, 0, RecordCount());
    FRows.Insert(position, original);
    // The row comes back where it was, current as it was when it was deleted.
    FCurrent = position;
    FEof = FBof = false;
    Notify(TDataEvent::RowInserted, position);
    Notify(TDataEvent::CursorMoved, FCurrent);
}

void TDataSet::DisableControls() {
    // Calls nest; the controls hear events again only after the matching last EnableControls.
    ++FDisableCount;
}

void TDataSet::EnableControls() {
    // An unmatched call is ignored, so the count never goes negative.
    if (FDisableCount == 0)
        return;
    if (--FDisableCount == 0)
        Notify(TDataEvent::DataSetChanged, FCurrent, true);
}

void TDataSet::AddObserver(TDataSetObserver* observer) {
    FObservers.push_back({observer, true});
}

void TDataSet::AddWatcher(TDataSetObserver* observer) {
    FObservers.push_back({observer, false});
}

void TDataSet::RemoveObserver(TDataSetObserver* observer) {
    // Entries are nulled rather than erased, so the index walk of a Notify in progress stays
    // valid.
    for (TObserverEntry& entry : FObservers)
        if (entry.Observer == observer)
            entry.Observer = nullptr;
    if (FNotifying == 0)
        std::erase_if(FObservers, [](const TObserverEntry& entry) { return entry.Observer == nullptr; });
}

void TDataSet::Notify(TDataEvent event, int recordIndex, bool controlsOnly) {
    // Observers may come and go while they are told, and a walk of the rows tells the watchers of
    // every move: no copy of the list per event. One added now hears the next event; one removed
    // is skipped at once and dropped from the list once no telling is under way.
    ++FNotifying;
    const auto dropRemoved = qScopeGuard([this] {
        if (--FNotifying == 0)
            std::erase_if(FObservers, [](const TObserverEntry& entry) { return entry.Observer == nullptr; });
    });
    const size_t count = FObservers.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied by value because an observer added during the call can reallocate the vector.
        const TObserverEntry entry = FObservers[i];
        // Controls hear only while they are not disabled; watchers hear every event except a
        // controls-only one.
        if (entry.Observer != nullptr && (entry.Control ? FDisableCount == 0 : !controlsOnly))
            entry.Observer->DataEvent(event, recordIndex);
    }
}

void TDataSet::SetState(TDataSetState state) {
    FState = state;
    Notify(TDataEvent::StateChanged, FCurrent);
}

void TDataSet::CalculateFields(TRecordBuffer& buffer) {
    if (!OnCalcFields)
        return;
    // The pointer is cleared by the guard in RunCalcFields once OnCalcFields returns or throws.
    FCalcBuffer = &buffer;
    RunCalcFields();
}

void TDataSet::CalculateFields(int storedRow) {
    if (!OnCalcFields)
        return;
    FCalcRow = storedRow;
    RunCalcFields();
}

void TDataSet::RunCalcFields() {
    const TDataSetState saved = FState;
    // The guard puts back the previous state and clears the target even if OnCalcFields throws.
    const auto restore = qScopeGuard([this, saved] {
        FCalcBuffer = nullptr;
        FCalcRow = -1;
        FState = saved;
    });
    // In this state the fields read and write the calculation target rather than the current row.
    FState = TDataSetState::CalcFields;
    OnCalcFields(this);
}

QVariant TDataSet::ValueAt(int recordIndex, int fieldIndex) const {
    if (recordIndex == FCurrent && (FState == TDataSetState::Edit || FState == TDataSetState::Insert))
        return FEditBuffer.Values.value(fieldIndex);
    if (recordIndex < 0 || recordIndex >= RecordCount())
        return {};
    return FRows.Value(recordIndex, fieldIndex);
}

QVariant TDataSet::ActiveValue(int fieldIndex) const {
    // A calculation under way takes precedence: first the buffer being posted, then the stored row
    // being calculated, and only then the current row.
    if (FCalcBuffer != nullptr)
        return FCalcBuffer->Values.value(fieldIndex);
    if (FCalcRow >= 0)
        return FRows.Value(FCalcRow, fieldIndex);
    CheckActive();
    return ValueAt(FCurrent, fieldIndex);
}

void TDataSet::SetActiveValue(int fieldIndex, const QVariant& stored) {
    const bool calculated = Field(fieldIndex)->FieldKind() == TFieldKind::Calculated;
    if (FState == TDataSetState::CalcFields) {
        // During a calculation only calculated fields may be set; data fields are read-only there.
        if (!calculated)
            throw EDatabaseError(
                QStringLiteral("Le champ '%1' ne peut pas être modifié").arg(Field(fieldIndex)->FieldName()));
        if (FCalcBuffer != nullptr)
            FCalcBuffer->Values[fieldIndex] = stored;
        else
            FRows.SetValue(FCalcRow, fieldIndex, stored);
        return;
    }
    if (FState != TDataSetState::Edit && FState != TDataSetState::Insert)
        throw EDatabaseError(QStringLiteral("Ensemble de données non en mode édition ou insertion"));
    if (calculated)
        throw EDatabaseError(
            QStringLiteral("Le champ '%1' ne peut pas être modifié").arg(Field(fieldIndex)->FieldName()));
    FEditBuffer.Values[fieldIndex] = stored;
    // Marked so that Post hands DoPostEdit the set of edited fields, and skips the write when none
    // is marked.
    FChanged[fieldIndex] = true;
    FModified = true;
    Notify(TDataEvent::RecordChanged, FCurrent);
}

// The base data set is read-only: each write hook throws unless a subclass overrides it.
void TDataSet::DoPostEdit(TRecordBuffer&, const TRecordBuffer&, const QVector<bool>&) {
    throw EDatabaseError(QStringLiteral("Impossible de modifier un ensemble de données en lecture seule"));
}

void TDataSet::DoPostInsert(TRecordBuffer&) {
    throw EDatabaseError(QStringLiteral("Impossible de modifier un ensemble de données en lecture seule"));
}

void TDataSet::DoDelete(const TRecordBuffer&) {
    throw EDatabaseError(QStringLiteral("Impossible de modifier un ensemble de données en lecture seule"));
}
