// SPDX-License-Identifier: GPL-3.0-or-later
#include "JetFileWriter.h"

#include "platform/Error.h"
#include "platform/os/NoReplaceRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int PageSize = 4096;
constexpr int DataPageHeader = 14;  // type, 1, free space, owner, 4 unknown bytes, row count
constexpr int MaxRowsPerPage = 255; // a row is addressed by one byte
// Every memo or OLE value in a row starts with this header: a 4-byte length with flags, then a
// 4-byte page and row pointer.
constexpr int MemoHeaderSize = 12;
// Longer long values leave the row and go to pages owned by "LVAL".
constexpr int InlineMemoLimit = 64;
// Payload per chained page: the one row that fills a page after its header, its 2-byte offset
// entry and the 4-byte next pointer, 4076 bytes.
constexpr int ChainChunk = PageSize - DataPageHeader - 2 - 4;
// Page 0 is the database header, page 1 holds every usage map, page 2 the catalog's definition and
// pages from 3 the user tables' definitions, all before any data page.
constexpr int MapPage = 1;
constexpr int CatalogPage = 2;

// Writes the low size bytes of value, least significant first, and drops the higher ones, so
// -32768 cast to quint64 with size 2 gives 00 80.
void PutLittleEndian(QByteArray& bytes, int offset, quint64 value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

QByteArray LittleEndian(quint64 value, int size) {
    QByteArray bytes(size, '\0');
    PutLittleEndian(bytes, 0, value, size);
    return bytes;
}

// Two bytes per UTF-16 unit with no compression, as used for column names.
QByteArray Ucs2(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text)
        bytes += LittleEndian(c.unicode(), 2);
    return bytes;
}

// Text, memo and OLE are variable-length; every other type lives in the fixed part of a row.
bool IsFixed(int type) {
    return type != JetType::Text && type != JetType::Memo && type != JetType::OleObject;
}

// A Boolean takes no room because its value is kept in the null mask; unlisted types, such as
// currency, date and double, take 8 bytes.
int FixedSize(int type) {
    switch (type) {
    case JetType::Boolean:
        return 0;
    case JetType::Byte:
        return 1;
    case JetType::Integer:
        return 2;
    case JetType::LongInteger:
    case JetType::Single:
        return 4;
    default:
        return 8;
    }
}

// A page of rows, written from the end of the page towards its row offset table.
class TRowPage {
public:
    // Bytes 0 and 1 mark a data page and bytes 4 to 7 hold the owner passed in: the definition
    // page number for table rows, or the tag LVAL.
    explicit TRowPage(const QByteArray& owner) : FBytes(PageSize, '\0') {
        FBytes[0] = 0x01;
        FBytes[1] = 0x01;
        FBytes.replace(4, 4, owner);
        Update();
    }
    // A row fits when the gap between the offset table, grown by one entry, and the lowest row
    // placed so far can hold it; a fresh page offers 4096 − 16 = 4080 bytes.
    bool Fits(qsizetype rowSize) const {
        return FRows < MaxRowsPerPage && FLowest - (DataPageHeader + 2 * (FRows + 1)) >= rowSize;
    }
    // Rows grow down from the page end: a first row of 100 bytes lands at 3996, its offset goes in
    // the entry at 14, and free space drops to 3980. Returns the row's index on the page; Add does
    // not check room, and WriteRows and LongValue call Fits first.
    int Add(const QByteArray& row) {
        FLowest -= static_cast<int>(row.size());
        FBytes.replace(FLowest, row.size(), row);
        PutLittleEndian(FBytes, DataPageHeader + 2 * FRows, static_cast<quint64>(FLowest), 2);
        ++FRows;
        Update();
        return FRows - 1;
    }
    int Rows() const { return FRows; }
    const QByteArray& Bytes() const { return FBytes; }

private:
    // Keeps the row count at offset 12 and the free space at offset 2 in step after every change.
    void Update() {
        PutLittleEndian(FBytes, 12, static_cast<quint64>(FRows), 2);
        PutLittleEndian(FBytes, 2, static_cast<quint64>(FLowest - (DataPageHeader + 2 * FRows)), 2);
    }
    QByteArray FBytes;
    int FRows = 0;
    int FLowest = PageSize;
};

