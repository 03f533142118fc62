// The list dialog of the appointments, with new, change and delete.
#include "AlleAfsprakenFrm.h"

#include "PlanwachtFrm.h"

TAlleAfsprakenForm::TAlleAfsprakenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
{
    setObjectName(QStringLiteral("AlleAfsprakenForm"));
    setWindowTitle(QStringLiteral("Afspraken"));
}
