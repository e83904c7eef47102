#include "SqlFixture.h"

#include "about/AboutDlg.h"
#include "app/Quimbels.h"
#include "app/Startup.h"
#include "data/QuimbelDataModule.h"
#include "platform/os/SingleInstanceLock.h"
#include "platform/ui/Dialogs.h"
#include "reports/ReportClientDlg.h"
#include "statements/ReportBilanDlg.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class Startup : public testing::Test {
protected:
    void SetUp() override { QApplication::setApplicationDisplayName(QStringLiteral("Vorandel")); }
    TDialogAnswers Answers;
};

} // namespace

TEST_F(Startup, WithoutADatabaseOneMessageSaysHowToCreateOneAndNoWindowRemains) {
    TQuimbelsObjects objects;
    EXPECT_FALSE(CreateQuimbelsObjects(objects));
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_TRUE(Answers.Messages()[0].Text.contains(QStringLiteral("quimbels-admin create")));
    EXPECT_EQ(Answers.Messages()[0].Title, QStringLiteral("Vorandel"));
    EXPECT_EQ(Answers.Messages()[0].Type, TMsgDlgType::Error);
    EXPECT_EQ(objects.FormMainQuimbel, nullptr);
    EXPECT_EQ(objects.FormReportClient, nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFormMainQuimbel*>(widget), nullptr);
}

TEST_F(Startup, CreatesTheMainWindowThenTheDataModuleBoundToIt) {
    CreateQuimbelsDatabase();
    ExecSql(QStringLiteral("Quimbels.mdb"), QStringLiteral("INSERT INTO TClient (NOM) VALUES ('Dupont')"));
    {
        TQuimbelsObjects objects;
        ASSERT_TRUE(CreateQuimbelsObjects(objects));
        EXPECT_EQ(DataModuleQuimbel, objects.DataModule.get());
        EXPECT_EQ(FormAboutDlg, objects.FormAboutDlg.get());
        EXPECT_EQ(FormReportBilan, objects.FormReportBilan.get());
        EXPECT_EQ(objects.FormMainQuimbel->DataSourceClient.DataSet(), &objects.DataModule->ADOTableClient);
        EXPECT_TRUE(Answers.Messages().isEmpty());
    }
    EXPECT_EQ(DataModuleQuimbel, nullptr);
    EXPECT_EQ(FormReportClient, nullptr);
    EXPECT_EQ(FormAboutDlg, nullptr);
}

TEST_F(Startup, ASecondStartWhileOneRunsEndsAtOnceWithCodeZero) {
    TSingleInstanceLock running(QStringLiteral("QUIMBEL_APPLI"));
    ASSERT_TRUE(running.Acquire());
    // No database here: a start that went further would show a message and wait for it.
    QProcess second;
    second.start(QStringLiteral(QUIMBELS_EXECUTABLE), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
}

TEST_F(Startup, ALockFileThatCannotBeUsedGivesOneMessageInsteadOfAnAbort) {
    const QString lockPath = TSingleInstanceLock::LockFilePath(QStringLiteral("QUIMBEL_APPLI"));
    ASSERT_TRUE(QDir().mkpath(lockPath));
    TSingleInstanceLock lock(QStringLiteral("QUIMBEL_APPLI"));
    QString failure;
    EXPECT_FALSE(TakeSingleInstance(lock, failure));
    EXPECT_TRUE(failure.contains(QStringLiteral("dossier"))) << failure.toStdString();

    // The program itself shows the message and waits for it to be read, instead of aborting.
    QProcess program;
    program.start(QStringLiteral(QUIMBELS_EXECUTABLE), {});
    EXPECT_FALSE(program.waitForFinished(3000)) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished();
    EXPECT_FALSE(program.readAllStandardError().contains("terminate called"));

    // A second instance still ends silently.
    QDir().rmdir(lockPath);
    TSingleInstanceLock running(QStringLiteral("QUIMBEL_APPLI"));
    ASSERT_TRUE(running.Acquire());
    TSingleInstanceLock second(QStringLiteral("QUIMBEL_APPLI"));
    failure.clear();
    EXPECT_FALSE(TakeSingleInstance(second, failure));
    EXPECT_TRUE(failure.isEmpty());
}
