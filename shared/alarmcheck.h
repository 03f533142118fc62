// The alarm check: which entries are due at a given minute, in the order they are reported.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace Core {

// The minute a check looks at, as the clock labels show it.
struct Now
{
    QString datum;         // DD-MM-YYYY
    QString tijd;          // HH:MM
    int weekday;           // 1 = Sunday ... 7 = Saturday
    QDateTime moment = {}; // the reading of the wall clock these were made from, when there was one

    // The minute of a reading of the wall clock.
    static Now at(const QDateTime &moment);
};

struct AlarmCheck
{
    // The lines of the hand-off file: four per due entry (date, alarm time, time, description),
    // holidays first, then birthdays, recurring and one-off appointments, each in file order.
    QStringList alarmList;
    // The one-off appointment records found due, in file order; they are marked reported once
    // the hand-off file is safely written.
    QList<int> gemeld;
};

// True when the moment (date, alarm time) lies at or before the current minute. Dates and times
// are compared by value, so a time stored with a blank for its first hour digit counts like the
// same time with a zero. A line without digits at the fixed places is never due.
bool IsGeweest(const QString &datum, const QString &alarmTijd, const QString &nowDatum,
               const QString &nowTijd);

// One alarm check over the three lists; changes nothing. With `feestdagenMelden` today's
// holidays and birthdays are reported too. Only complete records are examined.
AlarmCheck ControleerAfspraken(const QStringList &afsprakenData, const QStringList &herhaaldData,
                               const QStringList &verjaardagenData, const Now &now,
                               bool feestdagenMelden);

// The warnings while the alarm program `name` is missing: at each check, and when something
// was due.
QString belmelderMissing(const QString &name);
QString belmelderCouldNotShow(const QString &name);
// What Planwacht shows itself when the alarm program `name` could not show the entries of a
// hand-off file (`alarmList`): each entry's description with its date, alarm time and time.
QString notShownMessage(const QString &name, const QStringList &alarmList);

} // namespace Core
