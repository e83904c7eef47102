// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/Field.h"

// The field type and size that a declared column type stands for: TEXT(N), INTEGER,
// DATETIME, CURRENCY; anything else reads as text (REAL and DOUBLE as floats).
struct TColumnType {
    TFieldType Type = TFieldType::String;
    int Size = 0;
};
TColumnType ColumnTypeFromDeclared(const QString& declaredType);
// The declared type that stands for a field type and size, the other way round.
QString DeclaredTypeOf(const TColumnType& type);

// Stored form of a value read from the file, and the value to write for a stored form.
QVariant StoredFromSqlite(const QVariant& raw, TFieldType type);
QVariant SqliteFromStored(const QVariant& stored, TFieldType type);
// SqliteFromStored(stored, type) == raw, for a value `stored` read from `raw`, without writing
// the value where the common spellings tell at once.
bool SqliteWritesBackAsRead(const QVariant& raw, const QVariant& stored, TFieldType type);
// The stored date of a text in a spelling this program writes and reads back unchanged,
// "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" with a time that is not midnight: in milliseconds since
// 1970 UTC. False for any other text.
bool MsecsOfWrittenDate(const char* text, qsizetype size, qint64& msecs);
