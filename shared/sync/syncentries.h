// The sync's changes of the UID file's entries that name no record (or that need no change of
// one): an ETag learnt, an entry's state after a write, a deleted record's entry dropped, the
// object a series or an item left on the server keeps. Made in one pass over the table.
#pragma once

#include "uidfile.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace Core::Sync {

struct EntryOp
{
    enum Kind {
        SetRecord,    // the record entries with `identity` (and this href or none) get `state`
        SetEtag,      // every entry of `href` gets `etag`
        EraseRemoved, // the removed entries of `href` with `identity` go
        SetRemoved,   // the removed entries of `href` with `identity` get `state`
        Merge,        // every entry of `href` gets the fields of `state` besides its own
        SetFree,      // the entry that keeps the object of `href` gets `state` (made if none)
        DropFree,     // that entry goes
    };
    Kind kind;
    QString href;
    CalendarIdentity identity;
    QJsonObject state;
    QString etag;
    UidList list = UidList::Afspraken;
};

// Makes the changes on the table, in their order, looking each entry up by its href or its
// calendar identity: the cost grows with the table and the changes, never with their product.
void applyEntryOps(UidTable &table, const QList<EntryOp> &ops);

} // namespace Core::Sync
