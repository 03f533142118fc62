// The controls and menus of Planwacht's main window and how they are arranged.
#pragma once

class QAction;
class QFrame;
class QLabel;
class QListView;
class QMenu;
class QToolButton;
class QWidget;

// Builds the window's controls and both popup menus, named as the rest of the program knows
// them: the white panel with the list, the clock labels and the three small picture buttons,
// the cover with the maker's logo, the main menu and the tray menu. The window class gives them
// their behaviour.
class PlanwachtFrmUi
{
public:
    void setupUi(QWidget *form);
    // The cover lies exactly over the list, with the logo in its lower right corner.
    void layHidePanelOverList();

    QFrame *Venster_Panel = nullptr;
    QListView *AfsprakenList = nullptr;
    QWidget *Panel_Verberg = nullptr;
    QLabel *KvImage = nullptr;
    QLabel *WelkeDag = nullptr;
    QLabel *Datum = nullptr;
    QLabel *Tijd = nullptr;
    QToolButton *NieuweAfspraak_Btn = nullptr;
    QToolButton *Menu_Btn = nullptr;
    QToolButton *Verberg_Btn = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *Icon_PopupMenu = nullptr;
    QAction *Minimaliseervenster_Mnu = nullptr;
    QAction *Laatvensterweerzien_Mnu = nullptr;
    // Opties, "Geluid bij alarm": checked while Belmelder plays its sound.
    QAction *SoundOnAlarm_Mnu = nullptr;
    QAction *ExportICalendar_Mnu = nullptr;
    QAction *ImportICalendar_Mnu = nullptr;
    // Opties, "Agenda synchroniseren...", "Nu synchroniseren" and "Laatste synchronisatie...",
    // and the last two in the tray's menu.
    QAction *AgendaSynchroniseren_Mnu = nullptr;
    QAction *NuSynchroniseren_Mnu = nullptr;
    QAction *NuSynchroniseren2_Mnu = nullptr;
    QAction *LaatsteSynchronisatie_Mnu = nullptr;
    QAction *LaatsteSynchronisatie2_Mnu = nullptr;

private:
    void setupMenus(QWidget *form);
};
