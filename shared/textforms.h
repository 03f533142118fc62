// The date, time and weekday texts of the clock labels, in the forms the data files use.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace Core {

// DD-MM-YYYY, whatever the desktop's regional settings: 7 March 2004 gives "07-03-2004". The
// year has four digits, as a date field holds it; the one writer of a date line.
QString datumText(QDate date);
// HH:MM on the 24-hour clock, without seconds: five past nine gives "09:05".
QString tijdText(QTime time);
// 1 = Sunday ... 7 = Saturday.
int weekdayNumber(QDate date);
// "Zondag" ... "Zaterdag" for 1 ... 7; empty for any other number.
QString weekdayName(int weekday);

} // namespace Core
