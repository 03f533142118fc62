// This side's changes made on the server: each changed object patched under the ETag last seen
// (fetched again and merged when the server changed it meanwhile), each deleted one removed, each
// new record sent as a new object; the guard holds back a mass delete there.
#include "syncsender.h"

#include "davaddress.h"
#include "icalexport.h"
#include "syncguard.h"
#include "synclisting.h"
#include "syncplan.h"

namespace Core::Sync {

namespace {

QString heldKey(const Removed &removed)
{
    return removed.state.href + u'\n' + calendarKey(removed.identity);
}

// How often one object is fetched again and merged when the server keeps changing it under the
// sync's writes.
constexpr int MaxMerges = 3;

class Sender
{
public:
    explicit Sender(SyncRun &run)
        : m_run(run)
    {}

    bool sendAll();

private:
    void guard();
    void restoreHeld(const QList<int> &removed);
    bool sendObject(const QString &href);
    bool sendNew();
    void merge(const QString &href, const EventFetch &fresh);
    void saveNow(bool force);
    void skip(const QString &name, const QString &why) { m_run.result.skipped.append(
        QStringLiteral("'%1': %2").arg(name, why)); }

    SyncRun &m_run;
    // Removed entries whose delete there the guard holds back, by href and calendar key.
    QSet<QString> m_held;
    int m_unsaved = 0;
    // Each save writes the whole UID file: a large calendar saves after more answers, so that
    // its saves stay few.
    int m_perSave = SyncEngine::WritesPerSave;
};

// Entries' states learnt from the server's answers are written in batches: a run broken off
// before finds its writes on the server and links them, never sending them twice.
void Sender::saveNow(bool force)
{
    if (force || ++m_unsaved >= m_perSave) {
        m_run.applyOps();
        m_unsaved = 0;
    }
}

void Sender::merge(const QString &href, const EventFetch &fresh)
{
    m_run.fetched.remove(href);
    m_run.listing.gone.remove(href);
    m_unsaved = 0;
    if (fresh.status == Status::NotFound) {
        m_run.listing.gone.insert(href);
        replanObject(m_run, href, nullptr, true);
        return;
    }
    const Fetched server = m_run.fetchedOf(fresh.event);
    m_run.fetched.insert(href, server);
    replanObject(m_run, href, &server, false);
}

// Deletes on the server that would take more than half of the calendar's appointments at once
// (this folder's files went empty, or were replaced) wait for the user's word.
void Sender::guard()
{
    const Snapshot &snapshot = m_run.snapshot;
    GuardCounts counts;
    QList<int> deletes;
    for (const Local &local : snapshot.locals())
        counts.total += local.state.onServer() && datedAhead(local.list, local.lines, m_run.today);
    for (int i = 0; i < snapshot.removed().size(); ++i) {
        const Removed &removed = snapshot.removed().at(i);
        if (removed.keepsObject())
            continue;
        const bool ahead = datedAhead(removed.list, removed.state.base, m_run.today);
        counts.total += ahead;
        if (deletesThere(decide(sidesOf(removed)))) {
            deletes.append(i);
            counts.deletesThere += ahead;
        }
    }
    if (m_run.options.there == SyncEngine::MassDelete::Hold && !guardVerdict(counts).holdThere)
        return;
    switch (m_run.options.there) {
    case SyncEngine::MassDelete::Delete:
        return;
    case SyncEngine::MassDelete::Restore:
        restoreHeld(deletes);
        return;
    case SyncEngine::MassDelete::Hold:
        break;
    }
    SyncResult::Held &held = m_run.result.held;
    if (held.side == SyncResult::Held::Side::None) {
        held.side = SyncResult::Held::Side::There;
        held.total = counts.total;
    }
    for (int i : std::as_const(deletes)) {
        const Removed &removed = snapshot.removed().at(i);
        m_held.insert(heldKey(removed));
        if (held.side != SyncResult::Held::Side::There)
            continue;
        ++held.count;
        if (held.names.size() < 10)
            held.names.append(nameOf(removed.list, removed.state.base));
    }
}

// The user chose to have them back: the server's versions come here again.
void Sender::restoreHeld(const QList<int> &removed)
{
    QSet<QString> hrefs;
    for (int i : removed)
        hrefs.insert(m_run.snapshot.removed().at(i).state.href);
    for (const QString &href : std::as_const(hrefs))
        m_run.fetched.remove(href);
    if (!fetchObjects(m_run, hrefs))
        return;
    for (int i : removed) {
        const Removed &entry = m_run.snapshot.removed().at(i);
        const auto fetched = m_run.fetched.constFind(entry.state.href);
        if (fetched == m_run.fetched.cend())
            continue;
        for (const Ical::MappedRecord &record : fetched->mapped.records) {
            if (!(record.identity == entry.identity))
                continue;
            m_run.result.restored.append(nameOf(record.list, record.lines));
            m_run.ops.append({EntryOp::EraseRemoved, entry.state.href, entry.identity, {}, {},
                              entry.list});
            SyncState state;
            state.href = entry.state.href;
            state.etag = fetched->etag;
            state.base =
                withFlag(record.lines, alarmGiven(record.list, record.lines) || record.passed);
            m_run.changes[int(record.list)].append(
                RecordChange::add(state.base)
                    .withEntry({EntryUpdate::Set, record.identity, state.toJson()}));
            break;
        }
    }
    m_run.applyPlan();
    m_run.refresh();
}

bool Sender::sendObject(const QString &href)
{
    for (int attempt = 0;; ++attempt) {
        const Snapshot &snapshot = m_run.snapshot;
        const Snapshot::OfHref of = snapshot.of(href);
        QList<int> changed;
        bool onlyAcks = true;
        for (int i : of.locals) {
            const Decision decision = decide(sidesOf(snapshot.locals().at(i)));
            if (decision == Decision::SendOurs || decision == Decision::AcknowledgeThere) {
                changed.append(i);
                onlyAcks = onlyAcks && decision == Decision::AcknowledgeThere;
            }
        }
        QList<int> removed;
        for (int i : of.removed) {
            const Removed &entry = snapshot.removed().at(i);
            if (!m_held.contains(heldKey(entry)) && deletesThere(decide(sidesOf(entry))))
                removed.append(i);
        }
        if (changed.isEmpty() && removed.isEmpty())
            return true;
        onlyAcks = onlyAcks && removed.isEmpty();
        const QString etag = snapshot.knownEtag(href);
        const QString name = changed.isEmpty()
                                 ? nameOf(snapshot.removed().at(removed.first()).list,
                                          snapshot.removed().at(removed.first()).state.base)
                                 : nameOf(snapshot.locals().at(changed.first()).list,
                                          snapshot.locals().at(changed.first()).lines);
        bool series = !of.free.isEmpty();
        for (int i : of.locals)
            series = series || !snapshot.locals().at(i).identity.recurrenceId.isEmpty();
        for (int i : of.removed)
            series = series || !snapshot.removed().at(i).identity.recurrenceId.isEmpty();

        if (!series && changed.isEmpty()) {
            // Deleted here: gone there too, under the ETag last seen.
            const Outcome outcome = m_run.server.remove(m_run.calendar, href, etag);
            if (outcome.ok() || outcome.status == Status::NotFound) {
                // Gone there: the entry goes. Deleted now: it stays until the next run hears
                // from the server that it is gone (a server that went back to an older state
                // has it again, and it is deleted again).
                for (int i : removed) {
                    const Removed &entry = snapshot.removed().at(i);
                    SyncState state = entry.state;
                    state.madeAfter = m_run.keptToken;
                    state.deleted = true;
                    m_run.ops.append(outcome.ok() ? EntryOp{EntryOp::SetRemoved, href,
                                                            entry.identity, state.toJson(), {},
                                                            entry.list}
                                                  : EntryOp{EntryOp::EraseRemoved, href,
                                                            entry.identity, {}, {}, entry.list});
                }
                saveNow(false);
                m_run.wroteThere = m_run.wroteThere || outcome.ok();
                if (outcome.ok())
                    ++m_run.result.removedThere;
                return true;
            }
            if (outcome.status == Status::PreconditionFailed && attempt < MaxMerges) {
                merge(href, m_run.server.get(m_run.calendar, href));
                continue;
            }
            skip(name, outcome.message);
            return !m_run.stopsTheSync(outcome.status);
        }

        // The object as the server has it now, with this side's edits made in it.
        QByteArray copy;
        const auto fetched = m_run.fetched.constFind(href);
        if (fetched != m_run.fetched.cend() && fetched->etag == etag && !etag.isEmpty()) {
            copy = fetched->data;
        } else {
            const EventFetch fresh = m_run.server.get(m_run.calendar, href);
            if (!fresh.ok() && fresh.status != Status::NotFound) {
                skip(name, fresh.message);
                return !m_run.stopsTheSync(fresh.status);
            }
            if (fresh.status == Status::NotFound || fresh.event.etag != etag) {
                if (attempt >= MaxMerges) {
                    skip(name, QStringLiteral("de server blijft het intussen wijzigen"));
                    return true;
                }
                merge(href, fresh);
                continue;
            }
            copy = fresh.event.data;
        }
        QString uid;
        QList<Ical::RecordEdit> edits;
        QList<int> sent;
        for (int i : changed) {
            const Local &local = snapshot.locals().at(i);
            uid = local.identity.uid;
            edits.append({local.list, local.state.base,
                          serverView(local.list, local.lines, local.state),
                          local.identity.recurrenceId});
            sent.append(i);
        }
        for (int i : removed) {
            const Removed &entry = snapshot.removed().at(i);
            uid = entry.identity.uid;
            edits.append({entry.list, entry.state.base, {}, entry.identity.recurrenceId});
        }
        const Ical::EditResult patched =
            Ical::patchObject(copy, uid, edits, m_run.options.now, m_run.options.zone);
        if (!patched.ok()) {
            skip(name, patched.error);
            return true;
        }
        const WriteResult written = m_run.server.putUpdate(m_run.calendar, href, patched.data, etag);
        if (written.status == Status::PreconditionFailed && attempt < MaxMerges) {
            merge(href, m_run.server.get(m_run.calendar, href));
            continue;
        }
        if (written.status == Status::NotFound && attempt < MaxMerges) {
            merge(href, EventFetch{{Status::NotFound, 404, {}}, {}});
            continue;
        }
        if (!written.ok()) {
            skip(name, written.message);
            return !m_run.stopsTheSync(written.status);
        }
        for (int i : sent) {
            const Local &local = snapshot.locals().at(i);
            SyncState state;
            state.href = href;
            state.etag = written.etag;
            state.base = serverView(local.list, local.lines, local.state);
            state.madeAfter = m_run.keptToken;
            m_run.ops.append(
                {EntryOp::SetRecord, href, local.identity, state.toJson(), {}, local.list});
            m_run.snapshot.setState(i, state);
        }
        for (int i : removed)
            m_run.ops.append({EntryOp::EraseRemoved, href, snapshot.removed().at(i).identity, {},
                              {}, snapshot.removed().at(i).list});
        m_run.ops.append({EntryOp::SetEtag, href, {}, {}, written.etag, UidList::Afspraken});
        if (!of.free.isEmpty()) {
            const Removed &kept = snapshot.removed().at(of.free.first());
            SyncState state = kept.state;
            state.etag = written.etag;
            state.data = QString::fromUtf8(patched.data);
            state.madeAfter = m_run.keptToken; // a series whose only change was an exception
            m_run.ops.append({EntryOp::SetFree, href, kept.identity, state.toJson(), {},
                              UidList::Afspraken});
        }
        saveNow(false);
        m_run.wroteThere = true;
        if (onlyAcks)
            m_run.result.acknowledged += int(sent.size());
        else if (changed.isEmpty())
            m_run.result.removedThere += int(removed.size());
        else
            ++m_run.result.changedThere;
        // An occurrence removed here leaves the series as an exception: counted as removed.
        if (!changed.isEmpty() && !removed.isEmpty())
            m_run.result.removedThere += int(removed.size());
        return true;
    }
}

bool Sender::sendNew()
{
    // Each new record gets its UID and the place of its event first, in the files: a sync
    // broken off after the PUT finds the event there and links it, never sending it twice.
    const Snapshot &snapshot = m_run.snapshot;
    QSet<QString> hrefs;
    for (auto it = snapshot.byHref().cbegin(); it != snapshot.byHref().cend(); ++it)
        hrefs.insert(it.key());
    bool assigned = false;
    for (const Local &local : snapshot.locals()) {
        if (local.state.onServer() || decide(sidesOf(local)) != Decision::AddThere)
            continue;
        if (Ical::exportRecord(local.list, local.lines, local.identity.uid, m_run.options.now,
                               m_run.options.zone)
                .isEmpty())
            continue; // a date or time that is no real one: it stays here
        // An occurrence of a series the server does not have becomes an event of its own.
        const CalendarIdentity identity = local.identity.recurrenceId.isEmpty()
                                              ? local.identity
                                              : freshIdentity();
        QString href = DavAddress::memberHref(m_run.calendar.href, objectName(identity.uid));
        for (int n = 2; hrefs.contains(href); ++n)
            href = DavAddress::memberHref(m_run.calendar.href,
                                          objectName(identity.uid + u'-' + QString::number(n)));
        hrefs.insert(href);
        // What is sent is kept as the common ground-to-be: should the answer be lost, the
        // server's version is compared with it.
        SyncState state = local.state;
        state.href = href;
        state.base = serverView(local.list, local.lines, local.state);
        state.sent = true;
        m_run.changes[int(local.list)].append(
            RecordChange::edit(local.ref, local.lines)
                .withEntry({EntryUpdate::Set, identity, state.toJson()}));
        assigned = true;
    }
    if (assigned) {
        m_run.applyPlan();
        m_run.refresh();
    }

    // The token the next sync starts from: what is made now comes after it.
    const QString madeAfter = m_run.keptToken;
    for (int i = 0; i < m_run.snapshot.locals().size(); ++i) {
        const Local local = m_run.snapshot.locals().at(i);
        if (!local.state.onServer() || decide(sidesOf(local)) != Decision::AddThere)
            continue;
        // Seen on the server in this sync: merged with it above.
        const QString &href = local.state.href;
        if (m_run.fetched.contains(href) ||
            (m_run.listing.changed.contains(href) && !m_run.listing.gone.contains(href)))
            continue;
        const QStringList view = serverView(local.list, local.lines, local.state);
        const QByteArray data = Ical::exportRecord(local.list, view, local.identity.uid,
                                                   m_run.options.now, m_run.options.zone);
        if (data.isEmpty())
            continue;
        const WriteResult written = m_run.server.putNew(m_run.calendar, href, data);
        if (written.status == Status::PreconditionFailed) {
            // Something is there already: a write of an earlier sync that did not hear back.
            const EventFetch there = m_run.server.get(m_run.calendar, href);
            if (there.ok()) {
                merge(href, there);
                sendObject(href);
                continue;
            }
        }
        if (written.status == Status::Conflict) {
            // The server has this UID under another name: the next sync lists everything and
            // finds it.
            m_run.listAllNextTime = true;
            skip(nameOf(local.list, local.lines), written.message);
            continue;
        }
        if (!written.ok()) {
            skip(nameOf(local.list, local.lines), written.message);
            if (m_run.stopsTheSync(written.status))
                return false;
            continue;
        }
        SyncState made;
        made.href = href;
        made.etag = written.etag;
        made.base = view;
        made.madeAfter = madeAfter;
        m_run.ops.append({EntryOp::SetRecord, href, local.identity, made.toJson(), {}, local.list});
        m_run.snapshot.setState(i, made);
        ++m_run.result.addedThere;
        m_run.wroteThere = true;
        saveNow(false);
    }
    saveNow(true);
    return true;
}

bool Sender::sendAll()
{
    m_run.refresh();
    m_perSave = std::max(SyncEngine::WritesPerSave, int(m_run.snapshot.locals().size()) / 8);
    guard();
    QStringList hrefs;
    for (auto it = m_run.snapshot.byHref().cbegin(); it != m_run.snapshot.byHref().cend(); ++it) {
        if (m_run.snapshot.changedHere(it.key()))
            hrefs.append(it.key());
    }
    hrefs.sort();
    const auto stopped = [this] {
        m_run.applyOps();
        if (m_run.result.kind != SyncResult::Kind::Failed && !m_run.result.skipped.isEmpty())
            m_run.fail(Outcome{m_run.stoppedBy, 0, m_run.result.skipped.takeLast()});
        return false;
    };
    for (const QString &href : std::as_const(hrefs)) {
        if (!sendObject(href))
            return stopped();
    }
    saveNow(true);
    if (!sendNew())
        return stopped();
    return true;
}

} // namespace

bool sendChanges(SyncRun &run)
{
    return Sender(run).sendAll();
}

} // namespace Core::Sync
