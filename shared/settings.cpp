// The programs' own settings: a small INI file beside the data files, never in them.
#include "settings.h"

#include "programfolder.h"

#include <QDir>
#include <QSettings>

#include <algorithm>

namespace Core::Settings {

namespace {

const QString SoundKey = QStringLiteral("Alarm/Sound");
// On the wall clock, without a time zone, as the check counts its minutes.
const QString LastCheckKey = QStringLiteral("Alarm/LastCheck");
const QString HorizonKey = QStringLiteral("Import/HorizonMonths");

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
    const int months = settings.value(HorizonKey).toString().trimmed().toInt(&number);
    if (!number)
        return DefaultHorizonMonths;
    return std::clamp(months, 1, MaxHorizonMonths);
}

} // namespace Core::Settings
