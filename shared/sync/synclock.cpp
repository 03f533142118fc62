// One sync at a time per data folder, whether the window or the command line starts it.
#include "synclock.h"

#include "programfolder.h"

namespace Core::Sync::SyncLock {

std::unique_ptr<FileLock> tryTake(const QString &dataFolder)
{
    return FileLock::tryTake(ProgramFolder::pathIn(dataFolder, QStringLiteral("Planwacht_Sync")));
}

QString busyMessage()
{
    return QStringLiteral("Er loopt al een synchronisatie. Probeer het opnieuw als die klaar is.");
}

} // namespace Core::Sync::SyncLock
