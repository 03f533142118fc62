// The alarm check: what is due at a minute, in which order, and what it leaves to the caller.
#include "alarmcheck.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Core;

namespace {

// The weekday numbers the check takes run from Sunday as 1 to Saturday as 7, unlike Qt's, where
// Monday is 1.
constexpr int Sunday = 1, Wednesday = 4, Saturday = 7;

// Puts the two leading lines of the appointments file before the records. Records are added as
// given, so a test can pass one that is too short. The lists of recurring appointments and
// birthdays have no such leading lines.
QStringList afspraken(std::initializer_list<QStringList> records)
{
    QStringList lines = {"107", "192"};
    for (const QStringList &r : records)
        lines << r;
    return lines;
}

// Only the entries' descriptions, for compact expectations.
QStringList beschrijvingen(const AlarmCheck &check)
{
    QStringList out;
    // An entry takes four lines: date, alarm time, second time, description. The descriptions are
    // therefore at 3, 7, 11 and so on.
    for (qsizetype i = 3; i < check.alarmList.size(); i += 4)
        out << check.alarmList.at(i);
    return out;
}

// Gives no previous minute, so a recurring appointment can be due only in the very minute asked
// about. The weekday is passed on as given and not worked out from the date, so each caller must
// supply the one that belongs to it.
AlarmCheck check(const QStringList &a, const QStringList &h, const QStringList &v, QString datum,
                 QString tijd, int weekday, bool feestdagen = false)
{
    return ControleerAfspraken(a, h, v, Now{datum, tijd, weekday}, feestdagen);
}

} // namespace

TEST(IsGeweest, TrueExactlyWhenTheMomentIsAtOrBeforeNow)
{
    // A smaller unit may decide only when the larger ones are equal. 09:45 is past at 10:00
    // although 45 is more than 00, and 31-12-2004 is past on 01-01-2005 although its day and month
    // are higher. Comparing the texts as they stand would get such rows wrong.
    const struct
    {
        QString datum, alarm, nowDatum, nowTijd;
        bool due;
    } cases[] = {
        {"07-03-2004", "09:45", "07-03-2004", "09:45", true},
        {"07-03-2004", "09:45", "07-03-2004", "09:44", false},
        {"07-03-2004", "09:45", "07-03-2004", "09:50", true},
        {"07-03-2004", "09:45", "07-03-2004", "10:00", true},
        {"07-03-2004", "10:59", "07-03-2004", "10:00", false},
        {"06-03-2004", "17:00", "07-03-2004", "08:00", true},
        {"08-03-2004", "09:45", "07-03-2004", "23:59", false},
        {"31-12-2004", "23:00", "01-01-2005", "00:00", true},
        {"01-01-2005", "00:00", "31-12-2004", "23:59", false},
        {"15-02-2004", "12:00", "07-03-2004", "08:00", true},
        {"07-03-2004", " 9:30", "07-03-2004", "09:30", true}, // blank for the first hour digit
        {"07-03-2004", " 9:30", "07-03-2004", "09:29", false},
        {"xx-03-2004", "09:00", "07-03-2004", "10:00", false}, // damaged lines are never due
        {"07-03-2004", "", "07-03-2004", "10:00", false},
        {"07-03", "09:00", "07-03-2004", "10:00", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsGeweest(c.datum, c.alarm, c.nowDatum, c.nowTijd), c.due)
            << c.datum.toStdString() << " " << c.alarm.toStdString() << " at "
            << c.nowDatum.toStdString() << " " << c.nowTijd.toStdString();
    }
}

TEST(ControleerAfspraken, OneOffAppointmentIsReportedOnceItsMomentHasCome)
{
    // The last two are long past, but only the flag "0" lets a record be reported: "1" and an
    // unknown "x" both keep it quiet.
    const QStringList a = afspraken({{"06-03-2004", "17:00", "17:30", "Gisteren", "0"},
                                     {"07-03-2004", "09:45", "10:00", "Tandarts", "0"},
                                     {"08-03-2004", "09:45", "10:00", "Morgen", "0"},
                                     {"01-01-2004", "09:00", "09:00", "Al gemeld", "1"},
                                     {"01-01-2004", "09:00", "09:00", "Vreemde vlag", "x"}});
    const AlarmCheck at0800 = check(a, {}, {}, "07-03-2004", "08:00", Sunday);
    EXPECT_EQ(at0800.alarmList, QStringList({"06-03-2004", "17:00", "17:30", "Gisteren"}));
    // Holds record numbers counted from 0, not line numbers in the file.
    EXPECT_EQ(at0800.gemeld, QList<int>{0});

    const AlarmCheck at0945 = check(a, {}, {}, "07-03-2004", "09:45", Sunday);
    // Yesterday's appointment comes again, because its flag in the list is still "0". It stops
    // coming only once the caller has set the mark.
    EXPECT_EQ(beschrijvingen(at0945), QStringList({"Gisteren", "Tandarts"}));
    EXPECT_EQ(at0945.gemeld, QList<int>({0, 1}));
}

