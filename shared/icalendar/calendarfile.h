// The one door to the iCalendar library: a calendar file read into plain values, and plain
// values written as a calendar file. No other file includes the library.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimeZone>
#include <memory>
#include <optional>

namespace Core::Ical {

// The library writes no date after this year.
constexpr int LastWritableYear = 3000;

// A file can come from anyone: larger files, and components nested deeper than a calendar's own
// (VCALENDAR, VEVENT, VALARM), are refused before the library reads them.
constexpr qsizetype MaxFileSize = 20 * 1024 * 1024;
constexpr int MaxNesting = 8;

// A DATE or DATE-TIME value as the file writes it.
struct Moment
{
    enum Kind {
        Date,     // a whole day, no time
        Floating, // a wall-clock time in whatever zone the reader is in
        Utc,      // ends in "Z"
        Zoned     // a wall-clock time in the zone named by `tzid`
    };
    Kind kind = Floating;
    QDate date;
    QTime time; // not for Date
    QString tzid;
    // On reading: the moment as seconds since the epoch, for Utc, and for Zoned when the file's
    // own VTIMEZONE or the library's zone database knows the zone.
    std::optional<qint64> utc;

    static Moment day(QDate date) { return {Date, date, {}, {}, {}}; }
    static Moment zoned(QDate date, QTime time, const QString &tzid)
    {
        return {Zoned, date, time, tzid, {}};
    }
};

// A weekday in a rule: 1 = Monday ... 7 = Sunday (as Qt counts), and its place in the month or
// year (1 = first, -1 = last), 0 for every one.
struct RuleDay
{
    int weekday = 1;
    int position = 0;
    bool operator==(const RuleDay &other) const
    {
        return weekday == other.weekday && position == other.position;
    }
};

// A recurrence rule (RRULE).
struct Rule
{
    enum Frequency { Secondly, Minutely, Hourly, Daily, Weekly, Monthly, Yearly };
    Frequency frequency = Daily;
    int interval = 1;
    int count = 0; // 0: no COUNT
    std::optional<Moment> until;
    QList<RuleDay> byDay;
    QList<int> byMonth;
    QList<int> byMonthDay;
    // BYSECOND, BYMINUTE, BYHOUR, BYYEARDAY, BYWEEKNO, BYSETPOS or another calendar scale.
    bool otherParts = false;
    // On reading: the rule as written, for messages.
    QString text;
};

struct Alarm
{
    QString action = QStringLiteral("DISPLAY"); // DISPLAY, AUDIO, EMAIL, ...
    QString description;
    // A trigger relative to the start (or, with `relativeToEnd`, to the end), in seconds...
    std::optional<qint64> offset;
    bool relativeToEnd = false;
    // ... or at an absolute moment.
    std::optional<Moment> at;
    // The moment the alarm was dismissed (ACKNOWLEDGED).
    std::optional<Moment> acknowledged;
};

struct Event
{
    QString uid;
    QString summary;
    std::optional<Moment> start;
    std::optional<Moment> end;
    std::optional<qint64> duration; // seconds
    QList<Rule> rules;
    bool transparent = false; // does not make the user busy (TRANSP)
    QList<Alarm> alarms;
    // Read only:
    bool hasExtraDates = false;      // RDATE or EXDATE
    bool hasRdates = false;          // RDATE: occurrences besides those of the rules
    bool replacesOccurrence = false; // RECURRENCE-ID: one changed occurrence of a series
    std::optional<Moment> recurrenceId;
    bool cancelled = false;          // STATUS:CANCELLED
};

// One period of a time zone's offset, from `onset` (a wall-clock time under `offsetFrom`) on;
// with a rule it comes back every year.
struct Observance
{
    bool daylight = false;
    QDate onsetDate;
    QTime onsetTime;
    int offsetFrom = 0; // seconds east of UTC
    int offsetTo = 0;
    QString name;
    std::optional<Rule> rule;
};

struct TimeZoneDefinition
{
    QString tzid;
    QList<Observance> observances;
};

struct Calendar
{
    QList<TimeZoneDefinition> timeZones; // written only
    QList<Event> events;
    int otherEntries = 0; // read only: to-dos and journal entries
    QStringList otherNames; // read only: their summaries, in the file's order
};

// The library's own form of a file that was read (calendarfile.cpp).
struct LibraryCalendar;

struct ReadResult
{
    enum Error {
        None,
        Empty,        // nothing in the file
        NotCalendar,  // no iCalendar text
        Truncated,    // the calendar does not end
        BadLine,      // a line that is no iCalendar line
        InvalidValue, // a date, time, rule, duration or trigger that cannot be read
        MissingStart, // an event without DTSTART
        TooLarge,     // more than MaxFileSize bytes
        TooDeep       // components nested deeper than MaxNesting
    };
    Error error = None;
    // What the error concerns: the property and the event's summary, or the line.
    QString property;
    QString where;
    Calendar calendar;
    // The file as the library holds it, for expand(); kept only as long as a copy of the result.
    std::shared_ptr<const LibraryCalendar> library;
};

// Reads an iCalendar file. A file with an error gives no events.
ReadResult read(const QByteArray &bytes);

// One occurrence of a series.
struct Occurrence
{
    // When it starts: as the rule (or an RDATE) gives it, or the changed occurrence's own start.
    Moment start;
    // Which occurrence of the series it is: its start as the rule gives it (RECURRENCE-ID).
    Moment recurrenceId;
    // The event (an index into the calendar's events) that changes this occurrence, with its own
    // summary, alarms and end; -1 when the series' own event describes it.
    int changedBy = -1;
};

// What an expansion may cover and cost. Occurrences are given when they start within
// [from, until]; a floating time counts as a time in `zone`.
struct ExpansionWindow
{
    QDateTime from;
    QDateTime until;
    QTimeZone zone;
    int maxOccurrences = 400;
    int maxStepsPerRule = 100000;
};

struct Expansion
{
    // In order of their start; the exceptions (EXDATE) and cancelled occurrences taken out,
    // changed occurrences in the place of those they change (also when the change moved them
    // into the window from outside it).
    QList<Occurrence> occurrences;
    bool cutAtOccurrences = false; // more than maxOccurrences in the window
    bool cutAtSteps = false;       // a rule took more than maxStepsPerRule steps
    bool cutAtBudget = false;      // `stepsLeft` ran out
    bool unknownRule = false;      // a rule the library cannot follow
};

// The occurrences of series event `event` of `read` (one with a rule or RDATE, and no
// RECURRENCE-ID) within the window, as the library expands its rules; the changed occurrences
// are the events of the file with its UID and a RECURRENCE-ID. Every step of a rule counts
// against `stepsLeft`, which a whole import shares.
Expansion expand(const ReadResult &read, int event, const ExpansionWindow &window,
                 qint64 &stepsLeft);

// Writes one VCALENDAR (UTF-8, lines folded and texts escaped by the library, CR LF line ends).
// Every event gets `stamp` (UTC) as DTSTAMP.
QByteArray write(const Calendar &calendar, const QString &productId, const QDateTime &stamp);

// What the sync changes in an event another calendar holds: only the fields Planwacht keeps;
// every other property, parameter, alarm and component stays as it is.
struct EventEdit
{
    QString uid;
    // The series' own event (or a single event) when empty; else the occurrence with this
    // RECURRENCE-ID (matched by its value as the file writes it, or as the same moment), which
    // gets a component of its own, a copy of the series' event, when it has none yet.
    std::optional<Moment> recurrenceId;
    // The occurrence leaves the series: an EXDATE on the series' event, its own component gone.
    bool exclude = false;
    std::optional<Moment> start; // DTSTART; a DTEND moves along, keeping the event's length
    std::optional<Moment> end;   // DTEND itself (an all-day event's day)
    std::optional<QString> summary;
    std::optional<Rule> rule; // replaces every RRULE
    // The first display or audio alarm's trigger, in seconds from the start; an event without
    // such an alarm gets one.
    std::optional<qint64> alarmOffset;
    // That alarm's ACKNOWLEDGED (UTC), unless it holds a later moment already; an event without
    // such an alarm gets one.
    std::optional<Moment> acknowledged;
    // An alarm the event gets because it had none: its trigger (when `alarmOffset` gives none)
    // and description.
    qint64 newAlarmOffset = 0;
    QString alarmDescription;
};

struct EditResult
{
    QByteArray data;
    QString error; // why the file could not be changed; empty when it was
    bool ok() const { return error.isEmpty(); }
};

// Makes the edits in a calendar file (one calendar object, as a server holds it) and writes it
// again. `zones` are added as VTIMEZONEs where the file has none of their name (a new time
// written in the desktop's zone). Every event changed gets `stamp` as DTSTAMP, and a new
// SEQUENCE when its start, rule or exceptions changed.
EditResult edit(const QByteArray &original, const QList<EventEdit> &edits,
                const QList<TimeZoneDefinition> &zones, const QDateTime &stamp);

} // namespace Core::Ical
