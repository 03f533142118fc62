// The sync's changes of the UID file's entries that name no record (or that need no change of
// one): an ETag learnt, an entry's state after a write, a deleted record's entry dropped, the
// object a series or an item left on the server keeps. Made in one pass over the table.
#include "syncentries.h"

#include "syncstate.h"

#include <QHash>

namespace Core::Sync {

namespace {

const QString HrefField = QStringLiteral("href");

QString hrefOf(const UidEntry &entry)
{
    return entry.syncState.value(HrefField).toString();
}

bool keepsObject(const UidEntry &entry)
{
    return entry.removed && !SyncState::of(entry.syncState).object.isEmpty();
}

// The table's entries by href and by calendar key, kept up to date as the changes are made.
class EntryIndex
{
public:
    explicit EntryIndex(const UidTable &table)
    {
        for (int i : table.indexes())
            add(table, i);
    }
    void add(const UidTable &table, int i)
    {
        const UidEntry &entry = table.at(i);
        if (const QString href = hrefOf(entry); !href.isEmpty())
            m_byHref[href].append(i);
        m_byIdentity[calendarKey(entry.calendar)].append(i);
    }
    void drop(int i) { m_erased.insert(i); }
    void moveHref(int i, const QString &from, const QString &to)
    {
        if (from == to)
            return;
        if (!from.isEmpty())
            m_byHref[from].removeOne(i);
        if (!to.isEmpty())
            m_byHref[to].append(i);
    }
    void moveIdentity(int i, const CalendarIdentity &from, const CalendarIdentity &to)
    {
        m_byIdentity[calendarKey(from)].removeOne(i);
        m_byIdentity[calendarKey(to)].append(i);
    }
    QList<int> ofHref(const QString &href) const { return live(m_byHref.value(href)); }
    QList<int> ofIdentity(const CalendarIdentity &identity) const
    {
        return live(m_byIdentity.value(calendarKey(identity)));
    }

private:
    QList<int> live(QList<int> list) const
    {
        list.removeIf([this](int i) { return m_erased.contains(i); });
        return list;
    }
    QHash<QString, QList<int>> m_byHref;
    QHash<QString, QList<int>> m_byIdentity;
    QSet<int> m_erased;
};

void setState(UidTable &table, EntryIndex &index, int i, const QJsonObject &state)
{
    const QString was = hrefOf(table.at(i));
    table.setSyncState(i, state);
    index.moveHref(i, was, state.value(HrefField).toString());
}

void erase(UidTable &table, EntryIndex &index, int i)
{
    table.eraseAt(i);
    index.drop(i);
}

} // namespace

void applyEntryOps(UidTable &table, const QList<EntryOp> &ops)
{
    if (ops.isEmpty())
        return;
    EntryIndex index(table);
    for (const EntryOp &op : ops) {
        switch (op.kind) {
        case EntryOp::SetRecord:
            for (int i : index.ofIdentity(op.identity)) {
                const UidEntry &entry = table.at(i);
                const QString href = hrefOf(entry);
                if (!entry.removed && entry.list == op.list &&
                    (href.isEmpty() || href == op.href))
                    setState(table, index, i, op.state);
            }
            break;
        case EntryOp::SetEtag:
            for (int i : index.ofHref(op.href)) {
                QJsonObject json = table.at(i).syncState;
                if (json.value(QStringLiteral("etag")).toString() == op.etag)
                    continue;
                json.insert(QStringLiteral("etag"), op.etag);
                table.setSyncState(i, json);
            }
            break;
        case EntryOp::EraseRemoved:
            for (int i : index.ofHref(op.href)) {
                const UidEntry &entry = table.at(i);
                if (entry.removed && !keepsObject(entry) && entry.calendar == op.identity)
                    erase(table, index, i);
            }
            break;
        case EntryOp::SetRemoved:
            for (int i : index.ofHref(op.href)) {
                const UidEntry &entry = table.at(i);
                if (entry.removed && !keepsObject(entry) && entry.calendar == op.identity)
                    setState(table, index, i, op.state);
            }
            break;
        case EntryOp::Merge:
            for (int i : index.ofHref(op.href)) {
                QJsonObject json = table.at(i).syncState;
                for (auto it = op.state.begin(); it != op.state.end(); ++it)
                    json.insert(it.key(), it.value());
                table.setSyncState(i, json);
            }
            break;
        case EntryOp::SetFree: {
            bool found = false;
            for (int i : index.ofHref(op.href)) {
                if (!keepsObject(table.at(i)))
                    continue;
                if (found) {
                    erase(table, index, i);
                    continue;
                }
                found = true;
                const CalendarIdentity was = table.at(i).calendar;
                table.setCalendar(i, op.identity);
                index.moveIdentity(i, was, op.identity);
                setState(table, index, i, op.state);
            }
            if (!found)
                index.add(table, table.addFree(op.list, op.identity, op.state));
            break;
        }
        case EntryOp::DropFree:
            for (int i : index.ofHref(op.href)) {
                if (keepsObject(table.at(i)))
                    erase(table, index, i);
            }
            break;
        }
    }
}

} // namespace Core::Sync
