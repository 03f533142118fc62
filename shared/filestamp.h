// What the file system says of a file, to the finest detail it keeps: one small interface, with
// one implementation per platform chosen by the build.
#pragma once

#include <QString>

namespace Core::FileStamp {

// Size, times and which file it is: every save puts a new file under the name, so two saves
// within one tick of the file system's clock are still told apart by the file's identity.
struct Stamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 identity = 0;

    bool operator==(const Stamp &other) const
    {
        return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs &&
               changedNs == other.changedNs && identity == other.identity;
    }
    bool operator!=(const Stamp &other) const { return !(*this == other); }
};

Stamp of(const QString &path);

// Gives a file that is open for writing (its native handle) a modification time to the finest
// detail the platform has. The file system's own clock may move only every few milliseconds, and
// a program that watches the file must be able to tell two quick saves apart.
void markModifiedNow(int handle);

} // namespace Core::FileStamp
