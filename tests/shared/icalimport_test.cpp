// The import from iCalendar: which events become which records, in the local zone, with which
// alarm and flag; what is left out and why; and files that cannot be used.
#include "icalimport.h"
#include "icaltestdata.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <optional>

using namespace Core::Ical;
using namespace IcalTest;

namespace {

// Builds small calendars as text, passes them to importCalendar through importFrom and compares
// the records, counts, reasons and Dutch messages that come back. Rules with one event and one
// outcome are rows of Case, which check runs one by one; series, limits, repeated imports and
// unusable files have tests of their own. The clock, the local zone, the lists already there, the
// horizon and the known UIDs are all arguments, so each test sets up exactly the state it needs.
// These two lines are an appointments list without records.
const QStringList Header = {"107", "192"};

// Tuesday 15 December 2026, in Amsterdam (winter time, UTC+1).
QDateTime now()
{
    // The time of day decides flags: an alarm at 08:00 today counts as given, one at 18:00 as
    // still to come.
    return at("2026-12-15T10:53:30");
}

// Runs one import in the Amsterdam zone. Without further arguments no birthdays are chosen, the
// lists have no records, no UID is known and series are followed for twelve months, up to
// 15-12-2027.
ImportResult importFrom(const QByteArray &file, const QDateTime &when = now(),
                        bool verjaardagen = false, const QStringList &afspraken = Header,
                        const QStringList &herhaald = {}, const QStringList &verjaardagenData = {},
                        int horizonMonths = 12, const QSet<QString> &known = {})
{
    return importCalendar(file, afspraken, herhaald, verjaardagenData,
                          {verjaardagen, when, amsterdam(), horizonMonths}, known);
}

// Gives the reason only when exactly one event was left out. Two reasons, or one reason counted
// twice, give no value, which is unequal to every reason and so fails the comparison in check.
std::optional<SkipReason> onlyReason(const ImportResult &result)
{
    if (result.skipped.size() != 1 || result.skipped.begin()->second != 1)
        return std::nullopt;
    return result.skipped.begin()->first;
}

// One event and its single outcome. A filled record means the event must come in as exactly those
// lines; an empty one means it must be left out for the given reason. The reason is not looked at
// when there is a record, so such rows write {} there to reach the clock and the horizon behind
// it.
struct Case
{
    const char *what;
    QString properties;     // of one VEVENT, or whole components when they start with BEGIN
    QStringList record;     // the record it gives, or
    SkipReason reason = {}; // why it is left out
    QDateTime when = now();
    int horizonMonths = 12;
};

// Imports one case and checks its outcome. The member pointer says in which of the result's lists
// the record must appear, so one function serves appointments, recurring appointments and
// birthdays. It is not used for a case that expects no record: then the total over the lists must
// be zero.
void check(const Case &c, QList<QStringList> ImportResult::*list, bool verjaardagen = false)
{
    SCOPED_TRACE(c.what);
    // Plain properties are wrapped in an event here. Text that starts with BEGIN already holds
    // whole components, as a to-do or an event with its own zone definition does.
    const QString body = c.properties.startsWith("BEGIN") ? c.properties : vevent(c.properties);
    const ImportResult result =
        importFrom(ics(body), c.when, verjaardagen, Header, {}, {}, c.horizonMonths);
    ASSERT_TRUE(result.ok()) << importMessage(result, "x.ics").toStdString();
    if (c.record.isEmpty()) {
        EXPECT_EQ(result.added().total(), 0);
        EXPECT_EQ(onlyReason(result), c.reason) << importMessage(result, "x.ics").toStdString();
    } else {
        // A record alone is not enough: nothing may be reported as left out beside it.
        EXPECT_EQ(result.skippedCount(), 0) << importMessage(result, "x.ics").toStdString();
        EXPECT_EQ(result.added().total(), 1);
        // value(0) gives an empty record when the list is empty, so a record that landed in
        // another list fails the comparison and does not read past the end.
        EXPECT_EQ((result.*list).value(0), c.record);
    }
}

} // namespace

// Without an alarm in the file the record's alarm equals its time, which is why both columns are
// the same in nearly every row.
TEST(IcalImport, SingleEventsBecomeAppointmentsAtTheirLocalTime)
{
    // This zone is always three hours ahead of UTC, so 10:00 there is 07:00 UTC and 08:00 in
    // Amsterdam in winter.
    const QString ownZone = "BEGIN:VTIMEZONE\nTZID:Eigen\nBEGIN:STANDARD\n"
                            "DTSTART:19700101T000000\nTZOFFSETFROM:+0300\nTZOFFSETTO:+0300\n"
                            "END:STANDARD\nEND:VTIMEZONE\n";
    // On 20 March New York already has summer time, UTC-4, and Amsterdam does not, so 09:00 there
    // is 13:00 UTC and 14:00 here; on 10 April both have it and the same hour becomes 15:00. In
    // the skipped hour 02:15 is read as UTC+1, which is 01:15 UTC and 03:15 on the new clock. Its
    // alarm thirty minutes earlier is 00:45 UTC, or 01:45: the distance is counted in real time
    // and not on the clock.
    const Case cases[] = {
        {"floating: as written",
         "DTSTART:20270307T100000\nSUMMARY:Tandarts",
         {"07-03-2027", "10:00", "10:00", "Tandarts", "0"}},
        {"UTC in winter",
         "DTSTART:20270307T090000Z\nSUMMARY:A",
         {"07-03-2027", "10:00", "10:00", "A", "0"}},
        {"UTC in summer",
         "DTSTART:20270707T090000Z\nSUMMARY:A",
         {"07-07-2027", "11:00", "11:00", "A", "0"}},
        {"UTC across midnight",
         "DTSTART:20270707T230000Z\nSUMMARY:A",
         {"08-07-2027", "01:00", "01:00", "A", "0"}},
        {"New York in summer time, Amsterdam not yet",
         "DTSTART;TZID=America/New_York:20270320T090000\nSUMMARY:A",
         {"20-03-2027", "14:00", "14:00", "A", "0"}},
        {"New York and Amsterdam both in summer time",
         "DTSTART;TZID=America/New_York:20270410T090000\nSUMMARY:A",
         {"10-04-2027", "15:00", "15:00", "A", "0"}},
        {"the other desktop's zone names",
         "DTSTART;TZID=W. Europe Standard Time:20270307T100000\n"
         "SUMMARY:A",
         {"07-03-2027", "10:00", "10:00", "A", "0"}},
        {"a zone only the file defines",
         ownZone + vevent("DTSTART;TZID=Eigen:20270307T100000\nSUMMARY:A"),
         {"07-03-2027", "08:00", "08:00", "A", "0"}},
        {"a zone nobody defines",
         "DTSTART;TZID=Nergens/Niemand:20270307T100000\nSUMMARY:A",
         {},
         SkipReason::UnknownZone},
        {"seconds are dropped",
         "DTSTART:20270307T100059\nSUMMARY:A",
         {"07-03-2027", "10:00", "10:00", "A", "0"}},
        // The night summer time starts the clocks skip 02:00-03:00: a time in that hour is read
        // with the offset before it, an hour later on the clock (never as an event long past).
        {"in the hour the clocks skip, in its zone",
         "DTSTART;TZID=Europe/Amsterdam:20270328T020300\nSUMMARY:Oppas",
         {"28-03-2027", "03:03", "03:03", "Oppas", "0"}},
        {"in the hour the clocks skip, floating",
         "DTSTART:20270328T023000\nSUMMARY:Oppas",
         {"28-03-2027", "03:30", "03:30", "Oppas", "0"}},
        {"in the hour the clocks skip, with an alarm before it",
         "DTSTART;TZID=Europe/Amsterdam:20270328T021500\nSUMMARY:Oppas\n"
         "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT30M\nDESCRIPTION:Oppas\nEND:VALARM",
         {"28-03-2027", "01:45", "03:15", "Oppas", "0"}},
    };
    for (const Case &c : cases)
        check(c, &ImportResult::afspraken);
}

