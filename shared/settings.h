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

// The calendar sync ("[Sync]"): which calendar on which server, as whom, how often. Never the
// password, which the keyring keeps.
inline constexpr int DefaultSyncMinutes = 5;
inline constexpr int MaxSyncMinutes = 24 * 60;
struct SyncSettings
{
    bool enabled = false;
    QString server;       // the address the user gave: the server, a principal or a calendar
    QString user;
    QString calendar;     // the chosen calendar's href on that server
    QString calendarName; // its name, as messages show it
    QString caFile;       // a certificate to trust besides the system's; empty for none
    int intervalMinutes = DefaultSyncMinutes;
    // The first sync with this calendar waits for the user's yes to what it will do: the sync
    // stays on, but no run starts by itself before it (only the count, when the user asks).
    bool awaitingFirstSync = false;

    bool configured() const { return !server.isEmpty() && !calendar.isEmpty(); }
    // The calendar as one text: the sync's state belongs to it, and a change of it starts anew.
    QString account() const;
};
// A value that cannot be read leaves its default; the interval stays within 1 to
// MaxSyncMinutes.
SyncSettings syncSettings(const QString &dataFolder);
// Stores them. A file that cannot be written stays as it was, and the message says so.
Check setSyncSettings(const QString &dataFolder, const SyncSettings &settings);

// What the sync knows of the calendar as a whole since its last complete run: the account it
// belongs to, the collection's sync-token and ctag. Stored only once the files hold every
// change they cover.
struct SyncMemory
{
    QString account;
    QString syncToken;
    QString ctag;
};
SyncMemory syncMemory(const QString &dataFolder);
// False when the file cannot be written (it stays as it was).
bool setSyncMemory(const QString &dataFolder, const SyncMemory &memory);

// What the last sync that left nothing to do knew (see Core::Sync's quiet run): a hint only,
// never the sync's state, which lives in the UID file.
QString syncQuiet(const QString &dataFolder);
bool setSyncQuiet(const QString &dataFolder, const QString &quiet);

} // namespace Core::Settings
