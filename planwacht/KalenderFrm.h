// The calendar picker for the date of an appointment.
#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QFrame;
class QKeyEvent;
class QLabel;
class QToolButton;
namespace Core {
class Clock;
}

class TKalenderForm : public QDialog
{
    Q_OBJECT
public:
    // `clock` gives today for "Nu".
    explicit TKalenderForm(const Core::Clock &clock, QWidget *parent = nullptr);

    // The date the grid holds; it keeps it between two uses.
    QDate datum() const;
    // Shows `datum` on the grid, with its month name and year.
    void setDatum(QDate datum);

public Q_SLOTS:
    void JaarTerug_BtnClick();
    void MaandTerug_BtnClick();
    void MaandVooruit_BtnClick();
    void JaarVooruit_BtnClick();
    void Nu_BtnClick();
    void Ok_BtnClick();
    void Annuleren_BtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ZetDatum();
    void step(int months);
    bool CalendarKeyDown(const QKeyEvent *key);

    const Core::Clock &m_clock;

public:
    QCalendarWidget *Calendar = nullptr;
    QLabel *Maand = nullptr;
    QLabel *Jaar = nullptr;
    QToolButton *JaarTerug_Btn = nullptr;
    QToolButton *MaandTerug_Btn = nullptr;
    QToolButton *MaandVooruit_Btn = nullptr;
    QToolButton *JaarVooruit_Btn = nullptr;
    QToolButton *Nu_Btn = nullptr;
    QToolButton *Ok_Btn = nullptr;
    QToolButton *Annuleren_Btn = nullptr;
    QFrame *B1 = nullptr;
    QFrame *B2 = nullptr;
};
