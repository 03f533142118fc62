// The appointment book: the alarm check's bookkeeping over a run, and marks that survive another
// program's write.
#include "appointmentbook.h"
#include "errors.h"
#include "linefile.h"
#include "settings.h"
#include "testrecords.h"

#include <QFileInfo>
#include <QTimeZone>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Core;
using namespace TestRecords;

namespace {

constexpr int Saturday = 7;

QStringList beschrijvingen(const AlarmCheck &check)
{
    QStringList out;
    for (qsizetype i = 3; i < check.alarmList.size(); i += 4)
        out << check.alarmList.at(i);
    return out;
}

class AppointmentBookTest : public testing::Test
{
protected:
    void open(const QStringList &afspraken, const QStringList &herhaald = {},
              const QStringList &verjaardagen = {})
    {
        LineFile::save(dir.filePath("Planwacht.dat"), afspraken);
        LineFile::save(dir.filePath("Planwacht_Herhaald.dat"), herhaald);
        LineFile::save(dir.filePath("Planwacht_Verjaardagen.dat"), verjaardagen);
        book.setFolder(dir.path());
        for (auto list : {AppointmentBook::Afspraken, AppointmentBook::Herhaald,
                          AppointmentBook::Verjaardagen})
            book.load(list);
    }
    QString handOff() const { return dir.filePath("~Afspraken.tmp"); }

    QTemporaryDir dir;
    AppointmentBook book;
};

} // namespace

TEST_F(AppointmentBookTest, HolidaysAtTheFirstCheckOfEachDayAndRecurringOnceInItsMinute)
{
    open(afsprakenBestand({}), {"08:00", "08:00", "0", "Elke dag"}, {"25-12", "Jan"});
    EXPECT_EQ(beschrijvingen(book.check({"25-12-2004", "08:00", Saturday})),
              QStringList({"1e Kerstdag", "Verjaardag Jan", "Elke dag"}));
    // The same minute again (a reload, a clock set back): nothing new.
    EXPECT_TRUE(book.check({"25-12-2004", "08:00", Saturday}).alarmList.isEmpty());
    EXPECT_TRUE(book.check({"25-12-2004", "08:01", Saturday}).alarmList.isEmpty());
    // A Planwacht that runs on into the next day.
    EXPECT_EQ(beschrijvingen(book.check({"26-12-2004", "00:00", 1})),
              QStringList({"2e Kerstdag"}));
    EXPECT_EQ(beschrijvingen(book.check({"26-12-2004", "08:00", 1})), QStringList({"Elke dag"}));
}

// Another program removed one of the due appointments just before the marks were written: the
// others are marked all the same, so the next check does not report them a second time.
TEST_F(AppointmentBookTest, MarksOfTheDueAppointmentsThatRemainAreWritten)
{
    const QStringList a = afspraak("Alfa", "0", "07-03-2004", "09:30", "09:00"), b = afspraak("Bravo", "0", "07-03-2004", "09:30", "09:00"), c = afspraak("Charlie", "0", "07-03-2004", "09:30", "09:00");
    open(afsprakenBestand({a, b, c}));
    const AlarmCheck check = book.check({"07-03-2004", "09:00", 1});
    ASSERT_EQ(check.gemeld, QList<int>({0, 1, 2}));
    LineFile::save(dir.filePath("Planwacht.dat"), afsprakenBestand({a, c}));

    QSignalSpy changed(&book, &AppointmentBook::changed);
    book.handOff(check, handOff());
    const QStringList expected =
        afsprakenBestand({afspraak("Alfa", "1", "07-03-2004", "09:30", "09:00"), afspraak("Charlie", "1", "07-03-2004", "09:30", "09:00")});
    EXPECT_EQ(LineFile::load(dir.filePath("Planwacht.dat")), expected);
    EXPECT_EQ(book.afspraken(), expected);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(LineFile::load(handOff()).size(), 12);
    EXPECT_TRUE(book.check({"07-03-2004", "09:01", 1}).alarmList.isEmpty());
}