TEST(IcalImport, TheAlarmComesFromTheFirstDisplayOrAudioAlarmAndItsFlagFromTheClock)
{
    // The event needs an end as well, for the alarm that counts from it.
    const QString ten = "DTSTART:20270307T100000\nDTEND:20270307T110000\nSUMMARY:A\n";
    // Puts the lines in one alarm block. The mail case closes that block in its own lines and
    // opens a second one, which gives an event with two alarms.
    auto alarm = [&](const QString &lines) -> QString {
        return ten + "BEGIN:VALARM\n" + lines + "\nEND:VALARM";
    };
    // An alarm has a time but no date of its own, so it must stay on the day of the event: 10:00
    // minus a day becomes 00:00, and 10:00 plus 15 hours, 01:00 the next day, becomes 23:59. An
    // acknowledgement sets the flag only when it is not before the alarm: 09:00 UTC is 10:00 here,
    // after 09:45, but 1 March is too early. The clock sets the flag by whole minutes: at 09:45:59
    // the alarm of 09:45 is still to come, at 09:46:00 it has been given.
    const Case cases[] = {
        {"no alarm: at the start", ten.trimmed(), {"07-03-2027", "10:00", "10:00", "A", "0"}},
        {"before the start",
         alarm("ACTION:DISPLAY\nDESCRIPTION:A\nTRIGGER:-PT15M"),
         {"07-03-2027", "09:45", "10:00", "A", "0"}},
        {"sound",
         alarm("ACTION:AUDIO\nTRIGGER:-PT1H30M"),
         {"07-03-2027", "08:30", "10:00", "A", "0"}},
        {"before the end",
         alarm("ACTION:DISPLAY\nTRIGGER;RELATED=END:-PT5M"),
         {"07-03-2027", "10:55", "10:00", "A", "0"}},
        {"at a moment in UTC",
         alarm("ACTION:DISPLAY\nTRIGGER;VALUE=DATE-TIME:20270307T083000Z"),
         {"07-03-2027", "09:30", "10:00", "A", "0"}},
        {"a mail is no alarm here",
         alarm("ACTION:EMAIL\nTRIGGER:-PT2H\nEND:VALARM\nBEGIN:VALARM\nACTION:DISPLAY\n"
               "TRIGGER:-PT10M"),
         {"07-03-2027", "09:50", "10:00", "A", "0"}},
        {"a day before: as early as that day allows",
         alarm("ACTION:DISPLAY\nTRIGGER:-P1D"),
         {"07-03-2027", "00:00", "10:00", "A", "0"}},
        {"after midnight: as late as that day allows",
         alarm("ACTION:DISPLAY\nTRIGGER:PT15H"),
         {"07-03-2027", "23:59", "10:00", "A", "0"}},
        {"dismissed in the other calendar",
         alarm("ACTION:DISPLAY\nTRIGGER:-PT15M\nACKNOWLEDGED:20270307T090000Z"),
         {"07-03-2027", "09:45", "10:00", "A", "1"}},
        {"dismissed before its moment: an earlier alarm's",
         alarm("ACTION:DISPLAY\nTRIGGER:-PT15M\nACKNOWLEDGED:20270301T000000Z"),
         {"07-03-2027", "09:45", "10:00", "A", "0"}},
        {"alarm before this minute: given",
         alarm("ACTION:DISPLAY\nTRIGGER:-PT15M"),
         {"07-03-2027", "09:45", "10:00", "A", "1"},
         {},
         at("2027-03-07T09:46:00")},
        {"alarm in this minute: still to come",
         alarm("ACTION:DISPLAY\nTRIGGER:-PT15M"),
         {"07-03-2027", "09:45", "10:00", "A", "0"},
         {},
         at("2027-03-07T09:45:59")},
    };
    for (const Case &c : cases)
        check(c, &ImportResult::afspraken);
}

// A year before the fixed clock is 15 December 2025, and the end of the event is what counts
// against it, not the start.
TEST(IcalImport, EventsThatCannotBeAnAppointmentAreLeftOutWithTheirReason)
{
    // An event that started on 1 December 2025 stays when its end is 20 December or when it lasts
    // thirty days, up to the 31st. Where two reasons fit, one has to win: the all-day event of
    // 2020 is reported as long past and not as all day. The yearly day from 2024 is not long past,
    // because it goes on repeating.
    const Case cases[] = {
        {"ended more than a year ago",
         "DTSTART:20251214T100000\nSUMMARY:A",
         {},
         SkipReason::LongPast},
        {"less than a year ago: kept, its alarm given",
         "DTSTART:20251216T100000\nSUMMARY:A",
         {"16-12-2025", "10:00", "10:00", "A", "1"}},
        {"started long ago but ended lately",
         "DTSTART:20251201T100000\nDTEND:20251220T100000\nSUMMARY:A",
         {"01-12-2025", "10:00", "10:00", "A", "1"}},
        {"started long ago, lasting long enough",
         "DTSTART:20251201T100000\nDURATION:P30D\nSUMMARY:A",
         {"01-12-2025", "10:00", "10:00", "A", "1"}},
        {"all day", "DTSTART;VALUE=DATE:20270307\nSUMMARY:A", {}, SkipReason::AllDay},
        {"all day, weekly",
         "DTSTART;VALUE=DATE:20270307\nRRULE:FREQ=WEEKLY\nSUMMARY:A",
         {},
         SkipReason::AllDay},
        {"all day, long ago", "DTSTART;VALUE=DATE:20200307\nSUMMARY:A", {}, SkipReason::LongPast},
        {"cancelled",
         "DTSTART:20270307T100000\nSTATUS:CANCELLED\nSUMMARY:A",
         {},
         SkipReason::Cancelled},
        {"one changed occurrence",
         "DTSTART:20270307T100000\nRECURRENCE-ID:20270307T090000\nSUMMARY:A",
         {},
         SkipReason::ChangedOccurrence},
        {"a to-do",
         "BEGIN:VTODO\nUID:t\nDTSTAMP:20260101T000000Z\nSUMMARY:Doen\nEND:VTODO",
         {},
         SkipReason::NotAnEvent},
        {"a yearly day without birthdays chosen",
         "DTSTART;VALUE=DATE:20240512\nRRULE:FREQ=YEARLY\nSUMMARY:Verjaardag Jan",
         {},
         SkipReason::YearlyNotChosen},
    };
    for (const Case &c : cases)
        check(c, &ImportResult::afspraken);
}

