// The one place that reads the wall clock, so that tests can set the time.
#include "clock.h"

namespace Core {

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

const Clock &Clock::system()
{
    static const Clock clock;
    return clock;
}

} // namespace Core
