// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Table.h"

#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/DbEngine.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/SqlDialect.h"

namespace {

// Doubles any embedded double quote, so a"b becomes "a""b".
QString Quoted(const QString& identifier) {
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

QString TADOTable::QuotedTable() const {
    return Quoted(FTableName);
}

// Order matters here. The connection is opened, the columns are described, the fields are created,
// the key is found, and then every row is read. The data set is registered with the connection
// only after all of this succeeds.
void TADOTable::DoOpen(TRowStore& rows) {
    if (FConnection == nullptr)
        throw EDatabaseError(QStringLiteral("La table « %1 » n'a pas de connexion.").arg(FTableName));
    FConnection->Open();
    TDbEngine& engine = FConnection->Engine();

    QStringList columns;
    // A table that does not exist gives no columns, which the check below reports.
    const QList<TColumnInfo> described = engine.TableColumns(FTableName);
    for (const TColumnInfo& column : described)
        columns << column.Name;
    if (columns.isEmpty())
        throw EDatabaseError(
            QStringLiteral("La table « %1 » est introuvable dans la base de données.").arg(FTableName));

    // A refresh keeps the fields the controls are bound to.
    if (FieldCount() == 0) {
        // Fields are created from the columns only on the first open.
        for (const TColumnInfo& column : described)
            AddDynamicField(column.Name, column.Type.Type, column.Type.Size);
    }
    // Each data field is read from the column of its name, wherever the table places it.
    QStringList selected{QStringLiteral("rowid")};
    // rowid is selected first, so result column 0 is the rowid and data fields start at column 1.
    // The name check ignores case, as SQLite does for identifiers.
    for (int i = 0; i < FieldCount(); ++i) {
        if (Field(i)->FieldKind() != TFieldKind::Data)
            continue;
        if (!columns.contains(Field(i)->FieldName(), Qt::CaseInsensitive))
            throw EDatabaseError(QStringLiteral("Champ '%1' non trouvé").arg(Field(i)->FieldName()));
        selected << Quoted(Field(i)->FieldName());
    }

    // Runs after the fields exist, because a key is matched against them.
    FindKeyFields(columns);

    const std::unique_ptr<TDbStatement> statement =
        engine.Prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                           .arg(selected.join(QStringLiteral(", ")), QuotedTable()));
    // Data fields are pushed in the same order and with the same skips as the loop that built the
    // selected columns, so plan.size()+1 is each field's column. For example, the fields Data,
    // Calculated, Data read columns 1 and 2 into fields 0 and 2.
    std::vector<TColumnRead> plan;
    for (int i = 0; i < FieldCount(); ++i)
        if (Field(i)->FieldKind() == TFieldKind::Data)
            plan.push_back({static_cast<int>(plan.size()) + 1, i, Field(i)->DataType()});
    rows.SetFieldCount(FieldCount());
    // Each row is appended with its rowid, and file values are kept so later writes can match the
    // row exactly.
    while (statement->Step())
        engine.ReadStoredRow(*statement, plan, rows, rows.AppendRow(statement->ColumnInteger(0)), true);
    FConnection->DataSetOpened(this);
}

void TADOTable::DoClose() {
    if (FConnection != nullptr)
        FConnection->DataSetClosed(this);
}

// A unique index whose columns are all fields of the data set identifies a row as the program
// knows it.
void TADOTable::FindKeyFields(const QStringList& columns) {
    // When no index qualifies, the key stays empty and RowAsRead compares every data field.
    FKeyFields.clear();
    // Indexes come with the primary key first, then by name, and the first usable one is taken.
    for (const QStringList& index : FConnection->Engine().UniqueKeys(FTableName)) {
        QList<int> key;
        bool usable = !index.isEmpty();
        for (const QString& name : index) {
            // An empty name is an expression column, which makes the index unusable.
            const TField* field = name.isEmpty() ? nullptr : FindField(name);
            if (field == nullptr || field->FieldKind() != TFieldKind::Data ||
                !columns.contains(field->FieldName(), Qt::CaseInsensitive))
                usable = false;
            else
                key << field->Index();
        }
        if (usable) {
            FKeyFields = key;
            return;
        }
    }
}

// The parameters are appended after any the caller already holds, matching the order of the
// placeholders. For example, with key {0} and changed field {2}, the values are rowid, field 0,
// then field 2.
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
    TDbEngine& engine = FConnection->Engine();
    QString condition = QStringLiteral("rowid = ?");
    values << original.RowId;
    for (int i : compared) {
        condition += QStringLiteral(" AND ") + engine.Dialect().SameAs(Quoted(Field(i)->FieldName()));
        // The raw value kept at read time is preferred over converting the stored value back.
        values << original.FileValues.value(i,
                                            engine.RawFromStored(original.Values[i], Field(i)->DataType()));
    }
    return condition;
}

