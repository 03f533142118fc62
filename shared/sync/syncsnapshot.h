// This side as one sync sees it: every record of the three lists with its calendar identity and
// what its entry in the UID file knows, the entries whose record left this side, and the objects
// kept for the server's series and items, each found by the href of its server object.
#pragma once

#include "recordchange.h"
#include "syncdecision.h"
#include "syncstate.h"
#include "uidfile.h"

#include <QHash>
#include <QList>
#include <QString>

namespace Core {
class AppointmentBook;
}

namespace Core::Sync {

// A record here.
struct Local
{
    UidList list;
    QStringList lines;
    RecordRef ref;
    CalendarIdentity identity; // its entry's, or the one its fields give it
    SyncState state;
    bool hasEntry = false;
    bool taken = false; // paired with an event of the server in this run
};

// An entry that names no record here: one whose record left this side (deleted through the
// book, or gone from the file by another road), or one that keeps a server object (a series
// whose occurrences come and go, an item left on the server).
struct Removed
{
    UidList list;
    CalendarIdentity identity;
    SyncState state;
    bool keepsObject() const { return !state.object.isEmpty(); }
};

// The sides of a record here and of a removed entry as far as this side knows them: the common
// ground and this side's version, the server's not asked.
Sides sidesOf(const Local &local);
Sides sidesOf(const Removed &removed);

class Snapshot
{
public:
    struct OfHref
    {
        QList<int> locals;
        QList<int> removed; // records deleted here
        QList<int> free;    // objects kept
    };

    // Takes the book's three lists and `table`, whose entries the caller has checked against
    // the files (UidTable::dropStale): a record that left a file without the book is a removed
    // entry here. `ignoreState`: a preview of a first sync, which knows nothing of any entry.
    void take(const AppointmentBook &book, const UidTable &table, bool ignoreState);

    const QList<Local> &locals() const { return m_locals; }
    Local &local(int i) { return m_locals[i]; }
    const QList<Removed> &removed() const { return m_removed; }
    const QHash<QString, OfHref> &byHref() const { return m_byHref; }
    OfHref of(const QString &href) const { return m_byHref.value(href); }
    bool knows(const QString &href) const { return m_byHref.contains(href); }

    // The ETag last seen of the server's object at `href`; empty when none is known (or this side
    // deleted it there).
    QString knownEtag(const QString &href) const;
    // Whether this side changed something of the object at `href` that the server should hear.
    bool changedHere(const QString &href) const;

    // The records of the three lists, from now on with `state` for the local `i` (after a write
    // the sync made itself, so that no new snapshot is needed).
    void setState(int i, const SyncState &state);

private:
    QList<Local> m_locals;
    QList<Removed> m_removed;
    QHash<QString, OfHref> m_byHref;
};

} // namespace Core::Sync