// A 32-bit row pointer: the page number shifted by 8 bits, the row index in the low byte; page 5
// row 3 gives 0x503.
quint32 PageRow(int page, int row) {
    return (static_cast<quint32>(page) << 8) | static_cast<quint32>(row);
}

// The whole file as a list of pages, numbered in the order they are appended.
class TJetFileLayout {
public:
    // Only a reference to the tables is kept, so they must outlive the layout.
    explicit TJetFileLayout(const QList<TJetTableContent>& tables) : FTables(tables) {}

    // Reserves pages 0 to 2 + n so each definition keeps its fixed number, while data and
    // long-value pages are appended as they fill; each definition is written after its rows
    // because it needs their count and map pointers.
    QByteArray Build() {
        FPages.resize(3 + FTables.size());
        FPages[0] = DatabasePage();
        QList<TJetTableContent> all{CatalogTable()};
        all += FTables;
        // Every table's usage maps are rows of this one page; its bytes are copied to page 1 only
        // after the last table, since each Add changes them.
        TRowPage maps(LittleEndian(0, 4));
        for (int t = 0; t < all.size(); ++t) {
            // Index 0 of all is the catalog on page 2; user table t − 1 gets page 2 + t, the Id
            // its catalog row gives it.
            const int definitionPage = t == 0 ? CatalogPage : 2 + t;
            const TWrittenRows written = WriteRows(all[t], definitionPage);
            // Each table gets two maps: the used one listing its data pages and an empty free one.
            const int usedMap = maps.Add(UsageMap(written.DataPages));
            const int freeMap = maps.Add(UsageMap({}));
            FPages[definitionPage] = DefinitionPage(all[t], t == 0, written.Count, PageRow(MapPage, usedMap),
                                                    PageRow(MapPage, freeMap));
        }
        FPages[MapPage] = maps.Bytes();
        QByteArray file;
        file.reserve(FPages.size() * PageSize);
        for (const QByteArray& page : FPages)
            file += page;
        return file;
    }

private:
    struct TWrittenRows {
        QList<int> DataPages;
        qint64 Count = 0;
    };

    // Page 0 holds the page bytes, the signature at 4 and the version number at 0x14.
    static QByteArray DatabasePage() {
        QByteArray page(PageSize, '\0');
        page[1] = 0x01;
        page.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
        PutLittleEndian(page, 0x14, 1, 4); // Jet 4
        // The block from 0x18 is kept under RC4 with a fixed key; inside it lie the code page,
        // the database key (zero: pages are not encrypted) and the sort order.
        QByteArray block(128, '\0');
        // These offsets are relative to the block, hence the subtraction of 0x18.
        PutLittleEndian(block, 0x3c - 0x18, 1252, 2);
        PutLittleEndian(block, 0x6e - 0x18, 0x409, 4);
        Rc4(LittleEndian(0x6b39dac7, 4), block);
        page.replace(0x18, block.size(), block);
        return page;
    }

    // RC4: the key schedule mixes the 256-byte state with the key, repeated as needed, then each
    // data byte is XORed with the next keystream byte, so one call both encrypts and decrypts.
    static void Rc4(const QByteArray& key, QByteArray& data) {
        quint8 state[256];
        for (int i = 0; i < 256; ++i)
            state[i] = static_cast<quint8>(i);
        quint8 j = 0;
        for (int i = 0; i < 256; ++i) {
            j = static_cast<quint8>(j + state[i] + static_cast<quint8>(key[i % key.size()]));
            std::swap(state[i], state[j]);
        }
        quint8 x = 0;
        quint8 y = 0;
        for (qsizetype k = 0; k < data.size(); ++k) {
            x = static_cast<quint8>(x + 1);
            y = static_cast<quint8>(y + state[x]);
            std::swap(state[x], state[y]);
            data[k] = static_cast<char>(static_cast<quint8>(data[k]) ^
                                        state[static_cast<quint8>(state[x] + state[y])]);
        }
    }