// A hand-off that cannot be written loses no alarm: nothing is marked, and the day's holidays
// and the check's recurring appointments come again with the next check.
TEST_F(AppointmentBookTest, AFailedHandOffMarksNothing)
{
    open(afsprakenBestand({afspraak("Alfa", "0", "25-12-2004", "09:30", "09:00")}), {"09:00", "09:00", "0", "Herhaald"});
    const AlarmCheck check = book.check({"25-12-2004", "09:00", Saturday});
    EXPECT_THROW(book.handOff(check, dir.filePath("geen map/~Afspraken.tmp")), PlatformError);
    EXPECT_EQ(book.afspraken(), afsprakenBestand({afspraak("Alfa", "0", "25-12-2004", "09:30", "09:00")}));
    EXPECT_EQ(beschrijvingen(book.check({"25-12-2004", "09:01", Saturday})),
              QStringList({"1e Kerstdag", "Herhaald", "Alfa"}));
}

TEST_F(AppointmentBookTest, ChangesPutAppointmentsAndBirthdaysInTheirOrder)
{
    open(afsprakenBestand({afspraak("Later", "0", "09-03-2004", "09:30", "09:00")}), {"10:00", "09:50", "0", "B"},
         {"31-01", "Jan"});
    book.apply(AppointmentBook::Afspraken, RecordChange::add(afspraak("Eerder", "0", "08-03-2004", "09:30", "09:00")));
    EXPECT_EQ(book.afspraken(), afsprakenBestand({afspraak("Eerder", "0", "08-03-2004", "09:30", "09:00"),
                                                  afspraak("Later", "0", "09-03-2004", "09:30", "09:00")}));
    book.apply(AppointmentBook::Verjaardagen, RecordChange::add({"01-01", "Piet"}));
    EXPECT_EQ(book.verjaardagen(), QStringList({"01-01", "Piet", "31-01", "Jan"}));
    // Recurring appointments keep the order in which they were entered.
    book.apply(AppointmentBook::Herhaald, RecordChange::add({"08:00", "07:50", "0", "A"}));
    EXPECT_EQ(book.herhaald(), QStringList({"10:00", "09:50", "0", "B", "08:00", "07:50", "0", "A"}));
    EXPECT_EQ(LineFile::load(dir.filePath("Planwacht_Herhaald.dat")), book.herhaald());
}

namespace {

// The minute the clock shows at a reading of the wall clock in Amsterdam.
Now amsterdam(const QDateTime &utc)
{
    return Now::at(utc.toTimeZone(QTimeZone("Europe/Amsterdam")));
}

} // namespace

// Both changes of summer time of 2027, checked minute by minute as the clock shows them: the
// alarm in the skipped hour comes at 03:00, the one in the repeated hour once, the one after it
// as ever.
TEST_F(AppointmentBookTest, EachRecurringAlarmOnceAcrossBothChangesOfSummerTime)
{
    if (!QTimeZone("Europe/Amsterdam").isValid())
        GTEST_SKIP() << "no time zone data";
    open(afsprakenBestand({}), {"02:30", "02:30", "0", "Half drie", "03:10", "03:10", "0",
                                "Tien over drie", "02:00", "02:00", "9", "Zondag twee uur"});
    const struct
    {
        const char *name;
        QDateTime from; // in UTC, an hour before the change
        QStringList given;
    } days[] = {
        {"28 March: 02:00 becomes 03:00",
         QDateTime(QDate(2027, 3, 28), QTime(0, 0), Qt::UTC),
         {"03:00 Half drie", "03:00 Zondag twee uur", "03:10 Tien over drie"}},
        {"31 October: 03:00 becomes 02:00",
         QDateTime(QDate(2027, 10, 30), QTime(23, 0), Qt::UTC),
         {"02:00 Zondag twee uur", "02:30 Half drie", "03:10 Tien over drie"}},
    };
    for (const auto &day : days) {
        SCOPED_TRACE(day.name);
        QStringList given;
        for (int minute = 0; minute <= 4 * 60; ++minute) {
            const Now now = amsterdam(day.from.addSecs(minute * 60));
            const AlarmCheck check = book.check(now);
            for (const QString &beschrijving : beschrijvingen(check))
                given << now.tijd + u' ' + beschrijving;
            if (!check.alarmList.isEmpty())
                book.handOff(check, handOff());
        }
        EXPECT_EQ(given.join(" | ").toStdString(), day.given.join(" | ").toStdString());
    }
}

