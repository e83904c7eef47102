// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Error.h"
#include "platform/os/SingleInstanceLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every test but the /tmp fallback one locks under this name, so each test must drop its locks
// before it ends or the next test's first Acquire would fail.
const QString LockName = QStringLiteral("Quimbels");

QString RuntimeLockPath() {
    // The expected lock path is the runtime folder joined with the name plus ".lock". The tests
    // that compare against it expect XDG_RUNTIME_DIR to name a usable folder.
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("Quimbels.lock"));
}

// A name of its own for each run, since the fallback file lives in the shared /tmp.
QString FallbackName() {
    // For a process with pid 4321 this gives "QuimbelsTest4321".
    return QStringLiteral("QuimbelsTest%1").arg(QCoreApplication::applicationPid());
}

QString FallbackPath() {
    // The test expects the fallback path to carry the real uid after the name, for example
    // "/tmp/QuimbelsTest4321-1000.lock" for uid 1000.
    return QStringLiteral("/tmp/%1-%2.lock").arg(FallbackName()).arg(::getuid());
}

// Takes the lock in a child process, reports through the pipe whether it got it, then waits to be
// killed without ever releasing it.
[[noreturn]] void HoldLockUntilKilled(int reportFd) {
    TSingleInstanceLock lock(LockName);
    // The outcome goes back as one byte, 'y' or 'n', so the parent can check it with its own
    // assertions. Assertions made in the forked child would not reach the parent's test results.
    const char held = lock.Acquire() ? 'y' : 'n';
    // _exit leaves without running the exit handlers of the process image it copied from the
    // parent.
    if (::write(reportFd, &held, 1) != 1)
        ::_exit(1);
    // pause only returns after a caught signal, so the loop keeps the child blocked until SIGKILL
    // ends it. The lock's destructor therefore never runs, and only the death of the process can
    // free the file.
    for (;;)
        ::pause();
}

// A holder may call Acquire again and keep getting true, a second object with the same name gets
// false, and another name is independent. Destroying the holder frees the lock for the next
// object.
TEST(SingleInstanceLockTest, ASecondLockFailsWhileTheFirstIsHeld) {
    auto first = std::make_unique<TSingleInstanceLock>(LockName);
    TSingleInstanceLock second(LockName);
    EXPECT_EQ(first->FilePath(), RuntimeLockPath());

    EXPECT_TRUE(first->Acquire());
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(first->Acquire());
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(TSingleInstanceLock(QStringLiteral("AutreProgramme")).Acquire());

    // Destroying the object has to release the lock, since no explicit release call is made before
    // second.Acquire.
    first.reset();
    EXPECT_TRUE(second.Acquire());
    EXPECT_FALSE(TSingleInstanceLock(LockName).Acquire());
}

TEST(SingleInstanceLockTest, TheLockFileIsPrivateToTheUser) {
    // A umask of 0 hides nothing, so the 0600 checked below must come from the lock's own creation
    // mode. The old mask is restored before any ASSERT can return early.
    const mode_t previousMask = ::umask(0);
    TSingleInstanceLock lock(LockName);
    const bool acquired = lock.Acquire();
    ::umask(previousMask);

    ASSERT_TRUE(acquired);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(RuntimeLockPath()).constData(), &status), 0);
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(status.st_uid, ::geteuid());
}

TEST(SingleInstanceLockTest, AnotherProcessHoldsTheLockUntilItDies) {
    int report[2];
    // The pipe lets the parent wait until the child has tried to take the lock, so the parent's
    // own attempt comes strictly after it.
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::close(report[0]);
        HoldLockUntilKilled(report[1]);
    }
    ::close(report[1]);
    char held = 0;
    const ssize_t count = ::read(report[0], &held, 1);
    ::close(report[0]);

    TSingleInstanceLock lock(LockName);
    // The results are stored and the child is killed before any ASSERT, because an ASSERT failing
    // early would leave the child paused forever.
    const bool acquiredWhileChildLives = lock.Acquire();
    ::kill(child, SIGKILL);
    int status = 0;
    // waitpid reaps the child. Once it has returned, the dead process can no longer hold the lock.
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    ASSERT_EQ(count, 1);
    EXPECT_EQ(held, 'y');
    EXPECT_FALSE(acquiredWhileChildLives);
    // WIFSIGNALED tells the kill apart from the child's _exit(1) path.
    EXPECT_TRUE(WIFSIGNALED(status));
    // The same object that was refused earlier now succeeds, so a failed Acquire does not spoil
    // later attempts.
    EXPECT_TRUE(lock.Acquire());
}

