// The entry dialog of one birthday: day and month, and name.
#pragma once

#include <QDialog>

class TPlanwachtForm;

class TVerjaardagInvoerenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TVerjaardagInvoerenForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

private:
    TPlanwachtForm &PlanwachtForm;
};
