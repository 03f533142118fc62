// A data file as this program last read or wrote it, and changes that can be made again on
// what another program wrote since.
#pragma once

#include "records.h"

#include <QDateTime>
#include <QStringList>
#include <functional>

namespace Core {

// Planwacht and PlanwachtBackup share "Planwacht.dat" without a lock. Each remembers what it last
// read or wrote of a file, so that before a write it can see whether the other program (or a
// text editor) changed the file in between, instead of silently writing over that change.
class TrackedFile
{
public:
    explicit TrackedFile(QString path = {});

    const QString &path() const { return m_path; }
    // Another file: what was known of the previous one is forgotten.
    void setPath(const QString &path);

    // Loads and saves as LineFile does (the same errors), and remembers the result.
    QStringList load();
    void save(const QStringList &lines);

    // Whether the file on disk is no longer what this program last read or wrote: changed,
    // replaced, removed or created by someone else. False while nothing is known of it.
    bool changedOnDisk();

private:
    // What the file system says of the file, to the finest detail it keeps: its size, times
    // and which file it is (every save puts a new file under the name).
    struct Stamp
    {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        quint64 identity = 0;
        bool operator==(const Stamp &other) const;
    };
    Stamp stampNow() const;
    void remember(const QByteArray &bytes);

    QString m_path;
    bool m_known = false;
    Stamp m_stamp;
    // The contents as last read or written. Kept whole rather than as a hash: it costs a save
    // nothing (the bytes were just encoded), and comparing them is exact.
    QByteArray m_contents;
};

// One change a program made to a line list, described by the records' own lines, so that it can
// be made again on fresher contents of the file.
struct RecordChange
{
    enum Kind {
        Add,      // `after` appended after the last complete record
        Replace,  // the first record whose lines are `before` becomes `after`
        Remove,   // the first record whose lines are `before` goes
        SetHeader // the leading lines become `after`
    };
    Kind kind;
    QStringList before;
    QStringList after;

    static RecordChange add(const QStringList &record) { return {Add, {}, record}; }
    static RecordChange replace(const QStringList &before, const QStringList &after)
    {
        return {Replace, before, after};
    }
    static RecordChange remove(const QStringList &record) { return {Remove, record, {}}; }
    static RecordChange setHeader(const QStringList &header) { return {SetHeader, {}, header}; }
};

// Makes the change on `lines`; false (and `lines` unchanged) when the record it names is not
// there any more, or when the change does not name whole records.
bool replay(QStringList &lines, RecordLayout layout, const RecordChange &change);

enum class WriteOutcome {
    Written, // the file was as last seen: `lines` written as they are
    Merged,  // another program had changed it: the changes were made again on its contents,
             // which were written and are now in `lines`
    Gone     // another program had changed it and a record the changes name is gone: nothing
             // written, `lines` now hold the file's contents
};

// What the user is told when a change was not written because what it names is gone.
QString meldingVerdwenen(const QString &path);

// Writes `lines`, which already hold `changes`, unless the file changed on disk since it was
// last read or written: then the changes are made again on what is there now, `arrange` (a sort,
// say) is applied to the result, and that is written. A file removed meanwhile is written anew
// from `lines`, which hold all of it. Throws PlatformError when the file cannot be written.
WriteOutcome writeChanges(TrackedFile &file, QStringList &lines, RecordLayout layout,
                          const QList<RecordChange> &changes,
                          const std::function<void(QStringList &)> &arrange = {});

} // namespace Core
