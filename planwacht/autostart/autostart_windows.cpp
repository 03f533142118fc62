// The autostart of Windows: the user's Run value.
#include "runvalueautostart.h"

// Supplies the registry kind of autostart and its wording; both functions have the same signatures
// as the Linux pair, so a build can link only one of the two.
std::unique_ptr<Autostart> makeAutostartForThisComputer()
{
    return std::make_unique<RunValueAutostart>();
}

const AutostartWords &autostartWords()
{
    static const AutostartWords words{QStringLiteral("als Windows opstart"),
                                      QStringLiteral("als &Windows opstart"),
                                      QStringLiteral("Verwijder opstartcommando uit Register")};
    return words;
}
