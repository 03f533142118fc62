// The sync's one decision: for one event, given what both sides had at the last sync, what it is
// here and what it is on the server, what becomes of it. A pure function; docs/sync.md holds
// its table row by row.
#pragma once

#include "uidfile.h"

#include <QStringList>

#include <optional>

namespace Core::Sync {

// One event as the sync sees it on both sides, by its key (calendar, UID, RECURRENCE-ID).
struct Sides
{
    UidList list = UidList::Afspraken;

    // The common ground: what both sides had at the last sync.
    enum class Base {
        None, // no sync knows the event: new on one side or both
        Sent, // sent to the server by an earlier sync that did not hear whether it arrived;
              // `baseLines` is what it sent (empty when an older version kept no copy)
        Known // `base` holds the record as both sides had it
    };
    Base base = Base::None;
    QStringList baseLines;

    // Here: the record as the server should see it (a snoozed alarm as the alarm it was,
    // given); nothing when the record left this side (deleted through the book, or gone from
    // the file by another road: a text editor, a copy restored).
    std::optional<QStringList> here;
    // The record is a snooze's own, or the calendar cannot hold it: it is never sent.
    bool staysHere = false;
    // Deleted here, and a run deleted its event on the server already: waiting to hear it gone.
    bool deletedThere = false;

    enum class There {
        Unasked,      // not fetched: the server's ETag is the one last seen
        Present,      // `thereLines` as the server's object gives it now
        Gone,         // the object is gone, or no longer gives this occurrence
        OutsideWindow // the object does not give it because the sync's window no longer
                      // reaches it (a past occurrence, an appointment long past)
    };
    There there = There::Unasked;
    QStringList thereLines;
    UidList thereList = UidList::Afspraken; // a series may turn a recurring record into others

    // For an event new on both sides: paired by its UID (the same event, as after a file
    // exchange) rather than by its date, time and description.
    bool pairedByUid = false;
};

enum class Decision {
    Unchanged,        // nothing to do
    TakeTheirs,       // the server's change is made here
    SendOurs,         // this side's change goes to the server
    AcknowledgeThere, // only the alarm was given here: the server hears it acknowledged
    Acknowledged,     // only the alarm was given elsewhere: this desktop does not ring again
    SameChange,       // both sides made the same change: only the common ground moves
    KeepBoth,         // both changed it: both versions stay, this one as an event of its own
    DeleteHere,       // gone from the server, unchanged here: it goes here too
    DeleteThere,      // deleted here, unchanged there: it goes there too
    RestoreHere,      // deleted here, changed there: the change wins and comes back here
    RestoreThere,     // changed here, gone there: the change wins and goes back as new
    Forget,           // gone on both sides: what the sync kept of it goes
    AddHere,          // new on the server
    AddThere,         // new here (or sent before without an answer: sent again)
    Link,             // one appointment on both sides that no sync knew yet: linked; a
                      // difference (the alarm time) is this side's and goes next
    OutsideWindow,    // the server's object no longer shows it: left as it is on both sides
    StaysHere,        // never sent (a snooze's own record, or one the calendar cannot hold)
    Held              // a delete the guard holds back until the user chooses
};

// The decision for one event. Every record, whatever road it took (the book, the backup tool,
// Belmelder, a text editor, an older copy of a file), comes through here.
Decision decide(const Sides &sides);

// Whether a decision deletes here, or there (what the guard counts).
bool deletesHere(Decision decision);
bool deletesThere(Decision decision);

// The decision's name as docs/sync.md writes it ("TakeTheirs").
const char *decisionName(Decision decision);

// Whether two records are the same appointment in what the calendar holds (the flag aside), and
// whether a record's alarm is given (an appointment's flag).
bool sameFields(UidList list, const QStringList &a, UidList otherList, const QStringList &b);
bool alarmGiven(UidList list, const QStringList &record);

} // namespace Core::Sync
