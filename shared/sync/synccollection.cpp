// What the sync keeps of a calendar as a whole: that it synced with it before, the sync-token and
// ctag of the last complete run, and the zone its records are written in. It lives in the UID
// file with the entries it covers, so that copying or restoring one file without the other can
// never put the token ahead of what the files hold.
#include "synccollection.h"

#include "settings.h"

#include <QJsonObject>

namespace Core::Sync {

namespace {

const QString TokenKey = QStringLiteral("sync-token");
const QString CtagKey = QStringLiteral("ctag");
const QString ZoneKey = QStringLiteral("zone");

} // namespace

CalendarMemory calendarMemory(const QString &dataFolder, const UidTable &table,
                              const QString &account)
{
    CalendarMemory memory;
    if (table.hasCalendarState(account)) {
        const QJsonObject state = table.calendarState(account);
        memory.known = true;
        memory.syncToken = state.value(TokenKey).toString();
        memory.ctag = state.value(CtagKey).toString();
        memory.zone = state.value(ZoneKey).toString();
        return memory;
    }
    memory.known = Settings::syncMemory(dataFolder).account == account;
    return memory;
}

void keepCalendarMemory(UidTable &table, const QString &account, const CalendarMemory &memory)
{
    // The token always, empty or not: the line itself says the calendar is known. Nothing that
    // changes with every run, which would write the file (and call for the next run) each time.
    QJsonObject state{{TokenKey, memory.syncToken}};
    if (!memory.ctag.isEmpty())
        state.insert(CtagKey, memory.ctag);
    if (!memory.zone.isEmpty())
        state.insert(ZoneKey, memory.zone);
    table.setCalendarState(account, state);
}

void forgetCalendarMemories(const QString &dataFolder, UidTable &table)
{
    table.clearCalendarStates();
    Settings::setSyncMemory(dataFolder, {});
}

} // namespace Core::Sync
