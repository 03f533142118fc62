// The export to iCalendar: each list's records as the events another calendar reads, in the
// desktop's zone, with stable UIDs; damaged records left out and counted.
#include "calendarfile.h"
#include "icalexport.h"
#include "icaltestdata.h"

#include <QSet>
#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace Core::Ical;
using namespace IcalTest;

namespace {

// Exports literal list lines with exportCalendar and parses the bytes back with Core::Ical::read,
// so the checks look mainly at the events another calendar would see. The moment and the zone are
// passed in, which fixes the first day of a series and its local times. Counts of written and
// unreadable records come from the export result itself. These two lines open the appointments
// list and must precede its records; the recurring appointments and birthdays start at once with
// their first record.
const QStringList Header = {"107", "192"};

// Today is Tuesday 15 December 2026.
QDateTime now()
{
    // The time of day matters too: it is later than the 08:30 used for the series below, and a
    // series that falls on today must still start today.
    return at("2026-12-15T10:53:30");
}

// Exports the lists, reads the result back and returns the events. The check inside is an EXPECT
// because an ASSERT can only be used in a function that returns nothing.
Calendar exported(const QStringList &afspraken, const QStringList &herhaald = {},
                  const QStringList &verjaardagen = {}, const QTimeZone &zone = amsterdam())
{
    const ExportResult result = exportCalendar(afspraken, herhaald, verjaardagen, now(), zone);
    // The variable has the name of the function, so the call needs the full qualification.
    const ReadResult read = Core::Ical::read(result.data);
    EXPECT_EQ(read.error, ReadResult::None);
    return read.calendar;
}

} // namespace

