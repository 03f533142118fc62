// The about box with the maker's logo and links.
#include "InfoBx.h"

#include "PlanwachtFrm.h"

TInfoBox::TInfoBox(TPlanwachtForm &planwacht, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
{
    setObjectName(QStringLiteral("InfoBox"));
    setWindowTitle(QStringLiteral("Planwacht Info"));
}
