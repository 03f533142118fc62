// The programs' own settings: a small INI file beside the data files, never in them.
#pragma once

#include "alarmcheck.h"
#include "inputchecks.h"

#include <QString>

namespace Core::Settings {

// The settings file in the data folder, where every program looks for it.
inline const QString FileName = QStringLiteral("Planwacht.ini");
QString filePath(const QString &dataFolder);

// "Geluid bij alarm": whether Belmelder plays its sound with the beep. On unless the user
// turned it off; a missing or unreadable file, or a value that is no yes or no, leaves it on,
// since an alarm is better heard once too often than missed.
bool soundOnAlarm(const QString &dataFolder);
// Stores the choice. A file that cannot be written stays as it was, and the message says so.
Check setSoundOnAlarm(const QString &dataFolder, bool on);

// The latest minute Planwacht's alarm check looked at, so that the next start gives the
// recurring alarms passed over while it was not running. None when nothing (readable) is kept.
WallMinute lastCheck(const QString &dataFolder);
// Keeps it; false when the file cannot be written (it stays as it was).
bool setLastCheck(const QString &dataFolder, WallMinute minute);

// How many months ahead an iCalendar import takes in the occurrences of a series that Planwacht
// cannot repeat itself ("[Import] HorizonMonths"): 12 unless the file says otherwise, and
// always within 1 to MaxHorizonMonths.
inline constexpr int DefaultHorizonMonths = 12;
inline constexpr int MaxHorizonMonths = 60;
int importHorizonMonths(const QString &dataFolder);

} // namespace Core::Settings
