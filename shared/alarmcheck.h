// The alarm check: which entries are due at a given minute, in the order they are reported.
#pragma once

#include "trackedfile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Core {

// The minute a check looks at, as the clock labels show it.
struct Nu
{
    QString datum; // DD-MM-YYYY
    QString tijd;  // HH:MM
    int weekdag;   // 1 = Sunday ... 7 = Saturday
};

struct AlarmCheck
{
    // The lines of the hand-off file: four per due entry (date, alarm time, time, description),
    // holidays first, then birthdays, recurring and one-off appointments, each in file order.
    QStringList alarmLijst;
    // The one-off appointment records found due; the caller marks them reported once the
    // hand-off file is safely written.
    QList<int> gemeld;
};

// True when the moment (date, alarm time) lies at or before the current minute. Dates and times
// are compared by value, so a time stored with a blank for its first hour digit counts like the
// same time with a zero. A line without digits at the fixed places is never due.
bool IsGeweest(const QString &datum, const QString &alarmTijd, const QString &nuDatum,
               const QString &nuTijd);

// One alarm check over the three lists; changes nothing. With `feestdagenMelden` today's
// holidays and birthdays are reported too. Only complete records are examined.
AlarmCheck ControleerAfspraken(const QStringList &afsprakenData, const QStringList &herhaaldData,
                               const QStringList &verjaardagenData, const Nu &nu,
                               bool feestdagenMelden);

// Sets the reported flag of the given appointment records to "1".
void markeerGemeld(QStringList &afsprakenData, const QList<int> &records);

// Hands the check's entries to the alarm program: writes the hand-off file at `overdrachtPad`
// and only then marks the due appointments reported in `afsprakenData`, so that a failed write
// loses no alarm (the platform error is raised and nothing is marked; the next check reports
// them again). Returns the marks as changes for saving the appointments file.
QList<RecordChange> geefAlarmDoor(const QString &overdrachtPad, const AlarmCheck &check,
                                  QStringList &afsprakenData);

// The warnings while the alarm program `naam` is missing: at each check, and when something
// was due.
QString letOpBelmelderOntbreekt(const QString &naam);
QString letOpAfspraakZonderBelmelder(const QString &naam);

} // namespace Core
