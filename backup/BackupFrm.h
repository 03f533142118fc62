// The backup tool's main window: the source pane, the backup pane and the actions between them.
#pragma once

#include "BackupFrmUi.h"
#include "trackedfile.h"

#include <QStringList>
#include <QWidget>

class TWijzigenForm;

// Left, the appointments of "Planwacht.dat" in the folder of `Dir1`; right, those of the
// backup file selected in `File1`. Each pane holds its file line for line (`BronHList`,
// `BackupHList`) and lists one description per record, item i belonging to record i. Every
// change is written to its file at once.
class TBackupForm : public QWidget
{
    Q_OBJECT
public:
    explicit TBackupForm(QWidget *parent = nullptr);

    // The open files; empty while a pane has none open.
    QString bronBestand() const { return BronBestand; }
    QString backupBestand() const { return BackupBestand; }
    const QStringList &bronHList() const { return BronHList; }
    const QStringList &backupHList() const { return BackupHList; }

public Q_SLOTS:
    void FormShow();
    void Dir1Change();
    void Dir2Change();
    void File1Change();
    void BronListClick();
    void BackupListClick();

    void Sluiten_BtnClick();
    void Info_BtnClick();
    void Nieuw_BtnClick();
    void WisBestand_BtnClick();
    void Info_Bron_BtnClick();
    void Info_Backup_BtnClick();

    void Toevoegen_BtnClick();
    void Toevoegen2_BtnClick();
    void VoegAllesToe_BtnClick();
    void VoegAllesToe2_BtnClick();
    void VerwijderBron_BtnClick();
    void VerwijderBackup_BtnClick();
    void Wijzigen_BtnClick();
    void Wijzigen2_BtnClick();

    void Sorteer1_BtnClick();
    void Sorteer2_BtnClick();

    // Every key press of the seven controls that can hold the focus comes here first and then
    // goes on to the control itself.
    void Dir1KeyDown(QObject *sender, int key, Qt::KeyboardModifiers shift);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes these lines the pane's file: mirror, list, first item and info bar.
    void toonBron(const QString &bestand, QStringList regels);
    void toonBackup(const QString &bestand, QStringList regels);

    // The only places that write the panes' files: `regels` hold the pane's lines with
    // `wijzigingen` made (and put in order with `sorteren`). When another program changed the
    // file since the pane read or wrote it, the changes are made on its contents instead and
    // the pane shows the result; when what they name is gone, nothing is written, the user is
    // told so and the pane shows the file as it is.
    void SchrijfBron(QStringList &regels, const QList<Core::RecordChange> &wijzigingen,
                     bool sorteren = false);
    void SchrijfBackup(QStringList &regels, const QList<Core::RecordChange> &wijzigingen,
                       bool sorteren = false);
    bool verwerk(Core::WriteOutcome uitkomst, const QString &bestand);

    bool bronOpen();
    bool backupOpen();
    bool beideOpen();

    BackupFrmUi ui;
    TWijzigenForm *WijzigenForm = nullptr;
    QString BronBestand;
    QString BackupBestand;
    QStringList BronHList;
    QStringList BackupHList;
    // The panes' files as this program last read or wrote them.
    Core::TrackedFile m_bron;
    Core::TrackedFile m_backup;
    bool m_getoond = false;
};
