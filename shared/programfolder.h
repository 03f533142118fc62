// Where the programs find each other and their data files.
#pragma once

#include <QString>

namespace Core::ProgramFolder {

// The folder of the running executable, where the programs and their data files lie together.
// When that folder cannot be written (an installed copy), the data live in the user's data
// folder instead; all three programs apply the same rule, so they find the same files.
QString dataFolder();

// The same rule for a given executable folder and a given user data folder.
QString dataFolderFor(const QString &executableFolder, const QString &userDataFolder);

// The folder that holds the running executable; documents such as the manual lie here.
QString executableFolder();

// The file name of a companion program on this platform ("Belmelder" here, "Belmelder.exe" on
// Windows).
QString executableName(const QString &baseName);

// Full path of a file in a folder, with the folder's separator handled.
QString pathIn(const QString &folder, const QString &fileName);

} // namespace Core::ProgramFolder
