// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineFixture.h"
#include "SqlFixture.h"

#include "about/AboutDlg.h"
#include "data/QuimbelDataModule.h"
#include "platform/db/PgConnection.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The about dialog over the data module of a small database, on 3 February 2011 at 09:05:07.
class Archiving : public testing::Test {
protected:
    // The clock is fixed so that the proposed archive name is known in advance; the current folder
    // is the test's own temporary one, and it holds the database the module opens.
    void SetUp() override {
        Clock::SetFixed(QDateTime(QDate(2011, 2, 3), QTime(9, 5, 7)));
        DatabaseFolder = QDir::currentPath();
        CreateQuimbelsDatabase();
        // TARIF is stored in ten-thousandths of a euro, so 500000 is 50 euros.
        ExecSql(
            QStringLiteral("Quimbels.mdb"),
            QStringLiteral(
                "INSERT INTO TClient (NOM) VALUES ('Dupont'), ('Martin');"
                "INSERT INTO TRoom VALUES ('12', NULL);"
                "INSERT INTO TPeriod VALUES (0, 'Dupont', '12', '2011-01-10', '2011-01-12', 0, 500000, NULL);"
                "INSERT INTO TPeriod VALUES (1, 'Martin', '12', '2011-01-20', '2011-01-22', 0, 0, NULL);"));
        // The global DataModuleQuimbel points at the module for as long as the module lives, and
        // the dialog is made only after both exist.
        Module = std::make_unique<TDataModuleQuimbel>();
        DataModuleQuimbel = Module.get();
        Dialog = std::make_unique<TFormAboutDlg>();
    }

    void TearDown() override {
        // Teardown runs in reverse order: the dialog goes first, and the global is cleared before
        // the module is destroyed, so it never points at a freed module.
        Dialog.reset();
        DataModuleQuimbel = nullptr;
        Module.reset();
    }

    // Archives, answering the save dialog with `answer`.
    void Archive(const QString& answer) {
        // An empty answer is how a test cancels the save dialog.
        Answers.OnSaveFile = [answer](const TShownSaveDialog&) { return answer; };
        Dialog->SpeedButtonArchiver->click();
    }

    QString DatabaseFolder;
    TDialogAnswers Answers;
    std::unique_ptr<TDataModuleQuimbel> Module;
    std::unique_ptr<TFormAboutDlg> Dialog;
};

} // namespace

TEST_F(Archiving, ProposesTheDateAndTimeBesideTheDatabaseTheProgramOpened) {
    // The program was started elsewhere than where it now stands: the archive copies the file it opened.
    QDir().mkdir(QStringLiteral("elsewhere"));
    QDir::setCurrent(QStringLiteral("elsewhere"));
    // The proposed name is the fixed moment written as two-digit year, month and day, an
    // underscore, then hour, minute and second; answered without an extension, it is saved with
    // the default suffix mdb.
    Archive(DatabaseFolder + QStringLiteral("/110203_090507"));

    ASSERT_EQ(Answers.SaveDialogs().size(), 1);
    const TShownSaveDialog& shown = Answers.SaveDialogs()[0];
    EXPECT_EQ(shown.Title, QStringLiteral("Archivage des Donnees"));
    EXPECT_EQ(shown.Folder, DatabaseFolder);
    EXPECT_EQ(shown.ProposedName, QStringLiteral("110203_090507"));
    EXPECT_EQ(shown.Filter, QStringLiteral("Archives Quimbels (*.mdb)"));
    EXPECT_EQ(shown.DefaultSuffix, QStringLiteral("mdb"));
    EXPECT_TRUE(Answers.Messages().isEmpty());
    EXPECT_EQ(QuerySql(DatabaseFolder + QStringLiteral("/110203_090507.mdb"),
                       QStringLiteral("SELECT count(*) FROM TPeriod")),
              QList<QVariantList>({{2}}));
}

TEST_F(Archiving, CancellingCopiesNothingAndSaysNothing) {
    const QStringList before = FolderFiles(DatabaseFolder);
    Archive(QString());
    EXPECT_EQ(Answers.SaveDialogs().size(), 1);
    EXPECT_TRUE(Answers.Messages().isEmpty());
    EXPECT_EQ(FolderFiles(DatabaseFolder), before);
    // KeepConnection still true shows that the module's connection is left as it was.
    EXPECT_TRUE(Module->ADOConnection.KeepConnection());
}

