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

const QStringList Header = {"107", "192"};

// Tuesday 15 December 2026, in Amsterdam (winter time, UTC+1).
QDateTime now()
{
    return at("2026-12-15T10:53:30");
}

ImportResult importFrom(const QByteArray &file, const QDateTime &when = now(),
                        bool verjaardagen = false, const QStringList &afspraken = Header,
                        const QStringList &herhaald = {}, const QStringList &verjaardagenData = {})
{
    return importCalendar(file, afspraken, herhaald, verjaardagenData,
                          {verjaardagen, when, amsterdam()});
}

std::optional<SkipReason> onlyReason(const ImportResult &result)
{
    if (result.skipped.size() != 1 || result.skipped.begin()->second != 1)
        return std::nullopt;
    return result.skipped.begin()->first;
}

struct Case
{
    const char *what;
    QString properties;     // of one VEVENT, or whole components when they start with BEGIN
    QStringList record;     // the record it gives, or
    SkipReason reason = {}; // why it is left out
    QDateTime when = now();
};

void check(const Case &c, QList<QStringList> ImportResult::*list, bool verjaardagen = false)
{
    SCOPED_TRACE(c.what);
    const QString body = c.properties.startsWith("BEGIN") ? c.properties : vevent(c.properties);
    const ImportResult result = importFrom(ics(body), c.when, verjaardagen);
    ASSERT_TRUE(result.ok()) << importMessage(result, "x.ics").toStdString();
    if (c.record.isEmpty()) {
        EXPECT_EQ(result.added().total(), 0);
        EXPECT_EQ(onlyReason(result), c.reason) << importMessage(result, "x.ics").toStdString();
    } else {
        EXPECT_EQ(result.skippedCount(), 0) << importMessage(result, "x.ics").toStdString();
        EXPECT_EQ(result.added().total(), 1);
        EXPECT_EQ((result.*list).value(0), c.record);
    }
}

} // namespace

TEST(IcalImport, SingleEventsBecomeAppointmentsAtTheirLocalTime)
{
    const QString ownZone = "BEGIN:VTIMEZONE\nTZID:Eigen\nBEGIN:STANDARD\n"
                            "DTSTART:19700101T000000\nTZOFFSETFROM:+0300\nTZOFFSETTO:+0300\n"
                            "END:STANDARD\nEND:VTIMEZONE\n";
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
    };
    for (const Case &c : cases)
        check(c, &ImportResult::afspraken);
}

TEST(IcalImport, TheAlarmComesFromTheFirstDisplayOrAudioAlarmAndItsFlagFromTheClock)
{
    const QString ten = "DTSTART:20270307T100000\nDTEND:20270307T110000\nSUMMARY:A\n";
    auto alarm = [&](const QString &lines) -> QString {
        return ten + "BEGIN:VALARM\n" + lines + "\nEND:VALARM";
    };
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
         alarm("ACTION:DISPLAY\nTRIGGER:-PT15M\nACKNOWLEDGED:20270301T000000Z"),
         {"07-03-2027", "09:45", "10:00", "A", "1"}},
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

TEST(IcalImport, EventsThatCannotBeAnAppointmentAreLeftOutWithTheirReason)
{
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
        {"in UTC",
         "DTSTART:20270303T073000Z\nSUMMARY:Werk\nRRULE:FREQ=DAILY",
         {"08:30", "08:30", "0", "Werk"}},
        {"in New York, Monday evening there is Tuesday night here",
         "DTSTART;TZID=America/New_York:20270301T200000\nSUMMARY:Werk\n"
         "RRULE:FREQ=WEEKLY;BYDAY=MO",
         {"02:00", "02:00", "4", "Werk"}},
        {"in New York, at the time of today rather than of its start",
         "DTSTART;TZID=America/New_York:20270104T090000\nSUMMARY:Werk\nRRULE:FREQ=DAILY",
         {"14:00", "14:00", "0", "Werk"},
         {},
         at("2027-03-22T08:00:00")},
        {"in New York, after both zones changed",
         "DTSTART;TZID=America/New_York:20270104T090000\nSUMMARY:Werk\nRRULE:FREQ=DAILY",
         {"15:00", "15:00", "0", "Werk"},
         {},
         at("2027-05-01T08:00:00")},
    };
    for (const Case &c : cases)
        check(c, &ImportResult::herhaald);
}

TEST(IcalImport, SeriesOfOtherKindsAreLeftOutWithTheirReason)
{
    const QString start = "DTSTART:20261202T083000\nSUMMARY:Werk\n";
    const Case cases[] = {
        {"two weekdays", start + "RRULE:FREQ=WEEKLY;BYDAY=MO,WE", {}, SkipReason::UnknownRule},
        {"every other day", start + "RRULE:FREQ=DAILY;INTERVAL=2", {}, SkipReason::UnknownRule},
        {"monthly", start + "RRULE:FREQ=MONTHLY", {}, SkipReason::UnknownRule},
        {"yearly at a time", start + "RRULE:FREQ=YEARLY", {}, SkipReason::UnknownRule},
        {"first Monday", start + "RRULE:FREQ=MONTHLY;BYDAY=1MO", {}, SkipReason::UnknownRule},
        {"at two hours", start + "RRULE:FREQ=DAILY;BYHOUR=8,9", {}, SkipReason::UnknownRule},
        {"hourly", start + "RRULE:FREQ=HOURLY", {}, SkipReason::UnknownRule},
        {"two rules",
         start + "RRULE:FREQ=WEEKLY;BYDAY=MO\nRRULE:FREQ=WEEKLY;BYDAY=FR",
         {},
         SkipReason::UnknownRule},
        {"working days in New York are Tuesday to Saturday here",
         "DTSTART;TZID=America/New_York:20261130T200000\nSUMMARY:Werk\n"
         "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR",
         {},
         SkipReason::UnknownRule},
        {"a count", start + "RRULE:FREQ=DAILY;COUNT=30", {}, SkipReason::RuleWithEnd},
        {"an end ahead",
         start + "RRULE:FREQ=DAILY;UNTIL=20270601T000000Z",
         {},
         SkipReason::RuleWithEnd},
        {"ended long ago",
         start + "RRULE:FREQ=DAILY;UNTIL=20200101T000000Z",
         {},
         SkipReason::LongPast},
        {"a count that ran out long ago",
         "DTSTART:20200101T083000\nSUMMARY:Werk\nRRULE:FREQ=WEEKLY;COUNT=10",
         {},
         SkipReason::LongPast},
        {"exceptions",
         start + "RRULE:FREQ=DAILY\nEXDATE:20261210T083000",
         {},
         SkipReason::RuleWithExceptions},
    };
    for (const Case &c : cases)
        check(c, &ImportResult::herhaald);
}

