// Where the data files live: beside the programs, or in the user's folder for an installed copy.
#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Core;

TEST(ProgramFolder, DataLiveBesideAWritableProgramFolder)
{
    QTemporaryDir exe, user;
    EXPECT_EQ(ProgramFolder::dataFolderFor(exe.path(), user.filePath("Planwacht")), exe.path());
    EXPECT_FALSE(QDir(user.filePath("Planwacht")).exists());
}

TEST(ProgramFolder, DataMoveToTheUserFolderWhenTheProgramFolderIsNotWritable)
{
    QTemporaryDir user;
    const QString userData = user.filePath("share/Planwacht");
    EXPECT_EQ(ProgramFolder::dataFolderFor("/nonexistent/bin", userData), userData);
    EXPECT_TRUE(QDir(userData).exists());
}

TEST(ProgramFolder, CompanionNamesAndPaths)
{
#ifdef Q_OS_WIN
    EXPECT_EQ(ProgramFolder::executableName("Belmelder"), "Belmelder.exe");
#else
    EXPECT_EQ(ProgramFolder::executableName("Belmelder"), "Belmelder");
#endif
    EXPECT_EQ(ProgramFolder::pathIn("/opt/pw", "Planwacht.dat"), "/opt/pw/Planwacht.dat");
    EXPECT_EQ(ProgramFolder::pathIn("/opt/pw/", "Planwacht.dat"), "/opt/pw/Planwacht.dat");
}

// An installed copy under /usr keeps the data in the user's folder, also for a user who may
// write there (root): a package manager removes what it put there and leaves the rest behind.
TEST(ProgramFolder, AnInstalledCopyKeepsTheDataWithItsUserWhoeverRunsIt)
{
    QTemporaryDir user;
    const QString userData = user.filePath("share/Planwacht");
    for (const char *installed : {"/usr/lib/planwacht", "/usr/local/lib/planwacht/", "/usr"})
        EXPECT_EQ(ProgramFolder::dataFolderFor(installed, userData), userData) << installed;
    if (QFileInfo("/usr/lib").isWritable()) { // as root: by the old rule the data went there
        EXPECT_EQ(ProgramFolder::dataFolderFor("/usr/lib", userData), userData);
    }
    QTemporaryDir usrElsewhere;
    const QString notSystem = usrElsewhere.filePath("usr/lib/planwacht");
    ASSERT_TRUE(QDir().mkpath(notSystem));
    EXPECT_EQ(ProgramFolder::dataFolderFor(notSystem, userData), notSystem);
}

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

// The files an earlier version kept beside the installed programs come along on the first start
// in the user's folder: copied, never removed, and only then.
TEST(ProgramFolder, OldDataAreCopiedOnceAndNeverRemoved)
{
    QTemporaryDir exe, user;
    const QString data = user.filePath("Planwacht");
    ASSERT_TRUE(QDir().mkpath(data));
    const QStringList names = {"Planwacht.dat", "Planwacht_Verjaardagen.dat", "Planwacht.ini",
                               "~Afspraken.tmp", "Planwacht_Uid.jsonl", "week 12.bak"};
    for (const QString &name : names)
        writeFile(exe.filePath(name), name.toUtf8() + "\r\n");
    writeFile(exe.filePath("Planwacht"), "a program");
    writeFile(exe.filePath("Planwacht.dat.lock"), "");

    const ProgramFolder::TakenAlong taken = ProgramFolder::takeAlongOldData(exe.path(), data);
    EXPECT_EQ(taken.copied,
              QStringList({"Planwacht.dat", "Planwacht_Verjaardagen.dat", "Planwacht.ini",
                           "~Afspraken.tmp", "Planwacht_Uid.jsonl", "week 12.bak"}));
    EXPECT_TRUE(taken.failed.isEmpty());
    for (const QString &name : names) {
        EXPECT_EQ(readFile(QDir(data).filePath(name)), name.toUtf8() + "\r\n")
            << name.toStdString();
        EXPECT_EQ(readFile(exe.filePath(name)), name.toUtf8() + "\r\n") << name.toStdString();
    }
    EXPECT_EQ(QDir(data).entryList(QDir::Files).size(), names.size()) << "nothing else";
    EXPECT_EQ(taken.message(),
              "Planwacht bewaart je afspraken voortaan in je eigen map " +
                  QDir::toNativeSeparators(data) + ".\nDe bestanden uit " +
                  QDir::toNativeSeparators(exe.path()) +
                  " zijn daarheen gekopieerd: Planwacht.dat, Planwacht_Verjaardagen.dat, "
                  "Planwacht.ini, ~Afspraken.tmp, Planwacht_Uid.jsonl, week 12.bak. Daar staan "
                  "ze ook nog, maar Planwacht gebruikt ze niet meer.");

    // Said once: the next start finds the data in their new place, also after they changed.
    writeFile(exe.filePath("Planwacht_Herhaald.dat"), "later\r\n");
    writeFile(QDir(data).filePath("Planwacht.dat"), "changed\r\n");
    const ProgramFolder::TakenAlong again = ProgramFolder::takeAlongOldData(exe.path(), data);
    EXPECT_TRUE(again.isEmpty());
    EXPECT_TRUE(again.message().isEmpty());
    EXPECT_EQ(readFile(QDir(data).filePath("Planwacht.dat")), "changed\r\n");
    EXPECT_FALSE(QDir(data).exists("Planwacht_Herhaald.dat"));
}

TEST(ProgramFolder, NothingIsTakenFromAnotherUsersOrAnEmptyFolder)
{
    QTemporaryDir exe, user;
    // Beside writable programs the data stay where they are.
    writeFile(exe.filePath("Planwacht.dat"), "107\r\n192\r\n");
    EXPECT_TRUE(ProgramFolder::takeAlongOldData(exe.path(), exe.path()).isEmpty());
    // A folder with programs but no data gives nothing.
    QTemporaryDir empty;
    EXPECT_TRUE(ProgramFolder::takeAlongOldData(empty.path(), user.path()).isEmpty());
    // Files in a folder this user could not write were another user's (root's), never theirs.
    if (QFileInfo("/usr/lib").isWritable())
        GTEST_SKIP() << "as root every folder can be written";
    QFile::setPermissions(exe.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(ProgramFolder::takeAlongOldData(exe.path(), user.path()).isEmpty());
    QFile::setPermissions(exe.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(QDir(user.path()).isEmpty());
}

// A file that cannot be copied is named, so that the user can fetch it by hand.
TEST(ProgramFolder, AFileThatCannotBeCopiedIsNamed)
{
    QTemporaryDir exe, user;
    writeFile(exe.filePath("Planwacht.dat"), "107\r\n192\r\n");
    ASSERT_TRUE(QDir(exe.path()).mkdir("Planwacht.ini")); // a folder: no file to copy
    const ProgramFolder::TakenAlong taken =
        ProgramFolder::takeAlongOldData(exe.path(), user.path());
    EXPECT_EQ(taken.copied, QStringList{"Planwacht.dat"});
    EXPECT_EQ(taken.failed, QStringList{"Planwacht.ini"});
    EXPECT_TRUE(taken.message().endsWith("\nNiet gekopieerd, kopieer ze zelf uit " +
                                         QDir::toNativeSeparators(exe.path()) +
                                         ": Planwacht.ini."));
}
