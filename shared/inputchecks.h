// The checks on typed dates and times that guard the entry dialogs' OK.
#pragma once

#include <QString>

namespace Core {

struct Check
{
    bool ok = true;
    QString message; // the message to show when not ok
};

// A time HH:MM as a masked field gives it (a blank for an unfilled position). Hours above 23 or
// minutes above 59 are refused with a message naming the field (`fieldWord`: "tijd",
// "alarmtijd"). A part that is no number raises PlatformError "'<part>' is not a valid integer
// value" instead.
Check ControleerTijd(const QString &tijd, const QString &fieldWord);

// A date DD-MM-YYYY or a day and month DD-MM; the year is never looked at. Days above the
// month's limit (February: 29) and months above 12 are refused with a message. A part that is
// no number raises PlatformError.
Check ControleerDatum(const QString &datum);

} // namespace Core
