// The list dialog of the appointments, with new, change and delete.
#pragma once

#include <QDialog>

class TPlanwachtForm;

class TAlleAfsprakenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAlleAfsprakenForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

private:
    TPlanwachtForm &PlanwachtForm;
};
