// The autostart of Linux and other XDG desktops.
#include "xdgautostart.h"

std::unique_ptr<Autostart> maakAutostartVoorDezeComputer()
{
    return std::make_unique<XdgAutostart>();
}
