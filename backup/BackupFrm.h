// The backup tool's main window: the source pane, the backup pane and the actions between them.
#pragma once

#include "BackupFrmUi.h"
#include "BackupPane.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class TWijzigenForm;

// Left, the appointments of "Planwacht.dat" in the folder of `Dir1`; right, those of the
// backup file selected in `File1`. Each pane holds its file line for line and lists one
// description per record, item i belonging to record i. Every change is written to its file at
// once; the actions are the same for both panes and run in either direction.
class TBackupForm : public QWidget
{
    Q_OBJECT
public:
    explicit TBackupForm(QWidget *parent = nullptr);

    // The open files; empty while a pane has none open.
    QString sourceFile() const { return m_source->fileName(); }
    QString backupFile() const { return m_backup->fileName(); }
    const QStringList &bronHList() const { return m_source->lines(); }
    const QStringList &backupHList() const { return m_backup->lines(); }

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
    // The actions, for a pane and the other one.
    void copy(BackupPane &from, BackupPane &to);
    void copyAll(BackupPane &from, BackupPane &to);
    void removeSelected(BackupPane &pane);
    void change(BackupPane &pane);
    void sortPane(BackupPane &pane);
    // Both copy directions need both files; the source is asked for first.
    bool bothOpen();

    BackupFrmUi ui;
    TWijzigenForm *WijzigenForm = nullptr;
    // Made once the controls they show are.
    std::optional<BackupPane> m_source;
    std::optional<BackupPane> m_backup;
    bool m_shown = false;
};
