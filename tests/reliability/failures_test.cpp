// Faults under the programs' feet: a full disk, a file taken away or made unreadable between
// loading and saving, an unwritable hand-off file. Every file stays whole, the change waits in
// memory for the next save, the user is told, and the programs go on.
#include "recordlist.h"
#include "twoprograms.h"
#include "testrecords.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStringListModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using TestRecords::afspraak;

// The two lines in front of the records. A record takes five lines with its flag last, so the
// first record's flag is at index 2 + 4 = 6 in the file and in the book.
const QStringList Header = {"107", "192"};

// Each test lets a program load good files first, then breaks the folder, then repairs it and
// saves again. What the last save writes shows whether the failed change was still in memory.
class Failures : public TwoPrograms
{
protected:
    void TearDown() override
    {
        // The base class finishes first, while the folder is still there. MNT_DETACH then takes
        // the mount away even if something in it is still open.
        TwoPrograms::TearDown();
        if (m_connected)
            umount2(map.toLocal8Bit().constData(), MNT_DETACH);
    }

    // A small file system of its own, which a test can fill: only for root, and only where
    // mounting is allowed.
    bool smallDisk()
    {
        if (geteuid() != 0)
            return false;
        // The mount covers whatever the folder already holds, so this must run before a test
        // writes its files. The flag records success only, so TearDown never unmounts a folder
        // that was not mounted.
        m_connected = mount("tmpfs", map.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") == 0;
        return m_connected;
    }

    // Fills the disk to the last byte.
    void fillDisk()
    {
        QFile fill(QDir(map).filePath("vulling"));
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(512, 'x');
        // QFile buffers, so a write can succeed before the bytes reach the disk; the flush after
        // each block makes a full disk show up here.
        while (fill.write(block) == block.size() && fill.flush()) {
        }
        // Single bytes use up the rest that was too small for a block. The limit of 4096 keeps the
        // loop finite.
        for (int i = 0; i < 4096 && fill.write("x", 1) == 1 && fill.flush(); ++i) {
        }
    }

    void makeRoom() { QFile::remove(QDir(map).filePath("vulling")); }

    // The text for a file that cannot be opened keeps it apart from an empty file, which gives an
    // empty array.
    QByteArray bytes(const QString &name) const
    {
        QFile f(QDir(map).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void schrijf(const QString &name, const QStringList &lines)
    {
        Core::LineFile::save(QDir(map).filePath(name), lines);
    }

    // Hidden files are included, so a leftover with a leading dot is listed too.
    QStringList filesIn() const
    {
        return QDir(map).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    bool m_connected = false;
};

TEST_F(Failures, AFullDiskKeepsTheOldFileWholeAndTheChangeForLater)
{
    if (!smallDisk())
        GTEST_SKIP() << "a small disk of its own needs root and permission to mount";
    schrijf("Planwacht.dat", Header + afspraak("Eerste", "0", "08-03-2004", "09:30", "09:00"));
    startPlanwacht();
    const QByteArray before = bytes("Planwacht.dat");
    fillDisk();

    asEvent([&] {
        return saveAfspraken(Core::RecordChange::add(afspraak("Tweede", "0", "09-03-2004", "09:30", "09:00")));
    });
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), "Cannot create file " + QDir(map).filePath("Planwacht.dat") + ".");
    EXPECT_EQ(bytes("Planwacht.dat"), before);
    EXPECT_FALSE(filesIn().join(' ').contains("Planwacht.dat."))
        << filesIn().join(' ').toStdString(); // no half-written file left behind
    // Memory is now one record ahead of the file: two listed, one stored.
    EXPECT_EQ(listed().size(), 2);

    makeRoom();
    // Only Derde is passed here, yet the file must end with three records: this save also writes
    // Tweede, left over from the failed one.
    EXPECT_TRUE(saveAfspraken(Core::RecordChange::add(afspraak("Derde", "0", "10-03-2004", "09:30", "09:00"))));
    EXPECT_EQ(Core::LineFile::load(QDir(map).filePath("Planwacht.dat")),
              Header + afspraak("Eerste", "0", "08-03-2004", "09:30", "09:00") + afspraak("Tweede", "0", "09-03-2004", "09:30", "09:00") +
                  afspraak("Derde", "0", "10-03-2004", "09:30", "09:00"));
}

TEST_F(Failures, AFullDiskLosesNoAlarm)
{
    if (!smallDisk())
        GTEST_SKIP() << "a small disk of its own needs root and permission to mount";
    schrijf("Planwacht.dat", Header + afspraak("Later", "0", "09-03-2004", "09:30", "09:00"));
    TPlanwachtForm &pw = startPlanwacht();
    fillDisk();
    // One second past 09:00, the last time in the record, so the alarm is due at this check.
    clock.moment = QDateTime(QDate(2004, 3, 9), QTime(9, 0, 1));
    asEvent([&] { pw.Minuten_TimerTimer(); });
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith("Cannot create file ")) << errors.first().toStdString();
    EXPECT_EQ(launch.started, 0);
    // The flag has to stay "0" when the hand-over fails. With "1" the next check would pass the
    // alarm by and it would be lost.
    EXPECT_EQ(planwacht->book.afspraken().at(6), "0"); // reported at the next check that can hand it over

    makeRoom();
    // At 09:01:01 the alarm is still due and unreported, so this check starts the launch once and
    // stores the flag as "1".
    clock.moment = clock.moment.addSecs(60);
    pw.Minuten_TimerTimer();
    EXPECT_EQ(launch.started, 1);
    EXPECT_EQ(Core::LineFile::load(QDir(map).filePath("Planwacht.dat")).at(6), "1");
}

TEST_F(Failures, AFileThatCannotBeReadBeforeASaveIsLeftAloneAndReported)
{
    schrijf("Planwacht.dat", Header + afspraak("Eerste", "0", "08-03-2004", "09:30", "09:00"));
    startPlanwacht();
    // Another program put something unreadable in its place.
    QFile::remove(QDir(map).filePath("Planwacht.dat"));
    // A directory cannot be opened as a file whatever the user's rights are, so this also works
    // for root, whom file permissions would not stop.
    ASSERT_TRUE(QDir(map).mkdir("Planwacht.dat"));

    asEvent([&] { return saveAfspraken(Core::RecordChange::add(afspraak("Tweede", "0", "08-03-2004", "09:30", "09:00"))); });
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), "Cannot open file " + QDir(map).filePath("Planwacht.dat") + ".");
    EXPECT_TRUE(QFileInfo(QDir(map).filePath("Planwacht.dat")).isDir());
    EXPECT_EQ(listed().size(), 2); // the change waits in memory

    QDir(map).rmdir("Planwacht.dat");
    // There is no file at all now, so Eerste and Tweede can only come from memory.
    EXPECT_TRUE(saveAfspraken(Core::RecordChange::add(afspraak("Derde", "0", "08-03-2004", "09:30", "09:00"))));
    EXPECT_EQ(Core::LineFile::load(QDir(map).filePath("Planwacht.dat")),
              Header + afspraak("Eerste", "0", "08-03-2004", "09:30", "09:00") + afspraak("Tweede", "0", "08-03-2004", "09:30", "09:00") + afspraak("Derde", "0", "08-03-2004", "09:30", "09:00"));
}

