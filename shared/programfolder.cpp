// Where the programs find each other and their data files.
#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Core::ProgramFolder {

QString dataFolderFor(const QString &executableFolder, const QString &userDataFolder)
{
    if (QFileInfo(executableFolder).isWritable())
        return executableFolder;
    QDir().mkpath(userDataFolder);
    return userDataFolder;
}

QString dataFolder()
{
    // One name for all three programs: each has its own application name, so the per-program
    // data location would differ between them.
    const QString userData =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Planwacht";
    return dataFolderFor(executableFolder(), userData);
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
