// All windows of Planwacht, created once in their fixed order: the main window first.
#include "PlanwachtProgramma.h"

PlanwachtProgramma::PlanwachtProgramma(const PlanwachtOmgeving &omgeving)
    : PlanwachtForm(omgeving)
    , PlanwachtInstellenForm(PlanwachtForm)
    , AfspraakInvoerenForm(PlanwachtForm)
    , AlleAfsprakenForm(PlanwachtForm)
    , InfoBox(PlanwachtForm)
    , PositieBox(PlanwachtForm)
    , KalenderForm(PlanwachtForm)
    , VerjaardagForm(PlanwachtForm)
    , VerjaardagInvoerenForm(PlanwachtForm)
    , HerhAfsprakenForm(PlanwachtForm)
    , HerhInvoerenForm(PlanwachtForm)
{
    PlanwachtForm.setVensters({&PlanwachtInstellenForm, &AfspraakInvoerenForm, &AlleAfsprakenForm,
                               &InfoBox, &PositieBox, &KalenderForm, &VerjaardagForm,
                               &VerjaardagInvoerenForm, &HerhAfsprakenForm, &HerhInvoerenForm});
}
