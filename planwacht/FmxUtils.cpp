// Opening documents and starting the companion programs through the desktop.
#include "FmxUtils.h"

#include "messages.h"
#include "programfolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// Opens documents and starts programs through one replaceable Launcher. OpenDocumentIn() and
// StartProgramIn() build a path, show a box and stop when nothing exists there, and otherwise go
// to ShellOpen(), which chooses between document and program by looking at the file.
// DesktopLauncher does the work unless setInstance() has put another in its place.
class DesktopLauncher : public Launcher
{
public:
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingFolder) override
    {
        return QProcess::startDetached(program, arguments, workingFolder);
    }
    bool openDocument(const QString &path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

Launcher *g_launcher = nullptr;

bool isDocument(const QFileInfo &info)
{
    static const QStringList documentSuffixes = {QStringLiteral("htm"), QStringLiteral("html")};
    // A file that does not exist is not executable and so counts as a document; an .htm or .HTML
    // file counts as one even with its executable bit set.
    return info.isDir() || !info.isExecutable() ||
           documentSuffixes.contains(info.suffix(), Qt::CaseInsensitive);
}

} // namespace

Launcher &Launcher::instance()
{
    static DesktopLauncher desktop;
    return g_launcher ? *g_launcher : desktop;
}

void Launcher::setInstance(Launcher *launcher)
{
    // Only the pointer is kept, so the launcher must outlive its use here; null brings the desktop
    // launcher back.
    g_launcher = launcher;
}

bool ShellOpen(const QString &fileName, const QStringList &parameters, const QString &workingFolder)
{
    const QFileInfo info(fileName);
    if (isDocument(info))
        return Launcher::instance().openDocument(info.absoluteFilePath());
    // The absolute path keeps a relative name from being looked up in the new working folder.
    return Launcher::instance().startProgram(info.absoluteFilePath(), parameters, workingFolder);
}

void OpenDocumentIn(QWidget *parent, const QString &folder, const QString &relativeName)
{
    const QString path = Core::ProgramFolder::pathIn(folder, relativeName);
    if (!QFileInfo::exists(path)) {
        Ui::Messages::informatie(parent, u"Kan bestand '" + QDir::toNativeSeparators(path) +
                                             u"' niet vinden!");
        return;
    }
    ShellOpen(path);
}

void StartProgramIn(QWidget *parent, const QString &folder, const QString &name,
                    const QString &workingFolder)
{
    const QString program =
        Core::ProgramFolder::pathIn(folder, Core::ProgramFolder::executableName(name));
    if (!QFileInfo::exists(program)) {
        Ui::Messages::informatie(parent, u"LET OP!  Het programma '" +
                                             QFileInfo(program).fileName() +
                                             u"' is niet gevonden!");
        return;
    }
    ShellOpen(program, {}, workingFolder);
}
