// The settings file: where it lies, what "Geluid bij alarm" reads from it and how it is stored.
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Core;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(Settings, TheFileIsAnIniFileBesideTheDataFiles)
{
    QTemporaryDir data;
    EXPECT_EQ(Settings::filePath(data.path()), data.filePath("Planwacht.ini"));

    EXPECT_TRUE(Settings::setSoundOnAlarm(data.path(), false).ok);
    EXPECT_EQ(contents(data.filePath("Planwacht.ini")), "[Alarm]\nSound=false\n");
    EXPECT_FALSE(Settings::soundOnAlarm(data.path()));
    EXPECT_TRUE(Settings::setSoundOnAlarm(data.path(), true).ok);
    EXPECT_TRUE(Settings::soundOnAlarm(data.path()));
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files), QStringList({"Planwacht.ini"}))
        << "nothing else is written, and no lock is left behind";
}

TEST(Settings, SoundStaysOnUnlessTheFileSaysOff)
{
    struct Case
    {
        const char *name;
        QByteArray file; // nothing: no file at all
        bool sound;
    };
    const Case cases[] = {
        {"no file", {}, true},
        {"empty file", "", true},
        {"other keys only", "[Venster]\nLinks=3\n", true},
        {"off", "[Alarm]\nSound=false\n", false},
        {"off as a number", "[Alarm]\nSound=0\n", false},
        {"off with capitals and blanks, as typed by hand", "[Alarm]\nSound = False \n", false},
        {"on", "[Alarm]\nSound=true\n", true},
        {"a value that is no yes or no", "[Alarm]\nSound=misschien\n", true},
        {"damaged bytes", QByteArray("\xff\xfe[Al\0arm\nSound", 15), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        if (!c.file.isNull())
            writeFile(data.filePath("Planwacht.ini"), c.file);
        EXPECT_EQ(Settings::soundOnAlarm(data.path()), c.sound);
    }
}

TEST(Settings, AFileThatCannotBeWrittenGivesADutchMessageNamingIt)
{
    QTemporaryDir data;
    // A folder in the file's place cannot be replaced by a file, even by the superuser.
    ASSERT_TRUE(QDir(data.path()).mkdir("Planwacht.ini"));
    const Check saved = Settings::setSoundOnAlarm(data.path(), false);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message.toStdString(),
              "De instelling \"Geluid bij alarm\" kon niet worden bewaard: het bestand " +
                  QDir::toNativeSeparators(data.filePath("Planwacht.ini")).toStdString() +
                  " kan niet worden geschreven. Controleer of je in die map mag schrijven.");
    EXPECT_TRUE(Settings::soundOnAlarm(data.path())) << "what holds is still on";
}

// The latest minute the alarm check looked at: kept on the wall clock as written, beside the
// other settings, and none when the file holds nothing that reads as one.
TEST(Settings, TheLastCheckIsKeptBesideTheOtherSettings)
{
    QTemporaryDir data;
    EXPECT_FALSE(Settings::lastCheck(data.path()).isValid()) << "a first start";
    ASSERT_TRUE(Settings::setSoundOnAlarm(data.path(), false).ok);
    const WallMinute skipped = WallMinute::at(QDate(2027, 3, 28), 2 * 60 + 30);
    EXPECT_TRUE(Settings::setLastCheck(data.path(), skipped));
    EXPECT_EQ(contents(data.filePath("Planwacht.ini")),
              "[Alarm]\nLastCheck=2027-03-28T02:30\nSound=false\n");
    EXPECT_EQ(Settings::lastCheck(data.path()), skipped)
        << "the minute summer time skips is read as written";
    EXPECT_FALSE(Settings::soundOnAlarm(data.path()));

    for (const QByteArray &file :
         {QByteArray("[Alarm]\nLastCheck=gisteren\n"),
          QByteArray("[Alarm]\nLastCheck=2027-02-30T10:00\n"), QByteArray("\xff\xfe[Al\0arm", 9)}) {
        writeFile(data.filePath("Planwacht.ini"), file);
        EXPECT_FALSE(Settings::lastCheck(data.path()).isValid()) << file.toStdString();
    }
    ASSERT_TRUE(QFile::remove(data.filePath("Planwacht.ini")));
    ASSERT_TRUE(QDir(data.path()).mkdir("Planwacht.ini"));
    EXPECT_FALSE(Settings::setLastCheck(data.path(), skipped));
}

// How far ahead an import takes in the occurrences of a series: twelve months unless the file
// says otherwise, and never less than one or more than five years.
TEST(Settings, TheImportHorizonIsTwelveMonthsUnlessTheFileSaysOtherwise)
{
    const struct
    {
        const char *name;
        QByteArray file; // nothing: no file at all
        int months;
    } cases[] = {
        {"no file", {}, 12},
        {"other keys only", "[Alarm]\nSound=false\n", 12},
        {"six months", "[Import]\nHorizonMonths=6\n", 6},
        {"typed with blanks", "[Import]\nHorizonMonths = 24 \n", 24},
        {"none", "[Import]\nHorizonMonths=0\n", 1},
        {"negative", "[Import]\nHorizonMonths=-3\n", 1},
        {"a century", "[Import]\nHorizonMonths=1200\n", 60},
        {"no number", "[Import]\nHorizonMonths=een jaar\n", 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        if (!c.file.isNull())
            writeFile(Settings::filePath(data.path()), c.file);
        EXPECT_EQ(Settings::importHorizonMonths(data.path()), c.months);
    }
}
