// Planwacht's command line: the switches of the window and the forms that do their work without
// one, read in one place.
#pragma once

#include <QString>
#include <QStringList>

namespace Core {

struct CommandLine
{
    enum class Action {
        Window,  // start the program with its window; `parameters` holds the switches
        Help,    // print how the program is called and end
        Version, // print the program's version and end
        Export,  // --exporteer FILE
        Import,  // --importeer FILE [--verjaardagen]
        Sync,    // --synchroniseer [--server URL] [--gebruiker NAAM] [--agenda NAAM]
                 // [--certificaat BESTAND]
                 // [--wachtwoord-stdin] [--opnieuw-sturen | --hier-verwijderen]
                 // [--terughalen | --op-server-verwijderen]
        Usage    // a form without a window, called wrongly: print how it is called and fail
    };

    Action action = Action::Window;
    QStringList parameters; // everything after the program's name, as given
    QString file;           // the calendar file of an export or import
    bool verjaardagen = false;
    // The sync's: the calendar's (or server's) address, the user and the certificate to trust
    // (a file, only read) to store first, and whether the password comes on standard input
    // (never as an argument, which the process list shows). Each option of the sync has one
    // value at most and any order, so that an option naming one of several calendars fits in
    // beside them.
    QString server;
    QString user;
    QString certificate;
    // The calendar of the account by the name the server shows for it, when it has several.
    QString calendarName;
    bool passwordFromStdin = false;
    // What becomes of the deletes the sync's guard holds back: here (the server lost them:
    // --opnieuw-sturen, --hier-verwijderen) and on the server (this folder's files lost them:
    // --terughalen, --op-server-verwijderen). Unchosen, they stay held.
    enum class Held { Keep, Restore, Delete };
    Held here = Held::Keep;
    Held there = Held::Keep;

    // Reads the arguments that follow the program's name. "--help" ("-h") and "--version"
    // anywhere win; a first argument that names a form without a window makes it that form; any
    // other first argument starts the window, which reads "/m" and "/v" itself.
    static CommandLine parse(const QStringList &arguments);

    // Whether the action needs a display: only the window does.
    bool opensWindow() const { return action == Action::Window; }
};

// "2.2": the version the build gives the program, which the about box shows.
QString versionNumber();
// "Planwacht 2.2", as --version prints it.
QString programVersion();
// The line under the guard's question on the command line: the two options that answer it for
// deletes held here (`here`) or on the server, each with the words of its choice in the window
// (`choices`: the first two of the question's buttons).
QString heldOptionsText(bool here, const QStringList &choices);
// The help text of --help; the usage text of a wrong call is its first lines.
QString helpText();
QString usageText();
// What a start that needs a window says when there is no display to show it on.
QString noDisplayText();

} // namespace Core
