// The lock file of the single-instance rule.
#include "platform/InstanceLock.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace jurnith {
namespace {

// The holder is a heap object so that the test can end its life midway, while the second lock on
// the same path lives on.
TEST(InstanceLock, OneHolderAtATimeAndALeftLockIsFree)
{
    QTemporaryDir folder;
    // Nothing has made the cache folder yet, so taking the lock must also cover creating it.
    const QString path = folder.filePath(QStringLiteral("cache/JurnithBrowser.lock"));
    auto first = std::make_unique<InstanceLock>(path);
    ASSERT_EQ(first->acquire(), InstanceLock::Result::Acquired);
    InstanceLock second(path);
    EXPECT_EQ(second.acquire(), InstanceLock::Result::HeldElsewhere);
    // Destroying the holder is what releases the lock; the same second object, refused a moment
    // ago, must then succeed on a retry.
    first.reset();
    EXPECT_EQ(second.acquire(), InstanceLock::Result::Acquired);
}

TEST(InstanceLock, ALockOfAProcessThatIsGoneIsTaken)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("JurnithBrowser.lock"));
    // What a browser cut short leaves: its id (no process has it), name and host.
    QFile leftOver(path);
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.write("2147483646\nJurnithBrowser\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    // Closing flushes the buffered text, so the lock below finds all three lines on disk.
    leftOver.close();
    InstanceLock lock(path);
    EXPECT_EQ(lock.acquire(), InstanceLock::Result::Acquired);
}

TEST(InstanceLock, AnUnwritableFolderIsAFailureNotAHolder)
{
    // Even root cannot create folders under /proc, so this fails whichever user runs the tests.
    InstanceLock lock(QStringLiteral("/proc/no-such-folder/JurnithBrowser.lock"));
    EXPECT_EQ(lock.acquire(), InstanceLock::Result::Failed);
}

} // namespace
} // namespace jurnith
