// Loads the sound module that lies beside the program.
#include "AlarmSound.h"

#include "programfolder.h"

#include <QPluginLoader>

AlarmSound *loadAlarmSound(QObject *owner)
{
    // Only the module in the program's own folder is ever loaded, never one found elsewhere.
    QPluginLoader loader(Core::ProgramFolder::pathIn(Core::ProgramFolder::executableFolder(),
                                                     QStringLiteral("belmelder_sound")));
    QObject *instance = loader.instance();
    auto *sound = qobject_cast<AlarmSound *>(instance);
    if (!sound)
        return nullptr;
    instance->setParent(owner);
    return sound;
}
