// Planwacht's main window: the appointment list on the desktop, its menus, the tray icon and the
// minute clock that gives the alarms. It owns the three data lists for the whole run.
#include "PlanwachtFrm.h"

#include "AfspraakInvoerenFrm.h"
#include "AfsprakenListModel.h"
#include "AlarmGiver.h"
#include "AlleAfsprakenFrm.h"
#include "FmxUtils.h"
#include "HerhAfsprFrm.h"
#include "ICalendarOptions.h"
#include "InfoBx.h"
#include "PlanwachtInstellenFrm.h"
#include "PositieFrm.h"
#include "SoundOnAlarmOption.h"
#include "TrayIcon.h"
#include "VerjaardagFrm.h"
#include "alarmcheck.h"
#include "application.h"
#include "clock.h"
#include "editing.h"
#include "errors.h"
#include "inputchecks.h"
#include "messages.h"
#include "minuteclock.h"
#include "programfolder.h"
#include "records.h"
#include "sorting.h"
#include "startup.h"
#include "textforms.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

using namespace Core;

namespace {

QTimer *makeTimer(QObject *owner, const char *objName, Qt::TimerType soort = Qt::CoarseTimer)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(objName));
    timer->setTimerType(soort);
    return timer;
}

} // namespace

PlanwachtEnvironment PlanwachtEnvironment::ofThisComputer(const QStringList &parameters)
{
    return {&Clock::system(), ProgramFolder::executableFolder(), ProgramFolder::dataFolder(),
            parameters};
}