// The computer sleeps with Planwacht running, or the clock is moved forward: what was passed
// over comes at the first check after it, each occurrence on its own day.
TEST_F(AppointmentBookTest, PassedOverAlarmsComeAtTheNextCheckEachOnItsOwnDay)
{
    open(afsprakenBestand({afspraak("Tandarts", "0", "05-03-2004", "08:30", "08:00")}),
         {"07:35", "07:30", "0", "Medicijnen", "23:55", "23:50", "7", "Vrijdagavond", "23:55",
          "23:50", "0", "Elke avond"});
    EXPECT_TRUE(book.check(Now::at(WallMinute::at(QDate(2004, 3, 5), 7 * 60))).alarmList.isEmpty());
    // Asleep from 07:00 to 09:00 on Friday.
    const AlarmCheck woken = book.check(Now::at(WallMinute::at(QDate(2004, 3, 5), 9 * 60)));
    EXPECT_EQ(beschrijvingen(woken), QStringList({"Medicijnen", "Tandarts"}));
    book.handOff(woken, handOff());
    EXPECT_TRUE(
        book.check(Now::at(WallMinute::at(QDate(2004, 3, 5), 9 * 60 + 1))).alarmList.isEmpty());
    // Asleep again from Friday 23:40 to Saturday 00:10: Friday's evening alarms are Friday's.
    EXPECT_TRUE(
        book.check(Now::at(WallMinute::at(QDate(2004, 3, 5), 23 * 60 + 40))).alarmList.isEmpty());
    const AlarmCheck midnight = book.check(Now::at(WallMinute::at(QDate(2004, 3, 6), 10)));
    EXPECT_EQ(beschrijvingen(midnight), QStringList({"Vrijdagavond", "Elke avond"}));
    book.handOff(midnight, handOff());
    // ... and block nothing of Saturday's.
    EXPECT_EQ(beschrijvingen(book.check(Now::at(WallMinute::at(QDate(2004, 3, 6), 7 * 60 + 30)))),
              QStringList({"Medicijnen"}));
    EXPECT_EQ(beschrijvingen(book.check(Now::at(WallMinute::at(QDate(2004, 3, 6), 23 * 60 + 50)))),
              QStringList({"Elke avond"}));
}

// A clock set back (by hand, or by a time server) gives nothing twice. One set back by more than
// 12 hours was wrong before: it is put right as at a start, and from then on the alarms come as
// the clock reaches them, rather than none for as long as it was wrong.
TEST_F(AppointmentBookTest, AClockSetBackGivesNoAlarmTwice)
{
    open(afsprakenBestand({}), {"09:45", "09:45", "0", "Koffie"});
    auto at = [](int day, int hour, int minute) {
        return Now::at(WallMinute::at(QDate(2004, 3, day), hour * 60 + minute));
    };
    EXPECT_EQ(beschrijvingen(book.check(at(7, 9, 45))), QStringList({"Koffie"}));
    EXPECT_TRUE(book.check(at(7, 10, 0)).alarmList.isEmpty());
    EXPECT_TRUE(book.check(at(7, 9, 44)).alarmList.isEmpty());
    EXPECT_TRUE(book.check(at(7, 9, 45)).alarmList.isEmpty());
    EXPECT_TRUE(book.check(at(7, 10, 1)).alarmList.isEmpty());
    // Set a day forward by mistake, then put right.
    EXPECT_TRUE(book.check(at(8, 9, 0)).alarmList.isEmpty());
    EXPECT_EQ(beschrijvingen(book.check(at(8, 9, 45))), QStringList({"Koffie"}));
    EXPECT_TRUE(book.check(at(7, 9, 30)).alarmList.isEmpty());
    EXPECT_EQ(beschrijvingen(book.check(at(7, 9, 45))), QStringList({"Koffie"}));
    EXPECT_TRUE(book.check(at(7, 9, 46)).alarmList.isEmpty());
}

