// The command-line forms of the iCalendar export and import, for scripts: they do their work in
// the data folder, report in Dutch and end, without a window or a display.
#pragma once

#include "appointmentbook.h"
#include "icalimport.h"

#include <QDateTime>
#include <QStringList>
#include <QTextStream>
#include <QTimeZone>

class IcalCommand
{
public:
    enum ExitCode {
        Ok = 0,
        BadFile = 1, // the file cannot be read, used or written; nothing changed
        Usage = 2    // the arguments make no command
    };

    // Whether the arguments (the program's name first) ask for an export or import, so the
    // program entry runs this instead of opening its window.
    static bool isCommand(int argc, char **argv);
    // Runs the command on this computer: its data folder, clock and time zone.
    static int run(int argc, char **argv);

    // `Planwacht --exporteer FILE` and `Planwacht --importeer FILE [--verjaardagen]`, the
    // arguments given without the program's name, on the data files in `folder`.
    static int execute(const QStringList &arguments, const QString &folder, const QDateTime &now,
                       const QTimeZone &zone, QTextStream &out, QTextStream &err);

    // Reads the data files in `folder`, turns `bytes` into new records and writes them to the
    // files, as below.
    static Core::Ical::ImportResult importInto(const QString &folder, const QByteArray &bytes,
                                               const Core::Ical::ImportOptions &options);
    // Turns `bytes` into new records and adds them to the book's lists, each list written once
    // and sorted as the editors sort. The one place where an import changes the data files.
    static Core::Ical::ImportResult importInto(Core::AppointmentBook &book,
                                               const QByteArray &bytes,
                                               const Core::Ical::ImportOptions &options);
};
