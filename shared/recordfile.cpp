// A data file held as its lines, changed only through RecordChanges and written under its lock,
// with what another program wrote meanwhile kept.
#include "recordfile.h"

#include "errors.h"

#include <QFileInfo>

#include <optional>

namespace Core {

QString goneMessage(const QString &path)
{
    return u"Een ander programma heeft '" + QFileInfo(path).fileName() +
           u"' intussen gewijzigd, en wat je wilde wijzigen of verwijderen staat er niet meer "
           u"in. Er is niets opgeslagen; de lijst toont nu wat er in het bestand staat.";
}

RecordFile::RecordFile(RecordLayout layout)
    : m_layout(layout)
{
}

void RecordFile::setPath(const QString &path)
{
    m_file.setPath(path);
    m_lines.clear();
    m_unwritten.clear();
}

void RecordFile::completeHeader(QStringList &lines)
{
    m_headerWasShort = lines.size() < m_layout.header;
    if (m_headerDefaults.isEmpty())
        return;
    for (qsizetype i = lines.size(); i < m_layout.header; ++i)
        lines.append(m_headerDefaults.value(i));
}

void RecordFile::load()
{
    QStringList lines = m_file.load();
    completeHeader(lines);
    m_lines = std::move(lines);
    m_unwritten.clear();
}

void RecordFile::createIfMissing(const QStringList &lines)
{
    if (QFileInfo::exists(path()))
        return;
    const FileLock lock(path());
    if (!QFileInfo::exists(path()))
        m_file.save(lines);
}

void RecordFile::reload()
{
    QStringList lines = m_file.load();
    completeHeader(lines);
    for (const RecordChange &change : std::as_const(m_unwritten))
        change.apply(lines, m_layout);
    m_lines = std::move(lines);
}

WriteResult RecordFile::apply(const QList<RecordChange> &changes, const Arrange &arrange)
{
    WriteResult result;
    std::optional<FileLock> lock;
    try {
        lock.emplace(path());
        // A file removed meanwhile is written anew from the lines here, which hold all of it.
        result.merged = m_file.changedOnDisk() && QFileInfo::exists(path());
        if (result.merged)
            reload();
    } catch (const PlatformError &) {
        // The file cannot be written now (or what is there cannot be read); the changes are
        // kept in memory all the same, for the next write.
        makeChanges(changes, arrange, result);
        throw;
    }
    const int applied = makeChanges(changes, arrange, result);
    // Nothing to write when every change named a record that is gone and nothing else waits;
    // the lines now show what the file holds.
    if (!changes.isEmpty() && applied == 0 && m_unwritten.isEmpty())
        return result;
    m_file.save(m_lines);
    m_unwritten.clear();
    result.written = true;
    return result;
}

int RecordFile::makeChanges(const QList<RecordChange> &changes, const Arrange &arrange,
                            WriteResult &result)
{
    int applied = 0;
    for (const RecordChange &change : changes) {
        if (change.apply(m_lines, m_layout) == RecordChange::Result::Applied) {
            m_unwritten.append(change);
            ++applied;
        } else {
            ++result.gone;
        }
    }
    if (arrange)
        arrange(m_lines);
    return applied;
}

} // namespace Core
