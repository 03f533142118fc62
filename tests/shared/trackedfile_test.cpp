// Files shared by two programs: seeing another program's write, and making one's own change
// again on what it wrote instead of writing over it.
#include "linefile.h"
#include "sorting.h"
#include "trackedfile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Core;

namespace {

QStringList record(const QString &beschrijving, const QString &datum = "07-03-2004",
                   const QString &vlag = "0")
{
    return {datum, "09:00", "09:30", beschrijving, vlag};
}

QStringList file(std::initializer_list<QStringList> records)
{
    QStringList lines = {"107", "192"};
    for (const QStringList &r : records)
        lines << r;
    return lines;
}

void sort(QStringList &lines)
{
    SorteerOpTijd(lines);
}

class TrackedFileTest : public testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("Planwacht.dat");
};

} // namespace

TEST_F(TrackedFileTest, SeesWritesOfOthersButNotItsOwnOrATouch)
{
    LineFile::save(path, file({record("A")}));
    TrackedFile mine(path);
    EXPECT_FALSE(mine.changedOnDisk()); // nothing known yet
    mine.load();
    EXPECT_FALSE(mine.changedOnDisk());
    mine.save(file({record("A"), record("B")}));
    EXPECT_FALSE(mine.changedOnDisk());

    // The same contents written again by someone else, or only a new time: no change.
    LineFile::save(path, file({record("A"), record("B")}));
    EXPECT_FALSE(mine.changedOnDisk());

    LineFile::save(path, file({record("A"), record("C")}));
    EXPECT_TRUE(mine.changedOnDisk());
    mine.load();
    EXPECT_FALSE(mine.changedOnDisk());

    QFile::remove(path);
    EXPECT_TRUE(mine.changedOnDisk());
}

TEST_F(TrackedFileTest, WritesAsItIsWhenNobodyElseWrote)
{
    TrackedFile mine(path);
    LineFile::save(path, file({record("A")}));
    QStringList lines = mine.load();
    lines << record("B");
    EXPECT_EQ(writeChanges(mine, lines, Layouts::Afspraken, {RecordChange::add(record("B"))}),
              WriteOutcome::Written);
    EXPECT_EQ(LineFile::load(path), file({record("A"), record("B")}));
}

TEST_F(TrackedFileTest, MakesItsChangesAgainOnWhatAnotherProgramWrote)
{
    const struct
    {
        const char *name;
        RecordChange change;
        QStringList expected;
    } cases[] = {
        {"add", RecordChange::add(record("Nieuw", "01-01-2004")),
         file({record("Nieuw", "01-01-2004"), record("A"), record("Buiten", "08-03-2004")})},
        {"flag", RecordChange::replace(record("A"), record("A", "07-03-2004", "1")),
         file({record("A", "07-03-2004", "1"), record("Buiten", "08-03-2004")})},
        {"change", RecordChange::replace(record("A"), record("A2", "09-03-2004")),
         file({record("Buiten", "08-03-2004"), record("A2", "09-03-2004")})},
        {"remove", RecordChange::remove(record("A")), file({record("Buiten", "08-03-2004")})},
        {"position", RecordChange::setHeader({"300", "400"}),
         QStringList{"300", "400"} + record("A") + record("Buiten", "08-03-2004")},
    };
    for (const auto &c : cases) {
        LineFile::save(path, file({record("A")}));
        TrackedFile mine(path);
        QStringList lines = mine.load();
        ASSERT_TRUE(replay(lines, Layouts::Afspraken, c.change)) << c.name;
        // Meanwhile the other program adds an appointment.
        LineFile::save(path, file({record("A"), record("Buiten", "08-03-2004")}));

        EXPECT_EQ(writeChanges(mine, lines, Layouts::Afspraken, {c.change}, sort),
                  WriteOutcome::Merged)
            << c.name;
        EXPECT_EQ(lines, c.expected) << c.name;
        EXPECT_EQ(LineFile::load(path), c.expected) << c.name;
        EXPECT_FALSE(mine.changedOnDisk()) << c.name;
    }
}

TEST_F(TrackedFileTest, WritesNothingWhenTheRecordItChangesIsGone)
{
    LineFile::save(path, file({record("A"), record("B")}));
    TrackedFile mine(path);
    QStringList lines = mine.load();
    const RecordChange change = RecordChange::replace(record("A"), record("A2"));
    replay(lines, Layouts::Afspraken, change);
    const QStringList theirs = file({record("B")});
    LineFile::save(path, theirs);

    EXPECT_EQ(writeChanges(mine, lines, Layouts::Afspraken, {change}, sort), WriteOutcome::Gone);
    EXPECT_EQ(lines, theirs);
    EXPECT_EQ(LineFile::load(path), theirs);
}

