// The autostart of Windows: the user's Run value.
#include "runwaardeautostart.h"

std::unique_ptr<Autostart> maakAutostartVoorDezeComputer()
{
    return std::make_unique<RunWaardeAutostart>();
}

const AutostartWords &autostartWords()
{
    static const AutostartWords words{QStringLiteral("als Windows opstart"),
                                      QStringLiteral("als &Windows opstart"),
                                      QStringLiteral("Verwijder opstartcommando uit Register")};
    return words;
}