TEST_F(Failures, TheBackupToolOnAFullDisk)
{
    if (!smallDisk())
        GTEST_SKIP() << "a small disk of its own needs root and permission to mount";
    schrijf("Planwacht.dat", Header + afspraak("Eerste", "0", "08-03-2004", "09:30", "09:00"));
    schrijf("b.bak", {Core::BackupHeader});
    startBackup();
    auto *file1 = backup->findChild<QListWidget *>("File1");
    // The file was written before the tool started, so that File1 can list it; first() needs at
    // least one match.
    file1->setCurrentItem(file1->findItems("b.bak", Qt::MatchExactly).first());
    fillDisk();

    asEvent([&] { backup->VoegAllesToe_BtnClick(); });
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith("Cannot create file ")) << errors.first().toStdString();
    EXPECT_EQ(bytes("b.bak"), Core::LineFile::encode({Core::BackupHeader}));

    makeRoom();
    backup->findChild<RecordList *>("BronList")->setCurrentRow(0);
    backup->Toevoegen_BtnClick();
    // Eerste is there twice: once from the failed VoegAllesToe_BtnClick, kept in memory, and once
    // from the click after room was made.
    EXPECT_EQ(Core::LineFile::load(QDir(map).filePath("b.bak")),
              QStringList{Core::BackupHeader} + afspraak("Eerste", "0", "08-03-2004", "09:30", "09:00") + afspraak("Eerste", "0", "08-03-2004", "09:30", "09:00"));
}

} // namespace
