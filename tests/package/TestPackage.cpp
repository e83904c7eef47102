// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package as cpack makes it from this build: what it holds, what it declares it needs,
// and its files as Debian's own tools judge them.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Returns a default TRun (ExitCode -1, empty output) when the program cannot start or does not end
// within 120 seconds, so the exit-code checks fail instead of hanging.
TRun Command(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// One package for the whole suite: made once, unpacked beside it.
class Package : public testing::Test {
protected:
    // cpack runs once for the whole suite and builds into the temporary folder given by -B.
    // Exactly one .deb must come out, and it is unpacked into "root" inside the same folder.
    static void SetUpTestSuite() {
        Folder = std::make_unique<QTemporaryDir>();
        const TRun made =
            Command(QStringLiteral("cpack"),
                    {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                     QStringLiteral(QUIMBELS_CPACK_CONFIG), QStringLiteral("-B"), Folder->path()});
        ASSERT_EQ(made.ExitCode, 0) << made.Out.toStdString() << made.Err.toStdString();
        const QStringList debs = QDir(Folder->path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
        ASSERT_EQ(debs.size(), 1);
        Deb = QDir(Folder->path()).filePath(debs.first());
        Root = QDir(Folder->path()).filePath(QStringLiteral("root"));
        ASSERT_EQ(Command(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), Deb, Root}).ExitCode, 0);
    }

    // Deleting the QTemporaryDir removes the package and the unpacked tree with it.
    static void TearDownTestSuite() { Folder.reset(); }

    // Reads one control field with dpkg-deb -f. The result is empty when the field is missing.
    static QString Field(const QString& name) {
        return Command(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), Deb, name}).Out.trimmed();
    }

    // Maps a path inside the package to its copy in the unpacked tree.
    static QString Installed(const QString& path) { return QDir(Root).filePath(path); }

    // Static members shared by every test in the suite, set once by SetUpTestSuite.
    static inline std::unique_ptr<QTemporaryDir> Folder;
    static inline QString Deb;
    static inline QString Root;
};

} // namespace

TEST_F(Package, HoldsTheProgramsTheirMenuEntryPicturesManualsAndLicenceAndNothingElse) {
    QStringList files;
    // In dpkg-deb -c's listing, lines starting with '-' are regular files, so folders and links
    // are left out. The last space-separated field is the path, as in "./usr/bin/quimbels", and
    // mid(2) drops the "./".
    for (const QString& line :
         Command(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), Deb}).Out.split('\n'))
        if (line.startsWith(QLatin1Char('-')))
            files << line.section(QLatin1Char(' '), -1).mid(2);
    // Sorted so the comparison does not depend on the order of the archive.
    files.sort();
    EXPECT_EQ(
        files,
        QStringList({"usr/bin/quimbels", "usr/bin/quimbels-admin", "usr/libexec/quimbels/quimbels-menu",
                     "usr/share/applications/fr.vorandel.quimbels.desktop",
                     "usr/share/doc/quimbels/copyright", "usr/share/icons/hicolor/scalable/apps/quimbels.svg",
                     "usr/share/man/man1/quimbels-admin.1.gz", "usr/share/man/man1/quimbels.1.gz",
                     "usr/share/metainfo/fr.vorandel.quimbels.metainfo.xml"}));
    EXPECT_EQ(Field(QStringLiteral("Package")), QStringLiteral("quimbels"));
    EXPECT_EQ(Field(QStringLiteral("Version")), QStringLiteral(QUIMBELS_VERSION));
    EXPECT_EQ(Field(QStringLiteral("Architecture")),
              Command(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).Out.trimmed());
    const TRun version =
        Command(Installed(QStringLiteral("usr/bin/quimbels-admin")), {QStringLiteral("--version")});
    EXPECT_EQ(version.Out, QStringLiteral("quimbels-admin " QUIMBELS_VERSION "\n"));
}

