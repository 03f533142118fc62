// The list dialog of the recurring appointments, with new, change and delete.
#pragma once

#include <QDialog>

class TPlanwachtForm;

class THerhAfsprakenForm : public QDialog
{
    Q_OBJECT
public:
    explicit THerhAfsprakenForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

private:
    TPlanwachtForm &PlanwachtForm;
};
