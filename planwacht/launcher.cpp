// Opening documents and starting the companion programs through the desktop.
#include "launcher.h"

#include "messages.h"
#include "programfolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

class DesktopLauncher : public Launcher
{
public:
    // The arguments go over as a list, without a shell, so one with spaces stays one argument. The
    // program runs on after Planwacht ends; true says that it started, not how it ended.
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingFolder) override
    {
        return QProcess::startDetached(program, arguments, workingFolder);
    }
    bool openDocument(const QString &path) override
    {
        // fromLocalFile keeps a '#' or '?' in a file name as part of the path; parsed as an
        // ordinary URL it would begin a fragment or a query.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

// Not owned: whoever sets a launcher keeps it alive until another, or null, is set.
Launcher *g_launcher = nullptr;

} // namespace

Launcher &Launcher::instance()
{
    static DesktopLauncher desktop;
    return g_launcher ? *g_launcher : desktop;
}

void Launcher::setInstance(Launcher *launcher)
{
    g_launcher = launcher;
}

bool ShellOpen(const QString &fileName)
{
    // A relative name is resolved against the current folder here, since the launcher makes a file
    // URL of what it gets.
    return Launcher::instance().openDocument(QFileInfo(fileName).absoluteFilePath());
}

bool StartProgram(const QString &program, const QStringList &parameters,
                  const QString &workingFolder)
{
    const QFileInfo info(program);
    // Folders usually carry the executable permission too, so isExecutable alone would let them
    // through.
    if (!info.isFile() || !info.isExecutable())
        return false;
    // The full path makes sure that the file just checked is the one started; a bare name could be
    // looked up in the PATH instead.
    return Launcher::instance().startProgram(info.absoluteFilePath(), parameters, workingFolder);
}

void OpenDocumentIn(QWidget *parent, const QString &folder, const QString &relativeName)
{
    const QString path = Core::ProgramFolder::pathIn(folder, relativeName);
    if (!QFileInfo::exists(path)) {
        Ui::Messages::information(parent, u"Kan bestand '" + QDir::toNativeSeparators(path) +
                                              u"' niet vinden!");
        return;
    }
    // Without a browser or another program for the page the desktop opens nothing and says so
    // only on the terminal: the user gets the path, to open it by hand.
    if (!ShellOpen(path))
        Ui::Messages::information(parent, u"Er is geen programma gevonden dat '" +
                                              QFileInfo(path).fileName() +
                                              u"' kan openen. Open het zelf, bijvoorbeeld in je "
                                              u"webbrowser; dit is waar het staat (Ctrl+C "
                                              u"kopieert het):\r\r" +
                                              QDir::toNativeSeparators(path));
}

void StartProgramIn(QWidget *parent, const QString &folder, const QString &name,
                    const QString &workingFolder)
{
    const QString program =
        Core::ProgramFolder::pathIn(folder, Core::ProgramFolder::executableName(name));
    const QString fileName = QFileInfo(program).fileName();
    // This asks for existence alone. A file without execute permission, or a folder of that name,
    // passes here, is refused by StartProgram and gets the second message, "kan niet worden
    // gestart".
    if (!QFileInfo::exists(program)) {
        Ui::Messages::information(parent,
                                  u"LET OP!  Het programma '" + fileName + u"' is niet gevonden!");
        return;
    }
    if (!StartProgram(program, {}, workingFolder))
        Ui::Messages::information(parent, u"LET OP!  Het programma '" + fileName +
                                              u"' kan niet worden gestart!");
}