TEST(IcalExport, EachKindRepeatsByItsRuleFromItsFirstDayOnOrAfterToday)
{
    struct Case
    {
        const char *soort;
        Rule::Frequency frequency;
        QList<int> byDay; // 1 = Monday
        QDate first;
    };
    // Counted from Tuesday the 15th: kind 2, the weekend, first falls on Saturday the 19th, kind
    // 3, Monday, has to wait until the 21st, and kind 4, Tuesday, is today itself.
    const Case cases[] = {
        {"0", Rule::Daily, {}, QDate(2026, 12, 15)},
        {"1", Rule::Weekly, {1, 2, 3, 4, 5}, QDate(2026, 12, 15)},
        {"2", Rule::Weekly, {6, 7}, QDate(2026, 12, 19)},
        {"3", Rule::Weekly, {1}, QDate(2026, 12, 21)},
        {"4", Rule::Weekly, {2}, QDate(2026, 12, 15)},
        {"5", Rule::Weekly, {3}, QDate(2026, 12, 16)},
        {"6", Rule::Weekly, {4}, QDate(2026, 12, 17)},
        {"7", Rule::Weekly, {5}, QDate(2026, 12, 18)},
        {"8", Rule::Weekly, {6}, QDate(2026, 12, 19)},
        {"9", Rule::Weekly, {7}, QDate(2026, 12, 20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.soort);
        const Calendar calendar = exported(Header, {"08:30", "08:20", c.soort, "Werk"});
        ASSERT_EQ(calendar.events.size(), 1);
        const Event &event = calendar.events.front();
        ASSERT_EQ(event.rules.size(), 1);
        const Rule &rule = event.rules.front();
        EXPECT_EQ(rule.frequency, c.frequency);
        QList<int> days;
        for (const RuleDay &day : rule.byDay) {
            // A position would pick one such weekday of a month, as in -1FR for the last Friday. A
            // weekly rule must have none.
            EXPECT_EQ(day.position, 0);
            days.append(day.weekday);
        }
        EXPECT_EQ(days, c.byDay);
        // Neither a count nor a last day: a recurring appointment goes on without end.
        EXPECT_EQ(rule.count, 0);
        EXPECT_FALSE(rule.until);
        EXPECT_EQ(event.start->kind, Moment::Zoned);
        EXPECT_EQ(event.start->tzid, "Europe/Amsterdam");
        EXPECT_EQ(event.start->date, c.first);
        EXPECT_EQ(event.start->time, QTime(8, 30));
        ASSERT_EQ(event.alarms.size(), 1);
        // Offsets are in seconds from the start: 08:20 is ten minutes before 08:30, so -600.
        EXPECT_EQ(event.alarms.front().offset, -600);
        EXPECT_EQ(event.summary, "Werk");
    }
}

TEST(IcalExport, AppointmentsAtTheirLocalTimeWithAnAlarmThatIsMarkedAcknowledgedOnceGiven)
{
    // Each record is date, alarm, time, description and flag. The second one has its alarm at
    // 14:00, after its time of 13:30, and the flag "1" of an alarm already given.
    const Calendar calendar = exported(Header + QStringList{
                                                    "07-03-2027",
                                                    "09:45",
                                                    "10:00",
                                                    "Tandarts",
                                                    "0",
                                                    "01-07-2026",
                                                    "14:00",
                                                    "13:30",
                                                    "Na afloop",
                                                    "1",
                                                });
    ASSERT_EQ(calendar.events.size(), 2);
    const Event &dentist = calendar.events.at(0);
    EXPECT_EQ(dentist.start->date, QDate(2027, 3, 7));
    EXPECT_EQ(dentist.start->time, QTime(10, 0));
    EXPECT_EQ(dentist.start->tzid, "Europe/Amsterdam");
    EXPECT_TRUE(dentist.rules.isEmpty());
    ASSERT_EQ(dentist.alarms.size(), 1);
    EXPECT_EQ(dentist.alarms.front().action, "DISPLAY");
    EXPECT_EQ(dentist.alarms.front().offset, -15 * 60);
    // Flag "0" means the alarm is still to come; an acknowledgement here would keep the other
    // calendar silent.
    EXPECT_FALSE(dentist.alarms.front().acknowledged);

    // Reported already: the alarm after the time stays, and is marked as given (14:00 summer
    // time is 12:00 UTC), so another calendar does not give it again.
    const Alarm &given = calendar.events.at(1).alarms.front();
    // From 13:30 to 14:00 is thirty minutes, positive because the alarm comes after the start.
    EXPECT_EQ(given.offset, 30 * 60);
    ASSERT_TRUE(given.acknowledged);
    EXPECT_EQ(given.acknowledged->kind, Moment::Utc);
    EXPECT_EQ(given.acknowledged->date, QDate(2026, 7, 1));
    EXPECT_EQ(given.acknowledged->time, QTime(12, 0));
}

TEST(IcalExport, BirthdaysAreYearlyAllDayEventsAndTheTwentyNinthOfFebruaryIsFebruarysLastDay)
{
    const Calendar calendar = exported(Header, {}, {"12-05", "Jan", "29-02", "Schrikkel"});
    ASSERT_EQ(calendar.events.size(), 2);
    const Event &jan = calendar.events.at(0);
    EXPECT_EQ(jan.summary, "Verjaardag Jan");
    EXPECT_EQ(jan.start->kind, Moment::Date);
    // 12 May 2026 has already passed on 15 December. The yearly event still starts in this year,
    // unlike a recurring appointment, which starts today or later.
    EXPECT_EQ(jan.start->date, QDate(2026, 5, 12));
    // The end of an all-day event is the first day after it, so one day runs from the 12th to the
    // 13th.
    EXPECT_EQ(jan.end->date, QDate(2026, 5, 13));
    // Transparent events leave the day free in the other calendar.
    EXPECT_TRUE(jan.transparent);
    EXPECT_TRUE(jan.alarms.isEmpty());
    ASSERT_EQ(jan.rules.size(), 1);
    EXPECT_EQ(jan.rules.front().frequency, Rule::Yearly);
    EXPECT_TRUE(jan.rules.front().byMonthDay.isEmpty());

    // From the last leap year, on the last day of February: 28 February in common years.
    const Event &leap = calendar.events.at(1);
    EXPECT_EQ(leap.start->date, QDate(2024, 2, 29));
    EXPECT_EQ(leap.rules.front().byMonth, QList<int>{2});
    // Day -1 counts from the end of the month. Together with month 2 it gives the 29th in leap
    // years and the 28th in others, where a plain yearly repeat of 29 February would skip the
    // common years.
    EXPECT_EQ(leap.rules.front().byMonthDay, QList<int>{-1});
}

TEST(IcalExport, DamagedRecordsAreLeftOutAndCountedPerList)
{
    // Two of these seven can be written, "Goed" and "Spatie". The other five fail on a day that
    // does not exist, on letters, on the hour 24, on an empty alarm and on a record that stops
    // after two lines.
    const QStringList afspraken = Header + QStringList{
                                               "07-03-2027", "09:45", "10:00", "Goed",       "0", //
                                               "31-02-2027", "09:45", "10:00", "Geen dag",   "0", //
                                               "xx-03-2027", "09:45", "10:00", "Letters",    "0", //
                                               "07-03-2027", "09:45", "24:00", "Geen tijd",  "0", //
                                               "07-03-2027", "",      "10:00", "Geen alarm", "0", //
                                               " 7-03-2027", " 9:45", "10:00", "Spatie",     "0", //
                                               "08-03-2027", "09:45", // cut short
                                           };
    // Only the first is whole. Kind "x" is no number, kind 10 is past the last one, and "8:0" is
    // not a time in the file's form.
    const QStringList herhaald = {
        "08:00", "07:55", "1",  "Goed",     //
        "08:00", "07:55", "x",  "Soort x",  //
        "08:00", "07:55", "10", "Soort 10", //
        "8:0",   "07:55", "1",  "Tijd",     //
    };
    // Seven lines make three pairs and a loose date. The pair with 05-12 is good; 30 February, the
    // empty date and the loose "13-13" are counted as unreadable.
    const QStringList verjaardagen = {"30-02", "Niemand", "05-12", "Sint", "", "Leeg", "13-13"};
    const ExportResult result =
        exportCalendar(afspraken, herhaald, verjaardagen, now(), amsterdam());
    EXPECT_EQ(result.written.afspraken, 2); // a blank before a digit is read as the alarm reads it
    EXPECT_EQ(result.unreadable.afspraken, 5);
    EXPECT_EQ(result.written.herhaald, 1);
    EXPECT_EQ(result.unreadable.herhaald, 3);
    EXPECT_EQ(result.written.verjaardagen, 1);
    EXPECT_EQ(result.unreadable.verjaardagen, 3);
    // Two appointments, one recurring appointment and one birthday: what was counted as written is
    // what can be read back.
    EXPECT_EQ(Core::Ical::read(result.data).calendar.events.size(), 4);
    EXPECT_EQ(exportMessage(result, "/tmp/uit.ics"),
              "Geëxporteerd naar '/tmp/uit.ics': 2 afspraken, 1 herhaalde afspraak en "
              "1 verjaardag.\nNiet geëxporteerd omdat een datum, tijd of soort niet klopt: "
              "5 afspraken, 3 herhaalde afspraken en 3 verjaardagen.");
}

TEST(IcalExport, UidsFollowTheRecordSoASecondExportUpdatesInsteadOfDoubling)
{
    // The first two differ only in alarm and flag, and the recurring appointment and the birthday
    // have the same description as well. Five records must still give five different UIDs.
    const QStringList afspraken = Header + QStringList{
                                               "07-03-2027", "09:45", "10:00", "Tandarts", "0", //
                                               "07-03-2027", "09:30", "10:00", "Tandarts", "1", //
                                               "07-03-2027", "09:45", "10:00", "Kapper",   "0", //
                                           };
    const QStringList herhaald = {"08:00", "07:55", "1", "Tandarts"};
    const QStringList verjaardagen = {"07-03", "Tandarts"};
    auto uids = [&](const QDateTime &when) {
        QStringList list;
        const ExportResult result =
            exportCalendar(afspraken, herhaald, verjaardagen, when, amsterdam());
        for (const Event &event : Core::Ical::read(result.data).calendar.events)
            list.append(event.uid);
        return list;
    };
    const QStringList first = uids(now());
    // Forty days on, the series may start on another day, since its first day follows the clock.
    // The UIDs must not follow it, or another calendar would add the events again.
    EXPECT_EQ(first, uids(now().addDays(40)));
    EXPECT_EQ(QSet<QString>(first.begin(), first.end()).size(), first.size());
    for (const QString &uid : first)
        EXPECT_TRUE(uid.endsWith("@planwacht")) << uid.toStdString();
}

TEST(IcalExport, TextsLeaveAsUtf8FoldedByTheLibraryWithoutSplittingACharacter)
{
    // The text mixes characters of two and three bytes with the semicolon, comma and backslash
    // that iCalendar escapes. Six copies make it long enough to be folded over several lines.
    const QString beschrijving = QString("Café € ‘citaat’; komma, backslash \\ ").repeated(6) + "!";
    const ExportResult result =
        exportCalendar(Header + QStringList{"07-03-2027", "09:45", "10:00", beschrijving, "0"}, {},
                       {}, now(), amsterdam());
    EXPECT_TRUE(result.data.contains("Caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_TRUE(result.data.contains("citaat\xE2\x80\x99\\; komma\\, backslash \\\\"));
    for (const QByteArray &line : result.data.split('\n')) {
        EXPECT_LE(line.size(), 76) << line.toStdString(); // 75 octets and the CR
        // Each line gets a decoder of its own, so a character split by a fold shows as an error
        // and is not joined again with the next line.
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)QString(utf8(line));
        EXPECT_FALSE(utf8.hasError()) << line.toStdString();
    }
    // Reading has to undo both the folding and the escapes.
    EXPECT_EQ(Core::Ical::read(result.data).calendar.events.front().summary, beschrijving);
}

// The VTIMEZONE written must give every local time the offset the zone database gives it:
// read back under a name the library cannot know, only the file's own definition serves.
TEST(IcalExport, TheZoneDefinitionGivesEveryTimeItsOffsetInAnyYear)
{
    // The zones cover summer time in the north and in the south, a zone that gave it up between
    // the years tested, and zones without it in these years.
    for (const char *id : {"Europe/Amsterdam", "America/New_York", "Australia/Sydney",
                           "America/Sao_Paulo", "Asia/Tokyo", "UTC"}) {
        SCOPED_TRACE(id);
        const QTimeZone zone(id);
        QStringList afspraken = Header;
        QList<QDateTime> moments;
        for (int year : {2004, 2015, 2026, 2027, 2040}) {
            for (int month = 1; month <= 12; ++month) {
                for (QTime time : {QTime(0, 30), QTime(12, 0), QTime(23, 30)}) {
                    // Every month has these days, so no date has to be skipped.
                    for (int day : {1, 8, 15, 22, 28}) {
                        const QDateTime moment(QDate(year, month, day), time, zone);
                        moments.append(moment);
                        // The record is written from the moment itself, so the file and the
                        // expected value name the same local time.
                        afspraken << moment.toString("dd-MM-yyyy") << "08:00"
                                  << moment.toString("HH:mm") << "Afspraak"
                                  << "0";
                    }
                }
            }
        }
        QByteArray data = exportCalendar(afspraken, {}, {}, now(), zone).data;
        // The definition has "TZID:" and the events refer to it with "TZID=". Both must be renamed
        // alike, or the events would point to a zone the file does not define.
        data.replace(QByteArray("TZID:" + QByteArray(id)), "TZID:Test/Eigen");
        data.replace(QByteArray("TZID=" + QByteArray(id)), "TZID=Test/Eigen");
        const ReadResult read = Core::Ical::read(data);
        // Stops here when the counts differ, since the loop pairs events and moments by index.
        ASSERT_EQ(read.calendar.events.size(), moments.size());
        for (int i = 0; i < moments.size(); ++i) {
            const Moment &start = *read.calendar.events.at(i).start;
            ASSERT_TRUE(start.utc) << moments.at(i).toString().toStdString();
            EXPECT_EQ(*start.utc, moments.at(i).toSecsSinceEpoch())
                << moments.at(i).toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(IcalExport, DatesTypedFarOffDoNotSpoilTheZoneForTheOthers)
{
    const QStringList afspraken =
        Header + QStringList{"01-01-0001", "09:00", "09:00", "Jaar een",  "0", //
                             "01-07-2027", "09:00", "09:00", "Zomer",     "0", //
                             "31-12-9999", "09:00", "09:00", "Jaar 9999", "0"};
    const ExportResult result = exportCalendar(afspraken, {}, {}, now(), amsterdam());
    EXPECT_EQ(result.written.afspraken, 2); // no calendar date after 3000
    EXPECT_EQ(result.unreadable.afspraken, 1);
    // The year 1 is written, but the zone definition may not grow with every change of the clocks
    // since then.
    EXPECT_LT(result.data.size(), 60000);
    QByteArray data = result.data;
    // Under this name only the definition in the file can give the offset, as in the test above.
    data.replace("Europe/Amsterdam", "Test/Eigen");
    const ReadResult read = Core::Ical::read(data);
    ASSERT_EQ(read.calendar.events.size(), 2);
    // The second event is "Zomer": 09:00 in summer time, 07:00 UTC, in spite of the far dates
    // around it.
    EXPECT_EQ(read.calendar.events.at(1).start->utc,
              QDateTime(QDate(2027, 7, 1), QTime(9, 0), amsterdam()).toSecsSinceEpoch());
}
