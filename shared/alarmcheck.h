// The alarm check: which entries are due at a given minute, in the order they are reported.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace Core {

struct WallMinute;

// The minute a check looks at, as the clock labels show it.
struct Now
{
    QString datum;         // DD-MM-YYYY
    QString tijd;          // HH:MM
    int weekday;           // 1 = Sunday ... 7 = Saturday
    QDateTime moment = {}; // the reading of the wall clock these were made from, when there was one

    // The minute of a reading of the wall clock.
    static Now at(const QDateTime &moment);
    // The labels' texts for a minute of the wall clock (no reading: no moment).
    static Now at(WallMinute minute);
};

// A minute as the local wall clock shows it: a date and a minute of that day, in no time zone.
// Counted this way the hour that summer time skips is passed over like any jump of the clock
// forward, and the hour it repeats is a step back, as the user sees the clock move.
struct WallMinute
{
    qint64 count = -1; // minutes since the start of Julian day 0; below 0 for none

    static WallMinute at(QDate date, int minuteOfDay);
    // The minute the date and time texts of `now` name; none when they do not hold one.
    static WallMinute of(const Now &now);
    // The form the settings file keeps, "2027-03-28T02:30", and back; none for another text.
    static WallMinute fromText(const QString &text);
    QString toText() const;

    bool isValid() const { return count >= 0; }
    QDate date() const;
    int minuteOfDay() const;

    bool operator==(WallMinute other) const { return count == other.count; }
    bool operator!=(WallMinute other) const { return count != other.count; }
    bool operator<(WallMinute other) const { return count < other.count; }
    bool operator>(WallMinute other) const { return count > other.count; }
};

// A recurring alarm passed over (the computer asleep or off, the clock moved forward) is given
// at the first check after it, unless it is more late than this.
inline constexpr int CatchUpMinutes = 12 * 60;

struct AlarmCheck
{
    // The lines of the hand-off file: four per due entry (date, alarm time, time, description),
    // holidays first, then birthdays, recurring and one-off appointments, each in file order.
    QStringList alarmList;
    // The one-off appointment records found due, in file order; they are marked reported once
    // the hand-off file is safely written.
    QList<int> gemeld;
    // The recurring appointment records found due, in file order.
    QList<int> herhaald;
};

// True when the moment (date, alarm time) lies at or before the current minute. Dates and times
// are compared by value, so a time stored with a blank for its first hour digit counts like the
// same time with a zero. A line without digits at the fixed places is never due.
bool IsGeweest(const QString &datum, const QString &alarmTijd, const QString &nowDatum,
               const QString &nowTijd);

// The recurring appointments whose alarm minute came since `previous`, the latest minute an
// earlier check looked at, up to and with `now`: each occurrence on its own date, on a day its
// kind gives an alarm (the weekday of today is `now.weekday`), at most CatchUpMinutes late.
// Without a previous check only `now` itself counts; so it does when `previous` lies more than
// CatchUpMinutes after `now` (a clock set back that far was wrong before, not now). A `previous`
// at or after `now` by less gives nothing: those minutes were looked at already. Record numbers
// in file order; only complete records.
QList<int> herhaaldDue(const QStringList &herhaaldData, WallMinute previous, const Now &now);

// The latest minute the checks have looked at once a check at `now` is done: `now`, unless the
// clock went back by at most CatchUpMinutes, when the minutes from `now` to `covered` were looked
// at already and stay so.
WallMinute coveredAfter(WallMinute covered, WallMinute now);

// One alarm check over the three lists; changes nothing. With `feestdagenMelden` today's
// holidays and birthdays are reported too. Recurring appointments are those herhaaldDue() gives
// for `previous`. Only complete records are examined.
AlarmCheck ControleerAfspraken(const QStringList &afsprakenData, const QStringList &herhaaldData,
                               const QStringList &verjaardagenData, const Now &now,
                               bool feestdagenMelden, WallMinute previous = {});

// The warnings while the alarm program `name` is missing: at each check, and when something
// was due.
QString belmelderMissing(const QString &name);
QString belmelderCouldNotShow(const QString &name);
// What Planwacht shows itself when the alarm program `name` could not show the entries of a
// hand-off file (`alarmList`): each entry's description with its date, alarm time and time.
QString notShownMessage(const QString &name, const QStringList &alarmList);

} // namespace Core
