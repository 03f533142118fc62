// The list dialog of the birthdays, with new, change and delete.
#include "VerjaardagFrm.h"

#include "PlanwachtFrm.h"

TVerjaardagForm::TVerjaardagForm(TPlanwachtForm &planwacht, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
{
    setObjectName(QStringLiteral("VerjaardagForm"));
    setWindowTitle(QStringLiteral("Verjaardagen"));
}