TEST(IcalImport, SeriesOfPlanwachtsKindsBecomeRecurringAppointments)
{
    // 3 March 2027 is a Wednesday.
    const QString start = "DTSTART:20270303T083000\nSUMMARY:Werk\n";
    // The third line is the kind: 0 daily, 1 working days, 2 weekend, 3 to 9 Monday to Sunday.
    // Without BYDAY the start decides, so Wednesday 3 March gives 5. A series in another zone fits
    // only when its local time stays the same from today to the horizon. New York's Monday 20:00
    // is Tuesday 02:00 here, hence kind 4, and one month ahead stays in winter. From 1 May, five
    // months end on 1 October, with summer time in both zones throughout, so 09:00 there stays
    // 15:00 here.
    const Case cases[] = {
        {"daily", start + "RRULE:FREQ=DAILY", {"08:30", "08:30", "0", "Werk"}},
        {"all days of the week",
         start + "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR,SA,SU",
         {"08:30", "08:30", "0", "Werk"}},
        {"working days, weekly",
         start + "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR",
         {"08:30", "08:30", "1", "Werk"}},
        {"working days, daily",
         start + "RRULE:FREQ=DAILY;BYDAY=FR,TH,WE,TU,MO;WKST=SU",
         {"08:30", "08:30", "1", "Werk"}},
        {"weekend", start + "RRULE:FREQ=WEEKLY;BYDAY=SA,SU", {"08:30", "08:30", "2", "Werk"}},
        {"weekly on its start's day", start + "RRULE:FREQ=WEEKLY", {"08:30", "08:30", "5", "Werk"}},
        {"Mondays", start + "RRULE:FREQ=WEEKLY;BYDAY=MO", {"08:30", "08:30", "3", "Werk"}},
        {"Saturdays", start + "RRULE:FREQ=WEEKLY;BYDAY=SA", {"08:30", "08:30", "8", "Werk"}},
        {"Sundays", start + "RRULE:FREQ=WEEKLY;BYDAY=SU", {"08:30", "08:30", "9", "Werk"}},
        {"with its alarm",
         start + "RRULE:FREQ=DAILY\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT10M\nEND:VALARM",
         {"08:30", "08:20", "0", "Werk"}},
        {"in London, an hour behind all year",
         "DTSTART;TZID=Europe/London:20270303T073000\nSUMMARY:Werk\nRRULE:FREQ=DAILY",
         {"08:30", "08:30", "0", "Werk"}},
        {"in New York, Monday evening there is Tuesday night here, until a horizon in winter",
         "DTSTART;TZID=America/New_York:20270301T200000\nSUMMARY:Werk\n"
         "RRULE:FREQ=WEEKLY;BYDAY=MO",
         {"02:00", "02:00", "4", "Werk"},
         {},
         now(),
         1},
        {"in New York, after both zones changed and until a horizon before either changes back",
         "DTSTART;TZID=America/New_York:20270104T090000\nSUMMARY:Werk\nRRULE:FREQ=DAILY",
         {"15:00", "15:00", "0", "Werk"},
         {},
         at("2027-05-01T08:00:00"),
         5},
    };
    for (const Case &c : cases)
        check(c, &ImportResult::herhaald);
}

// Each record as "date time description", the flag after a slash when it is set.
QStringList whenAndWhat(const QList<QStringList> &records)
{
    QStringList list;
    for (const QStringList &r : records) {
        // The second column, the alarm, is left out of the text; the series here have none of
        // their own.
        list.append(r.at(0) + ' ' + r.at(2) + ' ' + r.at(3) +
                    (r.at(4) == "1" ? QStringLiteral(" /gemeld") : QString()));
    }
    return list;
}

// A series with the same UID throughout: its events' lines, each a component of its own.
QString series(const QString &uid, const QStringList &components)
{
    // The shared UID ties a changed occurrence to its series, and its RECURRENCE-ID names the
    // occurrence it replaces by the original start.
    QStringList events;
    for (const QString &lines : components) {
        events << "BEGIN:VEVENT\nUID:" + uid + "\nDTSTAMP:20260101T000000Z\n" + lines +
                      "\nEND:VEVENT";
    }
    return events.join('\n');
}

