// The backup tool's main window: the source pane, the backup pane and the actions between them.
#include "BackupFrm.h"

#include "WijzigenFrm.h"
#include "backupfile.h"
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
#include <QSignalBlocker>
#include <QToolButton>

using namespace Core;

namespace {

const RecordLayout BronIndeling = Layouts::Afspraken;
const RecordLayout BackupIndeling = Layouts::Backup;

int geselecteerd(const RecordList *list)
{
    return list->selectedRow();
}

void selecteer(RecordList *list, int row)
{
    const QSignalBlocker blocker(list);
    list->setCurrentRow(row);
}

// Fills a list and selects its first item, which the caller then shows in the info bar.
void vulLijst(RecordList *list, const QStringList &items)
{
    const QSignalBlocker blocker(list);
    list->setTexts(items);
    list->setCurrentRow(items.isEmpty() ? -1 : 0);
}

void toonDetails(const Backup::Details &details, QLabel *datum, QLabel *alarmTijd, QLabel *tijd,
                 QLabel *geweest)
{
    const std::pair<QLabel *, QString> values[] = {{datum, details.datum},
                                                   {alarmTijd, details.alarmTijd},
                                                   {tijd, details.tijd},
                                                   {geweest, details.geweest}};
    for (const auto &[label, text] : values) {
        label->setText(text);
        // A hand-edited value may be longer than its place in the bar.
        label->setToolTip(text);
    }
}

QString pad(const QString &path)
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
    for (const auto &[button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, handler);
    connect(ui.Dir1, &FolderList::directoryChanged, this, &TBackupForm::Dir1Change);
    connect(ui.Dir2, &FolderList::directoryChanged, this, &TBackupForm::Dir2Change);
    connect(ui.File1, &FileList::fileChanged, this, &TBackupForm::File1Change);
    connect(ui.BronList, &RecordList::currentRowChanged, this, &TBackupForm::BronListClick);
    connect(ui.BackupList, &RecordList::currentRowChanged, this, &TBackupForm::BackupListClick);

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
    if (m_getoond)
        return;
    m_getoond = true;
    FormShow();
}

void TBackupForm::FormShow()
{
    ui.Info_Bron_Btn->setIcon(ui.Info_Btn->icon());
    ui.Info_Backup_Btn->setIcon(ui.Info_Btn->icon());
    ui.Sorteer2_Btn->setIcon(ui.Sorteer1_Btn->icon());
    ui.Beschrijving_Lbl->setText(
        QStringLiteral("LET OP: alle wijzigingen worden direct opgeslagen!"));
    ui.KVCopyright_Lbl->setText(Backup::rechtenTekst());
    // Sized once its texts are in, then centred; loading the panes changes no size.
    ui.lijnKolommenUit(this);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    ui.Dir1->setFocus();
    Dir1Change();
    File1Change();
}

// --- Loading the panes --------------------------------------------------------------------------

void TBackupForm::Dir1Change()
{
    // The pane is emptied before reading, so a file that cannot be read leaves it with no file
    // open rather than with the name of one file and the lines of another.
    BronBestand.clear();
    BronHList.clear();
    vulLijst(ui.BronList, {});
    ui.Geladen1->hide();
    BronListClick();

    const QString bestand = ProgramFolder::pathIn(ui.Dir1->directory(), Bestanden::Afspraken);
    if (QFileInfo::exists(bestand)) {
        m_bron.setPath(bestand);
        toonBron(bestand, m_bron.load());
    }
}

void TBackupForm::toonBron(const QString &bestand, QStringList regels)
{
    BronHList = std::move(regels);
    BronBestand = bestand;
    ui.Geladen1->show();
    vulLijst(ui.BronList, Backup::lijstItems(BronHList, BronIndeling));
    BronListClick();
}

void TBackupForm::File1Change()
{
    BackupBestand.clear();
    BackupHList.clear();
    vulLijst(ui.BackupList, {});
    ui.Geladen2->hide();
    BackupListClick();

    const QString bestand = ui.File1->fileName();
    if (bestand.isEmpty() || !QFileInfo::exists(bestand))
        return;
    m_backup.setPath(bestand);
    QStringList regels = m_backup.load();
    if (!Backup::isGeldig(regels)) {
        Ui::Messages::informatie(this,
                                 QStringLiteral("Dit is geen geldig PlanwachtBackup-bestand!"));
        return;
    }
    toonBackup(bestand, std::move(regels));
}

void TBackupForm::toonBackup(const QString &bestand, QStringList regels)
{
    BackupHList = std::move(regels);
    BackupBestand = bestand;
    ui.Geladen2->show();
    vulLijst(ui.BackupList, Backup::lijstItems(BackupHList, BackupIndeling));
    BackupListClick();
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
    toonDetails(Backup::details(BronHList, BronIndeling, geselecteerd(ui.BronList)), ui.Datum,
                ui.AlarmTijd, ui.Tijd, ui.Geweest);
}

void TBackupForm::BackupListClick()
{
    toonDetails(Backup::details(BackupHList, BackupIndeling, geselecteerd(ui.BackupList)),
                ui.Datum2, ui.AlarmTijd2, ui.Tijd2, ui.Geweest2);
}

// --- Files --------------------------------------------------------------------------------------

void TBackupForm::SchrijfBron(QStringList &regels, const QList<RecordChange> &wijzigingen,
                              bool sorteren)
{
    const auto orden = [](QStringList &lines) { sorteerAfspraken(lines, BronIndeling.header); };
    if (!verwerk(writeChanges(m_bron, regels, BronIndeling, wijzigingen,
                              sorteren ? orden : std::function<void(QStringList &)>()),
                 BronBestand))
        toonBron(BronBestand, regels);
}

void TBackupForm::SchrijfBackup(QStringList &regels, const QList<RecordChange> &wijzigingen,
                                bool sorteren)
{
    const auto orden = [](QStringList &lines) { sorteerAfspraken(lines, BackupIndeling.header); };
    if (!verwerk(writeChanges(m_backup, regels, BackupIndeling, wijzigingen,
                              sorteren ? orden : std::function<void(QStringList &)>()),
                 BackupBestand))
        toonBackup(BackupBestand, regels);
}

// True when the lines were written as the pane holds them; otherwise the pane must show what
// the file holds now.
bool TBackupForm::verwerk(WriteOutcome uitkomst, const QString &bestand)
{
    if (uitkomst == WriteOutcome::Gone)
        Ui::Messages::informatie(this, meldingVerdwenen(bestand));
    return uitkomst == WriteOutcome::Written;
}

void TBackupForm::Nieuw_BtnClick()
{
    const QString map = ui.Dir2->directory();
    const std::optional<QString> naam =
        Ui::Messages::invoer(this, QStringLiteral("Nieuw bestand"), pad(map));
    if (!naam || naam->isEmpty())
        return;
    const QString bestand = ProgramFolder::pathIn(map, Backup::bakNaam(*naam));
    if (QFileInfo::exists(bestand) &&
        !Ui::Messages::jaNee(this, QStringLiteral("Bestand bestaat al. Overschrijven?"),
                             pad(bestand)))
        return;
    // Written apart from the open pane, so a failed write leaves that pane as it was.
    LineFile::save(bestand, Backup::nieuwBestand());
    ui.File1->reread();
    ui.File1->setFileName(bestand);
    File1Change();
}

void TBackupForm::WisBestand_BtnClick()
{
    const QString bestand = ui.File1->fileName();
    if (bestand.isEmpty()) {
        Ui::Messages::informatie(this, QStringLiteral("Geen bestand geselecteerd!"));
        return;
    }
    if (!Ui::Messages::jaNee(this, QStringLiteral("Bestand verwijderen?"), pad(bestand)))
        return;
    // A file that cannot be deleted simply shows again in the list.
    QFile::remove(bestand);
    ui.File1->reread();
    BackupBestand.clear();
    File1Change();
}

void TBackupForm::Info_BtnClick()
{
    Ui::Messages::informatie(this, Backup::overTekst());
}

void TBackupForm::Sluiten_BtnClick()
{
    close();
}

void TBackupForm::Info_Bron_BtnClick()
{
    Ui::Messages::informatie(this,
                             Backup::bronInformatie(BronBestand, ui.BronList->count(), BronHList,
                                                    Backup::laatsteWijziging(BronBestand)));
}

void TBackupForm::Info_Backup_BtnClick()
{
    Ui::Messages::informatie(this,
                             Backup::backupInformatie(BackupBestand, ui.BackupList->count(),
                                                      Backup::laatsteWijziging(BackupBestand)));
}

// --- Copying, deleting and editing items --------------------------------------------------------

bool TBackupForm::bronOpen()
{
    if (!BronBestand.isEmpty())
        return true;
    Ui::Messages::informatie(this, QStringLiteral("Geen bronbestand geopend!"));
    return false;
}

bool TBackupForm::backupOpen()
{
    if (!BackupBestand.isEmpty())
        return true;
    Ui::Messages::informatie(this, QStringLiteral("Geen backupbestand geopend!"));
    return false;
}

bool TBackupForm::beideOpen()
{
    return bronOpen() && backupOpen();
}

void TBackupForm::Toevoegen_BtnClick()
{
    if (!beideOpen())
        return;
    const int k = geselecteerd(ui.BronList);
    if (k < 0)
        return;
    const QStringList record = Backup::record(BronHList, BronIndeling, k);
    Backup::voegToe(BackupHList, BackupIndeling, record);
    ui.BackupList->addTexts({record.at(AfspraakRecord::Beschrijving)});
    SchrijfBackup(BackupHList, {RecordChange::add(record)});
}

void TBackupForm::Toevoegen2_BtnClick()
{
    if (!beideOpen())
        return;
    const int k = geselecteerd(ui.BackupList);
    if (k < 0)
        return;
    const QStringList record = Backup::record(BackupHList, BackupIndeling, k);
    Backup::voegToe(BronHList, BronIndeling, record);
    ui.BronList->addTexts({record.at(AfspraakRecord::Beschrijving)});
    SchrijfBron(BronHList, {RecordChange::add(record)});
}

void TBackupForm::VoegAllesToe_BtnClick()
{
    if (!beideOpen() || ui.BronList->count() == 0)
        return;
    QStringList items;
    QList<RecordChange> wijzigingen;
    for (int k = 0; k < ui.BronList->count(); ++k) {
        const QStringList record = Backup::record(BronHList, BronIndeling, k);
        Backup::voegToe(BackupHList, BackupIndeling, record);
        items.append(record.at(AfspraakRecord::Beschrijving));
        wijzigingen.append(RecordChange::add(record));
    }
    ui.BackupList->addTexts(items);
    SchrijfBackup(BackupHList, wijzigingen);
}

void TBackupForm::VoegAllesToe2_BtnClick()
{
    if (!beideOpen() || ui.BackupList->count() == 0)
        return;
    QStringList items;
    QList<RecordChange> wijzigingen;
    for (int k = 0; k < ui.BackupList->count(); ++k) {
        const QStringList record = Backup::record(BackupHList, BackupIndeling, k);
        Backup::voegToe(BronHList, BronIndeling, record);
        items.append(record.at(AfspraakRecord::Beschrijving));
        wijzigingen.append(RecordChange::add(record));
    }
    ui.BronList->addTexts(items);
    SchrijfBron(BronHList, wijzigingen);
}

void TBackupForm::VerwijderBron_BtnClick()
{
    if (!bronOpen())
        return;
    const int k = geselecteerd(ui.BronList);
    if (k < 0 ||
        !Ui::Messages::jaNee(this, QStringLiteral("Item verwijderen?"), ui.BronList->text(k)))
        return;
    const RecordChange wijziging = RecordChange::remove(recordLines(BronHList, BronIndeling, k));
    Backup::verwijder(BronHList, BronIndeling, k);
    {
        const QSignalBlocker blocker(ui.BronList);
        ui.BronList->removeRow(k);
    }
    selecteer(ui.BronList, Backup::selectieNaVerwijderen(k, ui.BronList->count()));
    BronListClick();
    SchrijfBron(BronHList, {wijziging});
}

void TBackupForm::VerwijderBackup_BtnClick()
{
    if (!backupOpen())
        return;
    const int k = geselecteerd(ui.BackupList);
    if (k < 0 ||
        !Ui::Messages::jaNee(this, QStringLiteral("Item verwijderen?"), ui.BackupList->text(k)))
        return;
    const RecordChange wijziging =
        RecordChange::remove(recordLines(BackupHList, BackupIndeling, k));
    Backup::verwijder(BackupHList, BackupIndeling, k);
    {
        const QSignalBlocker blocker(ui.BackupList);
        ui.BackupList->removeRow(k);
    }
    selecteer(ui.BackupList, Backup::selectieNaVerwijderen(k, ui.BackupList->count()));
    BackupListClick();
    SchrijfBackup(BackupHList, {wijziging});
}

void TBackupForm::Wijzigen_BtnClick()
{
    if (!bronOpen())
        return;
    const int k = geselecteerd(ui.BronList);
    if (k < 0)
        return;
    WijzigenForm->vul(Backup::record(BronHList, BronIndeling, k));
    if (WijzigenForm->exec() != QDialog::Accepted)
        return;
    const QStringList record = WijzigenForm->record();
    const RecordChange wijziging =
        RecordChange::replace(recordLines(BronHList, BronIndeling, k), record);
    Backup::vervang(BronHList, BronIndeling, k, record);
    ui.BronList->setText(k, record.at(AfspraakRecord::Beschrijving));
    selecteer(ui.BronList, k);
    // The bar shows the change even when the write below fails; the change stays in the pane.
    BronListClick();
    SchrijfBron(BronHList, {wijziging});
}

void TBackupForm::Wijzigen2_BtnClick()
{
    if (!backupOpen())
        return;
    const int k = geselecteerd(ui.BackupList);
    if (k < 0)
        return;
    WijzigenForm->vul(Backup::record(BackupHList, BackupIndeling, k));
    if (WijzigenForm->exec() != QDialog::Accepted)
        return;
    const QStringList record = WijzigenForm->record();
    const RecordChange wijziging =
        RecordChange::replace(recordLines(BackupHList, BackupIndeling, k), record);
    Backup::vervang(BackupHList, BackupIndeling, k, record);
    ui.BackupList->setText(k, record.at(AfspraakRecord::Beschrijving));
    selecteer(ui.BackupList, k);
    BackupListClick();
    SchrijfBackup(BackupHList, {wijziging});
}

// --- Sorting ------------------------------------------------------------------------------------
// The sorted lines are written first and only then become the pane's: a write that fails leaves
// the pane in its old order, in step with its list. After the write the pane is loaded from
// the lines just written, which are what the file now holds; reading a large file back would
// double the time the user waits.

void TBackupForm::Sorteer1_BtnClick()
{
    if (BronHList.size() <= 2)
        return;
    QStringList regels = BronHList;
    sorteerAfspraken(regels, BronIndeling.header);
    SchrijfBron(regels, {}, true);
    toonBron(BronBestand, std::move(regels));
}

void TBackupForm::Sorteer2_BtnClick()
{
    if (BackupHList.size() <= 2)
        return;
    QStringList regels = BackupHList;
    sorteerAfspraken(regels, BackupIndeling.header);
    SchrijfBackup(regels, {}, true);
    toonBackup(BackupBestand, std::move(regels));
}

// --- Keyboard -----------------------------------------------------------------------------------

bool TBackupForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        Dir1KeyDown(watched, key->key(), key->modifiers());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ui.BronList->viewport())
            Wijzigen_BtnClick();
        else if (watched == ui.BackupList->viewport())
            Wijzigen2_BtnClick();
    }
    return QWidget::eventFilter(watched, event);
}

