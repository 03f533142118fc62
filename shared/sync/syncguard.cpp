// The guard against mass deletes: a calendar that went empty or new on the server, or a folder
// whose files lost most of their appointments, never takes the other side's appointments along
// without the user's word.
#include "syncguard.h"

namespace Core::Sync {

namespace {

bool tooMany(int deletes, int total)
{
    return deletes > MaxQuietDeletes && deletes * 2 > total;
}

} // namespace

GuardVerdict guardVerdict(const GuardCounts &c)
{
    GuardVerdict verdict;
    verdict.holdHere = c.emptiedThere || tooMany(c.deletesHere + c.rollBacks, c.total);
    verdict.holdThere = tooMany(c.deletesThere, c.total);
    return verdict;
}

} // namespace Core::Sync
