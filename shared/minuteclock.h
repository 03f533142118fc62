// Planwacht's minute clock: it reads the wall clock at second 1 of every new minute and says which
// minute it is; the clock labels and the alarm check follow it.
#pragma once

#include "alarmcheck.h"

#include <QObject>
#include <QTimer>

namespace Core {

class Clock;

class MinuteClock : public QObject
{
    Q_OBJECT
public:
    explicit MinuteClock(const Clock &clock, QObject *parent = nullptr);

    // Reads the clock, aims the first tick and says the minute it read (the first check).
    void start();
    // One tick: the clock is read, the next tick aimed and the minute said. The timer calls it.
    void tick();

    // The minute of the last reading.
    const Now &current() const { return m_current; }
    bool isRunning() const { return m_timer.isActive(); }
    // Milliseconds from the last reading to the next tick.
    int interval() const { return m_timer.interval(); }

Q_SIGNALS:
    void minute(const Core::Now &now);

private:
    void read();

    const Clock &m_clock;
    // One shot, aimed again at every tick from the wall clock at second 1 of the next minute: a
    // late tick, drift or a clock set by hand is made good at the next tick, so no separate hourly
    // re-alignment is needed. Precise, since a coarse timer may fire up to 5% early and see the
    // same minute twice.
    QTimer m_timer;
    Now m_current;
};

} // namespace Core
