// The entry dialog of one recurring appointment: time, alarm time, kind and description.
#include "HerhInvoerenFrm.h"

#include "PlanwachtFrm.h"

THerhInvoerenForm::THerhInvoerenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
{
    setObjectName(QStringLiteral("HerhInvoerenForm"));
    setWindowTitle(QStringLiteral("Herhaalde afspraak invoeren"));
}
