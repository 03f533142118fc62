// All windows of Planwacht, created once in their fixed order: the main window first.
#include "PlanwachtProgram.h"

#include <QTimer>

PlanwachtProgram::PlanwachtProgram(const PlanwachtEnvironment &environment)
    : PlanwachtForm(environment)
{}

// The dialogs go first: they refer to the main window.
PlanwachtProgram::~PlanwachtProgram()
{
    PlanwachtForm.setWindows({});
    HerhInvoerenForm.reset();
    HerhAfsprakenForm.reset();
    VerjaardagInvoerenForm.reset();
    VerjaardagForm.reset();
    KalenderForm.reset();
    PositieBox.reset();
    InfoBox.reset();
    AlleAfsprakenForm.reset();
    AfspraakInvoerenForm.reset();
    PlanwachtInstellenForm.reset();
}

void PlanwachtProgram::start()
{
    PlanwachtForm.startUp();
    QTimer::singleShot(0, &PlanwachtForm, [this] { makeDialogs(); });
}

void PlanwachtProgram::makeDialogs()
{
    if (PlanwachtInstellenForm)
        return;
    PlanwachtInstellenForm = std::make_unique<TPlanwachtInstellenForm>(PlanwachtForm);
    AfspraakInvoerenForm = std::make_unique<TAfspraakInvoerenForm>(PlanwachtForm);
    AlleAfsprakenForm = std::make_unique<TAlleAfsprakenForm>(PlanwachtForm);
    InfoBox = std::make_unique<TInfoBox>(PlanwachtForm);
    PositieBox = std::make_unique<TPositieBox>(PlanwachtForm);
    KalenderForm = std::make_unique<TKalenderForm>(PlanwachtForm);
    VerjaardagForm = std::make_unique<TVerjaardagForm>(PlanwachtForm);
    VerjaardagInvoerenForm = std::make_unique<TVerjaardagInvoerenForm>(PlanwachtForm);
    HerhAfsprakenForm = std::make_unique<THerhAfsprakenForm>(PlanwachtForm);
    HerhInvoerenForm = std::make_unique<THerhInvoerenForm>(PlanwachtForm);
    PlanwachtForm.setWindows(
        {PlanwachtInstellenForm.get(), AfspraakInvoerenForm.get(), AlleAfsprakenForm.get(),
         InfoBox.get(), PositieBox.get(), KalenderForm.get(), VerjaardagForm.get(),
         VerjaardagInvoerenForm.get(), HerhAfsprakenForm.get(), HerhInvoerenForm.get()});
}
