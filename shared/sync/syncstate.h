// What the sync keeps per event in the UID file's entries: where the event lies on the server,
// its ETag, the record as both sides had it at the last sync, and the notes other programs
// leave for the sync (a snooze).
#pragma once

#include "uidfile.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace Core::Sync {

// An entry's sync state, read from and written to its JSON fields:
//   href, etag   the calendar object on the server and its ETag as last seen or written
//   base         the record (whole, with its flag) as both sides had it at the last sync
//   object       for an entry that names no record: "series" (a series whose occurrences come
//                and go with the window; `data` holds the object, `day` the day its occurrences
//                were last taken in) or "kept" (an object left on the server; `reason` says why)
//   snoozed      {from, to}: Belmelder put this appointment's alarm off from `from` to `to`
//   local        the record's lines (without its flag) of an appointment that a snooze made
//                here and that stays here while it is unchanged
//   zone         while a change of this computer's zone moves the records, the mark of those
//                moved already (a run broken off in the middle moves none twice)
//   sent         `base` is the record as a run sent it as a new event, before it knew it arrived:
//                the server's version is compared with it (a phone's change made meanwhile is a
//                change, not this side's own)
//   deleted      a removed record's event deleted on the server by a run; the entry stays until
//                the server lists it gone (a server gone back to an older state has it again,
//                under the ETag it had, and it is deleted again)
//   held         the guard held this record's delete back: its object is fetched at every run
//                until the user chose (the object's ETag may move on by its other events)
//   madeAfter    the sync-token the sync held when it made the object on the server: a report
//                from that token lists the object while it exists, so one that leaves it out
//                tells it is gone (a server may leave out what was made and removed since)
// (snoozed and local are the notes of syncnotes.h).
struct SyncState
{
    QString href;
    QString etag;
    QStringList base;
    QString object;
    QString data;
    QString day;
    QString reason;
    QString snoozedFrom;
    QString snoozedTo;
    QStringList local;
    QString madeAfter;
    QString zone; // while the records move to a new zone: the zone this one's base is in now
    bool sent = false; // `base` is what a run sent as a new event, not yet known to have arrived
    bool deleted = false; // a removed record's event that a run deleted on the server
    bool held = false;    // its delete waits for the user's word: asked of the server each run

    static SyncState of(const QJsonObject &json);
    QJsonObject toJson() const;

    bool onServer() const { return !href.isEmpty(); }
    bool isSeries() const { return object == QLatin1String("series"); }
    bool isKept() const { return object == QLatin1String("kept"); }
};

// The record as the server should see it: a snoozed alarm as the alarm it was, given.
QStringList serverView(UidList list, const QStringList &record, const SyncState &state);
// Whether the record is a snooze's own, never sent.
bool staysLocal(UidList list, const QStringList &record, const SyncState &state);

} // namespace Core::Sync
