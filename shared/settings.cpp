// The programs' own settings: a small INI file beside the data files, never in them.
#include "settings.h"

#include "programfolder.h"

#include <QDir>
#include <QSettings>

#include <algorithm>

namespace Core::Settings {

namespace {

// Reads and stores settings by key in one INI file in the data folder. Each function opens its own
// QSettings on the path from filePath, so nothing is held in memory between calls and the file is
// the only shared state. Readers take values as text and turn what they cannot use into a default.
// Setters put their values in, call sync() and then judge the outcome by status(), reporting it as
// a Check with a message for the user or as a plain bool.
const QString SoundKey = QStringLiteral("Alarm/Sound");
// On the wall clock, without a time zone, as the check counts its minutes.
const QString LastCheckKey = QStringLiteral("Alarm/LastCheck");
const QString HorizonKey = QStringLiteral("Import/HorizonMonths");
const QString SyncEnabledKey = QStringLiteral("Sync/Enabled");
const QString SyncServerKey = QStringLiteral("Sync/Server");
const QString SyncUserKey = QStringLiteral("Sync/User");
const QString SyncCalendarKey = QStringLiteral("Sync/Calendar");
const QString SyncCalendarNameKey = QStringLiteral("Sync/CalendarName");
const QString SyncCaFileKey = QStringLiteral("Sync/CaFile");
const QString SyncIntervalKey = QStringLiteral("Sync/IntervalMinutes");
const QString SyncAwaitingKey = QStringLiteral("Sync/AwaitingFirstSync");
const QString SyncAccountKey = QStringLiteral("Sync/StateOf");
const QString SyncTokenKey = QStringLiteral("Sync/SyncToken");
const QString SyncCtagKey = QStringLiteral("Sync/Ctag");
const QString SyncQuietKey = QStringLiteral("Sync/Quiet");

// Only "true" and "1" count, in any case and with spaces around them; a missing key gives an empty
// text and so false. soundOnAlarm tests for the opposite words because its default is on.
bool yes(const QVariant &value)
{
    const QString text = value.toString().trimmed().toLower();
    return text == u"true" || text == u"1";
}

} // namespace

QString filePath(const QString &dataFolder)
{
    return ProgramFolder::pathIn(dataFolder, FileName);
}

bool soundOnAlarm(const QString &dataFolder)
{
    const QSettings settings(filePath(dataFolder), QSettings::IniFormat);
    const QString value = settings.value(SoundKey).toString().trimmed().toLower();
    return value != u"false" && value != u"0";
}

Check setSoundOnAlarm(const QString &dataFolder, bool on)
{
    // QSettings writes a new file and renames it into place, under a lock beside it.
    QSettings settings(filePath(dataFolder), QSettings::IniFormat);
    settings.setValue(SoundKey, on);
    // setValue() only changes the copy in memory. Without sync() here the write would wait until
    // the object is destroyed, and status() would be asked before a failure could show.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return {};
    return {false, u"De instelling \"Geluid bij alarm\" kon niet worden bewaard: het bestand " +
                       QDir::toNativeSeparators(filePath(dataFolder)) +
                       u" kan niet worden geschreven. Controleer of je in die map mag schrijven."};
}

WallMinute lastCheck(const QString &dataFolder)
{
    const QSettings settings(filePath(dataFolder), QSettings::IniFormat);
    // A missing key reaches fromText() as an empty text.
    return WallMinute::fromText(settings.value(LastCheckKey).toString().trimmed());
}

bool setLastCheck(const QString &dataFolder, WallMinute minute)
{
    QSettings settings(filePath(dataFolder), QSettings::IniFormat);
    settings.setValue(LastCheckKey, minute.toText());
    settings.sync();
    return settings.status() == QSettings::NoError;
}

int importHorizonMonths(const QString &dataFolder)
{
    const QSettings settings(filePath(dataFolder), QSettings::IniFormat);
    bool number = false;
    // toInt() clears `number` for a missing or non-numeric value, which sets that case apart from
    // a real 0: no value gives 12, while "0" is clamped to 1 and "100" to 60.
    const int months = settings.value(HorizonKey).toString().trimmed().toInt(&number);
    if (!number)
        return DefaultHorizonMonths;
    return std::clamp(months, 1, MaxHorizonMonths);
}

} // namespace Core::Settings

