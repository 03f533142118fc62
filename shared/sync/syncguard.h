// The guard against mass deletes: a calendar that went empty or new on the server, or a folder
// whose files lost most of their appointments, never takes the other side's appointments along
// without the user's word.
#pragma once

namespace Core::Sync {

// What one run would delete, counted over the events with a server state that are dated today
// or later (archiving last year's appointments is no mass delete).
struct GuardCounts
{
    int total = 0;        // events with a server state, dated today or later
    int deletesHere = 0;  // of those, what the run would delete here
    int rollBacks = 0;    // of those, what a server restored from a backup would change back
                          // (after a listing from nothing)
    int deletesThere = 0; // of those, what the run would delete on the server
    // A whole listing named no object at all, and the run would delete something here (of any
    // date).
    bool emptiedThere = false;
};

struct GuardVerdict
{
    bool holdHere = false;  // the deletes here (and roll-backs) wait for the user
    bool holdThere = false; // the deletes on the server wait for the user
};

// More than half, and more than MaxQuietDeletes, of the events at once; or anything at all
// from a calendar that lists none.
inline constexpr int MaxQuietDeletes = 5;
GuardVerdict guardVerdict(const GuardCounts &counts);

} // namespace Core::Sync
