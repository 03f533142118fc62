// One Planwacht per data folder: a second start brings the running one's window to the front and
// ends, so autostart and a start from the menu never give every alarm twice.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>

namespace Core {
class FileLock;
}

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only Planwacht on the folder: it holds the folder's instance lock
    // and listens for later starts from now on. False when another one runs: it has been asked
    // to show its window, and this one ends. A lock file that cannot be made (a folder that
    // cannot be written) leaves the start to go on: the data files will say what is wrong.
    bool claim();

    // The local socket's name, unique to the user and the data folder.
    static QString serverName(const QString &dataFolder);

Q_SIGNALS:
    // A later start asked for the window.
    void showRequested();

private:
    void answer();

    QString m_dataFolder;
    std::unique_ptr<Core::FileLock> m_lock;
    QLocalServer m_server;
};
