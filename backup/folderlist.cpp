// The backup tool's folder list: the folders of the current path and the subfolders in it.
#include "folderlist.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

namespace {
constexpr int PathRole = Qt::UserRole;
}

FolderList::FolderList(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setIndentation(fontMetrics().horizontalAdvance(QStringLiteral("MM")) / 2);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A long folder name scrolls into view rather than being cut short.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The path is copied out of the item before setDirectory runs, because fill() deletes every
    // item, the activated one included.
    connect(this, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { setDirectory(item->data(0, PathRole).toString()); });
}

int FolderList::sizeHintForColumn(int column) const
{
    // The header sizes the column by this hint: in a viewport of 300 pixels, contents of 120 give
    // 300, while contents of 450 give 450 and a scroll bar.
    return std::max(QTreeWidget::sizeHintForColumn(column), viewport()->width());
}

void FolderList::setDirectory(const QString &path)
{
    QDir dir(QDir::cleanPath(QDir(path).absolutePath()));
    while (!dir.exists() && dir.cdUp()) {
    }
    const QString chosen = dir.absolutePath();
    const bool changed = chosen != m_directory;
    m_directory = chosen;
    // Filled even when the folder stays the same, which rereads its subfolders. The signal comes
    // after it, so a receiver finds the list already up to date.
    fill();
    if (changed)
        Q_EMIT directoryChanged(m_directory);
}

void FolderList::fill()
{
    clear();
    // Climbs from the current folder and puts each parent in front, so /home/user gives /, /home,
    // /home/user. The chain holds at least the current folder, so `parent` is set once its items
    // are made.
    QStringList chain;
    for (QDir dir(m_directory);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem *parent = nullptr;
    for (const QString &folder : chain) {
        // A root has no file name, so its whole path becomes the text.
        const QString name = QFileInfo(folder).fileName();
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, name.isEmpty() ? QDir::toNativeSeparators(folder) : name);
        item->setIcon(0, open);
        item->setData(0, PathRole, folder);
        parent = item;
    }
    const QFileInfoList children =
        QDir(m_directory)
            .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                           QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo &child : children) {
        auto *item = new QTreeWidgetItem(parent);
        item->setText(0, child.fileName());
        item->setIcon(0, closed);
        item->setData(0, PathRole, child.absoluteFilePath());
    }
    // Items cannot be expanded by the user here, so without this the subfolders would stay hidden.
    expandAll();
    setCurrentItem(parent);
    scrollToItem(parent, QAbstractItemView::PositionAtCenter);
}