namespace Core::Settings {

QString SyncSettings::account() const
{
    // The line breaks keep the parts apart, so that user "ab" with server "c" differs from "a"
    // with "bc". The calendar's name, the certificate file and the interval are left out: changing
    // those leaves the account the same.
    return user + u'\n' + server + u'\n' + calendar;
}

SyncSettings syncSettings(const QString &dataFolder)
{
    const QSettings settings(filePath(dataFolder), QSettings::IniFormat);
    SyncSettings sync;
    sync.enabled = yes(settings.value(SyncEnabledKey));
    sync.server = settings.value(SyncServerKey).toString().trimmed();
    // Taken as stored, without trimming, unlike the server and calendar: spaces around a user name
    // are kept.
    sync.user = settings.value(SyncUserKey).toString();
    sync.calendar = settings.value(SyncCalendarKey).toString().trimmed();
    sync.calendarName = settings.value(SyncCalendarNameKey).toString();
    sync.caFile = settings.value(SyncCaFileKey).toString().trimmed();
    bool number = false;
    const int minutes = settings.value(SyncIntervalKey).toString().trimmed().toInt(&number);
    // When the text is no number the member keeps its initial 5 minutes; "0" becomes 1 and "2000"
    // becomes 1440.
    if (number)
        sync.intervalMinutes = std::clamp(minutes, 1, MaxSyncMinutes);
    sync.awaitingFirstSync = yes(settings.value(SyncAwaitingKey));
    return sync;
}

Check setSyncSettings(const QString &dataFolder, const SyncSettings &sync)
{
    QSettings settings(filePath(dataFolder), QSettings::IniFormat);
    settings.setValue(SyncEnabledKey, sync.enabled);
    settings.setValue(SyncServerKey, sync.server);
    settings.setValue(SyncUserKey, sync.user);
    settings.setValue(SyncCalendarKey, sync.calendar);
    settings.setValue(SyncCalendarNameKey, sync.calendarName);
    settings.setValue(SyncCaFileKey, sync.caFile);
    // Clamped on writing as well as on reading, so the file gets a value within the limits
    // whatever the caller passes.
    settings.setValue(SyncIntervalKey, std::clamp(sync.intervalMinutes, 1, MaxSyncMinutes));
    settings.setValue(SyncAwaitingKey, sync.awaitingFirstSync);
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return {};
    return {false, u"De instellingen van de synchronisatie konden niet worden bewaard: het "
                   u"bestand " +
                       QDir::toNativeSeparators(filePath(dataFolder)) +
                       u" kan niet worden geschreven. Controleer of je in die map mag schrijven."};
}

SyncMemory syncMemory(const QString &dataFolder)
{
    const QSettings settings(filePath(dataFolder), QSettings::IniFormat);
    // The order must follow the members of SyncMemory, since the values are assigned by position;
    // keys that are not there give empty texts.
    return {settings.value(SyncAccountKey).toString(), settings.value(SyncTokenKey).toString(),
            settings.value(SyncCtagKey).toString()};
}

bool setSyncMemory(const QString &dataFolder, const SyncMemory &memory)
{
    QSettings settings(filePath(dataFolder), QSettings::IniFormat);
    // The three values go in before the one sync(), so the tokens are written together with the
    // account they belong to.
    settings.setValue(SyncAccountKey, memory.account);
    settings.setValue(SyncTokenKey, memory.syncToken);
    settings.setValue(SyncCtagKey, memory.ctag);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString syncQuiet(const QString &dataFolder)
{
    const QSettings settings(filePath(dataFolder), QSettings::IniFormat);
    return settings.value(SyncQuietKey).toString();
}

bool setSyncQuiet(const QString &dataFolder, const QString &quiet)
{
    QSettings settings(filePath(dataFolder), QSettings::IniFormat);
    // An unchanged text skips the write and counts as success. A missing key reads as empty, so
    // storing an empty text in a file without the key writes nothing.
    if (settings.value(SyncQuietKey).toString() == quiet)
        return true;
    settings.setValue(SyncQuietKey, quiet);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace Core::Settings
