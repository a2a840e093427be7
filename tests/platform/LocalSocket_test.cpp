#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "platform/LocalSocket.h"

using platform::LocalListener;
using platform::TellLocalListener;

namespace {

// Runs the event loop until the listener has taken and finished with every peer it heard.
void settle(QSignalSpy& heard, int count) {
    while (heard.count() < count)
        if (!heard.wait(3000)) break;
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

TEST(LocalSocket, EachTellerIsHeardOnceAndTheSocketIsTheUsersAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath("guard.sock");
    LocalListener listener;
    ASSERT_TRUE(listener.Listen(path));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    QSignalSpy heard(&listener, &LocalListener::Connected);
    EXPECT_TRUE(TellLocalListener(path, "activate\n", 2000));
    EXPECT_TRUE(TellLocalListener(path, QByteArray(100000, 'x'), 2000));  // more than one read
    settle(heard, 2);
    EXPECT_EQ(heard.count(), 2);

    listener.Close();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(TellLocalListener(path, "activate\n", 200));
}

// A socket file left by a copy that died is taken over; a path too long for a socket fails.
TEST(LocalSocket, LeftOverFileIsTakenOverAndTooLongAPathRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("guard.sock");
    LocalListener first;
    ASSERT_TRUE(first.Listen(path));
    // The first is as good as dead (its socket file stays): the next one listens in its place
    // and is the one told.
    LocalListener next;
    ASSERT_TRUE(next.Listen(path));
    QSignalSpy heard(&next, &LocalListener::Connected), notHeard(&first, &LocalListener::Connected);
    EXPECT_TRUE(TellLocalListener(path, "activate\n", 2000));
    settle(heard, 1);
    EXPECT_EQ(heard.count(), 1);
    EXPECT_EQ(notHeard.count(), 0);
    EXPECT_FALSE(LocalListener().Listen(dir.filePath(QString(200, u'a'))));
    EXPECT_FALSE(TellLocalListener(dir.filePath("nobody.sock"), "activate\n", 200));
}
