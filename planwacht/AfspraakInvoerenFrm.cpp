// The entry dialog of one appointment: date, time, alarm time and description.
#include "AfspraakInvoerenFrm.h"

#include "PlanwachtFrm.h"

TAfspraakInvoerenForm::TAfspraakInvoerenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
{
    setObjectName(QStringLiteral("AfspraakInvoerenForm"));
    setWindowTitle(QStringLiteral("Afspraak invoeren"));
}
