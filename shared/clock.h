// The one place that reads the wall clock, so that tests can set the time.
#pragma once

#include <QDateTime>

namespace Core {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;

    // The real clock.
    static const Clock &system();
};

} // namespace Core
