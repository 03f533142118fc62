// Files shared by several programs: seeing another program's write, making one's own changes on
// what it wrote instead of writing over it, and one writer at a time.
#include "errors.h"
#include "linefile.h"
#include "recordfile.h"
#include "sorting.h"
#include "testrecords.h"
#include "trackedfile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace Core;
using namespace TestRecords;

namespace {

void sort(QStringList &lines)
{
    SorteerOpTijd(lines);
}

class RecordFileTest : public testing::Test
{
protected:
    // A program's view of the appointments file, read now.
    RecordFile opened()
    {
        RecordFile file(Layouts::Afspraken);
        file.setPath(path);
        file.load();
        return file;
    }

    QTemporaryDir dir;
    QString path = dir.filePath("Planwacht.dat");
};

} // namespace

TEST_F(RecordFileTest, SeesWritesOfOthersButNotItsOwnOrATouch)
{
    LineFile::save(path, afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00")}));
    TrackedFile mine(path);
    EXPECT_FALSE(mine.changedOnDisk()); // nothing known yet
    mine.load();
    EXPECT_FALSE(mine.changedOnDisk());
    mine.save(afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00"), afspraak("B", "0", "07-03-2004", "09:30", "09:00")}));
    EXPECT_FALSE(mine.changedOnDisk());

    // The same contents written again by someone else, or only a new time: no change.
    LineFile::save(path, afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00"), afspraak("B", "0", "07-03-2004", "09:30", "09:00")}));
    EXPECT_FALSE(mine.changedOnDisk());

    LineFile::save(path, afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00"), afspraak("C", "0", "07-03-2004", "09:30", "09:00")}));
    EXPECT_TRUE(mine.changedOnDisk());
    mine.load();
    EXPECT_FALSE(mine.changedOnDisk());

    QFile::remove(path);
    EXPECT_TRUE(mine.changedOnDisk());
}

TEST_F(RecordFileTest, MakesItsChangesAgainOnWhatAnotherProgramWrote)
{
    const QStringList a = afspraak("A", "0", "07-03-2004", "09:30", "09:00"), outside = afspraak("Buiten", "0", "08-03-2004", "09:30", "09:00");
    const struct
    {
        const char *name;
        RecordChange change;
        QStringList expected;
    } cases[] = {
        {"add", RecordChange::add(afspraak("Nieuw", "0", "01-01-2004", "09:30", "09:00")),
         afsprakenBestand({afspraak("Nieuw", "0", "01-01-2004", "09:30", "09:00"), a, outside})},
        {"flag", RecordChange::setFlag({a, 0}, "1"),
         afsprakenBestand({afspraak("A", "1", "07-03-2004", "09:30", "09:00"), outside})},
        {"change", RecordChange::replace({a, 0}, afspraak("A2", "0", "09-03-2004", "09:30", "09:00")),
         afsprakenBestand({outside, afspraak("A2", "0", "09-03-2004", "09:30", "09:00")})},
        {"remove", RecordChange::remove({a, 0}), afsprakenBestand({outside})},
        {"position", RecordChange::setHeader({"300", "400"}),
         QStringList{"300", "400"} + a + outside},
    };
    for (const auto &c : cases) {
        LineFile::save(path, afsprakenBestand({a}));
        RecordFile mine = opened();
        // Meanwhile the other program adds an appointment.
        LineFile::save(path, afsprakenBestand({a, outside}));

        const WriteResult result = mine.apply({c.change}, sort);
        EXPECT_TRUE(result.merged && result.written && result.gone == 0) << c.name;
        EXPECT_EQ(mine.lines(), c.expected) << c.name;
        EXPECT_EQ(LineFile::load(path), c.expected) << c.name;
        EXPECT_FALSE(mine.changedOnDisk()) << c.name;
    }
}

TEST_F(RecordFileTest, WritesNothingWhenTheRecordItChangesIsGone)
{
    LineFile::save(path, afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00"), afspraak("B", "0", "07-03-2004", "09:30", "09:00")}));
    RecordFile mine = opened();
    const QStringList theirs = afsprakenBestand({afspraak("B", "0", "07-03-2004", "09:30", "09:00")});
    LineFile::save(path, theirs);
    const QByteArray before = LineFile::readBytes(path);

    const WriteResult result = mine.apply({RecordChange::replace({afspraak("A", "0", "07-03-2004", "09:30", "09:00"), 0}, afspraak("A2", "0", "07-03-2004", "09:30", "09:00"))});
    EXPECT_EQ(result.gone, 1);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(mine.lines(), theirs);
    EXPECT_EQ(LineFile::readBytes(path), before);
}

// The alarm's marks for appointments another program removed are left out; the others are
// written, so they are not reported a second time.
TEST_F(RecordFileTest, MarksOfRecordsThatAreStillThereAreWrittenWhenOthersAreGone)
{
    const QStringList a = afspraak("A", "0", "07-03-2004", "09:30", "09:00"), b = afspraak("B", "0", "07-03-2004", "09:30", "09:00"), c = afspraak("C", "0", "07-03-2004", "09:30", "09:00");
    LineFile::save(path, afsprakenBestand({a, b, c}));
    RecordFile mine = opened();
    LineFile::save(path, afsprakenBestand({a, c})); // B removed elsewhere

    const WriteResult result = mine.apply({RecordChange::setFlag({a, 0}, "1"),
                                           RecordChange::setFlag({b, 0}, "1"),
                                           RecordChange::setFlag({c, 0}, "1")});
    EXPECT_EQ(result.gone, 1);
    const QStringList expected =
        afsprakenBestand({afspraak("A", "1", "07-03-2004", "09:30", "09:00"), afspraak("C", "1", "07-03-2004", "09:30", "09:00")});
    EXPECT_EQ(LineFile::load(path), expected);
    EXPECT_EQ(mine.lines(), expected);
}

TEST_F(RecordFileTest, AFileRemovedMeanwhileIsWrittenAnewWhole)
{
    LineFile::save(path, afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00")}));
    RecordFile mine = opened();
    QFile::remove(path);
    EXPECT_FALSE(mine.apply({RecordChange::add(afspraak("B", "0", "07-03-2004", "09:30", "09:00"))}).merged);
    EXPECT_EQ(LineFile::load(path), afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00"), afspraak("B", "0", "07-03-2004", "09:30", "09:00")}));
}

// While another program holds the lock nothing is written: the change stays in memory, is
// reported as a failed write, and is made again with the next write, on top of whatever was
// written in between.
TEST_F(RecordFileTest, AChangeThatCouldNotBeWrittenWaitsForTheNextWrite)
{
    LineFile::save(path, afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00")}));
    RecordFile mine = opened();
    {
        FileLock other(path);
        try {
            mine.apply({RecordChange::add(afspraak("B", "0", "07-03-2004", "09:30", "09:00"))});
            ADD_FAILURE() << "written under another program's lock";
        } catch (const PlatformError &error) {
            EXPECT_EQ(error.text(), PlatformError::cannotCreateFile(path).text());
        }
    }
    EXPECT_EQ(mine.lines(), afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00"), afspraak("B", "0", "07-03-2004", "09:30", "09:00")}));
    EXPECT_EQ(LineFile::load(path), afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00")}));

    LineFile::save(path, afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00"), afspraak("Buiten", "0", "07-03-2004", "09:30", "09:00")}));
    mine.apply({RecordChange::add(afspraak("C", "0", "07-03-2004", "09:30", "09:00"))});
    EXPECT_EQ(LineFile::load(path),
              afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00"), afspraak("Buiten", "0", "07-03-2004", "09:30", "09:00"), afspraak("B", "0", "07-03-2004", "09:30", "09:00"), afspraak("C", "0", "07-03-2004", "09:30", "09:00")}));
}

// A program killed while it held the lock leaves the lock file behind; the next writer takes
// it over at once instead of waiting for it, and leaves no lock file when it is done.
TEST_F(RecordFileTest, TheLockOfAKilledProgramIsTakenOver)
{
    LineFile::save(path, afsprakenBestand({}));
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        FileLock lock(path);
        const char taken = 'x';
        if (::write(held[1], &taken, 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char taken = 0;
    ASSERT_EQ(::read(held[0], &taken, 1), 1);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(held[0]);
    ::close(held[1]);
    ASSERT_TRUE(QFile::exists(FileLock::lockPath(path)));

    QElapsedTimer clock;
    clock.start();
    RecordFile mine = opened();
    EXPECT_TRUE(mine.apply({RecordChange::add(afspraak("A", "0", "07-03-2004", "09:30", "09:00"))}).written);
    EXPECT_LT(clock.elapsed(), FileLock::WaitMs);
    EXPECT_EQ(LineFile::load(path), afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00")}));
    EXPECT_FALSE(QFile::exists(FileLock::lockPath(path)));
}

// Two programs take turns on one file, each from what it last read or wrote, with many random
// adds, changes, removals and flags: every record that was added and not removed is there
// exactly once at the end, with the last change made to it.
TEST_F(RecordFileTest, TwoWritersInTurnNeverLoseOrDoubleARecord)
{
    LineFile::save(path, afsprakenBestand({}));
    RecordFile writers[2] = {opened(), opened()};
    const RecordLayout layout = Layouts::Afspraken;

    QRandomGenerator rng(8);
    QMap<QString, QStringList> expected; // by the unique description the record had first
    auto key = [](const QStringList &record) { return record.value(3).section('/', 0, 0); };
    int next = 0;
    for (int step = 0; step < 600; ++step) {
        RecordFile &w = writers[rng.bounded(2)];
        const int count = layout.completeRecordCount(w.lines().size());
        const int what = count == 0 ? 0 : rng.bounded(5);
        if (what == 4) {
            w.apply({}, sort);
            continue;
        }
        QStringList record;
        std::optional<RecordChange> change;
        if (what == 0) {
            record = afspraak(QString::number(next++) + "/0", "0", QString::asprintf("%02d-03-2004", rng.bounded(1, 29)), "09:30", "09:00");
            change = RecordChange::add(record);
        } else {
            const int i = rng.bounded(count);
            const RecordRef old = recordRef(w.lines(), layout, i);
            record = old.lines;
            if (what == 1) {
                record[3] = key(record) + "/" + QString::number(step);
                change = RecordChange::replace(old, record);
            } else if (what == 2) {
                change = RecordChange::setFlag(old, "1");
            } else {
                change = RecordChange::remove(old);
            }
        }
        if (w.apply({*change}, sort).gone > 0)
            continue;
        if (what == 3) {
            expected.remove(key(record));
        } else {
            const int at = findRecord(w.lines(), layout, {record, 0});
            expected[key(record)] = w.lines().mid(layout.line(at, 0), layout.stride);
        }
    }

    const QStringList final = LineFile::load(path);
    QMap<QString, QStringList> found;
    for (int i = 0; i < layout.completeRecordCount(final.size()); ++i) {
        const QStringList r = final.mid(layout.line(i, 0), layout.stride);
        EXPECT_FALSE(found.contains(key(r))) << "doubled: " << key(r).toStdString();
        found[key(r)] = r;
    }
    EXPECT_EQ(final.size() % 5, 2);
    EXPECT_EQ(found.keys(), expected.keys());
    EXPECT_EQ(found, expected);
}

TEST_F(RecordFileTest, AFileReplacedWhileItIsReadIsSeenAsChangedAfterwards)
{
    // Reading takes no lock, so another program may put its new file in place while this one
    // still reads the old. A pipe in the file's place keeps the read going until it has.
    if (mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        GTEST_SKIP() << "no named pipes here";
    const QStringList old = afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00")});
    const QString replacement = dir.filePath("nieuw");
    LineFile::save(replacement, afsprakenBestand({afspraak("A", "0", "07-03-2004", "09:30", "09:00"), afspraak("B", "0", "07-03-2004", "09:30", "09:00")}));
    std::thread other([&] {
        const int pipe = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        const QByteArray bytes = LineFile::encode(old);
        EXPECT_EQ(::write(pipe, bytes.constData(), bytes.size()), bytes.size());
        EXPECT_EQ(::rename(QFile::encodeName(replacement).constData(),
                           QFile::encodeName(path).constData()),
                  0);
        ::close(pipe);
    });
    TrackedFile mine(path);
    EXPECT_EQ(mine.load(), old);
    other.join();
    EXPECT_TRUE(mine.changedOnDisk()) << "what was read is not what the file holds now";
}
