// A data file as this program last read or wrote it, and changes that can be made again on
// what another program wrote since.
#include "trackedfile.h"

#include "errors.h"
#include "linefile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace Core {

bool TrackedFile::Stamp::operator==(const Stamp &other) const
{
    return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs &&
           changedNs == other.changedNs && identity == other.identity;
}

TrackedFile::TrackedFile(QString path)
    : m_path(std::move(path))
{
}

void TrackedFile::setPath(const QString &path)
{
    m_path = path;
    m_known = false;
}

TrackedFile::Stamp TrackedFile::stampNow() const
{
    Stamp stamp;
#ifdef Q_OS_UNIX
    struct stat info;
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    stamp.identity = quint64(info.st_ino) ^ (quint64(info.st_dev) << 48);
#else
    QFileInfo info(m_path);
    info.setCaching(false);
    stamp.exists = info.exists();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
        stamp.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
    }
#endif
    return stamp;
}

void TrackedFile::remember(const QByteArray &bytes)
{
    m_contents = bytes;
    m_stamp = stampNow();
    m_known = true;
}

QStringList TrackedFile::load()
{
    const QByteArray bytes = LineFile::readBytes(m_path);
    remember(bytes);
    return LineFile::decode(bytes);
}

void TrackedFile::save(const QStringList &lines)
{
    const QByteArray bytes = LineFile::encode(lines);
    LineFile::saveBytes(m_path, bytes);
    remember(bytes);
}

bool TrackedFile::changedOnDisk()
{
    if (!m_known)
        return false;
    const Stamp now = stampNow();
    if (now == m_stamp)
        return false;
    if (!now.exists || !m_stamp.exists)
        return true;
    // Touched, or written again with the same contents: only the contents count.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    if (file.readAll() != m_contents)
        return true;
    m_stamp = now;
    return false;
}

namespace {

// The first complete record whose lines are `record`, or -1.
int findRecord(const QStringList &lines, RecordLayout layout, const QStringList &record)
{
    const int count = layout.completeRecordCount(lines.size());
    for (int i = 0; i < count; ++i) {
        bool same = true;
        for (int k = 0; k < layout.stride && same; ++k)
            same = lines.at(layout.line(i, k)) == record.value(k);
        if (same)
            return i;
    }
    return -1;
}

} // namespace

bool replay(QStringList &lines, RecordLayout layout, const RecordChange &change)
{
    // Only whole records are named and written: anything else would shift every record after it.
    const bool wholeBefore = change.before.size() == layout.stride;
    const bool wholeAfter = change.after.size() == layout.stride;
    if ((change.kind == RecordChange::Add && !wholeAfter) ||
        (change.kind == RecordChange::Replace && (!wholeBefore || !wholeAfter)) ||
        (change.kind == RecordChange::Remove && !wholeBefore))
        return false;
    switch (change.kind) {
    case RecordChange::Add: {
        // After the last complete record: the lines of a record cut short stay behind it.
        const qsizetype at = std::max<qsizetype>(
            std::min<qsizetype>(layout.header, lines.size()),
            layout.line(layout.completeRecordCount(lines.size()), 0));
        for (qsizetype i = 0; i < change.after.size(); ++i)
            lines.insert(std::min(at + i, lines.size()), change.after.at(i));
        return true;
    }
    case RecordChange::Replace:
    case RecordChange::Remove: {
        const int record = findRecord(lines, layout, change.before);
        if (record < 0)
            return false;
        const int first = layout.line(record, 0);
        lines.remove(first, layout.stride);
        if (change.kind == RecordChange::Replace) {
            for (qsizetype i = 0; i < change.after.size(); ++i)
                lines.insert(first + i, change.after.at(i));
        }
        return true;
    }
    case RecordChange::SetHeader:
        for (qsizetype i = 0; i < change.after.size(); ++i) {
            if (i < lines.size() && i < layout.header)
                lines[i] = change.after.at(i);
            else if (i < layout.header)
                lines.insert(i, change.after.at(i));
        }
        return true;
    }
    return false;
}

QString meldingVerdwenen(const QString &path)
{
    return u"Een ander programma heeft '" + QFileInfo(path).fileName() +
           u"' intussen gewijzigd, en wat u wilde wijzigen of verwijderen staat er niet meer in. "
           u"Er is niets opgeslagen; de lijst toont nu wat er in het bestand staat.";
}

WriteOutcome writeChanges(TrackedFile &file, QStringList &lines, RecordLayout layout,
                          const QList<RecordChange> &changes,
                          const std::function<void(QStringList &)> &arrange)
{
    if (!file.changedOnDisk() || !QFileInfo::exists(file.path())) {
        file.save(lines);
        return WriteOutcome::Written;
    }
    QStringList fresh = file.load();
    for (const RecordChange &change : changes) {
        if (!replay(fresh, layout, change)) {
            lines = fresh;
            return WriteOutcome::Gone;
        }
    }
    if (arrange)
        arrange(fresh);
    file.save(fresh);
    lines = fresh;
    return WriteOutcome::Merged;
}

} // namespace Core
