// What the sync keeps of a calendar as a whole: that it synced with it before, the sync-token and
// ctag of the last complete run, and the zone its records are written in. It lives in the UID
// file with the entries it covers, so that copying or restoring one file without the other can
// never put the token ahead of what the files hold.
#pragma once

#include "uidfile.h"

#include <QString>

namespace Core::Sync {

struct CalendarMemory
{
    bool known = false; // a sync with this calendar ran here: the next is not its first
    QString syncToken;
    QString ctag;
    QString zone; // the rules of the zone the records are written in (see ZoneRules)
};

// The memory of the calendar `account` (SyncSettings::account) in `table`. A folder an earlier
// version synced (which kept the token in the settings file) counts as known, without a token:
// its first run here lists the calendar whole.
CalendarMemory calendarMemory(const QString &dataFolder, const UidTable &table,
                              const QString &account);
// Kept in `table` (written with it by the caller, under its locks).
void keepCalendarMemory(UidTable &table, const QString &account, const CalendarMemory &memory);
// Every calendar's memory forgotten, here and in the settings file.
void forgetCalendarMemories(const QString &dataFolder, UidTable &table);

} // namespace Core::Sync
