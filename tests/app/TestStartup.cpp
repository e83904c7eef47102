// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerFixture.h"
#include "SqlFixture.h"

#include "about/AboutDlg.h"
#include "app/ProgramPicture.h"
#include "app/Quimbels.h"
#include "app/Startup.h"
#include "data/QuimbelDataModule.h"
#include "platform/os/SingleInstanceLock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "reports/ReportClientDlg.h"
#include "statements/ReportBilanDlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Every test starts with the application title set. Answers records each message shown during the
// test and can supply the reply.
class Startup : public testing::Test {
protected:
    void SetUp() override { SetApplicationTitle(QStringLiteral("Vorandel")); }
    TDialogAnswers Answers;
};

} // namespace

// Without a database, CreateQuimbelsObjects returns false after one error message. The message,
// titled with the application title, gives the current folder and the command to create a base
// there. No window is kept, not even among the top-level widgets.
TEST_F(Startup, WithoutADatabaseOneMessageSaysHowToCreateOneAndNoWindowRemains) {
    TQuimbelsObjects objects;
    EXPECT_FALSE(CreateQuimbelsObjects(objects));
    ASSERT_EQ(Answers.Messages().size(), 1);
    EXPECT_EQ(Answers.Messages()[0].Text,
              QStringLiteral(
                  "Le fichier de base de données « Quimbels.mdb » est introuvable dans le dossier « %1 »."
                  "\n\nPour y créer une base vide, lancez dans un terminal :\n"
                  "quimbels-admin create \"%1/Quimbels.mdb\"\n\n"
                  "Pour reprendre une base existante, copiez son fichier Quimbels.mdb dans ce dossier.")
                  .arg(QDir::currentPath()));
    EXPECT_EQ(Answers.Messages()[0].Title, QStringLiteral("Vorandel"));
    EXPECT_EQ(Answers.Messages()[0].Type, TMsgDlgType::Error);
    EXPECT_EQ(objects.FormMainQuimbel, nullptr);
    EXPECT_EQ(objects.FormReportClient, nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFormMainQuimbel*>(widget), nullptr);
}

// A connection file that names a server nobody listens on, or that carries a password, makes
// start-up fail with one message. That message names the database, host and port, or says a
// password is present.
TEST_F(Startup, AServerThatCannotBeUsedIsNamedInOneMessage) {
    const int port = ClosedLoopbackPort();
    struct Case {
        QString conn;
        QString said;
    };
    const Case cases[] = {
        {QStringLiteral("host=127.0.0.1 port=%1 dbname=hotel").arg(port),
         QStringLiteral("Le serveur de base de données « hotel sur 127.0.0.1:%1 » est injoignable.")
             .arg(port)},
        {QStringLiteral("host=127.0.0.1 port=%1 dbname=hotel password=secret").arg(port),
         QStringLiteral("contient un mot de passe")},
    };
    for (const Case& c : cases) {
        // Cleared for each case so every case is checked for exactly one message.
        Answers.Clear();
        QFile conn(QStringLiteral("Quimbels.conn"));
        // Truncate keeps the line of the previous case from staying in the file.
        ASSERT_TRUE(conn.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conn.write(c.conn.toUtf8() + '\n');
        conn.close();
        TQuimbelsObjects objects;
        EXPECT_FALSE(CreateQuimbelsObjects(objects));
        ASSERT_EQ(Answers.Messages().size(), 1);
        EXPECT_TRUE(Answers.Messages()[0].Text.contains(c.said)) << Answers.Messages()[0].Text.toStdString();
        EXPECT_EQ(objects.FormMainQuimbel, nullptr);
    }
}

// The global pointers are set to the objects that TQuimbelsObjects holds, and the client source is
// bound to the module's table. Once the holder goes out of scope, every global checked is null
// again.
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

// With the lock already held, a second process must end normally with code 0 and an empty stderr.
// Because there is no database here, a start that went further would wait on a message and fail
// the 10-second wait.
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

// A directory at the lock file's path makes the lock unusable. TakeSingleInstance then fails with
// a text mentioning the folder, whereas a lock held by another instance fails with an empty text.
// The empty text is what tells "already running" apart from an error.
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
    // Still running after 3 seconds means the program is waiting on its message. The stderr check
    // shows it did not end on an uncaught exception.
    EXPECT_FALSE(program.waitForFinished(3000)) << program.readAllStandardError().toStdString();
    // The message is never answered, so the process has to be killed.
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

// Whatever the session's language, the toolkit's own texts are French, while dates and numbers keep
// the user's regional settings; the windows carry the program's icon, and their titles are theirs
// alone (Qt appends its display name to every title once one is set).
TEST_F(Startup, TheApplicationSpeaksFrenchShowsItsIconAndLeavesTitlesAlone) {
    // The German default is set so the test can check that toolkit texts come out in French while
    // the date and number formats stay German.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The title is cleared first. ApplicationTitle() reading back the title afterwards shows
    // ConfigureApplication sets it, without making it the display name.
    SetApplicationTitle(QString());
    ConfigureApplication(*qApp);

    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("&Nom de fichier :"));
    EXPECT_EQ(QLocale().toString(QDate(2024, 12, 28), QLocale::ShortFormat), QStringLiteral("28.12.24"));
    EXPECT_EQ(QLocale().toString(12.5, 'f', 2), QStringLiteral("12,50"));
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Vorandel"));
    EXPECT_NE(QGuiApplication::applicationDisplayName(), QStringLiteral("Vorandel"));
    // Both requested font families must resolve to one and the same installed family.
    for (const char* family : {"MS Sans Serif", "Arial"})
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(family))).family(), QStringLiteral("Liberation Sans"));

    CreateQuimbelsDatabase();
    TQuimbelsObjects objects;
    ASSERT_TRUE(CreateQuimbelsObjects(objects));
    const QImage icon = ProgramPicture().pixmap(QSize(32, 32)).toImage();
    EXPECT_FALSE(icon.isNull());
    // The icon's centre pixel must be at least partly opaque, so an empty, fully transparent image
    // would not pass.
    EXPECT_GT(qAlpha(icon.pixel(16, 16)), 0);
    for (QWidget* window :
         std::initializer_list<QWidget*>{objects.FormMainQuimbel.get(), objects.FormAboutDlg.get()})
        EXPECT_EQ(window->windowIcon().pixmap(QSize(32, 32)).toImage(), icon)
            << window->objectName().toStdString();
    // Puts the French default locale back for the tests that run after this one.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}
