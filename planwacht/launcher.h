// Opening documents and starting the companion programs through the desktop.
#pragma once

#include <QString>
#include <QStringList>

// How the desktop starts a program or opens a document. Tests put a recorder in its place.
class Launcher
{
public:
    virtual ~Launcher() = default;
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingFolder) = 0;
    virtual bool openDocument(const QString &path) = 0;

    static Launcher &instance();
    // Pass nothing to go back to the desktop's own.
    static void setInstance(Launcher *launcher);
};

// Opens the document `fileName` with the desktop's default application for it. Returns what the
// desktop answered.
bool ShellOpen(const QString &fileName);

// Starts the program `program` with `parameters` as its arguments (never through a shell) and
// `workingFolder` as its working folder. A program is only ever started as a program: a program
// file that cannot be started is never handed to the desktop as a document. False when it could
// not be started.
bool StartProgram(const QString &program, const QStringList &parameters,
                  const QString &workingFolder);

class QWidget;

// Opens the document `relativeName` of `folder` (the program folder) through ShellOpen. When no
// such file exists it says so, "Kan bestand '<full path>' niet vinden!", and opens nothing; when
// the desktop has no program to open it with, it says that and gives the full path.
void OpenDocumentIn(QWidget *parent, const QString &folder, const QString &relativeName);

// Starts the program `name` of `folder` (the program folder) in `workingFolder`. A missing
// program is reported, "LET OP!  Het programma '<file name>' is niet gevonden!", and not started;
// one that cannot be started is reported as well.
void StartProgramIn(QWidget *parent, const QString &folder, const QString &name,
                    const QString &workingFolder);
