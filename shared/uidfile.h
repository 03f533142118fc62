// The UID file beside the data files: who each record is in other calendars (its event's UID and
// RECURRENCE-ID, and the state a sync keeps per event), carried along with every change of it.
#pragma once

#include "recordchange.h"
#include "recordindex.h"
#include "trackedfile.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QSet>

#include <optional>

namespace Core {

// A calendar identity as one text: UID and RECURRENCE-ID, for finding it among others.
inline QString calendarKey(const CalendarIdentity &calendar)
{
    return calendar.uid + u'\n' + calendar.recurrenceId;
}

// The lists whose records the UID file names.
enum class UidList { Afspraken, Herhaald, Verjaardagen };

// The list a data file holds, by the file's name; nothing for any other file (a backup file has
// no UIDs).
std::optional<UidList> uidListOf(const QString &dataFilePath);
RecordLayout layoutOf(UidList list);

// One record's entry.
struct UidEntry
{
    UidList list = UidList::Afspraken;
    // The record's identity: its lines without the reported flag, and its place among the
    // records with those lines (0 = the first). Empty once the record is removed.
    QStringList record;
    int place = 0;
    CalendarIdentity calendar;
    // The record is gone, but the entry carries the sync's state: kept until the sync has told
    // the other calendar and drops it.
    bool removed = false;
    // Every field this program does not know (the sync's href and ETag among them), kept and
    // written back as read.
    QJsonObject syncState;

    bool hasSyncState() const { return !syncState.isEmpty(); }
};

// The entries of a UID file, found by record.
class UidTable
{
public:
    // Reads the lines of a UID file: one JSON object per line. A line that is none, or that
    // names a list this program does not know, is kept as it is and written back.
    static UidTable fromLines(const QStringList &lines);
    QStringList toLines() const;

    // The entries in their order, removed ones included.
    QList<UidEntry> entries() const;
    // The entry of the record with `identity` (lines without the flag) at `place`.
    const UidEntry *find(UidList list, const QStringList &identity, int place) const;
    // The same, by the key of record `record` of `lines` (see recordKey): for a pass over a
    // whole list.
    const UidEntry *find(const QString &key, int place) const;
    static QString recordKey(UidList list, const QStringList &lines, int record);
    // Whether any entry names a record of `list`.
    bool hasEntries(UidList list) const;
    // Whether any entry, removed ones included, has this UID.
    bool hasUid(const QString &uid) const;
    // The calendar keys (see calendarKey) of the records the entries name (a removed one
    // excluded).
    QSet<QString> calendarKeys() const;

    // What the sync keeps of one calendar as a whole (its sync-token and ctag, the zone its
    // records were last written in), by the calendar's key: kept with the entries it covers, so
    // that no copy or restore of one file without the other can put it ahead of them. An empty
    // object when there is none; setting an empty one removes it.
    QJsonObject calendarState(const QString &calendar) const;
    bool hasCalendarState(const QString &calendar) const;
    void setCalendarState(const QString &calendar, const QJsonObject &state);
    void clearCalendarStates();

    // Whether an entry changed since the table was read or written.
    bool isChanged() const { return m_changed; }
    void markWritten() { m_changed = false; }

    // What a change of a record does to its entry; `identity` is always without the flag.
    // add() gives the new entry's index.
    int add(UidList list, const QStringList &identity, int place,
            const CalendarIdentity &calendar);
    // An entry with sync state stays as removed, unless `forget`.
    void remove(UidList list, const QStringList &identity, int place, bool forget = false);
    // The record changed from one identity to another. A record without an entry gets one with
    // `uidIfNone` (unless that is empty), so that it keeps the UID it had.
    void move(UidList list, const QStringList &from, int fromPlace, const QStringList &to,
              int toPlace, const QString &uidIfNone);
    // Entries of `list` whose record is not in `lines` (changed without the lock, as by a text
    // editor), and all but the first of those that name the same record, go; one that carries
    // the sync's state stays as removed.
    void dropStale(UidList list, const QStringList &lines, RecordLayout layout);
    // An update of the sync to the entry of a record (see EntryUpdate); a record without an
    // entry gets one with the update's identity, or else `uidIfNone` (none when both are empty).
    void update(UidList list, const QStringList &identity, int place, const EntryUpdate &update,
                const QString &uidIfNone);

