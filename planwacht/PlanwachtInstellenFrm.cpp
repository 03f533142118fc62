// The autostart dialog: whether and how Planwacht starts when the user logs on.
#include "PlanwachtInstellenFrm.h"

#include "PlanwachtFrm.h"

TPlanwachtInstellenForm::TPlanwachtInstellenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
{
    setObjectName(QStringLiteral("PlanwachtInstellenForm"));
    setWindowTitle(QStringLiteral("Planwacht Instellen"));
}
