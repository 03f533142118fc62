// Planwacht's main window: the appointment list on the desktop, its menus, the tray icon and the
// minute clock that gives the alarms. It owns the three data lists for the whole run.
#include "PlanwachtFrm.h"

#include "AfsprakenListModel.h"
#include "AlarmGiver.h"
#include "AfspraakInvoerenFrm.h"
#include "AlleAfsprakenFrm.h"
#include "FmxUtils.h"
#include "HerhAfsprFrm.h"
#include "InfoBx.h"
#include "PlanwachtInstellenFrm.h"
#include "PositieFrm.h"
#include "ICalendarOptions.h"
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

QTimer *maakTimer(QObject *eigenaar, const char *naam, Qt::TimerType soort = Qt::CoarseTimer)
{
    auto *timer = new QTimer(eigenaar);
    timer->setObjectName(QString::fromLatin1(naam));
    timer->setTimerType(soort);
    return timer;
}

} // namespace

PlanwachtOmgeving PlanwachtOmgeving::vanDezeComputer(const QStringList &parameters)
{
    return {&Clock::system(), ProgramFolder::executableFolder(), ProgramFolder::dataFolder(),
            parameters};
}

TPlanwachtForm::TPlanwachtForm(const PlanwachtOmgeving &omgeving, QWidget *parent)
    : QWidget(parent)
    , m_omgeving(omgeving)
{
    setObjectName(QStringLiteral("PlanwachtForm"));
    setWindowTitle(QStringLiteral("Planwacht"));
    // With a tray the icon stands in for the window, so it gets no taskbar entry. Whether the
    // desktop has one is asked once the window is up (zoekTray), since asking can take a while.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);

    setupUi(this);
    AfsprakenRegels = new AfsprakenListModel(m_book, this);
    AfsprakenList->setModel(AfsprakenRegels);
    verbindMenus();
    new SoundOnAlarmOption(GeluidBijAlarm_Mnu, m_omgeving.dataMap, this);
    new ICalendarOptions(*this, ExporteerICalendar_Mnu, ImporteerICalendar_Mnu);
    m_alarm = new AlarmGiver(m_book, m_omgeving.programmaMap, m_omgeving.dataMap,
                             m_omgeving.belmelderWachttijd, this);
    toonVerborgen(false);
    move(DesignLeft, DesignTop);

    TrayIcon1 = new TTrayIcon(this);
    TrayIcon1->setTip(QStringLiteral("Planwacht"));
    TrayIcon1->setPopupMenu(Icon_PopupMenu);
    connect(TrayIcon1, &TTrayIcon::OnDblClick, this, &TPlanwachtForm::TrayIcon1DblClick);
    // The panel came up after Planwacht: the icon takes the place of the taskbar entry.
    connect(TrayIcon1, &TTrayIcon::Geplaatst, this, [this] { zetVensterSoort(Qt::Tool); });

    Minuten_Timer = maakTimer(this, "Minuten_Timer", Qt::PreciseTimer);
    connect(Minuten_Timer, &QTimer::timeout, this, &TPlanwachtForm::Minuten_TimerTimer);
    Uren_IJk_Timer = maakTimer(this, "Uren_IJk_Timer", Qt::PreciseTimer);
    connect(Uren_IJk_Timer, &QTimer::timeout, this, &TPlanwachtForm::Uren_IJk_TimerTimer);
    Uren_IJk_Timer->start(3600000);
    Opstart_Timer = maakTimer(this, "Opstart_Timer");
    Opstart_Timer->setSingleShot(true);
    connect(Opstart_Timer, &QTimer::timeout, this, &TPlanwachtForm::Opstart_TimerTimer);
    Opstart_Timer->start(10);
    Herlaad_Timer = maakTimer(this, "Herlaad_Timer");
    Herlaad_Timer->setInterval(1000);
    connect(Herlaad_Timer, &QTimer::timeout, this, &TPlanwachtForm::volgBuitenwijzigingen);
    connect(&m_book, &AppointmentBook::possiblyChangedOnDisk, this,
            &TPlanwachtForm::volgBuitenwijzigingen);
    // The list on the desktop follows the book, whatever changed it: a change, a merge with
    // another program's write, the alarm's marks or a reload.
    connect(&m_book, &AppointmentBook::changed, this, [this](AppointmentBook::List list) {
        if (list == AppointmentBook::Afspraken)
            Sorteer();
    });
}

