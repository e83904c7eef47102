// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

// One row of a snapshot as it is handed out for editing and writing: its values in field order
// and the key by which the file knows it.
struct TRecordBuffer {
    QVector<QVariant> Values;
    // By field index, what the file holds where writing the value back would not give it again
    // (a decimal amount, a date with another spelling): a write checks the row against these.
    QHash<int, QVariant> FileValues;
    qint64 RowId = 0;
    quint64 Serial = 0;
};

// The rows of a snapshot, kept compactly: a table may hold a million rows, and a row of values
// in variants costs five times its data. Each cell is eight bytes and a tag, all rows in one
// block; texts read from the file are kept once per distinct text, dates as milliseconds. A cell
// gives back exactly the stored value it was given, type included.
class TRowStore {
public:
    TRowStore();
    ~TRowStore();
    TRowStore(TRowStore&&) noexcept;
    TRowStore& operator=(TRowStore&&) noexcept;
    TRowStore(const TRowStore&) = delete;
    TRowStore& operator=(const TRowStore&) = delete;

    // The number of values of each row; set before any row is added.
    void SetFieldCount(int fieldCount);
    int Count() const { return static_cast<int>(FRowIds.size()); }
    bool IsEmpty() const { return FRowIds.empty(); }
    void Clear();

    qint64 RowId(int row) const { return FRowIds[static_cast<size_t>(row)]; }
    quint64 Serial(int row) const { return FSerials[static_cast<size_t>(row)]; }
    void SetSerial(int row, quint64 serial) { FSerials[static_cast<size_t>(row)] = serial; }

    QVariant Value(int row, int field) const;
    void SetValue(int row, int field, const QVariant& stored);

    // Reading a snapshot: a row of nulls added at the end, filled by the setters below, which
    // are the stored form of the values without a variant in between.
    int AppendRow(qint64 rowId);
    void SetInteger(int row, int field, qint64 value);
    void SetDouble(int row, int field, double value);
    // A date and time of day in UTC, as the data sets keep them, in milliseconds since 1970.
    void SetDateTimeMsecs(int row, int field, qint64 msecs);
    // A text the file holds in UTF-8. The same text read again shares the first one's copy.
    void SetUtf8Text(int row, int field, const char* utf8, qsizetype size);
    // What the file holds for a cell whose stored value would not write it back as it was.
    void SetFileValue(int row, int field, const QVariant& raw);
    // The texts read so far are no longer looked up: once the snapshot is read.
    void EndReading();

    // A whole row, for editing and writing, and back.
    TRecordBuffer Record(int row) const;
    void Assign(int row, const TRecordBuffer& record);
    void Insert(int row, const TRecordBuffer& record);
    void Erase(int row);

private:
    enum class TCellTag : quint8 { Null, Integer, Double, DateTime, Text, Other };

    size_t CellIndex(int row, int field) const {
        return static_cast<size_t>(row) * static_cast<size_t>(FFieldCount) + static_cast<size_t>(field);
    }
    void SetCell(size_t cell, TCellTag tag, quint64 payload);
    quint64 AddText(const QString& text);
    void FillCells(int row, const TRecordBuffer& record);

    int FFieldCount = 0;
    std::vector<quint64> FPayloads;
    std::vector<TCellTag> FTags;
    std::vector<qint64> FRowIds;
    std::vector<quint64> FSerials;
    // Every text a cell refers to, by its number in the payload.
    std::vector<QString> FTexts;
    // Values of any other type, kept as they were given.
    std::vector<QVariant> FOthers;
    // By row id: few rows ever have any.
    std::unordered_map<qint64, QHash<int, QVariant>> FFileValues;
    // While reading: the text number of each UTF-8 text already read, in an open-addressing table
    // (a million rows look up two million texts), their bytes kept in chunks that never move.
    struct TTextSlot {
        size_t Hash = 0;
        const char* Bytes = nullptr;
        qsizetype Size = 0;
        // The text's number plus one; zero for a free slot.
        quint64 NumberPlusOne = 0;
    };
    const char* KeepTextBytes(const char* utf8, qsizetype size);
    void GrowTextSlots();
    std::vector<TTextSlot> FTextSlots;
    size_t FTextSlotsUsed = 0;
    std::deque<std::unique_ptr<char[]>> FTextBytes;
    size_t FTextBytesLeft = 0;
};
