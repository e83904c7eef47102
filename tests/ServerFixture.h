// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class TPgConnection;

// Whether the runner started a server for the tests (scripts/test does): then a test that cannot
// use it fails rather than skips.
bool ServerRequired();
// What a test that needs the server says when it cannot have one.
std::string NoServerReason(const QString& failure);

// A port of the loopback on which nothing listens.
int ClosedLoopbackPort();

// A database of its own on the test server for one test, dropped afterwards. The server is the
// one libpq's environment names: scripts/test starts a throwaway cluster and sets PGHOST,
// PGPORT, PGUSER and PGPASSWORD for it, and QUIMBELS_TEST_SERVER=required so that a missing
// server fails the tests instead of skipping them.
class TTestServerDatabase {
public:
    // Throws EDatabaseError when there is no server to create it on.
    TTestServerDatabase();
    ~TTestServerDatabase();
    TTestServerDatabase(const TTestServerDatabase&) = delete;
    TTestServerDatabase& operator=(const TTestServerDatabase&) = delete;

    const QString& Name() const { return FName; }
    // The connection text naming this database; the rest comes from libpq's environment.
    QString ConnectionText() const;

private:
    QString FName;
};

// A test that needs the server: each test gets a fresh database, with a connection of its own to
// check what the database holds. Without a server the test is skipped with the reason, unless
// QUIMBELS_TEST_SERVER=required, where it fails.
class ServerTest : public testing::Test {
protected:
    ServerTest();
    ~ServerTest() override;
    void SetUp() override;

    QString ConnectionText() const;
    void Exec(const QString& sql);
    // Every value as the server writes it in text, a null as a null QVariant.
    QList<QVariantList> Query(const QString& sql);
    // Runs psql on the test database with one command: its exit code, then what it wrote.
    struct TPsqlResult {
        int ExitCode = -1;
        QString Output;
    };
    TPsqlResult Psql(const QString& sql);
    // A login role with a password, dropped after the test; returns the connection text that
    // logs in with it (a test may name a password where the program never would).
    QString CreateLoginRole(const QString& name);

    std::unique_ptr<TTestServerDatabase> Database;
    std::unique_ptr<TPgConnection> Checker;

private:
    QStringList FRoles;
};
