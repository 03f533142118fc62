// Events from another calendar's iCalendar file as new appointments, recurring appointments and
// birthdays, and what was left out and why.
#pragma once

#include "calendarfile.h"
#include "icalexport.h"

#include <QDateTime>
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
};

// Why an event was left out.
enum class SkipReason {
    AlreadyPresent,     // the same date, time and description (kind, name) is there already
    LongPast,           // ended more than a year before the import
    NotAnEvent,         // a to-do or journal entry
    Cancelled,          // STATUS:CANCELLED
    ChangedOccurrence,  // one changed occurrence of a series (RECURRENCE-ID)
    UnknownZone,        // a TZID neither the file nor the zone database defines
    AllDay,             // all day, and not yearly
    YearlyNotChosen,    // yearly all day, and birthdays were not asked for
    UnknownRule,        // a recurrence that is none of Planwacht's kinds
    RuleWithEnd,        // a recurrence that ends (COUNT or UNTIL); Planwacht's go on for ever
    RuleWithExceptions, // a recurrence with EXDATE or RDATE
};
QString skipReasonText(SkipReason reason);

struct ImportResult
{
    // Set when the file cannot be used; then nothing else is.
    ReadResult::Error error = ReadResult::None;
    QString errorProperty;
    QString errorWhere;

    // New whole records, in the order of the file.
    QList<QStringList> afspraken;
    QList<QStringList> herhaald;
    QList<QStringList> verjaardagen;
    std::map<SkipReason, int> skipped;
    int cut = 0;      // descriptions or names cut to MaxTextLength
    int replaced = 0; // descriptions or names with characters the code page lacks

    bool ok() const { return error == ReadResult::None; }
    RecordCounts added() const;
    int skippedCount() const;
};

// Reads an iCalendar file into new records, given the lists as loaded (the appointments with
// their two position lines) so that nothing already there is added twice:
// - an event at one time becomes an appointment at its start in the local zone (UTC, floating
//   and zoned times converted), alarmed by its first display or audio alarm, else at its start;
//   an alarm on an earlier day than the start is given at 00:00 of that day (the earliest the
//   record holds), one on a later day at 23:59. Its flag is "1" when that alarm lies before
//   the current minute or the alarm was acknowledged, else "0";
// - an event that ended more than a year before `now` (its last occurrence, for a series with
//   an end) is left out;
// - a series repeating daily, on Monday to Friday, on Saturday and Sunday or on one weekday,
//   without end or exceptions, becomes a recurring appointment at its time of day as it falls
//   today in the local zone (a zone whose day differs moves the weekdays with it);
// - a yearly all-day event becomes a birthday when asked for ("Verjaardag " before the name
//   is dropped); the last day of February yearly is a birthday on 29-02.
// Descriptions are made fit for the files (see fileText). A file that cannot be read gives its
// error and no records.
ImportResult importCalendar(const QByteArray &bytes, const QStringList &afsprakenData,
                            const QStringList &herhaaldData, const QStringList &verjaardagenData,
                            const ImportOptions &options);

// What the user is told: what was added and what was left out, grouped by reason; or, for a
// file that cannot be used, why, and that nothing changed.
QString importMessage(const ImportResult &result, const QString &path);

// The message for a file that cannot be read at all.
QString unreadableMessage(const QString &path);

} // namespace Core::Ical