TEST(ControleerAfspraken, ChangesNothingAndNamesTheDueRecordsForTheirMarks)
{
    const QStringList a = afspraken({{"06-03-2004", "09:45", "10:00", "Gisteren", "0"},
                                     {"07-03-2004", "09:45", "10:00", "Gemeld", "1"},
                                     {"07-03-2004", "09:45", "10:00", "Tandarts", "0"}});
    const QStringList before = a;
    // The record already marked is skipped but still counted, so the third record keeps number 2.
    EXPECT_EQ(check(a, {}, {}, "07-03-2004", "09:45", Sunday).gemeld, QList<int>({0, 2}));
    EXPECT_EQ(a, before);
}

TEST(ControleerAfspraken, RecurringAppointmentOnlyInItsMinuteAndOnItsDays)
{
    // Four lines a record, with the alarm time second, after the other time. The entries in
    // alarmList have the two the other way round: "10:00", "09:45" here comes out as "09:45",
    // "10:00". The third line is the kind, which decides the days.
    const QStringList h = {"10:00", "09:45", "0", "Elke dag",        //
                           "08:00", "08:00", "1", "Werkdagen",       //
                           "08:00", "08:00", "0", "Ook zaterdag",    //
                           "08:00", "08:00", "8", "Zaterdag",        //
                           "08:00", "08:00", "9", "Zondag",          //
                           "08:00", "08:00", "2", "Weekend",         //
                           "08:00", "08:00", "12", "Nooit"};
    EXPECT_EQ(check({}, h, {}, "06-03-2004", "09:45", Saturday).alarmList,
              QStringList({"n.v.t.", "09:45", "10:00", "Elke dag"}));
    // A minute early and a minute late both give nothing. Without a previous minute a missed alarm
    // is not caught up, unlike a one-off appointment, which stays due until it is marked.
    EXPECT_TRUE(check({}, h, {}, "06-03-2004", "09:44", Saturday).alarmList.isEmpty());
    EXPECT_TRUE(check({}, h, {}, "06-03-2004", "09:46", Saturday, true).alarmList.isEmpty());
    // Kind 0 fits each day, 8 Saturday, 9 Sunday, 2 both weekend days and 1 the working days. Kind
    // 12 fits none of the three days tried here.
    EXPECT_EQ(beschrijvingen(check({}, h, {}, "06-03-2004", "08:00", Saturday)),
              QStringList({"Ook zaterdag", "Zaterdag", "Weekend"}));
    EXPECT_EQ(beschrijvingen(check({}, h, {}, "07-03-2004", "08:00", Sunday)),
              QStringList({"Ook zaterdag", "Zondag", "Weekend"}));
    EXPECT_EQ(beschrijvingen(check({}, h, {}, "10-03-2004", "08:00", Wednesday)),
              QStringList({"Werkdagen", "Ook zaterdag"}));
}

TEST(ControleerAfspraken, RecurringTimeWithABlankHourDigitFiresInItsMinute)
{
    // The blank counts as a zero when times are compared, but the entry shows the time as it was
    // stored.
    const QStringList h = {" 9:30", " 9:30", "0", "Koffie"};
    EXPECT_EQ(check({}, h, {}, "07-03-2004", "09:30", Sunday).alarmList,
              QStringList({"n.v.t.", " 9:30", " 9:30", "Koffie"}));
    EXPECT_TRUE(check({}, h, {}, "07-03-2004", "09:31", Sunday).alarmList.isEmpty());
}

