// Events from another calendar's iCalendar file as new appointments, recurring appointments and
// birthdays, and what was left out and why.
#pragma once

#include "calendarfile.h"
#include "icalexport.h"
#include "uidfile.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QTimeZone>
#include <map>

namespace Core::Ical {

struct ImportOptions
{
    // Yearly all-day events become birthdays; otherwise they are left out.
    bool verjaardagen = false;
    // The moment of the import, and the desktop's zone that the files' times are in.
    QDateTime now;
    QTimeZone zone;
    // How many months ahead the occurrences of a series Planwacht cannot repeat are taken in;
    // days instead when `horizonDays` is more than 0 (the sync's rolling window).
    int horizonMonths = 12;
    int horizonDays = 0;
    // An appointment whose alarm lies before the current minute comes in as reported, as well
    // as one acknowledged in its calendar. Off, only the acknowledgement counts (the sync, which
    // tells an alarm given elsewhere from one merely past).
    bool passedAlarmsGiven = true;
};

// What one import may take and cost: a file can come from anyone.
namespace ImportLimits {
inline constexpr int OccurrencesPerEvent = 400;
inline constexpr int OccurrencesPerImport = 10000;
inline constexpr int StepsPerRule = 100000;
inline constexpr qint64 StepsPerImport = 500000;
} // namespace ImportLimits

// Why an event was left out.
enum class SkipReason {
    AlreadyPresent,     // the same date, time and description (kind, name) is there already
    AlreadyImported,    // its UID (and RECURRENCE-ID) is in the UID file: imported before
    LongPast,           // ended more than a year before the import
    NoOccurrence,       // a series without an occurrence between today and the horizon
    NotAnEvent,         // a to-do or journal entry
    Cancelled,          // STATUS:CANCELLED
    ChangedOccurrence,  // one changed occurrence (RECURRENCE-ID) of a series the file lacks
    UnknownZone,        // a TZID neither the file nor the zone database defines
    AllDay,             // all day, and not yearly
    YearlyNotChosen,    // yearly all day, and birthdays were not asked for
    TooFrequent,        // a recurrence more frequent than daily
    UnknownRule,        // a recurrence the library cannot follow
    RuleWithEnd,        // a yearly day that ends (COUNT or UNTIL); birthdays go on for ever
    RuleWithExceptions, // a yearly day with EXDATE or RDATE
    TooManySteps,       // a rule that takes more than StepsPerRule steps to reach today
    ImportLimit,        // the import's limit of occurrences or steps came first
};
// `horizon` is the last day occurrences are taken in for.
QString skipReasonText(SkipReason reason, QDate horizon = {});

// What was changed to make an event fit.
enum class Adjustment {
    AlarmEarlierDay, // an alarm on a day before the event: at 00:00 of the day itself
    AlarmLaterDay,   // an alarm on a day after the start: at 23:59 of the day itself
    TextCut,         // a description longer than MaxTextLength
    TextReplaced,    // characters the code page lacks became "?"
    OccurrencesCut,  // more than OccurrencesPerEvent occurrences: the first ones taken
    StepsCut,        // a rule cut after StepsPerRule steps: the occurrences found by then
    ImportLimitCut,  // the import's limit came in the middle of a series
};
QString adjustmentText(Adjustment adjustment);

struct ImportResult
{
    // Set when the file cannot be used; then nothing else is.
    ReadResult::Error error = ReadResult::None;
    QString errorProperty;
    QString errorWhere;

    // New whole records, in the order of the file, and each one's identity in the calendar it
    // came from (its event's UID, and for an occurrence of a series its RECURRENCE-ID), in the
    // same order.
    QList<QStringList> afspraken;
    QList<QStringList> herhaald;
    QList<QStringList> verjaardagen;
    QList<CalendarIdentity> afsprakenIds;
    QList<CalendarIdentity> herhaaldIds;
    QList<CalendarIdentity> verjaardagenIds;

    // Events left out and events changed to fit, by reason; the names (date and summary) of the
    // first ten of each.
    std::map<SkipReason, int> skipped;
    std::map<SkipReason, QStringList> skippedNames;
    std::map<Adjustment, int> adjusted;
    std::map<Adjustment, QStringList> adjustedNames;
    // Series taken in as one-off appointments, up to `horizon`; the first ten named with how
    // many.
    int series = 0;
    QStringList seriesNames;
    QDate horizon;

    bool ok() const { return error == ReadResult::None; }
    RecordCounts added() const;
    int skippedCount() const;
};

// How many names of one reason a summary shows; the rest are counted.
inline constexpr int NamesShown = 10;

// Reads an iCalendar file into new records, given the lists as loaded (the appointments with
// their two position lines) and the calendar keys of the UID file (see UidTable), so that
// nothing already there is added twice:
// - an event at one time becomes an appointment at its start in the local zone (UTC, floating
//   and zoned times converted), alarmed by its first display or audio alarm, else at its start;
//   an alarm on an earlier day than the start is given at 00:00 of that day (the earliest the
//   record holds), one on a later day at 23:59. Its flag is "1" when that alarm lies before
//   the current minute or the alarm was acknowledged at or after its moment, else "0";
// - an event that ended more than a year before `now` (its last occurrence, for a series with
//   an end) is left out;
// - a series repeating daily, on Monday to Friday, on Saturday and Sunday or on one weekday,
//   without end, interval, exceptions or changed occurrences, in a zone that keeps its offset
//   to the local one until the horizon, becomes a recurring appointment at its time of day in
//   the local zone (a zone whose day differs moves the weekdays with it);
// - any other series at least daily becomes one appointment per occurrence from today up to
//   the horizon, as the library expands it, with its exceptions and changed occurrences, each
//   keeping the series' UID and its RECURRENCE-ID (within ImportLimits);
// - a yearly all-day event becomes a birthday when asked for ("Verjaardag " before the name
//   is dropped); the last day of February yearly is a birthday on 29-02.
// Descriptions are made fit for the files (see fileText). A file that cannot be read gives its
// error and no records.
ImportResult importCalendar(const QByteArray &bytes, const QStringList &afsprakenData,
                            const QStringList &herhaaldData, const QStringList &verjaardagenData,
                            const ImportOptions &options, const QSet<QString> &known = {});

// A zone by its TZID: an IANA id, or a name another desktop uses for one; invalid for any other
// name.
QTimeZone knownZone(const QString &tzid);
// A date or date-time value as a moment in `zone`: UTC and zoned times converted, floating times
// and days taken as they are there; nothing for a zone nobody knows that the file did not
// convert.
std::optional<QDateTime> momentIn(const Moment &m, const QTimeZone &zone);
// A RECURRENCE-ID as the UID file keeps it: the moment in UTC where the zone is known, else the
// wall-clock time or the day as written. The same occurrence gives the same text at every import,
// whatever zone its file names it in.
QString recurrenceIdText(const Moment &m, const QTimeZone &zone);

// What the user is told: what was added, what was left out and what was changed, grouped by
// reason and named; or, for a file that cannot be used, why, and that nothing changed.
QString importMessage(const ImportResult &result, const QString &path);
// The same with each reason counted but not named.
QString importOverview(const ImportResult &result, const QString &path);
// The message as a box shows it: whole, or, when the names would make the box taller than the
// screen, the overview with the whole message as the details behind its button.
struct BoxText
{
    QString text;
    QString details; // empty: none
};
BoxText importBoxText(const ImportResult &result, const QString &path);

// The message for a file that cannot be read at all.
QString unreadableMessage(const QString &path);

} // namespace Core::Ical
