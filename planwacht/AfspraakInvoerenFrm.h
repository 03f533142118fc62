// The entry dialog of one appointment: date, time, alarm time and description.
#pragma once

#include "EntryDialog.h"

class TKalenderForm;
namespace Core {
class AppointmentBook;
class Clock;
} // namespace Core

class TAfspraakInvoerenForm : public EntryDialog
{
    Q_OBJECT
public:
    // New appointments go into `book`; the calendar picker opens on today by `clock`.
    TAfspraakInvoerenForm(Core::AppointmentBook &book, TKalenderForm &kalender,
                          const Core::Clock &clock, QWidget *parent = nullptr);

    // A new appointment straight from the main window: the empty dialog, and on OK the
    // appointment is stored in date order and saved.
    void newAfspraak();
    // Loads the fields; the focus goes to the date.
    void setFields(const QString &datum, const QString &alarmTijd, const QString &tijd,
                   const QString &beschrijving);
    void setRecord(const QStringList &record) override;
    // The five lines of the appointment as typed, not yet reported.
    QStringList record() const override;

public Q_SLOTS:
    void Ok_BtnClick() override;
    void Kalender_BtnClick();

private:
    Core::AppointmentBook &m_book;
    TKalenderForm &m_kalender;
    const Core::Clock &m_clock;

    // Enter and Escape as in every entry dialog, and Ctrl+K for the calendar.
    bool DatumKeyDown(const QKeyEvent *key);

public:
    QLabel *DatumLbl = nullptr;
    Ui::MaskedField *Datum = nullptr;
    QToolButton *Kalender_Btn = nullptr;
    QLabel *TijdLbl = nullptr;
    Ui::MaskedField *Tijd = nullptr;
    QLabel *AlarmLbl = nullptr;
    Ui::MaskedField *AlarmTijd = nullptr;
    QLabel *BeschrijvingLbl = nullptr;
    QLineEdit *Beschrijving = nullptr;
};