TEST_F(TrackedFileTest, AFileRemovedMeanwhileIsWrittenAnewWhole)
{
    LineFile::save(path, file({record("A")}));
    TrackedFile mine(path);
    QStringList lines = mine.load();
    lines << record("B");
    QFile::remove(path);
    EXPECT_EQ(writeChanges(mine, lines, Layouts::Afspraken, {RecordChange::add(record("B"))}),
              WriteOutcome::Written);
    EXPECT_EQ(LineFile::load(path), file({record("A"), record("B")}));
}

TEST_F(TrackedFileTest, ReplayKeepsTheLinesOfARecordCutShortBehind)
{
    QStringList lines = file({record("A")}) + QStringList{"08-03-2004", "10:00"};
    replay(lines, Layouts::Afspraken, RecordChange::add(record("B")));
    EXPECT_EQ(lines, (file({record("A"), record("B")}) + QStringList{"08-03-2004", "10:00"}));

    QStringList backup = QStringList{BackupKop} + record("A");
    replay(backup, Layouts::Backup, RecordChange::remove(record("A")));
    EXPECT_EQ(backup, QStringList{BackupKop});
    EXPECT_FALSE(replay(backup, Layouts::Backup, RecordChange::remove(record("A"))));
}

// Two programs take turns on one file, each from what it last read or wrote, with many random
// adds, changes, removals and flags: every record that was added and not removed is there
// exactly once at the end, with the last change made to it.
TEST_F(TrackedFileTest, TwoWritersInTurnNeverLoseOrDoubleARecord)
{
    LineFile::save(path, file({}));
    struct Writer
    {
        TrackedFile file;
        QStringList lines;
    };
    Writer writers[2] = {{TrackedFile(path), {}}, {TrackedFile(path), {}}};
    for (Writer &w : writers)
        w.lines = w.file.load();

    QRandomGenerator rng(8);
    QMap<QString, QStringList> expected; // by the unique description the record had first
    int next = 0;
    for (int step = 0; step < 600; ++step) {
        Writer &w = writers[rng.bounded(2)];
        const int count = Layouts::Afspraken.completeRecordCount(w.lines.size());
        const int what = count == 0 ? 0 : rng.bounded(5);
        RecordChange change{RecordChange::Add, {}, {}};
        if (what == 0) {
            const QString name = QString::number(next++);
            change = RecordChange::add(record(name + "/0", QString::asprintf("%02d-03-2004", rng.bounded(1, 29))));
        } else {
            const int i = rng.bounded(count);
            const QStringList old = w.lines.mid(Layouts::Afspraken.line(i, 0), 5);
            QStringList changed = old;
            if (what == 1) {
                changed[3] = old[3].section('/', 0, 0) + "/" + QString::number(step);
                change = RecordChange::replace(old, changed);
            } else if (what == 2) {
                changed[4] = "1";
                change = RecordChange::replace(old, changed);
            } else if (what == 3) {
                change = RecordChange::remove(old);
            } else {
                sort(w.lines);
                writeChanges(w.file, w.lines, Layouts::Afspraken, {}, sort);
                continue;
            }
        }
        replay(w.lines, Layouts::Afspraken, change);
        const WriteOutcome outcome = writeChanges(w.file, w.lines, Layouts::Afspraken, {change}, sort);
        if (outcome == WriteOutcome::Gone)
            continue;
        const QString key = (change.kind == RecordChange::Add ? change.after : change.before)
                                .value(3).section('/', 0, 0);
        if (change.kind == RecordChange::Remove)
            expected.remove(key);
        else
            expected[key] = change.after;
    }

    const QStringList final = LineFile::load(path);
    QMap<QString, QStringList> found;
    for (int i = 0; i < Layouts::Afspraken.completeRecordCount(final.size()); ++i) {
        const QStringList r = final.mid(Layouts::Afspraken.line(i, 0), 5);
        const QString key = r[3].section('/', 0, 0);
        EXPECT_FALSE(found.contains(key)) << "doubled: " << key.toStdString();
        found[key] = r;
    }
    EXPECT_EQ(final.size() % 5, 2);
    EXPECT_EQ(found.keys(), expected.keys());
    EXPECT_EQ(found, expected);
}
