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

BackupPane::BackupPane(RecordLayout layout, const Widgets &widgets, const QString &geenBestand,
                       QWidget *owner)
    : m_file(layout)
    , m_widgets(widgets)
    , m_geenBestand(geenBestand)
    , m_owner(owner)
{
}

bool BackupPane::isOpenOrSay() const
{
    if (!m_bestand.isEmpty())
        return true;
    Ui::Messages::information(m_owner, m_geenBestand);
    return false;
}

int BackupPane::count() const
{
    return m_widgets.list->count();
}

int BackupPane::gekozen() const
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

void BackupPane::sluit()
{
    m_bestand.clear();
    m_file.setPath({});
    m_widgets.geladen->hide();
    vul(-1);
}

const QStringList &BackupPane::lees(const QString &path)
{
    sluit();
    m_file.setPath(path);
    m_file.load();
    return lines();
}

void BackupPane::toon()
{
    m_bestand = m_file.path();
    m_widgets.geladen->show();
    vul(0);
}

void BackupPane::vul(int select)
{
    const QSignalBlocker blocker(m_widgets.list);
    const QStringList items = m_bestand.isEmpty() ? QStringList()
                                                  : Backup::listItems(lines(), layout());
    m_widgets.list->setTexts(items);
    m_widgets.list->setCurrentRow(std::min<int>(select, int(items.size()) - 1));
    toonDetails();
}

void BackupPane::toonDetails()
{
    const Backup::Details details =
        Backup::details(lines(), layout(), m_bestand.isEmpty() ? -1 : gekozen());
    const std::pair<QLabel *, QString> values[] = {{m_widgets.datum, details.datum},
                                                   {m_widgets.alarmTijd, details.alarmTijd},
                                                   {m_widgets.tijd, details.tijd},
                                                   {m_widgets.geweest, details.geweest}};
    for (const auto &[label, text] : values) {
        label->setText(text);
        // A hand-edited value may be longer than its place in the bar.
        label->setToolTip(Ui::plainToolTip(text));
    }
}

void BackupPane::schrijf(const QList<RecordChange> &changes, int select,
                         const RecordFile::Arrange &arrange)
{
    WriteResult result;
    {
        // The list and the info bar follow the lines in memory, also when the write fails.
        const auto toonLijst = qScopeGuard([this, select] { vul(select); });
        result = m_file.apply(changes, arrange);
    }
    if (result.gone > 0)
        Ui::Messages::information(m_owner, meldingVerdwenen(m_bestand));
}
