// The entry dialog of one appointment: date, time, alarm time and description.
#pragma once

#include <QDialog>

class TPlanwachtForm;

class TAfspraakInvoerenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAfspraakInvoerenForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

private:
    TPlanwachtForm &PlanwachtForm;
};