// The libraries the programs link, and what Qt loads at run time without the libraries saying so.
TEST_F(Package, DeclaresEverythingTheProgramsNeedToRun) {
    QSet<QString> needed;
    // Reduces each dependency to its package name: "libc6 (>= 2.34)" becomes "libc6". For an
    // alternative such as "a | b", only "a" is kept.
    for (const QString& dependency : Field(QStringLiteral("Depends")).split(QStringLiteral(", ")))
        needed << dependency.section(QLatin1Char(' '), 0, 0);
    for (const char* package : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6",
                                "libqt6printsupport6", "libsqlite3-0", "libmdb3", "qt6-qpa-plugins",
                                "qt6-translations-l10n", "libqt6svg6", "fonts-liberation2"})
        EXPECT_TRUE(needed.contains(QString::fromLatin1(package))) << package;
}

TEST_F(Package, ItsMenuEntryMetadataAndManualsPassDebiansChecks) {
    const QString entry = Installed(QStringLiteral("usr/share/applications/fr.vorandel.quimbels.desktop"));
    const TRun desktop = Command(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(desktop.ExitCode, 0);
    // The validator must exit 0 and print nothing at all, not even warnings.
    EXPECT_EQ(desktop.Out + desktop.Err, QString());

    const TRun appstream =
        Command(QStringLiteral("appstreamcli"),
                {QStringLiteral("validate"), QStringLiteral("--no-net"),
                 Installed(QStringLiteral("usr/share/metainfo/fr.vorandel.quimbels.metainfo.xml"))});
    EXPECT_EQ(appstream.ExitCode, 0) << appstream.Out.toStdString();

    for (const char* page : {"usr/share/man/man1/quimbels.1.gz", "usr/share/man/man1/quimbels-admin.1.gz"}) {
        const TRun rendered =
            Command(QStringLiteral("sh"),
                    {QStringLiteral("-c"), QStringLiteral("zcat \"$0\" | groff -man -ww -z -Tutf8"),
                     Installed(QString::fromLatin1(page))});
        EXPECT_EQ(rendered.ExitCode, 0) << page;
        EXPECT_EQ(rendered.Err, QString()) << page;
    }
}

// The menu entry runs the launcher, which starts the packaged program in the user's data folder,
// made if need be.
TEST_F(Package, TheMenuEntryStartsTheProgramInTheUsersDataFolder) {
    // Both folders sit in the working directory. HOME is pointed at the "home" folder so the
    // fallback path is known.
    const QString home = QDir::current().filePath(QStringLiteral("home"));
    const QString data = QDir::current().filePath(QStringLiteral("data"));
    // With XDG_DATA_HOME absolute, the data folder goes under it. When it is unset or relative,
    // the folder falls back to HOME/.local/share.
    const struct {
        QString dataHome; // XDG_DATA_HOME, unset when null
        QString expected;
    } cases[] = {
        {data, data + QStringLiteral("/Quimbels")},
        {QString(), home + QStringLiteral("/.local/share/Quimbels")},
        // Relative, so ignored as the XDG rules say.
        {QStringLiteral("relative"), home + QStringLiteral("/.local/share/Quimbels")},
    };
    // Canonical because the /proc exe link points at the resolved file.
    const QString program = QFileInfo(Installed(QStringLiteral("usr/bin/quimbels"))).canonicalFilePath();
    for (const auto& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        // offscreen lets the program start without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Removed first so that a value inherited from the test's own environment cannot leak into
        // the unset case.
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        if (!c.dataHome.isNull())
            environment.insert(QStringLiteral("XDG_DATA_HOME"), c.dataHome);
        QProcess launcher;
        launcher.setProcessEnvironment(environment);
        launcher.start(Installed(QStringLiteral("usr/libexec/quimbels/quimbels-menu")), {});
        ASSERT_TRUE(launcher.waitForStarted());
        // /proc/<pid>/ keeps the same pid when the launcher replaces itself with the program. Its
        // exe and cwd links then show which binary runs and in which folder.
        const QString process = QStringLiteral("/proc/%1/").arg(launcher.processId());
        // The launcher becomes the program; without a database there, the program waits on its message.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QFileInfo(process + QStringLiteral("exe")).symLinkTarget() == program; }, 10000))
            << c.expected.toStdString();
        EXPECT_EQ(QFileInfo(process + QStringLiteral("cwd")).symLinkTarget(), c.expected);
        // The program waits on its message and never exits by itself, so it is killed before the
        // next case.
        launcher.kill();
        launcher.waitForFinished();
    }
}