// What Planwacht's kinds cannot hold comes in as one appointment per occurrence from today up
// to the horizon (three months here: 15-03-2027), as the library expands the rule, with the
// exceptions and changed occurrences applied.
TEST(IcalImport, SeriesPlanwachtCannotRepeatBecomeOneAppointmentPerOccurrence)
{
    // The window runs from 15-12-2026 up to and including 15-03-2027. COUNT and INTERVAL are
    // counted from the start of the series and not from today: of four weekly sessions from 1
    // December two are past, which leaves the 15th and the 22nd, and every two weeks from 2
    // December gives the 16th. A changed occurrence is judged by its new date: the one of 22 March
    // lies beyond the horizon but was moved to the 12th, so it comes in.
    const struct
    {
        const char *what;
        QString components;
        QStringList appointments;
    } cases[] = {
        {"EXDATE: a weekly meeting with one occurrence cancelled",
         vevent("DTSTART;TZID=Europe/Amsterdam:20261207T090000\nRRULE:FREQ=WEEKLY;BYDAY=MO\n"
                "EXDATE;TZID=Europe/Amsterdam:20270104T090000\nSUMMARY:Overleg"),
         {"21-12-2026 09:00 Overleg", "28-12-2026 09:00 Overleg", "11-01-2027 09:00 Overleg",
          "18-01-2027 09:00 Overleg", "25-01-2027 09:00 Overleg", "01-02-2027 09:00 Overleg",
          "08-02-2027 09:00 Overleg", "15-02-2027 09:00 Overleg", "22-02-2027 09:00 Overleg",
          "01-03-2027 09:00 Overleg", "08-03-2027 09:00 Overleg", "15-03-2027 09:00 Overleg"}},
        {"EXDATE in UTC and as a day",
         vevent("DTSTART;TZID=Europe/Amsterdam:20270104T090000\nRRULE:FREQ=DAILY;COUNT=4\n"
                "EXDATE:20270105T080000Z\nEXDATE;VALUE=DATE:20270106\nSUMMARY:Dag"),
         {"04-01-2027 09:00 Dag", "07-01-2027 09:00 Dag"}},
        {"COUNT: a course of six sessions",
         vevent("DTSTART:20270107T180000\nRRULE:FREQ=WEEKLY;COUNT=6\nSUMMARY:Cursus"),
         {"07-01-2027 18:00 Cursus", "14-01-2027 18:00 Cursus", "21-01-2027 18:00 Cursus",
          "28-01-2027 18:00 Cursus", "04-02-2027 18:00 Cursus", "11-02-2027 18:00 Cursus"}},
        {"COUNT, half of it past: from today on",
         vevent("DTSTART:20261201T180000\nRRULE:FREQ=WEEKLY;COUNT=4\nSUMMARY:Cursus"),
         {"15-12-2026 18:00 Cursus", "22-12-2026 18:00 Cursus"}},
        {"UNTIL: a series that ends, its last day included",
         vevent("DTSTART;TZID=Europe/Amsterdam:20270201T073000\n"
                "RRULE:FREQ=DAILY;UNTIL=20270205T063000Z\nSUMMARY:Trein"),
         {"01-02-2027 07:30 Trein", "02-02-2027 07:30 Trein", "03-02-2027 07:30 Trein",
          "04-02-2027 07:30 Trein", "05-02-2027 07:30 Trein"}},
        {"UNTIL in UTC for a floating start: in the local zone",
         vevent("DTSTART:20270201T073000\nRRULE:FREQ=DAILY;UNTIL=20270203T063000Z\n"
                "SUMMARY:Trein"),
         {"01-02-2027 07:30 Trein", "02-02-2027 07:30 Trein", "03-02-2027 07:30 Trein"}},
        {"INTERVAL: every two weeks, counted from its start",
         vevent("DTSTART;TZID=Europe/Amsterdam:20261202T100000\nRRULE:FREQ=WEEKLY;INTERVAL=2\n"
                "SUMMARY:Papier"),
         {"16-12-2026 10:00 Papier", "30-12-2026 10:00 Papier", "13-01-2027 10:00 Papier",
          "27-01-2027 10:00 Papier", "10-02-2027 10:00 Papier", "24-02-2027 10:00 Papier",
          "10-03-2027 10:00 Papier"}},
        {"RECURRENCE-ID: one occurrence moved and renamed, one cancelled",
         series("borrel@test",
                {"DTSTART:20270101T160000\nRRULE:FREQ=WEEKLY;COUNT=4\nSUMMARY:Borrel",
                 "RECURRENCE-ID:20270115T160000\nDTSTART:20270114T120000\n"
                 "SUMMARY:Borrel (verzet)",
                 "RECURRENCE-ID:20270122T160000\nDTSTART:20270122T160000\nSTATUS:CANCELLED\n"
                 "SUMMARY:Borrel"}),
         {"01-01-2027 16:00 Borrel", "08-01-2027 16:00 Borrel",
          "14-01-2027 12:00 Borrel (verzet)"}},
        {"RECURRENCE-ID before the series in the file, moved into the window from outside it",
         series("laat@test",
                {"RECURRENCE-ID:20270322T160000\nDTSTART:20270312T160000\nSUMMARY:Eerder",
                 "DTSTART:20270308T160000\nRRULE:FREQ=WEEKLY;COUNT=3\nSUMMARY:Laat"}),
         {"08-03-2027 16:00 Laat", "12-03-2027 16:00 Eerder", "15-03-2027 16:00 Laat"}},
        {"BYMONTHDAY: the 1st and 15th, today's already given",
         vevent("DTSTART:20261201T080000\nRRULE:FREQ=MONTHLY;BYMONTHDAY=1,15\nSUMMARY:Huur"),
         {"15-12-2026 08:00 Huur /gemeld", "01-01-2027 08:00 Huur", "15-01-2027 08:00 Huur",
          "01-02-2027 08:00 Huur", "15-02-2027 08:00 Huur", "01-03-2027 08:00 Huur",
          "15-03-2027 08:00 Huur"}},
        {"the last Friday of the month",
         vevent("DTSTART:20261225T170000\nRRULE:FREQ=MONTHLY;BYDAY=-1FR\nSUMMARY:Borrel"),
         {"25-12-2026 17:00 Borrel", "29-01-2027 17:00 Borrel", "26-02-2027 17:00 Borrel"}},
        {"RDATE without a rule: its start and the extra days",
         vevent("DTSTART:20270105T090000\nRDATE:20270112T090000,20270203T140000\nSUMMARY:Les"),
         {"05-01-2027 09:00 Les", "12-01-2027 09:00 Les", "03-02-2027 14:00 Les"}},
        {"a weekly rule on two days",
         vevent("DTSTART:20270301T190000\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE\nSUMMARY:Koor"),
         {"01-03-2027 19:00 Koor", "03-03-2027 19:00 Koor", "08-03-2027 19:00 Koor",
          "10-03-2027 19:00 Koor", "15-03-2027 19:00 Koor"}},
        {"in the other desktop's name for our zone",
         vevent("DTSTART;TZID=W. Europe Standard Time:20270104T090000\n"
                "RRULE:FREQ=WEEKLY;COUNT=3\nSUMMARY:Team"),
         {"04-01-2027 09:00 Team", "11-01-2027 09:00 Team", "18-01-2027 09:00 Team"}},
        {"UTC: an hour later here once summer time starts",
         vevent("DTSTART:20270312T070000Z\nRRULE:FREQ=DAILY;COUNT=3\nSUMMARY:Vroeg"),
         {"12-03-2027 08:00 Vroeg", "13-03-2027 08:00 Vroeg", "14-03-2027 08:00 Vroeg"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument shortens the horizon to three months, which keeps the expected lists
        // short.
        const ImportResult result = importFrom(ics(c.components), now(), false, Header, {}, {}, 3);
        ASSERT_TRUE(result.ok()) << importMessage(result, "x.ics").toStdString();
        // The comparison includes the order: by date, also where a moved occurrence comes before
        // its neighbours.
        EXPECT_EQ(whenAndWhat(result.afspraken), c.appointments)
            << importMessage(result, "x.ics").toStdString();
        EXPECT_TRUE(result.herhaald.isEmpty());
        // Occurrences that are cancelled, past or beyond the horizon are not reported as left out
        // as long as the series gives appointments.
        EXPECT_EQ(result.skippedCount(), 0) << importMessage(result, "x.ics").toStdString();
        // Extra dates without a rule count as a series too.
        EXPECT_EQ(result.series, 1);
        // The identities stand beside the appointments, one at the same index for each record.
        EXPECT_EQ(result.afsprakenIds.size(), result.afspraken.size());
    }
}

// The weekly 09:00 meeting in New York: at 15:00 here, but at 14:00 in the weeks when
// one zone keeps summer time and the other does not (spring and autumn).
TEST(IcalImport, ANewYorkWeeklyMeetingFollowsBothSummerTimeChanges)
{
    const QByteArray file = ics(vevent("DTSTART;TZID=America/New_York:20270104T090000\n"
                                       "RRULE:FREQ=WEEKLY;BYDAY=MO\nSUMMARY:Overleg New York\n"
                                       "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT10M\nEND:VALARM"));
    // Nine months from 1 March 2027 reach 1 December, so both changes of the clocks in that year
    // fall inside.
    const ImportResult result =
        importFrom(file, at("2027-03-01T08:00:00"), false, Header, {}, {}, 9);
    // One recurring record holds one time for all weeks, so a series whose local time shifts must
    // become single appointments.
    ASSERT_TRUE(result.herhaald.isEmpty());
    QList<QStringList> expected;
    for (QDate monday(2027, 3, 1); monday <= QDate(2027, 12, 1); monday = monday.addDays(7)) {
        // New York changes its clocks on 14 March and Amsterdam on 28 March, so the Mondays of 15
        // and 22 March are five hours apart and not six. In autumn Amsterdam goes back on 31
        // October and New York on 7 November, with only Monday 1 November between them.
        const bool apart = monday == QDate(2027, 3, 15) || monday == QDate(2027, 3, 22) ||
                           monday == QDate(2027, 11, 1);
        expected.append({monday.toString("dd-MM-yyyy"), apart ? "13:50" : "14:50",
                         apart ? "14:00" : "15:00", "Overleg New York", "0"});
    }
    EXPECT_EQ(result.afspraken, expected);
    EXPECT_EQ(result.horizon, QDate(2027, 12, 1));
    // Each keeps the series' UID and its own occurrence, in UTC.
    ASSERT_EQ(result.afsprakenIds.size(), expected.size());
    // 09:00 in New York is 14:00 UTC in winter and 13:00 UTC once summer time has begun there, as
    // it has for the third Monday, 15 March. Written in UTC, the occurrence does not depend on the
    // zone of the importing desktop.
    EXPECT_EQ(result.afsprakenIds.at(0).recurrenceId, "20270301T140000Z");
    EXPECT_EQ(result.afsprakenIds.at(2).recurrenceId, "20270315T130000Z");
    for (const Core::CalendarIdentity &id : result.afsprakenIds)
        EXPECT_EQ(id.uid, result.afsprakenIds.front().uid);
}

TEST(IcalImport, WhatNoOccurrenceCanComeOfIsLeftOutWithItsReason)
{
    // The series starts on 2 December, thirteen days before the fixed clock.
    const QString start = "DTSTART:20261202T083000\nSUMMARY:Werk\n";
    // The reason depends on how long ago a series ended: ten weeks from January 2020 are long
    // past, three days from 2 December have just no occurrence left. The yearly one comes back on
    // 2 December 2027, after its horizon of three months. Every other month from December gives
    // February, April and so on, never the odd months that the rule names. Daily from 1700 needs
    // about 119,000 steps to reach today, more than the import will take.
    const Case cases[] = {
        {"hourly", start + "RRULE:FREQ=HOURLY", {}, SkipReason::TooFrequent},
        {"every second",
         start + "RRULE:FREQ=SECONDLY;COUNT=2000000000",
         {},
         SkipReason::TooFrequent},
        {"ended long ago",
         start + "RRULE:FREQ=DAILY;UNTIL=20200101T000000Z",
         {},
         SkipReason::LongPast},
        {"a count that ran out long ago",
         "DTSTART:20200101T083000\nSUMMARY:Werk\nRRULE:FREQ=WEEKLY;COUNT=10",
         {},
         SkipReason::LongPast},
        {"ended a month ago", start + "RRULE:FREQ=DAILY;COUNT=3", {}, SkipReason::NoOccurrence},
        {"yearly, next beyond the horizon",
         start + "RRULE:FREQ=YEARLY",
         {},
         SkipReason::NoOccurrence,
         now(),
         3},
        {"on a day no month has",
         start + "RRULE:FREQ=MONTHLY;BYMONTH=4;BYMONTHDAY=31",
         {},
         SkipReason::NoOccurrence},
        {"every other month, never in the months it names",
         start + "RRULE:FREQ=MONTHLY;INTERVAL=2;BYMONTH=1,3,5",
         {},
         SkipReason::NoOccurrence},
        {"a count that starts too long ago to reach today",
         "DTSTART:17000101T083000\nSUMMARY:Werk\nRRULE:FREQ=DAILY;COUNT=2000000000",
         {},
         SkipReason::TooManySteps},
        {"one changed occurrence of a series the file lacks",
         "DTSTART:20270307T100000\nRECURRENCE-ID:20270307T090000\nSUMMARY:A",
         {},
         SkipReason::ChangedOccurrence},
    };
    for (const Case &c : cases)
        check(c, &ImportResult::afspraken);
}

// Bounded, since a file can come from anyone: at most 400 appointments per series and 10,000
// per import, and each cut named.
TEST(IcalImport, TheLimitsOfOneImportAreKeptAndNamed)
{
    // Thirty series with three occurrences a day would each give over a thousand appointments in
    // twelve months, so both the limit per series and the one per import are reached.
    QStringList events;
    for (int i = 0; i < 30; ++i) {
        events << vevent(QStringLiteral("DTSTART:20261216T080000\n"
                                        "RRULE:FREQ=DAILY;BYHOUR=8,12,18\nSUMMARY:Pil %1")
                             .arg(i));
    }
    // A single event after the series, to show that it still comes in when they have used up the
    // import limit.
    events << vevent("DTSTART:20261216T090000\nSUMMARY:Los");
    const ImportResult result = importFrom(ics(events.join('\n')));
    ASSERT_TRUE(result.ok());
    // 25 series of 400 make 10,000. The single event comes on top, so that limit counts only the
    // occurrences of series.
    EXPECT_EQ(result.afspraken.size(), 10000 + 1);
    // Index 399 is three times 133, so it is the first occurrence of the day 133 days after 16
    // December: 28 April.
    EXPECT_EQ(result.afspraken.at(399).at(0), "28-04-2027"); // the 400th, three a day
    EXPECT_EQ(result.afspraken.at(400).at(3), "Pil 1");
    EXPECT_EQ(result.series, 25);
    // The first 24 series are cut at 400 each. The 25th, "Pil 24" because the names start at 0,
    // takes the last 400 places and is reported under the import limit instead, so each cut series
    // is named once.
    EXPECT_EQ(result.adjusted.at(Adjustment::OccurrencesCut), 24);
    EXPECT_EQ(result.adjusted.at(Adjustment::ImportLimitCut), 1);
    EXPECT_EQ(result.adjustedNames.at(Adjustment::ImportLimitCut),
              QStringList{"16-12-2026 Pil 24"});
    // The five series after it, "Pil 25" to "Pil 29", find no room at all and are left out as a
    // whole.
    EXPECT_EQ(result.skipped.at(SkipReason::ImportLimit), 5);
    EXPECT_EQ(result.skippedNames.at(SkipReason::ImportLimit).front(), "16-12-2026 Pil 25");
}

// The same file again, with what the first import kept in the UID file: nothing is added, also
// for occurrences whose date, time or description the user has changed since.
TEST(IcalImport, ASecondImportOfTheSameFileAddsNothing)
{
    // The last two events share a UID, which a file should not do: each comes in, the second
    // without an entry of its own.
    const QByteArray file = ics(
        vevent("DTSTART:20270104T090000\nRRULE:FREQ=WEEKLY;COUNT=5\nSUMMARY:Cursus") + "\n" +
        vevent("DTSTART:20270106T090000\nSUMMARY:Los") + "\n" +
        vevent("DTSTART:20270104T070000\nRRULE:FREQ=DAILY\nSUMMARY:Ontbijt") + "\n" +
        vevent("DTSTART;VALUE=DATE:19800512\nRRULE:FREQ=YEARLY\nSUMMARY:Verjaardag Jan") + "\n" +
        series("dubbel@test",
               {"DTSTART:20270108T090000\nSUMMARY:Een", "DTSTART:20270109T090000\nSUMMARY:Twee"}));
    const ImportResult first = importFrom(file, now(), true);
    // Five sessions, "Los" and the two with the shared UID. The daily series and the birthday go
    // to their own lists.
    ASSERT_EQ(first.afspraken.size(), 8);
    // The sessions take indexes 0 to 4 and "Los" index 5. Of the two that share a UID the first
    // keeps it, and the second gets an empty identity so that no key occurs twice.
    EXPECT_EQ(first.afsprakenIds.at(6).uid, "dubbel@test");
    EXPECT_TRUE(first.afsprakenIds.at(7).isEmpty());
    QSet<QString> known;
    for (const auto *ids : {&first.afsprakenIds, &first.herhaaldIds, &first.verjaardagenIds}) {
        for (const Core::CalendarIdentity &id : *ids) {
            // The empty identity is skipped, as it would otherwise give a key that belongs to no
            // event.
            if (!id.isEmpty())
                known.insert(Core::calendarKey(id));
        }
    }
    // Seven keys from the eight appointments, one from the recurring appointment and one from the
    // birthday.
    EXPECT_EQ(known.size(), 9);
    QStringList afspraken = Header;
    for (const QStringList &record : first.afspraken)
        afspraken += record;
    // The recurring and birthday lists are passed empty on purpose: those two events can then be
    // recognised only by their keys and not by an equal record.
    const ImportResult again = importFrom(file, now(), true, afspraken, {}, {}, 12, known);
    EXPECT_EQ(again.added().total(), 0);
    // Events are counted here and not records: the five sessions count once, which makes six with
    // the other five events. The second event with the shared UID is recognised too, as its UID is
    // among the known ones.
    EXPECT_EQ(again.skipped, (std::map<SkipReason, int>{{SkipReason::AlreadyImported, 6}}));
}

// Only a day that returns every year without end on the date of its start fits a birthday record,
// which holds a day, a month and a name but no year.
TEST(IcalImport, YearlyAllDayEventsBecomeBirthdaysWhenChosen)
{
    // The word "Verjaardag" that the export puts before a name is taken off again, and the last
    // day of February comes back as 29-02, so a birthday survives the way out and back. Every
    // other year, or a month other than that of the start, makes it an ordinary all-day event; a
    // count makes it a rule with an end.
    const Case cases[] = {
        {"the word before the name goes",
         "DTSTART;VALUE=DATE:19800512\nRRULE:FREQ=YEARLY\nSUMMARY:Verjaardag Jan",
         {"12-05", "Jan"}},
        {"a name alone",
         "DTSTART;VALUE=DATE:20270101\nRRULE:FREQ=YEARLY;BYMONTH=1\nSUMMARY:Oma",
         {"01-01", "Oma"}},
        {"the last day of February",
         "DTSTART;VALUE=DATE:20240229\nRRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1\nSUMMARY:S",
         {"29-02", "S"}},
        {"29 February itself",
         "DTSTART;VALUE=DATE:20240229\nRRULE:FREQ=YEARLY\nSUMMARY:S",
         {"29-02", "S"}},
        {"every other year",
         "DTSTART;VALUE=DATE:20240512\nRRULE:FREQ=YEARLY;INTERVAL=2\n"
         "SUMMARY:Jan",
         {},
         SkipReason::AllDay},
        {"yearly on another day than its start",
         "DTSTART;VALUE=DATE:20240512\nRRULE:FREQ=YEARLY;BYMONTH=6\nSUMMARY:Jan",
         {},
         SkipReason::AllDay},
        {"yearly, ending",
         "DTSTART;VALUE=DATE:20240512\nRRULE:FREQ=YEARLY;COUNT=80\nSUMMARY:Jan",
         {},
         SkipReason::RuleWithEnd},
    };
    for (const Case &c : cases)
        check(c, &ImportResult::verjaardagen, true);
}

TEST(IcalImport, NothingAlreadyThereIsAddedTwice)
{
    // The stored time has a blank for its first digit, its alarm is half an hour early and its
    // flag is set. None of this may hide that it is the same appointment as the one in the file.
    const QStringList afspraken =
        Header + QStringList{"07-03-2027", "09:00", " 9:30", "Tandarts", "1"};
    // The stored alarm is 08:00 while the imported one would be 08:30: for recurring appointments
    // the alarm does not count either.
    const QStringList herhaald = {"08:30", "08:00", "1", "Werk"};
    const QStringList verjaardagen = {"12-05", "Jan"};
    const QByteArray file =
        ics(vevent("DTSTART:20270307T093000\nSUMMARY:Tandarts") + "\n" + // there, time by value
            vevent("DTSTART:20270307T093000\nSUMMARY:Tandarts") + "\n" + // and again
            vevent("DTSTART:20270307T093000\nSUMMARY:tandarts") + "\n" + // another text
            vevent("DTSTART:20270307T103000\nSUMMARY:Tandarts") + "\n" + // another time
            vevent("DTSTART:20270308T093000\nSUMMARY:Kapper") + "\n" +   // new
            vevent("DTSTART:20270308T093000\nSUMMARY:Kapper") + "\n" +   // the new one again
            vevent("DTSTART:20270303T083000\nRRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\n"
                   "SUMMARY:Werk") +
            "\n" +                                                                     // there
            vevent("DTSTART:20270303T083000\nRRULE:FREQ=DAILY\nSUMMARY:Werk") + "\n" + // new
            vevent("DTSTART;VALUE=DATE:20000512\nRRULE:FREQ=YEARLY\nSUMMARY:Verjaardag Jan"));
    // No known UIDs are passed, so duplicates can be found only by comparing the records
    // themselves.
    const ImportResult result = importFrom(file, now(), true, afspraken, herhaald, verjaardagen);
    ASSERT_TRUE(result.ok());
    // Date, time and description decide. A small first letter makes another description, so
    // "tandarts" is added beside "Tandarts".
    EXPECT_EQ(result.afspraken,
              (QList<QStringList>{{"07-03-2027", "09:30", "09:30", "tandarts", "0"},
                                  {"07-03-2027", "10:30", "10:30", "Tandarts", "0"},
                                  {"08-03-2027", "09:30", "09:30", "Kapper", "0"}}));
    EXPECT_EQ(result.herhaald, (QList<QStringList>{{"08:30", "08:30", "0", "Werk"}}));
    EXPECT_TRUE(result.verjaardagen.isEmpty());
    // The five are "Tandarts" twice, the second "Kapper", "Werk" on working days and the birthday.
    // The second "Kapper" equals a record added earlier in this same import, so new records are
    // compared with each other too.
    EXPECT_EQ(result.skipped, (std::map<SkipReason, int>{{SkipReason::AlreadyPresent, 5}}));
}

TEST(IcalImport, TextsAreMadeFitForOneLineOfTheFiles)
{
    struct TextCase
    {
        const char *what;
        QString summary; // as escaped in the file
        QString beschrijving;
        bool replaced;
        bool cut;
    };
    // The emoji is one character in two UTF-16 units and must give one question mark, not two.
    // Replacing comes before measuring: 249 letters and two emoji become 251 characters, of which
    // the first question mark is number 250 and stays while the second is cut. The last row is a
    // single line of six megabytes, with two bytes for each character, so a fold can fall between
    // them.
    const TextCase cases[] = {
        {"the code page's own characters stay", "Café € ‘a’ – ß", "Café € ‘a’ – ß", false, false},
        {"others become one ? each", "会议 😀 ok", "?? ? ok", true, false},
        {"line breaks become blanks", "een\\ntwee\\, drie\\; vier", "een twee, drie; vier", false,
         false},
        {"cut to the files' length", QString("x").repeated(300), QString("x").repeated(250), false,
         true},
        {"a replaced character at the cut counts once", QString("x").repeated(249) + "😀😀",
         QString("x").repeated(249) + "?", true, true},
        {"a line of megabytes, folded before the library reads it, even inside a character",
         QString("é").repeated(3 * 1024 * 1024), QString("é").repeated(250), false, true},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult result =
            importFrom(ics(vevent("DTSTART:20270307T100000\nSUMMARY:" + c.summary)));
        // The next line reads the first record, so the test must stop here when there is none.
        ASSERT_EQ(result.afspraken.size(), 1);
        EXPECT_EQ(result.afspraken.front().at(3), c.beschrijving);
        // Adjustments that did not happen have no entry in the map, where at() would throw, so a
        // missing one is read as zero.
        auto count = [&](Adjustment adjustment) {
            const auto it = result.adjusted.find(adjustment);
            return it == result.adjusted.end() ? 0 : it->second;
        };
        EXPECT_EQ(count(Adjustment::TextReplaced), c.replaced ? 1 : 0);
        EXPECT_EQ(count(Adjustment::TextCut), c.cut ? 1 : 0);
    }
}

TEST(IcalImport, FilesThatCannotBeUsedGiveTheirReasonInDutchAndNoRecords)
{
    const QString good = vevent("DTSTART:20270307T100000\nSUMMARY:Goed");
    // 64 KiB of arbitrary bytes. The generator has a fixed seed, so each run tests the same bytes
    // and a failure can be repeated.
    QByteArray junk(1 << 16, '\0');
    QRandomGenerator rng(15);
    for (char &c : junk)
        c = char(rng.bounded(256));
    // Half of this good file, cut by size, serves as the truncated case.
    const QByteArray whole = ics(good);
    struct BadCase
    {
        const char *what;
        QByteArray file;
        ReadResult::Error error;
        const char *message;
    };
    // One bad event refuses the whole file: the last row has a good event first, and still nothing
    // is imported. An invalid value is reported with the summary of its event and the name of the
    // property, so the user can find it. The text with a NUL needs its length of 5 given, since
    // the literal would otherwise end at the NUL.
    const BadCase cases[] = {
        {"empty", "", ReadResult::Empty, "Het bestand 'in.ics' is leeg."},
        {"blank lines only", "\r\n  \r\n", ReadResult::Empty, "Het bestand 'in.ics' is leeg."},
        {"text", "Dit is een brief.\nGroeten", ReadResult::NotCalendar,
         "Het bestand 'in.ics' is geen iCalendar-bestand (.ics)."},
        {"binary junk", junk, ReadResult::NotCalendar,
         "Het bestand 'in.ics' is geen iCalendar-bestand (.ics)."},
        {"a calendar with a NUL", ics(good).replace("Goed", QByteArray("Go\0ed", 5)),
         ReadResult::NotCalendar, "Het bestand 'in.ics' is geen iCalendar-bestand (.ics)."},
        {"cut off", whole.left(whole.size() / 2), ReadResult::Truncated,
         "Het bestand 'in.ics' is onvolledig: de agenda erin houdt niet goed op "
         "(END:VCALENDAR ontbreekt of staat niet op zijn plaats)."},
        {"an event not ended", ics("BEGIN:VEVENT\nDTSTART:20270307T100000"), ReadResult::Truncated,
         "Het bestand 'in.ics' is onvolledig: de agenda erin houdt niet goed op "
         "(END:VCALENDAR ontbreekt of staat niet op zijn plaats)."},
        {"a line of junk", ics(good + "\nhier klopt iets niet"), ReadResult::BadLine,
         "Het bestand 'in.ics' bevat een regel die geen iCalendar is: \"hier klopt iets niet\"."},
        {"an impossible date", ics(vevent("DTSTART:20271345T100000\nSUMMARY:Fout")),
         ReadResult::InvalidValue,
         "In het bestand 'in.ics' heeft de afspraak 'Fout' een ongeldige datum, tijd of "
         "herhaling (DTSTART)."},
        {"30 February", ics(vevent("DTSTART;VALUE=DATE:20270230\nSUMMARY:Fout")),
         ReadResult::InvalidValue,
         "In het bestand 'in.ics' heeft de afspraak 'Fout' een ongeldige datum, tijd of "
         "herhaling (DTSTART)."},
        {"no date at all", ics(vevent("DTSTART:morgen\nSUMMARY:Fout")), ReadResult::InvalidValue,
         "In het bestand 'in.ics' heeft de afspraak 'Fout' een ongeldige datum, tijd of "
         "herhaling (DTSTART)."},
        {"a time of 25 o'clock", ics(vevent("DTSTART:20270307T250000\nSUMMARY:Fout")),
         ReadResult::InvalidValue,
         "In het bestand 'in.ics' heeft de afspraak 'Fout' een ongeldige datum, tijd of "
         "herhaling (DTSTART)."},
        {"an impossible end", ics(vevent("DTSTART:20270307T100000\nDTEND:2027\nSUMMARY:Fout")),
         ReadResult::InvalidValue,
         "In het bestand 'in.ics' heeft de afspraak 'Fout' een ongeldige datum, tijd of "
         "herhaling (DTEND)."},
        {"a rule that is none",
         ics(vevent("DTSTART:20270307T100000\nRRULE:FREQ=SOMS\nSUMMARY:Fout")),
         ReadResult::InvalidValue,
         "In het bestand 'in.ics' heeft de afspraak 'Fout' een ongeldige datum, tijd of "
         "herhaling (RRULE)."},
        {"an end of a rule on no day",
         ics(vevent("DTSTART:20270307T100000\nRRULE:FREQ=DAILY;UNTIL=20270231\nSUMMARY:Fout")),
         ReadResult::InvalidValue,
         "In het bestand 'in.ics' heeft de afspraak 'Fout' een ongeldige datum, tijd of "
         "herhaling (RRULE)."},
        {"a trigger that is none",
         ics(vevent("DTSTART:20270307T100000\nSUMMARY:Fout\nBEGIN:VALARM\nACTION:DISPLAY\n"
                    "TRIGGER:straks\nEND:VALARM")),
         ReadResult::InvalidValue,
         "In het bestand 'in.ics' heeft de afspraak 'Fout' een ongeldige datum, tijd of "
         "herhaling (TRIGGER)."},
        {"no start", ics(good + "\n" + vevent("SUMMARY:Zonder begin")), ReadResult::MissingStart,
         "In het bestand 'in.ics' heeft de afspraak 'Zonder begin' geen begintijd (DTSTART)."},
    };
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult result = importFrom(c.file);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.added().total(), 0);
        // Every refusal ends with the same sentence, so the user knows that the lists are
        // unchanged.
        EXPECT_EQ(importMessage(result, "in.ics"),
                  QString::fromUtf8(c.message) + " Er is niets geïmporteerd.");
    }
}

