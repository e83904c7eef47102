#include "platform/db/Table.h"

#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/SqliteStatement.h"

#include <sqlite3.h>

namespace {

QString Quoted(const QString& identifier) {
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

QString TADOTable::QuotedTable() const {
    return Quoted(FTableName);
}

void TADOTable::DoOpen(std::vector<TRecordBuffer>& records) {
    if (FConnection == nullptr)
        throw EDatabaseError(QStringLiteral("La table « %1 » n'a pas de connexion.").arg(FTableName));
    FConnection->Open();
    sqlite3* db = FConnection->Handle();

    QStringList columns;
    QStringList declaredTypes;
    {
        TSqliteStatement info(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
        info.Bind(1, FTableName);
        while (info.Step()) {
            columns << info.ColumnValue(0).toString();
            declaredTypes << info.ColumnValue(1).toString();
        }
    }
    if (columns.isEmpty())
        throw EDatabaseError(
            QStringLiteral("La table « %1 » est introuvable dans la base de données.").arg(FTableName));

    if (!HasDeclaredFields()) {
        for (int i = 0; i < columns.size(); ++i) {
            const TColumnType type = ColumnTypeFromDeclared(declaredTypes[i]);
            AddDynamicField(columns[i], type.Type, type.Size);
        }
    }
    // Each data field is read from the column of its name, wherever the file places it.
    QStringList selected{QStringLiteral("rowid")};
    for (int i = 0; i < FieldCount(); ++i) {
        if (Field(i)->FieldKind() != TFieldKind::Data)
            continue;
        if (!columns.contains(Field(i)->FieldName(), Qt::CaseInsensitive))
            throw EDatabaseError(QStringLiteral("Champ '%1' non trouvé").arg(Field(i)->FieldName()));
        selected << Quoted(Field(i)->FieldName());
    }

    FindKeyFields(columns);

    TSqliteStatement rows(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                  .arg(selected.join(QStringLiteral(", ")), QuotedTable()));
    while (rows.Step()) {
        TRecordBuffer record;
        record.RowId = rows.ColumnValue(0).toLongLong();
        record.Values.resize(FieldCount());
        int column = 1;
        for (int i = 0; i < FieldCount(); ++i) {
            if (Field(i)->FieldKind() != TFieldKind::Data)
                continue;
            const QVariant raw = rows.ColumnValue(column++);
            record.Values[i] = StoredFromSqlite(raw, Field(i)->DataType());
            if (SqliteFromStored(record.Values[i], Field(i)->DataType()) != raw)
                record.FileValues.insert(i, raw);
        }
        records.push_back(std::move(record));
    }
    FConnection->DataSetOpened(this);
}

void TADOTable::DoClose() {
    if (FConnection != nullptr)
        FConnection->DataSetClosed(this);
}

// A unique index whose columns are all fields of the data set identifies a row as the program
// knows it; SQLite lists the primary key among the indexes too.
void TADOTable::FindKeyFields(const QStringList& columns) {
    FKeyFields.clear();
    sqlite3* db = FConnection->Handle();
    TSqliteStatement indexes(
        db, QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" AND NOT partial "
                           "ORDER BY "
                           "origin = 'pk' DESC, name"));
    indexes.Bind(1, FTableName);
    while (indexes.Step()) {
        TSqliteStatement indexColumns(db,
                                      QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        indexColumns.Bind(1, indexes.ColumnValue(0));
        QList<int> key;
        bool usable = true;
        while (indexColumns.Step()) {
            const QVariant name = indexColumns.ColumnValue(0);
            const TField* field = name.isNull() ? nullptr : FindField(name.toString());
            if (field == nullptr || field->FieldKind() != TFieldKind::Data ||
                !columns.contains(field->FieldName(), Qt::CaseInsensitive))
                usable = false;
            else
                key << field->Index();
        }
        if (usable && !key.isEmpty()) {
            FKeyFields = key;
            return;
        }
    }
}

QString TADOTable::RowAsRead(const TRecordBuffer& original, const QList<int>& fields,
                             QVariantList& values) const {
    QList<int> compared = FKeyFields;
    if (compared.isEmpty()) {
        for (int i = 0; i < FieldCount(); ++i)
            if (Field(i)->FieldKind() == TFieldKind::Data)
                compared << i;
    }
    for (int i : fields)
        if (!compared.contains(i))
            compared << i;
    QString condition = QStringLiteral("rowid = ?");
    values << original.RowId;
    for (int i : compared) {
        condition += QStringLiteral(" AND ") + Quoted(Field(i)->FieldName()) + QStringLiteral(" IS ?");
        values << original.FileValues.value(i, SqliteFromStored(original.Values[i], Field(i)->DataType()));
    }
    return condition;
}

void TADOTable::DoPostEdit(TRecordBuffer& buffer, const TRecordBuffer& original,
                           const QVector<bool>& changed) {
    QStringList assignments;
    QVariantList values;
    QList<int> changedFields;
    for (int i = 0; i < FieldCount(); ++i) {
        if (!changed[i] || Field(i)->FieldKind() != TFieldKind::Data)
            continue;
        assignments << Quoted(Field(i)->FieldName()) + QStringLiteral(" = ?");
        values << SqliteFromStored(buffer.Values[i], Field(i)->DataType());
        changedFields << i;
    }
    if (assignments.isEmpty())
        return;
    const QString condition = RowAsRead(original, changedFields, values);
    sqlite3* db = FConnection->Handle();
    TSqliteStatement& update = FConnection->CachedStatement(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(QuotedTable(), assignments.join(QStringLiteral(", ")), condition));
    for (int i = 0; i < values.size(); ++i)
        update.Bind(i + 1, values[i]);
    update.Step();
    if (sqlite3_changes(db) != 1)
        throw ERecordChangedError(QStringLiteral(
            "Cet enregistrement a été modifié ou supprimé par un autre programme depuis qu'il a été lu : "
            "la modification n'a pas été enregistrée.\nAnnulez-la, puis relancez le programme pour "
            "voir l'enregistrement tel qu'il est maintenant."));
    for (int i : changedFields)
        buffer.FileValues.remove(i);
    FConnection->OnRollback([this, original] { UndoEdit(original); });
}

void TADOTable::DoPostInsert(TRecordBuffer& buffer) {
    QStringList names;
    QVariantList values;
    for (int i = 0; i < FieldCount(); ++i) {
        if (Field(i)->FieldKind() != TFieldKind::Data)
            continue;
        names << Quoted(Field(i)->FieldName());
        values << SqliteFromStored(buffer.Values[i], Field(i)->DataType());
    }
    sqlite3* db = FConnection->Handle();
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    TSqliteStatement& insert = FConnection->CachedStatement(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(QuotedTable(), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (int i = 0; i < values.size(); ++i)
        insert.Bind(i + 1, values[i]);
    insert.Step();
    buffer.RowId = sqlite3_last_insert_rowid(db);
    FConnection->OnRollback([this, serial = buffer.Serial] { UndoInsert(serial); });
}

void TADOTable::DoDelete(const TRecordBuffer& buffer) {
    QVariantList values;
    const QString condition = RowAsRead(buffer, {}, values);
    TSqliteStatement& remove =
        FConnection->CachedStatement(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QuotedTable(), condition));
    for (int i = 0; i < values.size(); ++i)
        remove.Bind(i + 1, values[i]);
    remove.Step();
    if (sqlite3_changes(FConnection->Handle()) != 1)
        throw ERecordChangedError(QStringLiteral(
            "Cet enregistrement a été modifié ou supprimé par un autre programme depuis qu'il a été lu : "
            "il n'a pas été supprimé.\nRelancez le programme pour voir les données telles qu'elles sont "
            "maintenant."));
    FConnection->OnRollback(
        [this, position = IndexOfSerial(buffer.Serial), buffer] { UndoDelete(position, buffer); });
}
