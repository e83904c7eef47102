// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/RowStore.h"

#include <QDateTime>
#include <QHashFunctions>
#include <algorithm>
#include <cstring>

namespace {

// Texts longer than this are rarely read twice (notes): they are kept without being looked up.
constexpr qsizetype LongestSharedText = 256;
// Each chunk is far larger than LongestSharedText, so any text kept by KeepTextBytes fits in a
// fresh chunk.
constexpr size_t TextChunkBytes = 64 * 1024;

} // namespace

TRowStore::TRowStore() = default;
TRowStore::~TRowStore() = default;
TRowStore::TRowStore(TRowStore&&) noexcept = default;
TRowStore& TRowStore::operator=(TRowStore&&) noexcept = default;

void TRowStore::SetFieldCount(int fieldCount) {
    Q_ASSERT(IsEmpty());
    FFieldCount = fieldCount;
}

// Moving a fresh store in resets everything, the field count included, so SetFieldCount must be
// called again before new rows are added.
void TRowStore::Clear() {
    *this = TRowStore();
}

QVariant TRowStore::Value(int row, int field) const {
    if (field < 0 || field >= FFieldCount)
        return {};
    const size_t cell = CellIndex(row, field);
    const quint64 payload = FPayloads[cell];
    switch (FTags[cell]) {
    case TCellTag::Null:
        return {};
    case TCellTag::Integer:
        // The payload holds the integer's two's-complement bits, cast back unchanged.
        return static_cast<qint64>(payload);
    case TCellTag::Double: {
        double value;
        std::memcpy(&value, &payload, sizeof value);
        return value;
    }
    case TCellTag::DateTime:
        // SetValue keeps only valid UTC date-times as milliseconds, so rebuilding them in UTC
        // gives back the same value.
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(payload), Qt::UTC);
    case TCellTag::Text:
        return FTexts[payload];
    case TCellTag::Other:
        return FOthers[payload];
    }
    return {};
}

void TRowStore::SetCell(size_t cell, TCellTag tag, quint64 payload) {
    FTags[cell] = tag;
    FPayloads[cell] = payload;
}

quint64 TRowStore::AddText(const QString& text) {
    FTexts.push_back(text);
    return FTexts.size() - 1;
}

void TRowStore::SetValue(int row, int field, const QVariant& stored) {
    const size_t cell = CellIndex(row, field);
    switch (stored.typeId()) {
    case QMetaType::UnknownType:
        return SetCell(cell, TCellTag::Null, 0);
    case QMetaType::LongLong:
        return SetInteger(row, field, stored.toLongLong());
    case QMetaType::Double:
        return SetDouble(row, field, stored.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime value = stored.toDateTime();
        // An invalid or non-UTC date-time is kept whole as Other, which keeps its time spec.
        if (value.isValid() && value.timeSpec() == Qt::UTC)
            return SetDateTimeMsecs(row, field, value.toMSecsSinceEpoch());
        break;
    }
    case QMetaType::QString: {
        // A row written back unchanged keeps its texts: no new copy per save.
        const QString text = stored.toString();
        if (FTags[cell] == TCellTag::Text) {
            const QString& held = FTexts[FPayloads[cell]];
            // Null and empty texts compare equal as QString, so isNull is checked too, to keep the
            // exact stored value.
            if (held.isNull() == text.isNull() && held == text)
                return;
        }
        return SetCell(cell, TCellTag::Text, AddText(text));
    }
    default:
        break;
    }
    // A cell that already holds another value gives its place; texts may be shared, so they stay.
    if (FTags[cell] == TCellTag::Other) {
        FOthers[FPayloads[cell]] = stored;
        return;
    }
    FOthers.push_back(stored);
    SetCell(cell, TCellTag::Other, FOthers.size() - 1);
}

// The new row's cells are Null with a zero payload until the setters fill them.
int TRowStore::AppendRow(qint64 rowId) {
    FRowIds.push_back(rowId);
    FSerials.push_back(0);
    FPayloads.resize(FPayloads.size() + static_cast<size_t>(FFieldCount), 0);
    FTags.resize(FTags.size() + static_cast<size_t>(FFieldCount), TCellTag::Null);
    return Count() - 1;
}

void TRowStore::SetInteger(int row, int field, qint64 value) {
    SetCell(CellIndex(row, field), TCellTag::Integer, static_cast<quint64>(value));
}

void TRowStore::SetDouble(int row, int field, double value) {
    quint64 payload;
    std::memcpy(&payload, &value, sizeof payload);
    SetCell(CellIndex(row, field), TCellTag::Double, payload);
}

void TRowStore::SetDateTimeMsecs(int row, int field, qint64 msecs) {
    SetCell(CellIndex(row, field), TCellTag::DateTime, static_cast<quint64>(msecs));
}

