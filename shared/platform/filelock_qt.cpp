// The lock beside a shared file where the platform has no flock(): Qt's lock file, which takes
// over a lock whose program is gone or that is older than a save could take.
#include "errors.h"
#include "trackedfile.h"

#include <QLockFile>

namespace Core {

struct FileLock::Held
{
    explicit Held(const QString &path)
        : lock(path)
    {}
    QLockFile lock;
};

namespace {
// A save takes milliseconds; a lock file this old belongs to a program that hangs.
constexpr int StaleMs = 10000;
} // namespace

FileLock::FileLock(const QString &path)
    : m_held(std::make_unique<Held>(lockPath(path)))
{
    m_held->lock.setStaleLockTime(StaleMs);
    if (!m_held->lock.tryLock(WaitMs))
        throw PlatformError::cannotCreateFile(path);
}

FileLock::FileLock(std::unique_ptr<Held> held)
    : m_held(std::move(held))
{
}

std::unique_ptr<FileLock> FileLock::tryTake(const QString &path)
{
    auto held = std::make_unique<Held>(lockPath(path));
    // Taken over only when its program is gone, never for its age: a sync runs for minutes.
    held->lock.setStaleLockTime(0);
    if (held->lock.tryLock(0))
        return std::unique_ptr<FileLock>(new FileLock(std::move(held)));
    if (held->lock.error() == QLockFile::LockFailedError)
        return nullptr;
    throw PlatformError::cannotCreateFile(path);
}

FileLock::~FileLock() = default;

} // namespace Core
