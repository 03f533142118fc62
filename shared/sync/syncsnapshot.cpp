// This side as one sync sees it: every record of the three lists with its calendar identity and
// what its entry in the UID file knows, the entries whose record left this side, and the objects
// kept for the server's series and items, each found by the href of its server object.
#include "syncsnapshot.h"

#include "appointmentbook.h"

#include <numeric>

namespace Core::Sync {

namespace {

constexpr UidList Lists[] = {UidList::Afspraken, UidList::Herhaald, UidList::Verjaardagen};

Sides::Base baseOf(const SyncState &state)
{
    if (!state.onServer())
        return Sides::Base::None;
    return state.base.isEmpty() || state.sent ? Sides::Base::Sent : Sides::Base::Known;
}

} // namespace

Sides sidesOf(const Local &local)
{
    Sides sides;
    sides.list = local.list;
    sides.base = baseOf(local.state);
    sides.baseLines = local.state.base;
    sides.here = serverView(local.list, local.lines, local.state);
    // A record without a calendar identity (no alarm time) is never exported, nor sent.
    sides.staysHere =
        local.identity.isEmpty() || staysLocal(local.list, local.lines, local.state);
    return sides;
}

Sides sidesOf(const Removed &removed)
{
    Sides sides;
    sides.list = removed.list;
    sides.base = baseOf(removed.state);
    sides.baseLines = removed.state.base;
    sides.deletedThere = removed.state.deleted;
    return sides;
}

void Snapshot::take(const AppointmentBook &book, const UidTable &table, bool ignoreState)
{
    m_locals.clear();
    m_removed.clear();
    m_byHref.clear();
    for (UidList list : Lists) {
        const QStringList &lines = book.lines(AppointmentBook::List(int(list)));
        const RecordLayout layout = layoutOf(list);
        const int count = layout.completeRecordCount(lines.size());
        const QList<CalendarIdentity> identities = calendarIdentities(list, lines, table);
        QList<int> all(count);
        std::iota(all.begin(), all.end(), 0);
        const QList<RecordRef> refs = recordRefs(lines, layout, all);
        QHash<QString, int> places;
        m_locals.reserve(m_locals.size() + count);
        for (int i = 0; i < count; ++i) {
            const QString key = UidTable::recordKey(list, lines, i);
            const int entry = table.indexOf(key, places[key]++);
            Local local{list, recordLines(lines, layout, i), refs.at(i), identities.at(i), {},
                        entry >= 0, false};
            if (entry >= 0 && !ignoreState)
                local.state = SyncState::of(table.at(entry).syncState);
            if (local.state.onServer())
                m_byHref[local.state.href].locals.append(int(m_locals.size()));
            m_locals.append(local);
        }
    }
    if (ignoreState)
        return;
    for (int i : table.indexes()) {
        const UidEntry &entry = table.at(i);
        if (!entry.removed)
            continue;
        const SyncState state = SyncState::of(entry.syncState);
        if (!state.onServer())
            continue;
        OfHref &of = m_byHref[state.href];
        (state.object.isEmpty() ? of.removed : of.free).append(int(m_removed.size()));
        m_removed.append({entry.list, entry.calendar, state});
    }
}

QString Snapshot::knownEtag(const QString &href) const
{
    const auto it = m_byHref.constFind(href);
    if (it == m_byHref.cend())
        return {};
    for (int i : it->locals) {
        if (!m_locals.at(i).state.etag.isEmpty())
            return m_locals.at(i).state.etag;
    }
    // An event deleted there by this side has no ETag there: listed again, it is fetched.
    for (const QList<int> &removed : {it->removed, it->free}) {
        for (int i : removed) {
            if (!m_removed.at(i).state.etag.isEmpty() && !m_removed.at(i).state.deleted)
                return m_removed.at(i).state.etag;
        }
    }
    return {};
}

bool Snapshot::changedHere(const QString &href) const
{
    const auto it = m_byHref.constFind(href);
    if (it == m_byHref.cend())
        return false;
    for (int i : it->removed) {
        if (deletesThere(decide(sidesOf(m_removed.at(i)))))
            return true;
    }
    for (int i : it->locals) {
        const Decision decision = decide(sidesOf(m_locals.at(i)));
        if (decision == Decision::SendOurs || decision == Decision::AcknowledgeThere)
            return true;
    }
    return false;
}

void Snapshot::setState(int i, const SyncState &state)
{
    Local &local = m_locals[i];
    if (local.state.href != state.href) {
        if (local.state.onServer())
            m_byHref[local.state.href].locals.removeOne(i);
        if (state.onServer())
            m_byHref[state.href].locals.append(i);
    }
    local.state = state;
    local.hasEntry = true;
}

} // namespace Core::Sync
