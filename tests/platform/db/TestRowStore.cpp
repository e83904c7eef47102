// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqlFixture.h"

#include "platform/db/DateTimeText.h"
#include "platform/db/RowStore.h"
#include "platform/db/SqliteEngine.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>

namespace {

// Same type and same value: a qint64 and an int that compare equal are not the same stored value.
void ExpectSameStored(const QVariant& actual, const QVariant& expected) {
    EXPECT_EQ(actual.typeId(), expected.typeId()) << expected.typeName();
    EXPECT_EQ(actual, expected);
    if (expected.typeId() == QMetaType::QDateTime) {
        EXPECT_EQ(actual.toDateTime().timeSpec(), expected.toDateTime().timeSpec());
    }
}

// Eighteen values, one per field, and the tests below rely on their indexes: 12 is the null text,
// 13 the empty text, 14 the accented text, 15 the int 42, 16 the bool and 17 the byte array with a
// zero byte. Around them sit the qint64 limits, a negative zero, a NaN, a local and an invalid
// QDateTime, and dates near both ends of the range.
const QVariant StoredValues[] = {
    QVariant(),
    QVariant(qint64(0)),
    QVariant(std::numeric_limits<qint64>::min()),
    QVariant(std::numeric_limits<qint64>::max()),
    QVariant(-0.0),
    QVariant(12.5),
    QVariant(std::numeric_limits<double>::quiet_NaN()),
    QVariant(MakeDateTime(QDate(1899, 12, 30))),
    QVariant(MakeDateTime(QDate(100, 1, 1), QTime(23, 59, 59, 999))),
    QVariant(MakeDateTime(QDate(9999, 12, 31))),
    QVariant(QDateTime(QDate(2024, 7, 1), QTime(10, 0), Qt::LocalTime)),
    QVariant(QDateTime()),
    QVariant(QString()),
    QVariant(QStringLiteral("")),
    QVariant(QStringLiteral("Chambre « Bleue » 👍")),
    QVariant(42),
    QVariant(true),
    QVariant(QByteArray("\0x", 2)),
};

} // namespace

TEST(RowStore, EveryStoredValueComesBackWithItsTypeThroughEveryMoveOfItsRow) {
    TRowStore rows;
    const int fieldCount = static_cast<int>(std::size(StoredValues));
    rows.SetFieldCount(fieldCount);
    TRecordBuffer record;
    for (const QVariant& value : StoredValues)
        record.Values << value;
    record.RowId = 7;
    record.Serial = 3;
    // Field 1 also carries a file value, so the copy and the assignment below must move it along
    // with the row.
    record.FileValues.insert(1, QStringLiteral("0"));

    // After both inserts at index 0 and the append, the order is: the short buffer, the full
    // record, then a row of nulls with row id 9.
    rows.Insert(0, record);
    rows.Insert(0, TRecordBuffer{{}, {}, 5, 1});
    rows.AppendRow(9);
    // The row between a shorter one and a row of nulls, then moved once more.
    ASSERT_EQ(rows.Count(), 3);
    // Record copies the row out. After Erase(0) the full record sits at index 0, and Assign writes
    // the copy back over it, so the checks see the row after a read, a shift down and an
    // overwrite.
    TRecordBuffer back = rows.Record(1);
    rows.Erase(0);
    rows.Assign(0, back);
    back = rows.Record(0);
    EXPECT_EQ(back.RowId, 7);
    EXPECT_EQ(back.Serial, 3u);
    EXPECT_EQ(back.FileValues, record.FileValues);
    for (int field = 0; field < fieldCount; ++field) {
        SCOPED_TRACE(field);
        // A NaN never compares equal to itself, so QVariant equality cannot be used here and only
        // its NaN-ness is checked.
        if (StoredValues[field].typeId() == QMetaType::Double && qIsNaN(StoredValues[field].toDouble()))
            EXPECT_TRUE(qIsNaN(back.Values[field].toDouble()));
        else
            ExpectSameStored(back.Values[field], StoredValues[field]);
        // Row 1 is the appended row: no value from its neighbour may show up in it.
        EXPECT_FALSE(rows.Value(1, field).isValid());
    }
    // The row of nulls also starts with no file values, whatever the row before it held.
    EXPECT_TRUE(rows.Record(1).FileValues.isEmpty());

    // Values replaced in place, each cell on its own.
    rows.SetValue(0, fieldCount - 1, QVariant(QByteArray("y")));
    rows.SetValue(0, fieldCount - 2, QVariant(QStringLiteral("autre")));
    // Row 1 held only nulls, so this writes a bool into a cell that had no value.
    rows.SetValue(1, fieldCount - 1, QVariant(false));
    // With 18 fields, index 17 held the byte array, 16 the bool now replaced by a text, and 15 the
    // int 42, which must stay untouched. Each cell changes on its own, even when its stored type
    // changes.
    ExpectSameStored(rows.Value(0, fieldCount - 1), QVariant(QByteArray("y")));
    ExpectSameStored(rows.Value(0, fieldCount - 2), QVariant(QStringLiteral("autre")));
    ExpectSameStored(rows.Value(0, fieldCount - 3), QVariant(42));
    ExpectSameStored(rows.Value(1, fieldCount - 1), QVariant(false));
    // A text written back equal keeps its copy; a null and an empty text stay told apart.
    rows.SetValue(0, 14, QVariant(QString::fromUtf8("Gîte n°%1").arg(3)));
    const QString held = rows.Value(0, 14).toString();
    // The new value is a deep copy made from the characters of the first, equal to it but not
    // shared. The store keeps the copy it already held, which isSharedWith then shows.
    rows.SetValue(0, 14, QVariant(QString(held.constData(), held.size())));
    EXPECT_TRUE(rows.Value(0, 14).toString().isSharedWith(held));
    // Cells 12 and 13 began as a null and an empty text; writing them crosswise checks that
    // neither is turned into the other.
    rows.SetValue(0, 12, QVariant(QStringLiteral("")));
    rows.SetValue(0, 13, QVariant(QString()));
    EXPECT_FALSE(rows.Value(0, 12).toString().isNull());
    EXPECT_TRUE(rows.Value(0, 13).toString().isNull());
    // The row deleted takes what the file held for it along; the other row's stays.
    rows.SetFileValue(1, 0, QVariant(1.5));
    // Row 0 still holds the file value for field 1 from the original record. The row that moves up
    // in its place must bring only its own {0: 1.5}.
    rows.Erase(0);
    EXPECT_EQ(rows.Record(0).FileValues, (QHash<int, QVariant>{{0, QVariant(1.5)}}));
    // A field index equal to the field count is past the last cell and reads as an invalid value.
    EXPECT_FALSE(rows.Value(0, fieldCount).isValid());
}

