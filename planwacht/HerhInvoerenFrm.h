// The entry dialog of one recurring appointment: time, alarm time, kind and description.
#pragma once

#include <QDialog>

class TPlanwachtForm;

class THerhInvoerenForm : public QDialog
{
    Q_OBJECT
public:
    explicit THerhInvoerenForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

private:
    TPlanwachtForm &PlanwachtForm;
};
