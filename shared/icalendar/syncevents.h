// The calendar sync's view of one calendar object on the server: the records it gives here, by
// the import's rules, and a record's changes written back onto it, by the export's, touching
// nothing else it holds.
#pragma once

#include "calendarfile.h"
#include "uidfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTimeZone>

namespace Core::Ical {

// How far ahead the sync takes in the occurrences of a series Planwacht cannot repeat: a window
// that rolls forward with each sync.
inline constexpr int SyncWindowDays = 60;

// One record a calendar object gives.
struct MappedRecord
{
    UidList list = UidList::Afspraken;
    // The whole record. An appointment's flag is "1" only when its alarm was dismissed in that
    // calendar at or after its moment: an alarm merely past is no alarm given.
    QStringList lines;
    CalendarIdentity identity;
    // An appointment whose alarm lies before the current minute: a new record comes in as
    // reported, as an import has it, so a first sync never rings for the past.
    bool passed = false;
};

// What the sync makes of one calendar object.
struct MappedObject
{
    QString uid; // of its (series') event; empty for an object without one
    QList<MappedRecord> records;
    // A series taken in as one appointment per occurrence in the window: its occurrences come and
    // go as the window rolls, so the sync keeps the object itself.
    bool series = false;
    // Why none of it is held here (a to-do, an all-day event, a file that cannot be read...), in
    // Dutch; empty when it is held, or a series with no occurrence in the window now.
    QString leftAlone;
    QString name; // how a summary names it: its date and summary
};

// The records the calendar object `bytes` gives at `now` in the desktop's `zone`, by the import's
// rules: yearly all-day events as birthdays, series Planwacht's kinds cannot hold as their
// occurrences up to SyncWindowDays ahead.
MappedObject mapObject(const QByteArray &bytes, const QDateTime &now, const QTimeZone &zone);

// A record's fields as the sync compares them: by value (" 9:30" is 09:30), a text as the files
// can hold it, without the flag. Equal keys are the same appointment.
QString fieldsKey(UidList list, const QStringList &record);
// The key by which a record here and an event there are the same one when neither knows the
// other yet, as an import has it: an appointment's date, time and description, a recurring
// appointment's time, kind and description, a birthday's day and name.
QString matchKey(UidList list, const QStringList &record);

// A record's change since the last sync.
struct RecordEdit
{
    UidList list = UidList::Afspraken;
    QStringList base;     // the record as both sides had it at the last sync (whole)
    QStringList record;   // as it is now (whole); empty for an occurrence removed here
    QString recurrenceId; // of an occurrence of the series (empty for a record of its own)
};

// The calendar object `original` with the edits of the records of its event `uid` made in it:
// only what changed of the fields Planwacht holds (the start, the alarm, the summary, the rule)
// is written, in the form and zone the object already uses, and an alarm given here is marked
// acknowledged at its moment. An occurrence changed here gets a component of its own
// (RECURRENCE-ID), one removed here an EXDATE.
EditResult patchObject(const QByteArray &original, const QString &uid,
                       const QList<RecordEdit> &edits, const QDateTime &now,
                       const QTimeZone &zone);

} // namespace Core::Ical
