// Planwacht's minute clock: it reads the wall clock at second 1 of every new minute, and at once
// when the computer wakes from sleep, and says which minute it is; the clock labels and the alarm
// check follow it.
#include "minuteclock.h"

#include "clock.h"
#include "sleepwatch.h"

namespace Core {

MinuteClock::MinuteClock(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
    m_timer.setObjectName(QStringLiteral("Minuten_Timer"));
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MinuteClock::tick);
    connect(new SleepWatch(this), &SleepWatch::woken, this, [this] {
        if (isRunning())
            tick();
    });
}

void MinuteClock::start()
{
    tick();
}

void MinuteClock::tick()
{
    read();
    Q_EMIT minute(m_current);
}

void MinuteClock::read()
{
    const QDateTime now = m_clock.now();
    m_current = Now::at(now);
    const QTime t = now.time();
    m_timer.start(61000 - t.second() * 1000 - t.msec());
}

} // namespace Core