TEST(RowStore, ATextReadAgainSharesItsFirstCopyAndStaysWholeAfterReading) {
    TRowStore rows;
    rows.SetFieldCount(2);
    // An empty text stays a text, not a null, even as the first one read.
    rows.AppendRow(1);
    rows.SetUtf8Text(0, 0, "", 0);
    ExpectSameStored(rows.Value(0, 0), QVariant(QString::fromUtf8("", 0)));
    // The row is erased so that the three rows below start from an empty store.
    rows.Erase(0);
    const QByteArray name = QStringLiteral("Gîte des Églantiers").toUtf8();
    // The note is 300 ASCII bytes followed by a two-byte UTF-8 character, so the multibyte
    // character lies past the first 300 bytes and the text must be taken whole.
    const QByteArray note = QByteArray(300, 'n') + QStringLiteral("é").toUtf8();
    for (int i = 0; i < 3; ++i) {
        const int row = rows.AppendRow(i + 1);
        rows.SetUtf8Text(row, 0, name.constData(), name.size());
        rows.SetUtf8Text(row, 1, note.constData(), note.size());
    }
    // Reading is closed before row 0 is erased, so the check covers texts that outlive both the
    // end of reading and a shift of rows.
    rows.EndReading();
    rows.Erase(0);
    for (int row = 0; row < 2; ++row) {
        ExpectSameStored(rows.Value(row, 0), QVariant(QStringLiteral("Gîte des Églantiers")));
        EXPECT_EQ(rows.Value(row, 1).toString(), QString::fromUtf8(note));
    }
    // The two rows left hold the same QString storage, so a text read again is stored once.
    EXPECT_TRUE(rows.Value(0, 0).toString().isSharedWith(rows.Value(1, 0).toString()));
}

TEST(RowStore, ThousandsOfDistinctTextsReadTwiceEachComeBackAsRead) {
    TRowStore rows;
    rows.SetFieldCount(1);
    constexpr int Distinct = 5000;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < Distinct; ++i) {
            const QByteArray text = QStringLiteral("Client%1é").arg(i).toUtf8();
            // AppendRow returns the new row's index. Row ids run from 1 to 10000, and row i holds
            // text number i modulo 5000.
            rows.SetUtf8Text(rows.AppendRow(rows.Count() + 1), 0, text.constData(), text.size());
        }
    }
    rows.EndReading();
    for (int row = 0; row < rows.Count(); ++row)
        ASSERT_EQ(rows.Value(row, 0).toString(), QStringLiteral("Client%1é").arg(row % Distinct)) << row;
    // Rows 1 and 5001 carry the same text from the two passes; they must share one copy even
    // though 5000 other texts were read in between.
    EXPECT_TRUE(rows.Value(1, 0).toString().isSharedWith(rows.Value(Distinct + 1, 0).toString()));
}

