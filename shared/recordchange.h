// The one way to change a record of a data file: a change names its record by identity, and one
// apply() serves both the edit in memory and the same edit made again on another program's file.
#pragma once

#include "records.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace Core {

class RecordIndex;

// A record as a program last saw it. Its identity is its lines without the reported flag (date,
// times and description of an appointment; every line of the other kinds): a flag another
// program set meanwhile never makes the record a different one. Where several records share an
// identity, `occurrence` says which one (0 = the first); they differ at most in their flags.
struct RecordRef
{
    QStringList lines;
    int occurrence = 0;

    bool operator==(const RecordRef &other) const
    {
        return occurrence == other.occurrence && lines == other.lines;
    }
};

// Who a record is in other calendars: the UID of its event there and, for one occurrence of a
// series, that occurrence's RECURRENCE-ID (empty for a record of its own). Empty for a record
// nobody gave one.
struct CalendarIdentity
{
    QString uid;
    QString recurrenceId;

    bool isEmpty() const { return uid.isEmpty(); }
    bool operator==(const CalendarIdentity &other) const
    {
        return uid == other.uid && recurrenceId == other.recurrenceId;
    }
};

// Whether two records (whole, or the partial last record of a damaged file) are the same one.
bool sameIdentity(const QStringList &a, const QStringList &b, RecordLayout layout);

// The reference to record `record` of `lines` (a partial last record included).
RecordRef recordRef(const QStringList &lines, RecordLayout layout, int record);

// References to the given whole records (in ascending order), found in one pass: a first check
// after a long absence may find thousands of appointments due.
QList<RecordRef> recordRefs(const QStringList &lines, RecordLayout layout,
                            const QList<int> &records);

// The record `ref` names in `lines`, or -1 when it is not there. With fewer records of its
// identity than the reference counts, the last of them is taken.
int findRecord(const QStringList &lines, RecordLayout layout, const RecordRef &ref);

// What a change does to its record's entry in the UID file besides carrying it along. The sync
// sets an entry's state in the same locked step as the record it changes, so that the record and
// what the sync knows of it never part, whatever ends the program.
struct EntryUpdate
{
    enum Mode {
        None,          // the entry is only carried along
        Set,           // the entry gets `syncState` (and `calendar`, when given); a record without
                       // one gets one
        MergeIfSynced, // the fields of `syncState` are added to the entry's state, when it has
                       // one (a record no sync knows keeps its entry as it is)
        Forget         // a removed record's entry goes, whatever state it carries
    };
    Mode mode = None;
    CalendarIdentity calendar;
    QJsonObject syncState;
};

class RecordChange
{
public:
    enum Kind {
        Add,      // a whole record after the last whole one
        Replace,  // the named record's lines, its flag included, become `lines`
        Edit,     // as Replace, but a flag changed since the record was seen stays as it
                  // stands
        Remove,   // the named record goes
        SetFlag,  // the named record's flag becomes `lines`' only line
        SetHeader // the leading lines become `lines`
    };
    enum class Result {
        Applied,
        Gone,   // the named record is not there (any more): nothing changed
        Refused // the change would not leave whole records (a malformed change): nothing changed
    };

    static RecordChange add(const QStringList &record);
    // A record that comes with its identity in another calendar (an import): the UID file keeps
    // it for the record from now on.
    static RecordChange add(const QStringList &record, const CalendarIdentity &calendar);
    static RecordChange replace(const RecordRef &record, const QStringList &lines);
    // An edit that does not set the reported flag: a flag another program set meanwhile stays.
    static RecordChange edit(const RecordRef &record, const QStringList &lines);
    static RecordChange remove(const RecordRef &record);
    static RecordChange setFlag(const RecordRef &record, const QString &flag);
    static RecordChange setHeader(const QStringList &header);

    // The same change, and what it does to the record's entry (see EntryUpdate). A header change
    // has no entry.
    RecordChange withEntry(const EntryUpdate &update) const;

    // Makes the change on `lines`. The rule for a damaged file is the same everywhere: a file
    // shorter than its header lines gets them as empty lines first; a partial last record keeps
    // its lines exactly and stays last (a new record goes before it); it can be named, replaced
    // by a whole record and removed like any other.
    Result apply(QStringList &lines, RecordLayout layout) const;
    // The same, finding the record through `index` (for a batch of changes; see RecordIndex),
    // which follows the change.
    Result apply(QStringList &lines, RecordLayout layout, RecordIndex *index) const;

    Kind kind() const { return m_kind; }
    const RecordRef &record() const { return m_record; }
    const QStringList &lines() const { return m_lines; }
    const CalendarIdentity &calendarIdentity() const { return m_calendar; }
    const EntryUpdate &entryUpdate() const { return m_entry; }

private:
    RecordChange(Kind kind, RecordRef record, QStringList lines);

    Kind m_kind;
    RecordRef m_record;
    QStringList m_lines;
    CalendarIdentity m_calendar; // of an added record
    EntryUpdate m_entry;
};

} // namespace Core
