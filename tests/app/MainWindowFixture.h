// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EngineFixture.h"
#include "ServerFixture.h"
#include "SqlFixture.h"

#include "app/Quimbels.h"
#include "data/QuimbelDataModule.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>
#include <memory>

// Counts the openings of a query: for the statement query, one per rebuild.
struct OpenCounter : TDataSetObserver {
    explicit OpenCounter(TDataSet* dataSet) : DataSet(dataSet) { DataSet->AddObserver(this); }
    ~OpenCounter() override { DataSet->RemoveObserver(this); }
    void DataEvent(TDataEvent event, int) override {
        if (event == TDataEvent::DataSetChanged && DataSet->Active())
            ++Opens;
    }
    TDataSet* DataSet;
    int Opens = 0;
};

// A main window over a small database, bound to its data module as start-up binds them; the
// database is the file unless a test asks for the server.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        Clock::SetFixed(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
        const std::string why = MakeTestDatabase(Engine(), Db);
        if (!why.empty()) {
            if (ServerRequired())
                FAIL() << why;
            GTEST_SKIP() << why;
        }
        Db->Exec(FixtureSql());
    }

    virtual QString FixtureSql() const { return {}; }
    virtual TEngineKind Engine() const { return TEngineKind::File; }

    // Creates the window and the data module in the order of start-up.
    void Start() {
        TFormMainQuimbel::LastBilanMode = -5;
        Form = std::make_unique<TFormMainQuimbel>();
        Module = std::make_unique<TDataModuleQuimbel>();
        DataModuleQuimbel = Module.get();
        Form->ConnectDataModule(Module.get());
    }

    void TearDown() override {
        Form.reset();
        Module.reset();
    }

    QList<QVariantList> Rows(const QString& sql) const { return Db->Rows(sql); }

    std::unique_ptr<TTestDatabase> Db;
    TDialogAnswers Answers;
    std::unique_ptr<TFormMainQuimbel> Form;
    std::unique_ptr<TDataModuleQuimbel> Module;
};
