// All windows of Planwacht, created once in their fixed order: the main window first.
#pragma once

#include "AfspraakInvoerenFrm.h"
#include "AlleAfsprakenFrm.h"
#include "HerhAfsprFrm.h"
#include "HerhInvoerenFrm.h"
#include "InfoBx.h"
#include "KalenderFrm.h"
#include "PlanwachtFrm.h"
#include "PlanwachtInstellenFrm.h"
#include "PositieFrm.h"
#include "VerjaardagFrm.h"
#include "VerjaardagInvoerenFrm.h"

class PlanwachtProgramma
{
public:
    explicit PlanwachtProgramma(const PlanwachtOmgeving &omgeving);

    // Declared in the order of creation; they live until the program ends.
    TPlanwachtForm PlanwachtForm;
    TPlanwachtInstellenForm PlanwachtInstellenForm;
    TAfspraakInvoerenForm AfspraakInvoerenForm;
    TAlleAfsprakenForm AlleAfsprakenForm;
    TInfoBox InfoBox;
    TPositieBox PositieBox;
    TKalenderForm KalenderForm;
    TVerjaardagForm VerjaardagForm;
    TVerjaardagInvoerenForm VerjaardagInvoerenForm;
    THerhAfsprakenForm HerhAfsprakenForm;
    THerhInvoerenForm HerhInvoerenForm;
};
