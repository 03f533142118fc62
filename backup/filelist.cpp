// The backup tool's file list: the "*.bak" files of one folder, one of them selectable.
#include "filelist.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

FileList::FileList(QWidget *parent)
    : KeepSelection(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        // A path equal to the last one reported is dropped, so fileChanged goes out only when the
        // selection comes to stand for another file or for none.
        const QString now = fileName();
        if (now == m_reported)
            return;
        m_reported = now;
        Q_EMIT fileChanged();
    });
}

void FileList::setDirectory(const QString &path)
{
    m_directory = path;
    reread();
}

void FileList::reread()
{
    const QSignalBlocker blocker(this);
    clear();
    // Forgetting the reported path means that choosing the same file again after a reread is
    // reported anew; the blocker above keeps the clearing itself silent.
    m_reported.clear();
    // Hidden files too: a name typed as ".bak" must show once it is made.
    const QStringList names = QDir(m_directory)
                                  .entryList({QStringLiteral("*.bak")}, QDir::Files | QDir::Hidden,
                                             QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    addItems(names);
    setCurrentRow(-1);
}

QString FileList::fileName() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    if (selected.isEmpty())
        return QString();
    return QDir(m_directory).filePath(selected.first()->text());
}

void FileList::setFileName(const QString &path)
{
    const QSignalBlocker blocker(this);
    const QFileInfo wanted(path);
    for (int i = 0; i < count(); ++i) {
        if (QFileInfo(QDir(m_directory).filePath(item(i)->text())) == wanted) {
            setCurrentRow(i);
            break;
        }
    }
    // Noted even though no signal goes out: with a.bak reported and b.bak set here, a later click
    // on a.bak would otherwise equal m_reported and go unreported.
    m_reported = fileName();
}
