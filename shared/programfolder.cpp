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
#ifdef Q_OS_WIN
    return baseName + u".exe";
#else
    return baseName;
#endif
}

QString pathIn(const QString &folder, const QString &fileName)
{
    return QDir(folder).filePath(fileName);
}

} // namespace Core::ProgramFolder
