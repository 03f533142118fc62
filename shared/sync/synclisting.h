// What the server has: the calendar's changes since the token the last complete run kept (or
// every member, from nothing), and the objects themselves.
#pragma once

#include "syncrun.h"

namespace Core::Sync {

// Lists what changed on the server into `run.listing`. False when the run cannot go on (the
// failure is in the result).
bool listServer(SyncRun &run);
// The objects at `hrefs`, into `run.fetched`; one the server no longer has is gone. False when
// the run cannot go on.
bool fetchObjects(SyncRun &run, const QSet<QString> &hrefs);

} // namespace Core::Sync
