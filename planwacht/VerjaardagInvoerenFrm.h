// The entry dialog of one birthday: day and month, and name.
#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;
class TPlanwachtForm;
namespace Ui {
class MaskedField;
}

class TVerjaardagInvoerenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TVerjaardagInvoerenForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

    // Loads the fields; the focus goes to the date.
    void zetVelden(const QString &datum, const QString &naam);
    bool toon();
    // The two lines of the birthday as typed.
    QStringList record() const;

public Q_SLOTS:
    void Ok_BtnClick();
    void Annuleren_BtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool DatumKeyDown(const QKeyEvent *key);

    TPlanwachtForm &PlanwachtForm;

public:
    QLabel *DatumLbl = nullptr;
    Ui::MaskedField *Datum = nullptr;
    QLabel *BvLbl = nullptr;
    QLabel *NaamLbl = nullptr;
    QLineEdit *Naam = nullptr;
    QToolButton *Ok_Btn = nullptr;
    QToolButton *Annuleren_Btn = nullptr;
};
