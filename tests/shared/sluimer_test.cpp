// Putting an alarm off: the appointment a snoozed entry becomes, at every turn of the calendar,
// and how it reaches the appointments file.
#include "sluimer.h"

#include "linefile.h"
#include "testrecords.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Core;
using TestRecords::afspraak;
using TestRecords::afsprakenBestand;

namespace {

std::string shown(const QStringList &lines)
{
    return lines.join(QStringLiteral(" | ")).toStdString();
}

struct Case
{
    const char *name;
    QStringList entry; // as the hand-off file holds it
    QDateTime now;
    int minutes;
    QStringList record;
};

QDateTime at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

const QStringList Tandarts = {"07-03-2004", "23:55", "23:59", "Tandarts"};

} // namespace

TEST(Sluimer, TheChoicesAreFiveToSixtyMinutesWithTenFirst)
{
    EXPECT_EQ(Sluimer::minuteChoices(), QList<int>({5, 10, 15, 30, 60}));
    EXPECT_EQ(Sluimer::DefaultMinutes, 10);
}

TEST(Sluimer, TheEntryComesBackAsAnAppointmentAtNowPlusTheMinutes)
{
    const Case cases[] = {
        {"within the hour",
         {"08-03-2004", "10:15", "10:30", "Tandarts"},
         at(2004, 3, 8, 10, 15, 40),
         5,
         {"08-03-2004", "10:20", "10:30", "Tandarts", "0"}},
        {"across midnight",
         Tandarts,
         at(2004, 3, 7, 23, 55, 1),
         10,
         {"08-03-2004", "00:05", "23:59", "Tandarts", "0"}},
        {"the seconds never round up",
         Tandarts,
         at(2004, 3, 7, 23, 55, 59),
         10,
         {"08-03-2004", "00:05", "23:59", "Tandarts", "0"}},
        {"across a month end",
         Tandarts,
         at(2004, 4, 30, 23, 50),
         15,
         {"01-05-2004", "00:05", "23:59", "Tandarts", "0"}},
        {"across a year end",
         Tandarts,
         at(2004, 12, 31, 23, 30),
         60,
         {"01-01-2005", "00:30", "23:59", "Tandarts", "0"}},
        {"onto 29 February of a leap year",
         Tandarts,
         at(2004, 2, 28, 23, 58),
         5,
         {"29-02-2004", "00:03", "23:59", "Tandarts", "0"}},
        {"from 29 February",
         Tandarts,
         at(2004, 2, 29, 23, 45),
         30,
         {"01-03-2004", "00:15", "23:59", "Tandarts", "0"}},
        {"past 28 February of another year",
         Tandarts,
         at(2005, 2, 28, 23, 58),
         5,
         {"01-03-2005", "00:03", "23:59", "Tandarts", "0"}},
        {"a holiday has no time: it takes the new alarm time",
         {"25-12", "n.v.t.", "n.v.t.", "1e Kerstdag"},
         at(2004, 12, 25, 9, 12, 30),
         10,
         {"25-12-2004", "09:22", "09:22", "1e Kerstdag", "0"}},
        {"a birthday, across midnight",
         {"31-01", "n.v.t.", "n.v.t.", "Verjaardag Jan"},
         at(2005, 1, 31, 23, 59),
         60,
         {"01-02-2005", "00:59", "00:59", "Verjaardag Jan", "0"}},
        {"a recurring appointment keeps its time",
         {"n.v.t.", "07:55", "08:00", "Medicijnen innemen"},
         at(2004, 3, 8, 7, 55, 1),
         15,
         {"08-03-2004", "08:10", "08:00", "Medicijnen innemen", "0"}},
        {"a time with a blank for its first digit stays as stored",
         {"09-03-2004", " 8:30", " 8:45", "  Auto naar de garage "},
         at(2004, 3, 9, 8, 30, 2),
         10,
         {"09-03-2004", "08:40", " 8:45", "  Auto naar de garage ", "0"}},
        {"a damaged time line takes the new alarm time",
         {"09-03-2004", "08:30", "25:61", "Kapper"},
         at(2004, 3, 9, 8, 30),
         5,
         {"09-03-2004", "08:35", "08:35", "Kapper", "0"}},
        {"an entry cut short by a damaged file",
         {"09-03-2004"},
         at(2004, 3, 9, 8, 30),
         5,
         {"09-03-2004", "08:35", "08:35", "", "0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(Sluimer::afspraak(c.entry, c.now, c.minutes)), shown(c.record));
    }
}

TEST(Sluimer, AcrossAChangeOfSummerTimeTheMinutesAreThoseThatPass)
{
    const QTimeZone amsterdam("Europe/Amsterdam");
    if (!amsterdam.isValid())
        GTEST_SKIP() << "no time zone data";
    const QStringList entry = {"n.v.t.", "01:55", "02:00", "Koffie"};
    // The clock jumps from 02:00 to 03:00: ten minutes after 01:55 it reads 03:05.
    EXPECT_EQ(
        shown(Sluimer::afspraak(entry, QDateTime(QDate(2004, 3, 28), QTime(1, 55), amsterdam), 10)),
        shown({"28-03-2004", "03:05", "02:00", "Koffie", "0"}));
    // The clock goes back from 03:00 to 02:00: ten minutes after the first 02:55 it reads 02:05,
    // which Planwacht, comparing clock readings, gives at its next minute: too early rather than
    // an hour late.
    const QDateTime firstOf255 =
        QDateTime(QDate(2004, 10, 31), QTime(0, 55), QTimeZone::utc()).toTimeZone(amsterdam);
    ASSERT_EQ(firstOf255.time(), QTime(2, 55));
    EXPECT_EQ(shown(Sluimer::afspraak(entry, firstOf255, 10)),
              shown({"31-10-2004", "02:05", "02:00", "Koffie", "0"}));
}

class SluimerFile : public testing::Test
{
protected:
    QStringList file() const { return LineFile::load(path); }

    QTemporaryDir dir;
    QString path = dir.filePath("Planwacht.dat");
    const QStringList added = afspraak("Tandarts", "0", "08-03-2004", "23:59", "00:05");
};

TEST_F(SluimerFile, TheAppointmentJoinsTheOthersInDateAndTimeOrder)
{
    const QStringList earlier = afspraak("Eerder", "1", "08-03-2004", "00:05", "00:00");
    const QStringList later = afspraak("Later", "0", "08-03-2004", "09:30", "09:00");
    LineFile::save(path, TestRecords::bestand({"300", "200"}, {later, earlier}));

    const Check done = Sluimer::addRecord(dir.path(), added);
    EXPECT_TRUE(done.ok) << done.message.toStdString();
    // Ordered by date, then time, as Planwacht orders them: the snoozed entry's time is 23:59.
    EXPECT_EQ(file(), TestRecords::bestand({"300", "200"}, {earlier, later, added}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Planwacht.dat"}))
        << "no lock or half-written file is left behind";
}

TEST_F(SluimerFile, AMissingOrDamagedFileGetsThePositionOfAFirstStart)
{
    EXPECT_TRUE(Sluimer::addRecord(dir.path(), added).ok);
    EXPECT_EQ(file(), afsprakenBestand({added}));

    // A file that lost its second position line keeps its first.
    LineFile::save(path, {"300"});
    EXPECT_TRUE(Sluimer::addRecord(dir.path(), added).ok);
    EXPECT_EQ(file(), TestRecords::bestand({"300", "192"}, {added}));
}

TEST_F(SluimerFile, AFileThatCannotBeReadOrWrittenIsLeftAsItWasAndTheMessageSaysWhy)
{
    // Something that is no file in its place cannot be read, even by the superuser.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Planwacht.dat"));
    Check done = Sluimer::addRecord(dir.path(), added);
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.message, "Het alarm is niet uitgesteld: het afsprakenbestand " +
                                QDir::toNativeSeparators(path) +
                                " kan niet worden gelezen. Controleer of je dat bestand mag lezen. "
                                "Het alarm blijft in de lijst staan.");
    EXPECT_TRUE(QFileInfo(path).isDir());

    // A data folder that is gone (a drive taken away) cannot be written, again for anyone.
    const QString gone = dir.filePath("weg");
    done = Sluimer::addRecord(gone, added);
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.message,
              "Het alarm is niet uitgesteld: het afsprakenbestand " +
                  QDir::toNativeSeparators(QDir(gone).filePath("Planwacht.dat")) +
                  " kan niet worden geschreven. Controleer of je in die map mag schrijven en of "
                  "de schijf niet vol is; houdt een ander programma het bestand bezet, probeer "
                  "het dan zo nog eens. Het alarm blijft in de lijst staan.");
    EXPECT_FALSE(QFileInfo::exists(gone));
}
