// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SqlFixture.h"

#include "data/QuimbelDataModule.h"
#include "platform/db/Connection.h"
#include "platform/os/Clock.h"

#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

// A small business on a fixed day in Paris: rooms 12, 14 and "L'Étable", Dupont's stay in room
// 12 from 1 to 10 July 2024, and the data module over the file.
class CalendarTest : public testing::Test {
protected:
    void SetUp() override {
        Clock::SetFixed(QDateTime(QDate(2024, 6, 15), QTime(11, 30)));
        Clock::SetFixedZone(QTimeZone(QByteArrayLiteral("Europe/Paris")));
        CreateQuimbelsDatabase();
        ExecSql(QStringLiteral("Quimbels.mdb"),
                QStringLiteral(
                    "INSERT INTO TRoom VALUES ('12', 'Vue sur mer'), ('14', NULL), ('L''Étable', NULL);"
                    "INSERT INTO TPeriod VALUES (0, 'Dupont', '12', '2024-07-01', '2024-07-10', "
                    "1000000, 4500000, 'Arrivée tardive');"));
        Module = std::make_unique<TDataModuleQuimbel>();
    }

    void TearDown() override { Module.reset(); }

    TADOConnection& Db() { return Module->ADOConnection; }

    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Every period of a room: "client first-day last-day note", by first day.
    static QStringList Periods(const QString& room) {
        QStringList periods;
        for (const QVariantList& row :
             QuerySql(QStringLiteral("Quimbels.mdb"),
                      QStringLiteral("SELECT NOM, DATEDEBUT, DATEFIN, NOTE FROM TPeriod WHERE CHAMBRE = '%1' "
                                     "ORDER BY DATEDEBUT")
                          .arg(QString(room).replace(QLatin1Char('\''), QStringLiteral("''")))))
            periods << QStringLiteral("%1 %2 %3 %4")
                           .arg(row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString());
        return periods;
    }

    std::unique_ptr<TDataModuleQuimbel> Module;
};
