// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandOutput.h"
#include "QuimbelsJetContent.h"
#include "SqlFixture.h"
#include "tools/AdminCommand.h"

#include <gtest/gtest.h>

namespace {

// Runs the admin command with these arguments and captures its output streams and exit code.
TCommandOutput Admin(const QStringList& arguments) {
    return Capture([&](QTextStream& out, QTextStream& err) { return RunAdminCommand(arguments, out, err); });
}

} // namespace

TEST(ImportCommand, ConvertsIntoQuimbelsMdbAndPrintsWhatItReadAndWrote) {
    // The import report must repeat the row counts written into the source file: 5 client, 3 room
    // and 10 period rows read and written. A second import of the same file is refused because
    // Quimbels.mdb now exists, and it prints nothing on standard output.
    WriteJetFile(QStringLiteral("Ancien.mdb"), QuimbelsJetContent({5, 3, 10, 4}));
    const TCommandOutput first = Admin({QStringLiteral("import"), QStringLiteral("Ancien.mdb")});
    EXPECT_EQ(first.ExitCode, AdminDone) << first.Err.toStdString();
    EXPECT_TRUE(
        first.Out.startsWith(QStringLiteral("Lecture de « Ancien.mdb » et écriture de « Quimbels.mdb » :\n"
                                            "  TClient : 5 lignes lues, 5 écrites.\n"
                                            "  TRoom : 3 lignes lues, 3 écrites.\n"
                                            "  TPeriod : 10 lignes lues, 10 écrites.\n")))
        << first.Out.toStdString();
    EXPECT_EQ(QuerySql(QStringLiteral("Quimbels.mdb"), QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0],
              10);

    const TCommandOutput second = Admin({QStringLiteral("import"), QStringLiteral("Ancien.mdb")});
    EXPECT_EQ(second.ExitCode, AdminFailed);
    EXPECT_EQ(second.Out, QString());
    EXPECT_TRUE(
        second.Err.contains(QStringLiteral("« Quimbels.mdb » existe déjà : il n'a pas été remplacé.")));
}

TEST(ImportCommand, UnderItsOwnNameSaysWhereTheOriginalIsKept) {
    // When the Access file is itself named Quimbels.mdb, the converted database takes that name
    // and the original is kept as Quimbels-access.mdb, so exactly these two files remain.
    WriteJetFile(QStringLiteral("Quimbels.mdb"), QuimbelsJetContent({2, 1, 3, 4}));
    const TCommandOutput output = Admin({QStringLiteral("import"), QStringLiteral("Quimbels.mdb")});
    EXPECT_EQ(output.ExitCode, AdminDone) << output.Err.toStdString();
    EXPECT_TRUE(output.Out.endsWith(
        QStringLiteral("Le fichier Access d'origine est conservé sous le nom « Quimbels-access.mdb ».\n")));
    EXPECT_EQ(FolderFiles(),
              QStringList({QStringLiteral("Quimbels-access.mdb"), QStringLiteral("Quimbels.mdb")}));
}

TEST(ImportCommand, WrongUsageOrAMissingFileDoesNothing) {
    const struct {
        QStringList Arguments;
        int ExitCode;
        QString Reason;
    } cases[] = {
        {{QStringLiteral("import")},
         AdminUsageError,
         QStringLiteral("La commande import attend le fichier Access")},
        {{QStringLiteral("import"), QStringLiteral("a.mdb"), QStringLiteral("b.mdb"),
          QStringLiteral("c.mdb")},
         AdminUsageError,
         QStringLiteral("La commande import attend le fichier Access")},
        {{QStringLiteral("import"), QStringLiteral("--vite"), QStringLiteral("a.mdb")},
         AdminUsageError,
         QStringLiteral("Option inconnue : --vite")},
        {{QStringLiteral("import"), QStringLiteral("absent.mdb")},
         AdminFailed,
         QStringLiteral("Le fichier « absent.mdb » est introuvable.")},
    };
    // Each case must give its exit code and an error starting with its reason. The folder is then
    // checked to be empty, so neither a usage error nor a missing source creates any file.
    for (const auto& c : cases) {
        const TCommandOutput output = Admin(c.Arguments);
        EXPECT_EQ(output.ExitCode, c.ExitCode) << c.Arguments.join(' ').toStdString();
        EXPECT_TRUE(output.Err.startsWith(c.Reason)) << output.Err.toStdString();
    }
    EXPECT_EQ(FolderFiles(), QStringList());
}
