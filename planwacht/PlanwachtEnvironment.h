// What Planwacht gets from the computer it runs on: the clock, its folders, its command line,
// its keyring.
#pragma once

#include <QString>
#include <QStringList>

namespace Core {
class Clock;
}
namespace Core::Sync {
class PasswordStore;
}

// Tests put their own in its place.
struct PlanwachtEnvironment
{
    const Core::Clock *clock = nullptr;
    QString programFolder;  // the folder of the executables and the documents
    QString dataMap;        // the folder of the data files
    QStringList parameters; // the command-line switches
    // How long an alarm program that started has to take the hand-off file before Planwacht
    // shows the entries itself; a machine under load takes a fraction of this.
    int belmelderWait = 10000;
    // Where the sync keeps the calendar server's password: the desktop's keyring.
    Core::Sync::PasswordStore *passwords = nullptr;

    static PlanwachtEnvironment ofThisComputer(const QStringList &parameters);
};
