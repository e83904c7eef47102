// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqlFixture.h"

#include "data/Schema.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

TEST(Schema, CreatesTheThreeTablesWithDeclaredTypesAndIndexes) {
    CreateEmptyDatabase(QStringLiteral("neuf.mdb"));
    const auto columns = QuerySql(QStringLiteral("neuf.mdb"), QStringLiteral("SELECT name, type FROM pragma_table_info('TPeriod')"));
    QStringList described;
    for (const auto& column : columns)
        described << column[0].toString() + QLatin1Char(' ') + column[1].toString();
    EXPECT_EQ(described, QStringList({"IDPERIODE INTEGER", "NOM TEXT(50)", "CHAMBRE TEXT(50)", "DATEDEBUT DATETIME",
                                      "DATEFIN DATETIME", "ACCOMPTE CURRENCY", "TARIF CURRENCY", "NOTE TEXT(255)"}));
    const auto indexes = QuerySql(QStringLiteral("neuf.mdb"),
                                  QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"));
    // The count covers every index in sqlite_master, including those SQLite creates on its own for
    // UNIQUE or PRIMARY KEY constraints.
    EXPECT_EQ(indexes.size(), 3);
    // Both rows carry the same IDPERIODE in one statement, so the second breaks uniqueness and the
    // whole INSERT fails.
    EXPECT_THROW(ExecSql(QStringLiteral("neuf.mdb"), QStringLiteral("INSERT INTO TPeriod (IDPERIODE) VALUES (1), (1)")),
                 std::runtime_error);
}

TEST(Schema, NeverReplacesAnExistingFileAndLeavesNoTemporaryFile) {
    QFile existing(QStringLiteral("Quimbels.mdb"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("données précieuses");
    existing.close();
    // The file holds bytes that are not a database, so creating over it must throw and leave those
    // bytes untouched, as read back below.
    EXPECT_THROW(CreateEmptyDatabase(QStringLiteral("Quimbels.mdb")), EDatabaseError);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("données précieuses"));
    // A missing directory makes creation fail as well.
    EXPECT_THROW(CreateEmptyDatabase(QStringLiteral("absent/Quimbels.mdb")), EDatabaseError);
    // Hidden is included so that leftover dot-named files would show up too; the equality holds
    // only if the current directory held nothing else before the test.
    EXPECT_EQ(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Quimbels.mdb")});
}

TEST(Schema, AFilledDatabaseAppearsWithItsRowsOrNotAtAll) {
    // The callback fills the freshly created tables through the open handle before the file
    // appears under its name.
    CreateFilledDatabase(QStringLiteral("plein.mdb"), [](sqlite3* db) {
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO TRoom (CHAMBRE) VALUES ('Bleue')", nullptr, nullptr, nullptr), SQLITE_OK);
    });
    EXPECT_EQ(QuerySql(QStringLiteral("plein.mdb"), QStringLiteral("SELECT CHAMBRE FROM TRoom"))[0][0], QStringLiteral("Bleue"));
    // The callback's own exception type comes back out of CreateFilledDatabase unchanged.
    EXPECT_THROW(CreateFilledDatabase(QStringLiteral("raté.mdb"),
                                      [](sqlite3*) { throw EConvertError(QStringLiteral("ligne illisible")); }),
                 EConvertError);
    // Only plein.mdb remains: the failed fill left neither raté.mdb nor any temporary file.
    EXPECT_EQ(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plein.mdb")});
}
