// When the alarm sound plays: once the alarm window is up, and again every minute while it
// stays open, a limited number of times; closing the window ends it.
#include "AlarmSoundRepeater.h"

#include "AlarmSound.h"
#include "settings.h"

#include <QTimer>

AlarmSoundRepeater::AlarmSoundRepeater(QObject *parent)
    : QObject(parent)
    , m_loader(loadAlarmSound)
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("soundTimer"));
    m_timer->setInterval(IntervalMs);
    connect(m_timer, &QTimer::timeout, this, &AlarmSoundRepeater::repeat);
}

AlarmSoundRepeater::~AlarmSoundRepeater() = default;

void AlarmSoundRepeater::setLoader(Loader loader)
{
    m_loader = std::move(loader);
}

void AlarmSoundRepeater::start(const QString &dataFolder)
{
    if (m_started || m_stopped)
        return;
    m_started = true;
    if (!Core::Settings::soundOnAlarm(dataFolder))
        return;
    m_sound = m_loader ? m_loader(this) : nullptr;
    if (!m_sound)
        return;
    play();
    m_timer->start();
}

void AlarmSoundRepeater::repeat()
{
    if (!m_sound || m_stopped)
        return;
    play();
}

void AlarmSoundRepeater::play()
{
    if (m_plays >= MaxPlays)
        return;
    m_sound->play();
    if (++m_plays >= MaxPlays)
        m_timer->stop();
}

void AlarmSoundRepeater::stop()
{
    m_stopped = true;
    m_timer->stop();
    if (m_sound)
        m_sound->stop();
}
