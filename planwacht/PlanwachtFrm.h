// Planwacht's main window: the appointment list on the desktop, its menus, the tray icon and the
// minute clock that gives the alarms. It owns the three data lists for the whole run.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include "PlanwachtFrmUi.h"
#include "appointmentbook.h"

class AfsprakenListModel;
class AlarmGiver;
class QTimer;
class TTrayIcon;
class TAfspraakInvoerenForm;
class TAlleAfsprakenForm;
class THerhAfsprakenForm;
class THerhInvoerenForm;
class TInfoBox;
class TKalenderForm;
class TListDialog;
class TPlanwachtInstellenForm;
class TPositieBox;
class TVerjaardagForm;
class TVerjaardagInvoerenForm;

namespace Core {
class Clock;
class MinuteClock;
struct Check;
struct Now;
} // namespace Core

// What the main window gets from the computer it runs on; tests put their own in its place.
struct PlanwachtEnvironment
{
    const Core::Clock *clock = nullptr;
    QString programFolder;  // the folder of the executables and the documents
    QString dataMap;        // the folder of the data files
    QStringList parameters; // the command-line switches
    // How long an alarm program that started has to take the hand-off file before Planwacht
    // shows the entries itself; a machine under load takes a fraction of this.
    int belmelderWait = 10000;

    static PlanwachtEnvironment ofThisComputer(const QStringList &parameters);
};

// The dialogs of Planwacht. The program entry creates them once, after the main window, and they
// live as long as it does.
struct PlanwachtWindows
{
    TPlanwachtInstellenForm *PlanwachtInstellenForm = nullptr;
    TAfspraakInvoerenForm *AfspraakInvoerenForm = nullptr;
    TAlleAfsprakenForm *AlleAfsprakenForm = nullptr;
    TInfoBox *InfoBox = nullptr;
    TPositieBox *PositieBox = nullptr;
    TKalenderForm *KalenderForm = nullptr;
    TVerjaardagForm *VerjaardagForm = nullptr;
    TVerjaardagInvoerenForm *VerjaardagInvoerenForm = nullptr;
    THerhAfsprakenForm *HerhAfsprakenForm = nullptr;
    THerhInvoerenForm *HerhInvoerenForm = nullptr;
};

class TPlanwachtForm : public QWidget, public PlanwachtFrmUi
{
    Q_OBJECT
public:
    explicit TPlanwachtForm(const PlanwachtEnvironment &environment, QWidget *parent = nullptr);
    ~TPlanwachtForm() override;

    // The three data lists, their files and the alarm check's bookkeeping, for the whole run.
    Core::AppointmentBook &book() { return m_book; }

    // Make a change the user asked for to a data list, through the book: the list is put in
    // its order, written, and the appointment list redrawn. When the record the change names is
    // gone (another program removed it meanwhile) nothing is changed, the user is told so and
    // the lists show the file's contents: false then. A file that cannot be written raises the
    // platform error; the change stays in memory.
    bool BewaarAfspraken(const Core::RecordChange &change);
    bool saveHerhaald(const Core::RecordChange &change);
    bool saveVerjaardagen(const Core::RecordChange &change);
    // Writes the window's place into the two position lines.
    void savePosition();

    // Redraws the appointment list from the book.
    void Sorteer();
    // Put the appointments (and redraw the list) or the birthdays in order and save the file.
    void SorteerOpTijd();
    void SorteerVerjOpTijd();
    // The checks of typed times and dates; a refusal is shown here and gives false.
    bool ControleerTijd(const QString &tijd, const QString &fieldWord);
    bool ControleerDatum(const QString &datum);
    // One alarm check at the minute the clock last read.
    void ControleerAfspraken();
    const Core::MinuteClock &minuteClock() const { return *m_minuteClock; }
    // Fill the list dialogs from the data lists: item k is record k.
    void AlleAfspraken();
    void AlleHerhAfspr();
    void AlleVerjaardagen();

    // Shows the window, which does the start-up work. Started with "/m" the start-up work is
    // done without showing it, so the window never flashes onto the screen before it hides.
    void startUp();

    const PlanwachtEnvironment &environment() const { return m_environment; }
    void setWindows(const PlanwachtWindows &windows) { m_windows = windows; }
    const PlanwachtWindows &windows() const { return m_windows; }
    // Whether hiding goes to the tray (false while the desktop has none).
    bool inTray() const;

public Q_SLOTS:
    void Opstart_TimerTimer();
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

    // Menu items whose windows are opened by the dialogs' own code.
    void PlanwachtInfo1_MnuClick();
    void Planwachtmanual_MnuClick();
    void Afspraakinvoeren_MnuClick();
    void Lijstmetafsprakenbewerken_MnuClick();
    void Lijstmetherhalendeafsprakenbewerken_MnuClick();
    void Lijstmetverjaardagenbewerken_MnuClick();
    void PlanwachtInstellen_MnuClick();
    void Positie_MnuClick();
    void StartPlanwachtBackup_MnuClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormShow();
    void loadFiles();
    void showList(TListDialog *dialog);
    void connectMenus();
    void fillClockLabels(const Core::Now &now);
    void showMinute(const Core::Now &now);
    void placeWindow();
    void showHidden(bool hidden);
    void setWindowType(Qt::WindowType soort);
    bool showCheck(const Core::Check &check);
    bool save(Core::AppointmentBook::List list, const Core::RecordChange &change);
    bool reloadOutsideChanges();
    void followOutsideChanges();

    PlanwachtEnvironment m_environment;
    Core::AppointmentBook m_book;
    AlarmGiver *m_alarm = nullptr;
    Core::MinuteClock *m_minuteClock = nullptr;
    PlanwachtWindows m_windows;
    bool m_shown = false; // the start-up work is done

public:
    // The timers and the tray icon; the controls come from PlanwachtFrmUi.
    QTimer *Opstart_Timer = nullptr;
    QTimer *Reload_Timer = nullptr;
    TTrayIcon *TrayIcon1 = nullptr;
    AfsprakenListModel *AfsprakenLines = nullptr;
};
