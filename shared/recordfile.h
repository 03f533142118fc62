// A data file held as its lines, changed only through RecordChanges and written under its lock,
// with what another program wrote meanwhile kept.
#pragma once

#include "recordchange.h"
#include "trackedfile.h"
#include "uidfile.h"

#include <functional>
#include <memory>

namespace Core {

// What became of the changes handed to RecordFile::apply.
struct WriteResult
{
    bool merged = false; // another program had changed the file: the changes were made on
                         // its contents, which the lines now hold
    int gone = 0;        // changes whose record was not there (any more): left out
    bool written = false;
};

// What the user is told when a change was not made because its record is gone from the file.
QString goneMessage(const QString &path);

class RecordFile
{
public:
    using Arrange = std::function<void(QStringList &)>;

    explicit RecordFile(RecordLayout layout);

    const QString &path() const { return m_file.path(); }
    // Another file: its lines are forgotten until it is loaded. A data file ("Planwacht.dat" and
    // its two companions) gets the UID file beside it; any other file (a backup) has none.
    void setPath(const QString &path);
    // The UID file, for lists of one folder to share (set after the path).
    const std::shared_ptr<UidFile> &uidFile() const { return m_uids; }
    void setUidFile(std::shared_ptr<UidFile> uids);
    RecordLayout layout() const { return m_layout; }
    const QStringList &lines() const { return m_lines; }
    // The leading lines a damaged file that lacks them gets in memory when it is read; without
    // them such a file is held as it is.
    void setHeaderDefaults(const QStringList &header) { m_headerDefaults = header; }
    // Whether the file as last read lacked some of its leading lines.
    bool headerWasShort() const { return m_headerWasShort; }

    // Reads the file whole. Throws PlatformError when it cannot be read; the lines stay as
    // they were then.
    void load();
    // Writes `lines` as the file when there is none yet.
    void createIfMissing(const QStringList &lines);
    // Whether another program changed (or removed) the file since it was read or written here.
    bool changedOnDisk() { return m_file.changedOnDisk(); }
    // Reads the file again; changes that could not be written yet are made again on top.
    void reload();
    // Puts the lines in order in memory only; the next write puts the file in that order.
    void arrange(const Arrange &order) { order(m_lines); }

    // Makes the changes, puts the result in order with `arrange` and writes it, all under the
    // file's lock. When another program changed the file since it was read or written here, the
    // changes (and any that could not be written before) are made on its contents instead. A
    // change whose record is gone is left out and counted. With no changes the lines are put in
    // order and written as they are. Throws PlatformError when the file cannot be written (or
    // its lock cannot be had): the lines keep the changes, and the next write makes them again.
    // In the same locked step the UID file follows the changes (after the data file's lock, and
    // only when a change concerns a record's UID: a flag or a plain new record leaves it
    // alone). Throws PlatformError too when the UID file cannot be written after the data file
    // was: the changes stand, and the UIDs of the records they changed are lost.
    WriteResult apply(const QList<RecordChange> &changes, const Arrange &arrange = {});

    // Changes entries of the UID file, for the sync that keeps its state there, with the lines
    // as the file holds them: under the file's lock, then the UID file's. `change` gets the
    // table and the lines (read again first when another program wrote the file); the UID file
    // is written when an entry changed. True when the lines were read again. Throws
    // PlatformError when a file cannot be read or written; the UID file is then as it was.
    using EntryChange = std::function<void(UidTable &table, const QStringList &lines)>;
    bool updateEntries(const EntryChange &change);

    // From how many changes on a batch finds its records through an index.
    static constexpr int IndexedBatch = 8;

private:
    void completeHeader(QStringList &lines);
    // Reads the file again and makes the changes not yet written on it, carrying their UIDs in
    // `uids` when given.
    void reload(UidCarrier *uids);
    // Makes the changes on the lines; returns how many were made, counting the others as gone.
    int makeChanges(const QList<RecordChange> &changes, const Arrange &arrange, WriteResult &result,
                    UidCarrier *uids);
    bool concernsUids(const QList<RecordChange> &changes) const;

    RecordLayout m_layout;
    TrackedFile m_file;
    QStringList m_lines;
    QStringList m_headerDefaults;
    bool m_headerWasShort = false;
    // Changes made in memory that are not yet in the file (its last write failed).
    QList<RecordChange> m_unwritten;
    std::optional<UidList> m_uidList;
    std::shared_ptr<UidFile> m_uids;
    // The lines were read from disk since the UID file's entries were last checked against
    // them: a change made without the lock (a text editor) may have left an entry stale.
    bool m_staleCheckDue = true;
};

} // namespace Core
