// Planwacht's main window: the appointment list on the desktop, the clock labels, its menus and
// the tray icon. The data live in the appointment book and the minutes come from the minute
// clock; the program wires them to it.
#include "PlanwachtFrm.h"

#include "AfspraakInvoerenFrm.h"
#include "AfsprakenListModel.h"
#include "AlarmGiver.h"
#include "AlleAfsprakenFrm.h"
#include "HerhAfsprFrm.h"
#include "ICalendarOptions.h"
#include "InfoBx.h"
#include "PlanwachtInstellenFrm.h"
#include "PositieFrm.h"
#include "SoundOnAlarmOption.h"
#include "SyncOptions.h"
#include "SynchroniserenFrm.h"
#include "TrayIcon.h"
#include "VerjaardagFrm.h"
#include "application.h"
#include "appointmentbook.h"
#include "clock.h"
#include "launcher.h"
#include "messages.h"
#include "minuteclock.h"
#include "outsidechanges.h"
#include "records.h"
#include "startup.h"
#include "syncservice.h"
#include "syncstatus.h"
#include "textforms.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

using namespace Core;

TPlanwachtForm::TPlanwachtForm(const PlanwachtEnvironment &environment, AppointmentBook &book,
                               MinuteClock &minuteClock, Core::Sync::SyncService &sync,
                               QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_book(book)
    , m_minuteClock(minuteClock)
    , m_sync(sync)
{
    setObjectName(QStringLiteral("PlanwachtForm"));
    setWindowTitle(QStringLiteral("Planwacht"));
    // With a tray the icon stands in for the window, so it gets no taskbar entry. Whether the
    // desktop has one is asked once the window is up (lookForTray), since asking can take a while.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);

    ui.setupUi(this);
    m_lines = new AfsprakenListModel(m_book, this);
    ui.AfsprakenList->setModel(m_lines);
    connectMenus();
    new SoundOnAlarmOption(ui.SoundOnAlarm_Mnu, m_environment.dataMap, this);
    new ICalendarOptions(m_book, *m_environment.clock, ui.ExportICalendar_Mnu,
                         ui.ImportICalendar_Mnu, this);
    m_alarm = new AlarmGiver(m_book, m_environment.programFolder, m_environment.dataMap,
                             m_environment.belmelderWait, this);
    m_outsideChanges = new OutsideChanges(m_book, this);
    connect(m_outsideChanges, &OutsideChanges::loaded, this,
            Ui::guard(this, &TPlanwachtForm::ControleerAfspraken));
    showHidden(false);
    move(DesignPosition.left, DesignPosition.top);

    TrayIcon1 = new TTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setTip(QStringLiteral("Planwacht"));
    TrayIcon1->setPopupMenu(ui.Icon_PopupMenu);
    connect(TrayIcon1, &TTrayIcon::OnDblClick, this, &TPlanwachtForm::TrayIcon1DblClick);
    // The panel came up after Planwacht: the icon takes the place of the taskbar entry.
    connect(TrayIcon1, &TTrayIcon::placed, this, [this] { setWindowType(Qt::Tool); });
    // The sync's items, and what the last syncs did in the tray's tip.
    new SyncOptions(
        m_sync, m_environment.dataMap,
        {ui.AgendaSynchroniseren_Mnu,
         {ui.NuSynchroniseren_Mnu, ui.NuSynchroniseren2_Mnu},
         {ui.LaatsteSynchronisatie_Mnu, ui.LaatsteSynchronisatie2_Mnu}},
        [this] { AgendaSynchroniseren_MnuClick(); },
        [this](const Core::Sync::SyncStatus &status) {
            const QString tip = status.tip(TTrayIcon::MaxTipLength);
            TrayIcon1->setTip(tip.isEmpty() ? QStringLiteral("Planwacht") : tip);
        },
        this);
    // A change of the data files, here or by another program, reaches the server a few seconds
    // later.
    connect(&m_book, &AppointmentBook::changed, &m_sync, &Core::Sync::SyncService::localChange);
    connect(&m_book, &AppointmentBook::possiblyChangedOnDisk, &m_sync,
            &Core::Sync::SyncService::localChange);

    // Every minute the labels show it, another program's changes are loaded, and then the
    // check runs on them.
    connect(&m_minuteClock, &MinuteClock::minute, this,
            [this](const Now &now) { Ui::runGuarded([&] { showMinute(now); }); });
    Opstart_Timer = new QTimer(this);
    Opstart_Timer->setObjectName(QStringLiteral("Opstart_Timer"));
    Opstart_Timer->setSingleShot(true);
    connect(Opstart_Timer, &QTimer::timeout, this, &TPlanwachtForm::Opstart_TimerTimer);
    Opstart_Timer->start(10);
    // The list on the desktop follows the book, whatever changed it: a change, a merge with
    // another program's write, the alarm's marks or a reload.
    connect(&m_book, &AppointmentBook::changed, this, [this](AppointmentBook::List list) {
        if (list == AppointmentBook::Afspraken)
            m_lines->refresh();
    });
}

TPlanwachtForm::~TPlanwachtForm() = default;

// Every item starts its action guarded: a file that cannot be written ends it with the central
// error box.
void TPlanwachtForm::connectMenus()
{
    using Handler = void (TPlanwachtForm::*)();
    const std::pair<const char *, Handler> items[] = {
        {"PlanwachtInfo1_Mnu", &TPlanwachtForm::PlanwachtInfo1_MnuClick},
        {"Planwachtmanual_Mnu", &TPlanwachtForm::Planwachtmanual_MnuClick},
        {"Afspraakinvoeren_Mnu", &TPlanwachtForm::Afspraakinvoeren_MnuClick},
        {"Lijstmetafsprakenbewerken_Mnu", &TPlanwachtForm::Lijstmetafsprakenbewerken_MnuClick},
        {"Lijstmetherhalendeafsprakenbewerken_Mnu",
         &TPlanwachtForm::Lijstmetherhalendeafsprakenbewerken_MnuClick},
        {"Lijstmetverjaardagenbewerken_Mnu", &TPlanwachtForm::Lijstmetverjaardagenbewerken_MnuClick},
        {"PlanwachtInstellen_Mnu", &TPlanwachtForm::PlanwachtInstellen_MnuClick},
        {"Positie_Mnu", &TPlanwachtForm::Positie_MnuClick},
        {"StartPlanwachtBackup_Mnu", &TPlanwachtForm::StartPlanwachtBackup_MnuClick},
        {"HerlaadAlleLijsten_Mnu", &TPlanwachtForm::HerlaadAlleLijsten_MnuClick},
        {"VerbergAfspraken_Mnu", &TPlanwachtForm::Verberg_BtnClick},
        {"Minimaliseervenster2_Mnu", &TPlanwachtForm::Minimaliseervenster_MnuClick},
        {"PlanwachtInfo_Mnu", &TPlanwachtForm::PlanwachtInfo1_MnuClick},
        {"Minimaliseervenster_Mnu", &TPlanwachtForm::Minimaliseervenster_MnuClick},
        {"Laatvensterweerzien_Mnu", &TPlanwachtForm::Laatvensterweerzien_MnuClick},
        {"Planwachtinstellen2_Mnu", &TPlanwachtForm::PlanwachtInstellen_MnuClick},
        {"Afsluiten_Mnu", &TPlanwachtForm::Afsluiten_MnuClick},
    };
    for (const auto &[name, handler] : items)
        connect(findChild<QAction *>(QString::fromLatin1(name)), &QAction::triggered, this,
                Ui::guard(this, handler));
    const std::pair<QToolButton *, Handler> buttons[] = {
        {ui.NieuweAfspraak_Btn, &TPlanwachtForm::Afspraakinvoeren_MnuClick},
        {ui.Menu_Btn, &TPlanwachtForm::Menu_BtnClick},
        {ui.Verberg_Btn, &TPlanwachtForm::Verberg_BtnClick},
    };
    for (const auto &[button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, Ui::guard(this, handler));
    connect(ui.AfsprakenList, &QListView::doubleClicked, this,
            &TPlanwachtForm::AfsprakenListDblClick);
}

// Which of the two tray items is visible and default (bold) is the one record of whether the
// window is hidden.
void TPlanwachtForm::showHidden(bool hidden)
{
    QAction *visible = hidden ? ui.Laatvensterweerzien_Mnu : ui.Minimaliseervenster_Mnu;
    QAction *invisible = hidden ? ui.Minimaliseervenster_Mnu : ui.Laatvensterweerzien_Mnu;
    QFont bold = visible->font();
    bold.setBold(true);
    visible->setFont(bold);
    visible->setVisible(true);
    bold.setBold(false);
    invisible->setFont(bold);
    invisible->setVisible(false);
    ui.Icon_PopupMenu->setDefaultAction(visible);
}

bool TPlanwachtForm::inTray() const
{
    return TrayIcon1->isShown();
}

void TPlanwachtForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

// The files are read and the window placed before it is first shown, and without a tray it is an
// ordinary window from the start: a desktop that places a window only where it first appears
// (a Wayland compositor running X programs) would otherwise keep it at its designed place.
void TPlanwachtForm::startUp()
{
    // Start-up goes on when a file cannot be created or read: the error is shown and that list
    // stays empty, so the window, the clock and the other lists still work.
    for (const QString &failure : m_book.openFolder(m_environment.dataMap, DesignPosition))
        Ui::Application::reportError(failure);
    placeWindow();
    const bool tray = TTrayIcon::available();
    setWindowType(tray ? Qt::Tool : Qt::Window);
    if (readSwitches(m_environment.parameters).minimise && tray)
        FormShow();
    else
        show();
}

void TPlanwachtForm::FormShow()
{
    if (m_shown)
        return;
    if (isVisible())
        QTimer::singleShot(0, this, &TPlanwachtForm::lookForTray);
    else
        lookForTray(); // started hidden: the icon is the only way to the window

    m_shown = true;
    m_outsideChanges->start();
    // The labels show the time at once; the first reading of the minute clock gives the first
    // check, once the sync at start has brought what other devices saw (a few seconds at most).
    showClock(Now::at(m_environment.clock->now()));
    m_sync.start();
    m_sync.whenStartedUp(StartUpSyncWaitMs, [this] { m_minuteClock.start(); });
}

// The stored position, unless the file cannot give one or it lies off every screen: then the
// designed position, so the window is always where the user can find it.
void TPlanwachtForm::placeWindow()
{
    QPoint place(DesignPosition.left, DesignPosition.top);
    if (const auto position = m_book.windowPosition()) {
        const QRect wanted(QPoint(position->left, position->top), size());
        for (const QScreen *screenRect : QGuiApplication::screens()) {
            if (screenRect->geometry().intersects(wanted)) {
                place = wanted.topLeft();
                break;
            }
        }
    }
    move(place);
}

void TPlanwachtForm::Opstart_TimerTimer()
{
    Opstart_Timer->stop();
    const Switches switches = readSwitches(m_environment.parameters);
    if (switches.minimise)
        Minimaliseervenster_MnuClick();
    if (switches.hideWindow)
        Verberg_BtnClick();
}

void TPlanwachtForm::Minuten_TimerTimer()
{
    m_minuteClock.tick();
}

void TPlanwachtForm::showClock(const Now &now)
{
    ui.Datum->setText(now.datum);
    ui.Tijd->setText(now.tijd);
    ui.WelkeDag->setText(weekdayName(now.weekday));
}

void TPlanwachtForm::showMinute(const Now &now)
{
    showClock(now);
    m_outsideChanges->load();
    m_alarm->check(now);
}

void TPlanwachtForm::ControleerAfspraken()
{
    m_alarm->check(m_minuteClock.current());
}

void TPlanwachtForm::Minimaliseervenster_MnuClick()
{
    if (inTray())
        hide();
    else
        showMinimized(); // without a tray a hidden window could not be found again
    showHidden(true);
}

void TPlanwachtForm::Laatvensterweerzien_MnuClick()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    showHidden(false);
}

void TPlanwachtForm::TrayIcon1DblClick()
{
    if (ui.Icon_PopupMenu->defaultAction() == ui.Minimaliseervenster_Mnu)
        Minimaliseervenster_MnuClick();
    else
        Laatvensterweerzien_MnuClick();
}

void TPlanwachtForm::Menu_BtnClick()
{
    ui.PopupMenu1->popup(ui.Menu_Btn->mapToGlobal(QPoint(0, 0)));
}

void TPlanwachtForm::Verberg_BtnClick()
{
    // The logo is drawn the first time the cover shows, not while the window starts.
    if (ui.KvImage->pixmap().isNull())
        ui.KvImage->setPixmap(QIcon(QStringLiteral(":/logo.svg")).pixmap(ui.KvImage->size()));
    ui.Panel_Verberg->setVisible(!ui.Panel_Verberg->isVisible());
}

void TPlanwachtForm::AfsprakenListDblClick()
{
    const QModelIndexList chosen = ui.AfsprakenList->selectionModel()->selectedIndexes();
    if (chosen.isEmpty())
        return;
    Ui::Messages::information(this, afspraakDetail(m_book.afspraken(), chosen.first().row()));
}

// The window's position is not read again.
void TPlanwachtForm::HerlaadAlleLijsten_MnuClick()
{
    m_book.setWindowPosition(y(), x());
    for (AppointmentBook::List list :
         {AppointmentBook::Verjaardagen, AppointmentBook::Herhaald, AppointmentBook::Afspraken})
        m_book.reload(list);
    ControleerAfspraken();
}

void TPlanwachtForm::Afsluiten_MnuClick()
{
    close();
}

void TPlanwachtForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    QCoreApplication::quit();
}

