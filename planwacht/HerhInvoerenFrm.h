// The entry dialog of one recurring appointment: time, alarm time, kind and description.
#pragma once

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;
class TPlanwachtForm;
namespace Ui {
class MaskedField;
}

class THerhInvoerenForm : public QDialog
{
    Q_OBJECT
public:
    explicit THerhInvoerenForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

    // Loads the fields, the kind by its stored code; the focus goes to the time. Throws the
    // conversion error, before anything changes, for a code that is no number.
    void zetVelden(const QString &tijd, const QString &alarmTijd, const QString &soortCode,
                   const QString &beschrijving);
    bool toon();
    // The four lines of the recurring appointment as entered.
    QStringList record() const;

public Q_SLOTS:
    void Ok_BtnClick();
    void Annuleren_BtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool TijdKeyDown(const QKeyEvent *key);

    TPlanwachtForm &PlanwachtForm;
    // The stored code of a kind the list does not have; kept unless the user picks a kind.
    QString m_onbekendeSoort;

public:
    QLabel *TijdLbl = nullptr;
    Ui::MaskedField *Tijd = nullptr;
    QLabel *AlarmLbl = nullptr;
    Ui::MaskedField *AlarmTijd = nullptr;
    QLabel *SoortLbl = nullptr;
    QComboBox *Soort = nullptr;
    QLabel *BeschrijvingLbl = nullptr;
    QLineEdit *Beschrijving = nullptr;
    QToolButton *Ok_Btn = nullptr;
    QToolButton *Annuleren_Btn = nullptr;
};
