// What each decision does here: the records the server's changes become, the entries that learn
// the server's ETag, what both changed kept twice, what was deleted on one side and changed on
// the other brought back.
#include "syncplanner.h"

#include "records.h"

namespace Core::Sync {

using Ical::MappedRecord;

QJsonObject Planner::recordState(const QString &href, const QString &etag,
                                 const QStringList &base) const
{
    SyncState state;
    state.href = href;
    state.etag = etag;
    state.base = base;
    return state.toJson();
}

// The record an event of the server becomes here: as mapped, its flag set when its alarm was
// given there, is past (a new record), or was given here for the same moment.
QStringList Planner::incoming(const MappedRecord &record, const Local *local) const
{
    if (record.list != UidList::Afspraken)
        return record.lines;
    bool flag = alarmGiven(record.list, record.lines) || record.passed;
    if (local && local->list == UidList::Afspraken && alarmGiven(local->list, local->lines)) {
        const QString was = Ical::fieldsKey(UidList::Afspraken, local->lines);
        const QString is = Ical::fieldsKey(UidList::Afspraken, record.lines);
        // The date and alarm time, by value: the first two fields of the key.
        flag = flag || was.section(u'\n', 0, 1) == is.section(u'\n', 0, 1);
    }
    return withFlag(record.lines, flag);
}

void Planner::addRecord(const PlanStep &step, const QStringList &lines)
{
    const MappedRecord &record = *step.there;
    m_run.changes[int(record.list)].append(RecordChange::add(lines).withEntry(
        {EntryUpdate::Set, record.identity, recordState(step.href, step.etag, lines)}));
}

void Planner::reidentify(const Local &local, const CalendarIdentity &identity)
{
    m_run.changes[int(local.list)].append(RecordChange::edit(local.ref, local.lines)
                                              .withEntry({EntryUpdate::Set, identity, {}}));
}

// The entry keeps its common ground `base`, and learns the server's ETag.
void Planner::keepEtag(const PlanStep &step, const Local &local, const QStringList &base)
{
    SyncState state = local.state;
    state.etag = step.etag;
    state.base = base;
    state.sent = false;
    state.held = false;
    m_run.ops.append({EntryOp::SetRecord, step.href, local.identity, state.toJson(), {},
                      local.list});
}

void Planner::carryOut()
{
    for (const PlanStep &step : std::as_const(m_steps))
        carryOut(step);
    m_steps.clear();
}

void Planner::carryOut(const PlanStep &step)
{
    SyncResult &result = m_run.result;
    if (step.removed >= 0) {
        const Removed &removed = m_snapshot.removed().at(step.removed);
        switch (step.decision) {
        case Decision::DeleteThere:
            if (step.there && removed.state.deleted) {
                // Deleted there before, and back under its old ETag (a server gone back to an
                // older state): deleted again.
                SyncState state = removed.state;
                state.deleted = false;
                state.etag = step.etag;
                m_run.ops.append({EntryOp::SetRemoved, step.href, removed.identity,
                                  state.toJson(), {}, removed.list});
            } else if (step.there) {
                m_run.ops.append({EntryOp::SetEtag, step.href, {}, {}, step.etag, removed.list});
            }
            return;
        case Decision::RestoreHere:
            // Deleted here, changed there: the change wins and the record comes back.
            result.restored.append(nameOf(step.there->list, step.there->lines));
            m_run.ops.append(
                {EntryOp::EraseRemoved, step.href, removed.identity, {}, {}, removed.list});
            addRecord(step, incoming(*step.there, nullptr));
            return;
        case Decision::Forget:
            m_run.ops.append(
                {EntryOp::EraseRemoved, step.href, removed.identity, {}, {}, removed.list});
            return;
        default:
            return;
        }
    }
    if (step.local < 0 || !m_snapshot.locals().at(step.local).state.onServer()) {
        carryOutNew(step);
        return;
    }
    const Local &local = m_snapshot.locals().at(step.local);
    const QStringList view = serverView(local.list, local.lines, local.state);
    switch (step.decision) {
    case Decision::Unchanged:
    case Decision::SendOurs:
    case Decision::AcknowledgeThere:
    case Decision::OutsideWindow:
        if (!step.etag.isEmpty())
            keepEtag(step, local, local.state.base);
        return;
    case Decision::Acknowledged: {
        // Given elsewhere: this desktop does not ring for it again.
        const QStringList base = withFlag(local.state.base, true);
        ++result.acknowledged;
        SyncState state = local.state;
        state.etag = step.etag;
        state.base = base;
        state.sent = false;
        state.held = false;
        if (!alarmGiven(local.list, local.lines) && sameFields(local.list, view, local.list, base))
            m_run.changes[int(local.list)].append(
                RecordChange::setFlag(local.ref, Gemeld)
                    .withEntry({EntryUpdate::Set, local.identity, state.toJson()}));
        else
            keepEtag(step, local, base);
        return;
    }
    case Decision::TakeTheirs:
    case Decision::SameChange: {
        const MappedRecord &record = *step.there;
        const QStringList lines = incoming(record, &local);
        if (record.list != local.list) {
            m_run.changes[int(local.list)].append(
                RecordChange::remove(local.ref).withEntry({EntryUpdate::Forget, {}, {}}));
            addRecord(step, lines);
        } else {
            m_run.changes[int(local.list)].append(
                RecordChange::replace(local.ref, lines)
                    .withEntry({EntryUpdate::Set, record.identity,
                                recordState(step.href, step.etag, lines)}));
        }
        if (step.decision == Decision::TakeTheirs)
            ++result.changedHere;
        return;
    }
    case Decision::KeepBoth:
        // Changed on both sides: both versions stay, this one as an event of its own.
        result.conflicts.append(nameOf(local.list, view));
        reidentify(local, freshIdentity());
        addRecord(step, incoming(*step.there, nullptr));
        return;
    case Decision::DeleteHere:
        m_run.changes[int(local.list)].append(
            RecordChange::remove(local.ref).withEntry({EntryUpdate::Forget, {}, {}}));
        ++result.removedHere;
        return;
    case Decision::RestoreThere:
        // Changed here, gone there: the change wins and goes back as an event of its own (an
        // occurrence of a series that is gone becomes an appointment of its own).
        result.restored.append(nameOf(local.list, local.lines));
        reidentify(local, local.identity.recurrenceId.isEmpty()
                              ? CalendarIdentity{local.identity.uid, {}}
                              : freshIdentity());
        return;
    case Decision::Link: {
        // Sent by an earlier sync: what the server holds is this side's own, and an alarm given
        // there meanwhile is not given here again.
        const bool givenThere = alarmGiven(step.there->list, step.there->lines);
        const QStringList base =
            withFlag(step.there->lines, givenThere || alarmGiven(local.list, view));
        if (givenThere && !alarmGiven(local.list, local.lines)) {
            SyncState state = local.state;
            state.etag = step.etag;
            state.base = base;
            state.sent = false;
            state.held = false;
            m_run.changes[int(local.list)].append(
                RecordChange::setFlag(local.ref, Gemeld)
                    .withEntry({EntryUpdate::Set, local.identity, state.toJson()}));
        } else {
            keepEtag(step, local, base);
        }
        return;
    }
    case Decision::Held:
        // The entry keeps the ETag it had, and says that its object must be asked for again.
        if (!local.state.held) {
            SyncState state = local.state;
            state.held = true;
            m_run.ops.append({EntryOp::SetRecord, step.href, local.identity, state.toJson(), {},
                              local.list});
        }
        return;
    case Decision::AddThere:
    case Decision::AddHere:
    case Decision::DeleteThere:
    case Decision::RestoreHere:
    case Decision::Forget:
    case Decision::StaysHere:
        return;
    }
}

// An event of the server that no entry here knows: new here, or one appointment with a record
// here that no sync knew.
void Planner::carryOutNew(const PlanStep &step)
{
    SyncResult &result = m_run.result;
    const MappedRecord &record = *step.there;
    switch (step.decision) {
    case Decision::AddHere:
        addRecord(step, incoming(record, nullptr));
        ++result.addedHere;
        return;
    case Decision::Link: {
        // One appointment, here and there: linked, the record as it stands here the common
        // ground (an alarm time that differs is this side's, sent with the next step).
        const Local &same = m_snapshot.locals().at(step.local);
        const bool differs = !sameFields(same.list, same.lines, record.list, record.lines);
        const QStringList base = step.pairedByMatch && differs
                                     ? record.lines
                                     : withFlag(record.lines, alarmGiven(same.list, same.lines));
        m_run.changes[int(same.list)].append(
            RecordChange::edit(same.ref, same.lines)
                .withEntry({EntryUpdate::Set, record.identity,
                            recordState(step.href, step.etag, base)}));
        ++result.linked;
        return;
    }
    case Decision::KeepBoth: {
        // The same event, changed on both sides before either knew the other (a file
        // exchanged earlier): both versions stay.
        const Local &same = m_snapshot.locals().at(step.local);
        result.conflicts.append(nameOf(same.list, same.lines));
        reidentify(same, freshIdentity());
        addRecord(step, incoming(record, nullptr));
        ++result.addedHere;
        return;
    }
    default:
        return;
    }
}

} // namespace Core::Sync