    // The catalog lists itself at page 2 and each user table at its definition page 3 + t,
    // matching the numbering in Build.
    TJetTableContent CatalogTable() const {
        TJetTableContent catalog{QStringLiteral("MSysObjects"),
                                 {{QStringLiteral("Id"), JetType::LongInteger, 4},
                                  {QStringLiteral("ParentId"), JetType::LongInteger, 4},
                                  {QStringLiteral("Name"), JetType::Text, 128},
                                  {QStringLiteral("Type"), JetType::Integer, 2},
                                  {QStringLiteral("Flags"), JetType::LongInteger, 4},
                                  {QStringLiteral("LvProp"), JetType::OleObject, 0}},
                                 {}};
        // The flags are a signed 32-bit value, so this one is held as a negative qint64 and still
        // written as the same four bytes.
        const qint64 systemTable = static_cast<qint32>(0x80000002u);
        catalog.Rows << TJetRow{qint64(CatalogPage), qint64(0),   QStringLiteral("MSysObjects"),
                                qint64(1),           systemTable, std::monostate()};
        for (int t = 0; t < FTables.size(); ++t)
            catalog.Rows << TJetRow{qint64(3 + t), qint64(0), FTables[t].Name,
                                    qint64(1),     qint64(0), std::monostate()};
        return catalog;
    }

    // The map is a zero byte, the first page number, then one bit per page from that first page to
    // the last: pages {3, 4, 6} give first 3 and one bitmap byte 0x0B, and no pages give a 5-byte
    // map with first 0. A table's data pages need not be consecutive, since long-value pages are
    // appended between them.
    static QByteArray UsageMap(const QList<int>& pages) {
        const int first = pages.isEmpty() ? 0 : pages.first();
        const int span = pages.isEmpty() ? 0 : pages.last() - first + 1;
        QByteArray map(5 + (span + 7) / 8, '\0');
        PutLittleEndian(map, 1, static_cast<quint64>(first), 4);
        for (int page : pages)
            map[5 + (page - first) / 8] =
                static_cast<char>(map[5 + (page - first) / 8] | (1 << ((page - first) % 8)));
        // The map has to fit as one row of the map page.
        if (map.size() > PageSize - DataPageHeader - 2)
            throw EPlatformError(
                QStringLiteral("Trop de pages pour une table : le générateur s'arrête à 32 000 pages."));
        return map;
    }

    // Data pages are owned by the table's definition page; a new page takes the next free number
    // with an empty placeholder, so pages appended meanwhile cannot take its slot.
    TWrittenRows WriteRows(const TJetTableContent& table, int definitionPage) {
        TWrittenRows written;
        const QByteArray owner = LittleEndian(static_cast<quint64>(definitionPage), 4);
        std::unique_ptr<TRowPage> page;
        int pageNumber = -1;
        // The TRowPage holds its own bytes, so they are copied into FPages when a page is left and
        // once at the end.
        auto flush = [&]() {
            if (page)
                FPages[pageNumber] = page->Bytes();
        };
        for (const TJetRow& values : table.Rows) {
            // Encoding comes first because it may append long-value pages before a new data page
            // is opened.
            const QByteArray row = EncodeRow(table, values);
            // A row this long would not fit even on an empty page.
            if (row.size() > PageSize - DataPageHeader - 2)
                throw EPlatformError(
                    QStringLiteral("Ligne trop longue pour une page dans la table %1.").arg(table.Name));
            if (!page || !page->Fits(row.size())) {
                flush();
                page = std::make_unique<TRowPage>(owner);
                pageNumber = static_cast<int>(FPages.size());
                FPages.append(QByteArray());
                written.DataPages << pageNumber;
            }
            page->Add(row);
            ++written.Count;
        }
        flush();
        return written;
    }

