// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/JetDatabase.h"

#include "exchange/JetText.h"
#include "platform/Error.h"

#include <QFile>
#include <cstring>
#include <mdbtools.h>

// The rows are read through libmdb's table walk, but every value is taken from the row's own
// bytes: libmdb's text forms pass currency and dates through a double, round dates to a format,
// and cut long texts to its binding buffer.

namespace {

// Only the low 13 bits of the start that mdb_find_row reports are passed to mdb_crack_row as the
// row's offset.
constexpr int RowOffsetMask = 0x1fff;
// The header of a memo or OLE value: its first four bytes hold length and flags and the next four
// a page-row, and inline data follows the whole twelve.
constexpr int MemoHeaderSize = 12;

// Builds the value from the last byte down, so bytes 34 12 give 0x1234. The high bits stay zero,
// and callers cast to qint16 or qint32 to get the sign.
qint64 LittleEndian(const unsigned char* bytes, int size) {
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return static_cast<qint64>(value);
}

// Lets a table definition be freed on every return and every throw of OpenTable's callers.
struct TTableDefDeleter {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TTableDef = std::unique_ptr<MdbTableDef, TTableDefDeleter>;

// Owns the libmdb handle and closes it on destruction; copying is deleted because two copies would
// close it twice.
class TMdbJetDatabase : public TJetDatabase {
public:
    TMdbJetDatabase(MdbHandle* mdb, const QString& path) : FMdb(mdb), FPath(path) {}
    ~TMdbJetDatabase() override { mdb_close(FMdb); }
    TMdbJetDatabase(const TMdbJetDatabase&) = delete;
    TMdbJetDatabase& operator=(const TMdbJetDatabase&) = delete;

    QStringList TableNames() override {
        QStringList names;
        for (MdbCatalogEntry* entry : UserTables())
            names << QString::fromUtf8(entry->object_name);
        return names;
    }

    // Each call opens the table definition afresh and frees it on return.
    QList<TJetColumn> Columns(const QString& table) override {
        TTableDef definition = OpenTable(table);
        QList<TJetColumn> columns;
        for (guint i = 0; i < definition->num_cols; ++i) {
            const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(definition->columns, i));
            int size = column->col_size;
            // Jet 4 sizes a text column in bytes of UCS-2.
            if (column->col_type == MDB_TEXT && !IsJet3())
                size /= 2;
            columns << TJetColumn{QString::fromUtf8(column->name), column->col_type, size};
        }
        return columns;
    }

    void ReadRows(const QString& table, const std::function<void(const TJetRow& row)>& visit) override {
        TTableDef definition = OpenTable(table);
        // The field array gets at least MDB_MAX_COLS entries, or the column count when that is
        // larger.
        std::vector<MdbField> fields(std::max<guint>(definition->num_cols, MDB_MAX_COLS));
        mdb_rewind_table(definition.get());
        qint64 rowNumber = 0;
        while (mdb_fetch_row(definition.get())) {
            ++rowNumber;
            int start = 0;
            size_t size = 0;
            // cur_row - 1 is taken as the row the fetch just returned; its bytes are located again
            // and cracked into fields, so each value is read from the row itself.
            if (mdb_find_row(FMdb, static_cast<int>(definition->cur_row) - 1, &start, &size) != 0 ||
                mdb_crack_row(definition.get(), start & RowOffsetMask, size, fields.data()) < 0)
                throw EDatabaseError(RowContext(table, rowNumber) +
                                     QStringLiteral("la ligne est illisible."));
            TJetRow row;
            row.reserve(static_cast<qsizetype>(definition->num_cols));
            for (guint i = 0; i < definition->num_cols; ++i) {
                const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(definition->columns, i));
                try {
                    row << Value(*column, fields[i]);
                } catch (const EQuimbelsError& error) {
                    throw EDatabaseError(RowContext(table, rowNumber) +
                                         QStringLiteral("colonne « %1 » : %2")
                                             .arg(QString::fromUtf8(column->name), error.Text()));
                }
            }
            // visit gets each row once, in the order of the table walk; the row is not kept
            // afterwards.
            visit(row);
        }
    }

private:
    // Decides both how text is decoded and whether text column sizes are halved.
    bool IsJet3() const { return FMdb->f->jet_version == MDB_VER_JET3; }

    static QString RowContext(const QString& table, qint64 rowNumber) {
        return QStringLiteral("Table « %1 », ligne %2 : ").arg(table).arg(rowNumber);
    }

