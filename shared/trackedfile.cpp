// A shared data file as this program last read or wrote it, and the lock under which one
// program at a time reads, checks and writes it.
#include "trackedfile.h"

#include "errors.h"
#include "linefile.h"

#include <QFile>
#include <QHash>

#include <future>

namespace Core {

TrackedFile::TrackedFile(QString path)
    : m_path(std::move(path))
{
}

void TrackedFile::setPath(const QString &path)
{
    m_path = path;
    m_known = false;
    m_contents = {};
}

TrackedFile::Fingerprint TrackedFile::Fingerprint::of(const QByteArray &bytes)
{
    return {bytes.size(), qHash(bytes, size_t(0x9E3779B97F4A7C15ull))};
}

void TrackedFile::remember(const Fingerprint &contents, const FileStamp::Stamp &stamp)
{
    m_contents = contents;
    m_stamp = stamp;
    m_known = true;
}

QStringList TrackedFile::load()
{
    // A load takes no lock, so another program may put a new file in place while it reads. The
    // stamp is therefore taken first: one taken after the read could belong to that newer file,
    // which would then pass for what was read and be written over. A stamp older than the bytes
    // only costs a comparison of the contents at the next check.
    const FileStamp::Stamp stamp = FileStamp::of(m_path);
    const QByteArray bytes = LineFile::readBytes(m_path);
    remember(Fingerprint::of(bytes), stamp);
    return LineFile::decode(bytes);
}

void TrackedFile::save(const QStringList &lines)
{
    const QByteArray bytes = LineFile::encode(lines);
    // The fingerprint is taken while the system writes the bytes to disk, which a large file
    // spends most of its save waiting for.
    std::future<Fingerprint> fingerprint =
        std::async(std::launch::async, [&bytes] { return Fingerprint::of(bytes); });
    LineFile::saveBytes(m_path, bytes);
    // Written under the file's lock: no other program of ours writes before this stamp is taken.
    remember(fingerprint.get(), FileStamp::of(m_path));
}

bool TrackedFile::changedOnDisk()
{
    if (!m_known)
        return false;
    const FileStamp::Stamp now = FileStamp::of(m_path);
    if (now == m_stamp)
        return false;
    if (!now.exists || !m_stamp.exists)
        return true;
    // Touched, or written again with the same contents: only the contents count.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    if (!(Fingerprint::of(file.readAll()) == m_contents))
        return true;
    m_stamp = now;
    return false;
}

QString FileLock::lockPath(const QString &path)
{
    return path + QStringLiteral(".lock");
}

} // namespace Core
