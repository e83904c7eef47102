// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Query.h"

#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/DbEngine.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/JetSql.h"
#include "platform/db/SqlDialect.h"
#include "platform/os/Clock.h"

#include <algorithm>

// Opens the connection, translates the joined SQL lines, and binds the translated parameters in
// their stored form. It then reads every result row into `rows` and keeps the statement cached for
// the next open.
void TADOQuery::DoOpen(TRowStore& rows) {
    if (FConnection == nullptr)
        throw EDatabaseError(QStringLiteral("La requête n'a pas de connexion."));
    FConnection->Open();
    TDbEngine& engine = FConnection->Engine();
    const TTranslatedSql translated = TranslateJetSelect(
        SQL.join(QLatin1Char(' ')),
        [this](const QString& table, const QString& column) { return FConnection->ColumnDeclaredType(table, column); },
        Clock::CurrentYear(), engine.Dialect());

    // A cached statement keeps nothing bound from an earlier use here, because each translated
    // parameter is bound again at its 1-based index.
    TDbStatement& statement = FConnection->CachedStatement(translated.Sql);
    for (int i = 0; i < translated.Parameters.size(); ++i)
        statement.Bind(i + 1, engine.RawFromStored(translated.Parameters[i], translated.ParameterTypes[i]));
    // The columns read, by field: a SELECT * on the server brings its hidden row key along.
    std::vector<int> columns;
    // On an engine whose row key is a column, `rowid` is skipped, so the field indexes match on
    // both engines.
    for (int column = 0; column < statement.ColumnCount(); ++column)
        if (!engine.Dialect().RowKeyIsColumn() || statement.ColumnName(column) != QLatin1String("rowid"))
            columns.push_back(column);
    // A refresh keeps the fields the controls are bound to.
    if (FieldCount() == 0) {
        for (const int column : columns) {
            const TColumnType type = statement.ColumnType(column);
            AddDynamicField(statement.ColumnName(column), type.Type, type.Size);
        }
    }
    // If a refresh returns a different number of columns than the fields it kept, only the overlap
    // is read; AppendRow leaves the other fields null.
    const int read = std::min(static_cast<int>(columns.size()), FieldCount());
    try {
        std::vector<TColumnRead> plan;
        for (int field = 0; field < read; ++field)
            plan.push_back({columns[static_cast<size_t>(field)], field, Field(field)->DataType()});
        // SetFieldCount expects an empty store, and it must come before the first AppendRow sizes
        // a row.
        rows.SetFieldCount(FieldCount());
        while (statement.Step())
            engine.ReadStoredRow(statement, plan, rows, rows.AppendRow(0), false);
    } catch (...) {
        // The cached statement is reset even on failure so the next open can use it. Fields made
        // by a first open that failed are dropped, while an active data set keeps its fields.
        statement.Reset();
        if (!Active())
            ClearDynamicFields();
        throw;
    }
    statement.Reset();
    FConnection->DataSetOpened(this);
}

void TADOQuery::DoClose() {
    if (FConnection != nullptr)
        FConnection->DataSetClosed(this);
}
