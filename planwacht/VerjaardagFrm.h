// The list dialog of the birthdays, with new, change and delete.
#pragma once

#include <QDialog>

class TPlanwachtForm;

class TVerjaardagForm : public QDialog
{
    Q_OBJECT
public:
    explicit TVerjaardagForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

private:
    TPlanwachtForm &PlanwachtForm;
};
