// Putting an alarm off: the appointment a snoozed entry becomes, at every turn of the calendar,
// the one-off appointment whose own alarm moves, and how either reaches the appointments file.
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

TEST(Sluimer, AnAddedAppointmentHasTheNewAlarmAsItsDateAndTime)
{
    const Case cases[] = {
        {"within the hour",
         {"08-03-2004", "10:15", "10:30", "Tandarts"},
         at(2004, 3, 8, 10, 15, 40),
         5,
         {"08-03-2004", "10:20", "10:20", "Tandarts", "0"}},
        {"across midnight: the list shows it when it comes, not a day late",
         Tandarts,
         at(2004, 3, 7, 23, 55, 1),
         10,
         {"08-03-2004", "00:05", "00:05", "Tandarts", "0"}},
        {"the seconds never round up",
         Tandarts,
         at(2004, 3, 7, 23, 55, 59),
         10,
         {"08-03-2004", "00:05", "00:05", "Tandarts", "0"}},
        {"across a month end",
         Tandarts,
         at(2004, 4, 30, 23, 50),
         15,
         {"01-05-2004", "00:05", "00:05", "Tandarts", "0"}},
        {"across a year end",
         {"31-12-2004", "23:50", "23:59", "Oliebollen bakken"},
         at(2004, 12, 31, 23, 55),
         10,
         {"01-01-2005", "00:05", "00:05", "Oliebollen bakken", "0"}},
        {"onto 29 February of a leap year",
         Tandarts,
         at(2004, 2, 28, 23, 58),
         5,
         {"29-02-2004", "00:03", "00:03", "Tandarts", "0"}},
        {"from 29 February",
         Tandarts,
         at(2004, 2, 29, 23, 45),
         30,
         {"01-03-2004", "00:15", "00:15", "Tandarts", "0"}},
        {"past 28 February of another year",
         Tandarts,
         at(2005, 2, 28, 23, 58),
         5,
         {"01-03-2005", "00:03", "00:03", "Tandarts", "0"}},
        {"a holiday",
         {"25-12", "n.v.t.", "n.v.t.", "1e Kerstdag"},
         at(2004, 12, 25, 9, 12, 30),
         10,
         {"25-12-2004", "09:22", "09:22", "1e Kerstdag", "0"}},
        {"a birthday, across midnight",
         {"31-01", "n.v.t.", "n.v.t.", "Verjaardag Jan"},
         at(2005, 1, 31, 23, 59),
         60,
         {"01-02-2005", "00:59", "00:59", "Verjaardag Jan", "0"}},
        {"a recurring appointment",
         {"n.v.t.", "07:55", "08:00", "Medicijnen innemen"},
         at(2004, 3, 8, 7, 55, 1),
         15,
         {"08-03-2004", "08:10", "08:10", "Medicijnen innemen", "0"}},
        {"a damaged time line",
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
        shown({"28-03-2004", "03:05", "03:05", "Koffie", "0"}));
    // The clock goes back from 03:00 to 02:00: ten minutes after the first 02:55 it reads 02:05,
    // which Planwacht, comparing clock readings, gives at its next minute: too early rather than
    // an hour late.
    const QDateTime firstOf255 =
        QDateTime(QDate(2004, 10, 31), QTime(0, 55), QTimeZone::utc()).toTimeZone(amsterdam);
    ASSERT_EQ(firstOf255.time(), QTime(2, 55));
    EXPECT_EQ(shown(Sluimer::afspraak(entry, firstOf255, 10)),
              shown({"31-10-2004", "02:05", "02:05", "Koffie", "0"}));
}

class SluimerFile : public testing::Test
{
protected:
    QStringList file() const { return LineFile::load(path); }
    void save(const QStringList &lines) { LineFile::save(path, lines); }
    Sluimer::Snoozed snooze(const QStringList &entry, const QDateTime &now, int minutes = 10)
    {
        return Sluimer::snooze(dir.path(), entry, now, minutes);
    }

    QTemporaryDir dir;
    QString path = dir.filePath("Planwacht.dat");
    // Given at 23:55 and put off by ten minutes, the alarm comes back after midnight.
    const QDateTime late = at(2004, 3, 7, 23, 55, 20);
    const QStringList added = afspraak("Tandarts", "0", "08-03-2004", "00:05", "00:05");
};

// Snoozing a one-off appointment within its day moves its own alarm: the same record, so the
// list shows it once, with its own time; it is due again, once.
TEST_F(SluimerFile, AOneOffAppointmentOnItsOwnDateMovesItsAlarmInItsOwnRecord)
{
    const QStringList before = afspraak("Vroeger", "1", "08-03-2004", "09:00", "08:00");
    const QStringList given = afspraak("Tandarts", "1", "08-03-2004", "10:30", "10:15");
    const QStringList after = afspraak("Later", "0", "08-03-2004", "10:45", "10:40");
    save(TestRecords::bestand({"300", "200"}, {before, given, after}));

    const Sluimer::Snoozed done =
        snooze({"08-03-2004", "10:15", "10:30", "Tandarts"}, at(2004, 3, 8, 10, 15, 40), 30);
    EXPECT_TRUE(done.done) << done.message.toStdString();
    EXPECT_TRUE(done.message.isEmpty()) << done.message.toStdString();
    const QStringList moved = afspraak("Tandarts", "0", "08-03-2004", "10:30", "10:45");
    EXPECT_EQ(done.record, moved);
    EXPECT_EQ(file(), TestRecords::bestand({"300", "200"}, {before, moved, after}));
    // The moved record keeps the UID its fields gave it before, in the UID file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Planwacht.dat", "Planwacht_Uid.jsonl"}))
        << "no lock or half-written file is left behind";
}

// Only a one-off appointment's record can be moved, and only on its own date: everything else
// comes back as a record of its own, and the record that gave the alarm stays as it was.
TEST_F(SluimerFile, OtherEntriesComeBackAsANewRecordBesideTheOneThatGaveTheAlarm)
{
    const QStringList tandarts = afspraak("Tandarts", "1", "07-03-2004", "23:59", "23:55");
    const QStringList feest = afspraak("Feest", "1", "07-03-2004", "20:00", "19:00");
    const struct
    {
        const char *name;
        QStringList entry;
        QStringList record;
    } cases[] = {
        {"across midnight", {"07-03-2004", "23:55", "23:59", "Tandarts"}, added},
        {"a recurring appointment with the same lines",
         {"n.v.t.", "23:55", "23:59", "Tandarts"},
         added},
        {"a birthday",
         {"07-03", "n.v.t.", "n.v.t.", "Verjaardag Anna"},
         afspraak("Verjaardag Anna", "0", "08-03-2004", "00:05", "00:05")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        save(afsprakenBestand({feest, tandarts}));
        const Sluimer::Snoozed done = snooze(c.entry, late);
        EXPECT_TRUE(done.done);
        EXPECT_TRUE(done.message.isEmpty()) << done.message.toStdString();
        EXPECT_EQ(done.record, c.record);
        EXPECT_EQ(file(), afsprakenBestand({feest, tandarts, c.record}));
    }
}

// The record is sought under the file's lock, in what the file holds then: one another program
// removed or changed meanwhile is not made up again, and the snooze is not lost either.
TEST_F(SluimerFile, ARecordGoneMeanwhileGetsTheSnoozeAsANewOneAndTheMessageSaysSo)
{
    const QStringList other = afspraak("Kapper", "0", "08-03-2004", "11:00", "10:50");
    for (const QStringList &changed :
         {QStringList(), afspraak("Tandarts", "1", "08-03-2004", "11:30", "10:15")}) {
        SCOPED_TRACE(changed.isEmpty() ? "removed" : "its time changed");
        save(TestRecords::bestand({"107", "192"}, {other}) + changed);
        const Sluimer::Snoozed done =
            snooze({"08-03-2004", "10:15", "10:30", "Tandarts"}, at(2004, 3, 8, 10, 15), 10);
        EXPECT_TRUE(done.done);
        const QStringList record = afspraak("Tandarts", "0", "08-03-2004", "10:25", "10:25");
        EXPECT_EQ(done.record, record);
        EXPECT_EQ(done.message,
                  "De afspraak \"Tandarts\" staat niet meer in het afsprakenbestand: een ander "
                  "programma heeft haar intussen gewijzigd of verwijderd. Het uitgestelde alarm is "
                  "toegevoegd als nieuwe afspraak op 08-03-2004 om 10:25.");
        EXPECT_EQ(file(), TestRecords::bestand({"107", "192"}, {record, other}) + changed);
    }
}

TEST_F(SluimerFile, AMissingOrDamagedFileGetsThePositionOfAFirstStart)
{
    EXPECT_TRUE(snooze(Tandarts, late).done);
    EXPECT_EQ(file(), afsprakenBestand({added}));

    // A file that lost its second position line keeps its first.
    save({"300"});
    EXPECT_TRUE(snooze(Tandarts, late).done);
    EXPECT_EQ(file(), TestRecords::bestand({"300", "192"}, {added}));
}

TEST_F(SluimerFile, AFileThatCannotBeReadOrWrittenIsLeftAsItWasAndTheMessageSaysWhy)
{
    // Something that is no file in its place cannot be read, even by the superuser.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Planwacht.dat"));
    Sluimer::Snoozed done = snooze(Tandarts, late);
    EXPECT_FALSE(done.done);
    EXPECT_EQ(done.message, "Het alarm is niet uitgesteld: het afsprakenbestand " +
                                QDir::toNativeSeparators(path) +
                                " kan niet worden gelezen. Controleer of je dat bestand mag lezen. "
                                "Het alarm blijft in de lijst staan.");
    EXPECT_TRUE(QFileInfo(path).isDir());

    // A data folder that is gone (a drive taken away) cannot be written, again for anyone.
    const QString gone = dir.filePath("weg");
    done = Sluimer::snooze(gone, Tandarts, late, 10);
    EXPECT_FALSE(done.done);
    EXPECT_EQ(done.message,
              "Het alarm is niet uitgesteld: het afsprakenbestand " +
                  QDir::toNativeSeparators(QDir(gone).filePath("Planwacht.dat")) +
                  " kan niet worden geschreven. Controleer of je in die map mag schrijven en of "
                  "de schijf niet vol is; houdt een ander programma het bestand bezet, probeer "
                  "het dan zo nog eens. Het alarm blijft in de lijst staan.");
    EXPECT_FALSE(QFileInfo::exists(gone));
}
