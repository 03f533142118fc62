// The backup tool's main window: the source pane, the backup pane and the actions between them.
#include "BackupFrm.h"

#include "WijzigenFrm.h"
#include "application.h"
#include "backupfile.h"
#include "dialogparts.h"
#include "drivelist.h"
#include "filelist.h"
#include "folderlist.h"
#include "linefile.h"
#include "messages.h"
#include "programfolder.h"
#include "recordlist.h"
#include "records.h"
#include "sorting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

using namespace Core;

namespace {

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

TBackupForm::TBackupForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    // The pictures live in this library; a static link would drop them unless asked for.
    Q_INIT_RESOURCE(backup);
    ui.setupUi(this);
    m_source.emplace(
        Layouts::Afspraken,
        BackupPane::Widgets{ui.BronList, ui.Geladen1, ui.Datum, ui.AlarmTijd, ui.Tijd, ui.Geweest},
        QStringLiteral("Geen bronbestand geopend!"), this);
    m_backup.emplace(Layouts::Backup,
                     BackupPane::Widgets{ui.BackupList, ui.Geladen2, ui.Datum2, ui.AlarmTijd2,
                                         ui.Tijd2, ui.Geweest2},
                     QStringLiteral("Geen backupbestand geopend!"), this);
    // The edit dialog lives as long as the window and is shown for each edit.
    WijzigenForm = new TWijzigenForm(this);

    // Only these seven take the focus, in this order, and their keys are the window's commands.
    const QList<QWidget *> focusOrder = {ui.Dir1,      ui.DriveComboBox1, ui.BronList,
                                         ui.Dir2,      ui.DriveComboBox2, ui.File1,
                                         ui.BackupList};
    for (qsizetype i = 0; i < focusOrder.size(); ++i) {
        focusOrder.at(i)->installEventFilter(this);
        if (i > 0)
            setTabOrder(focusOrder.at(i - 1), focusOrder.at(i));
    }
    // A double click anywhere in a list edits its selected item.
    ui.BronList->viewport()->installEventFilter(this);
    ui.BackupList->viewport()->installEventFilter(this);

    const std::pair<QToolButton *, void (TBackupForm::*)()> buttons[] = {
        {ui.Sluiten_Btn, &TBackupForm::Sluiten_BtnClick},
        {ui.Info_Btn, &TBackupForm::Info_BtnClick},
        {ui.Vernieuwen_Btn, &TBackupForm::Dir1Change},
        {ui.Sorteer1_Btn, &TBackupForm::Sorteer1_BtnClick},
        {ui.Info_Bron_Btn, &TBackupForm::Info_Bron_BtnClick},
        {ui.Nieuw_Btn, &TBackupForm::Nieuw_BtnClick},
        {ui.WisBestand_Btn, &TBackupForm::WisBestand_BtnClick},
        {ui.Sorteer2_Btn, &TBackupForm::Sorteer2_BtnClick},
        {ui.Info_Backup_Btn, &TBackupForm::Info_Backup_BtnClick},
        {ui.Toevoegen_Btn, &TBackupForm::Toevoegen_BtnClick},
        {ui.Toevoegen2_Btn, &TBackupForm::Toevoegen2_BtnClick},
        {ui.VoegAllesToe_Btn, &TBackupForm::VoegAllesToe_BtnClick},
        {ui.VoegAllesToe2_Btn, &TBackupForm::VoegAllesToe2_BtnClick},
        {ui.VerwijderBron_Btn, &TBackupForm::VerwijderBron_BtnClick},
        {ui.VerwijderBackup_Btn, &TBackupForm::VerwijderBackup_BtnClick},
        {ui.Wijzigen_Btn, &TBackupForm::Wijzigen_BtnClick},
        {ui.Wijzigen2_Btn, &TBackupForm::Wijzigen2_BtnClick},
    };
    // Every action catches its own errors (Ui::guard): a file that cannot be read or written
    // ends it with the central error box.
    for (const auto &[button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, Ui::guard(this, handler));
    connect(ui.Dir1, &FolderList::directoryChanged, this, Ui::guard(this, &TBackupForm::Dir1Change));
    connect(ui.Dir2, &FolderList::directoryChanged, this, Ui::guard(this, &TBackupForm::Dir2Change));
    connect(ui.File1, &FileList::fileChanged, this, Ui::guard(this, &TBackupForm::File1Change));
    connect(ui.BronList, &RecordList::selectedRowChanged, this,
            Ui::guard(this, &TBackupForm::BronListClick));
    connect(ui.BackupList, &RecordList::selectedRowChanged, this,
            Ui::guard(this, &TBackupForm::BackupListClick));

    // Both folder lists start in the working folder, where Planwacht starts this program, so
    // that its own appointments file opens at once.
    const QString start = QDir::currentPath();
    {
        const QSignalBlocker b1(ui.Dir1), b2(ui.Dir2);
        ui.Dir1->setDirectory(start);
        ui.Dir2->setDirectory(start);
    }
    ui.DriveComboBox1->setFolderList(ui.Dir1);
    ui.DriveComboBox2->setFolderList(ui.Dir2);
    ui.File1->setDirectory(ui.Dir2->directory());
}

void TBackupForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    Ui::runGuarded([this] { FormShow(); });
}

