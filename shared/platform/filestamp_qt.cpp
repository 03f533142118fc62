// File stamps where no POSIX stat() is at hand: what QFileInfo knows, to the millisecond.
#include "filestamp.h"

#include <QDateTime>
#include <QFileInfo>

namespace Core::FileStamp {

Stamp of(const QString &path)
{
    Stamp stamp;
    QFileInfo info(path);
    info.setCaching(false);
    stamp.exists = info.exists();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
        stamp.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
    }
    return stamp;
}

// The platform's own time on writing is as fine as this layer can give it.
void markModifiedNow(int) {}

} // namespace Core::FileStamp
