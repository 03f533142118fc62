// The calendar picker for the date of an appointment.
#include "KalenderFrm.h"

#include "PlanwachtFrm.h"

TKalenderForm::TKalenderForm(TPlanwachtForm &planwacht, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
{
    setObjectName(QStringLiteral("KalenderForm"));
    setWindowTitle(QStringLiteral("Kalender"));
}
