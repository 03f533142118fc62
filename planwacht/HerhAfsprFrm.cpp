// The list dialog of the recurring appointments, with new, change and delete.
#include "HerhAfsprFrm.h"

#include "PlanwachtFrm.h"

THerhAfsprakenForm::THerhAfsprakenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
{
    setObjectName(QStringLiteral("HerhAfsprakenForm"));
    setWindowTitle(QStringLiteral("Herhalende afspraken"));
}