// A file larger than any calendar, and one nested deeper than any (the library would overflow
// its stack freeing it): refused before the library reads them.
TEST(IcalImport, HostileFilesAreRefusedBeforeTheLibraryReadsThem)
{
    // The opening line is that of a real calendar, so the file is not refused merely for its first
    // line.
    QByteArray junk = "BEGIN:VCALENDAR\r\n";
    QRandomGenerator rng(50);
    QByteArray line(80, ' ');
    // The lines are printable characters, 32 to 126, up to at least 25 MiB.
    while (junk.size() < 25 * 1024 * 1024) {
        for (char &c : line)
            c = char(rng.bounded(32, 127));
        junk += line + "\r\n";
    }
    // The closing line is there as well, so only the size is left as the reason. The first 4 MiB
    // alone stay within the limit and fail because that line is missing.
    EXPECT_EQ(importFrom(junk + "END:VCALENDAR\r\n").error, ReadResult::TooLarge);
    EXPECT_EQ(importFrom(junk.left(4 * 1024 * 1024)).error, ReadResult::Truncated);

    QByteArray deep = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    // As many ends as beginnings: the file is well formed apart from its 200,000 levels, so the
    // depth alone must refuse it.
    for (int i = 0; i < 200000; ++i)
        deep += "BEGIN:VEVENT\r\n";
    for (int i = 0; i < 200000; ++i)
        deep += "END:VEVENT\r\n";
    deep += "END:VCALENDAR\r\n";
    const ImportResult result = importFrom(deep);
    EXPECT_EQ(result.error, ReadResult::TooDeep);
    EXPECT_EQ(importMessage(result, "diep.ics"),
              "Het bestand 'diep.ics' heeft onderdelen die dieper in elkaar zitten dan een "
              "agenda ooit doet (meer dan 8 lagen). Er is niets geïmporteerd.");
    // Folded lines are read as the library reads them.
    QByteArray folded = ics(vevent("DTSTART:20270307T100000\nSUMMARY:A"));
    // Each pass puts one more beginning before the plain one, split by a fold. The split one no
    // longer matches the search text, so a pass adds exactly one level: nine passes give ten
    // nested events. A check that looked at raw lines would count only one of them.
    for (int i = 0; i < 9; ++i)
        folded.replace("BEGIN:VEVENT", "BEG\r\n IN:VEVENT\r\nBEGIN:VEVENT");
    // The nine added beginnings have no end, and still the answer is the depth and not a truncated
    // file.
    EXPECT_EQ(importFrom(folded).error, ReadResult::TooDeep);
}

