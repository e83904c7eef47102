// SPDX-License-Identifier: GPL-3.0-or-later
// The SQL dialect on any text: it either refuses the statement with its French error or gives
// SQLite a statement that SQLite reads, with one bound value per parameter.
#include "platform/Error.h"
#include "platform/db/JetSql.h"

#include <QString>
#include <cstdlib>
#include <sqlite3.h>

namespace {

sqlite3* Database() {
    static sqlite3* db = [] {
        sqlite3* opened = nullptr;
        sqlite3_open(":memory:", &opened);
        sqlite3_exec(
            opened,
            "CREATE TABLE TClient (NOM TEXT(50), PRENOM TEXT(50), TELEPHONE TEXT(30), ADRESSE TEXT(255), "
            "CP TEXT(10), VILLE TEXT(50), NOTE TEXT);"
            "CREATE TABLE TRoom (CHAMBRE TEXT(50), DESIGNATION TEXT(255));"
            "CREATE TABLE TPeriod (IDPERIODE INTEGER, NOM TEXT(50), CHAMBRE TEXT(50), DATEDEBUT DATETIME, "
            "DATEFIN DATETIME, ACCOMPTE CURRENCY, TARIF CURRENCY, NOTE TEXT(255));",
            nullptr, nullptr, nullptr);
        return opened;
    }();
    return db;
}

QString ColumnType(const QString&, const QString& column) {
    const QString name = column.toUpper();
    if (name == QLatin1String("ACCOMPTE") || name == QLatin1String("TARIF"))
        return QStringLiteral("CURRENCY");
    if (name == QLatin1String("IDPERIODE"))
        return QStringLiteral("INTEGER");
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString statement =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TTranslatedSql translated;
    try {
        translated = TranslateJetSelect(statement, ColumnType, 2026);
    } catch (const EDatabaseError&) {
        return 0;
    }
    sqlite3_stmt* prepared = nullptr;
    const QByteArray sql = translated.Sql.toUtf8();
    if (sqlite3_prepare_v2(Database(), sql.constData(), static_cast<int>(sql.size()), &prepared, nullptr) !=
        SQLITE_OK) {
        // A name the file does not know is the engine's to refuse; anything else is a translation it cannot
        // read.
        if (!QString::fromUtf8(sqlite3_errmsg(Database())).startsWith(QLatin1String("no such")))
            std::abort();
        return 0;
    }
    if (sqlite3_bind_parameter_count(prepared) != translated.Parameters.size())
        std::abort();
    sqlite3_finalize(prepared);
    return 0;
}
