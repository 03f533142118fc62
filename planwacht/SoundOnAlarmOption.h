// The Opties menu's "Geluid bij alarm": its check mark shows and stores the setting in the
// settings file beside the data files, where Belmelder reads it.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QWidget;

class SoundOnAlarmOption : public QObject
{
    Q_OBJECT
public:
    // Gives the checkable `action` what the settings file of `dataFolder` holds, now and each
    // time a menu that holds it opens, and stores each choice the user makes with it. A message
    // that the file cannot be written has `window` as its parent, which also owns this object.
    SoundOnAlarmOption(QAction *action, const QString &dataFolder, QWidget *window);

private:
    void refresh();
    void store(bool on);

    QAction *m_action;
    QString m_dataFolder;
    QWidget *m_window;
};
