// The backup tool's folder list: the folders of the current path and the subfolders in it.
#pragma once

#include <QTreeWidget>

// Shows the current folder as the last of the folders that lead to it, from the root down, and
// under it its subfolders. A double click or Enter on a folder opens it. The folders are read
// when the list changes folder, not watched: the list is what the user last opened.
class FolderList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    QString directory() const { return m_directory; }
    // Opens a folder, or the nearest existing folder above it; reports a change of folder.
    void setDirectory(const QString &path);

    // The window gives it its size; it asks for no more than its minimum.
    QSize sizeHint() const override { return minimumSize(); }

protected:
    // At least as wide as the list, so a selected folder is marked across it.
    int sizeHintForColumn(int column) const override;

Q_SIGNALS:
    void directoryChanged(const QString &path);

private:
    void fill();

    QString m_directory;
};
