// Putting an alarm off: a one-off appointment's own alarm moved, or a one-off appointment the
// snoozed entry of the alarm window comes back as, in the appointments file.
#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

namespace Core::Sluimer {

// The minutes an alarm can be put off by, shortest first, and the one offered first.
const QList<int> &minuteChoices();
inline constexpr int DefaultMinutes = 10;

// The appointment that gives the alarm of hand-off entry `entry` (date, alarm time, time,
// description) again `minutes` after `now`, as a record of its own: the date and alarm time of
// that moment, that time as its time too (so the list shows it when it comes), the entry's
// description, not yet reported.
QStringList afspraak(const QStringList &entry, const QDateTime &now, int minutes);

// What became of a snooze.
struct Snoozed
{
    bool done = false;  // written; otherwise nothing changed
    QStringList record; // the appointment as the file now holds it
    QString message;    // why nothing changed, or that the appointment was gone and came back as
                        // a new one; empty when there is nothing to tell
};

// Puts the alarm of hand-off entry `entry` off by `minutes` from `now`, in "Planwacht.dat" in
// `dataFolder`, through the shared file: under its lock, on what another program may have
// written meanwhile, in the order Planwacht keeps. A one-off appointment's entry whose new alarm
// falls on the appointment's own date moves that record's alarm: found by identity (the entry's
// four lines), it gets the new alarm time and "not yet reported", and keeps everything else.
// Every other entry (across midnight, recurring appointments, birthdays, holidays), and one
// whose record is gone meanwhile, becomes the record afspraak() gives; a gone one says so. A
// missing file is made as Planwacht's first start makes it. When the file cannot be read or
// written, nothing is changed and the message says why.
Snoozed snooze(const QString &dataFolder, const QStringList &entry, const QDateTime &now,
               int minutes);

} // namespace Core::Sluimer
