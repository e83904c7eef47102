// SPDX-License-Identifier: GPL-3.0-or-later
#include "JetFixtures.h"
#include "QuimbelsJetContent.h"
#include "SqlFixture.h"
#include "exchange/AccessFileConversion.h"
#include "exchange/JetDatabase.h"
#include "platform/Error.h"

#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened yields an empty array, so comparing it with the saved bytes fails
// instead of throwing.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lets the real database answer, but fails after the given number of rows of a table.
class TFailingRows : public TJetDatabase {
public:
    // Takes ownership of the wrapped database. The countdown in FRowsLeft is shared by every
    // ReadRows call, so it counts rows across all tables read, not per table.
    TFailingRows(std::unique_ptr<TJetDatabase> database, int rowsBeforeFailure)
        : FDatabase(std::move(database)), FRowsLeft(rowsBeforeFailure) {}
    QStringList TableNames() override { return FDatabase->TableNames(); }
    QList<TJetColumn> Columns(const QString& table) override { return FDatabase->Columns(table); }
    void ReadRows(const QString& table, const std::function<void(const TJetRow&)>& visit) override {
        FDatabase->ReadRows(table, [&](const TJetRow& row) {
            // The post-decrement lets exactly rowsBeforeFailure rows through. With 11 rows left,
            // rows 1 to 11 see 11 down to 1, and row 12 sees 0 and throws before reaching visit.
            if (FRowsLeft-- == 0)
                throw EDatabaseError(QStringLiteral("lecture interrompue"));
            visit(row);
        });
    }

private:
    std::unique_ptr<TJetDatabase> FDatabase;
    // The rows still allowed. It goes below zero only after the throw, which ends the read.
    int FRowsLeft;
};

// Each test starts from a freshly written Access file in the current folder, and FOriginal keeps
// its bytes so the tests can check whether the original was moved or altered.
class AccessConversion : public testing::Test {
protected:
    void SetUp() override {
        // The third count is the number of TPeriod rows: the tests below expect 10 periods read
        // and written.
        WriteJetFile(QStringLiteral("Quimbels.mdb"), QuimbelsJetContent({4, 2, 10, 2}));
        FOriginal = FileBytes(QStringLiteral("Quimbels.mdb"));
    }
    // The check passes only if the original's bytes are unchanged and the folder holds exactly the
    // original plus the listed files. Any stray kept copy or half-written file fails it. The
    // expected list is sorted before it is compared with FolderFiles.
    void ExpectOriginalInPlace(const QStringList& otherFiles = {}) {
        EXPECT_EQ(FileBytes(QStringLiteral("Quimbels.mdb")), FOriginal);
        QStringList files = otherFiles;
        files << QStringLiteral("Quimbels.mdb");
        files.sort();
        EXPECT_EQ(FolderFiles(), files);
    }
    QByteArray FOriginal;
};

} // namespace

// Converting a file onto its own name keeps the Access original beside it as "-access" and leaves
// the new database under the original name.
TEST_F(AccessConversion, UnderItsOwnNameTheOriginalIsKeptBesideAndTheNewFileTakesTheName) {
    const TAccessConversion conversion =
        ConvertAccessDatabase(QStringLiteral("Quimbels.mdb"), QStringLiteral("Quimbels.mdb"));
    // KeptAs is only checked by its ending, since the part before the slash depends on the folder
    // the test runs in.
    EXPECT_TRUE(conversion.KeptAs.endsWith(QStringLiteral("/Quimbels-access.mdb")));
    EXPECT_EQ(FileBytes(QStringLiteral("Quimbels-access.mdb")), FOriginal);
    EXPECT_EQ(FolderFiles(),
              QStringList({QStringLiteral("Quimbels-access.mdb"), QStringLiteral("Quimbels.mdb")}));
    EXPECT_EQ(QuerySql(QStringLiteral("Quimbels.mdb"), QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0],
              10);
    EXPECT_TRUE(conversion.Report.contains(QStringLiteral("TPeriod : 10 lignes lues, 10 écrites.")));

    // A second conversion of the kept file cannot replace the new one; a new Access file under
    // the name takes the next free variant.
    EXPECT_THROW(ConvertAccessDatabase(QStringLiteral("Quimbels-access.mdb"), QStringLiteral("Quimbels.mdb")),
                 EDatabaseError);
    // The converted file is moved aside and the Access file is copied back under the name. The
    // name is then free, but "-access" is still taken, so the next conversion must pick another
    // variant.
    ASSERT_TRUE(QFile::rename(QStringLiteral("Quimbels.mdb"), QStringLiteral("converti.mdb")));
    ASSERT_TRUE(QFile::copy(QStringLiteral("Quimbels-access.mdb"), QStringLiteral("Quimbels.mdb")));
    // With "Quimbels-access.mdb" taken, the kept copy goes to "-access-2", and its bytes must
    // still be the original's.
    EXPECT_TRUE(ConvertAccessDatabase(QStringLiteral("Quimbels.mdb"), QStringLiteral("Quimbels.mdb"))
                    .KeptAs.endsWith(QStringLiteral("/Quimbels-access-2.mdb")));
    EXPECT_EQ(FileBytes(QStringLiteral("Quimbels-access-2.mdb")), FOriginal);
}