void TPlanwachtForm::contextMenuEvent(QContextMenuEvent *event)
{
    ui.PopupMenu1->popup(event->globalPos());
}

// Without a tray the window is minimised instead of hidden; restoring it from the taskbar must
// set the tray items back as well.
void TPlanwachtForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized() && isVisible() &&
        ui.Icon_PopupMenu->defaultAction() == ui.Laatvensterweerzien_Mnu)
        showHidden(false);
}

void TPlanwachtForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ui.layHidePanelOverList();
}

// Puts the icon into the tray. Without a tray the window keeps a taskbar entry, so that it can
// always be found again, until the tray icon finds its place after all.
void TPlanwachtForm::lookForTray()
{
    // The pictures come now rather than before the window is first shown: drawing them in all
    // their sizes would keep it from the screen a little longer.
    if (TrayIcon1->icon().isNull()) {
        setWindowIcon(QIcon(QStringLiteral(":/planwacht.svg")));
        TrayIcon1->setIcon(windowIcon());
    }
    setWindowType(TrayIcon1->showIconWhenPossible() ? Qt::Tool : Qt::Window);
}

// A tool window has no taskbar entry. Changing the kind takes the window off the screen, so it
// is put back where it was, unless it is hidden to the tray.
void TPlanwachtForm::setWindowType(Qt::WindowType kind)
{
    if (windowType() == kind)
        return;
    const bool hidden = ui.Icon_PopupMenu->defaultAction() == ui.Laatvensterweerzien_Mnu;
    const bool visible = isVisible() && !isMinimized();
    const QPoint place = pos();
    setWindowState(Qt::WindowNoState);
    setWindowFlags(kind | Qt::FramelessWindowHint);
    move(place);
    if (visible || (!hidden && m_shown))
        show();
}