TEST(ControleerAfspraken, HolidaysAndBirthdaysOnlyWhenAsked)
{
    // Pairs of day and name. Both names on the 25th are reported, in the order of the list and
    // after the holiday; Piet, a day earlier, is left out.
    const QStringList v = {"25-12", "Jan", "24-12", "Piet", "25-12", "Kees"};
    const AlarmCheck first = check({}, {}, v, "25-12-2004", "08:00", Saturday, true);
    EXPECT_EQ(first.alarmList, QStringList({"25-12", "n.v.t.", "n.v.t.", "1e Kerstdag",    //
                                            "25-12", "n.v.t.", "n.v.t.", "Verjaardag Jan", //
                                            "25-12", "n.v.t.", "n.v.t.", "Verjaardag Kees"}));
    // The one switch turns off holidays and birthdays together.
    EXPECT_TRUE(check({}, {}, v, "25-12-2004", "08:00", Saturday, false).alarmList.isEmpty());
    // Holidays do not come from the birthday list, which is empty here.
    EXPECT_EQ(check({}, {}, {}, "05-05-2005", "08:00", 5, true).alarmList,
              QStringList({"05-05", "n.v.t.", "n.v.t.", "Bevrijdingsdag"}));
}

// The monarch's day is reported on the day of that year: Koninginnedag up to 2013, Koningsdag
// since, a day early when its day is a Sunday.
TEST(ControleerAfspraken, KingsDayOnTheDayOfItsYear)
{
    const struct
    {
        QString datum, expected;
    } cases[] = {
        {"30-04-2013", "Koninginnedag"},
        {"27-04-2013", ""},
        {"30-04-2027", ""},
        {"27-04-2027", "Koningsdag"},
        {"26-04-2014", "Koningsdag"},
        {"30-04-2014", ""}, // the first: the 27th a Sunday
        {"26-04-2025", "Koningsdag"},
        {"27-04-2025", ""}, // the 27th is a Sunday
        {"26-04-2027", ""},
    };
    for (const auto &c : cases) {
        const QDate day = QDate::fromString(c.datum, "dd-MM-yyyy");
        // Turns Qt's Monday 1 to Sunday 7 into Sunday 1 to Saturday 7: Sunday gives 7 % 7 + 1 = 1,
        // Saturday 6 % 7 + 1 = 7.
        const AlarmCheck due = check({}, {}, {}, c.datum, "08:00", day.dayOfWeek() % 7 + 1, true);
        // No name expected means no entry at all, not an entry with an empty description.
        EXPECT_EQ(beschrijvingen(due),
                  c.expected.isEmpty() ? QStringList() : QStringList{c.expected})
            << c.datum.toStdString();
        if (!c.expected.isEmpty()) {
            // The entry carries day and month without the year, "30-04" for 30-04-2013. value(0)
            // gives an empty text for an empty list, so a missing entry fails the test without
            // stopping the program.
            EXPECT_EQ(due.alarmList.value(0), c.datum.left(5));
        }
    }
}

TEST(ControleerAfspraken, BirthdayStoredWithABlankIsReportedOnItsDay)
{
    // The blank stands for a zero and not for any digit: the 7th matches, the 17th does not. The
    // entry keeps the text as stored.
    const QStringList v = {" 7-03", "Anna"};
    EXPECT_EQ(check({}, {}, v, "07-03-2004", "08:00", Sunday, true).alarmList,
              QStringList({" 7-03", "n.v.t.", "n.v.t.", "Verjaardag Anna"}));
    EXPECT_TRUE(check({}, {}, v, "17-03-2004", "08:00", 4, true).alarmList.isEmpty());
}

TEST(ControleerAfspraken, AllKindsInOneCheckInTheirOrder)
{
    // One record of each kind, all due on the same minute of a holiday, so the order of the kinds
    // shows: holiday, birthday, recurring, one-off.
    const QStringList a = afspraken({{"25-12-2004", "09:00", "09:30", "Eenmalig", "0"}});
    const QStringList h = {"09:30", "09:00", "0", "Herhaald"};
    const QStringList v = {"25-12", "Jan"};
    const AlarmCheck c = check(a, h, v, "25-12-2004", "09:00", Saturday, true);
    EXPECT_EQ(c.alarmList, QStringList({"25-12", "n.v.t.", "n.v.t.", "1e Kerstdag",    //
                                        "25-12", "n.v.t.", "n.v.t.", "Verjaardag Jan", //
                                        "n.v.t.", "09:00", "09:30", "Herhaald",        //
                                        "25-12-2004", "09:00", "09:30", "Eenmalig"}));
    // The number is the record's place in the appointments, 0, although its entry is the fourth in
    // alarmList.
    EXPECT_EQ(c.gemeld, QList<int>{0});
}

