// The entry dialog of one appointment: date, time, alarm time and description.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;
class TPlanwachtForm;
namespace Ui {
class MaskedField;
}

class TAfspraakInvoerenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAfspraakInvoerenForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

    // A new appointment straight from the main window: the empty dialog, and on OK the
    // appointment is stored in date order and saved.
    void NieuweAfspraak();
    // Loads the fields; the focus goes to the date.
    void zetVelden(const QString &datum, const QString &alarmTijd, const QString &tijd,
                   const QString &beschrijving);
    // Shows the dialog modally; true when it closed with OK.
    bool toon();
    // The five lines of the appointment as typed, not yet reported.
    QStringList record() const;

public Q_SLOTS:
    void Ok_BtnClick();
    void Annuleren_BtnClick();
    void Kalender_BtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool DatumKeyDown(const QKeyEvent *key);

    TPlanwachtForm &PlanwachtForm;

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
    QToolButton *Ok_Btn = nullptr;
    QToolButton *Annuleren_Btn = nullptr;
};
