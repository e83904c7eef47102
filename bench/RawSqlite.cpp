// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/RawSqlite.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

// Builds the exception text from the connection's last error when there is a connection, and
// otherwise, as after a failed open, from the result code alone; every failure in this file leaves
// through here as a std::runtime_error prefixed "SQLite: ".
[[noreturn]] void Fail(sqlite3* db, int code) {
    throw std::runtime_error(std::string("SQLite: ") +
                             (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
}

} // namespace

TRawDatabase::TRawDatabase(const QString& path) {
    // Opened read-write without the create flag, so a path with no database file fails here
    // instead of producing an empty one.
    const int code =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &FDb, SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK) {
        // SQLite may hand back a handle even when the open fails; it is closed here because the
        // destructor does not run for a constructor that throws.
        sqlite3_close_v2(FDb);
        Fail(nullptr, code);
    }
}

TRawDatabase::~TRawDatabase() {
    sqlite3_close_v2(FDb);
}

void TRawDatabase::Execute(const char* sql) {
    // Runs each statement of the text in turn and drops any rows, since no callback is given; the
    // first failure stops the rest and throws.
    const int code = sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        Fail(FDb, code);
}

TRawStatement::TRawStatement(const TRawDatabase& database, const char* sql) : FDb(database.Handle()) {
    // A length of -1 reads the SQL up to its terminating zero; only the first statement in it is
    // prepared.
    Check(sqlite3_prepare_v2(FDb, sql, -1, &FStmt, nullptr));
}

TRawStatement::~TRawStatement() {
    sqlite3_finalize(FStmt);
}

void TRawStatement::Check(int code) const {
    if (code != SQLITE_OK)
        Fail(FDb, code);
}

int TRawStatement::ParameterCount() const {
    return sqlite3_bind_parameter_count(FStmt);
}

void TRawStatement::Bind(int index, qint64 value) {
    // Parameter indexes start at 1, as SQLite counts them.
    Check(sqlite3_bind_int64(FStmt, index, value));
}

void TRawStatement::Bind(int index, const QByteArray& text) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, which is why the bytes must
    // outlive every step until Reset.
    Check(sqlite3_bind_text(FStmt, index, text.constData(), static_cast<int>(text.size()), SQLITE_STATIC));
}

void TRawStatement::BindNull(int index) {
    Check(sqlite3_bind_null(FStmt, index));
}

// True while a row is ready, false once the statement is done; any other result resets the
// statement before throwing, so it can be bound and run again.
bool TRawStatement::Step() {
    const int code = sqlite3_step(FStmt);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE) {
        sqlite3_reset(FStmt);
        Fail(FDb, code);
    }
    return false;
}

void TRawStatement::Reset() {
    sqlite3_reset(FStmt);
}

qint64 TRawStatement::Integer(int column) const {
    // Columns count from 0 and hold values only after Step has returned true.
    return sqlite3_column_int64(FStmt, column);
}

QString TRawStatement::Text(int column) const {
    // The text is fetched before its byte count, the order SQLite needs for the count to match the
    // UTF-8 form; a NULL gives a null pointer with 0 bytes and so an empty string.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(FStmt, column)),
                             sqlite3_column_bytes(FStmt, column));
}

int TRawStatement::ReadAll() {
    const int columns = sqlite3_column_count(FStmt);
    int rows = 0;
    while (Step()) {
        ++rows;
        for (int column = 0; column < columns; ++column) {
            // Text columns are read as text and every other type as a 64-bit integer;
            // DoNotOptimize keeps each read from being dropped as unused.
            if (sqlite3_column_type(FStmt, column) == SQLITE_TEXT) {
                const unsigned char* text = sqlite3_column_text(FStmt, column);
                benchmark::DoNotOptimize(text);
            } else {
                const sqlite3_int64 number = sqlite3_column_int64(FStmt, column);
                benchmark::DoNotOptimize(number);
            }
        }
    }
    // Reset after the last row, so the next run can start at once.
    Reset();
    return rows;
}