void TBackupForm::Dir1KeyDown(QObject *sender, int key, Qt::KeyboardModifiers shift)
{
    const Backup::ToetsFocus focus = sender == ui.BronList     ? Backup::ToetsFocus::BronList
                                     : sender == ui.BackupList ? Backup::ToetsFocus::BackupList
                                                               : Backup::ToetsFocus::Elders;
    using Backup::Opdracht;
    switch (Backup::opdrachtVoor(key, shift, focus)) {
    case Opdracht::Geen:
        break;
    case Opdracht::Sluiten:
        Sluiten_BtnClick();
        break;
    case Opdracht::Informatie:
        Info_BtnClick();
        break;
    case Opdracht::Vernieuwen:
        Dir1Change();
        break;
    case Opdracht::NieuwBestand:
        Nieuw_BtnClick();
        break;
    case Opdracht::WisBestand:
        WisBestand_BtnClick();
        break;
    case Opdracht::InfoBron:
        Info_Bron_BtnClick();
        break;
    case Opdracht::InfoBackup:
        Info_Backup_BtnClick();
        break;
    case Opdracht::Toevoegen:
        Toevoegen_BtnClick();
        break;
    case Opdracht::Toevoegen2:
        Toevoegen2_BtnClick();
        break;
    case Opdracht::VoegAllesToe:
        VoegAllesToe_BtnClick();
        break;
    case Opdracht::VoegAllesToe2:
        VoegAllesToe2_BtnClick();
        break;
    case Opdracht::VerwijderBron:
        VerwijderBron_BtnClick();
        break;
    case Opdracht::VerwijderBackup:
        VerwijderBackup_BtnClick();
        break;
    case Opdracht::Wijzigen:
        Wijzigen_BtnClick();
        break;
    case Opdracht::Wijzigen2:
        Wijzigen2_BtnClick();
        break;
    }
}
