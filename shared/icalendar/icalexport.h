// Planwacht's appointments, recurring appointments and birthdays as one iCalendar file for
// any other calendar.
#pragma once

#include "calendarfile.h"
#include "uidfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

namespace Core::Ical {

// How many records of each list.
struct RecordCounts
{
    int afspraken = 0;
    int herhaald = 0;
    int verjaardagen = 0;
    int total() const { return afspraken + herhaald + verjaardagen; }
};

struct ExportResult
{
    QByteArray data;
    RecordCounts written;
    // Records left out because a date, time, kind or day is no real one (a file edited by
    // hand) or lies after LastWritableYear, a record cut short at the end of a file included.
    RecordCounts unreadable;
    // Appointments that are occurrences of a series from another calendar: that calendar has
    // the series itself.
    int occurrences = 0;
};

// The three lists as loaded (the appointments with their two position lines) as one VCALENDAR:
// - each appointment an event at its date and time in `zone`, the desktop's zone (written as
//   a VTIMEZONE), with an alarm at its alarm time; an alarm already given is marked
//   acknowledged, so a receiving calendar does not give it again;
// - each recurring appointment an event repeating by its kind, from its first day on or after
//   today, with its alarm;
// - each birthday a yearly all-day event "Verjaardag <name>" from this year on; a birthday on
//   29 February falls on the last day of February, so calendars show it in common years too
//   rather than skipping it (as a plain yearly rule on a 29th does);
// - holidays are not written: every calendar has its own.
// - an occurrence of another calendar's series (its RECURRENCE-ID in the UID file) is left out.
// Each event's UID is the one `uids` keeps for its record, else the one its fields give (see
// calendarIdentities), so exporting again, also after an edit, updates the events a calendar
// already has. `now` dates the export.
ExportResult exportCalendar(const QStringList &afsprakenData, const QStringList &herhaaldData,
                            const QStringList &verjaardagenData, const QDateTime &now,
                            const QTimeZone &zone, const UidTable &uids = {});

// One record of `list` (its whole lines) as the only event of a calendar file, under `uid`, by
// the rules above; empty when a date, time or kind in it is no real one. The sync sends a new
// record so.
QByteArray exportRecord(UidList list, const QStringList &record, const QString &uid,
                        const QDateTime &now, const QTimeZone &zone);

// The rule of a recurring appointment's kind: daily for every day, else weekly on its days
// (1 = Monday ... 7 = Sunday).
Rule kindRule(const QList<int> &days);
// A birthday on `day`-`month` as a yearly all-day event from `year` on: its first day and rule
// (29 February: the last day of February, from the last leap year up to `year`).
struct BirthdayDays
{
    QDate start;
    Rule rule;
};
BirthdayDays birthdayDays(int day, int month, int year);

// What the user is told after the export to `path`.
QString exportMessage(const ExportResult &result, const QString &path);

// "1 afspraak", "3 herhaalde afspraken", "2 verjaardagen".
QString countText(const RecordCounts &counts);

} // namespace Core::Ical
