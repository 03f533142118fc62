// Planwacht's three data files: created when missing, loaded and saved as this program last saw
// them, and watched for changes that another program makes.
#include "datafiles.h"

#include "programfolder.h"
#include "records.h"
#include "sorting.h"

#include <QFileInfo>

namespace Core {

namespace {

RecordLayout indeling(DataFiles::Soort soort)
{
    switch (soort) {
    case DataFiles::Afspraken:
        return Layouts::Afspraken;
    case DataFiles::Herhaald:
        return Layouts::Herhaald;
    case DataFiles::Verjaardagen:
        break;
    }
    return Layouts::Verjaardagen;
}

// The recurring appointments keep the order in which they were entered.
std::function<void(QStringList &)> volgorde(DataFiles::Soort soort)
{
    switch (soort) {
    case DataFiles::Afspraken:
        return [](QStringList &lines) { SorteerOpTijd(lines); };
    case DataFiles::Verjaardagen:
        return [](QStringList &lines) { SorteerVerjOpTijd(lines); };
    case DataFiles::Herhaald:
        break;
    }
    return {};
}

} // namespace

DataFiles::DataFiles(QObject *parent)
    : QObject(parent)
{
    // Another program saves by writing a new file under the name, which only the folder shows;
    // a text editor may write the file itself.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        volgBestanden();
        Q_EMIT mogelijkGewijzigd();
    });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        volgBestanden();
        Q_EMIT mogelijkGewijzigd();
    });
}

void DataFiles::setFolder(const QString &folder)
{
    m_files[Afspraken].setPath(ProgramFolder::pathIn(folder, Bestanden::Afspraken));
    m_files[Herhaald].setPath(ProgramFolder::pathIn(folder, Bestanden::Herhaald));
    m_files[Verjaardagen].setPath(ProgramFolder::pathIn(folder, Bestanden::Verjaardagen));
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_watcher.addPath(folder);
    volgBestanden();
}

void DataFiles::volgBestanden()
{
    for (const TrackedFile &file : m_files) {
        if (QFileInfo::exists(file.path()) && !m_watcher.files().contains(file.path()))
            m_watcher.addPath(file.path());
    }
}

void DataFiles::maakAlsOntbreekt(Soort soort, const QStringList &lines)
{
    if (!QFileInfo::exists(m_files[soort].path())) {
        m_files[soort].save(lines);
        volgBestanden();
    }
}

QStringList DataFiles::laad(Soort soort)
{
    return m_files[soort].load();
}

WriteOutcome DataFiles::bewaar(Soort soort, QStringList &lines, const QList<RecordChange> &changes,
                               bool sorteren)
{
    const auto orden = sorteren ? volgorde(soort) : std::function<void(QStringList &)>();
    if (orden)
        orden(lines);
    const WriteOutcome outcome = writeChanges(m_files[soort], lines, indeling(soort), changes, orden);
    volgBestanden();
    return outcome;
}

QList<DataFiles::Soort> DataFiles::gewijzigd()
{
    QList<Soort> soorten;
    for (Soort soort : {Afspraken, Herhaald, Verjaardagen}) {
        if (m_files[soort].changedOnDisk())
            soorten.append(soort);
    }
    return soorten;
}

} // namespace Core
