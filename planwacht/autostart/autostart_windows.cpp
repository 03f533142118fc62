// The autostart of Windows: the user's Run value.
#include "runwaardeautostart.h"

std::unique_ptr<Autostart> maakAutostartVoorDezeComputer()
{
    return std::make_unique<RunWaardeAutostart>();
}