    // Layout: column count, fixed values in column order, variable values, then, if there is any
    // variable column, the end of the variable data, the variable offsets last first and their
    // count, and finally the null mask with a bit set for each present value. Columns Long 5 and
    // Text "ab" give 2 + 4 bytes, the text at 6 taking 4, then 10, 6, 1 and mask 0x03, 17 bytes in
    // all.
    QByteArray EncodeRow(const TJetTableContent& table, const TJetRow& values) {
        const QList<TJetColumn>& columns = table.Columns;
        if (values.size() != columns.size())
            throw EPlatformError(QStringLiteral("Ligne de %1 valeurs pour %2 colonnes dans la table %3.")
                                     .arg(values.size())
                                     .arg(columns.size())
                                     .arg(table.Name));
        QByteArray row = LittleEndian(static_cast<quint64>(columns.size()), 2);
        QByteArray nullMask((columns.size() + 7) / 8, '\0');
        auto setPresent = [&](int column) {
            nullMask[column / 8] = static_cast<char>(nullMask[column / 8] | (1 << (column % 8)));
        };
        for (int c = 0; c < columns.size(); ++c) {
            if (!IsFixed(columns[c].Type))
                continue;
            const TJetValue& value = values[c];
            // A Boolean has no bytes: its mask bit is the value itself, so false looks the same as
            // null.
            if (columns[c].Type == JetType::Boolean) {
                if (std::get<bool>(value))
                    setPresent(c);
                continue;
            }
            if (!IsNull(value))
                setPresent(c);
            row += FixedBytes(columns[c].Type, value);
        }
        QList<int> varOffsets;
        for (int c = 0; c < columns.size(); ++c) {
            if (IsFixed(columns[c].Type))
                continue;
            // The offset is recorded even for a null, which then takes zero bytes, so every
            // variable column has an entry.
            varOffsets << static_cast<int>(row.size());
            if (IsNull(values[c]))
                continue;
            setPresent(c);
            row += columns[c].Type == JetType::Text ? EncodeJet4Text(std::get<QString>(values[c]))
                                                    : LongValue(values[c]);
        }
        // With no variable column the whole offset block is left out.
        if (varOffsets.isEmpty())
            return row + nullMask;
        row += LittleEndian(static_cast<quint64>(row.size()), 2); // end of the variable data
        for (auto offset = varOffsets.crbegin(); offset != varOffsets.crend(); ++offset)
            row += LittleEndian(static_cast<quint64>(*offset), 2);
        row += LittleEndian(static_cast<quint64>(varOffsets.size()), 2);
        return row + nullMask;
    }

    // A null takes the column's full width in zeros so later fixed offsets stay aligned; integers
    // keep only their low bytes in two's complement.
    static QByteArray FixedBytes(int type, const TJetValue& value) {
        const int size = FixedSize(type);
        if (IsNull(value))
            return QByteArray(size, '\0');
        switch (type) {
        case JetType::Currency:
            return LittleEndian(static_cast<quint64>(std::get<TJetCurrency>(value).TenThousandths), 8);
        case JetType::DateTime:
        case JetType::Double: {
            // A date is written as its double day count, copied bit for bit.
            const double number =
                type == JetType::DateTime ? std::get<TJetDateTime>(value).Days : std::get<double>(value);
            quint64 bits = 0;
            std::memcpy(&bits, &number, sizeof bits);
            return LittleEndian(bits, 8);
        }
        default:
            return LittleEndian(static_cast<quint64>(std::get<qint64>(value)), size);
        }
    }

