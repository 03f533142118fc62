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
    // An object this side made after the token is listed while it exists; a server may leave
    // out one made and removed since, so one not listed in a report read whole is gone.
    if (!report.skipped.isEmpty())
        return true;
    const Snapshot &snapshot = run.snapshot;
    for (auto it = snapshot.byHref().cbegin(); it != snapshot.byHref().cend(); ++it) {
        const bool madeSince = std::any_of(it->locals.cbegin(), it->locals.cend(), [&](int i) {
            return snapshot.locals().at(i).state.madeAfter == token;
        });
        if (madeSince && !listing.changed.contains(it.key()))
            listing.gone.insert(it.key());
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
    if (!run.first && !run.knownCtag.isEmpty() && run.knownCtag == state.ctag)
        return true; // nothing changed there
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