    // The sync's own access to every entry, removed ones included, by index. An index stays
    // valid until the table is read again; erased entries are left out of indexes().
    QList<int> indexes() const;
    const UidEntry &at(int index) const { return m_entries.at(index); }
    // The entry of record `identity` at `place`, or -1; the same by the record's key (see
    // recordKey).
    int indexOf(UidList list, const QStringList &identity, int place) const;
    int indexOf(const QString &key, int place) const;
    void setSyncState(int entry, const QJsonObject &state);
    void setCalendar(int entry, const CalendarIdentity &calendar);
    void eraseAt(int entry) { erase(entry); }
    // An entry that names no record here, holding the sync's state of an event it keeps (a
    // series whose occurrences come and go, an item left on the server); its index.
    int addFree(UidList list, const CalendarIdentity &calendar, const QJsonObject &state);

private:
    static QString key(UidList list, const QStringList &identity);
    void append(const UidEntry &entry, const QString &line = {});
    void index(int entry);
    void unindex(int entry);
    // Moves the places of the entries of `key` from `from` on by `by`.
    void shift(const QString &key, int from, int by);
    void erase(int entry);
    void setRemoved(int entry);

    QList<UidEntry> m_entries;
    QList<bool> m_erased;
    mutable QStringList m_lines; // each entry's line as read or last written; empty once changed
    QHash<QString, QList<int>> m_byRecord; // entries by list and identity
    // How many entries hold each UID: counted when first asked (an export that finds every
    // record's entry never asks).
    mutable std::optional<QHash<QString, int>> m_uids;
    int m_live[3] = {0, 0, 0}; // entries that name a record, per list
    QMap<QString, QJsonObject> m_calendarStates;
    QStringList m_kept;        // lines this program cannot read, as they were
    bool m_changed = false;
};

// The UID file itself, read and written under its own lock. Writers take it after the data
// file's lock, never before, so no two writers can wait on each other.
class UidFile
{
public:
    static const QString FileName;

    explicit UidFile(QString path);
    // The UID file of the data files in `folder`, or beside the data file `dataFilePath`.
    static QString pathIn(const QString &folder);
    static QString pathBeside(const QString &dataFilePath);
    const QString &path() const { return m_file.path(); }

    // The table as the file holds it now, read without the lock (for a reader such as the
    // export); empty when there is no file. Throws PlatformError when it cannot be read.
    static UidTable read(const QString &path);

    // The table as the file holds it, read again only when another program wrote it since; a
    // writer changes it while it holds the file's lock. Throws PlatformError when it cannot be
    // read.
    UidTable &table();
    // Writes the table. Throws PlatformError "Cannot create file ..." when it cannot.
    void save();
    // What is in memory may differ from the file (a write failed): read it again next time.
    void forget() { m_loaded = false; }
    // Whether another program wrote (or removed) the file since it was read or written here.
    bool changedOnDisk();

private:
    TrackedFile m_file;
    UidTable m_table;
    bool m_loaded = false;
    bool m_missing = false;
};

// Each whole record's identity in other calendars, as an export gives it: the one its entry
// holds, or else its stable UID (see stableUid) made from its fields and its place among the
// records with the same fields, passing over every UID an entry holds. A record whose alarm time
// is none is not counted (the export leaves it out). Index i belongs to record i.
QList<CalendarIdentity> calendarIdentities(UidList list, const QStringList &lines,
                                           const UidTable &table);

// A UID that depends only on the record's kind, its fields and `occurrence` (the how-manieth
// record with the same fields), so that exporting the same record again gives the same UID.
QString stableUid(const QString &kind, const QStringList &fields, int occurrence);

// Makes changes on the lines of one list as RecordChange::apply does, and carries the records'
// entries along in `table`: from the old identity to the new, away with a removed record, and
// for an added record that comes with a calendar identity, a new entry.
class UidCarrier
{
public:
    UidCarrier(UidTable &table, UidList list);
    RecordChange::Result apply(const RecordChange &change, QStringList &lines);
    // The same for one of a batch of changes, its record found through `index` (see
    // RecordIndex), which follows the change.
    RecordChange::Result apply(const RecordChange &change, QStringList &lines,
                               RecordIndex *index);
    // Whether a change may concern an entry: a new flag, an edit that keeps the record's
    // identity, or a record added without a calendar identity never does.
    static bool concernsUids(const RecordChange &change, RecordLayout layout);

private:
    int countOf(const QStringList &lines, const QStringList &identity);

    UidTable &m_table;
    UidList m_list;
    RecordLayout m_layout;
    // Records by identity, counted once for a run of additions (an import adds thousands).
    QHash<QString, int> m_counts;
    bool m_counted = false;
};

} // namespace Core
