// The position dialog that places the main window on the screen.
#pragma once

#include <QDialog>

class TPlanwachtForm;

class TPositieBox : public QDialog
{
    Q_OBJECT
public:
    explicit TPositieBox(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

private:
    TPlanwachtForm &PlanwachtForm;
};
