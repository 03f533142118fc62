// Planwacht put together: the appointment book, the minute clock, the main window and its
// dialogs, each given what it works on.
#pragma once

#include "AfspraakInvoerenFrm.h"
#include "AlleAfsprakenFrm.h"
#include "HerhAfsprFrm.h"
#include "HerhInvoerenFrm.h"
#include "InfoBx.h"
#include "KalenderFrm.h"
#include "PlanwachtEnvironment.h"
#include "PlanwachtFrm.h"
#include "PlanwachtInstellenFrm.h"
#include "PositieFrm.h"
#include "SynchroniserenFrm.h"
#include "VerjaardagFrm.h"
#include "VerjaardagInvoerenFrm.h"
#include "appointmentbook.h"
#include "minuteclock.h"
#include "syncservice.h"

#include <memory>

class PlanwachtProgram
{
public:
    explicit PlanwachtProgram(const PlanwachtEnvironment &environment);
    ~PlanwachtProgram();

    // Starts the main window. The dialogs follow as soon as it is on the screen: nobody can
    // open one before, and the window appears without waiting for them.
    void start();
    // Creates the dialogs in their order, once, each with what it works on.
    void makeDialogs();

    const PlanwachtEnvironment environment;
    Core::AppointmentBook book;
    Core::MinuteClock minuteClock;
    Core::Sync::SyncService sync;
    TPlanwachtForm PlanwachtForm;
    std::unique_ptr<TPlanwachtInstellenForm> PlanwachtInstellenForm;
    std::unique_ptr<TAfspraakInvoerenForm> AfspraakInvoerenForm;
    std::unique_ptr<TAlleAfsprakenForm> AlleAfsprakenForm;
    std::unique_ptr<TInfoBox> InfoBox;
    std::unique_ptr<TPositieBox> PositieBox;
    std::unique_ptr<TKalenderForm> KalenderForm;
    std::unique_ptr<TVerjaardagForm> VerjaardagForm;
    std::unique_ptr<TVerjaardagInvoerenForm> VerjaardagInvoerenForm;
    std::unique_ptr<THerhAfsprakenForm> HerhAfsprakenForm;
    std::unique_ptr<THerhInvoerenForm> HerhInvoerenForm;
    std::unique_ptr<TSynchroniserenForm> SynchroniserenForm;
};
