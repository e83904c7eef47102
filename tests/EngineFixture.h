// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class TADOConnection;
class TPgConnection;
class TTestServerDatabase;

enum class TEngineKind { File, Server };

// The program's database for one test, in the current folder: Quimbels.mdb, or a fresh server
// database with the program's schema, named by a Quimbels.conn there, so that a data module made
// in the folder opens it. Statements are written as for the file: on the server, the program's
// table and column names are quoted (the server keeps their capitals only so), and amounts are
// written with Amount().
class TTestDatabase {
public:
    // Throws EDatabaseError when there is no server to make it on.
    explicit TTestDatabase(TEngineKind kind);
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase&) = delete;
    TTestDatabase& operator=(const TTestDatabase&) = delete;

    bool OnServer() const { return FKind == TEngineKind::Server; }
    // The literal of an amount in euros, as the database stores it.
    QString Amount(double euros) const;
    void Exec(const QString& sql) const;
    // Every value as the file holds it: texts, integers, amounts in ten-thousandths, dates as
    // ISO text; read through a connection of its own.
    QList<QVariantList> Rows(const QString& sql) const;
    // Points a connection at this database, as the data module would.
    void Connect(TADOConnection& connection) const;
    QString ServerConnectionText() const;

private:
    QString ServerSql(const QString& sql) const;

    TEngineKind FKind;
    std::unique_ptr<TTestServerDatabase> FServer;
    std::unique_ptr<TPgConnection> FChecker;
};

std::string EngineName(const testing::TestParamInfo<TEngineKind>& info);

// Makes the database of a test on the engine given. When it needs a server and there is none,
// returns why, for the test to skip with, or to fail with when ServerRequired().
std::string MakeTestDatabase(TEngineKind kind, std::unique_ptr<TTestDatabase>& database);

// A test that runs on both engines, the file's and the server's.
class EngineTest : public testing::TestWithParam<TEngineKind> {
protected:
    void SetUp() override;
    std::unique_ptr<TTestDatabase> Db;
};

#define QUIMBELS_ON_BOTH_ENGINES(Suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, testing::Values(TEngineKind::File, TEngineKind::Server),        \
                             EngineName)