void TBackupForm::FormShow()
{
    ui.Info_Bron_Btn->setIcon(ui.Info_Btn->icon());
    ui.Info_Backup_Btn->setIcon(ui.Info_Btn->icon());
    ui.Sorteer2_Btn->setIcon(ui.Sorteer1_Btn->icon());
    ui.Beschrijving_Lbl->setText(
        QStringLiteral("LET OP: alle wijzigingen worden direct opgeslagen!"));
    ui.KVCopyright_Lbl->setText(Backup::rightsText());
    // Sized once its texts are in, then centred; loading the panes changes no size.
    ui.alignColumns(this);
    Ui::centreOnScreen(this);
    ui.Dir1->setFocus();
    Dir1Change();
    File1Change();
}

// --- Loading the panes --------------------------------------------------------------------------
// A pane is emptied before reading, so a file that cannot be read leaves it with no file open
// rather than with the name of one file and the lines of another.

void TBackupForm::Dir1Change()
{
    m_source->close();
    const QString fileName = ProgramFolder::pathIn(ui.Dir1->directory(), DataFiles::Afspraken);
    if (!QFileInfo::exists(fileName))
        return;
    m_source->read(fileName);
    m_source->show();
}

void TBackupForm::File1Change()
{
    m_backup->close();
    const QString fileName = ui.File1->fileName();
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    if (!Backup::isValid(m_backup->read(fileName))) {
        m_backup->close();
        Ui::Messages::information(this,
                                  QStringLiteral("Dit is geen geldig PlanwachtBackup-bestand!"));
        return;
    }
    m_backup->show();
}

void TBackupForm::Dir2Change()
{
    // A new folder offers its own files, none of them chosen yet.
    ui.File1->setDirectory(ui.Dir2->directory());
    File1Change();
    ui.Geladen2->hide();
}

void TBackupForm::BronListClick()
{
    m_source->showDetails();
}

void TBackupForm::BackupListClick()
{
    m_backup->showDetails();
}

// --- Files --------------------------------------------------------------------------------------

void TBackupForm::Nieuw_BtnClick()
{
    const QString map = ui.Dir2->directory();
    const std::optional<QString> name =
        Ui::Messages::input(this, QStringLiteral("Nieuw bestand"), nativePath(map));
    if (!name || name->isEmpty())
        return;
    const QString fileName = ProgramFolder::pathIn(map, Backup::bakName(*name));
    if (QFileInfo::exists(fileName) &&
        !Ui::Messages::yesNo(this, QStringLiteral("Bestand bestaat al. Overschrijven?"),
                             nativePath(fileName)))
        return;
    // Written apart from the open pane, so a failed write leaves that pane as it was; under the
    // file's lock, as every write of a shared file.
    {
        const FileLock lock(fileName);
        LineFile::save(fileName, Backup::newFile());
    }
    ui.File1->reread();
    ui.File1->setFileName(fileName);
    File1Change();
}

void TBackupForm::WisBestand_BtnClick()
{
    const QString fileName = ui.File1->fileName();
    if (fileName.isEmpty()) {
        Ui::Messages::information(this, QStringLiteral("Geen bestand geselecteerd!"));
        return;
    }
    if (!Ui::Messages::yesNo(this, QStringLiteral("Bestand verwijderen?"), nativePath(fileName)))
        return;
    // A file that cannot be deleted simply shows again in the list.
    QFile::remove(fileName);
    ui.File1->reread();
    File1Change();
}

void TBackupForm::Info_BtnClick() { Ui::Messages::information(this, Backup::aboutText()); }

void TBackupForm::Sluiten_BtnClick() { close(); }

void TBackupForm::Info_Bron_BtnClick()
{
    Ui::Messages::information(
        this, Backup::sourceInformation(m_source->fileName(), m_source->count(), m_source->lines(),
                                        Backup::lastWriteTime(m_source->fileName())));
}

void TBackupForm::Info_Backup_BtnClick()
{
    Ui::Messages::information(
        this, Backup::backupInformation(m_backup->fileName(), m_backup->count(),
                                        Backup::lastWriteTime(m_backup->fileName())));
}

// --- Copying, deleting and editing items --------------------------------------------------------
// The handlers of the two directions and panes are the same actions.

void TBackupForm::Toevoegen_BtnClick() { copy(*m_source, *m_backup); }
void TBackupForm::Toevoegen2_BtnClick() { copy(*m_backup, *m_source); }
void TBackupForm::VoegAllesToe_BtnClick() { copyAll(*m_source, *m_backup); }
void TBackupForm::VoegAllesToe2_BtnClick() { copyAll(*m_backup, *m_source); }
void TBackupForm::VerwijderBron_BtnClick() { removeSelected(*m_source); }
void TBackupForm::VerwijderBackup_BtnClick() { removeSelected(*m_backup); }
void TBackupForm::Wijzigen_BtnClick() { change(*m_source); }
void TBackupForm::Wijzigen2_BtnClick() { change(*m_backup); }
void TBackupForm::Sorteer1_BtnClick()
{
    sortPane(*m_source);
}
void TBackupForm::Sorteer2_BtnClick()
{
    sortPane(*m_backup);
}

