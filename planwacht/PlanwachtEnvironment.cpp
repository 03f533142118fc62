// What Planwacht gets from the computer it runs on: the clock, its folders, its command line.
#include "PlanwachtEnvironment.h"

#include "clock.h"
#include "programfolder.h"

PlanwachtEnvironment PlanwachtEnvironment::ofThisComputer(const QStringList &parameters)
{
    return {&Core::Clock::system(), Core::ProgramFolder::executableFolder(),
            Core::ProgramFolder::dataFolder(), parameters};
}