// The latest minute looked at is kept in the settings file, so a later start gives, once, what
// was passed over while Planwacht did not run: switched on at 07:35, the 07:30 alarm comes.
TEST_F(AppointmentBookTest, ALaterStartGivesWhatWasPassedOverWhileItDidNotRun)
{
    const QStringList herhaald = {"07:35", "07:30", "0", "Medicijnen"};
    open(afsprakenBestand({}), herhaald);
    EXPECT_TRUE(book.check({"06-03-2004", "22:15", Saturday}).alarmList.isEmpty());
    EXPECT_EQ(Settings::lastCheck(dir.path()), WallMinute::at(QDate(2004, 3, 6), 22 * 60 + 15));

    AppointmentBook nextMorning;
    nextMorning.setFolder(dir.path());
    nextMorning.load(AppointmentBook::Herhaald);
    const AlarmCheck first = nextMorning.check({"07-03-2004", "07:35", 1});
    EXPECT_EQ(beschrijvingen(first), QStringList({"Medicijnen"}));
    nextMorning.handOff(first, handOff());
    EXPECT_EQ(Settings::lastCheck(dir.path()), WallMinute::at(QDate(2004, 3, 7), 7 * 60 + 35));

    AppointmentBook again;
    again.setFolder(dir.path());
    again.load(AppointmentBook::Herhaald);
    EXPECT_TRUE(again.check({"07-03-2004", "07:40", 1}).alarmList.isEmpty()) << "once";
    // Off for more than 12 hours after the alarm's minute: its next one comes as usual.
    Settings::setLastCheck(dir.path(), WallMinute::at(QDate(2004, 3, 6), 22 * 60));
    AppointmentBook evening;
    evening.setFolder(dir.path());
    evening.load(AppointmentBook::Herhaald);
    EXPECT_TRUE(evening.check({"07-03-2004", "19:31", 1}).alarmList.isEmpty());
}

// The settings file is written only when a later start needs it: not at every check, never
// while there are no recurring appointments at all, and at once when one is added.
TEST_F(AppointmentBookTest, TheMinuteIsKeptOnlyWhenALaterStartNeedsIt)
{
    const QString settings = Settings::filePath(dir.path());
    open(afsprakenBestand({}));
    for (int minute = 0; minute < 3; ++minute)
        book.check({"07-03-2004", QStringLiteral("07:%1").arg(minute, 2, 10, QChar(u'0')), 1});
    EXPECT_FALSE(QFileInfo::exists(settings)) << "a first start without recurring appointments";

    book.apply(AppointmentBook::Herhaald, RecordChange::add({"07:35", "07:30", "0", "Medicijnen"}));
    EXPECT_EQ(Settings::lastCheck(dir.path()), WallMinute::at(QDate(2004, 3, 7), 7 * 60 + 2));
    const QDateTime written = QFileInfo(settings).lastModified();
    for (int minute = 3; minute < 30; ++minute)
        book.check({"07-03-2004", QStringLiteral("07:%1").arg(minute), 1});
    EXPECT_EQ(QFileInfo(settings).lastModified(), written);
    EXPECT_EQ(Settings::lastCheck(dir.path()), WallMinute::at(QDate(2004, 3, 7), 7 * 60 + 2));

    // The alarm's check keeps its minute once the hand-off file holds the alarm.
    const AlarmCheck due = book.check({"07-03-2004", "07:30", 1});
    EXPECT_EQ(Settings::lastCheck(dir.path()), WallMinute::at(QDate(2004, 3, 7), 7 * 60 + 2));
    book.handOff(due, handOff());
    EXPECT_EQ(Settings::lastCheck(dir.path()), WallMinute::at(QDate(2004, 3, 7), 7 * 60 + 30));
}

