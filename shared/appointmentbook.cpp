// Planwacht's appointment book: the three data lists, their files and the alarm check's
// bookkeeping, and the only place where a record is changed.
#include "appointmentbook.h"

#include "errors.h"
#include "handoff.h"
#include "programfolder.h"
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
}

void AppointmentBook::setFolder(const QString &folder)
{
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
    Q_EMIT changed(list);
}

void AppointmentBook::reload(List list)
{
    m_files[list].reload();
    Q_EMIT changed(list);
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

WriteResult AppointmentBook::write(List list, const QList<RecordChange> &changes, bool arrange)
{
    // The lists on the screen follow what is in memory, also when the write fails.
    const auto announce = qScopeGuard([this, list] { Q_EMIT changed(list); });
    const WriteResult result = m_files[list].apply(changes, arrange ? orderOf(list) : nullptr);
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
    if (newDay) {
        m_checkedDay = now.datum;
        m_minutesSeen.clear();
    }
    const bool minuteSeen = m_minutesSeen.contains(now.tijd);
    m_minutesSeen.insert(now.tijd);
    return ControleerAfspraken(afspraken(), minuteSeen ? QStringList() : herhaald(), verjaardagen(),
                               now, newDay);
}

void AppointmentBook::handOff(const AlarmCheck &check, const QString &handOffPath)
{
    const QList<RecordRef> due = recordRefs(afspraken(), layout(Afspraken), check.gemeld);
    try {
        HandOff::add(handOffPath, check.alarmList);
    } catch (...) {
        m_checkedDay.clear();
        throw;
    }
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
