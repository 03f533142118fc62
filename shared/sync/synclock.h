// One sync at a time per data folder, whether the window or the command line starts it.
#pragma once

#include "trackedfile.h"

#include <QString>

#include <memory>

namespace Core::Sync::SyncLock {

// The lock of the sync of the data folder ("Planwacht_Sync.lock" there), taken without
// waiting: null at once when a sync is running in this or another program. Held until the
// returned lock is destroyed, or its program ends however it ends. Throws "Cannot create file"
// as the data files' lock does when the folder cannot be written.
std::unique_ptr<FileLock> tryTake(const QString &dataFolder);

// What the user is told when a sync is running already.
QString busyMessage();

} // namespace Core::Sync::SyncLock