TEST_F(Archiving, TheCopyShowsItsProgressAndStoppingItLeavesNothingAndSaysNothing) {
    QList<TShownProgress> steps;
    // Returning false from the progress callback stops the copy; the single step recorded has Done
    // equal to Total, and no partial archive is left behind.
    Answers.OnProgress = [&steps](const TShownProgress& step) {
        steps << step;
        return false;
    };
    Archive(QDir::current().absoluteFilePath(QStringLiteral("archive.mdb")));
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps[0].Title, QStringLiteral("Archivage des Donnees"));
    EXPECT_EQ(steps[0].Done, steps[0].Total);
    EXPECT_GT(steps[0].Total, 0);
    EXPECT_TRUE(Answers.Messages().isEmpty()) << Answers.Messages().value(0).Text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("archive.mdb")));

    // Let run to its end, the same copy is made.
    Answers.OnProgress = {};
    Archive(QDir::current().absoluteFilePath(QStringLiteral("archive.mdb")));
    EXPECT_TRUE(Answers.Messages().isEmpty());
    EXPECT_EQ(QuerySql(QStringLiteral("archive.mdb"), QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0],
              QVariant(qint64(2)));
}

TEST_F(Archiving, AnExistingFileIsAskedAboutThenNeverReplacedAndTheFailureIsShown) {
    QFile existing(QStringLiteral("110203_090507.mdb"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("archive de la veille");
    existing.close();
    const QStringList before = FolderFiles(DatabaseFolder);

    // Chosen without its extension, the name is still that of the existing archive.
    Answers.OnMessage = [](const TShownMessage& message) {
        // Yes to the replace question, OK to anything else: even told to replace, the archive does
        // not overwrite the existing file, and the failure message comes second of two.
        return message.Buttons == (mbYes | mbNo) ? mrYes : mrOk;
    };
    Archive(QDir::current().absoluteFilePath(QStringLiteral("110203_090507")));

    ASSERT_EQ(Answers.Messages().size(), 2);
    const TShownMessage& question = Answers.Messages()[0];
    EXPECT_EQ(question.Text,
              QStringLiteral("Le fichier « 110203_090507.mdb » existe déjà.\nVoulez-vous le remplacer ?"));
    EXPECT_EQ(question.Title, QStringLiteral("Archivage des Donnees"));
    EXPECT_EQ(question.Buttons, mbYes | mbNo);
    const TShownMessage& failure = Answers.Messages()[1];
    EXPECT_EQ(failure.Text, QStringLiteral("L'archivage a échoué."));
    EXPECT_EQ(failure.Title, QStringLiteral("Erreur"));
    EXPECT_EQ(failure.Type, TMsgDlgType::Error);
    EXPECT_EQ(failure.Buttons, static_cast<int>(mbOK));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("archive de la veille"));
    // The listing is unchanged, so no temporary or partial file is left either.
    EXPECT_EQ(FolderFiles(DatabaseFolder), before);
    EXPECT_TRUE(Module->ADOConnection.KeepConnection());
}

TEST_F(Archiving, RefusingToReplaceOrAMissingFolderBringsTheDialogBackForAnotherName) {
    QFile(QStringLiteral("110203_090507.mdb")).open(QIODevice::WriteOnly);
    const QString missing = QDir::current().absoluteFilePath(QStringLiteral("absent/archive"));
    // The three answers, in order: the existing archive's name, refused by the mrNo answer; a path
    // in a folder that does not exist; then a free name, which succeeds.
    const QStringList answers{QStringLiteral("110203_090507"), missing, QStringLiteral("archive")};
    int asked = 0;
    Answers.OnSaveFile = [&answers, &asked](const TShownSaveDialog&) {
        // asked counts the dialogs shown, so each call takes the next answer.
        return QDir::current().absoluteFilePath(answers.value(asked++));
    };
    Answers.OnMessage = [](const TShownMessage&) { return static_cast<int>(mrNo); };
    Dialog->SpeedButtonArchiver->click();

    ASSERT_EQ(Answers.SaveDialogs().size(), 3);
    // Each time it comes back where the refused name was, with that name.
    EXPECT_EQ(Answers.SaveDialogs()[1].Folder, DatabaseFolder);
    EXPECT_EQ(Answers.SaveDialogs()[1].ProposedName, QStringLiteral("110203_090507.mdb"));
    EXPECT_EQ(Answers.SaveDialogs()[2].ProposedName, QStringLiteral("archive.mdb"));
    // The first message is the replace question, the second the notice about the missing folder.
    ASSERT_EQ(Answers.Messages().size(), 2);
    EXPECT_EQ(Answers.Messages()[1].Text,
              QStringLiteral("Le dossier « %1 » n'existe pas.\nVérifiez le chemin et réessayez.")
                  .arg(QFileInfo(missing).absolutePath()));
    EXPECT_EQ(Answers.Messages()[1].Title, QStringLiteral("Archivage des Donnees"));
    EXPECT_EQ(Answers.Messages()[1].Buttons, static_cast<int>(mbOK));
    // The missing folder is not created for the archive.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("absent")));
    EXPECT_EQ(QuerySql(QStringLiteral("archive.mdb"), QStringLiteral("SELECT count(*) FROM TPeriod")),
              QList<QVariantList>({{2}}));
}

TEST_F(Archiving, AnArchiveMadeRightAfterAnEditHoldsItAndOpensInBothProgramsAndTheShell) {
    // A posted edit and an appended client are made right before archiving, so the copy must
    // include changes the module has only just written.
    TDataSet& periods = Module->ADOTablePeriod;
    periods.First();
    periods.Edit();
    periods.FieldByName(QStringLiteral("NOTE"))->SetAsString(QStringLiteral("Arrivée tardive"));
    periods.Post();
    Module->ADOTableClient.AppendRecord({QStringLiteral("Bernard")});

    Archive(QDir::current().absoluteFilePath(QStringLiteral("archive.mdb")));
    EXPECT_TRUE(Answers.Messages().isEmpty());
    EXPECT_TRUE(Module->ADOConnection.KeepConnection());

    // The stock sqlite3 shell reads the archive, so it is a plain SQLite file.
    EXPECT_EQ(Shell(QStringLiteral("archive.mdb"), QStringLiteral("SELECT count(*) FROM TPeriod")),
              QStringLiteral("2"));
    EXPECT_EQ(
        Shell(QStringLiteral("archive.mdb"), QStringLiteral("SELECT NOTE FROM TPeriod WHERE IDPERIODE = 0")),
        QStringLiteral("Arrivée tardive"));
    EXPECT_EQ(Shell(QStringLiteral("archive.mdb"), QStringLiteral("SELECT group_concat(NOM) FROM TClient")),
              QStringLiteral("Dupont,Martin,Bernard"));

    // The program itself opens the archive as its database.
    Dialog.reset();
    // The dialog and module go first, as in TearDown, so the restored module is the only one open;
    // a module made in a folder opens the Quimbels.mdb there.
    DataModuleQuimbel = nullptr;
    Module.reset();
    QDir().mkdir(QStringLiteral("restored"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("archive.mdb"), QStringLiteral("restored/Quimbels.mdb")));
    QDir::setCurrent(QStringLiteral("restored"));
    TDataModuleQuimbel restored;
    // Two periods, and three clients: the two inserted in SetUp plus the one appended before
    // archiving.
    EXPECT_EQ(restored.ADOTablePeriod.RecordCount(), 2);
    EXPECT_EQ(restored.ADOTableClient.RecordCount(), 3);
}

TEST_F(Archiving, TheDialogSaysWhichDatabaseIsInUse) {
    // The tooltip names the engine and the absolute path of the file in use.
    Dialog->FormShow();
    EXPECT_EQ(Dialog->LabelBaseDeDonnees->toolTip(),
              QStringLiteral("Base de données : fichier ") +
                  QDir(DatabaseFolder).filePath(QStringLiteral("Quimbels.mdb")));
}

namespace {

// The about dialog over a data module on a server.
class ServerArchiving : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // EngineTest::SetUp may have skipped or failed the test for want of a server; nothing is
        // made then, and TearDown's resets of empty pointers do nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::SetFixed(QDateTime(QDate(2011, 2, 3), QTime(9, 5, 7)));
        // Statements are written as for the file; on the server TARIF takes euros, so the 50 here
        // is archived as 500000 ten-thousandths, and DATEFIN keeps a time of day.
        Db->Exec(QStringLiteral("INSERT INTO TClient (NOM) VALUES ('Dupont'), ('Martin');"
                                "INSERT INTO TRoom VALUES ('12', NULL);"
                                "INSERT INTO TPeriod VALUES (0, 'Dupont', '12', '2011-01-10', '2011-01-12', "
                                "0, 50, 'Vue sur mer');"
                                "INSERT INTO TPeriod VALUES (1, 'Martin', '12', '2011-01-20', '2011-01-22 "
                                "18:30:00', 0, 0, NULL);"));
        Module = std::make_unique<TDataModuleQuimbel>();
        DataModuleQuimbel = Module.get();
        Dialog = std::make_unique<TFormAboutDlg>();
    }

    void TearDown() override {
        Dialog.reset();
        DataModuleQuimbel = nullptr;
        Module.reset();
    }

    TDialogAnswers Answers;
    std::unique_ptr<TDataModuleQuimbel> Module;
    std::unique_ptr<TFormAboutDlg> Dialog;
};