TPlanwachtForm::TPlanwachtForm(const PlanwachtEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
{
    setObjectName(QStringLiteral("PlanwachtForm"));
    setWindowTitle(QStringLiteral("Planwacht"));
    // With a tray the icon stands in for the window, so it gets no taskbar entry. Whether the
    // desktop has one is asked once the window is up (lookForTray), since asking can take a while.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);

    setupUi(this);
    AfsprakenLines = new AfsprakenListModel(m_book, this);
    AfsprakenList->setModel(AfsprakenLines);
    connectMenus();
    new SoundOnAlarmOption(SoundOnAlarm_Mnu, m_environment.dataMap, this);
    new ICalendarOptions(*this, ExportICalendar_Mnu, ImportICalendar_Mnu);
    m_alarm = new AlarmGiver(m_book, m_environment.programFolder, m_environment.dataMap,
                             m_environment.belmelderWait, this);
    showHidden(false);
    move(DesignPosition.left, DesignPosition.top);

    TrayIcon1 = new TTrayIcon(this);
    TrayIcon1->setTip(QStringLiteral("Planwacht"));
    TrayIcon1->setPopupMenu(Icon_PopupMenu);
    connect(TrayIcon1, &TTrayIcon::OnDblClick, this, &TPlanwachtForm::TrayIcon1DblClick);
    // The panel came up after Planwacht: the icon takes the place of the taskbar entry.
    connect(TrayIcon1, &TTrayIcon::placed, this, [this] { setWindowType(Qt::Tool); });

    m_minuteClock = new MinuteClock(*m_environment.clock, this);
    connect(m_minuteClock, &MinuteClock::minute, this, &TPlanwachtForm::showMinute);
    Opstart_Timer = makeTimer(this, "Opstart_Timer");
    Opstart_Timer->setSingleShot(true);
    connect(Opstart_Timer, &QTimer::timeout, this, &TPlanwachtForm::Opstart_TimerTimer);
    Opstart_Timer->start(10);
    Reload_Timer = makeTimer(this, "Herlaad_Timer");
    Reload_Timer->setInterval(1000);
    connect(Reload_Timer, &QTimer::timeout, this, &TPlanwachtForm::followOutsideChanges);
    connect(&m_book, &AppointmentBook::possiblyChangedOnDisk, this,
            &TPlanwachtForm::followOutsideChanges);
    // The list on the desktop follows the book, whatever changed it: a change, a merge with
    // another program's write, the alarm's marks or a reload.
    connect(&m_book, &AppointmentBook::changed, this, [this](AppointmentBook::List list) {
        if (list == AppointmentBook::Afspraken)
            Sorteer();
    });
}

TPlanwachtForm::~TPlanwachtForm() = default;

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
        connect(findChild<QAction *>(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    connect(NieuweAfspraak_Btn, &QToolButton::clicked, this, &TPlanwachtForm::Afspraakinvoeren_MnuClick);
    connect(Menu_Btn, &QToolButton::clicked, this, &TPlanwachtForm::Menu_BtnClick);
    connect(Verberg_Btn, &QToolButton::clicked, this, &TPlanwachtForm::Verberg_BtnClick);
    connect(AfsprakenList, &QListView::doubleClicked, this, &TPlanwachtForm::AfsprakenListDblClick);
}

// Which of the two tray items is visible and default (bold) is the one record of whether the
// window is hidden.
void TPlanwachtForm::showHidden(bool hidden)
{
    QAction *visible = hidden ? Laatvensterweerzien_Mnu : Minimaliseervenster_Mnu;
    QAction *invisible = hidden ? Minimaliseervenster_Mnu : Laatvensterweerzien_Mnu;
    QFont bold = visible->font();
    bold.setBold(true);
    visible->setFont(bold);
    visible->setVisible(true);
    bold.setBold(false);
    invisible->setFont(bold);
    invisible->setVisible(false);
    Icon_PopupMenu->setDefaultAction(visible);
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
    loadFiles();
    const bool tray = TTrayIcon::available();
    setWindowType(tray ? Qt::Tool : Qt::Window);
    if (readSwitches(m_environment.parameters).minimise && tray)
        FormShow();
    else
        show();
}

void TPlanwachtForm::loadFiles()
{
    // Start-up goes on when a file cannot be created or read: the error is shown and that list
    // stays empty, so the window, the clock and the other lists still work.
    for (const QString &failure : m_book.openFolder(m_environment.dataMap, DesignPosition))
        Ui::Application::reportError(failure);
    placeWindow();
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
    // The first reading of the clock fills the labels and gives the first check.
    m_minuteClock->start();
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

void TPlanwachtForm::fillClockLabels(const Now &now)
{
    Datum->setText(now.datum);
    Tijd->setText(now.tijd);
    WelkeDag->setText(weekdayName(now.weekday));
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

// A tick of the minute clock, now.
void TPlanwachtForm::Minuten_TimerTimer()
{
    m_minuteClock->tick();
}

// Each minute the labels show it, another program's changes are loaded, and then the check runs
// on them.
void TPlanwachtForm::showMinute(const Now &now)
{
    fillClockLabels(now);
    reloadOutsideChanges();
    m_alarm->check(now);
}

void TPlanwachtForm::ControleerAfspraken()
{
    m_alarm->check(m_minuteClock->current());
}

void TPlanwachtForm::Sorteer()
{
    AfsprakenLines->refresh();
}

void TPlanwachtForm::SorteerOpTijd()
{
    m_book.arrangeAndSave(AppointmentBook::Afspraken);
}

void TPlanwachtForm::SorteerVerjOpTijd()
{
    if (!m_book.verjaardagen().isEmpty())
        m_book.arrangeAndSave(AppointmentBook::Verjaardagen);
}

bool TPlanwachtForm::BewaarAfspraken(const RecordChange &change)
{
    return save(AppointmentBook::Afspraken, change);
}

bool TPlanwachtForm::saveHerhaald(const RecordChange &change)
{
    return save(AppointmentBook::Herhaald, change);
}

bool TPlanwachtForm::saveVerjaardagen(const RecordChange &change)
{
    return save(AppointmentBook::Verjaardagen, change);
}

void TPlanwachtForm::savePosition()
{
    m_book.apply(AppointmentBook::Afspraken,
                 RecordChange::setHeader({QString::number(y()), QString::number(x())}), false);
}

bool TPlanwachtForm::save(AppointmentBook::List list, const RecordChange &change)
{
    if (m_book.apply(list, change).gone == 0)
        return true;
    Ui::Messages::information(this, goneMessage(m_book.path(list)));
    return false;
}

bool TPlanwachtForm::ControleerTijd(const QString &tijd, const QString &fieldWord)
{
    return showCheck(Core::ControleerTijd(tijd, fieldWord));
}

bool TPlanwachtForm::ControleerDatum(const QString &datum)
{
    return showCheck(Core::ControleerDatum(datum));
}

bool TPlanwachtForm::showCheck(const Check &checkResult)
{
    if (!checkResult.ok)
        Ui::Messages::information(this, checkResult.message);
    return checkResult.ok;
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
    if (Icon_PopupMenu->defaultAction() == Minimaliseervenster_Mnu)
        Minimaliseervenster_MnuClick();
    else
        Laatvensterweerzien_MnuClick();
}

void TPlanwachtForm::Menu_BtnClick()
{
    PopupMenu1->popup(Menu_Btn->mapToGlobal(QPoint(0, 0)));
}

void TPlanwachtForm::Verberg_BtnClick()
{
    // The logo is drawn the first time the cover shows, not while the window starts.
    if (KvImage->pixmap().isNull())
        KvImage->setPixmap(QIcon(QStringLiteral(":/logo.svg")).pixmap(KvImage->size()));
    Panel_Verberg->setVisible(!Panel_Verberg->isVisible());
}

void TPlanwachtForm::AfsprakenListDblClick()
{
    const QModelIndexList gekozen = AfsprakenList->selectionModel()->selectedIndexes();
    if (gekozen.isEmpty())
        return;
    Ui::Messages::information(this, afspraakDetail(m_book.afspraken(), gekozen.first().row()));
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

// Another program (the backup tool, a text editor) changed a data file: it is loaded again as
// "&Herlaad alle lijsten" does, but only once no dialog is open: an entry dialog or a question
// shows a record as it was when it opened.
bool TPlanwachtForm::reloadOutsideChanges()
{
    if (!m_shown || m_book.changedOnDisk().isEmpty()) {
        Reload_Timer->stop();
        return false;
    }
    if (QApplication::activeModalWidget()) {
        Reload_Timer->start();
        return false;
    }
    Reload_Timer->stop();
    m_book.setWindowPosition(y(), x());
    return m_book.reloadOutsideChanges();
}

void TPlanwachtForm::followOutsideChanges()
{
    if (reloadOutsideChanges())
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
    PopupMenu1->popup(event->globalPos());
}

// Without a tray the window is minimised instead of hidden; restoring it from the taskbar must
// set the tray items back as well.
void TPlanwachtForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized() && isVisible() &&
        Icon_PopupMenu->defaultAction() == Laatvensterweerzien_Mnu)
        showHidden(false);
}

void TPlanwachtForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layHidePanelOverList();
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
void TPlanwachtForm::setWindowType(Qt::WindowType soort)
{
    if (windowType() == soort)
        return;
    const bool hidden = Icon_PopupMenu->defaultAction() == Laatvensterweerzien_Mnu;
    const bool visible = isVisible() && !isMinimized();
    const QPoint place = pos();
    setWindowState(Qt::WindowNoState);
    setWindowFlags(soort | Qt::FramelessWindowHint);
    move(place);
    if (visible || (!hidden && m_shown))
        show();
}

// The about box does not block the main window; asked again while it is open, it stays put.
void TPlanwachtForm::PlanwachtInfo1_MnuClick()
{
    TInfoBox *info = m_windows.InfoBox;
    if (!info || info->isVisible())
        return;
    info->show();
    info->raise();
    info->activateWindow();
}

void TPlanwachtForm::Planwachtmanual_MnuClick()
{
    OpenDocumentIn(this, m_environment.programFolder, QStringLiteral("Help/manual.htm"));
}

// The dialogs are made just after the window is up; a menu item chosen before does nothing.
void TPlanwachtForm::Afspraakinvoeren_MnuClick()
{
    if (!m_windows.AfspraakInvoerenForm)
        return;
    m_windows.AfspraakInvoerenForm->newAfspraak();
}

// Each list dialog is filled from the book and shown; item k is record k.
void TPlanwachtForm::Lijstmetafsprakenbewerken_MnuClick()
{
    showList(m_windows.AlleAfsprakenForm);
}

void TPlanwachtForm::Lijstmetherhalendeafsprakenbewerken_MnuClick()
{
    showList(m_windows.HerhAfsprakenForm);
}

void TPlanwachtForm::Lijstmetverjaardagenbewerken_MnuClick()
{
    showList(m_windows.VerjaardagForm);
}

void TPlanwachtForm::showList(TListDialog *dialog)
{
    if (!dialog)
        return;
    dialog->fillFromBook();
    dialog->exec();
}

void TPlanwachtForm::AlleAfspraken()
{
    if (m_windows.AlleAfsprakenForm)
        m_windows.AlleAfsprakenForm->fillFromBook();
}

void TPlanwachtForm::AlleHerhAfspr()
{
    if (m_windows.HerhAfsprakenForm)
        m_windows.HerhAfsprakenForm->fillFromBook();
}

void TPlanwachtForm::AlleVerjaardagen()
{
    if (m_windows.VerjaardagForm)
        m_windows.VerjaardagForm->fillFromBook();
}

void TPlanwachtForm::PlanwachtInstellen_MnuClick()
{
    if (!m_windows.PlanwachtInstellenForm)
        return;
    m_windows.PlanwachtInstellenForm->exec();
}

void TPlanwachtForm::Positie_MnuClick()
{
    if (!m_windows.PositieBox)
        return;
    m_windows.PositieBox->prepare();
    m_windows.PositieBox->exec();
}

// Started in the data folder, so the backup tool opens Planwacht's own appointments at once.
void TPlanwachtForm::StartPlanwachtBackup_MnuClick()
{
    StartProgramIn(this, m_environment.programFolder, QStringLiteral("PlanwachtBackup"),
                   m_environment.dataMap);
}
