// The sound module: Belmelder's chime played through Qt Multimedia.
#include "ChimeSound.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

namespace {

// Qt Multimedia says on the error output when it finds no sound server or device. For the
// alarm that is no fault (the beep has been given, and the window is up), and a user who
// starts Belmelder from a terminal should not read it as one; while this module looks for a
// device, what this thread says short of a critical error is kept back. Other threads are
// heard as ever.
class QuietSearch
{
public:
    QuietSearch()
    {
        s_thread = QThread::currentThread();
        s_previous = qInstallMessageHandler(filter);
    }
    ~QuietSearch()
    {
        qInstallMessageHandler(s_previous);
        s_thread = nullptr;
    }

private:
    static void filter(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (QThread::currentThread() == s_thread && type != QtCriticalMsg && type != QtFatalMsg)
            return;
        if (s_previous)
            s_previous(type, context, text);
    }

    static inline QThread *s_thread = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

ChimeSound::ChimeSound()
{
    const QuietSearch quiet;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return; // nothing to play on: the alarm keeps its beep alone
    m_effect = new QSoundEffect(device, this);
    // The chime lies inside the module, so it cannot go missing apart from its player. It is
    // read in the background; a play asked for before that is done follows once it is.
    m_effect->setSource(QUrl(QStringLiteral("qrc:/belmelder/sound/chime.wav")));
}

ChimeSound::~ChimeSound() = default;

void ChimeSound::play()
{
    if (m_effect)
        m_effect->play();
}

void ChimeSound::stop()
{
    if (m_effect)
        m_effect->stop();
}