// Only the server instance is made, since the file case is covered by the suite above.
INSTANTIATE_TEST_SUITE_P(Server, ServerArchiving, testing::Values(TEngineKind::Server), EngineName);

} // namespace

TEST_P(ServerArchiving, TheServerIsArchivedAsOfOneMomentIntoAFileTheProgramOpens) {
    Dialog->FormShow();
    // The tooltip names the server database by the dbname read from the connection text; what
    // follows "sur" depends on the host and is not compared.
    EXPECT_TRUE(Dialog->LabelBaseDeDonnees->toolTip().startsWith(
        QStringLiteral("Base de données : serveur PostgreSQL « %1 sur ")
            .arg(TPgConnection::ConnectionTextParameter(Db->ServerConnectionText(), "dbname"))))
        << Dialog->LabelBaseDeDonnees->toolTip().toStdString();
    QString proposed;
    Answers.OnSaveFile = [&proposed](const TShownSaveDialog& shown) {
        // The proposal is recorded as folder plus name; with the database on a server, the folder
        // proposed is the current one.
        proposed = QDir(shown.Folder).filePath(shown.ProposedName);
        return QDir::current().absoluteFilePath(QStringLiteral("110203_090507.mdb"));
    };
    Dialog->SpeedButtonArchiver->click();
    EXPECT_TRUE(Answers.Messages().isEmpty()) << Answers.Messages().value(0).Text.toStdString();
    EXPECT_EQ(proposed, QDir::current().absoluteFilePath(QStringLiteral("110203_090507")));
    // Rows come out in insertion order; the shell prints the null NOTE as an empty last cell, and
    // DATEFIN keeps its time of day in the text.
    EXPECT_EQ(Shell(QStringLiteral("110203_090507.mdb"),
                    QStringLiteral("SELECT IDPERIODE, DATEFIN, TARIF, NOTE FROM TPeriod ORDER BY rowid")),
              QStringLiteral("0|2011-01-12|500000|Vue sur mer\n1|2011-01-22 18:30:00|0|"));

    // The program itself opens the archive as its database, in a folder without Quimbels.conn.
    Dialog.reset();
    DataModuleQuimbel = nullptr;
    Module.reset();
    QDir().mkdir(QStringLiteral("restored"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("110203_090507.mdb"), QStringLiteral("restored/Quimbels.mdb")));
    QDir::setCurrent(QStringLiteral("restored"));
    TDataModuleQuimbel restored;
    // The copied folder has no Quimbels.conn, so the module opens the file and reports that it is
    // not on the server.
    EXPECT_FALSE(restored.OnServer());
    EXPECT_EQ(restored.ADOTablePeriod.RecordCount(), 2);
    EXPECT_EQ(restored.ADOTableClient.RecordCount(), 2);
}