TPlanwachtForm::~TPlanwachtForm() = default;

void TPlanwachtForm::verbindMenus()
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
void TPlanwachtForm::toonVerborgen(bool verborgen)
{
    QAction *zichtbaar = verborgen ? Laatvensterweerzien_Mnu : Minimaliseervenster_Mnu;
    QAction *onzichtbaar = verborgen ? Minimaliseervenster_Mnu : Laatvensterweerzien_Mnu;
    QFont vet = zichtbaar->font();
    vet.setBold(true);
    zichtbaar->setFont(vet);
    zichtbaar->setVisible(true);
    vet.setBold(false);
    onzichtbaar->setFont(vet);
    onzichtbaar->setVisible(false);
    Icon_PopupMenu->setDefaultAction(zichtbaar);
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
void TPlanwachtForm::Opstarten()
{
    laadBestanden();
    const bool tray = TTrayIcon::available();
    zetVensterSoort(tray ? Qt::Tool : Qt::Window);
    if (leesSchakelaars(m_omgeving.parameters).minimaliseren && tray)
        FormShow();
    else
        show();
}

void TPlanwachtForm::laadBestanden()
{
    m_book.setFolder(m_omgeving.dataMap);
    maakOntbrekendBestand(AppointmentBook::Afspraken, {QString::number(y()), QString::number(x())});
    maakOntbrekendBestand(AppointmentBook::Verjaardagen, {});
    maakOntbrekendBestand(AppointmentBook::Herhaald, {});

    // A damaged file without its position lines gets the window's place in memory.
    m_book.setWindowPosition(y(), x());
    laad(AppointmentBook::Afspraken);
    plaatsVenster();
    laad(AppointmentBook::Verjaardagen);
    laad(AppointmentBook::Herhaald);
}

void TPlanwachtForm::FormShow()
{
    if (m_getoond)
        return;
    if (isVisible())
        QTimer::singleShot(0, this, &TPlanwachtForm::zoekTray);
    else
        zoekTray(); // started hidden: the icon is the only way to the window

    const QDateTime nu = m_omgeving.clock->now();
    richtMinutenTimer(nu);
    vulKlokLabels(nu);
    m_getoond = true;
    ControleerAfspraken();
}

// Start-up goes on when a file cannot be created or read: the error is shown and that list
// stays empty, so the window, the clock and the other lists still work.
void TPlanwachtForm::maakOntbrekendBestand(AppointmentBook::List list, const QStringList &inhoud)
{
    try {
        m_book.createIfMissing(list, inhoud);
    } catch (const PlatformError &error) {
        Ui::Application::reportError(error.text());
    }
}

void TPlanwachtForm::laad(AppointmentBook::List list)
{
    try {
        m_book.load(list);
    } catch (const PlatformError &error) {
        Ui::Application::reportError(error.text());
    }
}

// The stored position, unless the file cannot give one or it lies off every screen: then the
// designed position, so the window is always where the user can find it.
void TPlanwachtForm::plaatsVenster()
{
    QPoint plek(DesignLeft, DesignTop);
    if (const auto positie = m_book.windowPosition()) {
        const QRect gewenst(QPoint(positie->left, positie->top), size());
        for (const QScreen *scherm : QGuiApplication::screens()) {
            if (scherm->geometry().intersects(gewenst)) {
                plek = gewenst.topLeft();
                break;
            }
        }
    }
    move(plek);
}

void TPlanwachtForm::vulKlokLabels(const QDateTime &nu)
{
    Datum->setText(datumTekst(nu.date()));
    Tijd->setText(tijdTekst(nu.time()));
    m_weekdag = weekdagNummer(nu.date());
    WelkeDag->setText(weekdagNaam(m_weekdag));
}

// Every tick is aimed at second 1 of the next minute from the wall clock, so drift, a late
// tick or a changed clock never lets a minute go unchecked.
void TPlanwachtForm::richtMinutenTimer(const QDateTime &nu)
{
    const QTime t = nu.time();
    Minuten_Timer->start(61000 - t.second() * 1000 - t.msec());
}

void TPlanwachtForm::Opstart_TimerTimer()
{
    Opstart_Timer->stop();
    const Schakelaars schakelaars = leesSchakelaars(m_omgeving.parameters);
    if (schakelaars.minimaliseren)
        Minimaliseervenster_MnuClick();
    if (schakelaars.verbergen)
        Verberg_BtnClick();
}

void TPlanwachtForm::Minuten_TimerTimer()
{
    const QDateTime nu = m_omgeving.clock->now();
    richtMinutenTimer(nu);
    vulKlokLabels(nu);
    herlaadBuitenwijzigingen();
    ControleerAfspraken();
}

void TPlanwachtForm::Uren_IJk_TimerTimer()
{
    const QTime t = m_omgeving.clock->now().time();
    richtMinutenTimer(m_omgeving.clock->now());
    Uren_IJk_Timer->start(3601000 - t.second() * 1000 - t.minute() * 60000);
}

void TPlanwachtForm::ControleerAfspraken()
{
    m_alarm->check(Nu{Datum->text(), Tijd->text(), m_weekdag});
}

void TPlanwachtForm::Sorteer()
{
    AfsprakenRegels->refresh();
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
    return bewaar(AppointmentBook::Afspraken, change);
}

bool TPlanwachtForm::BewaarHerhaald(const RecordChange &change)
{
    return bewaar(AppointmentBook::Herhaald, change);
}

bool TPlanwachtForm::BewaarVerjaardagen(const RecordChange &change)
{
    return bewaar(AppointmentBook::Verjaardagen, change);
}

void TPlanwachtForm::BewaarPositie()
{
    m_book.apply(AppointmentBook::Afspraken,
                 RecordChange::setHeader({QString::number(y()), QString::number(x())}), false);
}

bool TPlanwachtForm::bewaar(AppointmentBook::List list, const RecordChange &change)
{
    if (m_book.apply(list, change).gone == 0)
        return true;
    Ui::Messages::informatie(this, meldingVerdwenen(m_book.path(list)));
    return false;
}

bool TPlanwachtForm::ControleerTijd(const QString &tijd, const QString &veldwoord)
{
    return toonControle(Core::ControleerTijd(tijd, veldwoord));
}

bool TPlanwachtForm::ControleerDatum(const QString &datum)
{
    return toonControle(Core::ControleerDatum(datum));
}

bool TPlanwachtForm::toonControle(const Controle &controle)
{
    if (!controle.ok)
        Ui::Messages::informatie(this, controle.melding);
    return controle.ok;
}

void TPlanwachtForm::Minimaliseervenster_MnuClick()
{
    if (inTray())
        hide();
    else
        showMinimized(); // without a tray a hidden window could not be found again
    toonVerborgen(true);
}

void TPlanwachtForm::Laatvensterweerzien_MnuClick()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    toonVerborgen(false);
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
    Ui::Messages::informatie(this, afspraakDetail(m_book.afspraken(), gekozen.first().row()));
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
bool TPlanwachtForm::herlaadBuitenwijzigingen()
{
    if (!m_getoond || m_book.changedOnDisk().isEmpty()) {
        Herlaad_Timer->stop();
        return false;
    }
    if (QApplication::activeModalWidget()) {
        Herlaad_Timer->start();
        return false;
    }
    Herlaad_Timer->stop();
    m_book.setWindowPosition(y(), x());
    return m_book.reloadOutsideChanges();
}

void TPlanwachtForm::volgBuitenwijzigingen()
{
    if (herlaadBuitenwijzigingen())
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
        toonVerborgen(false);
}

void TPlanwachtForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    legVerbergPanelOverLijst();
}

