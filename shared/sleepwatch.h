// Word from the system that the computer woke from sleep: one small interface, with one
// implementation per platform chosen by the build.
#pragma once

#include <QObject>

namespace Core {

class SleepWatch : public QObject
{
    Q_OBJECT
public:
    // Listens where the system tells of sleep. Where it cannot (no system bus, no login
    // manager) it stays silent, and the program works on as before.
    explicit SleepWatch(QObject *parent = nullptr);

Q_SIGNALS:
    // The computer woke: the wall clock went on while the program's timers stood still.
    void woken();
};

} // namespace Core
