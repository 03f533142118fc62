// Planwacht's main window: the appointment list on the desktop, the clock labels, its menus and
// the tray icon. The data live in the appointment book and the minutes come from the minute
// clock; the program wires them to it.
#pragma once

#include "PlanwachtEnvironment.h"
#include "PlanwachtFrmUi.h"

#include <QWidget>

class AfsprakenListModel;
class AlarmGiver;
class OutsideChanges;
class QTimer;
class TTrayIcon;
class TAfspraakInvoerenForm;
class TAlleAfsprakenForm;
class THerhAfsprakenForm;
class TInfoBox;
class TListDialog;
class TPlanwachtInstellenForm;
class TPositieBox;
class TSynchroniserenForm;
class TVerjaardagForm;

namespace Core {
class AppointmentBook;
class MinuteClock;
struct Now;
} // namespace Core
namespace Core::Sync {
class SyncService;
}

// The dialogs the window's menus open. The program makes them once, just after the window is
// up, and they live as long as it does; a menu item chosen before does nothing.
struct PlanwachtWindows
{
    TPlanwachtInstellenForm *PlanwachtInstellenForm = nullptr;
    TAfspraakInvoerenForm *AfspraakInvoerenForm = nullptr;
    TAlleAfsprakenForm *AlleAfsprakenForm = nullptr;
    TInfoBox *InfoBox = nullptr;
    TPositieBox *PositieBox = nullptr;
    TVerjaardagForm *VerjaardagForm = nullptr;
    THerhAfsprakenForm *HerhAfsprakenForm = nullptr;
    TSynchroniserenForm *SynchroniserenForm = nullptr;
};

class TPlanwachtForm : public QWidget
{
    Q_OBJECT
public:
    // The first alarm check waits this long at most for the sync at start, so that an alarm seen
    // on another device while this one was off does not ring again.
    static constexpr int StartUpSyncWaitMs = 5000;

    TPlanwachtForm(const PlanwachtEnvironment &environment, Core::AppointmentBook &book,
                   Core::MinuteClock &minuteClock, Core::Sync::SyncService &sync,
                   QWidget *parent = nullptr);
    ~TPlanwachtForm() override;

    // Reads the files and shows the window, which starts the clock and gives the first check.
    // Started with "/m" the start-up work is done without showing it, so the window never
    // flashes onto the screen before it hides.
    void startUp();
    void setWindows(const PlanwachtWindows &windows) { m_windows = windows; }
    // Whether hiding goes to the tray (false while the desktop has none).
    bool inTray() const;

    // One alarm check at the minute the clock last read.
    void ControleerAfspraken();

public Q_SLOTS:
    void Opstart_TimerTimer();
    // A tick of the minute clock, now.
    void Minuten_TimerTimer();
    void Minimaliseervenster_MnuClick();
    void Laatvensterweerzien_MnuClick();
    void TrayIcon1DblClick();
    void Menu_BtnClick();
    void Verberg_BtnClick();
    // Puts the icon into the tray, or keeps a taskbar entry while the desktop has no tray.
    void lookForTray();
    void AfsprakenListDblClick();
    void HerlaadAlleLijsten_MnuClick();
    void Afsluiten_MnuClick();

    // Menu items that open the dialogs.
    void PlanwachtInfo1_MnuClick();
    void Planwachtmanual_MnuClick();
    void Afspraakinvoeren_MnuClick();
    void Lijstmetafsprakenbewerken_MnuClick();
    void Lijstmetherhalendeafsprakenbewerken_MnuClick();
    void Lijstmetverjaardagenbewerken_MnuClick();
    void PlanwachtInstellen_MnuClick();
    void Positie_MnuClick();
    void StartPlanwachtBackup_MnuClick();
    void AgendaSynchroniseren_MnuClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormShow();
    void connectMenus();
    void showMinute(const Core::Now &now);
    void showClock(const Core::Now &now);
    void placeWindow();
    void showHidden(bool hidden);
    void setWindowType(Qt::WindowType kind);

    PlanwachtFrmUi ui;
    const PlanwachtEnvironment m_environment;
    Core::AppointmentBook &m_book;
    Core::MinuteClock &m_minuteClock;
    Core::Sync::SyncService &m_sync;
    AlarmGiver *m_alarm = nullptr;
    OutsideChanges *m_outsideChanges = nullptr;
    AfsprakenListModel *m_lines = nullptr;
    TTrayIcon *TrayIcon1 = nullptr;
    QTimer *Opstart_Timer = nullptr;
    PlanwachtWindows m_windows;
    bool m_shown = false; // the start-up work is done
};