void TADOTable::DoPostEdit(TRecordBuffer& buffer, const TRecordBuffer& original,
                           const QVector<bool>& changed) {
    QStringList assignments;
    QVariantList values;
    QList<int> changedFields;
    for (int i = 0; i < FieldCount(); ++i) {
        // Unchanged fields and fields that are not data fields are left out of the SET.
        if (!changed[i] || Field(i)->FieldKind() != TFieldKind::Data)
            continue;
        assignments << Quoted(Field(i)->FieldName()) + QStringLiteral(" = ?");
        values << FConnection->Engine().RawFromStored(buffer.Values[i], Field(i)->DataType());
        changedFields << i;
    }
    // With nothing to write, no statement runs and no rollback action is registered.
    if (assignments.isEmpty())
        return;
    const QString condition = RowAsRead(original, changedFields, values);
    TDbStatement& update = FConnection->CachedStatement(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(QuotedTable(), assignments.join(QStringLiteral(", ")), condition));
    for (int i = 0; i < values.size(); ++i)
        update.Bind(i + 1, values[i]);
    update.Step();
    // Zero rows means the row was deleted, changed, or its rowid was given to another row.
    if (update.AffectedRows() != 1)
        throw ERecordChangedError(QStringLiteral(
            "Cet enregistrement a été modifié ou supprimé par un autre programme depuis qu'il a été lu : "
            "la modification n'a pas été enregistrée.\nAnnulez-la, puis relancez le programme pour "
            "voir l'enregistrement tel qu'il est maintenant."));
    // The file now holds what this program wrote, so the raw values kept for these fields no
    // longer apply.
    for (int i : changedFields)
        buffer.FileValues.remove(i);
    // The original buffer is captured by value so the edit can be undone if the transaction rolls
    // back.
    FConnection->OnRollback([this, original] { UndoEdit(original); });
}

// Every data field is written, including null ones.
void TADOTable::DoPostInsert(TRecordBuffer& buffer) {
    QStringList names;
    QVariantList values;
    for (int i = 0; i < FieldCount(); ++i) {
        if (Field(i)->FieldKind() != TFieldKind::Data)
            continue;
        names << Quoted(Field(i)->FieldName());
        values << FConnection->Engine().RawFromStored(buffer.Values[i], Field(i)->DataType());
    }
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    TDbStatement& insert = FConnection->CachedStatement(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING rowid")
            .arg(QuotedTable(), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (int i = 0; i < values.size(); ++i)
        insert.Bind(i + 1, values[i]);
    if (!insert.Step())
        throw EDatabaseError(
            QStringLiteral("La ligne ajoutée à la table « %1 » n'a pas été écrite.").arg(FTableName));
    buffer.RowId = insert.ColumnInteger(0);
    // Every change is made by the first step; the statement is finished so that the transaction
    // around it can end.
    insert.Reset();
    // The row is captured by its serial, not by its position.
    FConnection->OnRollback([this, serial = buffer.Serial] { UndoInsert(serial); });
}

// No changed fields are passed, so the condition is the key, or every data field when there is
// none.
void TADOTable::DoDelete(const TRecordBuffer& buffer) {
    QVariantList values;
    const QString condition = RowAsRead(buffer, {}, values);
    TDbStatement& remove =
        FConnection->CachedStatement(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QuotedTable(), condition));
    for (int i = 0; i < values.size(); ++i)
        remove.Bind(i + 1, values[i]);
    remove.Step();
    if (remove.AffectedRows() != 1)
        throw ERecordChangedError(QStringLiteral(
            "Cet enregistrement a été modifié ou supprimé par un autre programme depuis qu'il a été lu : "
            "il n'a pas été supprimé.\nRelancez le programme pour voir les données telles qu'elles sont "
            "maintenant."));
    // The position is taken now, while the row is still in the data set.
    FConnection->OnRollback(
        [this, position = IndexOfSerial(buffer.Serial), buffer] { UndoDelete(position, buffer); });
}
