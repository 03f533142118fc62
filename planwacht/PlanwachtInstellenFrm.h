// The autostart dialog: whether and how Planwacht starts when the user logs on.
#pragma once

#include <QDialog>

class TPlanwachtForm;

class TPlanwachtInstellenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPlanwachtInstellenForm(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

private:
    TPlanwachtForm &PlanwachtForm;
};
