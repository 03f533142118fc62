// The alarm window: beeps, lists the due entries of the hand-off file and removes the file,
// plays the alarm sound once it is on the screen, and puts an entry off when asked.
#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>
#include <functional>

class AlarmSoundRepeater;
class SluimerPanel;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QScreen;
class QToolButton;
namespace Core {
class Clock;
}

class TBelmelderForm : public QWidget
{
    Q_OBJECT
public:
    // The hand-off file is looked for in `programFolder`; the program passes its own.
    explicit TBelmelderForm(const QString &programFolder, QWidget *parent = nullptr);
    ~TBelmelderForm() override;

    // Every line of the hand-off file as read, less the entries put off since.
    QStringList AlarmData;

    // Enter and Esc close the window, and Alt+S puts an alarm off, only once it has held the
    // keyboard this long, so that keys typed into another program just as the alarm appears
    // cannot dismiss it unseen.
    static constexpr int DefaultCloseKeyDelayMs = 1000;
    void setCloseKeyDelay(int milliseconds);
    bool closeKeysAccepted() const;

    // The beep that announces the alarm; tests listen in.
    using Beeper = std::function<void()>;
    void setBeeper(Beeper beeper);

    // The alarm sound after the beep: it starts once the window has been drawn, repeats while
    // the window stays open and ends when it closes. Tests give it their own player.
    AlarmSoundRepeater *alarmSound() const { return m_alarmSound; }

    // The clock a snoozed alarm is put off from; tests set their own.
    void setClock(const Core::Clock &clock) { m_clock = &clock; }

    // The first showing reads the hand-off file before the window appears, so the details are
    // filled before the first paint, and "Geen afspraken" stands alone when there is no file.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    // False when there was nothing to list and the window stays closed.
    bool FormShow();
    void AfsprakenListClick();
    bool AfsprakenListKeyDown(QKeyEvent *event);
    void Sluiten_BtnClick();
    void Sluimer_BtnClick();

    void showEntries(const QStringList &lines);
    void removeEntry(int k);
    void setValue(QLabel *label, const QString &text);
    void fitToContents();
    static QScreen *screenUnderMouse();
    QRect screenArea() const;
    void centreOnScreen();

    QString m_programFolder;
    Beeper m_beeper;
    AlarmSoundRepeater *m_alarmSound = nullptr;
    const Core::Clock *m_clock = nullptr;
    int m_closeKeyDelay = DefaultCloseKeyDelayMs;
    QElapsedTimer m_activeSince;
    bool m_formShown = false;
    bool m_firstPaintSeen = false;
    int m_maxValueWidth = 0;

    QFrame *Afspraken_Bevel = nullptr;
    QListWidget *AfsprakenList = nullptr;
    QLineEdit *AfpraakTekst_Edit = nullptr;
    QToolButton *Sluiten_Btn = nullptr;
    QFrame *Bevel2 = nullptr;
    QLabel *DatumLbl = nullptr;
    QLabel *Datum = nullptr;
    QLabel *AlarmTijdLbl = nullptr;
    QLabel *AlarmTijd = nullptr;
    QLabel *TijdLbl = nullptr;
    QLabel *Tijd = nullptr;
    SluimerPanel *m_sluimer = nullptr;
};
