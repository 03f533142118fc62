// The sound module: Belmelder's chime played through Qt Multimedia.
#pragma once

#include "AlarmSound.h"

#include <QObject>

class QSoundEffect;

class ChimeSound : public QObject, public AlarmSound
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID AlarmSound_iid)
    Q_INTERFACES(AlarmSound)
public:
    ChimeSound();
    ~ChimeSound() override;

    void play() override;
    void stop() override;

private:
    QSoundEffect *m_effect = nullptr;
};
