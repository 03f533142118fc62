// The date, time and weekday texts of the clock labels, in the forms the data files use.
#include "textforms.h"

namespace Core {

QString datumText(QDate date)
{
    return QString::asprintf("%02d-%02d-%04d", date.day(), date.month(), date.year());
}

QString tijdText(QTime time)
{
    return QString::asprintf("%02d:%02d", time.hour(), time.minute());
}

int weekdayNumber(QDate date)
{
    return date.dayOfWeek() % 7 + 1; // Qt counts Monday = 1 ... Sunday = 7
}

QString weekdayName(int weekday)
{
    static const char *const names[] = {"Zondag",    "Maandag", "Dinsdag", "Woensdag",
                                        "Donderdag", "Vrijdag", "Zaterdag"};
    return weekday >= 1 && weekday <= 7 ? QString::fromLatin1(names[weekday - 1]) : QString();
}

} // namespace Core
