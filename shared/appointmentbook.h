// Planwacht's appointment book: the three data lists, their files and the alarm check's
// bookkeeping, and the only place where a record is changed.
#pragma once

#include "alarmcheck.h"
#include "recordfile.h"
#include "startup.h"

#include <QFileSystemWatcher>
#include <QObject>

namespace Core {

class AppointmentBook : public QObject
{
    Q_OBJECT
public:
    enum List { Afspraken, Herhaald, Verjaardagen };
    Q_ENUM(List)

    explicit AppointmentBook(QObject *parent = nullptr);

    // The files lie in this folder from now on; following them for outside changes starts.
    void setFolder(const QString &folder);
    QString path(List list) const { return m_files[list].path(); }
    RecordLayout layout(List list) const { return m_files[list].layout(); }
    const QStringList &lines(List list) const { return m_files[list].lines(); }
    const QStringList &afspraken() const { return lines(Afspraken); }
    const QStringList &herhaald() const { return lines(Herhaald); }
    const QStringList &verjaardagen() const { return lines(Verjaardagen); }
    // The UID file beside the three files, as it is on disk now: read again (without its lock)
    // only when another program wrote it since. Throws PlatformError when it cannot be read.
    const UidTable &uids() const;

    // The folder made ready as a first start leaves it, and read: a missing file is created (the
    // appointments file with `position` in its two position lines, the others empty), then the
    // three files are read; a damaged appointments file without its position lines gets
    // `position` in memory. A step that fails leaves its list empty and the others go on: the
    // texts of the failures are given back, in order.
    QStringList openFolder(const QString &folder, WindowPosition position);

    // The window position an appointments file gets in memory when it lacks its two leading
    // lines (a damaged file): every record line keeps its place behind them.
    void setWindowPosition(int top, int left);

    // The window position stored in the appointments file as last read; nothing when the file
    // lacked a position line or a line is no whole number.
    std::optional<WindowPosition> windowPosition() const;

    // Writes the window's place into the two position lines; the records keep their order.
    WriteResult saveWindowPosition(WindowPosition position);

    // Writes `lines` as the file when there is none yet.
    void createIfMissing(List list, const QStringList &lines);
    // Reads a file whole; PlatformError when it cannot be read. The appointments and the
    // birthdays are put in their order in memory, as after every reload; the file is left as it
    // is until the next change.
    void load(List list);

    // The one way to change a record: the change is made, the appointments and the birthdays are
    // put in their order (unless `arrange` is off), and the file is written, under its lock. When
    // another program changed the file meanwhile the change is made on what it wrote; a change
    // whose record is gone from it is left out (WriteResult::gone). Throws PlatformError when the
    // file cannot be written: the list keeps the change, and the next write of that file makes it
    // again.
    WriteResult apply(List list, const RecordChange &change, bool arrange = true);
    // Several changes at once, written once.
    WriteResult apply(List list, const QList<RecordChange> &changes, bool arrange = true);
    // Puts a list in its order and writes it as it is.
    WriteResult arrangeAndSave(List list);
    // Changes entries of the UID file under the locks of `list`'s file and the UID file (see
    // RecordFile::updateEntries); a list read again meanwhile is put in order. True when another
    // program had written the list's file meanwhile.
    bool updateEntries(List list, const RecordFile::EntryChange &change);
    // Whether another program wrote the UID file since this book last read or wrote it.
    bool uidsChangedOnDisk();

    // The files another program changed (or removed) since they were read or written here.
    QList<List> changedOnDisk();
    // Reads a file again, in order as load() does; changes that could not be written yet are
    // kept on top.
    void reload(List list);
    // Reads again each file another program changed and that can be read now; one that is gone
    // or cannot be read keeps its list as it is (the next save writes it whole again). True when
    // a list changed.
    bool reloadOutsideChanges();

    // The alarm check at the minute `now`, with this run's bookkeeping: holidays and birthdays
    // at the first check of each day; a recurring appointment whose minute came since the
    // latest minute looked at before (also by an earlier run of Planwacht, as the settings file
    // keeps it), once, at most CatchUpMinutes late; never again for a minute checked again or
    // come twice (summer time ending, a clock set back). Changes no list.
    AlarmCheck check(const Now &now);
    // Adds the check's entries to the hand-off file and only then marks its appointments
    // reported, each that is still in the file: a merge with another program's write keeps every
    // mark it can. Throws PlatformError when the hand-off file cannot be written: nothing is
    // marked, and the day's holidays and birthdays and the check's recurring appointments come
    // again at the next check.
    void handOff(const AlarmCheck &check, const QString &handOffPath);

Q_SIGNALS:
    // The lines of `list` changed: a change, a merge, a mark or a reload.
    void changed(Core::AppointmentBook::List list);
    // Something in the folder or in one of the files changed on disk; changedOnDisk() tells
    // whether it was another program's doing.
    void possiblyChangedOnDisk();

private:
    WriteResult write(List list, const QList<RecordChange> &changes, bool arrange);
    void arrangeInMemory(List list);
    void followFiles();

    void keepCovered();

    RecordFile m_files[3];
    QFileSystemWatcher m_watcher;
    QString m_folder;
    QString m_checkedDay; // the day of the last check
    // The latest minute the checks looked at, from the settings file at the run's first check;
    // what it was before the last check (for a hand-off that fails), and what the file holds.
    bool m_coveredRead = false;
    WallMinute m_covered;
    WallMinute m_beforeCheck;
    WallMinute m_lastChecked;
    WallMinute m_kept;
    bool m_herhaaldChanged = false; // since the minute was kept
};

} // namespace Core
