// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/Field.h"
#include "platform/db/RowStore.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

enum class TDataSetState { Inactive, Browse, Edit, Insert, CalcFields };

// What a data set tells the controls bound to it. Row numbers are record indexes.
enum class TDataEvent { DataSetChanged, RecordChanged, RowInserted, RowRemoved, CursorMoved, StateChanged };

class TDataSetObserver {
public:
    virtual ~TDataSetObserver() = default;
    virtual void DataEvent(TDataEvent event, int recordIndex) = 0;
};

// A data set holds a snapshot of rows read when it opens and a cursor over them, with the
// edit and insert states of a record navigator. Subclasses read and write the rows.
class TDataSet {
public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    void Open();
    void Close();
    // Reads the rows again, as another program left them, keeping the fields, the current row
    // where it still is (a table's row by its key) and the bookmarks of the rows that remain.
    // Never while a row is being edited or inserted, nor while the controls are disabled for an
    // operation under way: then nothing happens and it returns false.
    bool Refresh();
    bool Active() const { return FState != TDataSetState::Inactive; }
    TDataSetState State() const { return FState; }
    virtual bool CanModify() const { return false; }

    // Fields. Fields added before Open are the data set's declared fields and outlive Close;
    // otherwise Open creates one field per column of the result.
    TField* AddField(const QString& fieldName, TFieldType dataType, int size = 0,
                     TFieldKind fieldKind = TFieldKind::Data);
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    TField* Field(int index) const { return FFields[static_cast<size_t>(index)].get(); }
    TField* FindField(const QString& fieldName) const;
    TField* FieldByName(const QString& fieldName) const;

    // Cursor. Eof is true after Next from the last row, and at once on an empty result.
    int RecordCount() const { return FRows.Count(); }
    bool IsEmpty() const { return FRows.IsEmpty(); }
    int RecNo() const { return FCurrent; }
    void SetRecNo(int recordIndex);
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }

    // Edits: each posted, inserted or deleted row is written at once by the subclass.
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();
    bool Modified() const { return FModified; }
    // Appends and posts one row; values go to the data fields in order, calculated fields skipped.
    void AppendRecord(const QVariantList& values);

    QString Bookmark() const;
    void SetBookmark(const QString& bookmark);

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    std::function<void(TDataSet*)> OnCalcFields;

    // A control bound to the data set: it hears nothing while the controls are disabled, and is
    // told the data set changed when they are enabled again.
    void AddObserver(TDataSetObserver* observer);
    // An observer that is no control, such as a cache of what the rows hold: it hears every event
    // as it happens, the controls disabled or not, and so nothing more when they are enabled.
    void AddWatcher(TDataSetObserver* observer);
    void RemoveObserver(TDataSetObserver* observer);

    // Direct reading of any row for the controls: the edit buffer stands for the current row while
    // it is being edited.
    QVariant ValueAt(int recordIndex, int fieldIndex) const;

    // Used by the fields.
    QVariant ActiveValue(int fieldIndex) const;
    void SetActiveValue(int fieldIndex, const QVariant& stored);

protected:
    // Reads the rows into `rows`, setting its field count once the fields are known.
    virtual void DoOpen(TRowStore& rows) = 0;
    virtual void DoClose() {}
    // `original` is the row as read: the write must find it so in the file, or write nothing.
    virtual void DoPostEdit(TRecordBuffer& buffer, const TRecordBuffer& original,
                            const QVector<bool>& changed);
    virtual void DoPostInsert(TRecordBuffer& buffer);
    virtual void DoDelete(const TRecordBuffer& buffer);

    bool HasDeclaredFields() const { return FDeclaredFieldCount > 0; }
    // A field of the result, made at open and dropped at close.
    void AddDynamicField(const QString& fieldName, TFieldType dataType, int size);
    void ClearDynamicFields();
    quint64 NextSerial() { return ++FLastSerial; }
    void CheckActive() const;

    // Put the snapshot back as it was before a write that the file has since rolled back.
    void UndoInsert(quint64 serial);
    void UndoEdit(const TRecordBuffer& original);
    void UndoDelete(int recordIndex, const TRecordBuffer& original);
    int IndexOfSerial(quint64 serial) const;

private:
    void CheckCanModify() const;
    void SetState(TDataSetState state);
    // Tells the watchers, and the controls unless they are disabled; with `controlsOnly`, the
    // controls alone.
    void Notify(TDataEvent event, int recordIndex, bool controlsOnly = false);
    void CalculateFields(TRecordBuffer& buffer);
    void CalculateFields(int storedRow);
    void RunCalcFields();
    void BeginInsert(int position);
    void MoveCursor(int recordIndex);

    std::vector<std::unique_ptr<TField>> FFields;
    int FDeclaredFieldCount = 0;
    TRowStore FRows;
    TRecordBuffer FEditBuffer;
    QVector<bool> FChanged;
    // The row whose calculated fields are being worked out: an edited buffer, or a stored row.
    TRecordBuffer* FCalcBuffer = nullptr;
    int FCalcRow = -1;
    TDataSetState FState = TDataSetState::Inactive;
    int FCurrent = -1;
    bool FEof = true;
    bool FBof = true;
    bool FModified = false;
    int FDisableCount = 0;
    quint64 FLastSerial = 0;
    struct TObserverEntry {
        TDataSetObserver* Observer;
        bool Control;
    };
    std::vector<TObserverEntry> FObservers;
    int FNotifying = 0;
};
