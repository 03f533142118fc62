// What a program remembers of a shared file when another program puts a new version in place
// while it reads it.
#include "linefile.h"
#include "testrecords.h"
#include "trackedfile.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace Core;
using namespace TestRecords;

// Planwacht loads another program's write without the lock while that program may already be
// writing again. Whatever the load read, the check afterwards must not take the newer file for
// it: the next write would then go over that file instead of making its changes on it.
TEST(TrackedFileTest, AFilePutInPlaceWhileItIsReadIsSeenAsChanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Planwacht.dat"));
    LineFile::save(path, afsprakenBestand({}));
    std::atomic<bool> stop = false;
    std::thread other([&] {
        for (int i = 0; !stop; ++i)
            LineFile::save(path, afsprakenBestand({afspraak(QString::number(i), "0", "07-03-2004", "09:30", "09:00")}));
    });

    int checks = 0;
    int missed = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000) {
        TrackedFile file(path);
        const QStringList read = file.load();
        // The answer tells something only when no version came in around the check.
        const QStringList before = LineFile::load(path);
        const bool changed = file.changedOnDisk();
        if (LineFile::load(path) != before)
            continue;
        ++checks;
        missed += before != read && !changed;
    }
    stop = true;
    other.join();
    EXPECT_EQ(missed, 0) << "in " << checks << " checks";
    EXPECT_GT(checks, 100);
}
