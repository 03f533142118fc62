// Program entry of Planwacht: the main window first, then the dialogs it opens, in a fixed order.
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
#include "application.h"

int main(int argc, char *argv[])
{
    Ui::Application app(argc, argv, QStringLiteral("Planwacht"));
    // Hiding the window to the tray must not end the program; "Afsluiten" does.
    app.setQuitOnLastWindowClosed(false);

    TPlanwachtForm PlanwachtForm(PlanwachtOmgeving::vanDezeComputer(app.arguments().mid(1)));
    TPlanwachtInstellenForm PlanwachtInstellenForm(PlanwachtForm);
    TAfspraakInvoerenForm AfspraakInvoerenForm(PlanwachtForm);
    TAlleAfsprakenForm AlleAfsprakenForm(PlanwachtForm);
    TInfoBox InfoBox(PlanwachtForm);
    TPositieBox PositieBox(PlanwachtForm);
    TKalenderForm KalenderForm(PlanwachtForm);
    TVerjaardagForm VerjaardagForm(PlanwachtForm);
    TVerjaardagInvoerenForm VerjaardagInvoerenForm(PlanwachtForm);
    THerhAfsprakenForm HerhAfsprakenForm(PlanwachtForm);
    THerhInvoerenForm HerhInvoerenForm(PlanwachtForm);
    PlanwachtForm.setVensters({&PlanwachtInstellenForm, &AfspraakInvoerenForm, &AlleAfsprakenForm,
                               &InfoBox, &PositieBox, &KalenderForm, &VerjaardagForm,
                               &VerjaardagInvoerenForm, &HerhAfsprakenForm, &HerhInvoerenForm});

    PlanwachtForm.show();
    return app.exec();
}
