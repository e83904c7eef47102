// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleTable.h"

#include "SqlFixture.h"

#include <QFile>

// The relative name is resolved against the test's working directory.
const QString SampleTable::FileName = QStringLiteral("test.db");

void SampleTable::SetUp() {
    // SQLite takes an empty file for an empty database; the fixture's connection never creates one.
    QFile file(FileName);
    // QFile's WriteOnly truncates, so each test starts from an empty database, even if a previous
    // test left rows behind.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Amounts are stored as integers: 805000 is shown by the grid as "80,50 €". The third row
    // leaves MONTANT and JOUR NULL.
    ExecSql(FileName, QStringLiteral("CREATE TABLE T (NOM TEXT(50), MONTANT CURRENCY CHECK (MONTANT >= 0), "
                                     "JOUR DATETIME);"
                                     "INSERT INTO T VALUES ('Dupont', 805000, '2010-03-15');"
                                     "INSERT INTO T VALUES ('Martin', 12000000, '2011-12-01');"
                                     "INSERT INTO T VALUES ('Petit', NULL, NULL);"));
    // The engine connects only after ExecSql has written the rows, so Open sees all three.
    Connection.SetConnectionString(QStringLiteral("Data Source=") + FileName);
    Table.SetConnection(&Connection);
    Table.SetTableName(QStringLiteral("T"));
    Table.Open();
}

QList<QVariantList> SampleTable::FileRows() const {
    // ORDER BY rowid returns the rows in insertion order, so index 0 is Dupont.
    return QuerySql(FileName, QStringLiteral("SELECT NOM, MONTANT, JOUR FROM T ORDER BY rowid"));
}