    QList<MdbCatalogEntry*> UserTables() {
        // The catalogue is read on first use and then reused by every later call.
        if (FMdb->catalog == nullptr && mdb_read_catalog(FMdb, MDB_TABLE) == nullptr)
            throw EDatabaseError(
                QStringLiteral("Le catalogue des tables de « %1 » est illisible.").arg(FPath));
        QList<MdbCatalogEntry*> tables;
        for (guint i = 0; i < FMdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(FMdb->catalog, i));
            if (mdb_is_user_table(entry))
                tables << entry;
        }
        return tables;
    }

    TTableDef OpenTable(const QString& name) {
        for (MdbCatalogEntry* entry : UserTables()) {
            // The lookup ignores case and opens the first entry that matches.
            if (QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive) != 0)
                continue;
            TTableDef definition(mdb_read_table(entry));
            if (!definition || mdb_read_columns(definition.get()) == nullptr)
                throw EDatabaseError(
                    QStringLiteral("La définition de la table « %1 » est illisible.").arg(name));
            return definition;
        }
        throw EDatabaseError(QStringLiteral("La table « %1 » est absente de « %2 ».").arg(name, FPath));
    }

    QString CodePageText(const unsigned char* bytes, size_t size) {
        // Jet 3 texts are in the code page of the machine that wrote them; libmdb knows it.
        QByteArray utf8(static_cast<qsizetype>(size * 4 + 1), '\0');
        const int length = mdb_unicode2ascii(FMdb, reinterpret_cast<const char*>(bytes), size, utf8.data(),
                                             static_cast<size_t>(utf8.size()));
        utf8.truncate(length);
        return QString::fromUtf8(utf8);
    }

    QString Text(const unsigned char* bytes, size_t size) {
        if (IsJet3())
            return CodePageText(bytes, size);
        return DecodeJet4Text(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    }

    // A long value (memo or OLE) stored in the row, on one long-value page, or on a chain of them.
    QByteArray LongValue(const unsigned char* header, size_t fieldSize) {
        if (fieldSize < MemoHeaderSize)
            throw EDatabaseError(QStringLiteral("en-tête de mémo tronqué"));
        // The low 30 bits give the length; the top two bits choose how the value is stored.
        const auto lengthAndFlags = static_cast<quint32>(LittleEndian(header, 4));
        const qint64 length = lengthAndFlags & 0x3fffffff;
        const auto pageRow = static_cast<int>(LittleEndian(header + 4, 4));
        // Inline: the data follows the 12-byte header inside the field, which must hold length
        // bytes after it.
        if (lengthAndFlags & 0x80000000u) {
            if (static_cast<qint64>(fieldSize) - MemoHeaderSize < length)
                throw EDatabaseError(QStringLiteral("mémo tronqué"));
            return QByteArray(reinterpret_cast<const char*>(header + MemoHeaderSize), length);
        }
        // The whole value sits in one long-value row.
        if (lengthAndFlags & 0x40000000u) {
            const QByteArray row = LongValueRow(pageRow);
            if (row.size() < length)
                throw EDatabaseError(QStringLiteral("mémo tronqué"));
            return row.left(length);
        }
        // Chained: each row starts with the 4-byte page-row of the next link, then data. Reading
        // stops once length bytes are collected; a link whose page part is zero before then means
        // the chain ended short.
        QByteArray value;
        value.reserve(length);
        int next = pageRow;
        while (value.size() < length) {
            if ((next >> 8) == 0)
                throw EDatabaseError(
                    QStringLiteral("mémo tronqué (%1 octets sur %2)").arg(value.size()).arg(length));
            const QByteArray row = LongValueRow(next);
            // Every link must bring data, or a chain that loops back would never end.
            if (row.size() <= 4)
                throw EDatabaseError(QStringLiteral("page de mémo illisible"));
            next = static_cast<int>(LittleEndian(reinterpret_cast<const unsigned char*>(row.constData()), 4));
            value.append(row.mid(4));
        }
        // The last link can carry more than is left, so the excess is cut away.
        value.truncate(length);
        return value;
    }

    QByteArray LongValueRow(int pageRow) {
        void* page = nullptr;
        int start = 0;
        size_t size = 0;
        // The row's bytes must lie inside one page, and they are copied out before the page buffer
        // can be reused.
        if (mdb_find_pg_row(FMdb, pageRow, &page, &start, &size) != 0 ||
            static_cast<size_t>(start) + size > static_cast<size_t>(FMdb->fmt->pg_size))
            throw EDatabaseError(QStringLiteral("page de mémo %1 illisible").arg(pageRow >> 8));
        return QByteArray(static_cast<const char*>(page) + start, static_cast<qsizetype>(size));
    }

    TJetValue Value(const MdbColumn& column, const MdbField& field) {
        if (column.col_type == MDB_BOOL)
            return !field.is_null; // a yes/no lives in the null mask: set means yes
        if (field.is_null)
            return std::monostate();
        const unsigned char* bytes = FMdb->pg_buf + field.start;
        const auto size = static_cast<size_t>(field.siz);
        // start and siz must point inside the current page, whose buffer bytes points into.
        if (field.start < 0 || field.siz < 0 || field.start + field.siz > FMdb->fmt->pg_size)
            throw EDatabaseError(QStringLiteral("valeur hors de la page"));
        // Throws when the field is shorter than the type's width.
        auto needs = [size](size_t wanted) {
            if (size < wanted)
                throw EDatabaseError(QStringLiteral("valeur tronquée"));
        };
        switch (column.col_type) {
        case MDB_BYTE:
            needs(1);
            return static_cast<qint64>(bytes[0]);
        case MDB_INT:
            needs(2);
            // The cast gives the sign: bytes FF FF become -1.
            return static_cast<qint64>(static_cast<qint16>(LittleEndian(bytes, 2)));
        case MDB_LONGINT:
            needs(4);
            return static_cast<qint64>(static_cast<qint32>(LittleEndian(bytes, 4)));
        case MDB_MONEY:
            needs(8);
            // The raw 8-byte count of ten-thousandths, never passing through a double.
            return TJetCurrency{LittleEndian(bytes, 8)};
        case MDB_FLOAT: {
            needs(4);
            // The float's bits are copied as they are and then widened, exactly, to double.
            const auto bits = static_cast<quint32>(LittleEndian(bytes, 4));
            float number = 0;
            std::memcpy(&number, &bits, sizeof number);
            return static_cast<double>(number);
        }
        case MDB_DOUBLE:
        // Both types are 8-byte doubles in the row; a date is wrapped as a day count so the import
        // can tell it apart.
        case MDB_DATETIME: {
            needs(8);
            const auto bits = static_cast<quint64>(LittleEndian(bytes, 8));
            double number = 0;
            std::memcpy(&number, &bits, sizeof number);
            if (column.col_type == MDB_DATETIME)
                return TJetDateTime{number};
            return number;
        }
        case MDB_TEXT:
            return Text(bytes, size);
        case MDB_MEMO: {
            // The long value's bytes are gathered first, then decoded like any text of this file's
            // version.
            const QByteArray stored = LongValue(bytes, size);
            return Text(reinterpret_cast<const unsigned char*>(stored.constData()),
                        static_cast<size_t>(stored.size()));
        }
        case MDB_OLE:
            return LongValue(bytes, size);
        default:
            // Binary, replication id, decimal and any unknown type keep their raw bytes.
            return QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
        }
    }

    MdbHandle* FMdb;
    QString FPath;
};

} // namespace

bool IsAccessDatabaseFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened counts as not an Access file.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(19);
    // Needs a zero first byte and one of the two 15-character signatures at offset 4; a file
    // shorter than 19 bytes fails.
    return header.size() == 19 && header[0] == '\0' &&
           (header.mid(4, 15) == "Standard Jet DB" || header.mid(4, 15) == "Standard ACE DB");
}

std::unique_ptr<TJetDatabase> OpenJetDatabase(const QString& path) {
    // The checks run in order, so a missing file, a foreign file and an unreadable Access file
    // each get their own message.
    if (!QFile::exists(path))
        throw EDatabaseError(QStringLiteral("Le fichier « %1 » est introuvable.").arg(path));
    if (!IsAccessDatabaseFile(path))
        throw EDatabaseError(QStringLiteral("« %1 » n'est pas une base Microsoft Access.").arg(path));
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (mdb == nullptr)
        throw EDatabaseError(
            QStringLiteral("La base Microsoft Access « %1 » ne peut pas être lue.").arg(path));
    // From here the handle belongs to the returned object, which closes it.
    return std::make_unique<TMdbJetDatabase>(mdb, path);
}