// The about box does not block the main window; asked again while it is open, it stays put.
void TPlanwachtForm::PlanwachtInfo1_MnuClick()
{
    if (m_windows.InfoBox)
        m_windows.InfoBox->showModeless();
}

void TPlanwachtForm::Planwachtmanual_MnuClick()
{
    OpenDocumentIn(this, m_environment.programFolder, QStringLiteral("Help/manual.htm"));
}

void TPlanwachtForm::Afspraakinvoeren_MnuClick()
{
    if (m_windows.AfspraakInvoerenForm)
        m_windows.AfspraakInvoerenForm->newAfspraak();
}

void TPlanwachtForm::Lijstmetafsprakenbewerken_MnuClick()
{
    if (m_windows.AlleAfsprakenForm)
        m_windows.AlleAfsprakenForm->showList();
}

void TPlanwachtForm::Lijstmetherhalendeafsprakenbewerken_MnuClick()
{
    if (m_windows.HerhAfsprakenForm)
        m_windows.HerhAfsprakenForm->showList();
}

void TPlanwachtForm::Lijstmetverjaardagenbewerken_MnuClick()
{
    if (m_windows.VerjaardagForm)
        m_windows.VerjaardagForm->showList();
}

void TPlanwachtForm::PlanwachtInstellen_MnuClick()
{
    if (m_windows.PlanwachtInstellenForm)
        m_windows.PlanwachtInstellenForm->exec();
}

void TPlanwachtForm::Positie_MnuClick()
{
    if (m_windows.PositieBox)
        m_windows.PositieBox->showDialog();
}

// Started in the data folder, so the backup tool opens Planwacht's own appointments at once.
void TPlanwachtForm::StartPlanwachtBackup_MnuClick()
{
    StartProgramIn(this, m_environment.programFolder, QStringLiteral("PlanwachtBackup"),
                   m_environment.dataMap);
}

void TPlanwachtForm::AgendaSynchroniseren_MnuClick()
{
    if (m_windows.SynchroniserenForm)
        m_windows.SynchroniserenForm->showDialog();
}
