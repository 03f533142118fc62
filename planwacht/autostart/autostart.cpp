// Whether Planwacht starts when the user logs on: one stored start command, however the desktop
// keeps it.
#include "autostart.h"

namespace {
Autostart *g_autostart = nullptr;
}

Autostart &Autostart::instance()
{
    static const std::unique_ptr<Autostart> own = makeAutostartForThisComputer();
    return g_autostart ? *g_autostart : *own;
}

void Autostart::setInstance(Autostart *autostart)
{
    g_autostart = autostart;
}