// Whatever the file holds, the direct reading of the local file gives what the engine's general
// conversion gives: the same stored value, and the same value kept for the write-back check.
TEST(RowStore, TheFileIsReadDirectlyExactlyAsThroughItsRawValues) {
    CreateQuimbelsDatabase(QStringLiteral("Quimbels.mdb"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open("Quimbels.mdb", &db), SQLITE_OK);
        // The column has no declared type, so each value keeps the storage class it was given:
        // null, integers, reals, texts and blobs. The texts are date spellings, good and bad, with
        // a leading space, a T separator, out-of-range parts and a fullwidth-digit year, plus
        // number-like texts, an empty text and a repeated text.
        const char* sql =
            "CREATE TABLE Cells (v);"
            "INSERT INTO Cells VALUES (NULL), (0), (-42), (9223372036854775807), (12.5), (0.00005), (-0.0),"
            "('2024-03-05'), ('2024-03-05 10:07:09'), ('2024-03-05 00:00:00'), ('2024-03-05T10:07:09'),"
            "(' 2024-03-05'), ('2024-02-30'), ('2024-3-05'), ('2024-03-05 24:00:00'), ('0000-01-01'),"
            "('0001-01-01'), ('0100-01-01'), ('1900-02-29'), ('1000-02-29'), ('2000-02-29 12:00:00'), ('2023-12-31'), ('1969-12-31 23:59:59'), ('9999-12-31 23:59:59'), ('2024-03-05 10:07'), ('２０２４-03-05'), ('42'),"
            "('12,5'), (''), ('Gîte « Bleu »'), ('Gîte « Bleu »'), (x'00ff41'), (x'');";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // One more long text, built with SQLite's printf, brings the total to 34 rows.
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO Cells SELECT printf('%.300c', 'x')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The database is closed before the engine opens the same file.
        sqlite3_close(db);
    }
    TSqliteEngine engine(QStringLiteral("Quimbels.mdb"));
    engine.Open();
    const TFieldType types[] = {TFieldType::String, TFieldType::Integer, TFieldType::DateTime, TFieldType::Currency,
                                TFieldType::Float};
    const int fieldCount = static_cast<int>(std::size(types));
    TRowStore direct, general;
    direct.SetFieldCount(fieldCount);
    general.SetFieldCount(fieldCount);
    // Ordering by rowid keeps insertion order, so row index r holds the value inserted (r + 1)-th.
    const std::unique_ptr<TDbStatement> cells = engine.Prepare(QStringLiteral("SELECT v FROM Cells ORDER BY rowid"));
    std::vector<TColumnRead> plan;
    for (int field = 0; field < fieldCount; ++field)
        plan.push_back({0, field, types[field]});
    int rowId = 0;
    while (cells->Step()) {
        ++rowId;
        engine.ReadStoredRow(*cells, plan, direct, direct.AppendRow(rowId), true);
        // The qualified call skips virtual dispatch and runs the base class's general conversion;
        // the unqualified call above runs the engine's own.
        engine.TDbEngine::ReadStoredRow(*cells, plan, general, general.AppendRow(rowId), true);
    }
    ASSERT_EQ(direct.Count(), 34);
    for (int row = 0; row < direct.Count(); ++row) {
        const TRecordBuffer expected = general.Record(row);
        const TRecordBuffer actual = direct.Record(row);
        for (int field = 0; field < fieldCount; ++field) {
            SCOPED_TRACE(QStringLiteral("row %1, field %2").arg(row + 1).arg(field).toStdString());
            ExpectSameStored(actual.Values[field], expected.Values[field]);
            // value() on a missing key gives an invalid QVariant, so an entry kept on only one
            // side fails this check.
            ExpectSameStored(actual.FileValues.value(field), expected.FileValues.value(field));
        }
    }
    // The spellings the program writes are read without keeping anything for the write-back check.
    EXPECT_FALSE(direct.Record(7).FileValues.contains(2));
    EXPECT_FALSE(direct.Record(8).FileValues.contains(2));
    EXPECT_TRUE(direct.Record(9).FileValues.contains(2));
    EXPECT_EQ(direct.Value(8, 2), QVariant(MakeDateTime(QDate(2024, 3, 5), QTime(10, 7, 9))));
}
