// The lock beside a shared file on POSIX systems: flock() on "<file>.lock", which the kernel
// releases the moment its holder ends, however it ends.
#include "errors.h"
#include "trackedfile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Core {

struct FileLock::Held
{
    QByteArray path; // of the lock file
    int handle = -1;
};

namespace {

// A save takes milliseconds: a waiting program looks again after a few.
constexpr int PollMs = 2;

// Whether `handle` is still the file at `path`: the holder before may have removed it between
// our open() and our flock(), and a lock on a removed file keeps no one out.
bool isStillThere(int handle, const QByteArray &path)
{
    struct stat held;
    struct stat named;
    return ::fstat(handle, &held) == 0 && ::stat(path.constData(), &named) == 0 &&
           held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

} // namespace

FileLock::FileLock(const QString &path)
    : m_held(std::make_unique<Held>())
{
    m_held->path = QFile::encodeName(lockPath(path));
    const QDeadlineTimer deadline(WaitMs);
    for (;;) {
        const int handle = ::open(m_held->path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (handle < 0)
            throw PlatformError::cannotCreateFile(path);
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0) {
            if (isStillThere(handle, m_held->path)) {
                m_held->handle = handle;
                return;
            }
            ::close(handle);
            continue; // a new lock file takes its place: try that one at once
        }
        ::close(handle);
        if (deadline.hasExpired())
            throw PlatformError::cannotCreateFile(path);
        QThread::msleep(PollMs);
    }
}

FileLock::~FileLock()
{
    // Removed while still held, so that no program of ours is left with the folder cluttered;
    // one that opened the old file meanwhile sees that it is gone and opens anew.
    ::unlink(m_held->path.constData());
    ::close(m_held->handle);
}

} // namespace Core