TEST(SingleInstanceLockTest, AProgramStartedWhileHoldingTheLockDoesNotInheritIt) {
    auto lock = std::make_unique<TSingleInstanceLock>(LockName);
    ASSERT_TRUE(lock->Acquire());
    QProcess program;
    // sleep starts while the lock is held and is still running when the lock is released, so it
    // would keep the lock if it had inherited the descriptor.
    program.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(program.waitForStarted());

    lock.reset();
    const bool acquired = TSingleInstanceLock(LockName).Acquire();
    program.kill();
    program.waitForFinished();
    EXPECT_TRUE(acquired);
}

TEST(SingleInstanceLockTest, FallsBackToTmpWithoutAUsableRuntimeFolder) {
    QFile plainFile(QDir::current().filePath(QStringLiteral("fichier")));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    // The cases are: unset, empty, relative, a missing folder and a regular file. Each must lead
    // to the /tmp path.
    const std::optional<QByteArray> cases[] = {
        std::nullopt,
        QByteArray(""),
        QByteArray("runtime"),
        QDir::current().filePath(QStringLiteral("absent")).toUtf8(),
        plainFile.fileName().toUtf8(),
    };
    for (const auto& runtime : cases) {
        // value_or labels the unset case, since a nullopt has no text to trace.
        SCOPED_TRACE(runtime.value_or("(unset)").toStdString());
        if (runtime)
            qputenv("XDG_RUNTIME_DIR", *runtime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        // LockFilePath is expected to read XDG_RUNTIME_DIR on each call, because the variable
        // changes between iterations.
        EXPECT_EQ(TSingleInstanceLock::LockFilePath(FallbackName()), FallbackPath());
    }

    {
        // After the loop XDG_RUNTIME_DIR still names the regular file, so this lock goes to /tmp.
        // The inner block destroys it before the file is removed.
        TSingleInstanceLock lock(FallbackName());
        EXPECT_TRUE(lock.Acquire());
        EXPECT_FALSE(TSingleInstanceLock(FallbackName()).Acquire());
    }
    // remove returns true only if the file existed, which shows Acquire created it at
    // FallbackPath.
    EXPECT_TRUE(QFile::remove(FallbackPath()));
}

TEST(SingleInstanceLockTest, ASymbolicLinkInPlaceOfTheLockFileIsRefused) {
    const QString target = QDir::current().filePath(QStringLiteral("cible"));
    // The link points to a file that does not exist yet, so following the link would create it.
    ASSERT_TRUE(QFile::link(target, RuntimeLockPath()));
    TSingleInstanceLock lock(LockName);

    EXPECT_THROW(lock.Acquire(), EPlatformError);
    // Nothing appeared at the target, so the refusal came before anything was created through the
    // link.
    EXPECT_FALSE(QFile::exists(target));
}

TEST(SingleInstanceLockTest, ALockFileOfAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    QFile planted(RuntimeLockPath());
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    // The file is readable and writable by everyone, so the only reason left to refuse it is its
    // owner.
    planted.setPermissions(QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadOwner |
                           QFileDevice::WriteOwner);
    ASSERT_EQ(::fchown(planted.handle(), 65534, 65534), 0);
    TSingleInstanceLock lock(LockName);

    // A try/catch is used instead of EXPECT_THROW so the message text can be checked.
    try {
        lock.Acquire();
        ADD_FAILURE() << "the lock was taken on a file of another user";
    } catch (const EPlatformError& error) {
        EXPECT_EQ(error.Text(),
                  QStringLiteral("Le fichier de verrou « %1 » appartient à un autre utilisateur.")
                      .arg(RuntimeLockPath()));
    }
}

} // namespace
