// The alarm sound behind one small interface: the alarm window asks it to play and to stop and
// knows nothing of how it is made; tests put their own in its place.
#pragma once

#include <QtPlugin>

class QObject;

class AlarmSound
{
public:
    virtual ~AlarmSound() = default;
    // Plays the sound once from its start. Where no sound can be made (no audio device, no
    // sound server) nothing is heard and nothing is reported: the beep has been given already.
    virtual void play() = 0;
    // Ends a sound that is still playing.
    virtual void stop() = 0;
};

#define AlarmSound_iid "Planwacht.AlarmSound/1.0"
Q_DECLARE_INTERFACE(AlarmSound, AlarmSound_iid)

// The sound module beside the program, made the child of `owner`; nullptr when it is missing
// or cannot be loaded (its sound libraries absent, say). It is a library of its own so that
// Belmelder starts without loading the sound libraries, which would hold up the window.
AlarmSound *loadAlarmSound(QObject *owner);
