// Word of waking on Linux: the login manager's PrepareForSleep(false) on the system bus. No bus
// or no login manager leaves the watch silent.
#include "sleepwatch.h"

#include <QDBusConnection>

namespace Core {

namespace {

// Takes the bus's signal, which wants a slot with its argument, to the watch.
class LogindListener : public QObject
{
    Q_OBJECT
public:
    explicit LogindListener(SleepWatch *watch)
        : QObject(watch)
        , m_watch(watch)
    {}

public Q_SLOTS:
    void prepareForSleep(bool sleeping)
    {
        if (!sleeping)
            Q_EMIT m_watch->woken();
    }

private:
    SleepWatch *m_watch;
};

} // namespace

SleepWatch::SleepWatch(QObject *parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                new LogindListener(this), SLOT(prepareForSleep(bool)));
}

} // namespace Core

#include "sleepwatch_logind.moc"
