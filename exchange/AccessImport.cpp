// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/AccessImport.h"

#include "data/Schema.h"
#include "exchange/JetDatabase.h"
#include "exchange/PeriodFindings.h"
#include "platform/Error.h"
#include "platform/db/DateTimeText.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/SqliteStatement.h"

#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <QVariant>
#include <sqlite3.h>

namespace {

// The order of this list sets the order in which tables are read, written and reported, and Write
// pairs FResult.Tables[t] with tables[t] by that shared order.
const QStringList OurTables = {QStringLiteral("TClient"), QStringLiteral("TRoom"), QStringLiteral("TPeriod")};
// Appended to the French text of every error the import throws, whether in checking the source,
// converting a row or counting what was written.
const QString NothingWritten = QStringLiteral(" Aucun fichier n'a été écrit.");

struct TTargetColumn {
    QString Name;
    TColumnType Type;
};

// A column of one of our tables and where its values come from in the Access table.
struct TMappedColumn {
    TTargetColumn Target;
    // Index into the Jet row, in the order of TJetDatabase::Columns().
    int Source = -1; // absent from the Access table when negative
    // The Jet type code of the source column; stays 0 when the column is absent.
    int SourceType = 0;
};

// One of our tables ready to insert: each entry of Rows holds one value per entry of Columns, in
// the same order.
struct TImportedRows {
    QString Name;
    QList<TMappedColumn> Columns;
    QList<QVariantList> Rows;
};

// All three integer Jet types reach the import as qint64, which lets Converted handle them
// together.
bool IsInteger(int jetType) {
    return jetType == JetType::Byte || jetType == JetType::Integer || jetType == JetType::LongInteger;
}

// The Jet types whose every value goes into a column of ours without loss.
QList<int> AcceptedTypes(TFieldType type) {
    // Float yields an empty list, so a Float column of ours that the Access file has always fails
    // in Map. Integer sources are accepted for text and currency because Converted writes them out
    // as decimal text or scales them by 10000.
    switch (type) {
    case TFieldType::String:
        return {JetType::Text, JetType::Memo, JetType::Byte, JetType::Integer, JetType::LongInteger};
    case TFieldType::Integer:
        return {JetType::Byte, JetType::Integer, JetType::LongInteger};
    case TFieldType::Currency:
        return {JetType::Currency, JetType::Byte, JetType::Integer, JetType::LongInteger};
    case TFieldType::DateTime:
        return {JetType::DateTime};
    case TFieldType::Float:
        break;
    }
    return {};
}

// The columns of our three tables, as the schema declares them.
QHash<QString, QList<TTargetColumn>> TargetColumns() {
    // The schema SQL is run in a throwaway in-memory database so that column names and types come
    // from the same declarations that create the file; the catch closes it before rethrowing.
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
    QHash<QString, QList<TTargetColumn>> columns;
    try {
        const int code =
            sqlite3_exec(db, DatabaseSchemaSql().toUtf8().constData(), nullptr, nullptr, nullptr);
        if (code != SQLITE_OK)
            ThrowSqliteError(db, code);
        for (const QString& table : OurTables) {
            TSqliteStatement info(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
            info.Bind(1, table);
            // Columns arrive in declaration order, which later becomes the column order of the
            // INSERT statements.
            while (info.Step())
                columns[table] << TTargetColumn{info.ColumnValue(0).toString(),
                                                ColumnTypeFromDeclared(info.ColumnValue(1).toString())};
        }
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    return columns;
}

// One import, used once: FResult and FPeriods accumulate across the three Read calls, so Run must
// not be called twice on the same object.
class TImport {
public:
    explicit TImport(TJetDatabase& source) : FSource(source) {}

    TAccessImportResult Run(const QString& target) {
        // Checked before anything is read, so an existing file is reported at once and never
        // touched.
        if (QFileInfo::exists(target))
            throw EDatabaseError(
                QStringLiteral("Le fichier « %1 » existe déjà : il n'a pas été remplacé.").arg(target));
        // The order matters: every table is mapped, read and converted, and the period ids are
        // checked, before CreateFilledDatabase is called, so any failure up to that point leaves
        // no file.
        const QHash<QString, QString> names = SourceTableNames();
        const auto targetColumns = TargetColumns();
        QList<TImportedRows> tables;
        for (const QString& table : OurTables)
            tables << Read(names.value(table), table, targetColumns.value(table));
        // FPeriods was filled only while TPeriod was read.
        const QStringList duplicates = DuplicatePeriodIds(FPeriods);
        if (!duplicates.isEmpty())
            throw EDatabaseError(
                QStringLiteral("La table TPeriod contient des IDPERIODE en double : %1. Ce programme "
                               "exige qu'ils soient uniques : corrigez-les dans Access, puis "
                               "relancez la conversion.")
                    .arg(ListSome(duplicates)) +
                NothingWritten);
        FResult.Findings += PeriodFindings(FPeriods);
        // tables is captured by reference; Write fills FResult.Tables[].Written, which Run then
        // returns.
        CreateFilledDatabase(target, [&](sqlite3* db) { Write(db, tables); });
        return FResult;
    }

private:
    // Our table names, as the Access file spells them; every one must be there.
    QHash<QString, QString> SourceTableNames() {
        const QStringList found = FSource.TableNames();
        QHash<QString, QString> names;
        QStringList others;
        for (const QString& name : found) {
            bool ours = false;
            // Matching ignores case, so "tclient" counts as TClient; if two spellings of one table
            // exist, the later one wins and neither is listed among the other tables.
            for (const QString& table : OurTables)
                if (name.compare(table, Qt::CaseInsensitive) == 0) {
                    names.insert(table, name);
                    ours = true;
                }
            if (!ours)
                others << name;
        }
        // Counts distinct tables of ours found, so it equals three only when each one is there.
        if (names.size() != OurTables.size())
            throw EDatabaseError(
                QStringLiteral("Ce fichier Access n'est pas une base Quimbels : il lui faut les tables "
                               "TClient, TRoom et "
                               "TPeriod. Tables trouvées : %1.")
                    .arg(found.isEmpty() ? QStringLiteral("aucune") : found.join(QStringLiteral(", "))) +
                NothingWritten);
        // Extra tables are not an error; they only become a finding in the report.
        if (!others.isEmpty())
            FResult.Findings
                << QStringLiteral("Tables non reprises : %1.").arg(others.join(QStringLiteral(", ")));
        return names;
    }

    QList<TMappedColumn> Map(const QString& table, const QList<TJetColumn>& source,
                             const QList<TTargetColumn>& targets) {
        QList<TMappedColumn> mapped;
        // Marks the source columns a target took, so that those left over can be reported.
        QList<bool> used(source.size(), false);
        for (const TTargetColumn& target : targets) {
            TMappedColumn column{target, -1, 0};
            // When several source columns match a name regardless of case, the last one is used,
            // and all of them are marked as taken.
            for (int s = 0; s < source.size(); ++s)
                if (source[s].Name.compare(target.Name, Qt::CaseInsensitive) == 0) {
                    column.Source = s;
                    column.SourceType = source[s].Type;
                    used[s] = true;
                }
            // An absent column is still mapped, with Source -1, so every row gets a null for it
            // and the INSERT keeps the full column list.
            if (column.Source < 0) {
                FResult.Findings << QStringLiteral("Colonne %1.%2 absente du fichier Access : laissée vide.")
                                        .arg(table, target.Name);
            } else if (!AcceptedTypes(target.Type.Type).contains(column.SourceType)) {
                QStringList accepted;
                for (int type : AcceptedTypes(target.Type.Type))
                    accepted << JetTypeName(type);
                throw EDatabaseError(
                    QStringLiteral("La colonne %1.%2 est de type %3 dans le fichier Access ; ce programme "
                                   "ne peut y reprendre que : %4.")
                        .arg(table, target.Name, JetTypeName(column.SourceType),
                             accepted.join(QStringLiteral(", "))) +
                    NothingWritten);
            }
            mapped << column;
        }
        QStringList unused;
        for (int s = 0; s < source.size(); ++s)
            if (!used[s])
                unused
                    << QStringLiteral("%1.%2 (%3)").arg(table, source[s].Name, JetTypeName(source[s].Type));
        if (!unused.isEmpty())
            FResult.Findings
                << QStringLiteral("Colonnes non reprises : %1.").arg(unused.join(QStringLiteral(", ")));
        return mapped;
    }

    TImportedRows Read(const QString& sourceName, const QString& table, const QList<TTargetColumn>& targets) {
        // Mapping happens before any row is read, so a type that cannot be carried fails without
        // reading the table.
        TImportedRows rows{table, Map(table, FSource.Columns(sourceName), targets), {}};
        QStringList tooLong;
        FSource.ReadRows(sourceName, [&](const TJetRow& row) {
            // Rows are numbered from 1 by what has been kept so far: the first row visited gets 1,
            // the next 2.
            const qint64 rowNumber = rows.Rows.size() + 1;
            QVariantList values;
            values.reserve(rows.Columns.size());
            TImportedPeriod period{rowNumber, {}, {}, {}, {}};
            for (const TMappedColumn& column : rows.Columns) {
                const TJetValue& value =
                    column.Source >= 0 && column.Source < row.size() ? row[column.Source] : TJetValue();
                values << Converted(table, rowNumber, column, value);
                const QString& name = column.Target.Name;
                // A text longer than its declared size is kept whole and only reported; a size of
                // 0 skips the check.
                if (column.Target.Type.Type == TFieldType::String && column.Target.Type.Size > 0 &&
                    values.last().toString().size() > column.Target.Type.Size)
                    tooLong << QStringLiteral("%1.%2 ligne %3 (%4 caractères pour %5)")
                                   .arg(table, name)
                                   .arg(rowNumber)
                                   .arg(values.last().toString().size())
                                   .arg(column.Target.Type.Size);
                // Only non-null TPeriod values feed the period record; null fields leave it empty.
                if (table != QLatin1String("TPeriod") || values.last().isNull())
                    continue;
                if (name == QLatin1String("IDPERIODE"))
                    period.Id = values.last().toLongLong();
                else if (name == QLatin1String("CHAMBRE"))
                    period.Room = values.last().toString();
                else if (name == QLatin1String("DATEDEBUT"))
                    period.Start = JetDaysToCalendar(std::get<TJetDateTime>(value).Days);
                else if (name == QLatin1String("DATEFIN"))
                    period.End = JetDaysToCalendar(std::get<TJetDateTime>(value).Days);
            }
            // Every TPeriod row is recorded, even one whose fields are all null, so that
            // PeriodFindings sees the same row numbers.
            if (table == QLatin1String("TPeriod"))
                FPeriods << period;
            rows.Rows << values;
        });
        if (!tooLong.isEmpty())
            FResult.Findings << QStringLiteral(
                                    "%1 : textes plus longs que leur colonne, repris en entier (le programme "
                                    "les coupera s'ils sont modifiés) : %2.")
                                    .arg(table, ListSome(tooLong));
        // Written stays 0 until Write counts the rows after the commit.
        FResult.Tables << TImportedTable{table, rows.Rows.size(), 0};
        return rows;
    }

    static QVariant Converted(const QString& table, qint64 row, const TMappedColumn& column,
                              const TJetValue& value) {
        // A null Jet value becomes an invalid QVariant, whatever the column type.
        if (IsNull(value))
            return {};
        const TFieldType type = column.Target.Type.Type;
        // Integers go by target type: 12 becomes "12" for text, 120000 ten-thousandths for
        // currency, and stays 12 otherwise.
        if (IsInteger(column.SourceType)) {
            const qint64 number = std::get<qint64>(value);
            if (type == TFieldType::String)
                return QString::number(number);
            if (type == TFieldType::Currency)
                return number * 10000;
            return number;
        }
        if (column.SourceType == JetType::Currency)
            return std::get<TJetCurrency>(value).TenThousandths;
        if (column.SourceType == JetType::DateTime) {
            const auto date = JetDaysToCalendar(std::get<TJetDateTime>(value).Days);
            if (!date)
                throw EDatabaseError(
                    QStringLiteral("Table %1, ligne %2, colonne %3 : la valeur n'est pas une date "
                                   "(années 1 à 9999).")
                        .arg(table)
                        .arg(row)
                        .arg(column.Target.Name) +
                    NothingWritten);
            // SecondOfDay is below 86400 because JetDaysToCalendar carries a rounded full day over
            // to the next date; a fraction of 0.5 gives 43200 seconds, that is 12:00:00.
            const QTime time = QTime::fromMSecsSinceStartOfDay(date->SecondOfDay * 1000);
            return SqliteFromStored(MakeDateTime(date->Date, time), TFieldType::DateTime);
        }
        // The only accepted sources left here are Text and Memo, which the reader gives as
        // QString.
        return std::get<QString>(value);
    }

    void Write(sqlite3* db, QList<TImportedRows>& tables) {
        // The three indexes of a large file outgrow SQLite's default page cache while it fills.
        Exec(db, QStringLiteral("PRAGMA cache_size = -65536"));
        // All inserts of all three tables run in one transaction rather than one commit per row.
        Exec(db, QStringLiteral("BEGIN"));
        for (TImportedRows& table : tables) {
            QStringList names;
            QStringList parameters;
            for (const TMappedColumn& column : table.Columns) {
                names << column.Target.Name;
                parameters << QStringLiteral("?");
            }
            // Table and column names come from OurTables and the schema, never from the Access
            // file.
            TSqliteStatement insert(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(table.Name, names.join(QStringLiteral(", ")),
                                                 parameters.join(QStringLiteral(", "))));
            for (const QVariantList& row : table.Rows) {
                // Reset readies the prepared statement for the next row; each row binds every
                // parameter again, one per mapped column.
                insert.Reset();
                for (int c = 0; c < row.size(); ++c)
                    insert.Bind(c + 1, row[c]);
                insert.Step();
            }
        }
        Exec(db, QStringLiteral("COMMIT"));
        // Counting after the commit checks what the file actually holds against what was read,
        // table by table.
        for (int t = 0; t < tables.size(); ++t) {
            TSqliteStatement count(db, QStringLiteral("SELECT count(*) FROM %1").arg(tables[t].Name));
            count.Step();
            FResult.Tables[t].Written = count.ColumnInteger(0);
            if (FResult.Tables[t].Written != FResult.Tables[t].Read)
                throw EDatabaseError(QStringLiteral("La table %1 compte %2 lignes écrites pour %3 lues.")
                                         .arg(tables[t].Name)
                                         .arg(FResult.Tables[t].Written)
                                         .arg(FResult.Tables[t].Read) +
                                     NothingWritten);
        }
    }

    // Runs a statement that returns no rows and turns any SQLite failure into an exception.
    static void Exec(sqlite3* db, const QString& sql) {
        const int code = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        if (code != SQLITE_OK)
            ThrowSqliteError(db, code);
    }

    // Borrowed: the caller keeps the Access file open for the whole import.
    TJetDatabase& FSource;
    TAccessImportResult FResult;
    QList<TImportedPeriod> FPeriods;
};

} // namespace

TAccessImportResult ImportAccessDatabase(TJetDatabase& source, const QString& target) {
    // A fresh TImport per call keeps findings and periods from mixing between imports.
    return TImport(source).Run(target);
}

QString AccessImportReportText(const QString& source, const QString& target,
                               const TAccessImportResult& result) {
    QString text = QStringLiteral("Lecture de « %1 » et écriture de « %2 » :\n").arg(source, target);
    for (const TImportedTable& table : result.Tables)
        text += QStringLiteral("  %1 : %2 lignes lues, %3 écrites.\n")
                    .arg(table.Name)
                    .arg(table.Read)
                    .arg(table.Written);
    // The header and the per-table counts are always printed; the findings section is replaced by
    // "Rien à signaler." when there are none.
    if (result.Findings.isEmpty())
        return text + QStringLiteral("Rien à signaler.\n");
    text += QStringLiteral("À savoir :\n");
    for (const QString& finding : result.Findings)
        text += QStringLiteral("  - %1\n").arg(finding);
    return text;
}
