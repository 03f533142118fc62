// What one run of the sync holds while it works, shared by its rooms (the listing, the plan, the
// sending): the book and its snapshot, what the server listed and gave, the changes planned, and
// the result. Only the engine's own files include this.
#pragma once

#include "appointmentbook.h"
#include "calendarserver.h"
#include "syncengine.h"
#include "syncevents.h"
#include "syncentries.h"
#include "syncresult.h"
#include "syncsnapshot.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace Core::Sync {

// An object the server gave in this run.
struct Fetched
{
    QString etag;
    QByteArray data;
    Ical::MappedObject mapped;
};

// What the server listed: what changed (href -> ETag) and what went, and the state to keep.
struct Listing
{
    QHash<QString, QString> changed;
    QSet<QString> gone;
    QSet<QString> unlisted; // written by this side after the token, yet not listed: fetched
    QString newToken;
    QString newCtag;
    // Listed whole from no token: the token was unknown, or the server no longer knew it (a
    // calendar made again, a server restored from a backup).
    bool fromNothing = false;
    int members = -1; // how many objects a whole listing named; -1 when not listed whole
};

struct SyncRun
{
    SyncRun(const QString &folder, const Settings::SyncSettings &settings, CalendarServer &server,
            const SyncEngine::Options &options);

    const QString folder;
    const Settings::SyncSettings settings;
    CalendarServer &server;
    const SyncEngine::Options options;
    const QDate today;
    DavCalendar calendar;
    SyncResult result;
    AppointmentBook book;

    bool first = false;
    bool ignoreState = false; // a preview of a first sync: what the entries knew is forgotten
    QString knownToken;       // the token and ctag the last complete run kept
    QString knownCtag;
    QString keptToken;        // the token this run kept: what it makes on the server comes after

    Snapshot snapshot;
    Listing listing;
    bool tokenSafe = true; // every change the new token covers is in the files
    bool listAllNextTime = false;
    QHash<QString, Fetched> fetched;
    QSet<QString> rolling; // series whose window moved: taken in again from what is kept

    // The plan: changes of the records per list, and of entries that name none.
    QList<RecordChange> changes[3];
    QList<EntryOp> ops;
    // The server took a write of this run (what the next run lists from its token).
    bool wroteThere = false;
    // Why a write stopped the sync: the failure's kind, which the window needs (a wrong
    // password is asked for again).
    Status stoppedBy = Status::Ok;

    bool fail(const Outcome &outcome);
    bool fail(const QString &message);
    // Whether a failure of a write stops the whole run, or only that event's change.
    bool stopsTheSync(Status status);

    Fetched fetchedOf(const DavEvent &event) const;
    // The snapshot taken again from the files as they are now.
    void refresh();
    // The UID file's entries checked against the files, and written: an entry whose record is
    // gone from its file is a record deleted here.
    void dropStaleEntries();
    // The planned changes made: the records through the book, then the entries.
    void applyPlan();
    void applyOps();
    // Changes entries through the book, noting a write of another program found meanwhile.
    void updateEntries(AppointmentBook::List list, const RecordFile::EntryChange &change);
    // The files as the run leaves them, and whether another program wrote them meanwhile.
    void noteFilesLeft();
};

// ---- what the rooms share of a record ----

// How the summary names a record.
QString nameOf(UidList list, const QStringList &record);
// A record with its alarm given or not (an appointment; the other kinds have no flag).
QStringList withFlag(const QStringList &record, bool flag);
// The day of a RECURRENCE-ID text (its first eight characters).
QDate ridDay(const QString &recurrenceId);
// A UID of this desktop's own, for an event made here.
CalendarIdentity freshIdentity();
// The name of a new object on the server: its UID in letters, digits and "-._" only.
QString objectName(const QString &uid);
// Whether an appointment is dated `today` or later (the other kinds always are): what the guard
// counts.
bool datedAhead(UidList list, const QStringList &record, QDate today);

} // namespace Core::Sync
