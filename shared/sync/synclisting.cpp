// What the server has: the calendar's changes since the token the last complete run kept (or
// every member, from nothing), and the objects themselves.
#include "synclisting.h"

#include "syncguard.h"

#include <algorithm>

namespace Core::Sync {

namespace {

void listAll(SyncRun &run, const QList<DavMember> &members)
{
    Listing &listing = run.listing;
    listing.members = int(members.size());
    QSet<QString> listed;
    for (const DavMember &member : members) {
        listing.changed.insert(member.href, member.etag);
        listed.insert(member.href);
    }
    for (auto it = run.snapshot.byHref().cbegin(); it != run.snapshot.byHref().cend(); ++it) {
        if (!listed.contains(it.key()))
            listing.gone.insert(it.key());
    }
}

// The objects this side wrote after `token` (the token the run that wrote them kept).
QSet<QString> writtenSince(const SyncRun &run, const QString &token)
{
    QSet<QString> hrefs;
    if (token.isEmpty())
        return hrefs;
    for (const Local &local : run.snapshot.locals()) {
        if (local.state.onServer() && local.state.madeAfter == token)
            hrefs.insert(local.state.href);
    }
    for (const Removed &removed : run.snapshot.removed()) {
        if (removed.state.madeAfter == token)
            hrefs.insert(removed.state.href);
    }
    return hrefs;
}

// False with the run failed, or (for a token the server no longer knows) without.
bool bySyncCollection(SyncRun &run, const QString &token)
{
    const SyncReport report = run.server.syncCollection(run.calendar, token);
    if (report.status == Status::TokenInvalid && !token.isEmpty())
        return false;
    if (!report.ok())
        return run.fail(report);
    run.result.skipped += report.skipped;
    run.tokenSafe = run.tokenSafe && report.skipped.isEmpty();
    run.listing.newToken = report.syncToken;
    if (token.isEmpty()) {
        run.listing.fromNothing = true;
        listAll(run, report.changed);
        return true;
    }
    Listing &listing = run.listing;
    for (const DavMember &member : report.changed)
        listing.changed.insert(member.href, member.etag);
    for (const QString &href : report.removed)
        listing.gone.insert(href);
    // An object this side wrote after the token is listed by a report from it, changed or
    // removed. One that is not was made and removed since (a server may leave that out), or the
    // server went back to an older state (restored from a backup, which keeps its old tokens):
    // it is fetched, and found gone or as the server has it now.
    if (!report.skipped.isEmpty())
        return true;
    for (const QString &href : writtenSince(run, token)) {
        if (!listing.changed.contains(href) && !listing.gone.contains(href)) {
            listing.changed.insert(href, QString());
            listing.unlisted.insert(href);
        }
    }
    return true;
}

bool byEtags(SyncRun &run)
{
    const MemberList members = run.server.etags(run.calendar);
    if (!members.ok())
        return run.fail(members);
    run.result.skipped += members.skipped;
    run.tokenSafe = run.tokenSafe && members.skipped.isEmpty();
    listAll(run, members.members);
    return true;
}

// Whether the listing names most of the objects this side knows as gone (see the guard).
bool tooManyGone(const SyncRun &run)
{
    const int known = int(run.snapshot.byHref().size());
    int gone = 0;
    for (const QString &href : run.listing.gone)
        gone += run.snapshot.knows(href);
    gone += int(run.listing.unlisted.size());
    return gone > MaxQuietDeletes && gone * 2 > known;
}

} // namespace

bool listServer(SyncRun &run)
{
    if (!run.first && !run.knownToken.isEmpty()) {
        if (bySyncCollection(run, run.knownToken)) {
            // Most of the calendar gone at once is checked against the calendar listed whole:
            // an empty calendar made again may give the token an empty one had before.
            if (!tooManyGone(run))
                return true;
            run.listing = {};
            return bySyncCollection(run, {});
        }
        if (run.result.kind == SyncResult::Kind::Failed)
            return false;
        // The server no longer knows the token: everything is compared again, from nothing.
        return bySyncCollection(run, {});
    }
    const CollectionState state = run.server.state(run.calendar);
    if (!state.ok())
        return run.fail(state);
    run.listing.newCtag = state.ctag;
    if (!state.syncToken.isEmpty())
        return bySyncCollection(run, {});
    // Nothing changed there, unless it went back to where it was before this side's writes.
    if (!run.first && !run.knownCtag.isEmpty() && run.knownCtag == state.ctag &&
        writtenSince(run, run.knownCtag).isEmpty())
        return true;
    return byEtags(run);
}

bool fetchObjects(SyncRun &run, const QSet<QString> &hrefs)
{
    if (hrefs.isEmpty())
        return true;
    QStringList list(hrefs.cbegin(), hrefs.cend());
    list.sort();
    const EventList events = run.server.multiget(run.calendar, list);
    if (!events.ok())
        return run.fail(events);
    QSet<QString> answered;
    for (const DavEvent &event : events.events) {
        answered.insert(event.href);
        Fetched fetched = run.fetchedOf(event);
        if (fetched.etag.isEmpty())
            fetched.etag = run.listing.changed.value(event.href);
        run.fetched.insert(event.href, fetched);
    }
    for (const QString &href : events.missing) {
        answered.insert(href);
        run.listing.gone.insert(href);
    }
    // An object the server did not give is left as it is here; the token that names its
    // change is not kept, so the next sync asks for it again.
    for (const QString &href : std::as_const(list)) {
        if (!answered.contains(href))
            run.tokenSafe = false;
    }
    run.result.skipped += events.skipped;
    return true;
}

} // namespace Core::Sync
