// The hand-off file "~Afspraken.tmp" between the alarm check and the alarm window, written and
// taken whole under its lock.
#include "handoff.h"

#include "errors.h"
#include "linefile.h"
#include "records.h"
#include "trackedfile.h"

#include <QFile>
#include <QFileInfo>

namespace Core::HandOff {

void add(const QString &path, const QStringList &entries)
{
    const FileLock lock(path);
    QStringList lines;
    if (QFileInfo(path).isFile()) {
        lines = LineFile::load(path);
        lines.resize(Layouts::Alarm.line(Layouts::Alarm.completeRecordCount(lines.size()), 0));
    }
    lines += entries;
    LineFile::save(path, lines);
}

std::optional<QStringList> take(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    // An alarm is never held back by the lock: a lock that cannot be had (a folder that cannot be
    // written, a program that hangs holding it) only means reading without it.
    std::optional<FileLock> lock;
    try {
        lock.emplace(path);
    } catch (const PlatformError &) {
    }
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QStringList lines = LineFile::load(path);
    QFile::remove(path);
    return lines;
}

} // namespace Core::HandOff
