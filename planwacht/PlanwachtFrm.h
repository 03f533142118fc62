// Planwacht's main window: the appointment list on the desktop, its menus, the tray icon and the
// minute clock that gives the alarms. It owns the three data lists for the whole run.
#pragma once

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include "PlanwachtFrmUi.h"
#include "datafiles.h"

class QTimer;
class TTrayIcon;
class TAfspraakInvoerenForm;
class TAlleAfsprakenForm;
class THerhAfsprakenForm;
class THerhInvoerenForm;
class TInfoBox;
class TKalenderForm;
class TPlanwachtInstellenForm;
class TPositieBox;
class TVerjaardagForm;
class TVerjaardagInvoerenForm;

namespace Core {
class Clock;
struct Controle;
} // namespace Core

// What the main window gets from the computer it runs on; tests put their own in its place.
struct PlanwachtOmgeving
{
    const Core::Clock *clock = nullptr;
    QString programmaMap;   // the folder of the executables and the documents
    QString dataMap;        // the folder of the data files
    QStringList parameters; // the command-line switches

    static PlanwachtOmgeving vanDezeComputer(const QStringList &parameters);
};

// The dialogs of Planwacht. The program entry creates them once, after the main window, and they
// live as long as it does.
struct PlanwachtVensters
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
    explicit TPlanwachtForm(const PlanwachtOmgeving &omgeving, QWidget *parent = nullptr);
    ~TPlanwachtForm() override;

    static constexpr int DesignLeft = 192;
    static constexpr int DesignTop = 107;

    // The program's data, kept for the whole run and reached by the dialogs.
    bool Getoond = false;
    bool FeestdagenMelden = false;
    QString AfsprakenBestand;
    QString VerjaardagenBestand;
    QString HerhaaldBestand;
    int OudeLeft = 0;
    int OudeTop = 0;
    QStringList AfsprakenData;
    QStringList VerjaardagenData;
    QStringList HerhaaldData;
    QStringList AlarmLijst;

    // Write a change the user made to a data list, which already holds it: the appointments
    // and birthdays put in order first, the appointment list redrawn. When another program
    // changed the file meanwhile, the change is made on its contents instead; when what the
    // change names is gone from it, nothing is written, the user is told so and the list shows
    // the file's contents. False then.
    bool BewaarAfspraken(const QList<Core::RecordChange> &changes, bool sorteren = true);
    bool BewaarHerhaald(const QList<Core::RecordChange> &changes);
    bool BewaarVerjaardagen(const QList<Core::RecordChange> &changes);

    // Redraws the appointment list from AfsprakenData.
    void Sorteer();
    // Put the appointments (and redraw the list) or the birthdays in order and save the file.
    void SorteerOpTijd();
    void SorteerVerjOpTijd();
    // The checks of typed times and dates; a refusal is shown here and gives false.
    bool ControleerTijd(const QString &tijd, const QString &veldwoord);
    bool ControleerDatum(const QString &datum);
    // One alarm check at the minute the clock labels show.
    void ControleerAfspraken();
    // Fill the list dialogs from the data lists: item k is record k.
    void AlleAfspraken();
    void AlleHerhAfspr();
    void AlleVerjaardagen();

    // Shows the window, which does the start-up work. Started with "/m" the start-up work is
    // done without showing it, so the window never flashes onto the screen before it hides.
    void Opstarten();

    const PlanwachtOmgeving &omgeving() const { return m_omgeving; }
    void setVensters(const PlanwachtVensters &vensters) { m_vensters = vensters; }
    const PlanwachtVensters &vensters() const { return m_vensters; }
    // Whether hiding goes to the tray (false while the desktop has none).
    bool inTray() const;

public Q_SLOTS:
    void Opstart_TimerTimer();
    void Minuten_TimerTimer();
    void Uren_IJk_TimerTimer();
    void Minimaliseervenster_MnuClick();
    void Laatvensterweerzien_MnuClick();
    void TrayIcon1DblClick();
    void Menu_BtnClick();
    void Verberg_BtnClick();
    // Puts the icon into the tray, or keeps a taskbar entry while the desktop has no tray.
    void zoekTray();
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
    void verbindMenus();
    void vulKlokLabels(const QDateTime &nu);
    void richtMinutenTimer(const QDateTime &nu);
    void maakOntbrekendBestand(Core::DataFiles::Soort soort, const QStringList &inhoud);
    QStringList laad(Core::DataFiles::Soort soort);
    void plaatsVenster();
    void toonVerborgen(bool verborgen);
    void zetVensterSoort(Qt::WindowType soort);
    void waarschuw(const QString &tekst);
    bool toonControle(const Core::Controle &controle);
    bool bewaar(Core::DataFiles::Soort soort, QStringList &data,
                const QList<Core::RecordChange> &changes, bool sorteren);
    QStringList &lijst(Core::DataFiles::Soort soort);
    void herlaad(const QList<Core::DataFiles::Soort> &soorten);
    bool herlaadBuitenwijzigingen();
    void volgBuitenwijzigingen();
    QString belmelderPad() const;

    PlanwachtOmgeving m_omgeving;
    Core::DataFiles m_bestanden;
    PlanwachtVensters m_vensters;
    int m_weekdag = 1;
    QString m_herhaaldDatum;        // the day of the minutes below
    QSet<QString> m_herhaaldGezien; // minutes of that day whose recurring appointments were seen
    bool m_waarschuwingOpen = false;

public:
    // The timers and the tray icon; the controls come from PlanwachtFrmUi.
    QTimer *Minuten_Timer = nullptr;
    QTimer *Uren_IJk_Timer = nullptr;
    QTimer *Opstart_Timer = nullptr;
    QTimer *Herlaad_Timer = nullptr;
    TTrayIcon *TrayIcon1 = nullptr;
};
