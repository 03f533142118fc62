// Putting an alarm off: the one-off appointment a snoozed entry of the alarm window comes back
// as, and its way into the appointments file.
#pragma once

#include "inputchecks.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

namespace Core::Sluimer {

// The minutes an alarm can be put off by, shortest first, and the one offered first.
const QList<int> &minuteChoices();
inline constexpr int DefaultMinutes = 10;

// The appointment that gives the alarm of hand-off entry `entry` (date, alarm time, time,
// description) again `minutes` after `now`: the date and alarm time of that moment, the entry's
// own time, its description, not yet reported. An entry without a time of its own ("n.v.t." for
// a holiday or a birthday, or a line a damaged file holds) gets the new alarm time as its time,
// so the appointment is always one Planwacht can list, sort and give.
QStringList afspraak(const QStringList &entry, const QDateTime &now, int minutes);

// Adds `record` to "Planwacht.dat" in `dataFolder`, through the shared file: under its lock, on
// what another program may have written meanwhile, in the order Planwacht keeps. A missing file
// is made as Planwacht's first start makes it. When the file cannot be read or written, nothing
// is changed and the message says why.
Check addRecord(const QString &dataFolder, const QStringList &record);

} // namespace Core::Sluimer