void TRowStore::SetUtf8Text(int row, int field, const char* utf8, qsizetype size) {
    const size_t cell = CellIndex(row, field);
    // A long text is stored unshared and never enters the lookup table.
    if (size > LongestSharedText)
        return SetCell(cell, TCellTag::Text, AddText(QString::fromUtf8(utf8, size)));
    // Keeps the table at most half full, so a probe always reaches a free slot. The first call
    // grows from 0 to 1024 slots; with 512 used of 1024, adding one more gives 1026 > 1024 and the
    // table doubles.
    if (2 * (FTextSlotsUsed + 1) > FTextSlots.size())
        GrowTextSlots();
    const size_t hash = qHashBits(utf8, static_cast<size_t>(size));
    const size_t mask = FTextSlots.size() - 1;
    // The sizes are powers of two (1024, then doubled), so masking the hash picks a slot.
    size_t at = hash & mask;
    // Linear probing: on a collision, the next slot is tried, wrapping at the end.
    for (; FTextSlots[at].NumberPlusOne != 0; at = (at + 1) & mask) {
        const TTextSlot& slot = FTextSlots[at];
        // An empty text has no kept bytes (null pointer), so the byte comparison is skipped when
        // the size is 0.
        if (slot.Hash == hash && slot.Size == size &&
            (size == 0 || std::memcmp(slot.Bytes, utf8, static_cast<size_t>(size)) == 0))
            return SetCell(cell, TCellTag::Text, slot.NumberPlusOne - 1);
    }
    const quint64 number = AddText(QString::fromUtf8(utf8, size));
    // The slot keeps its own copy of the bytes for later comparisons, and the text's number plus
    // one marks the slot as used.
    FTextSlots[at] = {hash, KeepTextBytes(utf8, size), size, number + 1};
    ++FTextSlotsUsed;
    SetCell(cell, TCellTag::Text, number);
}

const char* TRowStore::KeepTextBytes(const char* utf8, qsizetype size) {
    if (size == 0)
        return nullptr;
    // When a chunk's remainder is too small, a new chunk is started and the remainder is left
    // unused. Chunks are never moved or freed while reading, so earlier pointers stay valid.
    if (static_cast<size_t>(size) > FTextBytesLeft) {
        FTextBytes.push_back(std::make_unique<char[]>(TextChunkBytes));
        FTextBytesLeft = TextChunkBytes;
    }
    char* kept = FTextBytes.back().get() + (TextChunkBytes - FTextBytesLeft);
    std::memcpy(kept, utf8, static_cast<size_t>(size));
    FTextBytesLeft -= static_cast<size_t>(size);
    return kept;
}

void TRowStore::GrowTextSlots() {
    // Every used slot is placed again with the new mask, since its position depends on the table
    // size.
    std::vector<TTextSlot> grown(std::max<size_t>(1024, 2 * FTextSlots.size()));
    const size_t mask = grown.size() - 1;
    for (const TTextSlot& slot : FTextSlots) {
        if (slot.NumberPlusOne == 0)
            continue;
        size_t at = slot.Hash & mask;
        while (grown[at].NumberPlusOne != 0)
            at = (at + 1) & mask;
        grown[at] = slot;
    }
    FTextSlots = std::move(grown);
}

void TRowStore::SetFileValue(int row, int field, const QVariant& raw) {
    // Keyed by row id rather than position, so file values follow their row through Insert and
    // Erase.
    FFileValues[RowId(row)].insert(field, raw);
}

void TRowStore::EndReading() {
    // Frees the lookup table and byte chunks only; the texts themselves stay in FTexts for the
    // cells that refer to them.
    FTextSlots = {};
    FTextSlotsUsed = 0;
    FTextBytes.clear();
    FTextBytesLeft = 0;
}

TRecordBuffer TRowStore::Record(int row) const {
    TRecordBuffer record;
    record.Values.resize(FFieldCount);
    for (int field = 0; field < FFieldCount; ++field)
        record.Values[field] = Value(row, field);
    record.RowId = RowId(row);
    record.Serial = Serial(row);
    if (const auto fileValues = FFileValues.find(record.RowId); fileValues != FFileValues.end())
        record.FileValues = fileValues->second;
    return record;
}

void TRowStore::FillCells(int row, const TRecordBuffer& record) {
    for (int field = 0; field < FFieldCount; ++field)
        SetValue(row, field, record.Values.value(field));
}

void TRowStore::Assign(int row, const TRecordBuffer& record) {
    // Drops the old row id's file values first, as the record may carry another id or none.
    FFileValues.erase(RowId(row));
    FRowIds[static_cast<size_t>(row)] = record.RowId;
    FSerials[static_cast<size_t>(row)] = record.Serial;
    if (!record.FileValues.isEmpty())
        FFileValues[record.RowId] = record.FileValues;
    FillCells(row, record);
}

void TRowStore::Insert(int row, const TRecordBuffer& record) {
    const size_t at = static_cast<size_t>(row);
    // Row ids, serials and the row's block of cells are shifted in step, so a row's cells stay at
    // CellIndex(row, 0) onward.
    FRowIds.insert(FRowIds.begin() + static_cast<std::ptrdiff_t>(at), record.RowId);
    FSerials.insert(FSerials.begin() + static_cast<std::ptrdiff_t>(at), record.Serial);
    const auto firstCell = static_cast<std::ptrdiff_t>(CellIndex(row, 0));
    FPayloads.insert(FPayloads.begin() + firstCell, static_cast<size_t>(FFieldCount), 0);
    FTags.insert(FTags.begin() + firstCell, static_cast<size_t>(FFieldCount), TCellTag::Null);
    if (!record.FileValues.isEmpty())
        FFileValues[record.RowId] = record.FileValues;
    FillCells(row, record);
}

void TRowStore::Erase(int row) {
    // The erased row's texts and other values stay in FTexts and FOthers; only its cells go.
    FFileValues.erase(RowId(row));
    const size_t at = static_cast<size_t>(row);
    FRowIds.erase(FRowIds.begin() + static_cast<std::ptrdiff_t>(at));
    FSerials.erase(FSerials.begin() + static_cast<std::ptrdiff_t>(at));
    const auto firstCell = static_cast<std::ptrdiff_t>(CellIndex(row, 0));
    FPayloads.erase(FPayloads.begin() + firstCell, FPayloads.begin() + firstCell + FFieldCount);
    FTags.erase(FTags.begin() + firstCell, FTags.begin() + firstCell + FFieldCount);
}