    // The 12-byte memo header, followed by the memo itself when it is short.
    QByteArray LongValue(const TJetValue& value) {
        const QByteArray data = std::holds_alternative<QString>(value)
                                    ? EncodeJet4Text(std::get<QString>(value))
                                    : std::get<QByteArray>(value);
        QByteArray header(MemoHeaderSize, '\0');
        // Up to 64 bytes the value follows its header inside the row, with 0x80000000 flagging the
        // length; "court", 7 bytes compressed, lands here.
        if (data.size() <= InlineMemoLimit) {
            PutLittleEndian(header, 0, 0x80000000u | static_cast<quint32>(data.size()), 4);
            return header + data;
        }
        // Up to one page's payload the value becomes one row of a shared LVAL page, the length
        // flagged with 0x40000000 and the header pointing to that row; the 1500 é, 1502 bytes
        // compressed, take this path.
        if (data.size() <= ChainChunk) {
            // The shared page is replaced only when the value does not fit, and its bytes are
            // copied back after each Add since FPages holds a copy.
            if (!FLongValuePage || !FLongValuePage->Fits(data.size())) {
                FLongValuePage = std::make_unique<TRowPage>(QByteArray("LVAL"));
                FLongValuePageNumber = static_cast<int>(FPages.size());
                FPages.append(QByteArray());
            }
            const int row = FLongValuePage->Add(data);
            FPages[FLongValuePageNumber] = FLongValuePage->Bytes();
            PutLittleEndian(header, 0, 0x40000000u | static_cast<quint32>(data.size()), 4);
            PutLittleEndian(header, 4, PageRow(FLongValuePageNumber, row), 4);
            return header;
        }
        // Longer values are split over new consecutive pages, each a single row starting with the
        // pointer to row 0 of the next page, zero on the last, and the header carries the bare
        // length. The 6014-byte edge memo makes two chunks of 4076 and 1938 bytes.
        const int chunks = static_cast<int>((data.size() + ChainChunk - 1) / ChainChunk);
        const int first = static_cast<int>(FPages.size());
        for (int k = 0; k < chunks; ++k) {
            TRowPage chunk(QByteArray("LVAL"));
            const quint32 next = k + 1 < chunks ? PageRow(first + k + 1, 0) : 0;
            chunk.Add(LittleEndian(next, 4) + data.mid(static_cast<qsizetype>(k) * ChainChunk, ChainChunk));
            FPages.append(chunk.Bytes());
        }
        PutLittleEndian(header, 0, static_cast<quint32>(data.size()), 4);
        PutLittleEndian(header, 4, PageRow(first, 0), 4);
        return header;
    }

    // The 63-byte header holds the row count at 16, a table kind at 40, the column count at 41 and
    // 45, the variable column count at 43 and the used and free map pointers at 55 and 59; then
    // come 25 bytes per column, the names, and two 0xff bytes.
    static QByteArray DefinitionPage(const TJetTableContent& table, bool system, qint64 rows, quint32 usedMap,
                                     quint32 freeMap) {
        const QList<TJetColumn>& columns = table.Columns;
        int variableColumns = 0;
        for (const TJetColumn& column : columns)
            variableColumns += IsFixed(column.Type) ? 0 : 1;
        QByteArray definition(63, '\0');
        definition[0] = 0x02;
        definition[1] = 0x01;
        PutLittleEndian(definition, 16, static_cast<quint64>(rows), 4);
        definition[40] = system ? 0x53 : 0x4e;
        PutLittleEndian(definition, 41, static_cast<quint64>(columns.size()), 2);
        PutLittleEndian(definition, 43, static_cast<quint64>(variableColumns), 2);
        PutLittleEndian(definition, 45, static_cast<quint64>(columns.size()), 2);
        PutLittleEndian(definition, 55, usedMap, 4);
        PutLittleEndian(definition, 59, freeMap, 4);
        int fixedOffset = 0;
        int variableIndex = 0;
        for (int c = 0; c < columns.size(); ++c) {
            const int type = columns[c].Type;
            QByteArray entry(25, '\0');
            entry[0] = static_cast<char>(type);
            // The column number goes at offsets 5 and 9, the type at 0.
            PutLittleEndian(entry, 5, static_cast<quint64>(c), 2);
            PutLittleEndian(entry, 9, static_cast<quint64>(c), 2);
            const bool fixed = IsFixed(type);
            if (type == JetType::Text || type == JetType::Memo) {
                PutLittleEndian(entry, 11, 0x409, 2); // general sort order
                entry[16] = 0x01;                     // compressed Unicode allowed
            }
            // Flag 0x02 is set on every column, 0x01 only on fixed ones.
            entry[15] = static_cast<char>((fixed ? 0x01 : 0x00) | 0x02);
            int length = 0;
            // Fixed offsets follow column order, skipping variable columns, just as EncodeRow
            // writes fixed bytes; in the edge table Integer, Byte, Long, Currency, DateTime and
            // Boolean sit at 0, 2, 3, 7, 15 and 23, the last with length 0.
            if (fixed) {
                PutLittleEndian(entry, 21, static_cast<quint64>(fixedOffset), 2);
                length = FixedSize(type);
                fixedOffset += length;
            } else {
                PutLittleEndian(entry, 7, static_cast<quint64>(variableIndex++), 2);
                // Text length is in UCS-2 bytes, twice the size in characters; memo and OLE
                // columns store 0.
                length = type == JetType::Text ? 2 * columns[c].Size : 0;
            }
            PutLittleEndian(entry, 23, static_cast<quint64>(length), 2);
            definition += entry;
        }
        for (const TJetColumn& column : columns) {
            const QByteArray name = Ucs2(column.Name);
            definition += LittleEndian(static_cast<quint64>(name.size()), 2) + name;
        }
        definition += QByteArray(2, '\xff');
        if (definition.size() > PageSize)
            throw EPlatformError(
                QStringLiteral("Définition trop longue pour une page : table %1.").arg(table.Name));
        // Both totals are written once the content is complete: at 8 the length after the first 8
        // bytes, at 2 a free-space count.
        PutLittleEndian(definition, 8, static_cast<quint64>(definition.size() - 8), 4);
        PutLittleEndian(definition, 2, static_cast<quint64>(PageSize - definition.size() - 8), 2);
        definition.resize(PageSize, '\0');
        return definition;
    }