// The summary names what it left out or changed, by reason, with each event's date and summary:
// the first ten, then how many more. The command line prints the same text.
TEST(IcalImport, TheSummaryNamesWhatWasLeftOutOrChangedByReason)
{
    // One event or more for each line of the summary: a plain one, two long past, a monthly
    // series, a description of 260 characters, an alarm a day early, a cancelled one and a
    // birthday while birthdays are not chosen.
    QString events =
        vevent("DTSTART:20270307T100000\nSUMMARY:Nieuw") + "\n" +
        vevent("DTSTART:20200307T100000\nSUMMARY:Oud") + "\n" +
        vevent("DTSTART:20200308T100000\nSUMMARY:Ouder") + "\n" +
        vevent("DTSTART:20270307T100000\nRRULE:FREQ=MONTHLY\nSUMMARY:Maandelijks") + "\n" +
        vevent("DTSTART:20270307T100000\nSUMMARY:" + QString("x").repeated(260)) + "\n" +
        vevent("DTSTART:20270310T150000\nSUMMARY:Bezoek oma\nBEGIN:VALARM\nACTION:DISPLAY\n"
               "TRIGGER:-P1D\nEND:VALARM") +
        "\n" + vevent("DTSTART:20270311T150000\nSTATUS:CANCELLED\nSUMMARY:Gaat niet door") + "\n" +
        vevent("DTSTART;VALUE=DATE:20000512\nRRULE:FREQ=YEARLY\nSUMMARY:Verjaardag Jan");
    // Twelve events with one reason, two more than the ten that are named. The padded day number
    // makes valid dates from 01 to 12.
    for (int i = 1; i <= 12; ++i)
        events += "\n" + vevent(QStringLiteral("DTSTART:202701%1T080000\nRRULE:FREQ=HOURLY\n"
                                               "SUMMARY:Elk uur %2")
                                    .arg(i, 2, 10, QLatin1Char('0'))
                                    .arg(i));
    const ImportResult result = importFrom(ics(events));
    // The 13 appointments are "Nieuw", ten from the monthly series between 7 March and 7 December,
    // the long description and "Bezoek oma". The 16 left out are 2, 1, 1 and 12. Adjusted events
    // did come in, so they are counted apart. In the list of names a long description is shortened
    // to 59 characters and an ellipsis, although the record itself keeps 250.
    EXPECT_EQ(importMessage(result, "/tmp/agenda.ics"),
              "Geïmporteerd uit '/tmp/agenda.ics': 13 afspraken.\n"
              "Als losse afspraken tot 15-12-2027, omdat Planwacht hun herhaling niet zelf kan "
              "volgen: 1\n"
              "    07-03-2027 Maandelijks: 10 keer\n"
              "Overgeslagen: 16, namelijk:\n"
              "- meer dan een jaar geleden afgelopen: 2\n"
              "    07-03-2020 Oud\n"
              "    08-03-2020 Ouder\n"
              "- afgezegd: 1\n"
              "    11-03-2027 Gaat niet door\n"
              "- jaarlijks terugkerende dag (verjaardagen niet gekozen): 1\n"
              "    12-05-2000 Verjaardag Jan\n"
              "- herhaling vaker dan eens per dag: 12\n"
              "    01-01-2027 Elk uur 1\n"
              "    02-01-2027 Elk uur 2\n"
              "    03-01-2027 Elk uur 3\n"
              "    04-01-2027 Elk uur 4\n"
              "    05-01-2027 Elk uur 5\n"
              "    06-01-2027 Elk uur 6\n"
              "    07-01-2027 Elk uur 7\n"
              "    08-01-2027 Elk uur 8\n"
              "    09-01-2027 Elk uur 9\n"
              "    10-01-2027 Elk uur 10\n"
              "    en 2 meer\n"
              "Aangepast: 2, namelijk:\n"
              "- alarm op een eerdere dag, nu om 00:00 op de dag zelf: 1\n"
              "    10-03-2027 Bezoek oma\n"
              "- beschrijving ingekort tot 250 tekens: 1\n"
              "    07-03-2027 " +
                  QString("x").repeated(59) + "…");
    // A calendar without events is valid: the answer is that nothing was imported, not an error.
    EXPECT_EQ(importMessage(importFrom(ics("")), "a.ics"), "Geïmporteerd uit 'a.ics': niets.");
    // A box shows it whole; one with more reasons would be taller than the screen, and shows
    // them counted, with the names behind its details button.
    EXPECT_EQ(importBoxText(result, "x").text, importMessage(result, "x"));
    EXPECT_TRUE(importBoxText(result, "x").details.isEmpty());
    QString more = events;
    // Twelve all-day events add one more reason with ten names and a line for the rest, enough to
    // make the text too long for the box.
    for (int i = 1; i <= 12; ++i)
        more += "\n" + vevent(QStringLiteral("DTSTART;VALUE=DATE:202703%1\nSUMMARY:Vrij %2")
                                  .arg(i, 2, 10, QLatin1Char('0'))
                                  .arg(i));
    const ImportResult longer = importFrom(ics(more));
    // The box then shows the counts only, and the full text moves to the details, so no name is
    // lost.
    EXPECT_EQ(importBoxText(longer, "x").text, importOverview(longer, "x"));
    EXPECT_EQ(importBoxText(longer, "x").details, importMessage(longer, "x"));
    // The overview has the same counts and reasons as the message and leaves out just the indented
    // lines with names.
    EXPECT_EQ(importOverview(result, "/tmp/agenda.ics"),
              "Geïmporteerd uit '/tmp/agenda.ics': 13 afspraken.\n"
              "Als losse afspraken tot 15-12-2027, omdat Planwacht hun herhaling niet zelf kan "
              "volgen: 1\n"
              "Overgeslagen: 16, namelijk:\n"
              "- meer dan een jaar geleden afgelopen: 2\n"
              "- afgezegd: 1\n"
              "- jaarlijks terugkerende dag (verjaardagen niet gekozen): 1\n"
              "- herhaling vaker dan eens per dag: 12\n"
              "Aangepast: 2, namelijk:\n"
              "- alarm op een eerdere dag, nu om 00:00 op de dag zelf: 1\n"
              "- beschrijving ingekort tot 250 tekens: 1");
}

// A to-do or a note is no appointment: left out, and named by its summary like any event left
// out (a count alone would leave the user guessing which one).
TEST(IcalImport, AToDoOrNoteLeftOutIsNamedByItsSummary)
{
    // The to-do has a summary and the note has none, so the note gets a fixed text in its place.
    // Neither has a start, so no date stands before them, as it does for events.
    const ImportResult result = importFrom(
        ics(vevent("DTSTART:20270307T100000\nSUMMARY:Tandarts") +
            "\nBEGIN:VTODO\nUID:t1\nDTSTAMP:20260101T000000Z\nSUMMARY:Boodschappen doen\n"
            "END:VTODO\nBEGIN:VJOURNAL\nUID:j1\nDTSTAMP:20260101T000000Z\nEND:VJOURNAL"));
    EXPECT_EQ(importMessage(result, "a.ics"),
              "Geïmporteerd uit 'a.ics': 1 afspraak.\n"
              "Overgeslagen: 2, namelijk:\n"
              "- taak of notitie, geen afspraak: 2\n"
              "    Boodschappen doen\n"
              "    (zonder beschrijving)");
}