// Puts the icon into the tray. Without a tray the window keeps a taskbar entry, so that it can
// always be found again, until the tray icon finds its place after all.
void TPlanwachtForm::zoekTray()
{
    // The pictures come now rather than before the window is first shown: drawing them in all
    // their sizes would keep it from the screen a little longer.
    if (TrayIcon1->icon().isNull()) {
        setWindowIcon(QIcon(QStringLiteral(":/planwacht.svg")));
        TrayIcon1->setIcon(windowIcon());
    }
    zetVensterSoort(TrayIcon1->ShowIconZodraMogelijk() ? Qt::Tool : Qt::Window);
}

// A tool window has no taskbar entry. Changing the kind takes the window off the screen, so it
// is put back where it was, unless it is hidden to the tray.
void TPlanwachtForm::zetVensterSoort(Qt::WindowType soort)
{
    if (windowType() == soort)
        return;
    const bool verborgen = Icon_PopupMenu->defaultAction() == Laatvensterweerzien_Mnu;
    const bool zichtbaar = isVisible() && !isMinimized();
    const QPoint plek = pos();
    setWindowState(Qt::WindowNoState);
    setWindowFlags(soort | Qt::FramelessWindowHint);
    move(plek);
    if (zichtbaar || (!verborgen && m_getoond))
        show();
}

