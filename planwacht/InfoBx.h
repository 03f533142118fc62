// The about box with the maker's logo and links.
#pragma once

#include <QDialog>

class TPlanwachtForm;

class TInfoBox : public QDialog
{
    Q_OBJECT
public:
    explicit TInfoBox(TPlanwachtForm &planwacht, QWidget *parent = nullptr);

private:
    TPlanwachtForm &PlanwachtForm;
};
