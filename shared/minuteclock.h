// Planwacht's minute clock: it reads the wall clock at second 1 of every new minute, and at once
// when the computer wakes from sleep, and says which minute it is; the clock labels and the alarm
// check follow it.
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
    // Listens for the computer waking through the platform's SleepWatch.
    explicit MinuteClock(const Clock &clock, QObject *parent = nullptr);

    // Reads the clock, aims the first tick and says the minute it read (the first check).
    void start();
    // One tick: the clock is read, the next tick aimed and the minute said. The timer calls it,
    // and so does waking: the timer counts only time the computer was awake, so without this
    // the first check after a sleep could come up to a minute late. Where nothing tells of
    // waking, the first tick after it sees the clock's jump, and the check makes up for it.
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
