// The server's changes made here: every event of every object the server listed as changed or
// gone comes through the one decision, and the decisions become changes of the records and of
// the UID file's entries; deletes the guard holds back stay as they are.
#pragma once

#include "syncrun.h"

namespace Core::Sync {

// Plans what the server listed (and the series whose window rolled on), with the guard, into
// `run.changes` and `run.ops`; the caller applies them.
void planIncoming(SyncRun &run);

// Plans one object again at once, as the server has it now (nothing when `gone`): after a write
// that found it changed meanwhile. Applied and the snapshot taken again.
void replanObject(SyncRun &run, const QString &href, const Fetched *server, bool gone);

} // namespace Core::Sync
