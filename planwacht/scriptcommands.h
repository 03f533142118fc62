// The forms of Planwacht's command line that work without a window, for scripts: they do their
// work in the data folder, report in Dutch and end, without a display.
#pragma once

#include "commandline.h"

#include <QDateTime>
#include <QStringList>
#include <QTextStream>
#include <QTimeZone>

namespace Core::Sync {
class PasswordStore;
struct SyncResult;
} // namespace Core::Sync

class ScriptCommands
{
public:
    enum ExitCode {
        Ok = 0,
        BadFile = 1, // the file cannot be read, used or written; nothing changed
        Usage = 2    // the arguments make no command
    };

    // The arguments after the program's name, before any application object exists.
    static QStringList arguments(int argc, char **argv);
    // Runs `command` on this computer: its data folder, clock and time zone.
    static int run(const Core::CommandLine &command, int argc, char **argv);

    // Runs `command` (help, version, export, import or sync) on the data files in `folder`. A
    // sync reads a password from `in` when asked to, and keeps it in `passwords` (the keyring
    // unless given).
    static int execute(const Core::CommandLine &command, const QString &folder,
                       const QDateTime &now, const QTimeZone &zone, QTextStream &out,
                       QTextStream &err, QTextStream *in = nullptr,
                       Core::Sync::PasswordStore *passwords = nullptr);

    // The end of a sync that ran: Ok, or BadFile with the guard's question and the two options
    // that answer it on `err` when it held deletes on a side `command` chose nothing for.
    static int heldEnding(const Core::Sync::SyncResult &result, const Core::CommandLine &command,
                          QTextStream &err);
};
