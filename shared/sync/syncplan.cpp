// The server's changes made here: every event of every object the server listed as changed or
// gone comes through the one decision, and the decisions become changes of the records and of
// the UID file's entries (synchere.cpp); deletes the guard holds back stay as they are.
#include "syncplan.h"

#include "datetimeline.h"
#include "records.h"
#include "syncguard.h"
#include "syncplanner.h"

namespace Core::Sync {

using Ical::MappedRecord;

namespace {

QString listed(UidList list, const QString &key)
{
    return QString::number(int(list)) + u'\n' + key;
}

// ---- deciding ----

} // namespace

Sides Planner::thereSides(Sides sides, const MappedRecord *record) const
{
    sides.there = Sides::There::Present;
    sides.thereLines = record->lines;
    sides.thereList = record->list;
    return sides;
}

void Planner::decideObject(const QString &href, const Fetched *server, bool gone)
{
    const Snapshot::OfHref of = m_snapshot.of(href);
    const bool objectGone = gone || !server;
    QHash<QString, const MappedRecord *> there;
    if (!objectGone) {
        for (const MappedRecord &record : server->mapped.records)
            there.insert(calendarKey(record.identity), &record);
    }
    const QString etag = objectGone ? QString() : server->etag;
    QSet<QString> seen;

    for (int i : of.locals) {
        Local &local = m_snapshot.local(i);
        local.taken = true;
        const QString key = calendarKey(local.identity);
        const MappedRecord *record = there.value(key);
        Sides sides = sidesOf(local);
        if (record) {
            seen.insert(key);
            sides = thereSides(sides, record);
        } else if (objectGone) {
            sides.there = Sides::There::Gone;
        } else {
            // Out of the window the server's object is read in: left as it is.
            const bool pastOccurrence = !local.identity.recurrenceId.isEmpty() &&
                                        ridDay(local.identity.recurrenceId) < m_run.today;
            const QString datumLine = local.lines.value(AfspraakRecord::Datum);
            const auto datum = DateLine(datumLine).date();
            const bool longPast = local.list == UidList::Afspraken && datum &&
                                  *datum < m_run.today.addYears(-1);
            sides.there = pastOccurrence || longPast ? Sides::There::OutsideWindow
                                                     : Sides::There::Gone;
        }
        PlanStep step{decide(sides), href, etag, i};
        if (record)
            step.there = *record;
        step.ahead = datedAhead(local.list, local.lines, m_run.today);
        step.rollBack = m_run.listing.fromNothing && step.decision == Decision::TakeTheirs;
        m_steps.append(step);
    }

    for (int i : of.removed) {
        const Removed &removed = m_snapshot.removed().at(i);
        const QString key = calendarKey(removed.identity);
        const MappedRecord *record = there.value(key);
        if (record && removed.state.deleted && etag != removed.state.etag) {
            // Deleted there by this side, and made again since (another device sent it back):
            // a new event, which the entry no longer stands for.
            m_run.ops.append(
                {EntryOp::EraseRemoved, href, removed.identity, {}, {}, removed.list});
            continue;
        }
        seen.insert(key);
        Sides sides = sidesOf(removed);
        if (record)
            sides = thereSides(sides, record);
        else if (!objectGone && !removed.identity.recurrenceId.isEmpty() &&
                 ridDay(removed.identity.recurrenceId) < m_run.today)
            sides.there = Sides::There::OutsideWindow; // its exception still goes there
        else
            sides.there = Sides::There::Gone;
        PlanStep step{decide(sides), href, etag, -1, i};
        if (record)
            step.there = *record;
        m_steps.append(step);
    }

    if (objectGone) {
        if (!of.free.isEmpty())
            m_run.ops.append({EntryOp::DropFree, href, {}, {}, {}, UidList::Afspraken});
        return;
    }
    for (const MappedRecord &record : server->mapped.records) {
        if (!seen.contains(calendarKey(record.identity)))
            pairNew(href, *server, record);
    }
    planFree(href, *server, of.free.isEmpty() && of.locals.isEmpty() && of.removed.isEmpty());
}

// A record here that no sync knows and that is this event: the same UID, or else the same date,
// time and description (as an import matches).
int Planner::unlinked(const MappedRecord &record, bool &byUid)
{
    if (!m_byKey) {
        m_byKey.emplace();
        const QList<Local> &locals = m_snapshot.locals();
        for (int i = 0; i < locals.size(); ++i) {
            const Local &local = locals.at(i);
            if (local.state.onServer() || local.identity.isEmpty() ||
                staysLocal(local.list, local.lines, local.state))
                continue;
            m_byKey->insert(listed(local.list, calendarKey(local.identity)), i);
            m_byMatch[Ical::matchKey(local.list, local.lines)].append(i);
        }
    }
    const int byKey = m_byKey->value(listed(record.list, calendarKey(record.identity)), -1);
    if (byKey >= 0 && !m_snapshot.locals().at(byKey).taken) {
        byUid = true;
        return byKey;
    }
    byUid = false;
    for (int i : m_byMatch.value(Ical::matchKey(record.list, record.lines))) {
        if (!m_snapshot.locals().at(i).taken && m_snapshot.locals().at(i).list == record.list)
            return i;
    }
    return -1;
}

void Planner::pairNew(const QString &href, const Fetched &server, const MappedRecord &record)
{
    bool byUid = false;
    const int same = unlinked(record, byUid);
    Sides sides;
    sides.list = record.list;
    if (same >= 0) {
        m_snapshot.local(same).taken = true;
        sides = sidesOf(m_snapshot.locals().at(same));
        sides.pairedByUid = byUid;
    }
    sides = thereSides(sides, &record);
    PlanStep step{decide(sides), href, server.etag, same};
    step.there = record;
    step.pairedByMatch = same >= 0 && !byUid;
    m_steps.append(step);
}

void Planner::planFree(const QString &href, const Fetched &server, bool firstSeen)
{
    const Ical::MappedObject &mapped = server.mapped;
    const CalendarIdentity identity{mapped.uid.isEmpty() ? QStringLiteral("href:") + href
                                                         : mapped.uid,
                                    {}};
    if (mapped.series) {
        SyncState state;
        state.href = href;
        state.etag = server.etag;
        state.object = QStringLiteral("series");
        state.data = QString::fromUtf8(server.data);
        state.day = m_run.today.toString(Qt::ISODate);
        m_run.ops.append({EntryOp::SetFree, href, identity, state.toJson(), {}, UidList::Afspraken});
        return;
    }
    if (!mapped.records.isEmpty()) {
        m_run.ops.append({EntryOp::DropFree, href, {}, {}, {}, UidList::Afspraken});
        return;
    }
    SyncState state;
    state.href = href;
    state.etag = server.etag;
    state.object = QStringLiteral("kept");
    state.reason = mapped.leftAlone;
    m_run.ops.append({EntryOp::SetFree, href, identity, state.toJson(), {}, UidList::Afspraken});
    if (firstSeen) {
        ++m_run.result.leftAlone[mapped.leftAlone];
        if (m_run.result.leftAloneNames.size() < 10 && !mapped.name.isEmpty())
            m_run.result.leftAloneNames.append(mapped.name);
    }
}

// ---- the guard ----

void Planner::guard()
{
    GuardCounts counts;
    for (const Local &local : m_snapshot.locals())
        counts.total += local.state.onServer() && datedAhead(local.list, local.lines, m_run.today);
    for (const Removed &removed : m_snapshot.removed())
        counts.total += !removed.keepsObject() && datedAhead(removed.list, removed.state.base,
                                                             m_run.today);
    bool deletesAny = false;
    for (const PlanStep &step : std::as_const(m_steps)) {
        deletesAny = deletesAny || deletesHere(step.decision);
        counts.deletesHere += deletesHere(step.decision) && step.ahead;
        counts.rollBacks += step.rollBack && step.ahead;
    }
    counts.emptiedThere = deletesAny && m_run.listing.fromNothing && m_run.listing.members == 0;
    // The user's answer to what a run before held covers this run's deletes whether or not they
    // would be held again (one event back on the server makes them fewer than the guard's count).
    const SyncEngine::MassDelete choice = m_run.options.here;
    if (choice == SyncEngine::MassDelete::Hold && !guardVerdict(counts).holdHere)
        return;

    SyncResult::Held &held = m_run.result.held;
    for (PlanStep &step : m_steps) {
        if (!deletesHere(step.decision) && !step.rollBack)
            continue;
        const Local &local = m_snapshot.locals().at(step.local);
        switch (choice) {
        case SyncEngine::MassDelete::Hold:
            // Nothing of it changes here, and the token does not pass it: asked again.
            step.decision = Decision::Held;
            m_run.tokenSafe = false;
            ++held.count;
            if (held.names.size() < 10)
                held.names.append(nameOf(local.list, local.lines));
            break;
        case SyncEngine::MassDelete::Restore:
            // A version that went back cannot be told from one changed since the calendar was
            // made again: both stay. What went is sent again.
            step.decision = step.rollBack ? Decision::KeepBoth : Decision::RestoreThere;
            break;
        case SyncEngine::MassDelete::Delete:
            break;
        }
    }
    if (held.count > 0) {
        held.side = SyncResult::Held::Side::Here;
        held.total = counts.total;
        held.fromNothing = counts.emptiedThere;
    }
}

// ---- carrying out ----


void planIncoming(SyncRun &run)
{
    QStringList hrefs;
    for (auto it = run.fetched.cbegin(); it != run.fetched.cend(); ++it)
        hrefs.append(it.key());
    for (const QString &href : std::as_const(run.listing.gone)) {
        if (run.snapshot.knows(href))
            hrefs.append(href);
    }
    for (const QString &href : std::as_const(run.rolling)) {
        if (run.fetched.contains(href) || run.listing.gone.contains(href))
            continue;
        // The series as kept, taken in again for the window of today.
        for (int f : run.snapshot.of(href).free) {
            const SyncState &state = run.snapshot.removed().at(f).state;
            run.fetched.insert(href, run.fetchedOf({href, state.etag, state.data.toUtf8()}));
            hrefs.append(href);
            break;
        }
    }
    hrefs.sort();
    hrefs.removeDuplicates();
    Planner planner(run);
    for (const QString &href : std::as_const(hrefs)) {
        const auto it = run.fetched.constFind(href);
        planner.decideObject(href, it == run.fetched.cend() ? nullptr : &*it,
                             run.listing.gone.contains(href));
    }
    planner.guard();
    planner.carryOut();
}

void replanObject(SyncRun &run, const QString &href, const Fetched *server, bool gone)
{
    Planner planner(run);
    planner.decideObject(href, server, gone);
    planner.carryOut();
    run.applyPlan();
    run.refresh();
}

} // namespace Core::Sync