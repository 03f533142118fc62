// Faults under the programs' feet: a full disk, a file taken away or made unreadable between
// loading and saving, an unwritable hand-off file. Every file stays whole, the change waits in
// memory for the next save, the user is told, and the programs go on.
#include "recordlist.h"
#include "tweeprogrammas.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStringListModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Two lines stand before the first record and each record has five, so record n's line k is at 2 +
// 5n + k. The first record's flag is thus at 2 + 4 = 6, the position the alarm test reads.
const QStringList Kop = {"107", "192"};

QStringList afspraak(const QString &beschrijving, const QString &datum = "08-03-2004")
{
    return {datum, "09:00", "09:30", beschrijving, "0"};
}

class Storingen : public TweeProgrammas
{
protected:
    // The base class cleans up while the small disk is still mounted; the unmount follows, as a
    // mount would outlive the test program. MNT_DETACH lets it succeed even if something there is
    // still in use.
    void TearDown() override
    {
        TweeProgrammas::TearDown();
        if (m_gekoppeld)
            umount2(map.toLocal8Bit().constData(), MNT_DETACH);
    }

    // A small file system of its own, which a test can fill: only for root, and only where
    // mounting is allowed.
    bool kleineSchijf()
    {
        if (geteuid() != 0)
            return false;
        // The new file system hides what the folder held before, so a test calls this before it
        // writes its files. On false the test skips itself.
        m_gekoppeld = mount("tmpfs", map.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") == 0;
        return m_gekoppeld;
    }

    // Fills the disk to the last byte.
    void vul()
    {
        QFile vulling(QDir(map).filePath("vulling"));
        ASSERT_TRUE(vulling.open(QIODevice::WriteOnly));
        const QByteArray blok(512, 'x');
        // flush() belongs in the condition because write() may get no further than QFile's buffer;
        // the disk's refusal shows at the flush. At most 128 blocks of 512 bytes fit in 64k.
        while (vulling.write(blok) == blok.size() && vulling.flush()) {
        }
        // Single bytes fill what is left when a whole block no longer fits. The limit of 4096 ends
        // the loop in any case.
        for (int i = 0; i < 4096 && vulling.write("x", 1) == 1 && vulling.flush(); ++i) {
        }
    }

    // This frees the space at once, because vul() closed its file when it returned.
    void maakRuimte() { QFile::remove(QDir(map).filePath("vulling")); }

    QByteArray bytes(const QString &name) const
    {
        QFile f(QDir(map).filePath(name));
        // A file that cannot be opened gives a text of its own, so that a lost file never compares
        // equal to an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void schrijf(const QString &name, const QStringList &lines)
    {
        Core::LineFile::save(QDir(map).filePath(name), lines);
    }

    QStringList bestandenIn() const
    {
        // Hidden files are listed too, so a leftover whose name starts with a dot also shows up.
        return QDir(map).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    bool m_gekoppeld = false;
};

TEST_F(Storingen, AFullDiskKeepsTheOldFileWholeAndTheChangeForLater)
{
    if (!kleineSchijf())
        GTEST_SKIP() << "a small disk of its own needs root and permission to mount";
    schrijf("Planwacht.dat", Kop + afspraak("Eerste"));
    TPlanwachtForm &pw = startPlanwacht();
    // Read after the start and before the disk fills, so the comparison below covers the failing
    // save alone.
    const QByteArray voor = bytes("Planwacht.dat");
    vul();

    alsGebeurtenis([&] { return pw.BewaarAfspraken(Core::RecordChange::add(afspraak("Tweede", "09-03-2004"))); });
    ASSERT_EQ(fouten.size(), 1);
    EXPECT_EQ(fouten.first(), "Cannot create file " + QDir(map).filePath("Planwacht.dat") + ".");
    EXPECT_EQ(bytes("Planwacht.dat"), voor);
    // The final dot matches only names that go on after "Planwacht.dat"; the data file itself is
    // followed by a space or the end of the joined list.
    EXPECT_FALSE(bestandenIn().join(' ').contains("Planwacht.dat."))
        << bestandenIn().join(' ').toStdString(); // no half-written file left behind
    // One record is on disk and two are in memory: "Tweede" is the one still waiting.
    EXPECT_EQ(pw.AfsprakenRegels->stringList().size(), 2);

    maakRuimte();
    // Only "Derde" is handed to this save, yet "Tweede" must reach the file with it, before it and
    // once.
    EXPECT_TRUE(pw.BewaarAfspraken(Core::RecordChange::add(afspraak("Derde", "10-03-2004"))));
    EXPECT_EQ(Core::LineFile::load(QDir(map).filePath("Planwacht.dat")),
              Kop + afspraak("Eerste") + afspraak("Tweede", "09-03-2004") +
                  afspraak("Derde", "10-03-2004"));
}

TEST_F(Storingen, AFullDiskLosesNoAlarm)
{
    if (!kleineSchijf())
        GTEST_SKIP() << "a small disk of its own needs root and permission to mount";
    schrijf("Planwacht.dat", Kop + afspraak("Later", "09-03-2004"));
    TPlanwachtForm &pw = startPlanwacht();
    vul();
    // One second past the appointment's 09:00, so the check finds it due.
    klok.moment = QDateTime(QDate(2004, 3, 9), QTime(9, 0, 1));
    alsGebeurtenis([&] { pw.Minuten_TimerTimer(); });
    ASSERT_EQ(fouten.size(), 1);
    EXPECT_TRUE(fouten.first().startsWith("Cannot create file ")) << fouten.first().toStdString();
    EXPECT_EQ(launch.started, 0);
    // Had the flag gone to "1" before the hand-off succeeded, no later check would report this
    // appointment.
    EXPECT_EQ(pw.book().afspraken().at(6), "0"); // reported at the next check that can hand it over

    maakRuimte();
    klok.moment = klok.moment.addSecs(60);
    pw.Minuten_TimerTimer();
    EXPECT_EQ(launch.started, 1);
    // Read from the file and not from the book, to show that the mark was saved as well.
    EXPECT_EQ(Core::LineFile::load(QDir(map).filePath("Planwacht.dat")).at(6), "1");
}

TEST_F(Storingen, AFileThatCannotBeReadBeforeASaveIsLeftAloneAndReported)
{
    schrijf("Planwacht.dat", Kop + afspraak("Eerste"));
    TPlanwachtForm &pw = startPlanwacht();
    // Another program put something unreadable in its place.
    QFile::remove(QDir(map).filePath("Planwacht.dat"));
    // A folder under the file's name cannot be opened as a file by anyone, whereas taking away
    // read permission would not stop root.
    ASSERT_TRUE(QDir(map).mkdir("Planwacht.dat"));

    alsGebeurtenis([&] { return pw.BewaarAfspraken(Core::RecordChange::add(afspraak("Tweede"))); });
    ASSERT_EQ(fouten.size(), 1);
    EXPECT_EQ(fouten.first(), "Cannot open file " + QDir(map).filePath("Planwacht.dat") + ".");
    EXPECT_TRUE(QFileInfo(QDir(map).filePath("Planwacht.dat")).isDir());
    EXPECT_EQ(pw.AfsprakenRegels->stringList().size(), 2); // the change waits in memory

    // No file is left at all now, so "Eerste" in the result below can only have come from memory.
    QDir(map).rmdir("Planwacht.dat");
    EXPECT_TRUE(pw.BewaarAfspraken(Core::RecordChange::add(afspraak("Derde"))));
    EXPECT_EQ(Core::LineFile::load(QDir(map).filePath("Planwacht.dat")),
              Kop + afspraak("Eerste") + afspraak("Tweede") + afspraak("Derde"));
}

TEST_F(Storingen, TheBackupToolOnAFullDisk)
{
    if (!kleineSchijf())
        GTEST_SKIP() << "a small disk of its own needs root and permission to mount";
    schrijf("Planwacht.dat", Kop + afspraak("Eerste"));
    schrijf("b.bak", {Core::BackupKop});
    startBackup();
    auto *file1 = backup->findChild<QListWidget *>("File1");
    // first() needs a match, so b.bak has to be in the list by now; it is chosen while the disk
    // still has room.
    file1->setCurrentItem(file1->findItems("b.bak", Qt::MatchExactly).first());
    vul();

    alsGebeurtenis([&] { backup->VoegAllesToe_BtnClick(); });
    ASSERT_EQ(fouten.size(), 1);
    EXPECT_TRUE(fouten.first().startsWith("Cannot create file ")) << fouten.first().toStdString();
    EXPECT_EQ(bytes("b.bak"), Core::LineFile::encode({Core::BackupKop}));

    maakRuimte();
    backup->findChild<RecordList *>("BronList")->setCurrentRow(0);
    backup->Toevoegen_BtnClick();
    // "Eerste" is there twice: once from the copy that failed on the full disk and waited in
    // memory, once from the row added just now.
    EXPECT_EQ(Core::LineFile::load(QDir(map).filePath("b.bak")),
              QStringList{Core::BackupKop} + afspraak("Eerste") + afspraak("Eerste"));
}

} // namespace
