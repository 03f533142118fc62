// When the alarm sound plays: once the alarm window is up, and again every minute while it
// stays open, a limited number of times; closing the window ends it.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class AlarmSound;
class QTimer;

class AlarmSoundRepeater : public QObject
{
    Q_OBJECT
public:
    // Once a minute, ten times in all counting the first: enough to be heard by someone who
    // stepped away, without ringing on for an hour over an empty room.
    static constexpr int IntervalMs = 60'000;
    static constexpr int MaxPlays = 10;

    explicit AlarmSoundRepeater(QObject *parent = nullptr);
    ~AlarmSoundRepeater() override;

    // Where the player comes from: the sound module, unless a test gives its own. Returns
    // nullptr when there is no sound to play. The player must live as long as this object;
    // the sound module's is made its child (`owner`).
    using Loader = std::function<AlarmSound *(QObject *owner)>;
    void setLoader(Loader loader);

    // Plays the sound and starts the repeats, when "Geluid bij alarm" is on in the settings
    // file of `dataFolder`. The player is loaded here, not before: call it once the window is
    // on the screen. Only the first call counts.
    void start(const QString &dataFolder);
    // Ends the sound and its repeats for good.
    void stop();

    bool isStarted() const { return m_started; }
    int plays() const { return m_plays; }
    // Runs the repeats; tests read its interval and call repeat() in place of waiting.
    QTimer *timer() const { return m_timer; }

public Q_SLOTS:
    void repeat();

private:
    void play();

    Loader m_loader;
    AlarmSound *m_sound = nullptr;
    QTimer *m_timer = nullptr;
    int m_plays = 0;
    bool m_started = false;
    bool m_stopped = false;
};
