// One pane of the backup tool: an appointments file held line for line, its list of records and
// its half of the info bar. The source pane and the backup pane are two of these.
#include "BackupPane.h"

#include "backupfile.h"
#include "messages.h"
#include "plaintext.h"
#include "recordlist.h"

#include <QLabel>
#include <QScopeGuard>
#include <QSignalBlocker>

using namespace Core;

BackupPane::BackupPane(RecordLayout layout, const Widgets &widgets, const QString &noFileText,
                       QWidget *owner)
    : m_file(layout)
    , m_widgets(widgets)
    , m_noFileText(noFileText)
    , m_owner(owner)
{
}

bool BackupPane::isOpenOrSay() const
{
    if (!m_fileName.isEmpty())
        return true;
    Ui::Messages::information(m_owner, m_noFileText);
    return false;
}

int BackupPane::count() const
{
    return m_widgets.list->count();
}

int BackupPane::selectedRow() const
{
    return m_widgets.list->selectedRow();
}

QString BackupPane::item(int index) const
{
    return m_widgets.list->text(index);
}

QStringList BackupPane::record(int index) const
{
    return Backup::record(lines(), layout(), index);
}

RecordRef BackupPane::ref(int index) const
{
    return recordRef(lines(), layout(), index);
}

void BackupPane::close()
{
    m_fileName.clear();
    m_file.setPath({});
    m_widgets.loaded->hide();
    fill(-1);
}

const QStringList &BackupPane::read(const QString &path)
{
    close();
    m_file.setPath(path);
    m_file.load();
    return lines();
}

void BackupPane::show()
{
    m_fileName = m_file.path();
    m_widgets.loaded->show();
    fill(0);
}

void BackupPane::fill(int select)
{
    const QSignalBlocker blocker(m_widgets.list);
    const QStringList items = m_fileName.isEmpty() ? QStringList()
                                                  : Backup::listItems(lines(), layout());
    m_widgets.list->setTexts(items);
    m_widgets.list->setCurrentRow(std::min<int>(select, int(items.size()) - 1));
    showDetails();
}

void BackupPane::showDetails()
{
    const Backup::Details details =
        Backup::details(lines(), layout(), m_fileName.isEmpty() ? -1 : selectedRow());
    const std::pair<QLabel *, QString> values[] = {{m_widgets.datum, details.datum},
                                                   {m_widgets.alarmTijd, details.alarmTijd},
                                                   {m_widgets.tijd, details.tijd},
                                                   {m_widgets.geweest, details.geweest}};
    // A hand-edited value may be longer than its place in the bar.
    for (const auto &[label, text] : values)
        Ui::showShortened(label, text, label->width());
}

void BackupPane::write(const QList<RecordChange> &changes, int select,
                         const RecordFile::Arrange &arrange)
{
    WriteResult result;
    {
        // The list and the info bar follow the lines in memory, also when the write fails.
        const auto showList = qScopeGuard([this, select] { fill(select); });
        result = m_file.apply(changes, arrange);
    }
    if (result.gone > 0)
        Ui::Messages::information(m_owner, goneMessage(m_fileName));
}
