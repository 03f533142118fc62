// The controls of the backup tool's main window and how they are arranged.
#pragma once

class DriveList;
class FileList;
class FolderList;
class RecordList;
class QFrame;
class QGridLayout;
class QLabel;
class QToolButton;
class QWidget;

// Builds the window's controls, named as the rest of the program knows them, and lays them out:
// the button strip, the two panes with the actions between them, and the info bar. The window
// class gives them their behaviour.
class BackupFrmUi
{
public:
    void setupUi(QWidget *form);
    // The halves of the button strip, the panes and the halves of the info bar share their
    // columns; once the window's fonts are final, this sizes them alike and fixes the window.
    void alignColumns(QWidget *form);

    QFrame *Bevel_Buttons = nullptr;
    QToolButton *Sluiten_Btn = nullptr;
    QToolButton *Info_Btn = nullptr;
    QToolButton *Vernieuwen_Btn = nullptr;
    QToolButton *Sorteer1_Btn = nullptr;
    QLabel *Geladen1 = nullptr;
    QToolButton *Info_Bron_Btn = nullptr;
    QToolButton *Nieuw_Btn = nullptr;
    QToolButton *WisBestand_Btn = nullptr;
    QToolButton *Sorteer2_Btn = nullptr;
    QLabel *Geladen2 = nullptr;
    QToolButton *Info_Backup_Btn = nullptr;

    FolderList *Dir1 = nullptr;
    DriveList *DriveComboBox1 = nullptr;
    RecordList *BronList = nullptr;
    QLabel *Beschrijving_Lbl = nullptr;
    QLabel *KVCopyright_Lbl = nullptr;
    FolderList *Dir2 = nullptr;
    DriveList *DriveComboBox2 = nullptr;
    FileList *File1 = nullptr;
    RecordList *BackupList = nullptr;

    QToolButton *Toevoegen_Btn = nullptr;
    QToolButton *Toevoegen2_Btn = nullptr;
    QToolButton *VoegAllesToe_Btn = nullptr;
    QToolButton *VoegAllesToe2_Btn = nullptr;
    QToolButton *VerwijderBron_Btn = nullptr;
    QToolButton *VerwijderBackup_Btn = nullptr;
    QToolButton *Wijzigen_Btn = nullptr;
    QToolButton *Wijzigen2_Btn = nullptr;

    QLabel *Datum = nullptr;
    QLabel *AlarmTijd = nullptr;
    QLabel *Tijd = nullptr;
    QLabel *Geweest = nullptr;
    QLabel *Datum2 = nullptr;
    QLabel *AlarmTijd2 = nullptr;
    QLabel *Tijd2 = nullptr;
    QLabel *Geweest2 = nullptr;

private:
    void makeButtonBar(QWidget *form);
    void makePanes(QWidget *form);
    void makeInfoBar(QWidget *form);
    // `accessibleName` names the button for screen readers where its hint is that of its twin.
    QToolButton *button(QWidget *parent, const char *name, const char *hint, const char *icon,
                        const char *text = nullptr, const char *accessibleName = nullptr) const;
    int px(int designed) const;

    double m_scale = 1.0;
    QFrame *m_infoBar = nullptr;
    QGridLayout *m_panes = nullptr;
    QWidget *m_sourceButtons = nullptr;
    QWidget *m_backupButtons = nullptr;
    QWidget *m_separatorTop = nullptr;
    QWidget *m_sourceInfo = nullptr;
    QWidget *m_backupInfo = nullptr;
    QWidget *m_separatorBottom = nullptr;
};
