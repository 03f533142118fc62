// File stamps on POSIX systems: stat() to the nanosecond, the inode as the file's identity.
#include "filestamp.h"

#include <QFile>

#include <sys/stat.h>
#include <time.h>

namespace Core::FileStamp {

Stamp of(const QString &path)
{
    Stamp stamp;
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    stamp.identity = quint64(info.st_ino) ^ (quint64(info.st_dev) << 48);
    return stamp;
}

void markModifiedNow(int handle)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    clock_gettime(CLOCK_REALTIME, &times[1]);
    futimens(handle, times);
}

} // namespace Core::FileStamp
