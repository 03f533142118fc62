// A data file held as its lines, changed only through RecordChanges and written under its lock,
// with what another program wrote meanwhile kept.
#include "recordfile.h"

#include "errors.h"

#include <QFileInfo>

#include <algorithm>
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
    m_staleCheckDue = true;
    m_uidList = uidListOf(path);
    if (m_uidList && layoutOf(*m_uidList).stride != m_layout.stride)
        m_uidList.reset();
    m_uids = m_uidList ? std::make_shared<UidFile>(UidFile::pathBeside(path)) : nullptr;
}

void RecordFile::setUidFile(std::shared_ptr<UidFile> uids)
{
    if (m_uidList)
        m_uids = std::move(uids);
}

bool RecordFile::concernsUids(const QList<RecordChange> &changes) const
{
    return m_uids && std::any_of(changes.cbegin(), changes.cend(), [this](const RecordChange &c) {
               return UidCarrier::concernsUids(c, m_layout);
           });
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
    m_staleCheckDue = true;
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
    reload(nullptr);
}

void RecordFile::reload(UidCarrier *uids)
{
    QStringList lines = m_file.load();
    completeHeader(lines);
    m_staleCheckDue = true;
    for (const RecordChange &change : std::as_const(m_unwritten)) {
        if (uids)
            uids->apply(change, lines);
        else
            change.apply(lines, m_layout);
    }
    m_lines = std::move(lines);
}

WriteResult RecordFile::apply(const QList<RecordChange> &changes, const Arrange &arrange)
{
    WriteResult result;
    std::optional<FileLock> lock;
    std::optional<FileLock> uidLock;
    UidTable *table = nullptr;
    std::optional<UidCarrier> uids;
    try {
        lock.emplace(path());
        const bool exists = QFileInfo::exists(path());
        // A file removed meanwhile is written anew from the lines here, which hold all of it.
        result.merged = m_file.changedOnDisk() && exists;
        if (concernsUids(changes) || concernsUids(m_unwritten)) {
            uidLock.emplace(m_uids->path());
            table = &m_uids->table();
            uids.emplace(*table, *m_uidList);
        }
        // Changes not written before are made again on the file as it is, so that the UIDs
        // they concern follow them into the UID file as it is.
        if (result.merged || (uids && !m_unwritten.isEmpty() && exists))
            reload(uids ? &*uids : nullptr);
    } catch (const PlatformError &) {
        // The file cannot be written now (or what is there cannot be read); the changes are
        // kept in memory all the same, for the next write.
        makeChanges(changes, arrange, result, nullptr);
        if (m_uids)
            m_uids->forget();
        throw;
    }
    const int applied = makeChanges(changes, arrange, result, uids ? &*uids : nullptr);
    // Nothing to write when every change named a record that is gone and nothing else waits;
    // the lines now show what the file holds.
    if (!changes.isEmpty() && applied == 0 && m_unwritten.isEmpty())
        return result;
    try {
        m_file.save(m_lines);
    } catch (const PlatformError &) {
        if (m_uids)
            m_uids->forget();
        throw;
    }
    m_unwritten.clear();
    result.written = true;
    if (table && table->isChanged()) {
        if (m_staleCheckDue)
            table->dropStale(*m_uidList, m_lines, m_layout);
        m_staleCheckDue = false;
        try {
            m_uids->save();
        } catch (const PlatformError &) {
            m_uids->forget();
            throw;
        }
    }
    return result;
}

bool RecordFile::updateEntries(const EntryChange &change)
{
    if (!m_uids)
        return false;
    const FileLock lock(path());
    const FileLock uidLock(m_uids->path());
    bool reloaded = false;
    try {
        UidTable &table = m_uids->table();
        UidCarrier uids(table, *m_uidList);
        if (m_file.changedOnDisk() && QFileInfo::exists(path())) {
            reload(&uids);
            reloaded = true;
        }
        change(table, m_lines);
        if (table.isChanged()) {
            if (m_staleCheckDue)
                table.dropStale(*m_uidList, m_lines, m_layout);
            m_staleCheckDue = false;
            m_uids->save();
        }
    } catch (const PlatformError &) {
        m_uids->forget();
        throw;
    }
    return reloaded;
}

int RecordFile::makeChanges(const QList<RecordChange> &changes, const Arrange &arrange,
                            WriteResult &result, UidCarrier *uids)
{
    int applied = 0;
    // A batch finds its records through an index: one pass over the file, not one a change.
    std::optional<RecordIndex> index;
    if (changes.size() >= IndexedBatch)
        index.emplace(m_lines, m_layout);
    RecordIndex *found = index ? &*index : nullptr;
    for (const RecordChange &change : changes) {
        const RecordChange::Result made =
            uids ? uids->apply(change, m_lines, found) : change.apply(m_lines, m_layout, found);
        if (made == RecordChange::Result::Applied) {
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