TEST(IcalImport, YearlyAllDayEventsBecomeBirthdaysWhenChosen)
{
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
    const QStringList afspraken =
        Header + QStringList{"07-03-2027", "09:00", " 9:30", "Tandarts", "1"};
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
    const ImportResult result = importFrom(file, now(), true, afspraken, herhaald, verjaardagen);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.afspraken,
              (QList<QStringList>{{"07-03-2027", "09:30", "09:30", "tandarts", "0"},
                                  {"07-03-2027", "10:30", "10:30", "Tandarts", "0"},
                                  {"08-03-2027", "09:30", "09:30", "Kapper", "0"}}));
    EXPECT_EQ(result.herhaald, (QList<QStringList>{{"08:30", "08:30", "0", "Werk"}}));
    EXPECT_TRUE(result.verjaardagen.isEmpty());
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
    const TextCase cases[] = {
        {"the code page's own characters stay", "Café € ‘a’ – ß", "Café € ‘a’ – ß", false, false},
        {"others become one ? each", "会议 😀 ok", "?? ? ok", true, false},
        {"line breaks become blanks", "een\\ntwee\\, drie\\; vier", "een twee, drie; vier", false,
         false},
        {"cut to the files' length", QString("x").repeated(300), QString("x").repeated(250), false,
         true},
        {"a replaced character at the cut counts once", QString("x").repeated(249) + "😀😀",
         QString("x").repeated(249) + "?", true, true},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult result =
            importFrom(ics(vevent("DTSTART:20270307T100000\nSUMMARY:" + c.summary)));
        ASSERT_EQ(result.afspraken.size(), 1);
        EXPECT_EQ(result.afspraken.front().at(3), c.beschrijving);
        EXPECT_EQ(result.replaced, c.replaced ? 1 : 0);
        EXPECT_EQ(result.cut, c.cut ? 1 : 0);
    }
}

TEST(IcalImport, FilesThatCannotBeUsedGiveTheirReasonInDutchAndNoRecords)
{
    const QString good = vevent("DTSTART:20270307T100000\nSUMMARY:Goed");
    QByteArray junk(1 << 16, '\0');
    QRandomGenerator rng(15);
    for (char &c : junk)
        c = char(rng.bounded(256));
    const QByteArray whole = ics(good);
    struct BadCase
    {
        const char *what;
        QByteArray file;
        ReadResult::Error error;
        const char *message;
    };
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
        EXPECT_EQ(importMessage(result, "in.ics"),
                  QString::fromUtf8(c.message) + " Er is niets geïmporteerd.");
    }
}

// Fifty megabytes of junk after a calendar's first line: told apart quickly, nothing taken.
TEST(IcalImport, FiftyMegabytesOfJunkAreRefused)
{
    QByteArray junk = "BEGIN:VCALENDAR\r\n";
    QRandomGenerator rng(50);
    QByteArray line(80, ' ');
    while (junk.size() < 50 * 1024 * 1024) {
        for (char &c : line)
            c = char(rng.bounded(32, 127));
        junk += line + "\r\n";
    }
    EXPECT_EQ(importFrom(junk).error, ReadResult::Truncated);
    EXPECT_EQ(importFrom(junk + "END:VCALENDAR\r\n").error, ReadResult::BadLine);
}

TEST(IcalImport, TheSummaryGroupsWhatWasLeftOutByReason)
{
    const QByteArray file =
        ics(vevent("DTSTART:20270307T100000\nSUMMARY:Nieuw") + "\n" +
            vevent("DTSTART:20200307T100000\nSUMMARY:Oud") + "\n" +
            vevent("DTSTART:20200308T100000\nSUMMARY:Ouder") + "\n" +
            vevent("DTSTART:20270307T100000\nRRULE:FREQ=MONTHLY\nSUMMARY:Maandelijks") + "\n" +
            vevent("DTSTART:20270307T100000\nSUMMARY:" + QString("x").repeated(260)) + "\n" +
            vevent("DTSTART;VALUE=DATE:20000512\nRRULE:FREQ=YEARLY\nSUMMARY:Verjaardag Jan"));
    const ImportResult result = importFrom(file);
    EXPECT_EQ(importMessage(result, "/tmp/agenda.ics"),
              "Geïmporteerd uit '/tmp/agenda.ics': 2 afspraken.\n"
              "Overgeslagen: 4, namelijk:\n"
              "- meer dan een jaar geleden afgelopen: 2\n"
              "- jaarlijks terugkerende dag (verjaardagen niet gekozen): 1\n"
              "- herhaling die Planwacht niet kent: 1\n"
              "Ingekort tot 250 tekens: 1 beschrijving(en).");
    EXPECT_EQ(importMessage(importFrom(ics("")), "a.ics"), "Geïmporteerd uit 'a.ics': niets.");
}
