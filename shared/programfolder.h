// Where the programs find each other and their data files.
#pragma once

#include <QString>
#include <QStringList>

namespace Core::ProgramFolder {

// The folder of the running executable, where the programs and their data files lie together.
// A copy installed under /usr, and one whose folder cannot be written, keeps the data in the
// user's data folder instead, whoever runs it (root as well: nothing of a user's is written into
// the system's folders). All three programs apply the same rule, so they find the same files.
// The first call in a run makes the folder ready: what an earlier version kept beside the
// installed programs is taken along (takeAlongOldData; takenAlong() tells what).
QString dataFolder();

// The same rule for a given executable folder and a given user data folder.
QString dataFolderFor(const QString &executableFolder, const QString &userDataFolder);

// What became of the data files an earlier version kept beside an installed copy.
struct TakenAlong
{
    QString from, to;   // the folders
    QStringList copied; // file names, as they are in both folders now
    QStringList failed; // file names that could not be copied

    bool isEmpty() const { return copied.isEmpty() && failed.isEmpty(); }
    // What the user is told, once: where the data are now and what was copied there. Empty when
    // nothing was taken along.
    QString message() const;
};

// On the first start in the user's data folder (it holds none of the three data files yet),
// the files an earlier version kept beside an installed copy that this user could write (root,
// mostly) are copied there: the data files, the settings, a waiting hand-off file and the backup
// files. Nothing is ever removed from the old place. At any later start there is nothing to take.
TakenAlong takeAlongOldData(const QString &executableFolder, const QString &dataFolder);
// What this run's first dataFolder() took along; empty at every start but the first in the
// user's folder.
const TakenAlong &takenAlong();

// The folder that holds the running executable; documents such as the manual lie here.
QString executableFolder();

// The file name of a companion program on this platform ("Belmelder" here, "Belmelder.exe" on
// Windows).
QString executableName(const QString &baseName);

// Full path of a file in a folder, with the folder's separator handled.
QString pathIn(const QString &folder, const QString &fileName);

} // namespace Core::ProgramFolder
