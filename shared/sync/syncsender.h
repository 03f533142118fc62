// This side's changes made on the server: each changed object patched under the ETag last seen
// (fetched again and merged when the server changed it meanwhile), each deleted one removed, each
// new record sent as a new object; the guard holds back a mass delete there.
#pragma once

#include "syncrun.h"

namespace Core::Sync {

// Sends everything this side changed. False when a failure stopped the run (in the result).
bool sendChanges(SyncRun &run);

} // namespace Core::Sync
