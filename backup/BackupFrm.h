// The backup tool's main window: the source pane, the backup pane and the actions between them.
#pragma once

#include "BackupFrmUi.h"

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

    // The only places that write the panes' files.
    void SchrijfBron(const QStringList &regels);
    void SchrijfBackup(const QStringList &regels);

    bool bronOpen();
    bool backupOpen();
    bool beideOpen();

    BackupFrmUi ui;
    TWijzigenForm *WijzigenForm = nullptr;
    QString BronBestand;
    QString BackupBestand;
    QStringList BronHList;
    QStringList BackupHList;
    bool m_getoond = false;
};
