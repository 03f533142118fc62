// The backup tool's drive list: the mounted volumes, to open a folder list at one of them.
#include "drivelist.h"

#include "folderlist.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

DriveList::DriveList(QWidget *parent)
    : QComboBox(parent)
{
    QList<QStorageInfo> volumes;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Files mounted into place (containers do this) are no place to keep backups.
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            volumes.append(volume);
    }
    std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo &a, const QStorageInfo &b) {
        if (a.isRoot() != b.isRoot())
            return a.isRoot();
        return a.rootPath() < b.rootPath();
    });
    for (const QStorageInfo &volume : volumes) {
        const QString root = QDir::toNativeSeparators(volume.rootPath());
        const QString name = volume.name();
        addItem(name.isEmpty() ? root : root + QStringLiteral("  [") + name + u']',
                volume.rootPath());
    }
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_folders)
            m_folders->setDirectory(itemData(index).toString());
    });
}

void DriveList::setFolderList(FolderList *folders)
{
    m_folders = folders;
    connect(folders, &FolderList::directoryChanged, this, &DriveList::showVolumeOf);
    showVolumeOf(folders->directory());
}

void DriveList::showVolumeOf(const QString &path)
{
    // The volume whose root is the longest start of the path.
    int best = -1;
    qsizetype bestLength = -1;
    const QString folder = QDir::cleanPath(path) + u'/';
    for (int i = 0; i < count(); ++i) {
        QString root = QDir::cleanPath(itemData(i).toString());
        if (!root.endsWith(u'/'))
            root += u'/';
        if (folder.startsWith(root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best >= 0)
        setCurrentIndex(best);
}
