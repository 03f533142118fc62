// The position dialog that places the main window on the screen.
#include "PositieFrm.h"

#include "PlanwachtFrm.h"

TPositieBox::TPositieBox(TPlanwachtForm &planwacht, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
{
    setObjectName(QStringLiteral("PositieBox"));
    setWindowTitle(QStringLiteral("Planwacht - Positie"));
}
