// SPDX-License-Identifier: GPL-3.0-or-later
#include "JetFixtures.h"
#include "MdbToolsJudge.h"
#include "QuimbelsJetContent.h"
#include "SqlFixture.h"
#include "exchange/JetDatabase.h"
#include "platform/Error.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A value as mdb-export writes it into its CSV.
QString ExportedField(const TJetValue& value) {
    // A null becomes an empty field; the next check gives an empty text the same empty field, so
    // the CSV cannot tell the two apart.
    if (IsNull(value))
        return {};
    if (const auto* text = std::get_if<QString>(&value); text && text->isEmpty())
        return {}; // mdb-export writes an empty text as it writes a null
    // Text is always quoted, with each inner double quote doubled, so the edge row's "guillemets"
    // text keeps its comma inside one field.
    if (const auto* text = std::get_if<QString>(&value))
        return QLatin1Char('"') + QString(*text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
               QLatin1Char('"');
    // Currency prints as a plain decimal with exactly four fractional digits: Amount(-1) gives
    // -0.0001, and the qint64 minimum, whose magnitude wraps to exactly 2^63 in unsigned
    // arithmetic, gives -922337203685477.5808.
    if (const auto* amount = std::get_if<TJetCurrency>(&value)) {
        const bool negative = amount->TenThousandths < 0;
        // The most negative count has no positive counterpart in 64 bits.
        const quint64 magnitude = negative ? 0 - static_cast<quint64>(amount->TenThousandths)
                                           : static_cast<quint64>(amount->TenThousandths);
        return QStringLiteral("%1%2.%3")
            .arg(negative ? QStringLiteral("-") : QString())
            .arg(magnitude / 10000)
            .arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    }
    // When the expected stored value prints as a ten-character date with no time, midnight is
    // appended to match the "%Y-%m-%d %H:%M:%S" format the exports are asked for.
    if (std::holds_alternative<TJetDateTime>(value)) {
        const QString iso = ExpectedStored(value).toString();
        return QLatin1Char('"') + (iso.size() == 10 ? iso + QStringLiteral(" 00:00:00") : iso) +
               QLatin1Char('"');
    }
    // Booleans come out as 1 or 0; any value left after these cases is taken as an integer.
    if (const auto* yes = std::get_if<bool>(&value))
        return *yes ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(std::get<qint64>(value));
}

// One header line of column names, then one line per row, every line ending in a newline including
// the last.
QString ExpectedExport(const TJetTableContent& table) {
    QStringList lines;
    QStringList header;
    for (const TJetColumn& column : table.Columns)
        header << column.Name;
    lines << header.join(QLatin1Char(','));
    for (const TJetRow& row : table.Rows) {
        QStringList fields;
        for (const TJetValue& value : row)
            fields << ExportedField(value);
        lines << fields.join(QLatin1Char(','));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// A table with every kind of value the reader knows, at the edges of each.
TJetTableContent EdgeTable() {
    // 3010 characters, mostly λ, so even in the compressed form it needs more than one long-value
    // page and is written as a chain of pages.
    const QString longMemo = QStringLiteral("Début ") + QString(3000, QChar(u'λ')) + QStringLiteral(" fin");
    // The first row holds the minimum of each integer type and of the currency count, the second
    // the maximum; "court" stays inline, the 1500 é fit in one long-value row, and the Ā in the
    // first text keeps that text in plain UCS-2.
    return {QStringLiteral("Valeurs"),
            {{QStringLiteral("Texte"), JetType::Text, 255},
             {QStringLiteral("Memo"), JetType::Memo, 0},
             {QStringLiteral("Entier"), JetType::Integer, 2},
             {QStringLiteral("Octet"), JetType::Byte, 1},
             {QStringLiteral("Long"), JetType::LongInteger, 4},
             {QStringLiteral("Montant"), JetType::Currency, 8},
             {QStringLiteral("Quand"), JetType::DateTime, 8},
             {QStringLiteral("OuiNon"), JetType::Boolean, 0}},
            {{QStringLiteral("Āb, compressé impossible"), QStringLiteral("court"), qint64(-32768),
              qint64(255), qint64(std::numeric_limits<qint32>::min()),
              Amount(std::numeric_limits<qint64>::min()), Day(1899, 12, 30, 18 * 3600), true},
             {QString(), QString(1500, QChar(u'é')), qint64(32767), qint64(0),
              qint64(std::numeric_limits<qint32>::max()), Amount(std::numeric_limits<qint64>::max()),
              Day(2100, 12, 31, 86399), false},
             {TJetValue(), longMemo, TJetValue(), TJetValue(), TJetValue(), TJetValue(), TJetValue(), false},
             // libmdb's own text form of a date before 30 December 1899 is wrong ("1900-01-00"):
             // this one is judged by our reader only, which reads the stored bytes.
             {TJetValue(), TJetValue(), TJetValue(), TJetValue(), TJetValue(), TJetValue(),
              Day(1850, 6, 1, 18 * 3600), false},
             {QStringLiteral("\"guillemets\" et, virgule"), TJetValue(), qint64(0), qint64(7), qint64(-1),
              Amount(-1), Day(1900, 1, 1), true}}};
}

} // namespace

// The four numbers are the clients, rooms, periods and seed, as the generator test passes them on
// its command line.
TEST(JetFiles, MdbToolsReadTheGeneratedBusinessExactlyAsItWasWritten) {
    const QList<TJetTableContent> content = QuimbelsJetContent({20, 5, 40, 7});
    WriteJetFile(QStringLiteral("Ancien.mdb"), content);
    // Only the three user tables are expected, in the order written; the MSysObjects row the
    // writer adds to its catalog must not be listed.
    EXPECT_EQ(MdbTables(QStringLiteral("Ancien.mdb")), QStringList({"TClient", "TRoom", "TPeriod"}));
    const QString schema = MdbSchema(QStringLiteral("Ancien.mdb"), QStringLiteral("TPeriod"));
    // Each expected line is the bracketed column name, three tabs and the type, text columns
    // carrying their size in characters.
    for (const char* line :
         {"[IDPERIODE]\t\t\tLong Integer", "[NOM]\t\t\tText (50)", "[DATEDEBUT]\t\t\tDateTime",
          "[ACCOMPTE]\t\t\tCurrency", "[NOTE]\t\t\tText (255)"})
        EXPECT_TRUE(schema.contains(QString::fromUtf8(line))) << line << "\n" << schema.toStdString();
    EXPECT_TRUE(MdbSchema(QStringLiteral("Ancien.mdb"), QStringLiteral("TClient"))
                    .contains(QStringLiteral("[NOTE]\t\t\tMemo")));
    for (const TJetTableContent& table : content) {
        // -T asks for full date and time text, which ExportedField reproduces for every date
        // value.
        const TMdbToolsOutput exported = RunMdbTool(
            QStringLiteral("mdb-export"), {QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"),
                                           QStringLiteral("Ancien.mdb"), table.Name});
        EXPECT_EQ(exported.ExitCode, 0);
        // An empty error stream also means mdb-export printed no warning for the table.
        EXPECT_EQ(exported.Err, QString()) << table.Name.toStdString();
        EXPECT_EQ(exported.Out, ExpectedExport(table)) << table.Name.toStdString();
    }
}

TEST(JetFiles, OurReaderAndMdbToolsAgreeOnEveryValueAtItsEdges) {
    const TJetTableContent table = EdgeTable();
    WriteJetFile(QStringLiteral("Valeurs.mdb"), {table});
    TJetTableContent judged = table;
    judged.Rows.removeAt(3);
    QStringList exported = MdbExport(QStringLiteral("Valeurs.mdb"), table.Name).split(QLatin1Char('\n'));
    exported.removeAt(4);
    EXPECT_EQ(exported.join(QLatin1Char('\n')), ExpectedExport(judged));

    // The same file is then read through our own reader, the 1850 row included.
    const auto database = OpenJetDatabase(QStringLiteral("Valeurs.mdb"));
    EXPECT_EQ(database->TableNames(), QStringList{table.Name});
    // The lowercase name checks that looking a table up by name ignores case.
    const QList<TJetColumn> columns = database->Columns(QStringLiteral("valeurs"));
    ASSERT_EQ(columns.size(), table.Columns.size());
    for (int c = 0; c < columns.size(); ++c) {
        EXPECT_EQ(columns[c].Name, table.Columns[c].Name);
        EXPECT_EQ(columns[c].Type, table.Columns[c].Type);
    }
    // The writer stores 510, twice the character count, for this column, so 255 here means the
    // reader reports the size in characters.
    EXPECT_EQ(columns[0].Size, 255);
    QList<TJetRow> rows;
    database->ReadRows(table.Name, [&](const TJetRow& row) { rows << row; });
    // Every cell, the 1850 date included, must equal the value written.
    ASSERT_EQ(rows.size(), table.Rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            EXPECT_TRUE(rows[r][c] == table.Rows[r][c]) << "row " << r << " column " << c;
}

TEST(JetFiles, ReadingRefusesWhatIsNoAccessFile) {
    // A missing file, a database of another kind and a file cut after 20 bytes must each be
    // refused with EDatabaseError.
    EXPECT_THROW(OpenJetDatabase(QStringLiteral("absent.mdb")), EDatabaseError);
    CreateQuimbelsDatabase(QStringLiteral("Quimbels.mdb"));
    EXPECT_FALSE(IsAccessDatabaseFile(QStringLiteral("Quimbels.mdb")));
    EXPECT_THROW(OpenJetDatabase(QStringLiteral("Quimbels.mdb")), EDatabaseError);
    QFile cut(QStringLiteral("coupé.mdb"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The 20 bytes are exactly the start of the page DatabasePage writes, up to and including the
    // "Standard Jet DB" signature, and nothing more.
    cut.write(QByteArray("\0\1\0\0Standard Jet DB\0", 20));
    cut.close();
    EXPECT_TRUE(IsAccessDatabaseFile(QStringLiteral("coupé.mdb")));
    // The throw may come from opening or from listing the tables; either satisfies the check.
    EXPECT_THROW(OpenJetDatabase(QStringLiteral("coupé.mdb"))->TableNames(), EDatabaseError);
}

TEST(JetFiles, TheGeneratorCommandWritesTheSizeAskedAndNeverOverwrites) {
    QProcess generator;
    // The macro names the generator program to start, with its own counts and seed.
    generator.start(QStringLiteral(QUIMBELS_JETGEN),
                    {QStringLiteral("Gen.mdb"), QStringLiteral("--clients"), QStringLiteral("3"),
                     QStringLiteral("--rooms"), QStringLiteral("2"), QStringLiteral("--periods"),
                     QStringLiteral("12"), QStringLiteral("--seed"), QStringLiteral("5")});
    ASSERT_TRUE(generator.waitForFinished(60000));
    EXPECT_EQ(generator.exitCode(), 0);
    // 13 lines: the header and the 12 periods asked for.
    EXPECT_EQ(MdbExport(QStringLiteral("Gen.mdb"), QStringLiteral("TPeriod")).count(QLatin1Char('\n')), 13);
    // TPeriod is the third table, index 2, as the first test lists them, and the same counts and
    // seed must give the same rows.
    EXPECT_EQ(MdbExport(QStringLiteral("Gen.mdb"), QStringLiteral("TPeriod")),
              ExpectedExport(QuimbelsJetContent({3, 2, 12, 5})[2]));
    QFile file(QStringLiteral("Gen.mdb"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // A second run on the existing name, with no options, must fail with exit code 1 and leave
    // every byte of the file as it was.
    generator.start(QStringLiteral(QUIMBELS_JETGEN), {QStringLiteral("Gen.mdb")});
    ASSERT_TRUE(generator.waitForFinished(60000));
    EXPECT_EQ(generator.exitCode(), 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // Neither run may leave a temporary file behind in the folder.
    EXPECT_EQ(FolderFiles(), QStringList{QStringLiteral("Gen.mdb")});
}
