// Loads the sound module from the program's own plugins folder.
#include "AlarmSound.h"

#include "programfolder.h"

#include <QPluginLoader>

AlarmSound *loadAlarmSound(QObject *owner)
{
    // Only the module in the program's own folder is ever loaded, never one found elsewhere. It
    // lies in a folder of its own there: a package tool takes a library straight below /usr/lib
    // for a shared library of the system.
    QPluginLoader loader(Core::ProgramFolder::pathIn(Core::ProgramFolder::executableFolder(),
                                                     QStringLiteral("plugins/belmelder_sound")));
    QObject *instance = loader.instance();
    auto *sound = qobject_cast<AlarmSound *>(instance);
    if (!sound)
        return nullptr;
    instance->setParent(owner);
    return sound;
}