// Records another program put at the end of the file (the backup tool's "<-") stand in date and
// time order in memory after the reload, as they do after a start; the reload writes nothing,
// and the next change writes the file in that order.
TEST_F(AppointmentBookTest, ReloadedListsStandInTheirOrderAndTheNextChangeWritesIt)
{
    const QStringList d16 = afspraak("16", "0", "16-12-2027", "09:30", "09:00"), d20 = afspraak("20", "0", "20-12-2027", "09:30", "09:00"),
                      d21 = afspraak("21", "0", "21-12-2027", "09:30", "09:00"), d22 = afspraak("22", "0", "22-12-2027", "09:30", "09:00");
    const QString path = dir.filePath("Planwacht.dat");
    open(afsprakenBestand({d16, d22, d20}), {}, {"31-01", "Jan", "01-01", "Piet"});
    EXPECT_EQ(book.afspraken(), afsprakenBestand({d16, d20, d22}));
    EXPECT_EQ(book.verjaardagen(), QStringList({"01-01", "Piet", "31-01", "Jan"}));

    const QStringList restored = afsprakenBestand({d16, d20, d22, d21});
    LineFile::save(path, restored);
    const QByteArray onDisk = LineFile::readBytes(path);
    ASSERT_EQ(book.changedOnDisk(), QList<AppointmentBook::List>{AppointmentBook::Afspraken});
    QSignalSpy changed(&book, &AppointmentBook::changed);
    EXPECT_TRUE(book.reloadOutsideChanges());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(book.afspraken(), afsprakenBestand({d16, d20, d21, d22}));
    EXPECT_EQ(LineFile::readBytes(path), onDisk);
    EXPECT_TRUE(book.changedOnDisk().isEmpty());

    // The menu's reload alike.
    book.reload(AppointmentBook::Afspraken);
    EXPECT_EQ(book.afspraken(), afsprakenBestand({d16, d20, d21, d22}));
    EXPECT_EQ(LineFile::readBytes(path), onDisk);

    const QStringList d18 = afspraak("18", "0", "18-12-2027", "09:30", "09:00");
    book.apply(AppointmentBook::Afspraken, RecordChange::add(d18));
    EXPECT_EQ(LineFile::load(path), afsprakenBestand({d16, d18, d20, d21, d22}));
    EXPECT_EQ(book.afspraken(), LineFile::load(path));
}

// A mark written on another program's unordered file leaves the list in order all the same.
TEST_F(AppointmentBookTest, MarksMadeOnAnotherProgramsWriteKeepTheListInOrder)
{
    const QStringList due = afspraak("Nu", "0", "07-03-2004", "09:30", "09:00"), later = afspraak("Later", "0", "09-03-2004", "09:30", "09:00"),
                      middle = afspraak("Tussen", "0", "08-03-2004", "09:30", "09:00");
    open(afsprakenBestand({due, later}));
    const AlarmCheck check = book.check({"07-03-2004", "09:00", 1});
    LineFile::save(dir.filePath("Planwacht.dat"), afsprakenBestand({due, later, middle}));
    book.handOff(check, handOff());
    EXPECT_EQ(book.afspraken(),
              afsprakenBestand({afspraak("Nu", "1", "07-03-2004", "09:30", "09:00"), middle, later}));
}
