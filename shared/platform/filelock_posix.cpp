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

// Opens and locks the lock file of `path`; -1 when someone else still holds it once `deadline`
// has passed.
int lockHandle(const QByteArray &lockFile, const QString &path, const QDeadlineTimer &deadline)
{
    for (;;) {
        const int handle = ::open(lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (handle < 0)
            throw PlatformError::cannotCreateFile(path);
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0) {
            if (isStillThere(handle, lockFile))
                return handle;
            ::close(handle);
            continue; // a new lock file takes its place: try that one at once
        }
        ::close(handle);
        if (deadline.hasExpired())
            return -1;
        QThread::msleep(PollMs);
    }
}

} // namespace

FileLock::FileLock(const QString &path)
    : m_held(std::make_unique<Held>())
{
    m_held->path = QFile::encodeName(lockPath(path));
    m_held->handle = lockHandle(m_held->path, path, QDeadlineTimer(WaitMs));
    if (m_held->handle < 0)
        throw PlatformError::cannotCreateFile(path);
}

FileLock::FileLock(std::unique_ptr<Held> held)
    : m_held(std::move(held))
{
}

std::unique_ptr<FileLock> FileLock::tryTake(const QString &path)
{
    auto held = std::make_unique<Held>();
    held->path = QFile::encodeName(lockPath(path));
    held->handle = lockHandle(held->path, path, QDeadlineTimer(0));
    if (held->handle < 0)
        return nullptr;
    return std::unique_ptr<FileLock>(new FileLock(std::move(held)));
}

FileLock::~FileLock()
{
    // Removed while still held, so that no program of ours is left with the folder cluttered;
    // one that opened the old file meanwhile sees that it is gone and opens anew.
    ::unlink(m_held->path.constData());
    ::close(m_held->handle);
}

} // namespace Core
