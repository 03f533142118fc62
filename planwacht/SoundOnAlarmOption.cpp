// The Opties menu's "Geluid bij alarm": its check mark shows and stores the setting in the
// settings file beside the data files, where Belmelder reads it.
#include "SoundOnAlarmOption.h"

#include "messages.h"
#include "settings.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>
#include <QWidget>

SoundOnAlarmOption::SoundOnAlarmOption(QAction *action, const QString &dataFolder, QWidget *window)
    : QObject(window)
    , m_action(action)
    , m_dataFolder(dataFolder)
    , m_window(window)
{
    refresh();
    // Only the user's own click is stored, never the check mark set from the file.
    connect(m_action, &QAction::triggered, this, &SoundOnAlarmOption::store);
    // The file may have changed since (another copy of the program, an edit by hand): the
    // menu shows what holds now.
    for (QObject *each : m_action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(each))
            connect(menu, &QMenu::aboutToShow, this, &SoundOnAlarmOption::refresh);
    }
}

void SoundOnAlarmOption::refresh()
{
    const QSignalBlocker blocker(m_action);
    m_action->setChecked(Core::Settings::soundOnAlarm(m_dataFolder));
}

void SoundOnAlarmOption::store(bool on)
{
    const Core::Check saved = Core::Settings::setSoundOnAlarm(m_dataFolder, on);
    if (saved.ok)
        return;
    // The mark goes back to what the file says, which is what Belmelder will do.
    refresh();
    Ui::Messages::warning(m_window, saved.message);
}
