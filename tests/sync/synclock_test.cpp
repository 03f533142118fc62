// One sync at a time: a second one, in this program or another, sees the first at once instead
// of waiting, and a killed sync leaves no lock behind.
#include "errors.h"
#include "synclock.h"

#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using namespace Core::Sync;

namespace {

// tryTake gives back an owner that tests true only when the lock was won. `first` has to stay
// alive through the second attempt, and reset() ends its hold, after which the same folder can be
// locked again.
TEST(SyncLock, ASecondSyncSeesTheFirstUntilItEnds)
{
    QTemporaryDir folder;
    auto first = SyncLock::tryTake(folder.path());
    ASSERT_TRUE(first);
    EXPECT_FALSE(SyncLock::tryTake(folder.path()));
    EXPECT_TRUE(
        SyncLock::busyMessage().startsWith(QLatin1String("Er loopt al een synchronisatie")));
    // Another data folder has a sync of its own.
    QTemporaryDir other;
    EXPECT_TRUE(SyncLock::tryTake(other.path()));
    first.reset();
    EXPECT_TRUE(SyncLock::tryTake(folder.path()));
}

TEST(SyncLock, OfSyncsStartingAtTheSameMomentExactlyOneRuns)
{
    QTemporaryDir folder;
    constexpr int Syncs = 8;
    // All four semaphores start at zero, so each acquire waits for the matching releases. They
    // lead the threads through start, attempt and end in step.
    QSemaphore ready;
    QSemaphore go;
    QSemaphore tried;
    QSemaphore done;
    std::atomic<int> running{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < Syncs; ++i) {
        threads.emplace_back(QThread::create([&] {
            ready.release();
            go.acquire();
            // The lock lives until the lambda returns, so the winner keeps it while waiting on
            // `done`.
            const auto lock = SyncLock::tryTake(folder.path());
            if (lock)
                ++running;
            tried.release();
            done.acquire(); // every one has tried before the winner lets go
        }));
        threads.back()->start();
    }
    ready.acquire(Syncs);
    go.release(Syncs);
    // Counting waits for all eight attempts. If a winner could let go earlier, a later thread
    // might rightly take the lock too and the count would reach 2.
    tried.acquire(Syncs);
    EXPECT_EQ(running.load(), 1);
    done.release(Syncs);
    for (auto &thread : threads)
        thread->wait();
}

TEST(SyncLock, AnotherProgramsSyncHoldsItUntilThatProgramIsKilled)
{
    QTemporaryDir folder;
    // This must be the very file that SyncLock locks in the folder, or the Python process would
    // hold something unrelated.
    const QString lockFile = folder.filePath(QStringLiteral("Planwacht_Sync.lock"));
    QProcess other;
    // The script flushes "held" because piped output is buffered, then blocks reading stdin, which
    // keeps it alive with the lock.
    other.start(QStringLiteral(PLANWACHT_DEBIAN_PYTHON3),
                {QStringLiteral("-c"),
                 QStringLiteral("import fcntl, sys\n"
                                "f = open(sys.argv[1], 'a')\n"
                                "fcntl.flock(f, fcntl.LOCK_EX)\n"
                                "print('held', flush=True)\n"
                                "sys.stdin.read()\n"),
                 lockFile});
    ASSERT_TRUE(other.waitForReadyRead(30000));
    ASSERT_EQ(other.readLine().trimmed(), "held");
    EXPECT_FALSE(SyncLock::tryTake(folder.path()));
    other.kill();
    // The kernel drops the flock once the dead process's file is closed, so the end is awaited
    // before trying again.
    other.waitForFinished();
    EXPECT_TRUE(SyncLock::tryTake(folder.path()));
}

TEST(SyncLock, AFolderThatCannotHoldTheLockGivesTheFileError)
{
    QTemporaryDir folder;
    // The subfolder is never made, so no lock file can be created in it.
    const QString missing = folder.filePath(QStringLiteral("weg"));
    try {
        SyncLock::tryTake(missing);
        FAIL() << "no error";
    } catch (const Core::PlatformError &error) {
        EXPECT_TRUE(error.text().startsWith(QLatin1String("Cannot create file")))
            << error.text().toStdString();
    }
}

} // namespace
