// The entry dialog of one birthday: day and month, and name.
#include "VerjaardagInvoerenFrm.h"

#include "PlanwachtFrm.h"

TVerjaardagInvoerenForm::TVerjaardagInvoerenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
{
    setObjectName(QStringLiteral("VerjaardagInvoerenForm"));
    setWindowTitle(QStringLiteral("Verjaardag invoeren"));
}