    const QList<TJetTableContent>& FTables;
    QList<QByteArray> FPages;
    std::unique_ptr<TRowPage> FLongValuePage;
    int FLongValuePageNumber = -1;
};

} // namespace

// Compression is refused when any character has a zero low byte, because a zero byte in the
// compressed stream switches between one- and two-byte characters. Otherwise characters below
// 0x100 take one byte after the 0xff 0xfe mark and others two, and the shorter form wins, ties
// going to plain: "ab" is 4 bytes either way and stays plain.
QByteArray EncodeJet4Text(const QString& text) {
    const QByteArray plain = Ucs2(text);
    for (const QChar c : text)
        if ((c.unicode() & 0xff) == 0)
            return plain;
    // An empty text gives no bytes rather than a bare mark.
    if (text.isEmpty())
        return plain;
    QByteArray packed("\xff\xfe", 2);
    bool oneByte = true;
    for (const QChar c : text) {
        const bool narrow = c.unicode() < 0x100;
        if (narrow != oneByte) {
            packed.append('\0');
            oneByte = narrow;
        }
        packed += narrow ? QByteArray(1, static_cast<char>(c.unicode())) : LittleEndian(c.unicode(), 2);
    }
    return packed.size() < plain.size() ? packed : plain;
}

// Days before 30 December 1899 are negative and the time is subtracted, so 29 December at 06:00
// gives −1.25 rather than −0.75.
double CalendarToJetDays(const TCalendarDateTime& value) {
    const double day = static_cast<double>(QDate(1899, 12, 30).daysTo(value.Date));
    const double fraction = static_cast<double>(value.SecondOfDay) / 86400;
    return day < 0 ? day - fraction : day + fraction;
}

// Refuses an existing path, builds the whole file in memory so that layout errors throw before the
// disk is touched, then writes a hidden, uniquely named temporary in the target's folder and moves
// it into place.
void WriteJetFile(const QString& path, const QList<TJetTableContent>& tables) {
    const QFileInfo target(path);
    if (target.exists())
        throw EPlatformError(
            QStringLiteral("Le fichier « %1 » existe déjà : il n'a pas été remplacé.").arg(path));
    const QByteArray bytes = TJetFileLayout(tables).Build();
    const QString temporary = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    QFile file(temporary);
    // A failed open, short write or failed flush removes the temporary before throwing.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        throw EPlatformError(QStringLiteral("Le fichier « %1 » n'a pas pu être écrit.").arg(path));
    }
    file.close();
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // The rename never replaces, so a file created at the target after the exists check is kept;
    // afterwards the temporary name is gone on success, so the unlink only removes it when the
    // rename failed.
    const int naming = RenameWithoutReplacing(temporaryName, QFile::encodeName(target.absoluteFilePath()));
    ::unlink(temporaryName.constData());
    if (naming != 0)
        throw EPlatformError(QStringLiteral("Le fichier « %1 » n'a pas pu être créé.").arg(path));
}
