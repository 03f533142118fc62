// What Planwacht gets from the computer it runs on: the clock, its folders, its command line,
// its keyring.
#include "PlanwachtEnvironment.h"

#include "clock.h"
#include "keychainpasswordstore.h"
#include "programfolder.h"

PlanwachtEnvironment PlanwachtEnvironment::ofThisComputer(const QStringList &parameters)
{
    static Core::Sync::KeychainPasswordStore keyring;
    PlanwachtEnvironment environment{&Core::Clock::system(), Core::ProgramFolder::executableFolder(),
                                     Core::ProgramFolder::dataFolder(), parameters};
    environment.passwords = &keyring;
    return environment;
}
