// All windows of Planwacht, created once in their fixed order: the main window first.
#include "PlanwachtProgramma.h"

#include <QTimer>

// Only the main window is built here. The ten dialogs stay null until maakDialogen() runs, which
// start() puts off to the event loop.
PlanwachtProgramma::PlanwachtProgramma(const PlanwachtOmgeving &omgeving)
    : PlanwachtForm(omgeving)
{
}

// The dialogs go first: they refer to the main window.
PlanwachtProgramma::~PlanwachtProgramma()
{
    // Takes the raw pointers back from the main window while the dialogs still exist, so the
    // resets below leave it none that dangle.
    PlanwachtForm.setVensters({});
    // From here on the reverse of the order in maakDialogen().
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

void PlanwachtProgramma::start()
{
    PlanwachtForm.Opstarten();
    // A zero timer fires only once the event loop runs, so Opstarten() has returned by then.
    QTimer::singleShot(0, &PlanwachtForm, [this] { maakDialogen(); });
}

void PlanwachtProgramma::maakDialogen()
{
    // The first dialog made stands for all ten: a second call would otherwise replace dialogs the
    // main window still points to.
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
    // Ownership stays with the unique_ptrs.
    PlanwachtForm.setVensters({PlanwachtInstellenForm.get(), AfspraakInvoerenForm.get(),
                               AlleAfsprakenForm.get(), InfoBox.get(), PositieBox.get(),
                               KalenderForm.get(), VerjaardagForm.get(),
                               VerjaardagInvoerenForm.get(), HerhAfsprakenForm.get(),
                               HerhInvoerenForm.get()});
}
