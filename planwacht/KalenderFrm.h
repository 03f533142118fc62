// The calendar picker for the date of an appointment.
#pragma once

#include <QDialog>

class TPlanwachtForm;

class TKalenderForm : public QDialog
{
    Q_OBJECT
public:
    explicit TKalenderForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

private:
    TPlanwachtForm &PlanwachtForm;
};