TEST(ControleerAfspraken, NothingDueGivesNothing)
{
    // Each kind has a record that just misses: one tomorrow, one an hour later today and a
    // birthday on another day. Holidays are asked for as well, but this day has none.
    const QStringList a = afspraken({{"08-03-2004", "09:45", "10:00", "Morgen", "0"}});
    const AlarmCheck c = check(a, {"10:00", "10:00", "0", "Later"}, {"01-02", "Piet"}, "07-03-2004",
                               "09:00", Sunday, true);
    EXPECT_TRUE(c.alarmList.isEmpty());
    EXPECT_TRUE(c.gemeld.isEmpty());
}

TEST(ControleerAfspraken, DamagedRecordsNeitherStopTheCheckNorAreReadPastTheEnd)
{
    // A damaged record between two good ones, then a partial last record.
    const QStringList a = afspraken({{"01-01-2004", "09:00", "09:00", "Goed 1", "0"},
                                     {"kapot", "xx:yy", "", "Kapot", "0"},
                                     {"02-01-2004", "09:00", "09:00", "Goed 2", "0"},
                                     {"03-01-2004", "09:00"}});
    // All three lists end in a partial record. The loose times and the loose date would all be due
    // now, so reading them as records would show up as extra entries.
    const AlarmCheck c = check(a, {"09:00", "09:00", "0", "Heel", "09:00", "09:00"},
                               {"07-03", "Anna", "07-03"}, "07-03-2004", "09:00", Sunday, true);
    EXPECT_EQ(beschrijvingen(c), QStringList({"Verjaardag Anna", "Heel", "Goed 1", "Goed 2"}));
    // The damaged record is passed over but keeps its number 1, so the marks for the good ones
    // still land on the right records.
    EXPECT_EQ(c.gemeld, QList<int>({0, 2}));

    // A list without both leading lines must count as having no records, and not as a negative
    // number of them.
    for (const QStringList &shortFile : {QStringList{}, QStringList{"107"}, QStringList{"107", "192"}})
        EXPECT_TRUE(check(shortFile, {}, {}, "07-03-2004", "09:00", Sunday).alarmList.isEmpty());
}

namespace {

// "dd-MM-yyyy HH:mm" on the wall clock; an empty text for none.
WallMinute wall(const char *text)
{
    const QString t = QString::fromLatin1(text);
    // An invalid minute stands for "no check before this one", as at a first start.
    if (t.isEmpty())
        return {};
    const QDate date = QDate::fromString(t.left(10), "dd-MM-yyyy");
    const QTime time = QTime::fromString(t.mid(11), "HH:mm");
    // A typing error in a table fails here. Otherwise it would quietly become an invalid minute
    // and be taken for a first start.
    EXPECT_TRUE(date.isValid() && time.isValid()) << text;
    // Built from the date and the minutes since midnight, 07:35 being 7 * 60 + 35 = 455. No time
    // zone comes into it, so 02:30 on 28-03-2027 stays 02:30 although clocks in Amsterdam skip it.
    return WallMinute::at(date, time.hour() * 60 + time.minute());
}

} // namespace

