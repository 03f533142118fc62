// Word of waking where the build knows no way to hear it: the watch stays silent, and a tick
// of the minute clock after waking sees the wall clock's jump instead.
#include "sleepwatch.h"

namespace Core {

SleepWatch::SleepWatch(QObject *parent)
    : QObject(parent)
{}

} // namespace Core
