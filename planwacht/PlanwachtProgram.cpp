// Planwacht put together: the appointment book, the minute clock, the main window and its
// dialogs, each given what it works on.
#include "PlanwachtProgram.h"

#include <QTimer>

PlanwachtProgram::PlanwachtProgram(const PlanwachtEnvironment &environment)
    : environment(environment)
    , minuteClock(*environment.clock)
    , sync(environment.dataMap, *environment.clock, *environment.passwords)
    , PlanwachtForm(environment, book, minuteClock, sync)
{}

// The dialogs go first: the main window refers to them, and each list dialog to its editor.
PlanwachtProgram::~PlanwachtProgram()
{
    PlanwachtForm.setWindows({});
    SynchroniserenForm.reset();
    HerhAfsprakenForm.reset();
    HerhInvoerenForm.reset();
    VerjaardagForm.reset();
    VerjaardagInvoerenForm.reset();
    AlleAfsprakenForm.reset();
    AfspraakInvoerenForm.reset();
    KalenderForm.reset();
    PositieBox.reset();
    InfoBox.reset();
    PlanwachtInstellenForm.reset();
}

void PlanwachtProgram::start()
{
    PlanwachtForm.startUp();
    QTimer::singleShot(0, &PlanwachtForm, [this] { makeDialogs(); });
}

// In the order the windows have always been made, except that an editor comes before the list
// dialog that opens it, and the calendar before the appointment editor.
void PlanwachtProgram::makeDialogs()
{
    if (PlanwachtInstellenForm)
        return;
    PlanwachtInstellenForm = std::make_unique<TPlanwachtInstellenForm>();
    KalenderForm = std::make_unique<TKalenderForm>(*environment.clock);
    AfspraakInvoerenForm =
        std::make_unique<TAfspraakInvoerenForm>(book, *KalenderForm, *environment.clock);
    AlleAfsprakenForm = std::make_unique<TAlleAfsprakenForm>(book, *AfspraakInvoerenForm);
    InfoBox = std::make_unique<TInfoBox>(environment.programFolder);
    PositieBox = std::make_unique<TPositieBox>(PlanwachtForm, book);
    VerjaardagInvoerenForm = std::make_unique<TVerjaardagInvoerenForm>();
    VerjaardagForm = std::make_unique<TVerjaardagForm>(book, *VerjaardagInvoerenForm);
    HerhInvoerenForm = std::make_unique<THerhInvoerenForm>();
    HerhAfsprakenForm = std::make_unique<THerhAfsprakenForm>(book, *HerhInvoerenForm);
    SynchroniserenForm = std::make_unique<TSynchroniserenForm>(sync, environment.dataMap);
    PlanwachtForm.setWindows({PlanwachtInstellenForm.get(), AfspraakInvoerenForm.get(),
                              AlleAfsprakenForm.get(), InfoBox.get(), PositieBox.get(),
                              VerjaardagForm.get(), HerhAfsprakenForm.get(),
                              SynchroniserenForm.get()});
}
