/*
 * Checks the single-instance guard, InstanceGuard, which uses a lock file and a local socket in a
 * given directory. Tests with two guards in one process check that the second reports
 * ifOtherRunning, that the first emits activationRequested, and that the lock frees once the first
 * is destroyed. Other tests start the built program as a child process, with an environment that
 * sends its lock and socket into a temporary directory and keeps it away from a display and real
 * ports. A killed child's leftover lock and socket are taken over by the next guard, and a held
 * lock with nobody listening still ends a second guard quickly. BringToFront is checked to restore
 * a minimised window and to keep a maximised one.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include "app/shell/multinst.h"

namespace {

// The program is expected in the same directory as the test binary.
QString programPath() { return QCoreApplication::applicationDirPath() + "/vkm30"; }

// The offscreen platform lets the child run without a display; XDG_RUNTIME_DIR pointing at dir is
// what puts the child's socket where RealProgramStartedTwice waits for it.
QProcessEnvironment programEnvironment(const QTemporaryDir& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("VKM30_SETTINGS", dir.filePath("settings.ini"));
    env.insert("VKM30_COM1", dir.filePath("no-such-port"));  // never a real port from a test
    return env;
}

// Polls every 20 ms and gives false once more than ms milliseconds have passed without the file
// appearing.
bool waitForFile(const QString& path, int ms) {
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(path)) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(20);
    }
    return true;
}

}  // namespace

TEST(SingleInstance, SecondGuardTellsTheFirstAndIsToldToEnd) {
    QTemporaryDir dir;
    app::InstanceGuard first(dir.path());
    EXPECT_EQ(first.flags(), 0);
    QSignalSpy raised(&first, &app::InstanceGuard::activationRequested);
    {
        // The second guard finds the first one's lock, reports ifOtherRunning and messages the
        // first one.
        app::InstanceGuard second(dir.path());
        EXPECT_EQ(second.flags(), app::ifOtherRunning);
    }
    // The signal may already have arrived while the second guard existed; otherwise wait up to 3 s
    // for the event loop to deliver it.
    EXPECT_TRUE(raised.count() > 0 || raised.wait(3000));
}

TEST(SingleInstance, BringToFrontRestoresAMinimisedWindow) {
    QWidget w;
    w.showMinimized();
    app::BringToFront(&w);
    // Restoring clears the minimised state and shows the window.
    EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(w.isVisible());
    w.showMaximized();
    app::BringToFront(&w);
    // A maximised window stays maximised.
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
}

TEST(SingleInstance, LockIsFreeAgainOnceTheFirstHasEnded) {
    QTemporaryDir dir;
    { app::InstanceGuard first(dir.path()); }
    app::InstanceGuard again(dir.path());
    EXPECT_EQ(again.flags(), 0);
}

TEST(SingleInstance, SecondProgramEndsAndTheRunningCopyIsTold) {
    QTemporaryDir dir;
    // The XDG base directory rules expect the runtime directory to have mode 0700, and the child
    // gets this directory as XDG_RUNTIME_DIR.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFileInfo::exists(programPath())) << programPath().toStdString();

    // A copy running in this process receives the second program's message.
    app::InstanceGuard running(dir.path());
    QSignalSpy raised(&running, &app::InstanceGuard::activationRequested);
    QProcess second;
    second.setProcessEnvironment(programEnvironment(dir));
    second.start(programPath());
    // The second program finds the lock held by the guard above, tells it, and exits by itself
    // with code 0.
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(raised.count() > 0 || raised.wait(3000));
}

TEST(SingleInstance, RealProgramStartedTwice) {
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess first;
    first.setProcessEnvironment(programEnvironment(dir));
    first.start(programPath());
    ASSERT_TRUE(first.waitForStarted(10000));
    const QString socket = dir.filePath(app::InstanceGuard::baseName() + ".sock");
    // The socket file shows that the first copy is listening; only then is the second started.
    ASSERT_TRUE(waitForFile(socket, 20000));

    QProcess second;
    second.setProcessEnvironment(programEnvironment(dir));
    second.start(programPath());
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);  // the first copy goes on

    // A copy that died without cleaning up leaves its lock and socket behind: the next start
    // takes them over instead of believing a copy still runs.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(5000));
    ASSERT_TRUE(QFileInfo::exists(socket));
    // A flags value of 0 means the new guard took over the dead copy's lock.
    app::InstanceGuard next(dir.path());
    EXPECT_EQ(next.flags(), 0);
}

// A running copy that cannot be reached (its listening failed) is not raised, yet the second
// copy still ends, without waiting long.
TEST(SingleInstance, UnreachableFirstCopyStillEndsTheSecond) {
    QTemporaryDir dir;
    // Holding the lock with no socket listening makes a running copy that cannot be reached.
    QLockFile held(dir.filePath(app::InstanceGuard::baseName() + ".lock"));
    ASSERT_TRUE(held.tryLock(0));
    QElapsedTimer t;
    t.start();
    app::InstanceGuard second(dir.path());
    EXPECT_EQ(second.flags(), app::ifOtherRunning);
    // Connecting to the missing socket must give up within 3 s.
    EXPECT_LT(t.elapsed(), 3000);
}
