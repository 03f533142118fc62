// The checks on typed dates and times that guard the entry dialogs' OK.
#pragma once

#include <QString>

namespace Core {

struct Check
{
    bool ok = true;
    QString message; // the message to show when not ok
};

// A time HH:MM as a masked field gives it (a blank for an unfilled position); a blank before the
// one hour digit, as in " 9:30", is a time like any other. Hours above 23 or minutes above 59 are
// refused with a message naming the field (`fieldWord`: "tijd", "alarmtijd"). A part that is no
// number, as in an empty field, raises PlatformError "'<part>' is not a valid integer value".
Check ControleerTijd(const QString &tijd, const QString &fieldWord);

// A date DD-MM-YYYY, or a birthday's day and month DD-MM. A date that does not exist is refused:
// a month outside 1 to 12 with the month message, a day outside the month with the day message
// (February has 29 days in a leap year and in a birthday, 28 in other years), a year before 1
// with the year message. A part that is no number, as in an empty field, raises PlatformError.
Check ControleerDatum(const QString &datum);

// The checks of an appointment's OK, in their order: the time, the alarm time, then the date.
// The first refusal, or ok.
Check ControleerAfspraak(const QString &datum, const QString &tijd, const QString &alarmTijd);

} // namespace Core
