// Where the programs find each other and their data files.
#include "programfolder.h"

#include "records.h"
#include "settings.h"
#include "uidfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace Core::ProgramFolder {

namespace {

// The system's own programs lie under /usr, which a package manager owns: it removes what it put
// there and leaves behind whatever else it finds.
bool isInstalledCopy(const QString &executableFolder)
{
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(executableFolder));
    return folder == u"/usr" || folder.startsWith(u"/usr/");
}

// Where a user's data lay before an installed copy kept them in the user's folder: beside the
// programs, when the user could write there.
bool keptDataBeside(const QString &executableFolder)
{
    return QFileInfo(executableFolder).isWritable();
}

TakenAlong g_takenAlong;

QString userDataFolder()
{
    // One name for all three programs: each has its own application name, so the per-program
    // data location would differ between them.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Planwacht";
}

} // namespace

QString dataFolderFor(const QString &executableFolder, const QString &userDataFolder)
{
    if (!isInstalledCopy(executableFolder) && keptDataBeside(executableFolder))
        return executableFolder;
    QDir().mkpath(userDataFolder);
    return userDataFolder;
}

QString dataFolder()
{
    const QString folder = dataFolderFor(executableFolder(), userDataFolder());
    static const bool ready = [&folder] {
        g_takenAlong = takeAlongOldData(executableFolder(), folder);
        return true;
    }();
    Q_UNUSED(ready);
    return folder;
}

const TakenAlong &takenAlong()
{
    return g_takenAlong;
}

QString TakenAlong::message() const
{
    if (isEmpty())
        return {};
    QString text = u"Planwacht bewaart je afspraken voortaan in je eigen map " +
                   QDir::toNativeSeparators(to) + u".";
    if (!copied.isEmpty())
        text += u"\nDe bestanden uit " + QDir::toNativeSeparators(from) +
                u" zijn daarheen gekopieerd: " + copied.join(u", ") +
                u". Daar staan ze ook nog, maar Planwacht gebruikt ze niet meer.";
    if (!failed.isEmpty())
        text += u"\nNiet gekopieerd, kopieer ze zelf uit " + QDir::toNativeSeparators(from) +
                u": " + failed.join(u", ") + u".";
    return text;
}

TakenAlong takeAlongOldData(const QString &executableFolder, const QString &dataFolder)
{
    TakenAlong result{executableFolder, dataFolder, {}, {}};
    const QStringList dataFiles = {DataFiles::Afspraken, DataFiles::Herhaald,
                                   DataFiles::Verjaardagen};
    const QDir from(executableFolder), to(dataFolder);
    const auto anyIn = [&dataFiles](const QDir &folder) {
        return std::any_of(dataFiles.cbegin(), dataFiles.cend(),
                           [&folder](const QString &name) { return folder.exists(name); });
    };
    if (from == to || !keptDataBeside(executableFolder) || anyIn(to) || !anyIn(from))
        return result;

    QStringList names = dataFiles;
    // The UID file too: the appointments keep who they are in other calendars.
    names << Settings::FileName << DataFiles::Alarm << UidFile::FileName;
    names += from.entryList({QStringLiteral("*.bak")}, QDir::Files, QDir::Name);
    for (const QString &name : std::as_const(names)) {
        if (!from.exists(name) || to.exists(name))
            continue;
        // QFile::copy writes a new file and puts it in place whole.
        if (QFile::copy(from.filePath(name), to.filePath(name)))
            result.copied.append(name);
        else
            result.failed.append(name);
    }
    return result;
}

QString executableFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString executableName(const QString &baseName)
{
    // The build system knows what the platform puts after a program's name (".exe" or nothing).
    return baseName + QStringLiteral(PLANWACHT_EXECUTABLE_SUFFIX);
}

QString pathIn(const QString &folder, const QString &fileName)
{
    return QDir(folder).filePath(fileName);
}

} // namespace Core::ProgramFolder