// Each case replaces one step of the system steps with a failing one. After every throw, the
// original must still sit under its name with nothing else left in the folder.
TEST_F(AccessConversion, AFailureAtAnyStepLeavesTheOriginalUnderItsNameUntouched) {
    struct TCase {
        const char* Step;
        std::function<void(TConversionSteps&)> Break;
    };
    const QList<TCase> cases = {
        {"opening",
         [](TConversionSteps& steps) {
             // The open fails before anything is read or written.
             steps.Open = [](const QString&) -> std::unique_ptr<TJetDatabase> {
                 throw EDatabaseError(QStringLiteral("ouverture impossible"));
             };
         }},
        {"reading the periods",
         [](TConversionSteps& steps) {
             steps.Open = [](const QString& path) -> std::unique_ptr<TJetDatabase> {
                 // The fixture has 4 clients and 2 rooms, so 4 + 2 + 5 = 11 rows pass: all
                 // clients, all rooms and 5 periods. The 12th row read, the sixth period, throws.
                 return std::make_unique<TFailingRows>(OpenJetDatabase(path), 4 + 2 + 5);
             };
         }},
        {"keeping the original",
         [](TConversionSteps& steps) {
             // Link reports failure through an errno value; EACCES stands for a refusal to create
             // the link for the kept original.
             steps.Link = [](const QByteArray&, const QByteArray&) { return EACCES; };
         }},
        {"naming the new file",
         [](TConversionSteps& steps) {
             // Rename fails with EXDEV, as when source and target lie on different file systems,
             // so the new file never takes the name.
             steps.Rename = [](const QByteArray&, const QByteArray&) { return EXDEV; };
         }},
    };
    for (const TCase& c : cases) {
        // Every case starts from the system steps, so only the one step named in the case is
        // broken.
        TConversionSteps steps = SystemConversionSteps();
        c.Break(steps);
        EXPECT_THROW(
            ConvertAccessDatabase(QStringLiteral("Quimbels.mdb"), QStringLiteral("Quimbels.mdb"), steps),
            EQuimbelsError)
            << c.Step;
        // Checked inside the loop, so each case also proves the next one starts from the untouched
        // original.
        ExpectOriginalInPlace();
    }
    // A name already taken is passed over, and stays as it was when a later step fails.
    QFile taken(QStringLiteral("Quimbels-access.mdb"));
    // Taking "Quimbels-access.mdb" beforehand forces the conversion past that name. The failing
    // rename then shows that the taken file is neither replaced nor removed.
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("autre chose");
    taken.close();
    TConversionSteps steps = SystemConversionSteps();
    // EIO from Rename must surface as EPlatformError.
    steps.Rename = [](const QByteArray&, const QByteArray&) { return EIO; };
    EXPECT_THROW(ConvertAccessDatabase(QStringLiteral("Quimbels.mdb"), QStringLiteral("Quimbels.mdb"), steps),
                 EPlatformError);
    ExpectOriginalInPlace({QStringLiteral("Quimbels-access.mdb")});
    EXPECT_EQ(FileBytes(QStringLiteral("Quimbels-access.mdb")), QByteArray("autre chose"));
}

// When Link fails with EPERM, the conversion still keeps the original under "-access" by copying
// it whole, and the folder ends up just as in the hard-link case.
TEST_F(AccessConversion, WithoutHardLinksTheOriginalIsKeptAsAWholeCopy) {
    TConversionSteps steps = SystemConversionSteps();
    steps.Link = [](const QByteArray&, const QByteArray&) { return EPERM; };
    const TAccessConversion conversion =
        ConvertAccessDatabase(QStringLiteral("Quimbels.mdb"), QStringLiteral("Quimbels.mdb"), steps);
    EXPECT_TRUE(conversion.KeptAs.endsWith(QStringLiteral("/Quimbels-access.mdb")));
    EXPECT_EQ(FileBytes(QStringLiteral("Quimbels-access.mdb")), FOriginal);
    EXPECT_EQ(FolderFiles(),
              QStringList({QStringLiteral("Quimbels-access.mdb"), QStringLiteral("Quimbels.mdb")}));
    EXPECT_EQ(QuerySql(QStringLiteral("Quimbels.mdb"), QStringLiteral("SELECT count(*) FROM TPeriod"))[0][0],
              10);
}

// With a different target, KeptAs stays empty: the Access file keeps its name and bytes, and only
// the target is added.
TEST_F(AccessConversion, IntoAnotherFileTheAccessFileIsOnlyRead) {
    const TAccessConversion conversion =
        ConvertAccessDatabase(QStringLiteral("Quimbels.mdb"), QStringLiteral("neuf.mdb"));
    EXPECT_TRUE(conversion.KeptAs.isEmpty());
    ExpectOriginalInPlace({QStringLiteral("neuf.mdb")});
}
