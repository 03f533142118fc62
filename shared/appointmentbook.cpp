// Planwacht's appointment book: the three data lists, their files and the alarm check's
// bookkeeping, and the only place where a record is changed.
#include "appointmentbook.h"

#include "errors.h"
#include "handoff.h"
#include "programfolder.h"
#include "settings.h"
#include "sorting.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <functional>

namespace Core {

namespace {

// The recurring appointments keep the order in which they were entered.
RecordFile::Arrange orderOf(AppointmentBook::List list)
{
    switch (list) {
    case AppointmentBook::Afspraken:
        return [](QStringList &lines) { SorteerOpTijd(lines); };
    case AppointmentBook::Verjaardagen:
        return [](QStringList &lines) { SorteerVerjOpTijd(lines); };
    case AppointmentBook::Herhaald:
        break;
    }
    return {};
}

} // namespace

AppointmentBook::AppointmentBook(QObject *parent)
    : QObject(parent)
    , m_files{RecordFile(Layouts::Afspraken), RecordFile(Layouts::Herhaald),
              RecordFile(Layouts::Verjaardagen)}
{
    // Another program saves by writing a new file under the name, which only the folder shows;
    // a text editor may write the file itself.
    for (auto signal : {&QFileSystemWatcher::directoryChanged, &QFileSystemWatcher::fileChanged}) {
        connect(&m_watcher, signal, this, [this] {
            followFiles();
            Q_EMIT possiblyChangedOnDisk();
        });
    }
    // A recurring appointment added or changed may fall in minutes the kept one does not cover.
    connect(this, &AppointmentBook::changed, this, [this](List list) {
        if (list == Herhaald && m_coveredRead) {
            m_herhaaldChanged = true;
            keepCovered();
        }
    });
}

void AppointmentBook::setFolder(const QString &folder)
{
    m_folder = folder;
    m_coveredRead = false;
    m_files[Afspraken].setPath(ProgramFolder::pathIn(folder, DataFiles::Afspraken));
    m_files[Herhaald].setPath(ProgramFolder::pathIn(folder, DataFiles::Herhaald));
    m_files[Verjaardagen].setPath(ProgramFolder::pathIn(folder, DataFiles::Verjaardagen));
    // One UID file for the three lists, read again only when another program wrote it.
    const auto uids = std::make_shared<UidFile>(UidFile::pathIn(folder));
    for (RecordFile &file : m_files)
        file.setUidFile(uids);
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_watcher.addPath(folder);
    followFiles();
}

QStringList AppointmentBook::openFolder(const QString &folder, WindowPosition position)
{
    setFolder(folder);
    QStringList failures;
    auto attempt = [&failures](const std::function<void()> &step) {
        try {
            step();
        } catch (const PlatformError &error) {
            failures.append(error.text());
        }
    };
    attempt([&] { createIfMissing(Afspraken, positionLines(position)); });
    attempt([&] { createIfMissing(Verjaardagen, {}); });
    attempt([&] { createIfMissing(Herhaald, {}); });
    setWindowPosition(position.top, position.left);
    for (List list : {Afspraken, Verjaardagen, Herhaald})
        attempt([&] { load(list); });
    return failures;
}

const UidTable &AppointmentBook::uids() const
{
    static const UidTable none;
    const auto &file = m_files[Afspraken].uidFile();
    return file ? file->table() : none;
}

void AppointmentBook::followFiles()
{
    for (const RecordFile &file : m_files) {
        if (QFileInfo::exists(file.path()) && !m_watcher.files().contains(file.path()))
            m_watcher.addPath(file.path());
    }
}

void AppointmentBook::setWindowPosition(int top, int left)
{
    m_files[Afspraken].setHeaderDefaults({QString::number(top), QString::number(left)});
}

std::optional<WindowPosition> AppointmentBook::windowPosition() const
{
    if (m_files[Afspraken].headerWasShort())
        return std::nullopt;
    return readWindowPosition(afspraken());
}

WriteResult AppointmentBook::saveWindowPosition(WindowPosition position)
{
    return write(Afspraken, {RecordChange::setHeader(positionLines(position))}, false);
}

void AppointmentBook::createIfMissing(List list, const QStringList &lines)
{
    m_files[list].createIfMissing(lines);
    followFiles();
}

void AppointmentBook::load(List list)
{
    m_files[list].load();
    arrangeInMemory(list);
    Q_EMIT changed(list);
}

void AppointmentBook::reload(List list)
{
    m_files[list].reload();
    arrangeInMemory(list);
    Q_EMIT changed(list);
}

// Another program may write a file in any order (the backup tool adds restored records at its
// end); the list here keeps its order all the same. The file follows with the next change, so
// a reload writes nothing.
void AppointmentBook::arrangeInMemory(List list)
{
    if (const RecordFile::Arrange order = orderOf(list))
        m_files[list].arrange(order);
}

WriteResult AppointmentBook::apply(List list, const RecordChange &change, bool arrange)
{
    return write(list, {change}, arrange);
}

WriteResult AppointmentBook::apply(List list, const QList<RecordChange> &changes, bool arrange)
{
    return write(list, changes, arrange);
}

WriteResult AppointmentBook::arrangeAndSave(List list)
{
    return write(list, {}, true);
}

bool AppointmentBook::updateEntries(List list, const RecordFile::EntryChange &change)
{
    if (!m_files[list].updateEntries(change))
        return false;
    arrangeInMemory(list);
    Q_EMIT changed(list);
    return true;
}

bool AppointmentBook::uidsChangedOnDisk()
{
    const auto &file = m_files[Afspraken].uidFile();
    return file && file->changedOnDisk();
}

WriteResult AppointmentBook::write(List list, const QList<RecordChange> &changes, bool arrange)
{
    // The lists on the screen follow what is in memory, also when the write fails.
    const auto announce = qScopeGuard([this, list] { Q_EMIT changed(list); });
    const WriteResult result = m_files[list].apply(changes, arrange ? orderOf(list) : nullptr);
    // A change that keeps the order (a mark) may have been made on another program's file.
    if (result.merged && !arrange)
        arrangeInMemory(list);
    followFiles();
    return result;
}

QList<AppointmentBook::List> AppointmentBook::changedOnDisk()
{
    QList<List> lists;
    for (List list : {Afspraken, Herhaald, Verjaardagen}) {
        if (m_files[list].changedOnDisk())
            lists.append(list);
    }
    return lists;
}

bool AppointmentBook::reloadOutsideChanges()
{
    bool reloaded = false;
    for (List list : changedOnDisk()) {
        if (!QFileInfo(path(list)).isReadable())
            continue;
        try {
            reload(list);
            reloaded = true;
        } catch (const PlatformError &) {
            // Unreadable after all: kept as it is, like a file that is gone.
        }
    }
    return reloaded;
}

AlarmCheck AppointmentBook::check(const Now &now)
{
    const bool newDay = now.datum != m_checkedDay;
    if (newDay)
        m_checkedDay = now.datum;
    if (!m_coveredRead) {
        m_coveredRead = true;
        m_covered = m_kept = m_folder.isEmpty() ? WallMinute() : Settings::lastCheck(m_folder);
    }
    AlarmCheck due =
        ControleerAfspraken(afspraken(), herhaald(), verjaardagen(), now, newDay, m_covered);
    m_lastChecked = WallMinute::of(now);
    m_beforeCheck = m_covered;
    m_covered = coveredAfter(m_covered, m_lastChecked);
    // A recurring alarm is kept as given only once the hand-off file holds it.
    if (due.herhaald.isEmpty())
        keepCovered();
    return due;
}

// The minute is written only when a later start would otherwise give a recurring alarm twice or
// pass one over, not at every check: while no recurring alarm falls between the kept minute and
// the one looked at last, a start goes on from the kept one just as well.
void AppointmentBook::keepCovered()
{
    if (m_folder.isEmpty() || !m_covered.isValid() || m_covered == m_kept)
        return;
    bool needed = m_herhaaldChanged;
    if (!m_kept.isValid())
        needed = needed || layout(Herhaald).completeRecordCount(herhaald().size()) > 0;
    else
        needed = needed || m_kept > m_covered ||
                 !herhaaldDue(herhaald(), m_kept, Now::at(m_covered)).isEmpty();
    // A settings file that cannot be written is tried again at the next change; a later start
    // then goes on from the minute it holds.
    if (needed && Settings::setLastCheck(m_folder, m_covered)) {
        m_kept = m_covered;
        m_herhaaldChanged = false;
    }
}

void AppointmentBook::handOff(const AlarmCheck &check, const QString &handOffPath)
{
    const QList<RecordRef> due = recordRefs(afspraken(), layout(Afspraken), check.gemeld);
    try {
        HandOff::add(handOffPath, check.alarmList);
    } catch (...) {
        m_checkedDay.clear();
        // The check's minutes count as not looked at, so its recurring alarms come again.
        m_covered = m_beforeCheck.isValid() || !m_lastChecked.isValid()
                        ? m_beforeCheck
                        : WallMinute{m_lastChecked.count - 1};
        throw;
    }
    keepCovered();
    if (due.isEmpty())
        return;
    QList<RecordChange> marks;
    marks.reserve(due.size());
    for (const RecordRef &ref : due)
        marks.append(RecordChange::setFlag(ref, Gemeld));
    // Marks change no order: the records stay where they are.
    write(Afspraken, marks, false);
}

} // namespace Core