bool TBackupForm::bothOpen()
{
    return m_source->isOpenOrSay() && m_backup->isOpenOrSay();
}

// The copy goes behind the receiving pane's records, flag and all; that pane's selection and
// info bar stay as they were.
void TBackupForm::copy(BackupPane &from, BackupPane &to)
{
    if (!bothOpen())
        return;
    const int k = from.selectedRow();
    if (k < 0)
        return;
    to.write({RecordChange::add(from.record(k))}, to.selectedRow());
}

// Written once, after every record is added.
void TBackupForm::copyAll(BackupPane &from, BackupPane &to)
{
    if (!bothOpen() || from.count() == 0)
        return;
    QList<RecordChange> changes;
    changes.reserve(from.count());
    for (int k = 0; k < from.count(); ++k)
        changes.append(RecordChange::add(from.record(k)));
    to.write(changes, to.selectedRow());
}

// Afterwards the item that moved into the deleted one's place is selected, else the new last.
void TBackupForm::removeSelected(BackupPane &pane)
{
    if (!pane.isOpenOrSay())
        return;
    const int k = pane.selectedRow();
    if (k < 0 || !Ui::Messages::yesNo(this, QStringLiteral("Item verwijderen?"), pane.item(k)))
        return;
    pane.write({RecordChange::remove(pane.ref(k))},
                 Backup::selectionAfterDelete(k, pane.count() - 1));
}

// All five lines are written back as the dialog gives them; the edited item stays selected.
// Only when the user left "Geweest" as it was and Planwacht marked the item meanwhile does the
// file's flag stay, so the mark is not undone (and its alarm not given again).
void TBackupForm::change(BackupPane &pane)
{
    if (!pane.isOpenOrSay())
        return;
    const int k = pane.selectedRow();
    if (k < 0)
        return;
    const RecordRef record = pane.ref(k);
    WijzigenForm->fill(pane.record(k));
    if (WijzigenForm->exec() != QDialog::Accepted)
        return;
    const QStringList lines = WijzigenForm->record();
    pane.write({WijzigenForm->geweestChanged() ? RecordChange::replace(record, lines)
                                                 : RecordChange::edit(record, lines)},
                 k);
}

// The pane shows the sorted lines it wrote, from the first item.
void TBackupForm::sortPane(BackupPane &pane)
{
    if (pane.lines().size() <= 2)
        return;
    const int header = pane.layout().header;
    pane.write({}, 0, [header](QStringList &lines) { sortAfspraken(lines, header); });
}

// --- Keyboard -----------------------------------------------------------------------------------

bool TBackupForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        Ui::runGuarded([&] { Dir1KeyDown(watched, key->key(), key->modifiers()); });
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ui.BronList->viewport())
            Ui::runGuarded([this] { Wijzigen_BtnClick(); });
        else if (watched == ui.BackupList->viewport())
            Ui::runGuarded([this] { Wijzigen2_BtnClick(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TBackupForm::Dir1KeyDown(QObject *sender, int key, Qt::KeyboardModifiers shift)
{
    using Backup::Command;
    static const std::pair<Command, void (TBackupForm::*)()> handlers[] = {
        {Command::Sluiten, &TBackupForm::Sluiten_BtnClick},
        {Command::Information, &TBackupForm::Info_BtnClick},
        {Command::Refresh, &TBackupForm::Dir1Change},
        {Command::NewFile, &TBackupForm::Nieuw_BtnClick},
        {Command::DeleteFile, &TBackupForm::WisBestand_BtnClick},
        {Command::InfoSource, &TBackupForm::Info_Bron_BtnClick},
        {Command::InfoBackup, &TBackupForm::Info_Backup_BtnClick},
        {Command::Add, &TBackupForm::Toevoegen_BtnClick},
        {Command::Add2, &TBackupForm::Toevoegen2_BtnClick},
        {Command::AddAll, &TBackupForm::VoegAllesToe_BtnClick},
        {Command::AddAll2, &TBackupForm::VoegAllesToe2_BtnClick},
        {Command::RemoveSource, &TBackupForm::VerwijderBron_BtnClick},
        {Command::RemoveBackup, &TBackupForm::VerwijderBackup_BtnClick},
        {Command::Change, &TBackupForm::Wijzigen_BtnClick},
        {Command::Change2, &TBackupForm::Wijzigen2_BtnClick},
    };
    const Backup::KeyFocus focus = sender == ui.BronList     ? Backup::KeyFocus::BronList
                                   : sender == ui.BackupList ? Backup::KeyFocus::BackupList
                                                             : Backup::KeyFocus::Elsewhere;
    const Command command = Backup::commandFor(key, shift, focus);
    for (const auto &[each, handler] : handlers) {
        if (each == command) {
            (this->*handler)();
            return;
        }
    }
}
