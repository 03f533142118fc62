// What one sync did, or would do, or why it could not: the counts both ways, what it kept twice
// or brought back, what it left on the server, and the texts that tell the user.
#pragma once

#include "davoutcome.h"
#include "filestamp.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>

namespace Core::Sync {

struct SyncResult
{
    enum class Kind {
        Done,          // the sync ran to its end
        Preview,       // a first sync counted what it would do, and did nothing
        Failed,        // it stopped; `message` says why, and the next sync completes it
        Busy,          // another sync of this folder was running
        NotConfigured, // no calendar is chosen, or the sync is off
        NoPassword,    // no password is kept for the account
    };
    Kind kind = Kind::Done;
    Status failure = Status::Ok; // the kind of a server's failure
    QString message;             // why it failed, in Dutch
    QDateTime at;                // when it ended
    QString calendar;            // the calendar's name
    bool firstSync = false;

    // What came here from the server, and what went there from here.
    int addedHere = 0;
    int changedHere = 0;
    int removedHere = 0;
    int addedThere = 0;
    int changedThere = 0;
    int removedThere = 0;
    int linked = 0;       // records and events found to be the same appointment
    int acknowledged = 0; // alarms given, told or heard of: no edit of an appointment
    // Both sides changed one appointment: both versions stay, as two records and two events.
    QStringList conflicts;
    // Deleted on one side and changed on the other: the change won and the record came back.
    QStringList restored;
    // Objects left on the server as they are (first seen in this sync), by reason; some names.
    std::map<QString, int> leftAlone;
    QStringList leftAloneNames;
    // What could not be done this time and why; the next sync tries again.
    QStringList skipped;
    int requests = 0;
    // Another program (or this one's window) wrote a data file or the UID file while the run
    // worked with them: what it wrote may call for another run. And the files as the run left
    // them (the three data files and the UID file), for telling a later write from the run's own.
    bool othersWrote = false;
    QList<FileStamp::Stamp> filesLeft;

    // Deletes the guard held back: a calendar on the server that went empty or new, or a run that
    // would delete most of one side's appointments at once. Nothing of them was deleted; the
    // user chooses (see SyncEngine::Options), and until then every other change goes on.
    struct Held
    {
        enum class Side {
            None,
            Here, // deletes here: the server lost them (an empty, new or restored calendar)
            There // deletes on the server: this folder's files lost them
        };
        Side side = Side::None;
        int count = 0;       // the deletes held back (and roll-backs of a restored server)
        int total = 0;       // the appointments of the calendar with a server state
        bool fromNothing = false; // the calendar lists nothing at all, or is new
        QStringList names;   // some of them, as the summary names a record
    };
    Held held;
    // NoPassword: why no keyring could be asked (or why it refused), as its store says it in
    // Dutch; empty when it could be asked and holds none.
    QString keyring;

    bool succeeded() const { return kind == Kind::Done || kind == Kind::Preview; }
    int nieuw() const { return addedHere + addedThere; }
    int gewijzigd() const { return changedHere + changedThere; }
    int verwijderd() const { return removedHere + removedThere; }
};

// "2 nieuw, 1 gewijzigd, 0 verwijderd".
QString countsText(const SyncResult &result);
// The line the tray tip and the dialog show: "Gesynchroniseerd om 14:05: 2 nieuw, 1 gewijzigd,
// 0 verwijderd", or "Synchronisatie mislukt om 14:05: " and why.
QString statusLine(const SyncResult &result);
// Deletes the guard holds back, as the status says they wait: "7 verwijderingen wachten op je
// keuze".
QString waitingText(int held);
// The whole summary: the status line, what came and went both ways, what was kept twice or came
// back, what was left on the server, and what waits for the next sync.
QString summaryText(const SyncResult &result);
// What the guard held back and why, as the question that asks the user: "De agenda 'Werk' op de
// server is leeg of nieuw; 7 afspraken hier staan er niet in."; empty when nothing is held.
QString heldText(const SyncResult &result);
// The choices of that question, in order: send again or bring back (the side that still has
// them wins), delete on the other side too, and nothing now.
QStringList heldChoices(const SyncResult &result);

// What a first sync will do, asked before it does it: "voegt 1.234 afspraken toe, stuurt 56
// naar de server".
QString previewText(const SyncResult &result);

} // namespace Core::Sync