// The rule for recurring appointments between two checks, on the wall clock: what the previous
// check looked at last, this check's minute, the appointment's alarm time and kind, and whether
// this check gives it. 5 March 2004 is a Friday; 28 March 2027 (summer time starts: 02:00 becomes
// 03:00) and 31 October 2027 (it ends: 03:00 becomes 02:00) in Europe/Amsterdam are Sundays.
TEST(HerhaaldDue, EachAlarmMinutePassedSinceThePreviousCheckOnceAtMostTwelveHoursLate)
{
    // After a check at 07:00, one at 09:00 covers 07:01 up to and including 09:00. The reach back
    // is at most 12 hours: at 07:35 an alarm of 19:35 the evening before still comes, 19:34 does
    // not. A clock set back further than that, as from 10:00 on the 8th to 09:45 on the 7th, makes
    // the previous minute worthless, and the check acts as a first one. An alarm caught up after
    // midnight is judged by the weekday it belonged to, so Friday's 23:50 fits kind 7 and not 8.
    const struct
    {
        const char *what;
        const char *previous;
        const char *now;
        const char *alarm;
        const char *soort;
        bool due;
    } cases[] = {
        {"the first check of a first start: its own minute", "", "07-03-2004 07:35", "07:35", "0",
         true},
        {"the first check of a first start: not one before", "", "07-03-2004 07:35", "07:30", "0",
         false},
        {"the next minute", "07-03-2004 07:29", "07-03-2004 07:30", "07:30", "0", true},
        {"the same minute again (a reload)", "07-03-2004 07:30", "07-03-2004 07:30", "07:30", "0",
         false},
        {"a minute past", "07-03-2004 07:30", "07-03-2004 07:31", "07:30", "0", false},
        {"asleep 07:00 to 09:00", "07-03-2004 07:00", "07-03-2004 09:00", "07:30", "0", true},
        {"asleep: the minute looked at before", "07-03-2004 07:00", "07-03-2004 09:00", "07:00",
         "0", false},
        {"asleep: the minute of waking", "07-03-2004 07:00", "07-03-2004 09:00", "09:00", "0",
         true},
        {"asleep: a minute still to come", "07-03-2004 07:00", "07-03-2004 09:00", "09:01", "0",
         false},
        {"asleep: on a day its kind skips", "07-03-2004 07:00", "07-03-2004 09:00", "07:30", "1",
         false},
        {"a time with a blank for its first hour digit", "07-03-2004 07:00", "07-03-2004 09:00",
         " 7:30", "0", true},
        {"the clock moved forward", "07-03-2004 10:00", "07-03-2004 14:30", "12:00", "0", true},
        {"summer time starts: the skipped 02:30", "28-03-2027 01:59", "28-03-2027 03:00", "02:30",
         "0", true},
        {"summer time starts: 03:00 itself", "28-03-2027 01:59", "28-03-2027 03:00", "03:00", "0",
         true},
        {"summer time starts: 01:59 was looked at", "28-03-2027 01:59", "28-03-2027 03:00", "01:59",
         "0", false},
        {"summer time ends: the second 02:00 comes after 02:59", "31-10-2027 02:59",
         "31-10-2027 02:00", "02:00", "0", false},
        {"summer time ends: the second 02:30", "31-10-2027 02:59", "31-10-2027 02:30", "02:30", "0",
         false},
        {"summer time ends: 03:00 at last", "31-10-2027 02:59", "31-10-2027 03:00", "03:00", "0",
         true},
        {"the clock set back an hour", "07-03-2004 10:00", "07-03-2004 09:45", "09:45", "0", false},
        {"set back more than 12 hours: the clock was wrong, its own minute counts",
         "08-03-2004 10:00", "07-03-2004 09:45", "09:45", "0", true},
        {"set back more than 12 hours: nothing is made up", "08-03-2004 10:00", "07-03-2004 09:45",
         "09:30", "0", false},
        {"12 hours late", "06-03-2004 18:00", "07-03-2004 07:35", "19:35", "0", true},
        {"12 hours and a minute late", "06-03-2004 18:00", "07-03-2004 07:35", "19:34", "0", false},
        {"off since days: this morning's", "01-03-2004 07:00", "07-03-2004 07:35", "07:30", "0",
         true},
        {"off since days: yesterday's is too late", "01-03-2004 07:00", "07-03-2004 07:35", "08:00",
         "0", false},
        {"Friday's alarm caught up after midnight", "05-03-2004 23:40", "06-03-2004 00:10", "23:50",
         "7", true},
        {"Friday's alarm caught up after midnight: workdays", "05-03-2004 23:40",
         "06-03-2004 00:10", "23:50", "1", true},
        {"Friday's minute is no Saturday's", "05-03-2004 23:40", "06-03-2004 00:10", "23:50", "8",
         false},
        {"Saturday's in its own minute after that", "06-03-2004 23:49", "06-03-2004 23:50", "23:50",
         "8", true},
        {"an alarm time no day has", "07-03-2004 07:00", "07-03-2004 09:00", "25:00", "0", false},
    };
    for (const auto &c : cases) {
        // Names the row when one of the expectations below fails, since they share the same lines
        // of code.
        SCOPED_TRACE(c.what);
        const QStringList h = {"10:00", QString::fromLatin1(c.alarm), QString::fromLatin1(c.soort),
                               "Medicijnen"};
        // The weekday follows from the date here, so the table does not need to give it.
        const Now now = Now::at(wall(c.now));
        // The rule is tried by itself first and then through the whole check, which must come to
        // the same answer.
        EXPECT_EQ(herhaaldDue(h, wall(c.previous), now), c.due ? QList<int>{0} : QList<int>{});
        const AlarmCheck check = ControleerAfspraken({}, h, {}, now, false, wall(c.previous));
        // An alarm caught up late looks like one on time: no date, and the alarm time as stored,
        // even with a blank in front.
        EXPECT_EQ(check.alarmList,
                  c.due ? QStringList({"n.v.t.", c.alarm, "10:00", "Medicijnen"}) : QStringList());
        EXPECT_EQ(check.herhaald, c.due ? QList<int>{0} : QList<int>{});
    }
}

