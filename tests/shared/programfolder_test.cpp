// Where the data files live: beside the programs, or in the user's folder for an installed copy.
#include "programfolder.h"

#include <QDir>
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
