// The entry dialog of one recurring appointment: time, alarm time, kind and description.
#pragma once

#include "EntryDialog.h"

class QComboBox;

class THerhInvoerenForm : public EntryDialog
{
    Q_OBJECT
public:
    explicit THerhInvoerenForm(QWidget *parent = nullptr);

    // Loads the fields, the kind by its stored code; the focus goes to the time. Throws the
    // conversion error, before anything changes, for a code that is no number.
    void setFields(const QString &tijd, const QString &alarmTijd, const QString &soortCode,
                   const QString &beschrijving);
    // A new recurring appointment starts as "Elke dag".
    void setRecord(const QStringList &record) override;
    // The four lines of the recurring appointment as entered.
    QStringList record() const override;

public Q_SLOTS:
    void Ok_BtnClick() override;

private:
    bool TijdKeyDown(const QKeyEvent *key);

    // The stored code of a kind the list does not have; kept unless the user picks a kind.
    QString m_unknownSoort;

public:
    QLabel *TijdLbl = nullptr;
    Ui::MaskedField *Tijd = nullptr;
    QLabel *AlarmLbl = nullptr;
    Ui::MaskedField *AlarmTijd = nullptr;
    QLabel *SoortLbl = nullptr;
    QComboBox *Soort = nullptr;
    QLabel *BeschrijvingLbl = nullptr;
    QLineEdit *Beschrijving = nullptr;
};