// The about box does not block the main window; asked again while it is open, it stays put.
void TPlanwachtForm::PlanwachtInfo1_MnuClick()
{
    TInfoBox *info = m_vensters.InfoBox;
    if (!info || info->isVisible())
        return;
    info->show();
    info->raise();
    info->activateWindow();
}

void TPlanwachtForm::Planwachtmanual_MnuClick()
{
    OpenDocumentIn(this, m_omgeving.programmaMap, QStringLiteral("Help/manual.htm"));
}

// The dialogs are made just after the window is up; a menu item chosen before does nothing.
void TPlanwachtForm::Afspraakinvoeren_MnuClick()
{
    if (!m_vensters.AfspraakInvoerenForm)
        return;
    m_vensters.AfspraakInvoerenForm->NieuweAfspraak();
}

// Each list dialog is filled from the book and shown; item k is record k.
void TPlanwachtForm::Lijstmetafsprakenbewerken_MnuClick()
{
    toonLijst(m_vensters.AlleAfsprakenForm);
}

void TPlanwachtForm::Lijstmetherhalendeafsprakenbewerken_MnuClick()
{
    toonLijst(m_vensters.HerhAfsprakenForm);
}

void TPlanwachtForm::Lijstmetverjaardagenbewerken_MnuClick()
{
    toonLijst(m_vensters.VerjaardagForm);
}

void TPlanwachtForm::toonLijst(TLijstDialoog *dialoog)
{
    if (!dialoog)
        return;
    dialoog->vulUitBoek();
    dialoog->exec();
}

void TPlanwachtForm::AlleAfspraken()
{
    if (m_vensters.AlleAfsprakenForm)
        m_vensters.AlleAfsprakenForm->vulUitBoek();
}

void TPlanwachtForm::AlleHerhAfspr()
{
    if (m_vensters.HerhAfsprakenForm)
        m_vensters.HerhAfsprakenForm->vulUitBoek();
}

void TPlanwachtForm::AlleVerjaardagen()
{
    if (m_vensters.VerjaardagForm)
        m_vensters.VerjaardagForm->vulUitBoek();
}

void TPlanwachtForm::PlanwachtInstellen_MnuClick()
{
    if (!m_vensters.PlanwachtInstellenForm)
        return;
    m_vensters.PlanwachtInstellenForm->exec();
}

void TPlanwachtForm::Positie_MnuClick()
{
    if (!m_vensters.PositieBox)
        return;
    m_vensters.PositieBox->BereidVoor();
    m_vensters.PositieBox->exec();
}

// Started in the data folder, so the backup tool opens Planwacht's own appointments at once.
void TPlanwachtForm::StartPlanwachtBackup_MnuClick()
{
    StartProgramIn(this, m_omgeving.programmaMap, QStringLiteral("PlanwachtBackup"),
                   m_omgeving.dataMap);
}
