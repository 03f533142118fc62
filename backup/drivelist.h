// The backup tool's drive list: the mounted volumes, to open a folder list at one of them.
#pragma once

#include <QComboBox>

class FolderList;

// Lists the mounted volumes, the root first. Choosing one opens the folder list at its root;
// when the folder list moves to another volume, the list follows.
class DriveList : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveList(QWidget *parent = nullptr);

    void setFolderList(FolderList *folders);

private:
    void showVolumeOf(const QString &path);

    FolderList *m_folders = nullptr;
};