// The minute a check leaves as looked at: this one, unless the clock went back (summer time
// ending, a clock set back) by at most 12 hours, which leaves the later one.
TEST(HerhaaldDue, TheMinutesLookedAtNeverGoBackByTwelveHoursOrLess)
{
    // Keeping the later minute stops alarms from coming twice. When summer time ends, 02:59 is
    // followed by 02:00, and 02:59 stays, so the second 02:00 to 02:59 gives nothing. The limit
    // itself is included: from 19:00 back to 07:00 is exactly 12 hours and keeps 19:00, while from
    // 19:01 it is a minute more and 07:00 is taken.
    const struct
    {
        const char *covered, *now, *after;
    } cases[] = {
        {"", "07-03-2004 07:35", "07-03-2004 07:35"},
        {"07-03-2004 07:00", "07-03-2004 09:00", "07-03-2004 09:00"},
        {"31-10-2027 02:59", "31-10-2027 02:00", "31-10-2027 02:59"},
        {"07-03-2004 19:00", "07-03-2004 07:00", "07-03-2004 19:00"},
        {"07-03-2004 19:01", "07-03-2004 07:00", "07-03-2004 07:00"},
        {"08-03-2004 10:00", "07-03-2004 09:45", "07-03-2004 09:45"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(coveredAfter(wall(c.covered), wall(c.now)), wall(c.after))
            << c.covered << " " << c.now;
}

// Several records between two checks: each in file order, with the other entries of the check.
TEST(HerhaaldDue, PassedOverAlarmsComeInFileOrderWithTheCheckOtherEntries)
{
    // The check at 09:00 follows one at 07:00. That rules out 06:30 as too early and 11:55 as
    // still to come, and 08:45 falls away because its kind skips Sundays.
    const QStringList h = {"08:00", "07:30", "0", "Medicijnen",    //
                           "09:00", "08:45", "1", "Werk",          // not on a Sunday
                           "06:00", "06:30", "0", "Te vroeg",      // looked at before
                           "12:00", "11:55", "0", "Later vandaag", //
                           "08:30", "08:15", "9", "Zondagskrant"};
    const QStringList a = afspraken({{"07-03-2004", "08:00", "08:30", "Tandarts", "0"}});
    const AlarmCheck c = ControleerAfspraken(
        a, h, {"07-03", "Anna"}, Now::at(wall("07-03-2004 09:00")), true, wall("07-03-2004 07:00"));
    EXPECT_EQ(beschrijvingen(c),
              QStringList({"Verjaardag Anna", "Medicijnen", "Zondagskrant", "Tandarts"}));
    // Record numbers in the recurring list, with the three skipped records counted: the last of
    // the five is 4.
    EXPECT_EQ(c.herhaald, QList<int>({0, 4}));
}

TEST(WallMinute, KeptAsTextWithoutATimeZone)
{
    // Year first, a T between date and time, no seconds and no offset from any zone.
    EXPECT_EQ(wall("28-03-2027 02:30").toText(), "2027-03-28T02:30");
    EXPECT_EQ(WallMinute::fromText("2027-03-28T02:30"), wall("28-03-2027 02:30"))
        << "the minute summer time skips is read as written";
    // Reading is strict: a blank for the T, a day February does not have, 24:00 and added seconds
    // are all refused and not rounded to something near.
    for (const char *bad : {"", "2027-03-28 02:30", "2027-02-30T10:00", "2027-03-28T24:00",
                            "gisteren", "2027-03-28T02:30:00"})
        EXPECT_FALSE(WallMinute::fromText(bad).isValid()) << bad;
    // Date, time and weekday are all worked out from the one minute, and the way back through
    // WallMinute::of must give that minute again.
    const Now now = Now::at(wall("06-03-2004 23:50"));
    EXPECT_EQ(now.datum, "06-03-2004");
    EXPECT_EQ(now.tijd, "23:50");
    EXPECT_EQ(now.weekday, Saturday);
    EXPECT_EQ(WallMinute::of(now), wall("06-03-2004 23:50"));
    // A damaged date gives an invalid minute, the same as having none, and not some other day.
    EXPECT_FALSE(WallMinute::of(Now{"kapot", "09:00", 1}).isValid());
}
